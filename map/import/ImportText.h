#pragma once
// The text input of the importer's readers: a whole foreign file in memory,
// read line by line or field by field with the runtime's sequential-input
// rules, at byte positions counted from 1 (so a reader can note a position
// and return to it, and report how far it got).
//
// Field input: blanks and tabs before a field are skipped (a number also
// skips line ends). A text field ends at a comma or a line end, or, when it
// starts with a double quote, at the next double quote (whatever follows up
// to the next comma or line end is dropped); an unquoted text loses its
// trailing blanks. A number ends at a blank, a comma or a line end and is
// read with "." as its decimal point whatever the locale; one comma or line
// end after it is consumed. Line ends are CR LF, LF or CR; text is
// Windows-1252. Reading past the end raises 62.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ovnimport {

// The number at the start of text as the runtime's numeric conversion takes
// it: optional sign, digits, "." decimal point, optional exponent (E or D);
// blanks and tabs anywhere are skipped; 0 when there is none. 6 when the
// number is too large for a Double.
double leadingNumber(const char* text, qsizetype length);
double leadingNumber(const QString& text);
// The same rounded half to even into 32 bits; 6 outside the range.
int32_t leadingLong(const QString& text);

class TextInput {
public:
    // Reads the whole file; 53 when it does not exist, 75 when it cannot be
    // read.
    void open(const QString& fileName);
    void close();
    bool isOpen() const { return open_; }

    // No byte left to read (the runtime's EOF); also true when not open.
    bool atEnd() const { return !open_ || pos_ >= data_.size(); }
    int64_t size() const { return data_.size(); }
    // The next byte to read, counted from 1.
    int64_t position() const { return pos_ + 1; }
    // Moves to a position noted before (from 1); 63 below 1.
    void seek(int64_t position);

    // Line Input: the rest of the current line without its line end.
    QString line();
    // Input # into a String.
    QString text();
    // Input # into a Double. With splitAtSign a sign that follows a digit or
    // a point (not an exponent letter) also ends the number, so fixed-width
    // columns of numbers that touch ("1.5E+00-2.0E+00") come apart.
    double number(bool splitAtSign = false);
    // Input # into a Long: the number rounded half to even, 6 outside the
    // 32-bit range.
    int32_t longValue();

private:
    bool peek(char& c) const;
    void skipLineEnd();
    void requireData() const;

    QByteArray data_;
    qsizetype pos_ = 0;
    bool open_ = false;
};

} // namespace ovnimport
