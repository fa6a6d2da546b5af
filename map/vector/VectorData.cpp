/*
 * Binds the vectors of a map layer to values and classes, and draws them in the colours of those
 * classes. The OpenData methods set up shared state: idsMapped_ gives a location for each vector,
 * data_ holds values by location in one block per time step, and Properties_ holds limits, labels
 * and colours. ClassesOfVectors joins them into one class number per vector; DrawMPLThematic
 * switches pens and brushes by these numbers and then stores them as the cache of what was drawn.
 * A change to values or classes must clear that cache, or vectors whose class number is the same
 * are skipped by the next drawing. A binding by file also keeps reader_, which supplies the
 * series, time steps and names.
 */
#include "map/vector/VectorData.h"

#include "gdi/Gdi.h"
#include "map/classify/ColorRange.h"
#include "map/classify/DataRange.h"
#include "map/classify/VariantArrays.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/resultdata/MappedData.h"
#include "map/tools/ovnFileMan.h"
#include "map/vector/VectorDraw.h"
#include "map/vector/VectorLayer.h"
#include "map/vector/VectorQueries.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

using namespace ovnMap;

namespace {

// Lies outside the class numbers the drawing hook handles (-3 up to the number of classes), so a
// cleared cache entry does not pass for a vector already drawn.
constexpr int16_t kUnclassified = -9999;


// A single of the result reader as a double, through its printed text.
double widen(float v) { return QString::number(double(v), 'g', 7).toDouble(); }

// Only the last suffix is replaced: "/d/rain.2.dat" gives "/d/rain.2.leg".
QString legendNameFor(const QString& file)
{
    const QFileInfo f(file);
    return f.path() + '/' + f.completeBaseName() + ".leg";
}

bool isExistingFile(const QString& f) { return !f.isEmpty() && FileMan().FileExists(f) != 0; }

// Shifts the numbering for the arrays that count from 1: v[0] becomes a(1).
template <class T>
vb::Array<T> fromOne(const std::vector<T>& v)
{
    vb::Array<T> a(1, int(v.size()));
    for (size_t i = 0; i < v.size(); ++i) a(int(i) + 1) = v[i];
    return a;
}

} // namespace

// ResetClassification writes through Properties_, so the object has to exist first; ClearData
// keeps the same order.
CVectorData::CVectorData()
{
    Properties_ = std::make_shared<CDataProperties>();
    ResetClassification(false, false, false);
}

CVectorData::~CVectorData() { Layer_ = nullptr; }

void CVectorData::setMaxIndex(int32_t v) { MaxIndex_ = v; }

void CVectorData::Reclassify()
{
    // New limits can give a vector another class under the same number, so the cached numbers no
    // longer tell what is on the screen.
    Properties_->Reclassify();
    ClearDataClassified();
}

QString CVectorData::Description() const
{
    if (!reader_) vb::raise(vb::err::ObjectVariableNotSet);
    return reader_->Description();
}

void CVectorData::setVisible(bool v)
{
    // A vector drawn before must be drawn again after the layer was hidden, which the cache would
    // prevent.
    ClearDataClassified();
    Visible_ = v;
}

void CVectorData::ClearDataClassified()
{
    // One entry per vector: the drawer indexes the cache by vector.
    const int n = int(idsMapped_.size());
    // Without mapped vectors the array stays undimensioned, which DrawMPLThematic takes as no
    // cache.
    classified_ = n > 0 ? vb::Array<int16_t>(1, n) : vb::Array<int16_t>();
    for (int i = 1; i <= n; ++i) classified_(i) = kUnclassified;
}

void CVectorData::GetDataSeries(QVariant& Data, QVariant& IDsMapped, vb::Array<int16_t>& DataClassified) const
{
    // Neither type has a series to hand out: the values of a binding by ID value are the IDs
    // themselves. DataClassified is left as the caller passed it.
    if (DataType_ == mplDataNone || DataType_ == mplDataByIDValue) {
        Data = QVariant();
        IDsMapped = QVariant();
        return;
    }
    // The time block the current time step chooses.
    const size_t rows = data_.size() / size_t(std::max(dataBlocks_, 1));
    // With 12 values in 3 blocks, rows is 4; time step 2 chooses block 1 and so copies data_[4] to
    // data_[7]. The clamp keeps a step outside the blocks within data_.
    const size_t block = size_t(std::clamp(CurTimeStep_, 1, std::max(dataBlocks_, 1)) - 1);
    vb::Array<double> values(dataLow_, dataLow_ + int(rows) - 1);
    for (size_t i = 0; i < rows; ++i) values(dataLow_ + int(i)) = data_[block * rows + i];
    Data = haveData_ ? ovnclsfy::toVariant(values) : QVariant();
    IDsMapped = ovnclsfy::toVariant(fromOne(idsMapped_));
    DataClassified = classified_;
}

QString CVectorData::layerFile() const
{
    if (!Layer_) return {};
    return Layer_->Filename();
}

// Fills the colours from the scheme now set in Properties_, so the scheme must be chosen before
// the call. Less than one class changes nothing.
void CVectorData::spreadColors(int32_t n)
{
    if (n < 1) return;
    ovnclsfy::CColorRange ramp;
    ramp.setColorCount(n);
    ramp.setColors(ramp.GetColors(Properties_->ColorScheme(), Properties_->ColorSchemeFlipped()));
    const vb::Array<int32_t> ramped = ramp.Colors();
    vb::Array<int32_t> colors(1, n);
    for (int i = 1; i <= n; ++i) colors(i) = ramped(i);
    Properties_->setColors(ovnclsfy::toVariant(colors));
}

// The legend's name is recorded even when no such file exists; its contents are read only if it
// does and classification by parameter is switched on.
void CVectorData::retrieveLegend(const QString& LegendFile, const QString& fallback)
{
    const QString legend = LegendFile.isEmpty() ? legendNameFor(fallback) : LegendFile;
    Properties_->setFileName(legend);
    if (isExistingFile(legend) && (Properties_->Options() & mplDPClassifyByParameter)) Properties_->Retrieve();
}

