/*
 * Puts one front on interchangeable result readers and adds a key mapping over them. FileOpen
 * installs the reader; until then theReader raises for the members that need one. GetMappedKeys
 * builds two tables that undo each other, locationToActive_ and activeToLocation_, together with
 * activeCount_. The read methods look at activeCount_: below 1 they pass the request on with file
 * locations, otherwise they hand the tables to the reader or translate the row themselves.
 * Differences of two series are formed here when no mapping is active, and for histories in both
 * cases.
 */
#include "map/resultdata/MappedData.h"

#include "map/objects/Order.h"
#include "map/resultdata/Global.h"
#include "map/resultdata/TdlData.h"
#include "map/resultdata/ZeltoData.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace ovndata {

CMappedData::CMappedData() = default;
CMappedData::~CMappedData() = default;

// The gate to the reader: it turns a null pointer into error 91, so the members that call it need
// no test of their own.
IGenericData& CMappedData::theReader() const
{
    if (!reader_)
        vb::raise(vb::err::ObjectVariableNotSet);
    return *reader_;
}

bool CMappedData::FileOpen(const QString& FileName)
{
    if (!FileExists(FileName))
        vb::raise(vb::err::FileNotFound, QStringLiteral("OrvanaData2"));
    // Dropped before a new reader is chosen, so an extension without a reader leaves the object
    // with none, and later questions raise 91. A missing file raises earlier and keeps the old
    // reader.
    reader_.reset();
    keyList_.reset();
    // The reader is chosen by the extension after the last dot, so that
    // "run.v2.his" opens as a history file.
    const QString ext = lastExtension(FileName).toUpper();
    if (ext == QLatin1String("HIS") || ext == QLatin1String("MAP"))
        reader_ = std::make_shared<CZeltoData>();
    else if (ext == QLatin1String("TDL"))
        reader_ = std::make_shared<CTDLData>();
    if (!reader_)
        return false;
    return reader_->FileOpen(FileName);
}

// Works in two passes: the keys are first matched to file locations, then the matched locations
// are numbered 1, 2, 3 in file order. With file identifiers A, B, C and source keys C, X, A,
// MappedKeys first holds 3, 0, 1 and ends as 2, 0, 1.
bool CMappedData::GetMappedKeys(ddMapStyle MapStyle, const vb::Array<QString>& SourceKeys,
                                vb::Array<int32_t>& MappedKeys)
{
    IGenericData& reader = theReader();
    mapStyle_ = MapStyle;
    sourceKeys_ = SourceKeys;
    keyList_ = std::make_shared<COrder>();
    const int32_t n = reader.LocationCount();
    for (int32_t i = 1; i <= n; ++i) {
        QString key;
        if (MapStyle == ddMapByID)
            key = reader.LocationID(i);
        else if (MapStyle == ddMapByName)
            key = reader.LocationName(i);
        else
            key = QString::number(i);
        keyList_->AddToList(i, key); // a repeated key keeps its first location
    }
    // Both tables are sized by the file's locations, since each one may become active; unmatched
    // entries stay 0.
    locationToActive_.ReDim(1, n);
    activeToLocation_.ReDim(1, n);
    if (SourceKeys.isDimensioned() && SourceKeys.UBound() > 0) {
        MappedKeys.ReDim(SourceKeys.LBound(), SourceKeys.UBound());
        for (int j = SourceKeys.LBound(); j <= SourceKeys.UBound(); ++j) {
            int32_t location = 0;
            if (keyList_->ItemInList(vb::Trim(SourceKeys[j]), location)) {
                MappedKeys[j] = location;
                // Only a mark at this stage: a count above 0 means wanted. Two source keys naming
                // one location give 2 here, yet it becomes a single active row that both keys
                // share.
                locationToActive_[location] += 1;
            }
        }
    }
    activeCount_ = 0;
    for (int32_t l = 1; l <= n; ++l)
        if (locationToActive_[l] > 0) {
            // The mark is replaced by the row number, and the inverse is stored beside it. In the
            // example the marks 1, 0, 1 become 1, 0, 2, and activeToLocation_ begins 1, 3.
            locationToActive_[l] = ++activeCount_;
            activeToLocation_[activeCount_] = l;
        }
    // MappedKeys still holds file locations here, so this must follow the numbering above; 0 stays
    // 0 for a key without a match.
    if (MappedKeys.isDimensioned())
        for (int j = MappedKeys.LBound(); j <= MappedKeys.UBound(); ++j)
            if (MappedKeys[j] != 0)
                MappedKeys[j] = locationToActive_[MappedKeys[j]];
    // One matched location is a valid mapping too.
    return activeCount_ >= 1;
}

