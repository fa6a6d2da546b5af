/*
 * Implements numbered files: opening, text input and output, and binary or record access. One
 * process-wide table maps numbers to OpenFile entries, and its mutex guards the map and the
 * entries alike. A public call locks it, finds the entry through fileOf, checks the mode and
 * leaves the work to helpers that expect the lock to be held. The mutex is not recursive, so
 * functions built on other public calls or on putAt and getAt release it first. Text passes
 * through the Cp1252 conversions, numbers through le and fromLe.
 */
#include "vb/Files.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Locale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <cerrno>
#include <fcntl.h>

namespace vb {
namespace {

constexpr int kMaxFileNumber = 511;
// Zones start at zero-based columns 0, 14, 28 and so on.
constexpr int kZoneWidth = 14;

// One open file and the state its statements share between calls. The table holds it by
// unique_ptr, since a QFile can be neither copied nor moved.
struct OpenFile {
    QFile file;
    OpenMode mode = OpenMode::Input;
    // Bytes per record in Random mode, where it also limits the size of an item; at least 1 there,
    // because Open replaces 0 with 128.
    int recordLength = 0;
    QString path;
    // The resolved path of a file that existed when opened, otherwise its absolute path. Open
    // compares it to recognise a file already in the table.
    QString canonical;
    int column = 0;        // characters written on the current line (Print #)
    // Set or cleared by every getAt; it is what Eof answers for Binary and Random files.
    bool readPastEnd = false;
    int64_t last = 0;      // Loc: last byte (Binary) or record (Random)
    int64_t nextRecord = 1; // Random: record used when none is given
};

struct Table {
    // Must be held while using a reference from fileOf, because Close destroys the entry under the
    // same lock.
    std::mutex mutex;
    std::map<int, std::unique_ptr<OpenFile>> files;
};

Table& table()
{
    static Table t;
    return t;
}

void checkNumber(int n)
{
    if (n < 1 || n > kMaxFileNumber)
        raise(err::BadFileNameOrNumber);
}

// The caller must hold the table's mutex. A number out of range and a number not open give the
// same error, 52.
OpenFile& fileOf(int n)
{
    checkNumber(n);
    auto& files = table().files;
    auto it = files.find(n);
    if (it == files.end())
        raise(err::BadFileNameOrNumber);
    return *it->second;
}

bool writesText(OpenMode m) { return m == OpenMode::Output || m == OpenMode::Append; }

void requireInput(const OpenFile& f)
{
    if (f.mode != OpenMode::Input)
        raise(err::BadFileMode);
}

void requireOutput(const OpenFile& f)
{
    if (!writesText(f.mode))
        raise(err::BadFileMode);
}

void requireBinaryOrRandom(const OpenFile& f)
{
    if (f.mode != OpenMode::Binary && f.mode != OpenMode::Random)
        raise(err::BadFileMode);
}

void writeBytes(OpenFile& f, const QByteArray& bytes)
{
    // A short write counts as a failure. The column is left alone here; writeText and newLine keep
    // it.
    if (f.file.write(bytes) != bytes.size())
        raise(err::DeviceIOError);
}

void flushOrRaise(OpenFile& f)
{
    if (!f.file.flush())
        raise(err::DeviceIOError);
}

// ---- sequential output ----------------------------------------------------

void writeText(OpenFile& f, const QString& text)
{
    writeBytes(f, toCp1252(text));
    // Print zones need the column after the last line break in the text: "ab", a line feed and
    // "cde" leave it at 3.
    for (QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            f.column = 0;
        else
            ++f.column;
    }
}

void newLine(OpenFile& f)
{
    // Always CR LF, whatever the platform's own line end is.
    writeBytes(f, QByteArrayLiteral("\r\n"));
    f.column = 0;
}

void toColumn(OpenFile& f, int column0)
{
    // A column already passed can only be reached on a new line: from column 20 to 4 this writes a
    // line end and four blanks. Being exactly there writes nothing.
    if (f.column > column0)
        newLine(f);
    if (column0 > f.column)
        writeText(f, QString(column0 - f.column, QLatin1Char(' ')));
}

// Moves to the start of the next zone even from a zone start: column 5 goes to 14, and 14 goes to
// 28.
void nextZone(OpenFile& f) { toColumn(f, (f.column / kZoneWidth + 1) * kZoneWidth); }

QString printText(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return QString();
    case VarType::Null: return QStringLiteral("Null");
    case VarType::String:
    case VarType::Boolean:
    case VarType::Date: return v.toString();
    default: {
        // Numbers: a blank where a minus would go, and a blank after.
        const QString t = v.toString();
        // So 5 prints as " 5 " and -5 as "-5 ".
        return (t.startsWith(QLatin1Char('-')) ? t : QLatin1Char(' ') + t) + QLatin1Char(' ');
    }
    }
}

// Formats one value for Write #, without writing it. The marks around strings, dates, Booleans and
// Null let a reader tell them from plain text, and dates use a fixed pattern instead of the user's
// locale.
QString writeText(const Variant& v)
{
    switch (v.type()) {
    case VarType::Empty: return QString();
    case VarType::Null: return QStringLiteral("#NULL#");
    case VarType::Boolean: return v.toBoolean() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case VarType::String: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case VarType::Date: {
        const double s = v.toDouble();
        const QDateTime dt = toDateTime(s);
        const bool hasTime = dt.time().msecsSinceStartOfDay() != 0;
        // Serial 36526.25 gives #2000-01-01 06:00:00#, 0.25 gives #06:00:00#, and 0 gives the date
        // alone, so the marks are not left empty.
        const bool hasDate = std::trunc(s) != 0.0 || !hasTime;
        QString out;
        if (hasDate)
            out = dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        if (hasTime)
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + dt.time().toString(QStringLiteral("hh:mm:ss"));
        return QLatin1Char('#') + out + QLatin1Char('#');
    }
    case VarType::Single: return Str(v.toSingle()).trimmed();
    case VarType::Double: return Str(v.toDouble()).trimmed();
    default: return QString::number(v.toLong());
    }
}

// ---- sequential input -------------------------------------------------------

bool peekByte(OpenFile& f, char& c)
{
    // Reads a byte and pushes it back, so the position stays put. False means there is nothing
    // left to read.
    if (!f.file.getChar(&c))
        return false;
    f.file.ungetChar(c);
    return true;
}

bool getByte(OpenFile& f, char& c) { return f.file.getChar(&c); }

// Consumes a line end at the current position (CR LF, LF or CR).
void eatLineEnd(OpenFile& f)
{
    char c;
    if (!peekByte(f, c))
        return;
    // CR LF is taken as one line end. A byte that is neither CR nor LF stays where it is.
    if (c == '\r') {
        getByte(f, c);
        if (peekByte(f, c) && c == '\n')
            getByte(f, c);
    } else if (c == '\n') {
        getByte(f, c);
    }
}

// After a field: drops what is left up to and including the next comma or
// line end.
void finishField(OpenFile& f)
{
    char c;
    while (peekByte(f, c)) {
        if (c == ',') {
            getByte(f, c);
            return;
        }
        if (c == '\r' || c == '\n') {
            eatLineEnd(f);
            return;
        }
        getByte(f, c);
    }
}

struct Field {
    QString text;
    // Lets InputVariant keep a quoted "12" as text instead of turning it into a number.
    bool quoted = false;
};

Field readField(OpenFile& f, bool numeric)
{
    // Reads one field and its separator, so the next call starts at the following field. Text
    // keeps inner blanks ("New York" is one field), while a number also ends at a blank ("12 34"
    // is two fields).
    requireInput(f);
    char c;
    // Blanks before the field; a number also skips line ends.
    for (;;) {
        // Blanks alone up to the end of the file count as no field and raise 62.
        if (!peekByte(f, c))
            raise(err::InputPastEndOfFile);
        // Text stops at a line end, so an empty line gives an empty field; a number may stand some
        // lines further on.
        if (c == ' ' || c == '\t' || (numeric && (c == '\r' || c == '\n')))
            getByte(f, c);
        else
            break;
    }
    Field field;
    QByteArray bytes;
    if (c == '"') {
        getByte(f, c);
        field.quoted = true;
        // Commas and line ends inside the quotes belong to the text. The field ends at the next
        // quote or at the end of the file.
        while (getByte(f, c) && c != '"')
            bytes.append(c);
        field.text = fromCp1252(bytes);
        finishField(f);
        return field;
    }
    while (peekByte(f, c)) {
        if (c == ',' || c == '\r' || c == '\n')
            break;
        if (numeric && (c == ' ' || c == '\t'))
            break;
        getByte(f, c);
        bytes.append(c);
    }
    field.text = fromCp1252(bytes);
    while (field.text.endsWith(QLatin1Char(' ')) || field.text.endsWith(QLatin1Char('\t')))
        field.text.chop(1);
    // In "12 , 34" the first read must take the blank and the comma too; otherwise the next read
    // would meet the comma and return an empty field.
    if (numeric) {
        // A number ended by a blank: the separator after the blanks still
        // belongs to it.
        while (peekByte(f, c) && (c == ' ' || c == '\t'))
            getByte(f, c);
        if (peekByte(f, c)) {
            if (c == ',')
                getByte(f, c);
            else if (c == '\r' || c == '\n')
                eatLineEnd(f);
        }
        return field;
    }
    if (peekByte(f, c)) {
        if (c == ',')
            getByte(f, c);
        else
            eatLineEnd(f);
    }
    return field;
}

double fieldNumber(const Field& field)
{
    // Booleans as Write # puts them count as -1 and 0; other text goes to Val.
    const QString t = field.text.trimmed();
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return -1.0;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return 0.0;
    return Val(t);
}

// ---- binary and random ----------------------------------------------------

// Moves to where an item of `size` bytes goes; returns the byte offset.
int64_t itemOffset(OpenFile& f, int64_t position, int64_t size)
{
    // Computes the offset and updates last and nextRecord, while the seek itself is left to putAt
    // and getAt. Positions count from 1, and 0 means "carry on from here".
    requireBinaryOrRandom(f);
    if (position < 0)
        raise(err::BadRecordNumber);
    if (f.mode == OpenMode::Random) {
        // An item may not run over into the next record.
        if (size > f.recordLength)
            raise(err::BadRecordLength);
        const int64_t rec = position == 0 ? f.nextRecord : position;
        if (rec < 1)
            raise(err::BadRecordNumber);
        f.last = rec;
        f.nextRecord = rec + 1;
        // With 128-byte records, record 3 starts at offset 256; last becomes 3 and nextRecord 4.
        return (rec - 1) * f.recordLength;
    }
    // A 4-byte item at position 11 starts at offset 10 and sets last to 14, the position of its
    // final byte.
    const int64_t byte = position == 0 ? f.file.pos() + 1 : position;
    if (byte < 1)
        raise(err::BadRecordNumber);
    f.last = byte + size - 1;
    return byte - 1;
}

void putAt(int n, int64_t position, const QByteArray& bytes)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(n);
    const int64_t off = itemOffset(f, position, bytes.size());
    if (off > f.file.size()) {
        // Writing past the end: the gap is filled with zeros.
        if (!f.file.resize(off))
            raise(err::DeviceIOError);
    }
    if (!f.file.seek(off))
        raise(err::DeviceIOError);
    writeBytes(f, bytes);
    // A 2-byte item in a new last record of 128 bytes extends the file by the full 128. In a
    // record that already exists, the bytes after the item keep their old content.
    if (f.mode == OpenMode::Random) {
        // A record written at the end is written whole (zeros after the item).
        if (f.file.size() < off + f.recordLength && !f.file.resize(off + f.recordLength))
            raise(err::DeviceIOError);
        f.file.seek(off + f.recordLength);
    }
}