// Makes classes out of the layer's own IDs or names. The distinct keys are sorted and numbered
// from 1, each vector is mapped to the number of its key, and limits, labels, colours and legend
// follow. Returns false, with the binding invalid and hidden, when there is no layer or it yields
// no keys.
bool CVectorData::openByKey(KeyMode mode, const QString& LegendFile)
{
    Valid_ = false;
    std::vector<QString> list;
    if (Layer_) {
        if (mode == KeyMode::Name) {
            ReadMPLVectorNames(Layer_->Filename(), list);
        } else if (Layer_->TilesCount() < 1) {
            ReadMPLVectorIDs(Layer_->Filename(), list);
        } else {
            // For a tiled layer the first tile that yields IDs supplies the whole list; the loop
            // ends there.
            for (int32_t i = 1; i <= Layer_->TilesCount() && list.empty(); ++i) ReadMPLVectorIDs(Layer_->TilesFileName(i), list);
        }
    }
    if (list.empty()) {
        Visible_ = false;
        return false;
    }
    // Brings raw text to the form in which keys are compared: trimmed and in lower case, with a
    // common key for blanks. By value, "007" and "7" both become "7" and share one class. The same
    // function has to serve the building of the keys and the later lookup.
    auto keyOf = [&](const QString& raw) {
        const QString t = raw.trimmed();
        switch (mode) {
        case KeyMode::ID: return (t.isEmpty() ? QStringLiteral("No ID") : t).toLower();
        case KeyMode::Name: return (t.isEmpty() ? QStringLiteral("No Name") : t).toLower();
        case KeyMode::IDValue: return vb::CStr(vb::Val(t)).trimmed().toLower();
        }
        return t.toLower();
    };
    // The distinct keys in their first order, then sorted.
    std::vector<QString> keys;
    QHash<QString, int> seen;
    for (const QString& raw : list) {
        const QString k = keyOf(raw);
        if (!seen.contains(k)) {
            seen.insert(k, int(keys.size()));
            keys.push_back(k);
        }
    }
    // The first key decides how all are sorted. As numbers 9 comes before 10; as text "10" would
    // come before "9".
    if (vb::IsNumeric(keys.front())) {
        std::vector<double> numbers;
        for (const QString& k : keys) numbers.push_back(vb::IsNumeric(k) ? vb::CDbl(vb::Variant(k)) : 0.0);
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        keys.clear();
        for (double v : numbers) keys.push_back(vb::CStr(v).trimmed().toLower());
    } else {
        std::sort(keys.begin(), keys.end());
    }
    const int32_t n = int32_t(keys.size());
    QHash<QString, int> position;
    for (int32_t i = 0; i < n; ++i) position.insert(keys[size_t(i)], i + 1);

    std::vector<double> limits;
    std::vector<QString> labels;
    // One class per key: three keys give the limits 0, 1, 2, 3, so the value i stored at location
    // i is the upper limit of class i, labelled with key i.
    if (mode != KeyMode::IDValue) {
        limits.push_back(0);
        for (int32_t i = 1; i <= n; ++i) {
            limits.push_back(i);
            labels.push_back(keys[size_t(i - 1)]);
        }
        MaxIndex_ = n;
    } else if (n >= 2) {
        // By value the keys themselves are the limits, so n keys give n - 1 classes: 1, 5, 9 give
        // the classes "1 - 5" and "5 - 9".
        for (int32_t i = 0; i < n; ++i) limits.push_back(vb::Val(keys[size_t(i)]));
        for (int32_t i = 1; i < n; ++i) labels.push_back(keys[size_t(i - 1)] + " - " + keys[size_t(i)]);
    } else {
        // A single value makes no interval, so a limit one below it is added: 7 gives the limits 6
        // and 7.
        const double v = vb::Val(keys.front());
        limits = {v - 1, v};
        labels = {keys.front()};
    }
    idsMapped_.clear();
    // A vector whose key has no number gets -1, which ClassesOfVectors leaves without a class.
    for (const QString& raw : list) idsMapped_.push_back(position.value(keyOf(raw), -1));
    keys_ = labels;
    // Key bindings: location i holds the value i.
    data_.clear();
    // There are n + 1 entries because location 0 is filled too; with dataLow_ at 0, a location can
    // index data_ directly.
    for (int32_t i = 0; i <= n; ++i) data_.push_back(i);
    dataLow_ = 0;
    dataBlocks_ = 1;
    // By ID value no series counts as present: ClassesOfVectors takes the number from the vector's
    // ID instead.
    haveData_ = mode != KeyMode::IDValue;

    // There is always one limit more than there are labels, so limits[classes] below is the last
    // one.
    const int32_t classes = int32_t(labels.size());
    passOver([&] {
        vb::Array<double> l(0, classes);
        for (int32_t i = 0; i <= classes; ++i) l(i) = limits[size_t(i)];
        Properties_->setNrOfClasses(classes);
        Properties_->setMinValue(limits.front());
        Properties_->setMaxValue(limits[size_t(classes)]);
        Properties_->setStepValue(classes < 1 ? Properties_->MaxValue() - Properties_->MinValue()
                                              : (Properties_->MaxValue() - Properties_->MinValue()) / classes);
        Properties_->setLabels(ovnclsfy::toVariant(fromOne(labels)));
        Properties_->setLimits(ovnclsfy::toVariant(l));
    });
    MinValue_ = Properties_->MinValue();
    MaxValue_ = Properties_->MaxValue();
    switch (mode) {
    case KeyMode::ID:
        Properties_->setColorScheme(mplCRMagentaMono);
        Properties_->setParameter("ID");
        break;
    case KeyMode::Name:
        Properties_->setColorScheme(mplCRBlueMono);
        Properties_->setParameter("Name");
        break;
    case KeyMode::IDValue:
        Properties_->setColorScheme(mplCRGreen2Cyan2Blue);
        Properties_->setParameter("ID (Value)");
        break;
    }
    // The ramp needs the scheme chosen just above.
    passOver([&] { spreadColors(classes); });
    // The legend comes last, so that what it retrieves is not overwritten by these defaults.
    passOver([&] { retrieveLegend(LegendFile, layerFile()); });
    DataType_ = mode == KeyMode::ID ? mplDataByID : (mode == KeyMode::Name ? mplDataByName : mplDataByIDValue);
    Valid_ = true;
    Visible_ = true;
    return true;
}

