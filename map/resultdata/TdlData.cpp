/*
 * Reads a binary file of fixed-length records, with optional companions for time steps and
 * calibration. DoOpenDataTdl gathers header, names and calibration values into a State, which
 * FileOpen installs in s_; the read methods then depend on s_ and reopen the file when they need
 * values. recordOffset is the one place that turns series and step into a file position. Series
 * numbers below 1 stand for the calibration data held in memory. The mapped reads load full
 * arrays, let mapped copy the wanted rows, and leave the extremes of the copied values in min_ and
 * max_.
 */
#include "map/resultdata/TdlData.h"

#include "map/resultdata/BinaryFile.h"
#include "map/resultdata/Global.h"
#include "map/tools/Tools.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

namespace ovndata {

namespace {
const QString kSource = QStringLiteral("CTDLData::DoOpenDataTdl");

// A word of a text companion as a whole number: Val, rounded half to even;
// 6 for a value beyond 32 bits (checked before any conversion, so "1e30"
// and infinity are refused alike).
int32_t wholeNumber(const QString& text) { return vb::CLng(vb::Val(text)); }

// Gives no value when the file cannot be read; both callers turn that into a path/file access
// error.
std::optional<QStringList> readLines(const QString& path)
{
    return tools::readTextLines(localPath(path));
}
} // namespace

bool CTDLData::FileOpen(const QString& FileName)
{
    if (!FileExists(FileName)) {
        valid_ = false;
        return false;
    }
    // Built in a local and installed only when complete, so an open that raises keeps the previous
    // file's state intact.
    State s = DoOpenDataTdl(FileName);
    s_ = std::move(s);
    fileName_ = FileName;
    valid_ = true;
    return true;
}

// The steps build on each other: the counts size the name arrays and fix the record length, and
// that length locates the location numbers.
CTDLData::State CTDLData::DoOpenDataTdl(const QString& path) const
{
    BinaryFile file(path);
    State s;
    // A file shorter than 8 bytes gives an empty text, which then fails the type test with the
    // same message as a wrong type.
    const QString dataType = file.size() >= 8 ? file.text(0, 8) : QString();
    if (dataType.left(4).toUpper() != QLatin1String("REAL"))
        vb::raise(kInvalidFile, kSource, QStringLiteral("Invalid Tandrel file, data should be of 'REAL' type."));
    s.modelName = vb::Trim(file.text(8, 8));
    const QString stepFile = vb::Trim(file.text(16, 8));
    // Read unsigned, so up to 65535 locations are possible. The other two counts are signed, and a
    // negative one is refused below.
    s.nl = file.uint16(24);
    s.nt = file.int16(26);
    s.ns = file.int16(28);
    if (s.nl <= 0 || s.nt <= 0 || s.ns <= 0)
        vb::raise(kInvalidFile, kSource, QStringLiteral("File does not contain any data."));
    const QString title1 = StripNull(file.text(40, 40));
    const QString title2 = StripNull(file.text(80, 40));
    // The header area, 40 * (ns + 7) bytes, was counted in 16 bits.
    const int32_t headerArea = 40 * (s.ns + 7);
    // 812 series give 32760 and pass; 813 give 32800 and raise 6.
    if (headerArea > 32767)
        vb::raise(vb::err::Overflow);
    s.seriesNames.ReDim(1, s.ns);
    for (int i = 1; i <= s.ns; ++i)
        s.seriesNames[i] = StripNull(file.text(120 + 40 * (i - 1), 40));
    // The names start empty. readTimeSteps may fill them; what stays empty gets the step number
    // from the records in readSeries.
    s.stepNames.ReDim(1, s.nt);

    // The time-step file: beside the result file, else beside the library.
    const QString tstName = stepFile + QStringLiteral(".tst");
    QString tst = GetFilePath(path) + tstName;
    if (!FileExists(tst))
        tst = tools::libraryFolder() + QLatin1Char('/') + tstName;
    // Time steps are optional. The test for an empty name keeps a file called just ".tst" from
    // being taken.
    if (!stepFile.isEmpty() && FileExists(tst))
        readTimeSteps(tst, s);

    // A record is a 2-byte number followed by one Single per location.
    s.R = 4 * int64_t(s.nl) + 2;
    // F is the 1-based record that holds the location numbers, behind the header area. With 3
    // series and 10 locations the area is 400 bytes and R is 42, so F = 9 + 2 = 11 and the numbers
    // start at byte 420.
    s.F = static_cast<int64_t>(double(headerArea) / double(s.R)) + 2;
    s.locationNumbers.ReDim(1, s.nl);
    const QByteArray numbers = file.bytes((s.F - 1) * s.R, 2 * int64_t(s.nl));
    for (int l = 1; l <= s.nl; ++l) {
        const auto* p = reinterpret_cast<const uchar*>(numbers.constData()) + 2 * (l - 1);
        s.locationNumbers[l] = QString::number(qFromLittleEndian<quint16>(p));
    }
    s.description = title1 + QLatin1Char(' ') + title2;
    // A default that must be set before the calibration files are read, since they bring their own
    // missing value.
    s.missing = -999.999f;

    const QString cal = replaceLastFour(path, QStringLiteral(".cal"));
    const QString tdk = replaceLastFour(path, QStringLiteral(".tdk"));
    // The text form wins when both exist; with neither, there is no calibration data to read.
    if (FileExists(cal))
        readCalibrationText(cal, s);
    else if (FileExists(tdk))
        readCalibrationBinary(tdk, s);
    return s;
}

// Expects a line with the first and last step number in fixed columns, then one line per step in
// that range. Steps outside the range keep empty names.
void CTDLData::readTimeSteps(const QString& path, State& s) const
{
    const auto lines = readLines(path);
    if (!lines)
        vb::raise(vb::err::PathFileAccessError);
    int i = 0;
    auto next = [&]() -> const QString& {
        if (i >= lines->size())
            vb::raise(vb::err::InputPastEndOfFile);
        return lines->at(i++);
    };
    QString line = next();
    // Leading lines that begin with an asterisk are skipped as remarks.
    while (line.startsWith(QLatin1Char('*')))
        line = next();
    const int32_t first = wholeNumber(vb::Mid(line, 7, 4));
    const int32_t last = wholeNumber(vb::Mid(line, 11, 4));
    s.stepLabels.ReDim(1, s.nt);
    for (int32_t step = first; step <= last; ++step) {
        const QString& entry = next();
        // The name fills columns 1 to 16 and the label starts at column 18; column 17 is passed
        // over.
        s.stepNames[step] = StripNull(vb::Mid(entry, 1, 16));
        s.stepLabels[step] = StripNull(vb::Mid(entry, 18));
    }
}

// Line order matters: remarks, description, three numbers, the location numbers, then one line per
// calibration row.
void CTDLData::readCalibrationText(const QString& path, State& s) const
{
    const auto lines = readLines(path);
    if (!lines)
        vb::raise(vb::err::PathFileAccessError);
    int i = 0;
    auto next = [&]() -> QString {
        if (i >= lines->size())
            vb::raise(vb::err::InputPastEndOfFile);
        return lines->at(i++);
    };
    QString line = next();
    while (vb::Trim(line).startsWith(QLatin1Char('*')))
        line = next();
    s.calDescription = vb::Trim(line);
    // nc, nr and the missing value: list input over as many lines as needed.
    QStringList fields;
    // "2, 3" on one line and the missing value on the next is accepted. Further fields on the line
    // that completes the three are dropped.
    while (fields.size() < 3) {
        const QString more = next();
        for (const QString& f : more.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts))
            fields << f;
    }
    s.nc = vb::toInt16Checked(wholeNumber(fields[0]));
    s.nr = vb::toInt16Checked(wholeNumber(fields[1]));
    s.missing = static_cast<float>(vb::Val(fields[2]));
    // A negative count is treated as 0, so the sizes below cannot wrap to huge unsigned values.
    s.nc = qMax(0, s.nc);
    s.nr = qMax(0, s.nr);
    // Every row is a line of its own: a count the file cannot hold is damage.
    if (s.nr > lines->size() - i - 1)
        vb::raise(vb::err::InputPastEndOfFile);
    QString words = next();
    s.calLocations.assign(std::size_t(s.nc), 0);
    for (int c = 0; c < s.nc; ++c)
        s.calLocations[std::size_t(c)] = wholeNumber(NextToken(words));
    if (std::size_t(s.nr) * std::size_t(s.nc) > SingleArray::kMaxElements)
        vb::raise(vb::err::OutOfMemory);
    s.calSteps.assign(std::size_t(s.nr), 0);
    s.calValues.assign(std::size_t(s.nr) * std::size_t(s.nc), 0.0f);
    for (int r = 0; r < s.nr; ++r) {
        QString row = next();
        // The first word of a row is discarded; the second is the step and the values follow.
        NextToken(row);
        s.calSteps[std::size_t(r)] = wholeNumber(NextToken(row));
        for (int c = 0; c < s.nc; ++c)
            s.calValues[std::size_t(r) * s.nc + c] = static_cast<float>(vb::Val(NextToken(row)));
    }
    s.calFile = path;
    s.calibrate = true;
}

