/*
 * Reads binary result files in which a header of titles, counts and names is followed by equal
 * records, one per time step, each a time value and a block of floats. FileOpen loads the header
 * into a local Header and copies it to the members only when that succeeds. Every data call then
 * ends in readData, which walks the records again and picks one parameter, one location or all of
 * them. Mapped calls go through mappedRead, which lends readData a key map for that one read.
 * MinValue and MaxValue describe the latest successful data call, not the whole file.
 */
#include "map/resultdata/ZeltoData.h"

#include "map/resultdata/BinaryFile.h"
#include "map/resultdata/Global.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace ovndata {

namespace {
const QString kTitle = QStringLiteral("OrvanaData2");

// The source begins with kTitle, and readHeader's catch block relies on that prefix to tell a
// finished report from a raw error that still needs wrapping.
[[noreturn]] void report(int32_t number, const QString& description)
{
    vb::raise(number, kTitle + QStringLiteral("::GetHisMapDim"), description);
}

[[noreturn]] void notImplemented(const char* member)
{
    vb::raise(vb::vbObjectError, QStringLiteral("CZeltoData::") + QLatin1String(member),
              QStringLiteral("Not implemented yet"));
}

// Explicit bounds check for locations: a map file has no location table whose own bounds could
// catch a bad index.
void checkIndex(int32_t index, int32_t lower, int32_t upper)
{
    if (index < lower || index > upper)
        vb::raise(vb::err::SubscriptOutOfRange);
}
} // namespace

// Everything readHeader learns, gathered apart from the object so that a failure halfway leaves
// the open file's members untouched.
struct CZeltoData::Header {
    QString fileName;
    QString dataTypeText;
    bool mapFile = false;
    int64_t H = 0;
    int64_t R = 0;
    int32_t P = 0;
    int32_t L = 0;
    int32_t N = 0;
    vb::Array<QString> titles{1, 3};
    // Each header gets its own CTime, so opening another file does not alter an object that a
    // caller obtained earlier from StartTime.
    std::shared_ptr<CTime> start = std::make_shared<CTime>();
    // Element 0 is the start moment; elements 1 to N are the dates of the records.
    vb::Array<double> stepDates;
    vb::Array<QString> parameters;
    vb::Array<QString> locationIds;
    vb::Array<QString> locationNames;
};

// start_ must never be null here, because readData dereferences it without a check.
CZeltoData::CZeltoData() : start_(std::make_shared<CTime>()) {}

