/*
 * Turns an alternative into a binary exchange file and back, and writes computed water levels as a
 * text file. The binary form is a series of records of equal length, each with one little-endian
 * value at its start and zeros behind it. No record tells what it holds, so writeExchangeFile and
 * readExchangeFile must pass through them in the same order. The writer produces only the newest
 * layout; the reader picks one of three by the first record. Content that breaks the rules raises
 * an error, so no half-read result is returned.
 */
#include "main/alternatives/ExchangeFiles.h"

#include "main/shell/Utilities.h"

#include "vb/Codec.h"
#include "vb/Error.h"

#include <QFileInfo>
#include <QtEndian>

namespace alternatives {

namespace {

const QString kSource = QStringLiteral("ExchangeFile");

// ---- writing ---------------------------------------------------------------------

class RecordWriter {
public:
    // The record holds a two-byte length, the characters in Windows-1252 and then zeros; "Waal"
    // starts with 04 00 and four letters. The copy does not check the length itself, so
    // requireFits must have passed the text before.
    void text(const QString& value)
    {
        const QByteArray bytes = vb::toCp1252(value);
        QByteArray record(kRecordLength, '\0');
        qToLittleEndian<int16_t>(static_cast<int16_t>(bytes.size()), record.data());
        std::copy(bytes.begin(), bytes.end(), record.begin() + 2);
        out_ += record;
    }
    void int32(int32_t value)
    {
        QByteArray record(kRecordLength, '\0');
        qToLittleEndian<int32_t>(value, record.data());
        out_ += record;
    }
    void int16(int16_t value)
    {
        QByteArray record(kRecordLength, '\0');
        qToLittleEndian<int16_t>(value, record.data());
        out_ += record;
    }
    // True is written as -1, the Basic form of True. The reader takes any value other than 0 as
    // true.
    void flag(bool value) { int16(value ? -1 : 0); }
    QByteArray bytes() const { return out_; }

private:
    QByteArray out_;
};

void requireFits(const QString& text)
{
    // Measured after conversion, because the limit applies to the bytes in the record.
    const qsizetype n = vb::toCp1252(text).size();
    if (n > kMaxTextBytes)
        vb::raise(vb::err::InvalidProcedureCall, kSource,
                  QStringLiteral("The text '%1' is %2 bytes long; a record holds %3").arg(text).arg(n).arg(kMaxTextBytes));
}

// ---- reading ---------------------------------------------------------------------

class RecordReader {
public:
    explicit RecordReader(const QByteArray& bytes) : bytes_(bytes) {}

    // An incomplete last record does not count as the end. It is still read, and value() decides
    // whether enough of it is there.
    bool atEnd() const { return qsizetype(record_) * kRecordLength >= bytes_.size(); }

    QString text()
    {
        const char* p = value(2);
        // Set before the length is checked, so that a refusal names this record and not the one
        // before.
        valueRecord_ = record_ + 1;
        const int16_t n = qFromLittleEndian<int16_t>(p);
        // Must come before the length is used: a negative or too large one would make the read
        // leave the record.
        if (n < 0 || n > kMaxTextBytes)
            invalid(QStringLiteral("text length %1 outside 0..%2").arg(n).arg(kMaxTextBytes));
        // The first call covered only the length bytes; this one makes sure that the text itself
        // is in the file as well.
        p = value(2 + n);
        next();
        return vb::fromCp1252(QByteArrayView(p + 2, n));
    }
    int32_t int32()
    {
        const int32_t v = qFromLittleEndian<int32_t>(value(4));
        next();
        return v;
    }
    int16_t int16()
    {
        const int16_t v = qFromLittleEndian<int16_t>(value(2));
        next();
        return v;
    }
    bool flag() { return int16() != 0; }

