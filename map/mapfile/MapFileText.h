#pragma once
// The text layer of the map document file: sections of "Key=value" lines,
// read forward only, and the value notation every section shares.
//
// Lines are 8-bit Windows-1252 text ended by CR LF (CR or LF alone read as
// well). A section is its "[...]" header and the lines up to the next line
// that begins with "[". A key is found on the first line of the current
// section that begins with it (blanks before it allowed, letter case
// ignored); the value is the text after the first "=", trimmed, with the
// character references of encodeValue turned back into their characters.
#include "map/document/MapLib.h"
#include "vb/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstdint>

class CExtent;

namespace mapfile {

class MapFileReader {
public:
    explicit MapFileReader(const QByteArray& bytes);
    // The next line containing text (no letter case) from the position on,
    // the position then after it; "" and the position unchanged otherwise.
    QString FindLine(const QString& text);
    // The key's value in the section at the position, or the default when
    // the key is missing or its value empty. The position never moves.
    QString ReadKeyValue(const QString& key, const QString& defaultValue) const;
    bool atEnd() const { return pos_ >= lines_.size(); }
    // The lines from the position up to the next line FindLine("[") would
    // find (a section's lines after its header), as read.
    QStringList LinesToNextHeader() const;
    // The position (the index of the line after the section's header), to
    // search from one place more than once.
    qsizetype position() const { return pos_; }
    void setPosition(qsizetype position) { pos_ = std::clamp<qsizetype>(position, 0, lines_.size()); }
    // How many lines the searches have gone over so far: the measure of
    // their work, which tests and benchmarks read.
    qsizetype linesRead() const { return linesRead_; }

private:
    // The section at the position, read once: each line from its first
    // non-blank character, case-folded, and for each length of key asked
    // for the first line that begins with each text of that length. A
    // section of many keys (a classification of many classes) is so read
    // in time that follows its lines, not their square.
    struct SectionIndex {
        qsizetype start = -1; // the position it was made for
        QStringList folded;   // the section's lines, index 0 at start
        QHash<qsizetype, QHash<QStringView, qsizetype>> byLength;
    };
    const QHash<QStringView, qsizetype>& startsOfLength(qsizetype length) const;

    QStringList lines_;
    qsizetype pos_ = 0;
    mutable qsizetype linesRead_ = 0;
    mutable SectionIndex index_;
};

// The map library's: runs one optional statement, passing over a failure,
// and whether a name is an existing file in any letter case.
using ovnMap::fileExists;
using ovnMap::skipOnError;
// The folder part of a name without its separator; "" when it has none.
QString folderOf(const QString& file);

// Field n (from 1) of text split at separator, leading blanks removed; ""
// beyond the last field.
QString GetToken(const QString& text, const QString& separator, int n);

// ---- values ----------------------------------------------------------------------------------
// Real numbers: "." and at most 15 significant digits, no zero before the
// point (".5"), exponent form for very large and small values.
QString realText(double v);
QString singleText(float v);
QString boolText(bool v);
// Upper-case hexadecimal without prefix or leading zeros.
QString colorText(int32_t v);
QString extentText(const CExtent& e);

// The longest leading number (0 for text that does not begin with one).
double readReal(const QString& text);
// Rounded half to even; 6 when it does not fit 32 bits.
int32_t readLong(const QString& text);
bool readBool(const QString& text);
// Leading hexadecimal digits as a signed 32-bit value (0 when there are none).
int32_t readColor(const QString& text);

// A value as it is written after its key. A line break or a "[" in a value
// would change the document's structure (a key line cut in two, a line taken
// for a section header), and a character the code page cannot hold would be
// lost; each of these is written as a character reference "&#" + its code +
// ";" (a "&" that would start one as well). Every other value is written as
// it stands, so older readers read it as before.
QString encodeValue(const QString& value);
// The value read back: the references encodeValue writes become their
// characters again; any other text, "&#65;" included, stays as it is.
QString decodeValue(const QString& value);

// Lines written with CR LF in Windows-1252.
class MapFileWriter {
public:
    void line(const QString& text) { lines_ << text; }
    void key(const QString& key, const QString& value) { lines_ << key + encodeValue(value); }
    void blank() { lines_ << QString(); }
    QByteArray bytes() const;

private:
    QStringList lines_;
};

} // namespace mapfile