// Dereferences reader_ directly, so a caller must have gone through theReader first, as both
// callers do.
void CMappedData::difference(const SingleArray& a, const SingleArray& b, SingleArray& out,
                             int32_t ApplyFunction) const
{
    const float low = reader_->MissingValueRangeMin();
    const float high = reader_->MissingValueRangeMax();
    // Missing is a closed range, not one value; the result carries its lower end. With a range of
    // -1000 to -999, the pair -999.5 and 4 gives -1000.
    auto missing = [&](float v) { return v >= low && v <= high; };
    // Copying a takes over its bounds as well as its size. Working in a local lets out be the same
    // array as a or b.
    SingleArray result = a;
    if (ApplyFunction == -1) {
        // No element is looked at in this case, so missing values become 0 too and the size of b
        // does not matter.
        std::fill(result.data(), result.data() + result.size(), 0.0f);
    } else {
        // Elements are paired by flat position, so b must be at least as long as a; extra elements
        // of b are ignored.
        if (b.size() < a.size())
            vb::raise(vb::err::SubscriptOutOfRange);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const float x = a.data()[i];
            const float y = b.data()[i];
            result.data()[i] = missing(x) || missing(y) ? low : vb::checkFinite(y - x);
        }
    }
    out = std::move(result);
}

bool CMappedData::GetDataSeries(int32_t iSeries, SingleArray& LocationData)
{
    IGenericData& reader = theReader();
    if (activeCount_ < 1)
        return reader.GetDataSeries(iSeries, LocationData);
    return reader.GetDataSeriesMapped(iSeries, activeCount_, locationToActive_, LocationData);
}

// With a mapping the reader forms the difference itself; without one both series are read whole
// and subtracted here.
bool CMappedData::GetDataSeriesByFunction(int32_t iSeries1, int32_t iSeries2, SingleArray& LocationData,
                                          int32_t ApplyFunction)
{
    IGenericData& reader = theReader();
    if (activeCount_ >= 1)
        return reader.GetDataSeriesMappedByFunction(iSeries1, iSeries2, activeCount_, locationToActive_,
                                                    LocationData, ApplyFunction);
    SingleArray a, b;
    if (!reader.GetDataSeries(iSeries1, a) || !reader.GetDataSeries(iSeries2, b))
        return false;
    difference(a, b, LocationData, ApplyFunction);
    return true;
}

bool CMappedData::GetDataHistory(int32_t iSeries, int32_t iLocation, SingleArray& HistoryData)
{
    IGenericData& reader = theReader();
    if (activeCount_ < 1)
        return reader.GetDataHistory(iSeries, iLocation, HistoryData);
    // The reader knows only file locations, so the active row is translated first: row 2 of the
    // example above reads location 3.
    return reader.GetDataHistory(iSeries, activeToLocation_[iLocation], HistoryData);
}

// Reads through this class's own GetDataHistory, so the row translation applies to both series
// alike. HistoryData is untouched when either read returns false.
bool CMappedData::GetDataHistoryByFunction(int32_t iSeries1, int32_t iSeries2, int32_t iLocation,
                                           SingleArray& HistoryData, int32_t ApplyFunction)
{
    SingleArray a, b;
    if (!GetDataHistory(iSeries1, iLocation, a))
        return false;
    if (!GetDataHistory(iSeries2, iLocation, b))
        return false;
    difference(a, b, HistoryData, ApplyFunction);
    return true;
}

bool CMappedData::GetData(SingleArray& Data)
{
    IGenericData& reader = theReader();
    if (activeCount_ < 1)
        return reader.GetData(Data);
    return reader.GetDataMapped(activeCount_, locationToActive_, Data);
}

// The members from here on keep no copy: the answer comes from the reader of the moment and can
// change with the next FileOpen.
QString CMappedData::Description() const { return theReader().Description(); }
float CMappedData::MinimumValue() const { return theReader().MinValue(); }
float CMappedData::MaximumValue() const { return theReader().MaxValue(); }
float CMappedData::MissingValueRangeMax() const { return theReader().MissingValueRangeMax(); }
float CMappedData::MissingValueRangeMin() const { return theReader().MissingValueRangeMin(); }
void CMappedData::setTitleCount(int32_t value) { theReader().setTitleCount(value); }
int32_t CMappedData::TitleCount() const { return theReader().TitleCount(); }
void CMappedData::setTitle(int32_t Index, const QString& value) { theReader().setTitle(Index, value); }
QString CMappedData::Title(int32_t Index) const { return theReader().Title(Index); }
int32_t CMappedData::DataLocationCount() const { return theReader().LocationCount(); }
QString CMappedData::DataLocationName(int32_t Index) const { return theReader().LocationName(Index); }
int32_t CMappedData::TimeStepCount() const { return theReader().TimeStepCount(); }
double CMappedData::TimeStep(int32_t Index) const { return theReader().TimeStep(Index); }
QString CMappedData::TimeStepLabel(int32_t Index) const { return theReader().TimeStepLabel(Index); }
int32_t CMappedData::SeriesCount() const { return theReader().SeriesCount(); }
QString CMappedData::SeriesName(int32_t Index) const { return theReader().SeriesName(Index); }
ddDataType CMappedData::DataType() const { return static_cast<ddDataType>(theReader().DataType()); }
bool CMappedData::Valid() const { return theReader().Valid(); }
QString CMappedData::FileName() const { return theReader().FileName(); }

} // namespace ovndata