CZeltoData::Header CZeltoData::readHeader(const QString& path) const
{
    if (!FileExists(path))
        report(vb::vbObjectError + 0x201, QStringLiteral("File not found: ") + path.toLower());
    QString drive, folder, name, extension;
    SplitPath(path, drive, folder, name, extension);
    Header h;
    try {
        BinaryFile file(path);
        const int64_t length = file.size();
        for (int i = 1; i <= 3; ++i)
            h.titles[i] = vb::Trim(file.text(40 * (i - 1), 40));
        // The start is reset first, so that the fourth title is applied to a known state. The same
        // object supplies the SCU() factor that turns record times into seconds below.
        hismap::resetStart(*h.start);
        hismap::applyTitle4(file.text(120, 40), *h.start);
        h.P = file.int32(160);
        h.L = file.int32(164);
        if (h.P < 1)
            report(vb::vbObjectError + 0x204, QStringLiteral("Data file does not contain any parameters."));
        if (h.L < 1)
            report(vb::vbObjectError + 0x203, QStringLiteral("Data file does not contain any locations."));
        h.dataTypeText = lastExtension(path).toUpper();
        h.mapFile = h.dataTypeText == QLatin1String("MAP");
        h.H = hismap::headerLength(h.P, h.L, h.mapFile);
        // The names must lie inside the file before anything is sized by them.
        if (h.H > length)
            vb::raise(vb::err::InputPastEndOfFile);
        // A record is one 4-byte time plus P * L 4-byte values: 2 parameters and 3 locations give
        // 4 * (6 + 1) = 28 bytes. The product is formed in 64 bits, so large counts reach the
        // limit check below instead of wrapping around.
        h.R = 4 * (int64_t(h.P) * h.L + 1);
        if (h.R > std::numeric_limits<int32_t>::max())
            vb::raise(vb::err::Overflow);
        const int64_t n = hismap::recordCount(length, h.H, h.R);
        // A map file names no locations, so its count is only checked by its
        // records: one that cannot hold a single record is damaged.
        if (h.mapFile && n == 0 && h.R > length)
            vb::raise(vb::err::InputPastEndOfFile);
        h.N = static_cast<int32_t>(n);

        h.stepDates.ReDim(0, h.N);
        h.parameters.ReDim(1, h.P);
        for (int p = 1; p <= h.P; ++p)
            h.parameters[p] = vb::Trim(file.text(hismap::kFixedHeader + 20 * (p - 1), 20));
        if (!h.mapFile) {
            h.locationIds.ReDim(1, h.L);
            h.locationNames.ReDim(1, h.L);
            // Location entries follow the 20-character parameter names. Each takes 24 bytes: a
            // 4-byte number, kept as text, and a 20-character name.
            const int64_t base = hismap::kFixedHeader + 20 * int64_t(h.P);
            for (int l = 1; l <= h.L; ++l) {
                h.locationIds[l] = QString::number(file.int32(base + 24 * (l - 1)));
                h.locationNames[l] = vb::Trim(file.text(base + 24 * (l - 1) + 4, 20));
            }
        }
        CTime work = *h.start;
        h.stepDates[0] = hismap::serialOf(*h.start);
        int32_t previous = 0;
        for (int t = 1; t <= h.N; ++t) {
            const int32_t value = file.int32(h.H + (t - 1) * h.R);
            // Record times count from the start, while work moves along from record to record, so
            // only the difference is added: times 0, 10, 25 give steps of 0, 10 and 15 units.
            // Subtracting as doubles keeps two distant 32-bit times from overflowing.
            const double units = t == 1 ? double(value) : double(value) - double(previous);
            h.stepDates[t] = hismap::AddSeconds(work, units * double(h.start->SCU()));
            previous = value;
        }
        h.fileName = path;
        return h;
    } catch (const vb::Error& e) {
        // Errors raised through report already carry their final number and text; wrapping them
        // again would add vbObjectError twice.
        if (e.source().startsWith(kTitle))
            throw;
        report(vb::vbObjectError + e.number(),
               QStringLiteral("Reading Zelto data file \"%1.%2\"\r\nError %3: %4\r\n\r\n")
                   .arg(name.toLower(), extension.toLower())
                   .arg(e.number())
                   .arg(e.description()));
    }
}