// Returns exactly size bytes, with zeros for those beyond the end, so fromLe can read a whole
// value without a length test.
QByteArray getAt(int n, int64_t position, int64_t size)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(n);
    const int64_t off = itemOffset(f, position, size);
    QByteArray out;
    if (off < f.file.size() && f.file.seek(off))
        out = f.file.read(size);
    // Reading 4 bytes at offset 8 of a 10-byte file yields two bytes and two zeros, and sets the
    // flag Eof reports.
    f.readPastEnd = out.size() < size;
    if (out.size() < size)
        out.append(QByteArray(size - out.size(), '\0'));
    // Random access continues from nextRecord, not from this position, so it can be held back at
    // the file's end. Binary access does continue from it and therefore moves on by the full size,
    // even after a short read.
    if (f.mode == OpenMode::Random)
        f.file.seek(std::min<int64_t>(off + f.recordLength, std::max<int64_t>(f.file.size(), off)));
    else
        f.file.seek(off + size);
    return out;
}

template <class T>
QByteArray le(T v)
{
    // Fixes the byte order on disk independently of the processor: the 16-bit value 0x0102 is
    // stored as 02 01.
    QByteArray b(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

template <class T>
T fromLe(const QByteArray& b)
{
    // Reads sizeof(T) bytes without looking at the array's length, so the caller must supply at
    // least that many.
    return qFromLittleEndian<T>(b.constData());
}

QByteArray fixedBytes(const QString& s, int length)
{
    if (length < 0)
        raise(err::InvalidProcedureCall);
    // Cutting follows the conversion, so length counts stored bytes: "abc" at length 5 becomes
    // "abc" and two blanks, at length 2 "ab".
    QByteArray b = toCp1252(s).left(length);
    if (b.size() < length)
        b.append(QByteArray(length - b.size(), ' '));
    return b;
}

QByteArray countedBytes(const QString& s)
{
    const QByteArray b = toCp1252(s);
    // The prefix is an unsigned 16-bit count, so 65535 bytes is the limit. "AB" is stored as 02 00
    // 41 42.
    if (b.size() > 0xFFFF)
        raise(err::Overflow);
    return le<uint16_t>(static_cast<uint16_t>(b.size())) + b;
}

} // namespace

// ---- table -------------------------------------------------------------------

int FreeFile(int range)
{
    std::lock_guard lock(table().mutex);
    // Range 1 searches 256 to 511, any other value 1 to 255. The number is not reserved: a second
    // call before Open returns the same one.
    const int lo = range == 1 ? 256 : 1;
    const int hi = range == 1 ? 511 : 255;
    for (int n = lo; n <= hi; ++n)
        if (!table().files.count(n))
            return n;
    raise(err::TooManyFiles);
}

namespace {

// Share modes as advisory locks on the open file description: a file another
// holder locked cannot be opened against its lock (70), and Lock ... takes a
// lock of its own for as long as the file is open. "Lock Write" keeps others
// from writing (a shared lock); "Lock Read" and "Lock Read Write" keep them
// out entirely (an exclusive lock, where the file is open for writing).
void applyShareMode(QFile& file, bool reads, bool writes, OpenLock lock)
{
    // These locks belong to the open file, not to the process, so two file numbers in one program
    // can conflict too. They end when the file is closed.
    const int fd = file.handle();
    if (fd < 0)
        return;
    // The zeroed structure is needed: start and length 0 cover the whole file, and this kind of
    // lock requires a process id of 0.
    struct flock probe {};
    // A writer probes for an exclusive lock and so collides with any other lock; a reader collides
    // only with an exclusive one.
    probe.l_type = writes ? F_WRLCK : F_RDLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        raise(err::PermissionDenied);
    if (lock == OpenLock::Shared)
        return;
    struct flock own {};
    own.l_whence = SEEK_SET;
    own.l_type = (lock == OpenLock::LockWrite || !writes) ? F_RDLCK : F_WRLCK;
    // The system grants a shared lock only on a file open for reading, so a write-only file, as in
    // Append mode, takes the exclusive one.
    if (own.l_type == F_RDLCK && !reads)
        own.l_type = F_WRLCK;
    // The two codes tested mean that another holder came in after the probe. Other failures, such
    // as a file system without locks, leave the file open without one.
    if (fcntl(fd, F_OFD_SETLK, &own) != 0 && (errno == EAGAIN || errno == EACCES))
        raise(err::PermissionDenied);
}

} // namespace

void Open(const QString& path, OpenMode mode, int fileNumber, int recordLength, OpenAccess access, OpenLock share)
{
    // Arguments and paths are checked before anything is opened, and the entry joins the table
    // only as the last step. A raise on the way destroys the OpenFile, which closes it and leaves
    // the number free.
    std::lock_guard lock(table().mutex);
    checkNumber(fileNumber);
    if (table().files.count(fileNumber))
        raise(err::FileAlreadyOpen);
    if (path.trimmed().isEmpty())
        raise(err::BadFileNameOrNumber);
    if (recordLength < 0 || recordLength > 32767)
        raise(err::BadRecordLength);
    const QFileInfo info(path);
    if (!info.dir().exists())
        raise(err::PathNotFound);
    if (info.isDir())
        raise(err::PathFileAccessError);
    const bool exists = info.exists();
    if (mode == OpenMode::Input && !exists)
        raise(err::FileNotFound);

    // A file being written may not be opened again; nor may a file open in
    // any way be opened for writing.
    const QString canonical = exists ? info.canonicalFilePath() : info.absoluteFilePath();
    for (const auto& [n, other] : table().files) {
        if (other->canonical == canonical && (writesText(mode) || writesText(other->mode)))
            raise(err::FileAlreadyOpen);
    }

    auto f = std::make_unique<OpenFile>();
    f->file.setFileName(path);
    f->mode = mode;
    f->path = path;
    f->canonical = canonical;
    f->recordLength = mode == OpenMode::Random ? (recordLength > 0 ? recordLength : 128) : recordLength;
    QIODevice::OpenMode qm;
    switch (mode) {
    case OpenMode::Input: qm = QIODevice::ReadOnly; break;
    // Emptied only after the share check below, so a file locked by another
    // opener is never truncated.
    case OpenMode::Output: qm = QIODevice::ReadWrite; break;
    case OpenMode::Append: qm = QIODevice::WriteOnly | QIODevice::Append; break;
    case OpenMode::Binary:
    case OpenMode::Random:
        qm = access == OpenAccess::Read    ? QIODevice::ReadOnly
             : access == OpenAccess::Write ? QIODevice::WriteOnly
                                           : QIODevice::ReadWrite;
        // Opening for reading alone cannot create the file, so a missing one is reported as 53
        // instead of a general access error.
        if (access == OpenAccess::Read && !exists)
            raise(err::FileNotFound);
        break;
    }
    // In the fallback for Output, the Append flag keeps QFile from truncating on opening, so the
    // share check still comes first. A Binary or Random file that falls back to read-only opens
    // normally, and a later Put of a value raises 57.
    if (!f->file.open(qm)) {
        // Without an explicit access, a read-only file still opens for
        // reading; a write-only one for Output opens as such.
        const bool fallback =
            ((mode == OpenMode::Binary || mode == OpenMode::Random) && access == OpenAccess::Default && exists
             && f->file.open(QIODevice::ReadOnly))
            || (mode == OpenMode::Output && exists && f->file.open(QIODevice::WriteOnly | QIODevice::Append));
        if (!fallback)
            raise(err::PathFileAccessError);
    }
    if (mode == OpenMode::Append && exists) {
        // Print zones count from the start of a last line left open.
        QFile tail(path);
        if (tail.open(QIODevice::ReadOnly)) {
            const qint64 size = tail.size();
            // Only the last 4096 bytes are searched for a line break. A file ending in a line feed
            // and "abc" gives column 3; without a break, lastIndexOf gives -1 and all bytes read
            // are counted.
            tail.seek(std::max<qint64>(0, size - 4096));
            const QByteArray bytes = tail.readAll();
            const qsizetype nl = std::max(bytes.lastIndexOf('\n'), bytes.lastIndexOf('\r'));
            f->column = static_cast<int>(bytes.size() - (nl + 1));
        }
    }
    // The mode actually obtained counts, not the one requested, because the fallback may have
    // opened the file with fewer rights.
    const QIODevice::OpenMode opened = f->file.openMode();
    applyShareMode(f->file, opened & QIODevice::ReadOnly, opened & QIODevice::WriteOnly, share);
    // (A device such as /dev/null has no length to cut.)
    if (mode == OpenMode::Output && f->file.size() > 0 && !f->file.resize(0))
        raise(err::PathFileAccessError);
    table().files.emplace(fileNumber, std::move(f));
}

void Close(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    checkNumber(fileNumber);
    auto it = table().files.find(fileNumber);
    if (it == table().files.end())
        return; // closing a number that is not open does nothing
    // The number is free again even when the last bytes could not be written;
    // that loss is reported, not swallowed.
    const bool written = it->second->file.flush();
    // close() returns no result, so success is taken from the flush before it.
    it->second->file.close();
    table().files.erase(it);
    if (!written)
        raise(err::DeviceIOError);
}

void Close()
{
    std::lock_guard lock(table().mutex);
    bool written = true;
    for (auto& [n, f] : table().files) {
        // flush() stands first so that it runs for each file even after an earlier one failed. The
        // error is raised once, after the table has been emptied.
        written = f->file.flush() && written;
        f->file.close();
    }
    table().files.clear();
    if (!written)
        raise(err::DeviceIOError);
}

void Reset() { Close(); }

bool IsOpen(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    // A number outside the valid range simply counts as not open.
    return table().files.count(fileNumber) != 0;
}

bool Eof(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    switch (f.mode) {
    case OpenMode::Input: return f.file.atEnd();
    case OpenMode::Output:
    case OpenMode::Append: return true;
    // True only after a read came up short: having read exactly the last byte still gives false.
    default: return f.readPastEnd;
    }
}

int64_t LOF(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    f.file.flush();
    return f.file.size();
}

int64_t Seek(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    // Random files answer with a record number, the others with a byte position; both count from
    // 1.
    if (f.mode == OpenMode::Random)
        return f.nextRecord;
    return f.file.pos() + 1;
}

void Seek(int fileNumber, int64_t position)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    if (position < 1)
        raise(err::BadRecordNumber);
    // Only the record number is noted here; the next Put or Get with position 0 uses it.
    if (f.mode == OpenMode::Random) {
        f.nextRecord = position;
        return;
    }
    if (writesText(f.mode))
        f.file.flush();
    // A position past the end is allowed; the file grows only when written.
    if (!f.file.seek(position - 1))
        raise(err::DeviceIOError);
}