bool CVectorData::OpenDataByName(const QString& LegendFile) { return openByKey(KeyMode::Name, LegendFile); }
bool CVectorData::OpenDataByID(const QString& LegendFile) { return openByKey(KeyMode::ID, LegendFile); }

// Tries the legend's stored classes first and builds classes from the IDs only when that fails.
// The legend alone is enough, since ClassesOfVectors reads the IDs directly for this type and
// needs neither idsMapped_ nor data_.
bool CVectorData::OpenDataByIDValue(const QString& LegendFile)
{
    Valid_ = false;
    const QString legend = LegendFile.isEmpty() ? legendNameFor(layerFile()) : LegendFile;
    Properties_->setFileName(legend);
    if (isExistingFile(legend) && (Properties_->Options() & mplDPClassifyByParameter)) {
        Valid_ = Properties_->RetrieveFrom(legend, "ID (Value)");
        if (Valid_) DataType_ = mplDataByIDValue;
    }
    if (!Valid_) Valid_ = openByKey(KeyMode::IDValue, LegendFile);
    Visible_ = Valid_;
    return Valid_;
}

// Gives vector i the location i and the value i, so the vectors are coloured by their order in the
// file. Ten classes over 0 to MaxIndex are asked for; with 50 vectors in ten classes the step is
// 5.
bool CVectorData::OpenDataByIndex(int32_t MaxIndex, const QString& LegendFile)
{
    Valid_ = false;
    if (MaxIndex > 0) {
        setMaxIndex(MaxIndex);
        data_.clear();
        for (int32_t i = 0; i <= MaxIndex; ++i) data_.push_back(i);
        dataLow_ = 0;
        dataBlocks_ = 1;
        haveData_ = true;
        idsMapped_.clear();
        for (int32_t i = 1; i <= MaxIndex; ++i) idsMapped_.push_back(i);
        int32_t count = 10;
        vb::Array<double> limits;
        vb::Array<QString> labels;
        float lo = 0, hi = float(MaxIndex);
        passOver([&] { ovnclsfy::CDataRange().DataAutoClassify(lo, hi, count, limits, labels); });
        passOver([&] {
            Properties_->setLabels(ovnclsfy::toVariant(labels));
            Properties_->setLimits(ovnclsfy::toVariant(limits));
            Properties_->setNrOfClasses(count);
            Properties_->setMinValue(0);
            Properties_->setMaxValue(MaxIndex);
            Properties_->setStepValue(count < 1 ? MaxIndex : double(MaxIndex) / count);
            // Colours already present are kept; the yellow ramp is only for properties that have
            // none.
            if (!Properties_->Colors().isValid()) {
                Properties_->setColorScheme(mplCRYellowMono);
                spreadColors(count);
            }
        });
        Properties_->setParameter("Index");
        passOver([&] { retrieveLegend(LegendFile, layerFile()); });
        Valid_ = true;
    }
    // The type is set even when MaxIndex is zero or negative; Valid_ then tells that nothing was
    // bound.
    DataType_ = mplDataByIndex;
    Visible_ = Valid_;
    return Valid_;
}