bool CZeltoData::FileOpen(const QString& FileName)
{
    // A missing file clears valid_ and returns false before readHeader could raise its own error
    // for it.
    if (!FileExists(FileName)) {
        valid_ = false;
        return false;
    }
    try {
        Header h = readHeader(FileName);
        // Runs before any member is assigned, so an error raised here also leaves the previously
        // opened file in place.
        hismap::ReadLongNames(FileName, h.parameters, h.locationNames);
        fileName_ = h.fileName;
        dataTypeText_ = h.dataTypeText;
        mapFile_ = h.mapFile;
        firstRecord_ = h.H;
        recordLength_ = h.R;
        nP_ = h.P;
        nL_ = h.L;
        nT_ = h.N;
        titles_ = std::move(h.titles);
        start_ = std::move(h.start);
        stepDates_ = std::move(h.stepDates);
        parameters_ = std::move(h.parameters);
        locationIds_ = std::move(h.locationIds);
        locationNames_ = std::move(h.locationNames);
        valid_ = true;
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Either the inclusive range or the single value decides, never both. With the defaults, -999.5 is
// missing only while the range is in use.
bool CZeltoData::isMissing(float v) const
{
    if (useRange_)
        return v >= rangeLow_ && v <= rangeHigh_;
    return v == missing_;
}

void CZeltoData::progress(int64_t position, int64_t length)
{
    // The event carries 32-bit numbers, so positions and lengths beyond 2147483647 are reported as
    // that maximum.
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(qMin<int64_t>(v, std::numeric_limits<int32_t>::max()));
    };
    LoadingProgress.raise(clamp(position), clamp(length));
}

// An index below 1 means all parameters or all locations. The result, the extremes and the step
// dates are built in locals and stored only after the last record, so a failed read returns false
// and changes none of them.
bool CZeltoData::readData(int32_t iParameter, int32_t iLocation, SingleArray& out)
{
    const int64_t length = QFileInfo(localPath(fileName_)).size();
    progress(0, length);
    try {
        BinaryFile file(fileName_);
        const bool mapped = activeKeys_ > 0;
        const int32_t rows = mapped ? activeKeys_ : nL_;
        // rowOf looks up every location from 1 to nL_, so the key map has to cover that whole span
        // before the loop starts.
        if (mapped && (!keyMap_.isDimensioned() || keyMap_.LBound() > 1 || keyMap_.UBound() < nL_))
            vb::raise(vb::err::SubscriptOutOfRange);
        const bool oneParameter = iParameter >= 1;
        const bool oneLocation = iLocation >= 1;
        if ((oneParameter && iParameter > nP_) || (oneLocation && iLocation > nL_))
            vb::raise(vb::err::SubscriptOutOfRange);
        // The file must still hold the records the header counted.
        if (firstRecord_ + (int64_t(nT_) - 1) * recordLength_ > file.size() && nT_ > 0)
            vb::raise(vb::err::InputPastEndOfFile);

        SingleArray result;
        // Time is the last dimension in each shape, and a dimension fixed by the request is
        // dropped: a history has one dimension, a series has rows by steps, and a full read has
        // rows by parameters by steps.
        if (oneParameter && oneLocation)
            result.ReDim({{1, nT_}});
        else if (oneParameter)
            result.ReDim({{1, rows}, {1, nT_}});
        else if (oneLocation)
            result.ReDim({{1, nP_}, {1, nT_}});
        else
            result.ReDim({{1, rows}, {1, nP_}, {1, nT_}});

        vb::Array<double> dates(0, nT_);
        CTime work = *start_;
        dates[0] = hismap::serialOf(*start_);
        const std::size_t values = std::size_t(nP_) * std::size_t(nL_);
        std::vector<char> raw(values * 4);
        std::vector<float> record(values);
        bool any = false;
        float lo = 0, hi = 0;
        int32_t previous = 0;
        // Turns NaN into the missing value, and lets only values that are not missing widen the
        // extremes. The any flag makes the first such value set both ends.
        auto take = [&](float v) {
            if (std::isnan(v))
                v = missing_;
            if (!isMissing(v)) {
                if (!any || v < lo)
                    lo = v;
                if (!any || v > hi)
                    hi = v;
                any = true;
            }
            return v;
        };
        // Parameters run fastest inside a record: with 2 parameters, parameter 1 of location 3 is
        // at index 2 * 2 + 0 = 4.
        auto value = [&](int p, int l) { return record[std::size_t(l - 1) * nP_ + std::size_t(p - 1)]; };
        // A key below 1 leaves the location out, of the extremes as well. When several locations
        // share a key, the last one stays in the row, though all of them count for the extremes.
        auto rowOf = [&](int l) -> int {
            if (!mapped)
                return l;
            const int32_t k = keyMap_[l];
            if (k > activeKeys_)
                vb::raise(vb::err::SubscriptOutOfRange);
            return k;
        };
        for (int t = 1; t <= nT_; ++t) {
            const int64_t at = firstRecord_ + (t - 1) * recordLength_;
            progress(t == 1 ? 1 : at - recordLength_ + 4, length);
            const int32_t timeValue = file.int32(at);
            // The buffers are reused for each record, so the tail of a short one must be
            // overwritten or it would show the previous step's values. With 6 values expected and
            // 10 bytes read, 2 values are kept and 4 become missing.
            const qint64 got = file.readSome(at + 4, raw.data(), qint64(raw.size()));
            singlesFromLittleEndian(raw.data(), record.data(), std::size_t(got / 4));
            // Values a short last record lacks are missing.
            std::fill(record.begin() + got / 4, record.end(), missing_);
            // The dates are worked out again from start_, which setStartTime may have replaced
            // since the file was opened.
            const double units = t == 1 ? double(timeValue) : double(timeValue) - double(previous);
            dates[t] = hismap::AddSeconds(work, units * double(start_->SCU()));
            previous = timeValue;
            // The output's columns of record t lie next to each other: fill
            // them through one pointer (rows and indices checked above).
            float* column = result.data() + std::size_t(t - 1) * (result.size() / std::size_t(nT_));
            if (oneParameter && oneLocation) {
                column[0] = take(value(iParameter, iLocation));
            } else if (oneParameter) {
                for (int l = 1; l <= nL_; ++l) {
                    const int row = rowOf(l);
                    if (row >= 1)
                        column[row - 1] = take(value(iParameter, l));
                }
            } else if (oneLocation) {
                for (int p = 1; p <= nP_; ++p)
                    column[p - 1] = take(value(p, iLocation));
            } else {
                for (int p = 1; p <= nP_; ++p)
                    for (int l = 1; l <= nL_; ++l) {
                        // Rows run fastest, then parameters: with 3 rows, parameter 2 in row 1
                        // lands at offset 1 * 3 + 0 = 3 of this step's block.
                        const int row = rowOf(l);
                        if (row >= 1)
                            column[std::size_t(p - 1) * std::size_t(rows) + std::size_t(row - 1)] =
                                take(value(p, l));
                    }
            }
        }
        out = std::move(result);
        // Without a single usable value both extremes are 0.
        min_ = any ? lo : 0;
        max_ = any ? hi : 0;
        stepDates_ = std::move(dates);
        // The closing event is raised on success and on failure alike, so a listener sees the end
        // position either way.
        progress(length, length);
        return true;
    } catch (const vb::Error&) {
        progress(length, length);
        return false;
    }
}

// Passes the map to readData through members and clears them afterwards, because a leftover
// activeKeys_ would turn the next plain read into a mapped one. K below 1 is refused since 0
// stands for unmapped.
bool CZeltoData::mappedRead(int32_t iParameter, int32_t K, const KeyMap& keys, SingleArray& out)
{
    if (K < 1)
        return false;
    activeKeys_ = K;
    keyMap_ = keys;
    const bool ok = readData(iParameter, 0, out);
    activeKeys_ = 0;
    keyMap_.Erase();
    return ok;
}

bool CZeltoData::GetData(SingleArray& Data)
{
    return readData(0, 0, Data);
}

bool CZeltoData::GetDataMapped(int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr, SingleArray& Data)
{
    return mappedRead(0, ActiveDataKeyCount, DataKeysPtr, Data);
}

bool CZeltoData::GetDataSeries(int32_t iSeries, SingleArray& LocationData)
{
    return readData(iSeries, 0, LocationData);
}

bool CZeltoData::GetDataSeriesMapped(int32_t iSeries, int32_t ActiveDataKeyCount, KeyMap& DataKeysPtr,
                                     SingleArray& LocationData)
{
    return mappedRead(iSeries, ActiveDataKeyCount, DataKeysPtr, LocationData);
}

bool CZeltoData::GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData)
{
    return readData(iSeries, iLocation, HistoryData);
}