int64_t Loc(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    switch (f.mode) {
    case OpenMode::Binary:
    case OpenMode::Random: return f.last;
    default: {
        // Sequential files count blocks of 128 bytes, rounded up: position 0 gives 0, 1 to 128
        // give 1, and 129 gives 2.
        const int64_t p = f.file.pos();
        return p == 0 ? 0 : std::max<int64_t>(1, (p + 127) / 128);
    }
    }
}

OpenMode FileAttrMode(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    return fileOf(fileNumber).mode;
}

QString FilePath(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    return fileOf(fileNumber).path;
}

// ---- Input # -------------------------------------------------------------------

QString InputText(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    return readField(fileOf(fileNumber), false).text;
}

double InputNumber(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    return fieldNumber(readField(fileOf(fileNumber), true));
}

int32_t InputLong(int fileNumber) { return CLng(InputNumber(fileNumber)); }
int16_t InputInteger(int fileNumber) { return CInt(InputNumber(fileNumber)); }

bool InputBoolean(int fileNumber)
{
    QString t;
    {
        std::lock_guard lock(table().mutex);
        // The lock covers only the reading; the text is interpreted after it is released.
        t = readField(fileOf(fileNumber), false).text.trimmed();
    }
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    return Variant(t).toBoolean();
}

Variant InputVariant(int fileNumber)
{
    Field field;
    {
        std::lock_guard lock(table().mutex);
        field = readField(fileOf(fileNumber), false);
    }
    // Quoted text is returned before the tests below, so a quoted #TRUE# or 12 stays a string.
    if (field.quoted)
        return field.text;
    const QString t = field.text.trimmed();
    // Nothing between two commas reads as Empty, which is also how Write # puts an Empty value.
    if (t.isEmpty())
        return Variant();
    if (t.compare(QLatin1String("#NULL#"), Qt::CaseInsensitive) == 0)
        return Null{};
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    if (t.size() > 2 && t.startsWith(QLatin1Char('#')) && t.endsWith(QLatin1Char('#'))) {
        const QString inner = t.mid(1, t.size() - 2);
        for (const char* p : {"yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd", "hh:mm:ss"}) {
            const QDateTime dt = QDateTime::fromString(inner, QLatin1String(p));
            if (dt.isValid())
                return DateValue(toSerial(dt));
            const QTime tm = QTime::fromString(inner, QLatin1String(p));
            if (tm.isValid())
                return DateValue(toSerial(tm));
        }
    }
    // The whole field must look like a number, so "12abc" remains text.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][+-]?[0-9]+)?$"));
    if (number.match(t).hasMatch()) {
        const double d = Val(t);
        // Chooses the narrowest type for a whole number: 7 becomes a 16-bit integer, 40000 a
        // 32-bit one and 3000000000 a Double. A point or an exponent keeps it a Double, as in 1.0
        // or 1E3.
        if (d == std::floor(d) && !t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('E'), Qt::CaseInsensitive)
            && !t.contains(QLatin1Char('D'), Qt::CaseInsensitive)) {
            if (d >= -32768 && d <= 32767)
                return static_cast<int16_t>(d);
            if (d >= -2147483648.0 && d <= 2147483647.0)
                return static_cast<int32_t>(d);
        }
        return d;
    }
    return field.text;
}

