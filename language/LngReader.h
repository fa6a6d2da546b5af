#pragma once
// Field reader for language files: the sequential-input field rules the LNG
// format is written in, over the whole file read at once and decoded from
// Windows-1252.
//
// A field ends at a comma or a line end (CR LF, LF or CR). Blanks and tabs
// before a field are skipped. A field that starts with a double quote runs to
// the next double quote and keeps its text verbatim; whatever follows the
// closing quote up to the delimiter is dropped. An unquoted field loses its
// trailing blanks. The delimiter belongs to the field it ends. A number field
// first skips line ends as well and takes the leading number of its text
// ('.' as decimal point; 0 when there is none). Reading when no data is left
// raises 62.
#include <QString>
#include <cstdint>

namespace ferwoldlng {

class LngReader {
public:
    // Reads the file: 53 when it is missing, 76 when its folder is missing,
    // 75 when it cannot be read (a folder, no permission).
    explicit LngReader(const QString& path);

    // Only blanks and line ends are left.
    bool atEnd() const;

    QString readText();
    double readNumber();
    // A whole number, rounded half to even; 6 when it does not fit 32 bits.
    int32_t readLong();
    // Discards the rest of the current line. After a field that ended its
    // line there is nothing left of that line to discard.
    void skipLine();

private:
    bool atLineEnd() const;
    void consumeLineEnd();
    void skipBlanks();
    QString readField();

    QString data_;
    int pos_ = 0;
    bool lineDone_ = true;
};

} // namespace ferwoldlng
