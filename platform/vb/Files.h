#pragma once
// Files by number, as the runtime kept them: one process-wide table of file
// numbers 1..511 (FreeFile hands out 1..255), each open in one mode.
//
// Sequential text (Input, Output, Append) is 8-bit Windows-1252; lines are
// written with CR LF and read with CR LF, LF or CR.
//
// Errors: 52 for a file number outside 1..511 or not open; 55 when the number
// is already open (or the same file is already open for writing); 53 when a
// file to read is missing; 76 when its folder is missing; 75 when it cannot
// be opened (a folder, no permission); 54 when the mode does not allow the
// operation; 62 when reading past the end; 59 for a bad record length; 63 for
// a record or position below 1; 67 when no number is free; 70 when another
// opener's share mode (Lock) keeps the file from being opened.
#include "vb/Error.h"
#include "vb/Variant.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace vb {

enum class OpenMode { Input, Output, Append, Binary, Random };
// Access limits how a Binary or Random file is opened (Default: read and
// write where allowed, else read only).
enum class OpenAccess { Default, Read, Write, ReadWrite };
// Lock: advisory share modes between openers that use them (this table and
// other processes using this layer): a file locked against the wanted access
// is refused with 70 (Permission denied). LockWrite keeps others from
// writing; LockRead and LockReadWrite keep them out altogether where the file
// is open for writing (a file opened for reading only can keep out writers
// only).
enum class OpenLock { Shared, LockRead, LockWrite, LockReadWrite };

// The lowest free file number from 1..255 (256..511 with range 1); 67 when
// none is free.
int FreeFile(int range = 0);

// Open path For mode As #fileNumber [Len = recordLength].
// Input: the file must exist. Output: created or emptied. Append: created or
// extended at its end. Binary: created when missing, read and written at byte
// positions from 1. Random: created when missing, records of recordLength
// bytes (default 128) numbered from 1.
void Open(const QString& path, OpenMode mode, int fileNumber, int recordLength = 0,
          OpenAccess access = OpenAccess::Default, OpenLock lock = OpenLock::Shared);

// Close #n; Close (all); Reset (all). The numbers are freed in any case; 57
// when bytes still buffered could not be written (a full disk).
void Close(int fileNumber);
void Close();
void Reset();
bool IsOpen(int fileNumber);

// EOF: sequential input - no more data; binary/random - the last Get read
// past the end. Named Eof because EOF is a C macro.
bool Eof(int fileNumber);
// LOF: length in bytes.
int64_t LOF(int fileNumber);
// Seek: the next byte position (1-based) or, in Random mode, the next record.
int64_t Seek(int fileNumber);
// Seek #n, position: sets the next position/record (63 when below 1).
void Seek(int fileNumber, int64_t position);
// Loc: Binary - the last byte read or written; Random - the last record;
// sequential - the byte position divided by 128 (at least 1 once used).
int64_t Loc(int fileNumber);
// The mode a number is open in (52 when it is not open).
OpenMode FileAttrMode(int fileNumber);
// The path a number was opened with (52 when it is not open).
QString FilePath(int fileNumber);

// ---- Input # ---------------------------------------------------------------
// A field ends at a comma or a line end. Blanks and tabs before a field are
// skipped. A field that starts with a double quote runs to the next double
// quote and is kept verbatim (commas included); whatever follows the closing
// quote up to the next comma or line end is dropped. An unquoted field runs to
// the next comma or line end and loses its trailing blanks. A line end after
// a field belongs to that field (CR LF counts once), so "Line Input" after the
// last field of a line reads the NEXT line.
// Reading when no data is left raises 62.

// Input # into a String: the text of the next field ("" for an empty field).
// An empty line gives an empty field.
QString InputText(int fileNumber);
// Input # into a number: line ends and blanks before the field are skipped,
// then the field is taken as Val takes a text (its leading number, 0 when it
// has none; "#TRUE#" is -1, "#FALSE#" 0). Long/Integer round half to even and
// raise 6 when the number does not fit.
double InputNumber(int fileNumber);
int32_t InputLong(int fileNumber);
int16_t InputInteger(int fileNumber);
// Input # into a Boolean: "#TRUE#"/"True" true, "#FALSE#"/"False" false, a
// number is true when not 0; other text raises 13.
bool InputBoolean(int fileNumber);
// Input # into a Variant: a quoted field is a String; an empty unquoted field
// Empty; "#NULL#" Null; "#TRUE#"/"#FALSE#" Boolean; "#yyyy-mm-dd hh:mm:ss#"
// Date; a number text is a number (Integer, Long or Double); other text is a
// String.
Variant InputVariant(int fileNumber);

// Line Input #: the rest of the current line without its line end (CR LF, LF
// or CR). 62 when nothing is left.
QString LineInput(int fileNumber);
// Input(count, #n): the next `count` characters, line ends included.
QString Input(int count, int fileNumber);

// ---- Print # and Write # ---------------------------------------------------

// One element of a Print # list: a value, a separator, Tab(n) or Spc(n).
struct PrintItem {
    enum class Kind { Value, Semicolon, Comma, Tab, Spc };
    Kind kind = Kind::Value;
    Variant value;
    int n = 0; // column for Tab (1-based; 0 = next zone), count for Spc

    PrintItem() = default;
    template <class T>
        requires std::is_constructible_v<Variant, T&&>
    PrintItem(T&& v) : kind(Kind::Value), value(std::forward<T>(v)) {}
    PrintItem(Kind k, int count = 0) : kind(k), n(count) {}
};

