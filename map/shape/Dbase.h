#pragma once
// CDbase: the attribute table of a shape file, a dBASE III table without
// memo fields. One record at a time is loaded into a record buffer and its
// field values are handed out as text (untrimmed, Windows-1252); the buffer
// can be written back, records appended and the table cut short.
//
// The record buffer holds the bytes that follow a record's deletion flag:
// the field values and, as its last byte, the byte after the record. Record
// and field indexes start at 1. Deleted records read like live ones.
#include "com/Object.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDbase : public virtual com::Object {
public:
    static constexpr com::Guid CLSID = com::guid("{12BFCE5E-ED48-4F79-8969-9ECBAEFA3FCE}");
    static constexpr com::Guid IID = com::guid("{71483C2F-6E6E-46E5-A6D2-D95C4710D0A2}");
    static constexpr com::Guid IID_Older1 = com::guid("{9B5E3F0C-92F3-42D7-A23E-840EDB73FC67}");
    static constexpr com::Guid IID_Older2 = com::guid("{01B7F9C5-A045-4F2B-A259-7A386109B366}");
    std::vector<com::Guid> interfaceIds() const override { return {IID, IID_Older1, IID_Older2}; }

    CDbase() = default;
    ~CDbase() override;
    CDbase(const CDbase&) = delete;
    CDbase& operator=(const CDbase&) = delete;

    // Opens the table for reading and loads record 1. False (file closed)
    // for a table that is not version 3, whose header or field descriptors
    // do not fit the file or its record length, or that is longer than its
    // records plus one end-of-file byte. 53 when the file cannot be opened.
    bool FileOpen(const QString& FileSpec);
    void FileClose();
    int32_t RecordCount() const;
    // Loads record Index; bytes beyond the end of the file read as zero.
    void GetRecord(int32_t Index);
    // "" beyond FieldCount and for a field of length 0.
    QString Field(int32_t Index) const;
    QString FieldName(int32_t Index) const;
    // The type letter's character code as decimal text ("67" for C).
    QString FieldType(int32_t Index) const;
    int32_t FieldSize(int32_t Index) const;
    int32_t FieldCount() const { return int32_t(fields_.size()); }
    // Growing appends copies of the current record; shrinking rewrites the
    // file with the first Count records.
    void setRecordCount(int32_t Count);
    // Writes the record buffer as record Index (decimal text); an index
    // above RecordCount appends and rewrites the header.
    void PutRecord(const QString& Index);
    // Left-aligned and blank-padded to the field length, into the buffer.
    void setField(int32_t Index, const QString& Value);
    int32_t FieldDecimals(int32_t Index) const;

private:
    struct FieldDescriptor {
        QByteArray Name;      // 11 bytes
        uint8_t Type = 0;
        int32_t Position = 0; // in the record buffer, from 1
        int32_t Length = 0;
        int32_t Decimals = 0;
    };
    void requireOpen() const;
    const FieldDescriptor& descriptor(int32_t Index) const;
    void openForWriting();
    void writeAt(qint64 offset, const QByteArray& bytes);
    void writeHeader();

    std::unique_ptr<QFile> file_;
    QString fileName_;
    QByteArray header_; // the 32 header bytes as read
    int32_t records_ = 0;
    int32_t headerLength_ = 0;
    int32_t recordLength_ = 0;
    std::vector<FieldDescriptor> fields_;
    QByteArray buffer_;
    int32_t current_ = 0;
    bool writing_ = false;
};