// Binds values handed over by the caller. A vector's ID is looked up in VcID, and the index found
// there is used as the location in VcData, so both arrays must be numbered alike. On success
// vLimits and vLabels receive what is really in use. Missing or empty arrays, or a layer without
// IDs, give false.
bool CVectorData::OpenDataByValue(const QVariant& VcID, const QVariant& VcData, QVariant& vLimits, QVariant& vLabels,
                                  const QVariant& vColors)
{
    Valid_ = false;
    const auto ids = ovnclsfy::toStringArray(VcID);
    const auto values = ovnclsfy::toDoubleArray(VcData);
    if (ids && values && ids->isDimensioned() && values->isDimensioned() && ids->UBound() >= ids->LBound() && values->UBound() >= values->LBound()) {
        std::vector<QString> vectorIDs;
        if (!Layer_ || !ReadMPLVectorIDs(Layer_->Filename(), vectorIDs) || vectorIDs.empty()) return false;
        // The first of equal IDs (without regard to case) wins.
        QHash<QString, int32_t> lookup;
        for (int i = ids->LBound(); i <= ids->UBound(); ++i) {
            const QString key = (*ids)(i).trimmed().toLower();
            if (!lookup.contains(key)) lookup.insert(key, i);
        }
        idsMapped_.clear();
        // Zero stands for an ID that was not found; ClassesOfVectors skips locations of zero or
        // less.
        for (const QString& id : vectorIDs) idsMapped_.push_back(lookup.value(id.trimmed().toLower(), 0));
        keys_ = vectorIDs;
        dataLow_ = values->LBound();
        dataBlocks_ = 1;
        // data_ counts from 0 whatever the bounds of the caller's array: with bounds 1 to 5,
        // element 1 goes to data_[0], and dataLow_ remembers the shift.
        data_.assign(size_t(values->UBound() - values->LBound() + 1), 0.0);
        for (int i = values->LBound(); i <= values->UBound(); ++i) data_[size_t(i - dataLow_)] = (*values)(i);
        haveData_ = true;
        MinValue_ = *std::min_element(data_.begin(), data_.end());
        MaxValue_ = *std::max_element(data_.begin(), data_.end());
        vb::Array<double> limits;
        vb::Array<QString> labels;
        int32_t n = 10;
        double lowest = 0, highest = 0;
        // The range is the limits' rounded ends, also after reclassifying.
        auto keepRange = [&] {
            Properties_->setMinValue(lowest);
            Properties_->setMaxValue(highest);
        };
        // Limits from the caller are read from 0 to the upper bound n, which makes n classes: an
        // array 0 to 3 holds four limits for three classes. Without such an array, limits are
        // worked out from the range of the values.
        if (const auto user = ovnclsfy::toDoubleArray(vLimits)) {
            n = user->UBound();
            limits = vb::Array<double>(0, n);
            for (int i = 0; i <= n; ++i) limits(i) = (*user)(i);
            labels = vb::Array<QString>(1, std::max(n, 1));
            Properties_->setClassificationType(mplCfUserDefined);
        } else {
            float lo = float(MinValue_), hi = float(MaxValue_);
            passOver([&] { ovnclsfy::CDataRange().DataAutoClassify(lo, hi, n, limits, labels); });
            Properties_->setClassificationType(mplCfEqualStep);
        }
        passOver([&] {
            Properties_->setLabels(ovnclsfy::toVariant(labels));
            Properties_->setLimits(ovnclsfy::toVariant(limits));
            Properties_->setNrOfClasses(n);
            double lo = limits(limits.LBound()), hi = lo;
            for (int i = limits.LBound(); i <= limits.UBound(); ++i) {
                lo = std::min(lo, limits(i));
                hi = std::max(hi, limits(i));
            }
            // The ends of the range are rounded to whole numbers: limits from 0.4 to 99.6 give the
            // range 0 to 100.
            lowest = vb::CLng(lo);
            highest = vb::CLng(hi);
            keepRange();
            Properties_->setValueFormat("0.00");
            Properties_->Reclassify();
            keepRange();
        });
        passOver([&] {
            // vColors has three forms: an array of single colours, nothing (the orange ramp), or
            // one number naming a colour scheme. With an array, only as many classes are coloured
            // as both sides have.
            if (const auto colors = ovnclsfy::toLongArray(vColors)) {
                Properties_->setColorScheme(mplCRUserDefined);
                for (int i = 1; i <= Properties_->NrOfClasses() && i <= colors->UBound(); ++i)
                    Properties_->setColor(i, (*colors)(i));
            } else if (!vColors.isValid()) {
                Properties_->setColorScheme(mplCROrangeMono);
                Properties_->Reclassify();
                keepRange();
            } else if (vColors.canConvert<int>()) {
                Properties_->setColorScheme(vColors.toInt());
                Properties_->Reclassify();
                keepRange();
            }
        });
        // Labels from the caller are set after the last Reclassify, so reclassifying cannot
        // replace them. Classes beyond the array keep the label they have.
        passOver([&] {
            if (const auto given = ovnclsfy::toStringArray(vLabels))
                for (int i = 1; i <= Properties_->NrOfClasses() && i <= given->UBound(); ++i)
                    Properties_->setLabel(i, (*given)(i));
        });
        vLabels = Properties_->Labels();
        vLimits = Properties_->Limits();
        DataType_ = mplDataByValue;
        Valid_ = true;
    }
    Visible_ = Valid_;
    // Has to follow the filling of idsMapped_, whose size sets the size of the cache.
    ClearDataClassified();
    return Valid_;
}

// Binds the layer to a result file. A missing file throws; an unreadable file, a layer without
// IDs, or a file without active locations or a first series gives false. The mapping and the first
// series are taken before the class settings, and the legend is applied to those settings at the
// end.
bool CVectorData::OpenDataByFile(const QString& DataFile, const QString& LegendFile)
{
    Valid_ = false;
    if (!isExistingFile(DataFile))
        throw vb::Error(int32_t(mplErrFileDoesNotExist), Title(), Title() + "::File not found: " + DataFile);
    // A converted file is preferred as the source of the IDs, as it is when DrawMPLThematic reads
    // them.
    const QString vectorFile = Layer_ ? (Layer_->ConvertedFileExists() ? Layer_->ConvertedFilename() : Layer_->Filename())
                                      : QString();
    std::vector<QString> ids;
    if (!ReadMPLVectorIDs(vectorFile, ids) || ids.empty()) return false;
    reader_ = std::make_shared<ovndata::CMappedData>();
    // Back to the first parameter and step, because the numbers chosen for an earlier file may not
    // exist in this one.
    CurParameter_ = 1;
    CurTimeStep_ = 1;
    DataType_ = mplDataByFile;
    // A file the reader cannot read binds nothing: reporting success would
    // leave the values of an earlier binding (or none) under this file.
    bool opened = false;
    try {
        opened = reader_->FileOpen(DataFile);
    } catch (const vb::Error&) {
        opened = false;
    }
    if (!opened) return false;
    {
        vb::Array<int32_t> map;
        vb::Array<QString> keys = fromOne(ids);
        bool mapped = false;
        // Map data is matched by position. Other files are matched by the vectors' IDs first, then
        // by their names, and last by comparing the IDs with the file's location names. The first
        // match that succeeds is kept.
        if (reader_->DataType() == ovndata::ddMapData) {
            mapped = reader_->GetMappedKeys(ovndata::ddMapSequential, keys, map);
        } else {
            mapped = reader_->GetMappedKeys(ovndata::ddMapByID, keys, map);
            if (!mapped) {
                std::vector<QString> names;
                ReadMPLVectorNames(layerFile(), names);
                keys = fromOne(names);
                mapped = reader_->GetMappedKeys(ovndata::ddMapByName, keys, map);
            }
            if (!mapped) {
                keys = fromOne(ids);
                reader_->GetMappedKeys(ovndata::ddMapByName, keys, map);
            }
        }
        if (reader_->DataActiveLocationCount() < 1) return false;
        ovndata::SingleArray series;
        if (!reader_->GetDataSeries(CurParameter_, series)) return false;
        keys_.clear();
        // Keeps the keys of the attempt made last, so keys_ and idsMapped_ describe the same
        // match.
        for (int i = keys.LBound(); i <= keys.UBound(); ++i) keys_.push_back(keys(i));
        idsMapped_.clear();
        for (int i = map.LBound(); i <= map.UBound(); ++i) idsMapped_.push_back(map(i));
        takeSeries(series);
        haveData_ = true;
        // Comes after idsMapped_ is filled, so the new cache has one entry for each vector of this
        // binding.
        ClearDataClassified();
    }
    passOver([&] {
        // widen drops the digits a single gains as a double: 0.1 stored as a single reads as
        // 0.10000000149 and comes back as 0.1, so limits and labels look as they do in the file.
        MinValue_ = widen(reader_->MinimumValue());
        MaxValue_ = widen(reader_->MaximumValue());
        Properties_->setClassificationType(mplCfEqualInterval);
        Properties_->setColorScheme(mplCRRedMono);
        Properties_->setNrOfClasses(10);
        Properties_->setMinValue(MinValue_);
        Properties_->setMaxValue(MaxValue_);
        Properties_->NoDataValue()->setMin(widen(reader_->MissingValueRangeMin()));
        Properties_->NoDataValue()->setMax(widen(reader_->MissingValueRangeMax()));
        Properties_->setValueFormat("0.00");
        // The name comes from the reader only because DataType_ was set to a binding by file
        // further up.
        Properties_->setParameter(parameters(CurParameter_));
    });
    passOver([&] {
        QString legend = LegendFile;
        if (legend.isEmpty()) {
            // Without a given legend, the one beside the data file is tried, then the one beside
            // the layer. When neither exists, the name beside the data file is the one recorded.
            legend = legendNameFor(DataFile);
            if (!isExistingFile(legend)) legend = legendNameFor(layerFile());
            if (!isExistingFile(legend)) legend = legendNameFor(DataFile);
        }
        Properties_->setFileName(legend);
        if (isExistingFile(legend) && !Properties_->Parameter().isEmpty()) {
            Properties_->setOptions(Properties_->Options() | mplDPClassifyByParameter);
            // Stored classes are used as they are unless they cannot be read or are of the
            // automatic kind, whose limits must be worked out from this file's data.
            if (!Properties_->Retrieve() || Properties_->ClassificationType() == mplCfEqualIntervalAutomatic)
                Properties_->Reclassify();
        } else {
            Properties_->Reclassify();
        }
    });
    Visible_ = true;
    File_ = DataFile;
    Valid_ = true;
    return true;
}

