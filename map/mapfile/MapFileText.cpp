#include "map/mapfile/MapFileText.h"

#include "map/objects/Geometry.h"
#include "map/tools/Paths.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"


#include <cmath>

namespace mapfile {

QString folderOf(const QString& file)
{
    const QString f = tools::toSlashes(file);
    const qsizetype slash = f.lastIndexOf(QChar('/'));
    return slash < 0 ? QString() : f.left(slash);
}

MapFileReader::MapFileReader(const QByteArray& bytes)
{
    const QString text = vb::fromCp1252(bytes);
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar('\r') || c == QChar('\n')) {
            lines_ << current;
            current.clear();
            if (c == QChar('\r') && i + 1 < text.size() && text[i + 1] == QChar('\n')) ++i;
        } else {
            current += c;
        }
    }
    // The last line counts also without a line break after it.
    if (!current.isEmpty()) lines_ << current;
}

QString MapFileReader::FindLine(const QString& text)
{
    if (text.isEmpty()) return {};
    for (qsizetype i = pos_; i < lines_.size(); ++i) {
        ++linesRead_;
        if (lines_[i].contains(text, Qt::CaseInsensitive)) {
            pos_ = i + 1;
            return lines_[i];
        }
    }
    return {};
}

QStringList MapFileReader::LinesToNextHeader() const
{
    QStringList out;
    for (qsizetype i = pos_; i < lines_.size() && !lines_[i].contains(QChar('[')); ++i) out << lines_[i];
    return out;
}

namespace {

// Letter case as the reader ignores it: each character folded on its own,
// as a comparison without regard to case does.
QString foldedFrom(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) out += c.toCaseFolded();
    return out;
}

} // namespace

const QHash<QStringView, qsizetype>& MapFileReader::startsOfLength(qsizetype length) const
{
    if (index_.start != pos_) {
        index_ = SectionIndex{pos_, {}, {}};
        for (qsizetype i = pos_; i < lines_.size(); ++i) {
            const QString& l = lines_[i];
            ++linesRead_;
            if (l.startsWith(QChar('['))) break;
            qsizetype s = 0;
            while (s < l.size() && (l[s] == QChar(' ') || l[s] == QChar('\t'))) ++s;
            index_.folded << foldedFrom(QStringView(l).mid(s));
        }
    }
    auto found = index_.byLength.find(length);
    if (found != index_.byLength.end()) return *found;
    QHash<QStringView, qsizetype> starts;
    for (qsizetype i = 0; i < index_.folded.size(); ++i) {
        ++linesRead_;
        const QString& f = index_.folded[i];
        if (f.size() < length) continue;
        const QStringView start = QStringView(f).left(length);
        if (!starts.contains(start)) starts.insert(start, pos_ + i); // the first line counts
    }
    return *index_.byLength.insert(length, std::move(starts));
}

QString MapFileReader::ReadKeyValue(const QString& key, const QString& defaultValue) const
{
    if (key.isEmpty()) return {};
    // A key at the start of its line only (blanks before it allowed): a
    // shorter key never finds the line of a longer one that ends with it
    // ("LineStyle=" in "LabelBorderLineStyle=", "Version=" in "ShadeVersion=").
    const QHash<QStringView, qsizetype>& starts = startsOfLength(key.size());
    const auto found = starts.constFind(foldedFrom(key));
    if (found == starts.constEnd()) return defaultValue;
    const QString& l = lines_[*found];
    const QString v = l.mid(l.indexOf(QChar('=')) + 1).trimmed();
    return v.isEmpty() ? defaultValue : decodeValue(v);
}

namespace {

bool inCodePage(char32_t c)
{
    if (c > 0xFFFF) return false;
    const QChar q{char16_t(c)};
    return q == QChar('?') || vb::toCp1252(q) != '?';
}

// The characters a value holds only as a reference.
bool writtenAsReference(char32_t c)
{
    return c == U'\r' || c == U'\n' || c == U'[' || c == U'&' || !inCodePage(c);
}

// The reference at position i ("&#" digits ";") and its length; 0 when the
// text there is none, or one of a character encodeValue writes as it stands.
qsizetype referenceAt(QStringView text, qsizetype i, char32_t& c)
{
    if (text.mid(i, 2) != QLatin1String("&#")) return 0;
    qsizetype j = i + 2;
    uint32_t code = 0;
    while (j < text.size() && j - i - 2 < 7 && text[j] >= QChar('0') && text[j] <= QChar('9'))
        code = code * 10 + uint32_t(text[j++].unicode() - '0');
    if (j == i + 2 || j >= text.size() || text[j] != QChar(';')) return 0;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || !writtenAsReference(code)) return 0;
    c = code;
    return j + 1 - i;
}

} // namespace

QString encodeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        char32_t c = value[i].unicode();
        qsizetype units = 1;
        if (value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(value[i], value[i + 1]);
            units = 2;
        }
        // Half of a pair alone is no character: written as it stands (the
        // code page turns it into "?").
        if (units == 1 && value[i].isSurrogate()) {
            out += value[i];
            continue;
        }
        char32_t ignored = 0;
        // A lone "&" stays as it is; only one that would be read as the
        // start of a reference is written as one itself.
        const bool reference = c == U'&' ? referenceAt(value, i, ignored) > 0 : writtenAsReference(c);
        if (reference) out += QStringLiteral("&#") + QString::number(uint32_t(c)) + QChar(';');
        else out += QStringView(value).mid(i, units);
        i += units - 1;
    }
    return out;
}

QString decodeValue(const QString& value)
{
    if (!value.contains(QLatin1String("&#"))) return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        char32_t c = 0;
        if (const qsizetype n = referenceAt(value, i, c)) {
            out += QString::fromUcs4(&c, 1);
            i += n;
        } else {
            out += value[i++];
        }
    }
    return out;
}

QString GetToken(const QString& text, const QString& separator, int n)
{
    if (n < 1 || separator.isEmpty()) return {};
    const QString t = text + separator;
    qsizetype start = 0;
    for (int k = 1; k <= n; ++k) {
        const qsizetype end = t.indexOf(separator, start);
        if (end < 0) return {};
        if (k == n) {
            QString field = t.mid(start, end - start);
            qsizetype b = 0;
            while (b < field.size() && field[b] == QChar(' ')) ++b;
            return field.mid(b);
        }
        start = end + separator.size();
    }
    return {};
}

QString realText(double v) { return vb::Str(v).trimmed(); }
QString singleText(float v) { return vb::Str(v).trimmed(); }
QString boolText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }
QString colorText(int32_t v) { return vb::Hex(v); }

QString extentText(const CExtent& e)
{
    return realText(e.xMin()) + QChar(',') + realText(e.yMin()) + QChar(',') + realText(e.xMax()) + QChar(',') +
           realText(e.yMax());
}

double readReal(const QString& text) { return vb::Val(text); }

int32_t readLong(const QString& text)
{
    const double v = std::nearbyint(vb::Val(text));
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) vb::raise(vb::err::Overflow);
    return int32_t(v);
}

bool readBool(const QString& text) { return vb::Val(text) != 0; }

int32_t readColor(const QString& text)
{
    const QString t = text.trimmed();
    uint32_t v = 0;
    int digits = 0;
    for (QChar c : t) {
        const int d = QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper());
        if (d < 0 || digits == 8) break;
        v = (v << 4) | uint32_t(d);
        ++digits;
    }
    return int32_t(v);
}

QByteArray MapFileWriter::bytes() const
{
    QByteArray out;
    for (const QString& l : lines_) {
        out += vb::toCp1252(l);
        out += "\r\n";
    }
    return out;
}

} // namespace mapfile
