#include "map/mapfile/MapFileText.h"

#include "map/objects/Geometry.h"
#include "map/tools/Paths.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFileInfo>

#include <cmath>

namespace mapfile {

bool fileExists(const QString& file)
{
    const QString f = tools::toSlashes(file.trimmed());
    if (f.isEmpty()) return false;
    const auto found = tools::findCaseInsensitive(f);
    return found && QFileInfo(*found).isFile();
}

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
        if (lines_[i].contains(text, Qt::CaseInsensitive)) {
            pos_ = i + 1;
            return lines_[i];
        }
    }
    return {};
}

QString MapFileReader::ReadKeyValue(const QString& key, const QString& defaultValue) const
{
    if (key.isEmpty()) return {};
    for (qsizetype i = pos_; i < lines_.size(); ++i) {
        const QString& l = lines_[i];
        if (l.startsWith(QChar('['))) break;
        // A key at the start of its line only: a shorter key never finds the
        // line of a longer one that ends with it ("LineStyle=" in
        // "LabelBorderLineStyle=", "Version=" in "ShadeVersion=").
        qsizetype s = 0;
        while (s < l.size() && (l[s] == QChar(' ') || l[s] == QChar('\t'))) ++s;
        if (QStringView(l).mid(s).startsWith(key, Qt::CaseInsensitive)) {
            const QString v = l.mid(l.indexOf(QChar('=')) + 1).trimmed();
            return v.isEmpty() ? defaultValue : v;
        }
    }
    return defaultValue;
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