// Copies a series into the flat layout the class lookup expects. A series of 100 locations and 12
// steps becomes 12 blocks of 100, so with bounds from 1 the value of location i at step t lies at
// (t - 1) * 100 + (i - 1). A series of one dimension is a single block; an empty one clears
// haveData_.
void CVectorData::takeSeries(const ovndata::SingleArray& series)
{
    // Values by location, one block per time step (the second dimension).
    dataLow_ = series.LBound(1);
    data_.clear();
    dataBlocks_ = 1;
    if (series.rank() == 1) {
        for (int i = series.LBound(1); i <= series.UBound(1); ++i) data_.push_back(series(i));
    } else if (series.rank() == 2) {
        dataBlocks_ = series.UBound(2) - series.LBound(2) + 1;
        for (int t = series.LBound(2); t <= series.UBound(2); ++t)
            for (int i = series.LBound(1); i <= series.UBound(1); ++i) data_.push_back(series(i, t));
    }
    haveData_ = !data_.empty();
}

void CVectorData::setCurParameter(int32_t v)
{
    // A number outside 1 to SeriesCount, or a binding without a reader, is ignored without an
    // error.
    if (!reader_ || v < 1 || v > reader_->SeriesCount()) return;
    CurParameter_ = v;
    ovndata::SingleArray series;
    // In compare mode the values are those of this series combined with ParameterCompare_, and the
    // parameter name set below joins both names in the same way.
    const bool read = Compare_ ? reader_->GetDataSeriesByFunction(ParameterCompare_, v, series, 0)
                               : reader_->GetDataSeries(v, series);
    if (read) takeSeries(series);
    ClearDataClassified();
    MinValue_ = widen(reader_->MinimumValue());
    MaxValue_ = widen(reader_->MaximumValue());
    Properties_->setParameter(Compare_ ? reader_->SeriesName(v) + " - " + reader_->SeriesName(ParameterCompare_)
                                       : reader_->SeriesName(v));
    // A parameter whose classes cannot be retrieved falls back to the automatic kind, so the next
    // block gives it ten classes over its own range instead of the limits of the parameter shown
    // before.
    if ((Properties_->Options() & mplDPClassifyByParameter) && !Properties_->Retrieve())
        Properties_->setClassificationType(mplCfEqualIntervalAutomatic);
    if (Properties_->ClassificationType() == mplCfEqualIntervalAutomatic) {
        Properties_->setMinValue(MinValue_);
        Properties_->setMaxValue(MaxValue_);
        Properties_->setNrOfClasses(10);
        Properties_->Reclassify();
    }
}

void CVectorData::setCurTimeStep(int32_t v)
{
    // Steps outside 1 to TimeStepCount are ignored, and so is every step while there is no reader.
    if (reader_ && v > 0 && v <= reader_->TimeStepCount()) CurTimeStep_ = v;
}

// The range and the number format change only when asked for, but the classification type is set
// on every call: equal interval with Method, automatic without it.
void CVectorData::ResetClassification(bool MinMax, bool Method, bool Format)
{
    passOver([&] {
        if (MinMax && reader_) {
            Properties_->setMinValue(widen(reader_->MinimumValue()));
            Properties_->setMaxValue(widen(reader_->MaximumValue()));
        }
    });
    Properties_->setClassificationType(Method ? mplCfEqualInterval : mplCfEqualIntervalAutomatic);
    if (Format) Properties_->setValueFormat("General");
}

int32_t CVectorData::TimeStepsCount() const
{
    if (DataType_ == mplDataNone) return 0;
    // A file that reports no time steps still counts as having one.
    if (DataType_ == mplDataByFile && reader_) return std::max(reader_->TimeStepCount(), 1);
    return 1;
}