QString LineInput(int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    requireInput(f);
    char c;
    // Separates an empty line, which returns an empty string, from the end of the file, which
    // raises 62.
    if (!peekByte(f, c))
        raise(err::InputPastEndOfFile);
    QByteArray bytes;
    // Commas and quotes are ordinary characters here. The line end is consumed but not returned.
    while (peekByte(f, c) && c != '\r' && c != '\n') {
        getByte(f, c);
        bytes.append(c);
    }
    eatLineEnd(f);
    return fromCp1252(bytes);
}

QString Input(int count, int fileNumber)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    if (count < 0)
        raise(err::InvalidProcedureCall);
    if (f.mode != OpenMode::Input && f.mode != OpenMode::Binary)
        raise(err::BadFileMode);
    // Counts bytes and takes them as they are, so a CR LF pair uses two. When too few remain, they
    // have already been consumed by the time 62 is raised.
    const QByteArray b = f.file.read(count);
    if (b.size() < count)
        raise(err::InputPastEndOfFile);
    return fromCp1252(b);
}

// ---- Print # and Write # ----------------------------------------------------------

void Print(int fileNumber, std::initializer_list<PrintItem> items)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    requireOutput(f);
    // The last item decides: a closing semicolon or comma leaves the line open for the next Print.
    // An empty list writes just a line end.
    bool endsOpen = false;
    for (const PrintItem& item : items) {
        endsOpen = false;
        switch (item.kind) {
        case PrintItem::Kind::Value:
            writeText(f, printText(item.value));
            break;
        case PrintItem::Kind::Semicolon:
            endsOpen = true;
            break;
        case PrintItem::Kind::Comma:
            nextZone(f);
            endsOpen = true;
            break;
        case PrintItem::Kind::Tab:
            // Tab columns count from 1 while the helpers count from 0, so Tab 5 moves to column 4.
            // A Tab of 0 acts like a comma.
            if (item.n == 0)
                nextZone(f);
            else
                toColumn(f, item.n - 1);
            break;
        case PrintItem::Kind::Spc:
            writeText(f, QString(item.n, QLatin1Char(' ')));
            break;
        }
    }
    if (!endsOpen)
        newLine(f);
    // Each statement reaches the file at once (a trace log must survive a
    // crash); a full disk is an error, not a silent loss.
    flushOrRaise(f);
}