// Fills the same fields as the text form from a layout by column: a 48-byte header, the step
// numbers, then per location its number and its values.
void CTDLData::readCalibrationBinary(const QString& path, State& s) const
{
    BinaryFile file(path);
    s.calDescription = StripNull(file.text(0, 40));
    s.nc = qMax<int32_t>(0, file.int16(40));
    s.nr = qMax<int32_t>(0, file.int16(42));
    s.missing = file.single(44);
    // For 3 rows and 2 locations: 48 + 6 + (2 + 12) * 2 = 82 bytes. Comparing this with the file
    // size before the vectors are sized keeps damaged counts from claiming memory.
    const int64_t needed = 48 + 2 * int64_t(s.nr) + (2 + 4 * int64_t(s.nr)) * s.nc;
    if (needed > file.size())
        vb::raise(vb::err::InputPastEndOfFile);
    s.calSteps.assign(std::size_t(s.nr), 0);
    for (int r = 0; r < s.nr; ++r)
        s.calSteps[std::size_t(r)] = file.int16(48 + 2 * r);
    s.calLocations.assign(std::size_t(s.nc), 0);
    s.calValues.assign(std::size_t(s.nr) * std::size_t(s.nc), 0.0f);
    const int64_t base = 48 + 2 * int64_t(s.nr);
    for (int c = 0; c < s.nc; ++c) {
        const int64_t at = base + (2 + 4 * int64_t(s.nr)) * c;
        s.calLocations[std::size_t(c)] = file.int16(at);
        for (int r = 0; r < s.nr; ++r)
            s.calValues[std::size_t(r) * s.nc + c] = file.single(at + 2 + 4 * r);
    }
    s.calFile = path;
    s.calibrate = true;
}