int32_t CVectorData::ParameterCount() const
{
    if (DataType_ == mplDataNone) return 0;
    if (DataType_ == mplDataByFile && reader_) return reader_->SeriesCount();
    return 1;
}

// Answers by the current DataType_, so the type must be set before a new binding asks for its
// parameter name.
QString CVectorData::parameters(int32_t Index) const
{
    switch (DataType_) {
    case mplDataByFile: return reader_ ? reader_->SeriesName(Index) : QString();
    case mplDataByID: return QStringLiteral("ID");
    case mplDataByName: return QStringLiteral("Name");
    case mplDataByIndex: return QStringLiteral("Index");
    case mplDataByValue: return QStringLiteral("By Value");
    case mplDataByIDValue: return QStringLiteral("ID (Value)");
    default: return {};
    }
}

int32_t CVectorData::LocationsCount() const
{
    // Asking for locations without a reader is an error, unlike ParameterCount and TimeStepsCount,
    // which fall back to 0 or 1.
    if (!reader_) vb::raise(vb::err::ObjectVariableNotSet);
    return reader_->DataLocationCount();
}

QString CVectorData::TimeSteps(int32_t Index) const
{
    if (!reader_) vb::raise(vb::err::ObjectVariableNotSet);
    return vb::CStr(reader_->TimeStep(Index));
}

QString CVectorData::Locations(int32_t Index) const
{
    if (DataType_ != mplDataByFile) return QStringLiteral("???");
    if (!reader_) vb::raise(vb::err::ObjectVariableNotSet);
    return reader_->DataLocationName(Index);
}

// Counts, steps and names follow from the binding; this setter and the five after it only raise
// the read-only error.
void CVectorData::setTimeStepsCount(int32_t) { vb::raise(vb::err::PropertyReadOnly); }
void CVectorData::setParameterCount(int32_t) { vb::raise(vb::err::PropertyReadOnly); }
void CVectorData::setLocationsCount(int32_t) { vb::raise(vb::err::PropertyReadOnly); }
void CVectorData::setTimeSteps(int32_t, const QString&) { vb::raise(vb::err::PropertyReadOnly); }
void CVectorData::setParameters(int32_t, const QString&) { vb::raise(vb::err::PropertyReadOnly); }
void CVectorData::setLocations(int32_t, const QString&) { vb::raise(vb::err::PropertyReadOnly); }

// Replaces the values by a combination of two series. Only the values and the cache change: the
// limits, the range and CurParameter_ stay, so the result is classified with the classes already
// set.
bool CVectorData::SetDataSeriesByFunction(int32_t iSeries1, int32_t iSeries2, const QVariant& ApplyFunction)
{
    if (DataType_ != mplDataByFile) {
        showMessage(QStringLiteral("unknown function"), QStringLiteral("GetDataSeriesByFunction"));
        return false;
    }
    // A binding by file restored without its reader has nothing to combine.
    if (!reader_) return false;
    ovndata::SingleArray values;
    const bool ok = reader_->GetDataSeriesByFunction(iSeries1, iSeries2, values,
                                                     vb::CLng(vb::Variant::fromQVariant(ApplyFunction)));
    if (ok) takeSeries(values);
    ClearDataClassified();
    return ok;
}

// iLocation is the number of a vector, from 1, and is translated to the file's own location
// through idsMapped_. A number outside the vectors raises an error, while a vector without data
// gives false.
bool CVectorData::GetDataHistory(int32_t iSeries, int32_t iLocation, ovndata::SingleArray& HistoryData)
{
    if (iLocation < 1 || iLocation > int32_t(idsMapped_.size())) vb::raise(vb::err::SubscriptOutOfRange);
    // Only a binding by file maps vectors to data-file locations; the other
    // bindings' entries are classes or the caller's own elements.
    const int32_t location = idsMapped_[size_t(iLocation - 1)];
    if (!reader_ || DataType_ != mplDataByFile || location <= 0 || iSeries < 0 || iSeries > reader_->SeriesCount())
        return false;
    if (Compare_) return reader_->GetDataHistoryByFunction(ParameterCompare_, iSeries, location, HistoryData, 0);
    return reader_->GetDataHistory(iSeries, location, HistoryData);
}

// The pointer refers to the member generic_ but counts as an owner of the whole object, which
// keeps the object alive. If no shared_ptr owns the object, the result owns nothing and must not
// outlive it.
std::shared_ptr<ovndata::IGenericData> CVectorData::GenericData()
{
    // Shares the ownership of this object when it has one.
    return std::shared_ptr<ovndata::IGenericData>(weak_from_this().lock(), &generic_);
}

bool CVectorData::GenericSlots::GetDataSeriesMappedByFunction(int32_t iSeries1, int32_t iSeries2, int32_t,
                                                              ovndata::KeyMap&, ovndata::SingleArray&,
                                                              int32_t ApplyFunction)
{
    showMessage(QStringLiteral("IGenericData_GetDataSeriesMappedByFunction still active"));
    CVectorData& d = owner_;
    const auto& reader = d.reader_;
    // Both series numbers are tested before anything is changed, so a refused call leaves the
    // owner's binding as it was.
    if (!reader || iSeries1 < 1 || iSeries2 < 1 || iSeries1 > reader->SeriesCount() || iSeries2 > reader->SeriesCount())
        return false;
    d.CurParameter_ = iSeries1;
    ovndata::SingleArray values;
    if (reader->GetDataSeriesByFunction(iSeries1, iSeries2, values, ApplyFunction)) d.takeSeries(values);
    d.ClearDataClassified();
    d.Properties_->setParameter(reader->SeriesName(iSeries1) + " - " + reader->SeriesName(iSeries2));
    if (isExistingFile(d.Properties_->FileName()) && (d.Properties_->Options() & mplDPClassifyByParameter))
        d.Properties_->Retrieve();
    return false;
}