// The separators of a Print # list: Semicolon joins items directly, Comma
// moves to the start of the next 14-column zone.
inline const PrintItem Semicolon{PrintItem::Kind::Semicolon};
inline const PrintItem Comma{PrintItem::Kind::Comma};
// Tab(n): to column n (a new line first when already past it; n < 1 is 1).
// Tab() alone: to the next zone. Spc(n): n blanks.
inline PrintItem Tab(int column) { return PrintItem{PrintItem::Kind::Tab, column < 1 ? 1 : column}; }
inline PrintItem Tab() { return PrintItem{PrintItem::Kind::Tab, 0}; }
inline PrintItem Spc(int count) { return PrintItem{PrintItem::Kind::Spc, count < 0 ? 0 : count}; }

// Print #n, items: texts as they are; numbers in the user's locale with a
// blank (or "-") before and one blank after ("Print #1, 5" writes " 5 ");
// Booleans "True"/"False"; dates in the short date (and long time) form;
// Null as "Null"; Empty as nothing. Two values next to each other join as
// with Semicolon. The line ends with CR LF unless the last item is a
// separator (Semicolon or Comma) or Tab/Spc followed by a separator.
// Print #n with no items writes an empty line. Print # and Write # reach the
// file at once; 57 when they cannot.
void Print(int fileNumber, std::initializer_list<PrintItem> items = {});

// Write #n, values: comma-separated; texts in double quotes; numbers with '.'
// and no blanks; Booleans #TRUE#/#FALSE#; Null #NULL#; dates
// #yyyy-mm-dd hh:mm:ss# (date or time part alone when the other is zero);
// Empty as nothing between the commas. Ends the line with CR LF unless
// endLine is false (a trailing separator: a comma is written instead).
void Write(int fileNumber, std::initializer_list<Variant> values = {}, bool endLine = true);

// ---- Get and Put (Binary and Random) -----------------------------------------
// Little endian; Integer 16-bit, Long 32-bit, Single and Double IEEE, Boolean
// 16-bit (-1/0), Byte 8-bit. Position 0 means "the current position" (after
// the last Get/Put or Seek): in Binary mode a byte position from 1, in Random
// mode a record number from 1; in Random mode an item starts at the start of
// its record and must fit into the record length (59 otherwise).
// Get past the end of the file gives zeros / blanks and sets Eof.

// A record's bytes built field by field (a user-defined type written by one
// Put, or any fixed binary layout).
class RecordWriter {
public:
    RecordWriter& integer(int16_t v);
    RecordWriter& longValue(int32_t v);
    RecordWriter& single(float v);
    RecordWriter& doubleValue(double v);
    RecordWriter& byte(uint8_t v);
    RecordWriter& boolean(bool v);
    // A fixed-length string: cut or padded with blanks to `length` bytes.
    RecordWriter& fixedString(const QString& s, int length);
    // A variable-length string inside a record: 16-bit byte count, then bytes.
    RecordWriter& countedString(const QString& s);
    RecordWriter& bytes(const QByteArray& b);
    const QByteArray& data() const { return data_; }
    int size() const { return static_cast<int>(data_.size()); }

private:
    QByteArray data_;
};

// Reads fields from a record's bytes; reading past the end gives zeros and
// blanks (as Get past the end of a file did) and sets pastEnd().
class RecordReader {
public:
    explicit RecordReader(QByteArray data) : data_(std::move(data)) {}
    int16_t integer();
    int32_t longValue();
    float single();
    double doubleValue();
    uint8_t byte();
    bool boolean();
    QString fixedString(int length);
    QString countedString();
    QByteArray bytes(int count);
    int position() const { return pos_; }
    bool pastEnd() const { return pastEnd_; }

private:
    QByteArray take(int count);
    QByteArray data_;
    int pos_ = 0;
    bool pastEnd_ = false;
};

void Put(int fileNumber, int64_t position, int16_t value);
void Put(int fileNumber, int64_t position, int32_t value);
void Put(int fileNumber, int64_t position, float value);
void Put(int fileNumber, int64_t position, double value);
void Put(int fileNumber, int64_t position, uint8_t value);
void Put(int fileNumber, int64_t position, bool value);
// A variable-length String: Binary mode writes its bytes alone; Random mode
// writes a 16-bit byte count before them.
void Put(int fileNumber, int64_t position, const QString& value);
void Put(int fileNumber, int64_t position, const RecordWriter& record);
// A literal would otherwise pick the bool overload.
void Put(int fileNumber, int64_t position, const char* value) = delete;
void PutBytes(int fileNumber, int64_t position, const QByteArray& bytes);
// A fixed-length String: cut or padded with blanks to `length` bytes.
void PutFixedString(int fileNumber, int64_t position, const QString& value, int length);
// A counted String in any mode: 16-bit byte count, then the bytes.
void PutCountedString(int fileNumber, int64_t position, const QString& value);

int16_t GetInteger(int fileNumber, int64_t position = 0);
int32_t GetLong(int fileNumber, int64_t position = 0);
float GetSingle(int fileNumber, int64_t position = 0);
double GetDouble(int fileNumber, int64_t position = 0);
uint8_t GetByte(int fileNumber, int64_t position = 0);
bool GetBoolean(int fileNumber, int64_t position = 0);
// Binary mode: `length` bytes (the length of the string variable read into);
// Random mode: a counted string (length ignored).
QString GetString(int fileNumber, int64_t position, int length);
QString GetFixedString(int fileNumber, int64_t position, int length);
QString GetCountedString(int fileNumber, int64_t position = 0);
QByteArray GetBytes(int fileNumber, int64_t position, int count);
// Random mode: the whole record (record length bytes) for a RecordReader.
RecordReader GetRecord(int fileNumber, int64_t record = 0);

} // namespace vb