// Records run through the steps of series 1, then series 2, right after record F. With F = 11, R =
// 42 and 5 steps, series 1 step 1 lies at byte 462 and series 2 step 1 at 672.
int64_t CTDLData::recordOffset(int32_t series, int32_t step) const
{
    return (s_.F + int64_t(series - 1) * s_.nt + step - 1) * s_.R;
}

// The caller passes the furthest record it will read; for one series that is its last step.
void CTDLData::checkRecords(int64_t lastRecordStart) const
{
    // Records that would start past the end of the file cannot be read; a
    // last record cut short gives zeros for what it lacks.
    if (lastRecordStart + 2 > QFileInfo(localPath(fileName_)).size())
        vb::raise(vb::err::InputPastEndOfFile);
}

bool CTDLData::GetData(SingleArray& Data)
{
    checkRecords(recordOffset(s_.ns, s_.nt));
    BinaryFile file(fileName_);
    SingleArray result({{1, s_.nl}, {1, s_.ns}, {1, s_.nt}});
    std::vector<char> raw(std::size_t(s_.R - 2));
    for (int s = 1; s <= s_.ns; ++s)
        for (int t = 1; t <= s_.nt; ++t) {
            const int64_t at = recordOffset(s, t);
            // Starts 2 bytes in, past the record's number.
            const qint64 got = file.readSome(at + 2, raw.data(), s_.R - 2);
            // The location index varies fastest, so one record fits unbroken into the result from
            // (1, s, t) on. Only whole Singles are converted; the rest keep their 0.
            singlesFromLittleEndian(raw.data(), result.data() + result.offsetOf({1, s, t}), std::size_t(got / 4));
        }
    Data = std::move(result);
    return true;
}

