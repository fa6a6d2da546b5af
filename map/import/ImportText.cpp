#include "map/import/ImportText.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <string>

namespace ovnimport {

namespace {

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
bool isLineEndChar(char c) { return c == '\r' || c == '\n'; }

} // namespace

double leadingNumber(const char* text, qsizetype length)
{
    // Gather the number's characters without the blanks inside it, then
    // convert them without the C library's locale.
    std::string buf;
    buf.reserve(32);
    qsizetype i = 0;
    auto next = [&]() -> char {
        while (i < length && isBlankChar(text[i])) ++i;
        return i < length ? text[i] : '\0';
    };
    auto take = [&](char c) {
        buf.push_back(c);
        ++i;
    };
    char c = next();
    if (c == '+' || c == '-') {
        if (c == '-') buf.push_back('-');
        ++i;
        c = next();
    }
    bool digits = false;
    for (c = next(); isDigitChar(c); c = next()) {
        take(c);
        digits = true;
    }
    if (c == '.') {
        take(c);
        for (c = next(); isDigitChar(c); c = next()) {
            take(c);
            digits = true;
        }
    }
    if (!digits) return 0.0;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        const size_t mark = buf.size();
        const qsizetype at = i;
        buf.push_back('e');
        ++i;
        c = next();
        if (c == '+' || c == '-') take(c);
        bool expDigits = false;
        for (c = next(); isDigitChar(c); c = next()) {
            take(c);
            expDigits = true;
        }
        if (!expDigits) {
            buf.resize(mark);
            i = at;
        }
    }
    double v = 0;
    const auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
    if (r.ec == std::errc::result_out_of_range && std::abs(v) >= 1.0) vb::raise(vb::err::Overflow);
    if (r.ec == std::errc::result_out_of_range) return 0.0; // an underflow reads as 0
    if (!std::isfinite(v)) vb::raise(vb::err::Overflow);
    return v;
}

double leadingNumber(const QString& text)
{
    const QByteArray b = vb::toCp1252(text);
    return leadingNumber(b.constData(), b.size());
}

int32_t leadingLong(const QString& text) { return vb::CLng(leadingNumber(text)); }

void TextInput::open(const QString& fileName)
{
    close();
    QFile f(fileName);
    if (!f.exists()) vb::raise(vb::err::FileNotFound);
    if (!f.open(QIODevice::ReadOnly)) vb::raise(vb::err::PathFileAccessError);
    data_ = f.readAll();
    pos_ = 0;
    open_ = true;
}

void TextInput::close()
{
    data_.clear();
    pos_ = 0;
    open_ = false;
}

void TextInput::seek(int64_t position)
{
    if (position < 1) vb::raise(vb::err::BadRecordNumber);
    pos_ = qsizetype(std::min<int64_t>(position - 1, data_.size()));
}

bool TextInput::peek(char& c) const
{
    if (pos_ >= data_.size()) return false;
    c = data_[pos_];
    return true;
}

void TextInput::requireData() const
{
    if (atEnd()) vb::raise(vb::err::InputPastEndOfFile);
}

void TextInput::skipLineEnd()
{
    char c;
    if (!peek(c)) return;
    if (c == '\r') {
        ++pos_;
        if (peek(c) && c == '\n') ++pos_;
    } else if (c == '\n') {
        ++pos_;
    }
}

QString TextInput::line()
{
    requireData();
    const qsizetype start = pos_;
    char c;
    while (peek(c) && !isLineEndChar(c)) ++pos_;
    const QString s = vb::fromCp1252(QByteArrayView(data_.constData() + start, pos_ - start));
    skipLineEnd();
    return s;
}

QString TextInput::text()
{
    char c;
    for (;;) {
        requireData();
        peek(c);
        if (!isBlankChar(c)) break;
        ++pos_;
    }
    if (c == '"') {
        const qsizetype start = ++pos_;
        while (peek(c) && c != '"') ++pos_;
        const QString s = vb::fromCp1252(QByteArrayView(data_.constData() + start, pos_ - start));
        if (pos_ < data_.size()) ++pos_; // the closing quote
        // Whatever follows the quote up to the delimiter is dropped.
        while (peek(c) && c != ',' && !isLineEndChar(c)) ++pos_;
        if (peek(c) && c == ',') ++pos_;
        else skipLineEnd();
        return s;
    }
    const qsizetype start = pos_;
    while (peek(c) && c != ',' && !isLineEndChar(c)) ++pos_;
    qsizetype end = pos_;
    while (end > start && isBlankChar(data_[end - 1])) --end;
    const QString s = vb::fromCp1252(QByteArrayView(data_.constData() + start, end - start));
    if (peek(c) && c == ',') ++pos_;
    else skipLineEnd();
    return s;
}

double TextInput::number(bool splitAtSign)
{
    char c;
    for (;;) {
        requireData();
        peek(c);
        if (!isBlankChar(c) && !isLineEndChar(c)) break;
        ++pos_;
    }
    const qsizetype start = pos_;
    while (peek(c) && c != ',' && !isBlankChar(c) && !isLineEndChar(c)) {
        if (splitAtSign && (c == '-' || c == '+') && pos_ > start) {
            const char before = data_[pos_ - 1];
            if (isDigitChar(before) || before == '.') break;
        }
        ++pos_;
    }
    const double v = leadingNumber(data_.constData() + start, pos_ - start);
    // A number ended by blanks: the delimiter after them still belongs to it.
    while (peek(c) && isBlankChar(c)) ++pos_;
    if (peek(c)) {
        if (c == ',') ++pos_;
        else if (isLineEndChar(c)) skipLineEnd();
    }
    return v;
}

int32_t TextInput::longValue() { return vb::CLng(number()); }

} // namespace ovnimport
