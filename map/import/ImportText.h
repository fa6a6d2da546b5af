#pragma once
// The text input of the importer's readers: a foreign file read through a
// window of a few hundred kilobytes that moves along it, line by line or
// field by field with the runtime's sequential-input rules, at byte
// positions counted from 1 (so a reader can note a position and return to
// it, and report how far it got). Only the window is in memory, whatever the
// size of the file; a line or field longer than the window widens it.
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
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>

namespace ovnimport {

// The number at the start of text as the runtime's numeric conversion takes
// it: optional sign, digits, "." decimal point, optional exponent (E or D);
// blanks and tabs anywhere are skipped; 0 when there is none. 6 when the
// number is too large for a Double.
double leadingNumber(const char* text, qsizetype length);
inline double leadingNumber(std::string_view text) { return leadingNumber(text.data(), qsizetype(text.size())); }
double leadingNumber(const QString& text);
// The same rounded half to even into 32 bits; 6 outside the range.
int32_t leadingLong(const QString& text);
int32_t leadingLong(std::string_view text);

// Windows-1252 bytes without the white space at either end that trimming
// the text removes: blank, tab, line feed, vertical tab, form feed,
// carriage return and the no-break space (0xA0).
std::string_view trimmedBytes(std::string_view bytes);

class TextInput {
public:
    // The window of the inputs made from now on (bytes; at least 1). Tests
    // make it small so that lines and numbers fall across its edges.
    static void setDefaultWindow(qsizetype bytes);
    static qsizetype defaultWindow();

    TextInput();
    ~TextInput();
    TextInput(const TextInput&) = delete;
    TextInput& operator=(const TextInput&) = delete;

    // Opens the file for reading; 53 when it does not exist, 75 when it
    // cannot be read.
    void open(const QString& fileName);
    void close();
    bool isOpen() const { return open_; }

    // No byte left to read (the runtime's EOF); also true when not open.
    bool atEnd() const { return !open_ || start_ + cur_ >= size_; }
    // The file's length when it was opened (less when it was found shorter).
    int64_t size() const { return size_; }
    // The next byte to read, counted from 1.
    int64_t position() const { return start_ + cur_ + 1; }
    // Moves to a position noted before (from 1); 63 below 1.
    void seek(int64_t position);

    // Line Input: the rest of the current line without its line end.
    QString line();
    // The same as bytes, valid until the next read (a seek leaves them).
    std::string_view lineBytes();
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
    // The next byte without taking it; false at the end.
    bool peek(char& c)
    {
        if (cur_ >= len_ && !fill()) return false;
        c = buf_[cur_];
        return true;
    }
    // Reads on behind the window, keeping the bytes from keep_ on (the
    // token being read) and dropping those before; false at the end.
    bool fill();
    // The next byte without taking it, the token starting there; 62 at the
    // end.
    char need();
    void skipLineEnd();

    QFile file_;
    std::unique_ptr<char[]> buf_;
    qsizetype capacity_ = 0;
    int64_t start_ = 0;   // file offset of buf_[0]
    qsizetype len_ = 0;   // bytes of the file in buf_
    qsizetype cur_ = 0;   // the next byte to read, in buf_
    qsizetype keep_ = 0;  // the first byte a fill must keep, in buf_
    int64_t size_ = 0;
    int64_t filePos_ = 0; // where the file handle stands
    bool open_ = false;
};

} // namespace ovnimport