void Write(int fileNumber, std::initializer_list<Variant> values, bool endLine)
{
    std::lock_guard lock(table().mutex);
    OpenFile& f = fileOf(fileNumber);
    requireOutput(f);
    // The line is put together first and goes out in one write. The one-argument writeText only
    // formats; the one taking a file writes.
    QString line;
    bool first = true;
    for (const Variant& v : values) {
        if (!first)
            line += QLatin1Char(',');
        first = false;
        line += writeText(v);
    }
    // The comma left at the end separates this value from the first one of the next Write on the
    // same line.
    if (!endLine)
        line += QLatin1Char(',');
    writeText(f, line);
    if (endLine)
        newLine(f);
    flushOrRaise(f);
}

// ---- records -------------------------------------------------------------------------

RecordWriter& RecordWriter::integer(int16_t v) { data_ += le(v); return *this; }
// Fields follow each other without padding and their width comes from the argument's type, so a
// reader must take them in the same order with the same types.
RecordWriter& RecordWriter::longValue(int32_t v) { data_ += le(v); return *this; }
RecordWriter& RecordWriter::single(float v) { data_ += le(v); return *this; }
RecordWriter& RecordWriter::doubleValue(double v) { data_ += le(v); return *this; }
RecordWriter& RecordWriter::byte(uint8_t v) { data_.append(static_cast<char>(v)); return *this; }
// Stored as a 16-bit integer, with all bits set for true.
RecordWriter& RecordWriter::boolean(bool v) { return integer(v ? -1 : 0); }
RecordWriter& RecordWriter::fixedString(const QString& s, int length) { data_ += fixedBytes(s, length); return *this; }
RecordWriter& RecordWriter::countedString(const QString& s) { data_ += countedBytes(s); return *this; }
RecordWriter& RecordWriter::bytes(const QByteArray& b) { data_ += b; return *this; }