// Reads both series through the same map and stores the second minus the first: 1.5 and 4.0 give
// 2.5. A series index below 1 reads all parameters, giving three dimensions, and is refused by the
// rank check.
bool CZeltoData::GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t ActiveDataKeyCount,
                                               KeyMap& DataKeysPtr, SingleArray& LocationData,
                                               int32_t ApplyFunction)
{
    if (ActiveDataKeyCount < 1)
        return false;
    SingleArray a, b;
    const bool okA = mappedRead(iSeries1, ActiveDataKeyCount, DataKeysPtr, a);
    const bool okB = mappedRead(iSeries2, ActiveDataKeyCount, DataKeysPtr, b);
    // A failed read leaves nothing to subtract.
    if (!okA || !okB || a.rank() != 2 || b.rank() != 2)
        return false;
    // The two reads left their own extremes here. missing_ now marks "none yet", and it remains in
    // both when every difference is missing.
    min_ = missing_;
    max_ = missing_;
    SingleArray result({{1, a.UBound(1)}, {1, a.UBound(2)}});
    for (int j = 1; j <= a.UBound(2); ++j)
        for (int i = 1; i <= a.UBound(1); ++i) {
            float v = 0;
            // With -1 nothing is subtracted and every cell, missing or not, becomes 0.
            if (ApplyFunction != -1) {
                const float x = a(i, j);
                const float y = b(i, j);
                // A difference with a missing value is missing too.
                v = isMissing(x) || isMissing(y) ? missing_ : vb::checkFinite(y - x);
            }
            result(i, j) = v;
            if (v != missing_) {
                if (max_ == missing_ || max_ < v)
                    max_ = v;
                if (min_ == missing_ || min_ > v)
                    min_ = v;
            }
        }
    LocationData = std::move(result);
    return true;
}

