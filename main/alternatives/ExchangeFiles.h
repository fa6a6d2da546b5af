#pragma once
// The files in which alternatives and results travel between installations:
// the alternative exchange file (.rvr) and the water-level export (.brs).
// Both are built and read here as bytes, without touching the run-wide
// tables, so that a file is checked whole before anything changes.
//
// The exchange file is a random-access file of 128-byte records; every value
// has a record of its own and starts at the record's first byte, the rest of
// the record is zero. Little endian:
//
//   text     int16 length n (0..126), then n bytes of Windows-1252 text
//   int32    two's complement
//   int16    two's complement; a flag is -1 for true, 0 for false
//
//   record  value                                   version
//   1       header "Vlietkompas 1.05" / "... 1.03"  1.03, 1.05 (1.01 has none)
//   next    name of the branch on screen            text
//   next    LastRiverID                             int32
//   then    per branch b = first..LastRiverID:      int32 b, int16 TaskIndex
//   next 3  room options 0, 1, 2                    flags (1.03: only 0)
//   next    dike over-height option                 flag  (1.01: neither)
//   rest    codes of the active projects            text, one per record
//
// The water-level export is Windows-1252 text with CR LF line ends.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace alternatives {

inline constexpr int kRecordLength = 128;
// A text record holds its 2-byte length and at most this many bytes.
inline constexpr int kMaxTextBytes = kRecordLength - 2;

inline const QString kHeader105 = QStringLiteral("Vlietkompas 1.05");
inline const QString kHeader103 = QStringLiteral("Vlietkompas 1.03");

enum class ExchangeVersion { V101, V103, V105 };

struct BranchTarget {
    int32_t riverID = 0;
    int16_t target = 0;
    bool operator==(const BranchTarget&) const = default;
};

// The content of an exchange file.
struct ExchangeFile {
    ExchangeVersion version = ExchangeVersion::V105;
    QString branchName;
    int32_t lastRiverID = 0;
    std::vector<BranchTarget> targets;   // one per branch, in file order
    std::array<bool, 3> room{};          // what the version does not hold is false
    bool dikeOver = false;
    QStringList codes;
};

// Raised by readExchangeFile when the file's highest branch id is not the
// database's: the caller answers with its own message.
struct BranchCountMismatch {
    int32_t inFile = 0;
};

// The bytes of a version 1.05 file. Every text is checked before anything is
// built: one that does not fit a record raises 5 with the text named.
QByteArray writeExchangeFile(const ExchangeFile& content);

// Reads a file of any of the three versions for a database whose single
// branches run from firstRiverID to lastRiverID. Every value is checked
// before it is used: a record cut short raises 62, a text length outside
// 0..126, a branch id outside the range or a target below -1 raise 380
// (the description says which record); a different highest branch id
// raises BranchCountMismatch. The last record may be short when its value
// is whole.
ExchangeFile readExchangeFile(const QByteArray& bytes, int32_t firstRiverID, int32_t lastRiverID);

// The name an imported alternative gets: the file name without folder and
// without its last extension (".rvr" stays ".rvr", "a.b.rvr" gives "a.b").
QString alternativeNameFromFile(const QString& path);

// ---- water-level export -----------------------------------------------------------

struct LevelRow {
    double km = 0.0;
    std::optional<float> result;   // none: not computed (branch without a target)
    std::optional<float> target;
};

struct LevelBlock {
    QString name;
    QString targetDescription;     // empty for a branch without a chosen target
    int16_t taskIndex = -1;
    std::vector<LevelRow> rows;
};

struct LevelsFile {
    QString altName;
    QString version;               // "2.00.0010"
    QDateTime databaseDate;
    QDateTime exportTime;
    std::vector<LevelBlock> blocks;
};

// The export's text as Windows-1252 bytes with CR LF line ends. Numbers
// use the user's decimal sign (FormatNumber7).
QByteArray writeLevelsFile(const LevelsFile& content);

} // namespace alternatives