QByteArray RecordReader::take(int count)
{
    if (count < 0)
        raise(err::InvalidProcedureCall);
    // Returns exactly count bytes. The position moves on by the full count even past the end,
    // where the missing bytes are zeros and pastEnd_ stays set for the fields that follow.
    QByteArray out = data_.mid(pos_, count);
    pos_ += count;
    if (out.size() < count) {
        pastEnd_ = true;
        out.append(QByteArray(count - out.size(), '\0'));
    }
    return out;
}

int16_t RecordReader::integer() { return fromLe<int16_t>(take(2)); }
int32_t RecordReader::longValue() { return fromLe<int32_t>(take(4)); }
float RecordReader::single() { return fromLe<float>(take(4)); }
double RecordReader::doubleValue() { return fromLe<double>(take(8)); }
// Index 0 exists even past the end, because take pads its result.
uint8_t RecordReader::byte() { return static_cast<uint8_t>(take(1)[0]); }
bool RecordReader::boolean() { return integer() != 0; }
QByteArray RecordReader::bytes(int count) { return take(count); }

QString RecordReader::fixedString(int length)
{
    QByteArray b = take(length);
    // Missing bytes read as blanks, as a fixed string past the end did.
    for (char& c : b)
        if (c == '\0' && pastEnd_)
            c = ' ';
    return fromCp1252(b);
}