void CVectorData::ClearData()
{
    File_.clear();
    Visible_ = Valid_ = false;
    DataType_ = mplDataNone;
    // A new object instead of a reset one: whoever still holds the old properties keeps them
    // unchanged.
    Properties_ = std::make_shared<CDataProperties>();
    CurParameter_ = 1;
    CurTimeStep_ = 1;
    ResetClassification(false, false, false);
    keys_.clear();
    idsMapped_.clear();
    data_.clear();
    haveData_ = false;
    classified_ = vb::Array<int16_t>();
}

// Gives one class number for each of count vectors; 0 means no value. By ID value the number in
// the vector's ID is classified, otherwise the value at the location the vector is mapped to. The
// result always has count entries, even when ids or idsMapped_ are shorter.
std::vector<int32_t> CVectorData::ClassesOfVectors(int32_t count, const std::vector<QString>& ids, int32_t TimeStep)
{
    std::vector<int32_t> classes(size_t(std::max(count, 0)), 0);
    auto classOf = [&](double v) {
        int32_t c = 0;
        passOver([&] { c = Properties_->GetDataClassIndex(v); });
        return c;
    };
    if (DataType_ == mplDataByIDValue) {
        for (size_t k = 0; k < classes.size() && k < ids.size(); ++k) {
            const QString id = ids[k].trimmed();
            // An ID that is not a number gets -1, which the drawing hook treats as a no-data
            // value.
            classes[k] = vb::IsNumeric(id) ? classOf(vb::Val(id)) : -1;
        }
        return classes;
    }
    if (!haveData_) return classes;
    const size_t rows = data_.size() / size_t(std::max(dataBlocks_, 1));
    // A step the data does not have falls back to the current one, which is then clamped to the
    // blocks present.
    const int32_t step = TimeStep >= 1 && TimeStep <= dataBlocks_ ? TimeStep : CurTimeStep_;
    const size_t block = size_t(std::clamp(step, 1, std::max(dataBlocks_, 1)) - 1);
    for (size_t k = 0; k < classes.size() && k < idsMapped_.size(); ++k) {
        const int32_t location = idsMapped_[k];
        // With dataLow_ 1 and 100 rows, location 3 at step 2 gives at = 2 and reads data_[102].
        // The 64-bit difference cannot overflow, and the test against rows keeps a bad location
        // from reading the next step's block.
        const int64_t at = int64_t(location) - dataLow_;
        if (location <= 0 || at < 0 || at >= int64_t(rows)) continue;
        classes[k] = classOf(data_[block * rows + size_t(at)]);
    }
    return classes;
}

// These accessors are not supported; each raises an error as soon as it is called.
int32_t CVectorData::IData_DataType() { ovnMap::raiseNotCoded(); }
void CVectorData::IData_setDataType(int32_t) { ovnMap::raiseNotCoded(); }
void CVectorData::IData_setNrOfParameters(int32_t) { ovnMap::raiseNotCoded(); }
void CVectorData::IData_setParameter(int32_t, const QString&) { ovnMap::raiseNotCoded(); }
void CVectorData::IData_setNrOfTimeSteps(int32_t) { ovnMap::raiseNotCoded(); }
void CVectorData::IData_setName(const QString&) { ovnMap::raiseNotCoded(); }
double CVectorData::IData_Time(int32_t Index)
{
    return DataType_ == mplDataByFile && reader_ ? reader_->TimeStep(Index) : 0;
}
void CVectorData::IData_setTime(int32_t, double) { vb::raise(383); } // read-only property
QString CVectorData::IData_TimeStr(int32_t Index)
{
    if (!reader_) vb::raise(vb::err::ObjectVariableNotSet);
    return reader_->TimeStepLabel(Index);
}
void CVectorData::IData_setTimeStr(int32_t, const QString&) { vb::raise(383); }

// Draws the layer once for each time step from iStart to iEnd. A negative iStep runs backwards,
// and an iEnd on the wrong side of iStart draws nothing.
bool CVectorData::IData_Draw(TDevice& Dev, int32_t iStart, int32_t iEnd, int32_t iStep)
{
    if (!Layer_) return false;
    // The caller's device is used if it has either of the two device contexts; otherwise the layer
    // draws on its own.
    const TDevice device = Dev.hDC != 0 || Dev.hDCNonPersistent != 0 ? Dev : Layer_->Device();
    TLayerStyle style;
    GetLayerStyles(std::dynamic_pointer_cast<com::Object>(Layer_->shared_from_this()), style);
    // A zero step would repeat the first time step without end: it draws
    // that step once.
    const int32_t last = iStep == 0 ? iStart : iEnd;
    const int32_t step = iStep == 0 ? 1 : iStep;
    // The counter has 64 bits so that adding the step near the largest 32-bit number cannot
    // overflow and keep the loop running.
    for (int64_t t = iStart; step > 0 ? t <= last : t >= last; t += step) {
        // Each step starts from a fresh copy, so changes made to the device while drawing do not
        // carry over to the next step.
        TDevice d = device;
        if (d.hDC != 0) {
            DrawMPLThematic(d, *Layer_, style, int32_t(t), DataType_ == mplDataByIDValue);
            // The picture is drawn on hDC and then copied to the second context, so that both show
            // the same step.
            if (d.hDCNonPersistent != 0)
                gdi::BitBlt(d.hDCNonPersistent, 0, 0, d.Frame.xMax, d.Frame.yMax, d.hDC, 0, 0, gdi::SRCCOPY);
        }
        CurTimeStep_ = int32_t(t); // stored as drawn, without the range test
    }
    return false;
}