// Returns true with out untouched when calibration data is asked for and there is none, so callers
// that need values must test whether out is dimensioned.
bool CTDLData::readSeries(int32_t iSeries, SingleArray& out)
{
    if (iSeries < 1) {
        if (!s_.calibrate)
            return true;
        // A file without its step records is damaged; its counts size nothing.
        checkRecords(recordOffset(1, s_.nt));
        SingleArray result({{1, s_.nl}, {1, s_.nt}});
        // Calibration usually covers only part of the locations and steps; what it does not cover
        // must read as missing, not as 0.
        std::fill(result.data(), result.data() + result.size(), s_.missing);
        for (int l = 1; l <= s_.nl; ++l) {
            const int32_t number = s_.locationNumbers[l].toInt();
            for (int c = 0; c < s_.nc; ++c) {
                // Columns are matched by the location's number, not by its position. The search
                // stops at the first match, so a second column with the same number is ignored.
                if (s_.calLocations[std::size_t(c)] != number)
                    continue;
                for (int r = 0; r < s_.nr; ++r)
                    result(l, s_.calSteps[std::size_t(r)]) = s_.calValues[std::size_t(r) * s_.nc + c];
                break;
            }
        }
        out = std::move(result);
        return true;
    }
    if (iSeries > s_.ns)
        vb::raise(vb::err::SubscriptOutOfRange);
    checkRecords(recordOffset(iSeries, s_.nt));
    BinaryFile file(fileName_);
    SingleArray result({{1, s_.nl}, {1, s_.nt}});
    std::vector<char> raw(std::size_t(s_.R - 2));
    for (int t = 1; t <= s_.nt; ++t) {
        const int64_t at = recordOffset(iSeries, t);
        const int16_t number = file.int16(at);
        // A name from the time-step file is kept; an empty one is filled from the record. Reading
        // a series can therefore change what TimeStepName returns.
        if (s_.stepNames[t].isEmpty())
            s_.stepNames[t] = vb::Str(int32_t(number));
        const qint64 got = file.readSome(at + 2, raw.data(), s_.R - 2);
        singlesFromLittleEndian(raw.data(), result.data() + result.offsetOf({1, t}), std::size_t(got / 4));
    }
    out = std::move(result);
    return true;
}

bool CTDLData::GetDataSeries(int32_t iSeries, SingleArray& LocationData)
{
    return readSeries(iSeries, LocationData);
}

// Reads one value per step directly from the file. Unlike readSeries, it answers false when
// calibration data is asked for and there is none.
bool CTDLData::GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData)
{
    if (iLocation == 0)
        return false;
    if (iLocation < 0 || iLocation > s_.nl)
        vb::raise(vb::err::SubscriptOutOfRange);
    if (iSeries < 1) {
        if (!s_.calibrate)
            return false;
        SingleArray result({{1, s_.nt}});
        std::fill(result.data(), result.data() + result.size(), s_.missing);
        const int32_t number = s_.locationNumbers[iLocation].toInt();
        for (int c = 0; c < s_.nc; ++c) {
            if (s_.calLocations[std::size_t(c)] != number)
                continue;
            for (int r = 0; r < s_.nr; ++r)
                result(s_.calSteps[std::size_t(r)]) = s_.calValues[std::size_t(r) * s_.nc + c];
            break;
        }
        HistoryData = std::move(result);
        return true;
    }
    if (iSeries > s_.ns)
        vb::raise(vb::err::SubscriptOutOfRange);
    BinaryFile file(fileName_);
    SingleArray result({{1, s_.nt}});
    for (int t = 1; t <= s_.nt; ++t)
        result(t) = file.single(recordOffset(iSeries, t) + 2 + 4 * int64_t(iLocation - 1));
    HistoryData = std::move(result);
    return true;
}

// The missing value doubles as the mark for nothing seen yet, so min_ and max_ must be set to it
// before a run. The values 5, 2, 9 first set both to 5, then leave 2 and 9.
void CTDLData::track(float v)
{
    if (v == s_.missing)
        return;
    if (max_ == s_.missing || max_ < v)
        max_ = v;
    if (min_ == s_.missing || min_ > v)
        min_ = v;
}