QString RecordReader::countedString()
{
    // The count is unsigned and can reach 65535; if fewer bytes are left, take fills up with
    // zeros.
    const uint16_t n = fromLe<uint16_t>(take(2));
    return fromCp1252(take(n));
}

// ---- Put / Get -----------------------------------------------------------------------

void Put(int n, int64_t position, int16_t value) { putAt(n, position, le(value)); }
// The C++ type of the argument picks the overload and so the size on disk: int32_t takes 4 bytes,
// int16_t 2. Pass the exact type the file layout needs.
void Put(int n, int64_t position, int32_t value) { putAt(n, position, le(value)); }
void Put(int n, int64_t position, float value) { putAt(n, position, le(value)); }
void Put(int n, int64_t position, double value) { putAt(n, position, le(value)); }
void Put(int n, int64_t position, uint8_t value) { putAt(n, position, QByteArray(1, static_cast<char>(value))); }
void Put(int n, int64_t position, bool value) { putAt(n, position, le<int16_t>(value ? -1 : 0)); }
void Put(int n, int64_t position, const RecordWriter& record) { putAt(n, position, record.data()); }
void PutBytes(int n, int64_t position, const QByteArray& bytes) { putAt(n, position, bytes); }
void PutFixedString(int n, int64_t position, const QString& value, int length)
{
    putAt(n, position, fixedBytes(value, length));
}
void PutCountedString(int n, int64_t position, const QString& value) { putAt(n, position, countedBytes(value)); }

