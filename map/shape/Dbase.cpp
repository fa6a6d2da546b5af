/*
 * Reads and writes a table of fixed-length records through a buffer that holds one record.
 * FileOpen checks the header and field descriptors in local variables and stores them in the
 * object only when they fit; GetRecord then fills the buffer that Field and setField work on.
 * PutRecord writes that buffer to the file, and setRecordCount either repeats PutRecord or
 * replaces the file with a shorter one. The file starts read-only under a shared lock and is
 * reopened under an exclusive lock at the first write; writing_ tells which of the two holds.
 */
#include "map/shape/Dbase.h"

#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QSaveFile>

#include <sys/file.h>

#include <algorithm>
#include <cstring>

namespace {

const QString kSource = QStringLiteral("CDbase");

int32_t dbaseLe32(const QByteArray& b, int at)
{
    // Built from the highest byte down: 2C 01 00 00 gives 0x12C, 300. The uint8_t cast keeps a
    // byte above 7F from spreading its sign over the others.
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
    return int32_t(v);
}

// The result is signed, so a stored length of 32768 or more comes out negative and FileOpen
// refuses it.
int16_t dbaseLe16(const QByteArray& b, int at) { return int16_t(uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8))); }

void putLe32(QByteArray& b, int at, int32_t value)
{
    const auto v = uint32_t(value);
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Readers share the table and lock writers out; a writer locks everybody
// out (advisory locks, which is what other programs on this system honour).
bool lockFile(QFile& f, bool exclusive) { return ::flock(f.handle(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0; }

} // namespace

CDbase::~CDbase() { FileClose(); }

bool CDbase::FileOpen(const QString& FileSpec)
{
    FileClose();
    // The file stays in a local pointer until the checks are passed, so a refused table is closed
    // and its lock dropped on return.
    auto f = std::make_unique<QFile>(FileSpec);
    if (!f->open(QIODevice::ReadOnly)) vb::raise(vb::err::FileNotFound, kSource, {});
    if (!lockFile(*f, false)) vb::raise(vb::err::PermissionDenied, kSource, {});
    const qint64 size = f->size();
    const QByteArray head = f->read(32);
    if (head.size() < 32 || uint8_t(head[0]) != 3) return false;
    const int32_t count = dbaseLe32(head, 4);
    const int32_t headerLength = dbaseLe16(head, 8);
    const int32_t recordLength = dbaseLe16(head, 10);
    // A damaged header (negative sizes, no room for the deletion flag) is
    // refused before anything is sized by it.
    if (count < 0 || headerLength < 32 || recordLength < 1) return false;
    // Only surplus bytes are refused here. With a 97-byte header and 10 records of 20 bytes, 298
    // bytes pass and 299 do not; a shorter file passes and its missing records read as zeros.
    if (qint64(headerLength) + qint64(count) * recordLength < size - 1) return false;

    // The division is rounded, so the few bytes after the descriptors do not count: a header of 97
    // gives 65 / 32 = 2.03, two fields.
    const int32_t n = vb::CLng((headerLength - 32) / 32.0);
    std::vector<FieldDescriptor> fields;
    if (n >= 1) {
        if (32 + qint64(n) * 32 > size) return false;
        const QByteArray raw = f->read(qint64(n) * 32);
        if (raw.size() < n * 32) return false;
        // Positions are not read from the file but added up from the lengths: lengths 5, 10 and 3
        // give positions 1, 6 and 16.
        int32_t position = 1;
        for (int32_t k = 0; k < n; ++k) {
            FieldDescriptor d;
            d.Name = raw.mid(k * 32, 11);
            d.Type = uint8_t(raw[k * 32 + 11]);
            d.Length = uint8_t(raw[k * 32 + 16]);
            d.Decimals = uint8_t(raw[k * 32 + 17]);
            d.Position = position;
            position += d.Length;
            fields.push_back(d);
        }
        // Field values that would lie beyond the record are a damaged table.
        if (position - 1 > recordLength - 1) return false;
    }
    file_ = std::move(f);
    fileName_ = FileSpec;
    header_ = head;
    records_ = count;
    headerLength_ = headerLength;
    recordLength_ = recordLength;
    fields_ = std::move(fields);
    writing_ = false;
    buffer_.clear();
    current_ = 0;
    if (n >= 1) GetRecord(1);
    return true;
}

// May be called on a closed table, as FileOpen and the destructor do. The record count keeps its
// old value, but requireOpen bars the way to it.
void CDbase::FileClose()
{
    if (file_) file_->close();
    file_.reset();
    fields_.clear();
    buffer_.clear();
    writing_ = false;
}

void CDbase::requireOpen() const
{
    if (!file_) vb::raise(vb::err::BadFileNameOrNumber, kSource, {});
}

int32_t CDbase::RecordCount() const
{
    requireOpen();
    return records_;
}

void CDbase::GetRecord(int32_t Index)
{
    requireOpen();
    if (Index < 1) vb::raise(vb::err::SubscriptOutOfRange, kSource, {});
    buffer_ = QByteArray(recordLength_, '\0');
    // The + 1 steps over the deletion flag: with a 97-byte header and 20-byte records, record 3
    // starts at 137 and its fields at 138.
    const qint64 offset = qint64(headerLength_) + qint64(Index - 1) * recordLength_ + 1;
    // Records read in order follow each other: no seek (and no system
    // call) between them.
    if (file_->pos() == offset || file_->seek(offset)) {
        const qint64 got = file_->read(buffer_.data(), recordLength_);
        if (got < 0) vb::raise(vb::err::DeviceIOError, kSource, {});
    }
    current_ = Index;
}

const CDbase::FieldDescriptor& CDbase::descriptor(int32_t Index) const
{
    if (Index < 1 || Index > int32_t(fields_.size())) vb::raise(vb::err::SubscriptOutOfRange, kSource, {});
    return fields_[size_t(Index - 1)];
}

QString CDbase::Field(int32_t Index) const
{
    if (Index < 1) vb::raise(vb::err::SubscriptOutOfRange, kSource, {});
    if (Index > int32_t(fields_.size())) return {};
    const FieldDescriptor& d = fields_[size_t(Index - 1)];
    if (d.Length == 0) return {};
    return vb::fromCp1252(buffer_.mid(d.Position - 1, d.Length));
}

QString CDbase::FieldName(int32_t Index) const
{
    QString name = vb::fromCp1252(descriptor(Index).Name);
    // trimmed() does not take NUL for white space, so the padding of a short name is turned into
    // blanks first.
    name.replace(QChar(0), QChar(' '));
    return name.trimmed();
}

QString CDbase::FieldType(int32_t Index) const { return QString::number(descriptor(Index).Type); }

int32_t CDbase::FieldSize(int32_t Index) const { return descriptor(Index).Length; }

int32_t CDbase::FieldDecimals(int32_t Index) const { return descriptor(Index).Decimals; }

void CDbase::setField(int32_t Index, const QString& Value)
{
    const FieldDescriptor& d = descriptor(Index);
    if (d.Length <= 0) return;
    // Padding comes before cutting, so both cases end at the field length: with length 5, "ab"
    // becomes "ab" and three blanks, "abcdefg" becomes "abcde".
    const QByteArray bytes = vb::toCp1252((Value + QString(d.Length, QChar(' '))).left(d.Length));
    std::memcpy(buffer_.data() + d.Position - 1, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), d.Length)));
}