// Copies the rows with a key of 1 or more from full to row K-wise positions and tracks their
// extremes. A row without a location stays 0; if two locations share a key, the later one
// overwrites the earlier.
bool CTDLData::mapped(int32_t K, const KeyMap& keys, const SingleArray& full, SingleArray& out, bool threeD)
{
    // The table must cover 1 to nl, because the loop indexes it by file location.
    if (keys.LBound() > 1 || keys.UBound() < s_.nl)
        vb::raise(vb::err::SubscriptOutOfRange);
    SingleArray result;
    if (threeD)
        result.ReDim({{1, K}, {1, s_.ns}, {1, s_.nt}});
    else
        result.ReDim({{1, K}, {1, s_.nt}});
    // Series and step are treated as one running column, so one loop serves both shapes. With 4
    // locations and K = 2, column 3, location 2, row 1 copies element 13 to element 6.
    const int32_t columns = threeD ? s_.ns * s_.nt : s_.nt;
    for (int l = 1; l <= s_.nl; ++l) {
        const int32_t k = keys[l];
        if (k < 1)
            continue;
        if (k > K)
            vb::raise(vb::err::SubscriptOutOfRange);
        for (int j = 0; j < columns; ++j) {
            const float v = full.data()[std::size_t(j) * s_.nl + (l - 1)];
            result.data()[std::size_t(j) * K + (k - 1)] = v;
            track(v);
        }
    }
    out = std::move(result);
    return true;
}

bool CTDLData::GetDataMapped(int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr, SingleArray& Data)
{
    // Reset even when the call then returns false; the two series variants test the count first
    // and keep the old extremes.
    min_ = max_ = s_.missing;
    if (ActiveDataKeyCount < 1)
        return false;
    SingleArray full;
    GetData(full);
    return mapped(ActiveDataKeyCount, DataKeysPtr, full, Data, true);
}

bool CTDLData::GetDataSeriesMapped(int32_t iSeries, int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr,
                                   SingleArray& LocationData)
{
    if (ActiveDataKeyCount < 1)
        return false;
    min_ = max_ = s_.missing;
    SingleArray full;
    readSeries(iSeries, full);
    if (!full.isDimensioned()) // series 0 without calibration data
        vb::raise(vb::err::SubscriptOutOfRange);
    return mapped(ActiveDataKeyCount, DataKeysPtr, full, LocationData, false);
}

// Subtracts before selecting, so min_ and max_ describe the differences and not the two series.
bool CTDLData::GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t ActiveDataKeyCount,
                                             KeyMap& DataKeysPtr, SingleArray& LocationData, int32_t ApplyFunction)
{
    if (ActiveDataKeyCount < 1)
        return false;
    min_ = max_ = s_.missing;
    SingleArray a, b;
    readSeries(iSeries1, a);
    readSeries(iSeries2, b);
    if (!a.isDimensioned() || !b.isDimensioned())
        vb::raise(vb::err::SubscriptOutOfRange);
    // Starts as zeros, which is the whole answer for ApplyFunction -1. Both series have this same
    // shape, so flat positions correspond.
    SingleArray diff({{1, s_.nl}, {1, s_.nt}});
    for (std::size_t i = 0; i < diff.size(); ++i) {
        if (ApplyFunction == -1)
            continue;
        const float x = a.data()[i];
        const float y = b.data()[i];
        // A difference with a missing value is missing.
        diff.data()[i] = x == s_.missing || y == s_.missing ? s_.missing : vb::checkFinite(y - x);
    }
    return mapped(ActiveDataKeyCount, DataKeysPtr, diff, LocationData, false);
}

void CTDLData::setTitle(int32_t, const QString&)
{
    vb::raise(vb::err::PropertyReadOnly);
}

void CTDLData::setTitleCount(int32_t)
{
    vb::raise(vb::err::PropertyReadOnly);
}

QString CTDLData::TimeStepLabel(int32_t Index) const
{
    // A lower bound of 0 means no labels were read; readTimeSteps dimensions them from 1.
    if (s_.stepLabels.isDimensioned() && s_.stepLabels.LBound() == 0)
        return {};
    return s_.stepLabels[Index];
}

QString CTDLData::TimeStepName(int32_t Index) const
{
    // A file with a single step gives no step name, whatever stepNames holds.
    if (s_.nt < 2)
        return {};
    return s_.stepNames[Index];
}

QString CTDLData::SeriesName(int32_t Index) const
{
    // Matches readSeries, where numbers below 1 also mean the calibration data.
    if (Index < 1)
        return s_.calDescription;
    return s_.seriesNames[Index];
}

} // namespace ovndata