void Put(int n, int64_t position, const QString& value)
{
    OpenMode mode;
    {
        // The lock has to end with this block, because putAt takes the same mutex again.
        std::lock_guard lock(table().mutex);
        mode = fileOf(n).mode;
    }
    // A Random record carries the length in front so that GetString can find the end; a Binary
    // file gets the bare characters, and the reader must know the length.
    putAt(n, position, mode == OpenMode::Random ? countedBytes(value) : toCp1252(value));
}

int16_t GetInteger(int n, int64_t position) { return fromLe<int16_t>(getAt(n, position, 2)); }
int32_t GetLong(int n, int64_t position) { return fromLe<int32_t>(getAt(n, position, 4)); }
float GetSingle(int n, int64_t position) { return fromLe<float>(getAt(n, position, 4)); }
double GetDouble(int n, int64_t position) { return fromLe<double>(getAt(n, position, 8)); }
uint8_t GetByte(int n, int64_t position) { return static_cast<uint8_t>(getAt(n, position, 1)[0]); }
bool GetBoolean(int n, int64_t position) { return GetInteger(n, position) != 0; }
QByteArray GetBytes(int n, int64_t position, int count)
{
    // itemOffset checks the size only against its upper limit, so a negative count has to be
    // refused here.
    if (count < 0)
        raise(err::InvalidProcedureCall);
    return getAt(n, position, count);
}

QString GetFixedString(int n, int64_t position, int length)
{
    if (length < 0)
        raise(err::InvalidProcedureCall);
    return fromCp1252(getAt(n, position, length));
}

QString GetString(int n, int64_t position, int length)
{
    OpenMode mode;
    {
        std::lock_guard lock(table().mutex);
        mode = fileOf(n).mode;
    }
    if (mode == OpenMode::Random) {
        // The stored count gives the length in a Random file, so the length argument is not used.
        // The whole record is read because the count is unknown until then.
        RecordReader r = GetRecord(n, position);
        return r.countedString();
    }
    return GetFixedString(n, position, length);
}

QString GetCountedString(int n, int64_t position)
{
    OpenMode mode;
    int recLen;
    {
        std::lock_guard lock(table().mutex);
        mode = fileOf(n).mode;
        recLen = fileOf(n).recordLength;
    }
    if (mode == OpenMode::Random) {
        // A Random file needs count and text from one read, since a second read at position 0
        // would go to the next record.
        RecordReader r(getAt(n, position, recLen));
        return r.countedString();
    }
    // In a Binary file the text follows the count directly: with the count at position 11, this
    // reads 11 and 12, and position 0 in the next call continues at 13.
    const uint16_t len = fromLe<uint16_t>(getAt(n, position, 2));
    // An empty string reads nothing more, so a count read past the end keeps
    // Eof set.
    return len == 0 ? QString() : fromCp1252(getAt(n, 0, len));
}

RecordReader GetRecord(int n, int64_t record)
{
    int recLen;
    {
        std::lock_guard lock(table().mutex);
        OpenFile& f = fileOf(n);
        // Only Random files have a record length to read by; other modes raise 54.
        if (f.mode != OpenMode::Random)
            raise(err::BadFileMode);
        recLen = f.recordLength;
    }
    // The reader receives a full record even at the end of the file, where getAt fills up with
    // zeros and sets the flag for Eof.
    return RecordReader(getAt(n, record, recLen));
}

} // namespace vb
