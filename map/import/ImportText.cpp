#include "map/import/ImportText.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/DecimalDigits.h"
#include "vb/Error.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace ovnimport {

namespace {

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }
bool isLineEndChar(char c) { return c == '\r' || c == '\n'; }

// Large enough that a read is worth its system call, small beside any file
// worth reading through a window.
constexpr qsizetype kWindow = 256 * 1024;
std::atomic<qsizetype> defaultWindowBytes{kWindow};

// The converted characters of a number, without the C library's locale.
double convertNumber(const char* first, const char* last)
{
    double v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec == std::errc::result_out_of_range) {
        // The conversion leaves the value as it was, so the runtime's
        // reading tells too large (6) from too small (0).
        double small = 0;
        if (!vb::detail::parseDecimal(QByteArray(first, r.ptr - first), small)) vb::raise(vb::err::Overflow);
        return 0.0;
    }
    if (!std::isfinite(v)) vb::raise(vb::err::Overflow);
    return v;
}

// The general case: blanks inside the number are skipped and D is an
// exponent letter as well, so the number's characters are gathered first.
double gatheredNumber(const char* text, qsizetype length)
{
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
    return convertNumber(buf.data(), buf.data() + buf.size());
}

} // namespace

double leadingNumber(const char* text, qsizetype length)
{
    // Nearly every number is written without blanks inside it and with E
    // for its exponent: such a number is converted where it stands. Where
    // the scan stops at a blank or a D the general case decides.
    qsizetype i = 0;
    while (i < length && isBlankChar(text[i])) ++i;
    qsizetype first = i;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '+') first = i + 1;
        ++i;
    }
    bool digits = false;
    while (i < length && isDigitChar(text[i])) {
        ++i;
        digits = true;
    }
    if (i < length && text[i] == '.') {
        ++i;
        while (i < length && isDigitChar(text[i])) {
            ++i;
            digits = true;
        }
    }
    qsizetype end = i;
    if (digits && i < length && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
        const qsizetype expDigits = i;
        while (i < length && isDigitChar(text[i])) ++i;
        if (i > expDigits) end = i;
    }
    if (i < length && (isBlankChar(text[i]) || text[i] == 'D' || text[i] == 'd')) return gatheredNumber(text, length);
    if (!digits) return 0.0;
    return convertNumber(text + first, text + end);
}

double leadingNumber(const QString& text)
{
    const QByteArray b = vb::toCp1252(text);
    return leadingNumber(b.constData(), b.size());
}

int32_t leadingLong(const QString& text) { return vb::CLng(leadingNumber(text)); }
int32_t leadingLong(std::string_view text) { return vb::CLng(leadingNumber(text)); }

std::string_view trimmedBytes(std::string_view bytes)
{
    auto space = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == ' ' || (b >= '\t' && b <= '\r') || b == 0xA0;
    };
    size_t first = 0, last = bytes.size();
    while (first < last && space(bytes[first])) ++first;
    while (last > first && space(bytes[last - 1])) --last;
    return bytes.substr(first, last - first);
}

void TextInput::setDefaultWindow(qsizetype bytes) { defaultWindowBytes = std::max<qsizetype>(1, bytes); }
qsizetype TextInput::defaultWindow() { return defaultWindowBytes; }

TextInput::TextInput() = default;
TextInput::~TextInput() = default;

void TextInput::open(const QString& fileName)
{
    close();
    file_.setFileName(fileName);
    if (!file_.exists()) vb::raise(vb::err::FileNotFound);
    // The window is the only buffer: the file is read into it directly.
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) vb::raise(vb::err::PathFileAccessError);
    size_ = file_.size();
    capacity_ = qsizetype(std::min<int64_t>(defaultWindow(), std::max<int64_t>(size_, 1)));
    buf_ = std::make_unique<char[]>(size_t(capacity_));
    open_ = true;
}

void TextInput::close()
{
    file_.close();
    buf_.reset();
    capacity_ = 0;
    start_ = filePos_ = size_ = 0;
    len_ = cur_ = keep_ = 0;
    open_ = false;
}