// Draws a vector file with each vector in the colour of its class. All classes are worked out
// before drawing starts; the hook then sets pen, brush and symbol colour vector by vector, and the
// classes are stored as the new cache afterwards. Returns false when the file cannot be opened.
bool DrawMPLThematic(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, int32_t TimeStep, bool ByIDValue)
{
    CVectorData& data = *Layer.Data();
    TMPLHeader header;
    const auto file = Layer.OpenVectorFile(header);
    if (!file) return false;
    // The whole index must lie in the file before anything is sized by the
    // header's count.
    if (header.Count < 0) vb::raise(vb::err::InputPastEndOfFile);
    file->at(header.IndexOffset,
             int64_t(header.Count) * (isMVL4(header) ? kMVL4IndexEntrySize : kMPL3IndexEntrySize));
    std::vector<QString> ids;
    // The IDs are read only for a binding by ID value; the other types reach their values through
    // the mapping.
    if (ByIDValue) ReadMPLVectorIDs(Layer.ConvertedFileExists() ? Layer.ConvertedFilename() : Layer.Filename(), ids);
    const std::vector<int32_t> classes = data.ClassesOfVectors(header.Count, ids, TimeStep);
    // The cache covers every vector; another size means nothing was drawn.
    const vb::Array<int16_t>& cache = data.DataClassified();
    const bool cached = cache.isDimensioned() && cache.LBound() == 1 && cache.UBound() == header.Count;
    const auto props = data.Properties();
    const int32_t hdc = Device.hDC;
    // The class's pen and brush: the layer's styles in the class colour
    // (polygons keep their outline and are filled with it).
    TLayerStyle classStyle;
    int32_t classPen = 0, classBrush = 0, layerPen = 0, layerBrush = 0;
    bool saved = false;
    // The layer's pen and brush are selected back before the class's own are deleted, because GDI
    // objects must not be deleted while selected in a device context.
    auto release = [&] {
        if (saved) {
            gdi::SelectObject(hdc, layerPen);
            gdi::SelectObject(hdc, layerBrush);
        }
        if (classPen || classBrush) DeleteLayerPenBrush(classStyle, classPen, classBrush);
        classPen = classBrush = 0;
    };
    // Called for a vector numbered from 1. Returning false leaves the vector out, returning true
    // draws it with what is now selected.
    const VectorStyleHook hook = [&](int32_t i, int32_t type, TVectorSymbol& symbol) {
        const int32_t c = classes[size_t(i - 1)];
        // The vector is already on the screen in this class, so it is not drawn again.
        if (cached && cache(i) == c) return false;
        if (!saved) {
            // The layer's own pen and brush, selected by the drawing pass.
            layerPen = gdi::SelectObject(hdc, gdi::GetStockObject(gdi::BLACK_PEN));
            layerBrush = gdi::SelectObject(hdc, gdi::GetStockObject(gdi::NULL_BRUSH));
            saved = true;
        }
        // Frees the pen and brush of the vector before; without this each vector would leave two
        // GDI objects behind. It also puts the layer's own style back, which the branch without a
        // class relies on.
        release();
        if (c < 1 || c > props->NrOfClasses()) {
            // A transparent special value is not drawn at all (a vector
            // without a value keeps the layer's style).
            const auto special = c == -3 ? props->MissingValue() : c == -2 ? props->ZeroValue()
                                 : c == -1 ? props->NoDataValue() : nullptr;
            if (special && special->Enabled() && special->Transparent()) return false;
            symbol.Color = Style.Line.Color; // without a class: the layer's own style
            return true;
        }
        const int32_t color = props->Color(c);
        classStyle = Style;
        classStyle.Fill.Style = mplFSSolid;
        classStyle.Fill.Color = color;
        // Type 3 keeps the layer's line colour, so neighbouring areas of one class still show
        // their borders.
        if (type != 3) classStyle.Line.Color = color;
        CreateLayerPenBrush(Device, classStyle, classPen, classBrush);
        gdi::SelectObject(hdc, classPen);
        gdi::SelectObject(hdc, classBrush);
        symbol.Color = color;
        return true;
    };
    // Hands the device back to the layer on every way out, including an exception. Being declared
    // before the cleanup object, it is destroyed after it, when the pens and brushes are already
    // gone.
    struct KeepDevice {
        TDevice& d;
        CVectorLayer& l;
        ~KeepDevice() { l.setDevice(d); }
    } keep{Device, Layer};
    struct Release {
        std::function<void()> f;
        ~Release() { f(); }
    } cleanup{[&] {
        saved = false; // the pass has restored the device by now
        release();
    }};
    const bool result = DrawMPLOpenFile(Device, *file, Style, header, false, &hook);
    vb::Array<int16_t> drawn(1, std::max<int32_t>(header.Count, 1));
    // The cache holds 16-bit numbers, so larger class numbers are cut to that range instead of
    // wrapping round to another class.
    for (int32_t i = 1; i <= header.Count; ++i) drawn(i) = int16_t(std::clamp(classes[size_t(i - 1)], -32768, 32767));
    // Stored only after the drawing pass has returned: an exception on the way leaves the old
    // cache. A file without vectors stores nothing.
    if (header.Count >= 1) data.SetDataClassified(drawn);
    return result;
}

// Saves what is needed to describe the binding, not its contents: values, keys and the mapping of
// vectors are left out.
void StoreVectorData(const CVectorData& Object, TVectorDataStore& Record)
{
    Record.File = Object.File();
    Record.Visible = Object.Visible();
    Record.MaxValue = Object.MaxValue();
    Record.MinValue = Object.MinValue();
    Record.DataType = Object.DataType();
    Record.CurTimeStep = Object.CurTimeStep();
    Record.CurParameter = Object.CurParameter();
    Record.MaxIndex = Object.MaxIndex();
    if (Object.Properties()) StoreDataProperties(*Object.Properties(), Record.Properties);
}

void RestoreVectorData(const TVectorDataStore& Record, CVectorData& Object)
{
    Object.setFile(Record.File);
    Object.setVisible(Record.Visible);
    Object.setMaxValue(Record.MaxValue);
    Object.setMinValue(Record.MinValue);
    Object.setDataType(mplDataType(Record.DataType));
    Object.setCurTimeStep(Record.CurTimeStep);
    Object.setCurParameter(Record.CurParameter);
    Object.setMaxIndex(Record.MaxIndex);
    // The properties are restored last, because setCurParameter can retrieve or reclassify them
    // while a reader is present and would overwrite the stored settings.
    if (Object.Properties()) RestoreDataProperties(Record.Properties, *Object.Properties());
}