    // Refuses the value read last (or being read).
    [[noreturn]] void invalid(const QString& what) const
    {
        vb::raise(vb::err::InvalidPropertyValue, kSource, QStringLiteral("Record %1: %2").arg(valueRecord_).arg(what));
    }

private:
    void next()
    {
        // Keeps the number, counted from 1, of the record just read, because callers check a value
        // only after the reader has moved on. After the third record valueRecord_ is 3, and
        // record_ is also 3 but means the fourth.
        valueRecord_ = record_ + 1;
        ++record_;
    }
    // The first `n` bytes of the current record; 62 when the file ends before.
    const char* value(int n) const
    {
        // Only the bytes asked for must exist, not the whole record. A last record cut off after
        // its value is therefore accepted: a text of 4 characters needs 6 bytes.
        const qsizetype start = qsizetype(record_) * kRecordLength;
        if (start + n > bytes_.size())
            vb::raise(vb::err::InputPastEndOfFile, kSource,
                      QStringLiteral("Record %1: the file ends after %2 bytes").arg(record_ + 1).arg(bytes_.size()));
        return bytes_.constData() + start;
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& bytes_;
    int record_ = 0;       // the next record to read, from 0
    int valueRecord_ = 1;  // the record number of the value read last
};

} // namespace

QByteArray writeExchangeFile(const ExchangeFile& content)
{
    // All variable texts are checked before the first record is built, as RecordWriter::text
    // depends on it.
    requireFits(content.branchName);
    for (const QString& code : content.codes) requireFits(code);

    RecordWriter w;
    w.text(kHeader105);
    w.text(content.branchName);
    w.int32(content.lastRiverID);
    for (const BranchTarget& t : content.targets) {
        w.int32(t.riverID);
        w.int16(t.target);
    }
    for (bool room : content.room) w.flag(room);
    w.flag(content.dikeOver);
    // The codes stand last and without a count; the reader takes every remaining record as a code.
    // Nothing else can follow them.
    for (const QString& code : content.codes) w.text(code);
    return w.bytes();
}

ExchangeFile readExchangeFile(const QByteArray& bytes, int32_t firstRiverID, int32_t lastRiverID)
{
    ExchangeFile f;
    RecordReader r(bytes);
    const QString first = r.text();
    // The oldest layout has no header, so its first record is already the branch name. The 11
    // characters compared are the length of "Vlietkompas".
    if (first.left(11) != QLatin1String("Vlietkompas")) {
        f.version = ExchangeVersion::V101;
        f.branchName = first;
    } else {
        // Any header other than kHeader103 is read in the newest layout.
        f.version = first == kHeader103 ? ExchangeVersion::V103 : ExchangeVersion::V105;
        f.branchName = r.text();
    }

    f.lastRiverID = r.int32();
    // Checked before the targets, since the branch range fixes how many records they take. The
    // separate type carries the file's number to the caller.
    if (f.lastRiverID != lastRiverID) throw BranchCountMismatch{f.lastRiverID};

    // b only counts; the ids come from the file, in its order. A range of 1 to 3 reads three
    // pairs, which is six records.
    for (int32_t b = firstRiverID; b <= lastRiverID; ++b) {
        BranchTarget t;
        t.riverID = r.int32();
        if (t.riverID < firstRiverID || t.riverID > lastRiverID)
            r.invalid(QStringLiteral("branch %1 outside %2..%3").arg(t.riverID).arg(firstRiverID).arg(lastRiverID));
        t.target = r.int16();
        if (t.target < -1) r.invalid(QStringLiteral("target %1 below -1").arg(t.target));
        f.targets.push_back(t);
    }

    // Options that a layout lacks take no records and keep their initial values: all of them in
    // V101, room[1] and room[2] in V103.
    switch (f.version) {
    case ExchangeVersion::V101: break;
    case ExchangeVersion::V103:
        f.room[0] = r.flag();
        f.dikeOver = r.flag();
        break;
    case ExchangeVersion::V105:
        for (bool& room : f.room) room = r.flag();
        f.dikeOver = r.flag();
        break;
    }

    while (!r.atEnd()) f.codes.push_back(r.text());
    return f;
}

QString alternativeNameFromFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "plan.v2.dat" gives "plan.v2". A name whose only dot comes
    // first, such as ".dat", stays whole.
    return dot > 0 ? name.left(dot) : name;
}

// ---- water-level export -----------------------------------------------------------

QByteArray writeLevelsFile(const LevelsFile& content)
{
    QString text;
    auto line = [&](const QString& s) { text += s + QStringLiteral("\r\n"); };
    const QString gap(10, QLatin1Char(' '));
    const QString mask0 = QStringLiteral("0.0"), mask3 = QStringLiteral("0.000");

    line(QStringLiteral("Inrichtingsalternatief: \"%1\"").arg(content.altName));
    line(QStringLiteral("Vlietkompasversie: ") + content.version);
    line(QStringLiteral("Databasedatum: ") + content.databaseDate.toString(QStringLiteral("yyyy-MM-dd")));
    line(QStringLiteral("Uitvoerdatum : ") + content.exportTime.toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    for (const LevelBlock& b : content.blocks) {
        line(QString());
        line(QStringLiteral("Riviertak:    \"%1\"").arg(b.name));
        // The index as the runtime prints a number: a blank (or the minus
        // sign) before it and a blank after it.
        const QString index = (b.taskIndex >= 0 ? QStringLiteral(" ") : QString()) + QString::number(b.taskIndex) + QLatin1Char(' ');
        // Index 3 appears as "( 3 )" and -1 as "(-1 )". Both texts go into one arg call, so a "%2"
        // inside the description is not taken for a placeholder.
        line(QStringLiteral("Doelstelling: \"%1\" (%2)").arg(b.targetDescription, index));
        line(QStringLiteral("Kilometerraai(kmr)  Resultaat tov RVW-boek '96  Doelstelling"));
        for (const LevelRow& row : b.rows) {
            QString s = QStringLiteral("  ") + FormatNumber7(row.km, mask0);
            // The target is written only behind a result. Without one it would land in the result
            // column, so such a row shows just the kilometre.
            if (row.result) {
                s += gap + FormatNumber7(double(*row.result), mask3);
                if (row.target) s += gap + FormatNumber7(double(*row.target), mask3);
            }
            line(s);
        }
        // Together with the blank line that opens each block, this leaves two blank lines between
        // blocks.
        line(QString());
    }
    return vb::toCp1252(text);
}

} // namespace alternatives