void CDbase::openForWriting()
{
    if (writing_) return;
    requireOpen();
    // The shared lock goes with the close, before the exclusive one is asked for. writing_ is set
    // last, so a failed attempt is not taken for a writable file.
    file_->close();
    if (!file_->open(QIODevice::ReadWrite)) vb::raise(vb::err::PermissionDenied, kSource, {});
    if (!lockFile(*file_, true)) vb::raise(vb::err::PermissionDenied, kSource, {});
    writing_ = true;
}

void CDbase::writeAt(qint64 offset, const QByteArray& bytes)
{
    if (!file_->seek(offset) || file_->write(bytes) != bytes.size()) vb::raise(vb::err::DeviceIOError, kSource, {});
}

void CDbase::writeHeader()
{
    putLe32(header_, 4, records_);
    writeAt(0, header_);
}

void CDbase::PutRecord(const QString& Index)
{
    requireOpen();
    bool ok = false;
    const qlonglong index = Index.trimmed().toLongLong(&ok);
    if (!ok) vb::raise(vb::err::TypeMismatch, kSource, {});
    if (index < 1) vb::raise(vb::err::SubscriptOutOfRange, kSource, {});
    if (index > INT32_MAX) vb::raise(vb::err::Overflow, kSource, {});
    openForWriting();
    const qint64 p = (index - 1) * recordLength_ + headerLength_;
    // The blank marks the record as live. Flag and buffer together are recordLength_ + 1 bytes, so
    // the write ends on the byte after the record.
    writeAt(p, QByteArray(1, ' ') + buffer_);
    file_->flush();
    current_ = int32_t(index);
    if (index > records_) {
        records_ = int32_t(index);
        writeHeader();
        file_->flush();
    }
}

void CDbase::setRecordCount(int32_t Count)
{
    requireOpen();
    if (Count < 0) vb::raise(vb::err::InvalidProcedureCall, kSource, {});
    if (Count >= records_) {
        // The start is taken once, before PutRecord raises records_: growing from 5 to 8 writes
        // records 6, 7 and 8 from the same buffer.
        for (int32_t i = records_ + 1; i <= Count; ++i) PutRecord(QString::number(i));
        return;
    }
    // Cut short through a copy renamed over the table, so a failing write
    // leaves the table as it was.
    if (!file_->seek(0)) vb::raise(vb::err::DeviceIOError, kSource, {});
    QByteArray kept = file_->read(qint64(headerLength_) + qint64(Count) * recordLength_);
    const int32_t oldCount = records_;
    records_ = Count;
    // Patched in a copy, so header_ still matches the file if the commit fails.
    QByteArray head = header_;
    putLe32(head, 4, Count);
    kept.replace(0, 32, head);
    QSaveFile out(fileName_);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit()) {
        records_ = oldCount;
        vb::raise(vb::err::PathFileAccessError, kSource, {});
    }
    header_ = head;
    // After the rename file_ still refers to the replaced file, so it is reopened by name.
    // writing_ must be false first, or openForWriting returns at once.
    file_->close();
    writing_ = false;
    openForWriting();
}