bool TextInput::fill()
{
    if (!open_ || start_ + len_ >= size_) return false;
    // Drop what lies before the token being read.
    const qsizetype drop = std::min(keep_, cur_);
    if (drop > 0) {
        std::memmove(buf_.get(), buf_.get() + drop, size_t(len_ - drop));
        start_ += drop;
        len_ -= drop;
        cur_ -= drop;
        keep_ -= drop;
    }
    // A token as long as the window widens it.
    if (len_ == capacity_) {
        const qsizetype wider = capacity_ * 2;
        auto grown = std::make_unique<char[]>(size_t(wider));
        std::memcpy(grown.get(), buf_.get(), size_t(len_));
        buf_ = std::move(grown);
        capacity_ = wider;
    }
    const int64_t at = start_ + len_;
    if (filePos_ != at) {
        if (!file_.seek(at)) vb::raise(vb::err::DeviceIOError);
        filePos_ = at;
    }
    const qint64 got = file_.read(buf_.get() + len_, std::min<int64_t>(capacity_ - len_, size_ - at));
    if (got < 0) vb::raise(vb::err::DeviceIOError);
    if (got == 0) {
        // The file became shorter since it was opened: it ends here.
        size_ = at;
        return false;
    }
    len_ += qsizetype(got);
    filePos_ += got;
    return true;
}

void TextInput::seek(int64_t position)
{
    if (position < 1) vb::raise(vb::err::BadRecordNumber);
    const int64_t at = std::min<int64_t>(position - 1, size_);
    if (at >= start_ && at <= start_ + len_) {
        cur_ = keep_ = qsizetype(at - start_);
        return;
    }
    // Outside the window: the next read starts a new one there.
    start_ = at;
    len_ = cur_ = keep_ = 0;
}

char TextInput::need()
{
    keep_ = cur_;
    char c;
    if (!peek(c)) vb::raise(vb::err::InputPastEndOfFile);
    return c;
}

void TextInput::skipLineEnd()
{
    char c;
    if (!peek(c)) return;
    if (c == '\r') {
        ++cur_;
        if (peek(c) && c == '\n') ++cur_;
    } else if (c == '\n') {
        ++cur_;
    }
}

std::string_view TextInput::lineBytes()
{
    if (cur_ >= len_ && !fill()) vb::raise(vb::err::InputPastEndOfFile);
    keep_ = cur_;
    for (;;) {
        const char* p = buf_.get() + cur_;
        const char* const end = buf_.get() + len_;
        while (p < end && (static_cast<unsigned char>(*p) > '\r' || !isLineEndChar(*p))) ++p;
        cur_ = qsizetype(p - buf_.get());
        if (p < end || !fill()) break;
    }
    const qsizetype length = cur_ - keep_;
    // The line end; one that may go on behind the window takes a fill,
    // which keeps the line but may move it.
    if (cur_ + 1 < len_) {
        const char* p = buf_.get() + cur_;
        cur_ += p[0] == '\r' && p[1] == '\n' ? 2 : 1;
    } else {
        skipLineEnd();
    }
    return {buf_.get() + keep_, size_t(length)};
}

QString TextInput::line()
{
    const std::string_view bytes = lineBytes();
    return vb::fromCp1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString TextInput::text()
{
    char c;
    while (isBlankChar(c = need())) ++cur_;
    if (c == '"') {
        keep_ = ++cur_;
        while (peek(c) && c != '"') ++cur_;
        const QString s = vb::fromCp1252(QByteArrayView(buf_.get() + keep_, cur_ - keep_));
        keep_ = cur_;
        if (peek(c)) ++cur_; // the closing quote
        // Whatever follows the quote up to the delimiter is dropped.
        while (peek(c) && c != ',' && !isLineEndChar(c)) keep_ = ++cur_;
        if (peek(c) && c == ',') ++cur_;
        else skipLineEnd();
        return s;
    }
    keep_ = cur_;
    while (peek(c) && c != ',' && !isLineEndChar(c)) ++cur_;
    qsizetype end = cur_;
    while (end > keep_ && isBlankChar(buf_[end - 1])) --end;
    const QString s = vb::fromCp1252(QByteArrayView(buf_.get() + keep_, end - keep_));
    if (peek(c) && c == ',') ++cur_;
    else skipLineEnd();
    return s;
}

double TextInput::number(bool splitAtSign)
{
    char c;
    while (isBlankChar(c = need()) || isLineEndChar(c)) ++cur_;
    while (peek(c) && c != ',' && !isBlankChar(c) && !isLineEndChar(c)) {
        if (splitAtSign && (c == '-' || c == '+') && cur_ > keep_) {
            const char before = buf_[cur_ - 1];
            if (isDigitChar(before) || before == '.') break;
        }
        ++cur_;
    }
    const double v = leadingNumber(buf_.get() + keep_, cur_ - keep_);
    // A number ended by blanks: the delimiter after them still belongs to it.
    keep_ = cur_;
    while (peek(c) && isBlankChar(c)) keep_ = ++cur_;
    if (peek(c)) {
        if (c == ',') ++cur_;
        else if (isLineEndChar(c)) skipLineEnd();
    }
    return v;
}

int32_t TextInput::longValue() { return vb::CLng(number()); }

} // namespace ovnimport
