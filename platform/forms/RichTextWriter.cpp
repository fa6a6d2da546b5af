/*
 * Turns text into 7-bit RTF one UTF-16 unit at a time; both public functions share appendEncoded,
 * and only rtfEscape puts a backslash before reserved characters.
 */
#include "forms/RichTextWriter.h"

#include "vb/Codec.h"

namespace forms {

namespace {

void appendEncoded(QString& out, QChar c)
{
    if (c.unicode() < 128) {
        out += c;
        return;
    }
    const char byte = vb::toCp1252(c);
    if (byte != 0 && vb::fromCp1252(byte) == c) {
        out += QStringLiteral("\\'%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0'));
        return;
    }
    // \uN takes a signed 16-bit number; the '?' is what readers without
    // Unicode show.
    out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(c.unicode()));
}

} // namespace

QString rtfEncode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) appendEncoded(out, c);
    return out;
}

QString rtfEscape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) out += QLatin1Char('\\');
        appendEncoded(out, c);
    }
    return out;
}

} // namespace forms