void CZeltoData::setTitle(int32_t Index, const QString& value)
{
    titles_[Index] = value;
}

QString CZeltoData::Title(int32_t Index) const
{
    return titles_[Index];
}

QString CZeltoData::LocationID(int32_t Index) const
{
    checkIndex(Index, 1, nL_);
    if (!locationIds_.isDimensioned())
        return QString::number(Index); // a map file's locations are numbered
    return locationIds_[Index];
}

void CZeltoData::setLocation(int32_t Index, const QString& value)
{
    checkIndex(Index, 1, nL_);
    // The first change to a map file's locations creates the whole table, so the others keep their
    // numbers: changing location 2 of 3 leaves "1" and "3" around it.
    if (!locationIds_.isDimensioned()) {
        locationIds_.ReDim(1, nL_);
        for (int l = 1; l <= nL_; ++l)
            locationIds_[l] = QString::number(l);
    }
    locationIds_[Index] = value;
}

QString CZeltoData::LocationName(int32_t Index) const
{
    checkIndex(Index, 1, nL_);
    // Map files carry no location names, so the table is not consulted for them.
    if (mapFile_)
        return {};
    return locationNames_[Index];
}

void CZeltoData::setTitleCount(int32_t)
{
    vb::raise(vb::err::PropertyReadOnly);
}

double CZeltoData::TimeStep(int32_t Index) const
{
    // Index 0 gives the start moment, and 1 to nT_ give the records.
    return stepDates_[Index];
}

void CZeltoData::setTimeStep(int32_t Index, double value)
{
    // The change lasts until the next successful data read, which replaces all step dates.
    stepDates_[Index] = value;
}

QString CZeltoData::TimeStepLabel(int32_t Index) const
{
    return hismap::stepLabel(stepDates_[Index]);
}

QString CZeltoData::SeriesName(int32_t Index) const
{
    return parameters_[Index];
}

QString CZeltoData::Parameter(int32_t Index) const
{
    // Unlike SeriesName, an index outside the parameters, or a call before any file is open,
    // yields an empty text.
    if (!parameters_.isDimensioned() || Index < 1 || Index > nP_)
        return {};
    return parameters_[Index];
}

void CZeltoData::setParameter(int32_t Index, const QString& value)
{
    if (parameters_.isDimensioned() && Index >= 1 && Index <= nP_)
        parameters_[Index] = value;
}

int32_t CZeltoData::DataType() const
{
    // The text is the upper-cased extension stored by FileOpen; any other extension, or no opened
    // file, gives ddNone.
    if (dataTypeText_ == QLatin1String("HIS"))
        return ddhisdata;
    if (dataTypeText_ == QLatin1String("MAP"))
        return ddMapData;
    return ddNone;
}

void CZeltoData::SetData(const SingleArray&)
{
    notImplemented("SetData");
}
void CZeltoData::FileSave()
{
    notImplemented("FileSave");
}
void CZeltoData::FileSaveAs(const QString&)
{
    notImplemented("FileSaveAs");
}
void CZeltoData::FileCreate(const QString&, int32_t, int32_t, int32_t)
{
    notImplemented("FileCreate");
}

} // namespace ovndata
