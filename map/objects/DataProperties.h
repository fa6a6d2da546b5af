#pragma once
// CDataProperties: how one thematic data set is classified and coloured:
// the method, the value range and class step, the classes with their limits,
// colours and labels, fixed flags, a colour ramp, three special values
// (missing, no data, zero), a label format, transparency and the settings
// file that keeps all of it.
//
// Limits run 0..n (limit 0 the lower end, limit i the upper end of class i),
// labels and class colours 1..n (a recolouring from a ramp also fills colour
// slot 0). The arrays travel in QVariants as vb::Array values
// (classify/VariantArrays.h); an assigned variant that holds no array is
// kept and makes the operations that need the array fail (13).
#include "map/classify/VariantArrays.h"
#include "map/objects/DataValue.h"
#include "map/contracts/Contracts.h"
#include "vb/Array.h"
#include "vb/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CDataProperties : public IDataProperties {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FC7-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{C3EBAA85-EA71-45B8-AC7D-A69BAF98CA29}");
    static constexpr com::Guid IID_v1 = com::guid("{CB684F71-5770-4797-A9BF-DC202800799D}");
    static constexpr com::Guid IID_v2 = com::guid("{0E416F84-BA3E-11D4-9362-00600895A623}");
    static constexpr com::Guid IID_v3 = com::guid("{E2763C82-545C-4FF8-8020-623F688D4FE9}");
    std::vector<com::Guid> interfaceIds() const override;

    CDataProperties();

    // A data array read by two indexes: (row, column) for the image, (time
    // step, location) for the time blocks.
    using CellReader = std::function<double(int32_t, int32_t)>;

    // ---- classification and class lookup ----------------------------------------

    QString GetDefaultLabel(int32_t Index) const;
    // The class (1..n) of the value, or -1 no data, -3 missing, -2 zero.
    // 11 when Step is 0 and a class has to be computed; 9 when the limits do
    // not cover the classes.
    int32_t GetDataClassIndex(double DataValue);
    // Classes of the window (rows firstRow..lastRow, columns firstCol..lastCol)
    // as bytes, row after row, a row padded to a multiple of 4 bytes with
    // WithLongAlignment. The index fields then hold the byte codes of the
    // special values (0: no code of its own).
    bool GetDataClassIndexForImageWithByteArray(const CellReader& DataArray, QByteArray& ClassIndexByteArray,
                                                int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow,
                                                bool WithLongAlignment = false);
    // The same with the window's values read a row at a time: Rows(r, out)
    // fills out[0 .. lastCol - firstCol] with the values of row r. Much
    // faster for large windows (one call per row instead of per cell).
    using RowReader = std::function<void(int32_t, double*)>;
    bool GetDataClassIndexForImageByRows(const RowReader& Rows, QByteArray& ClassIndexByteArray, int32_t firstCol,
                                         int32_t lastCol, int32_t firstRow, int32_t lastRow,
                                         bool WithLongAlignment = false);
    // Classes of one time step for locations FirstLocation..LastLocation;
    // false after any error.
    bool GetDataClassIndexForArrayWithTimeBlocks(const CellReader& DataArray, vb::Array<int32_t>& ClassIndexLongArray,
                                                 int32_t FirstLocation, int32_t LastLocation, int32_t TimeStep);
    // Rebuilds limits, labels and colours from the settings. Never raises.
    void Reclassify();
    // Spreads colours between the classes whose colour is fixed (or between
    // the first and last class when none is); true when anything changed.
    bool InterpolateColors();

    // ---- properties ------------------------------------------------------------------

    // A deep copy (the arrays and three new special values with the same
    // values). setClone has no effect.
    std::shared_ptr<CDataProperties> Clone() const;
    void setClone(const std::shared_ptr<CDataProperties>&) {}

    bool ClassificationFlipped() const { return classificationFlipped_; }
    void setClassificationFlipped(bool v) { classificationFlipped_ = v; }
    bool ColorSchemeFlipped() const { return colorSchemeFlipped_; }
    void setColorSchemeFlipped(bool v) { colorSchemeFlipped_ = v; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString& v) { fileName_ = v; }
    QString Parameter() const { return parameter_; }
    void setParameter(const QString& v) { parameter_ = v; }
    double Transparency() const { return transparency_; }
    void setTransparency(double v) { transparency_ = v; }
    QString Tag() const { return tag_; }
    void setTag(const QString& v) { tag_ = v; }
    int32_t Options() const { return options_; }
    void setOptions(int32_t v) { options_ = v; }
    // The colours change only at the next Reclassify.
    int32_t ColorScheme() const { return colorScheme_; }
    void setColorScheme(int32_t v) { colorScheme_ = v; }
    int32_t ClassificationType() const { return classificationType_; }
    void setClassificationType(int32_t v) { classificationType_ = v; }
    bool OutOfRangeAsMissing() const { return outOfRangeAsMissing_; }
    void setOutOfRangeAsMissing(bool v) { outOfRangeAsMissing_ = v; }
    QString ValueFormat() const { return valueFormat_; }
    void setValueFormat(const QString& v) { valueFormat_ = v; }
    bool Active() const { return active_; }
    void setActive(bool v) { active_ = v; }
    int32_t RangeFormat() const { return rangeFormat_; }
    void setRangeFormat(int32_t v) { rangeFormat_ = v; }
    double RangeSizeFirst() const { return rangeSizeFirst_; }
    void setRangeSizeFirst(double v) { rangeSizeFirst_ = v; }
    double RangeSizeLast() const { return rangeSizeLast_; }
    void setRangeSizeLast(double v) { rangeSizeLast_ = v; }
    bool SeriesInLegend() const { return seriesInLegend_; }
    void setSeriesInLegend(bool v) { seriesInLegend_ = v; }
    QString Version() const { return QStringLiteral("3.00"); }
    int32_t NoDataValueIndex() const { return noDataIndex_; }
    int32_t ZeroValueIndex() const { return zeroIndex_; }
    int32_t MissingValueIndex() const { return missingIndex_; }

    // The range setters keep StepValue = (Max - Min) / n; a new StepValue
    // moves MaxValue; a new class count moves MaxValue (every method but equal
    // interval) or StepValue (equal interval) and resizes the fixed flags.
    double MaxValue() const { return max_; }
    void setMaxValue(double v);
    double MinValue() const { return min_; }
    void setMinValue(double v);
    double StepValue() const { return step_; }
    void setStepValue(double v);
    int32_t NrOfClasses() const { return n_; }
    void setNrOfClasses(int32_t v);

    // Whole arrays (copies) and single elements (9 outside the array).
    QVariant Colors() const;
    void setColors(const QVariant& v);
    int32_t Color(int32_t Index) const;
    void setColor(int32_t Index, int32_t v);
    QVariant Limits() const;
    void setLimits(const QVariant& v);
    double Limit(int32_t Index) const;
    // Outside the limits: nothing happens. Otherwise the range follows the
    // limits.
    void setLimit(int32_t Index, double v);
    QVariant Labels() const;
    void setLabels(const QVariant& v);
    QString Label(int32_t Index) const;
    void setLabel(int32_t Index, const QString& v);
    bool ColorFixed(int32_t Index) const;
    void setColorFixed(int32_t Index, bool v);
    bool LimitFixed(int32_t Index) const;
    void setLimitFixed(int32_t Index, bool v);

    // The held special values themselves (callers share them). 91 for no object.
    std::shared_ptr<CDataValue> MissingValue() const { return missing_; }
    void setMissingValue(const std::shared_ptr<CDataValue>& v);
    std::shared_ptr<CDataValue> ZeroValue() const { return zero_; }
    void setZeroValue(const std::shared_ptr<CDataValue>& v);
    std::shared_ptr<CDataValue> NoDataValue() const { return noData_; }
    void setNoDataValue(const std::shared_ptr<CDataValue>& v);

    // ---- settings file ------------------------------------------------------------

    // Writes the section of the parameter ("[" and "]" doubled into "{{" and
    // "}}") into the file, replacing it; false for an empty name or a file
    // that cannot be written.
    bool Save() { return SaveTo(fileName_, parameter_); }
    bool SaveTo(const QString& FileName, const QString& Parameter);
    // Reads the section back, or a colour table when the file's extension is
    // CLR. False (nothing changed) when there is nothing to read.
    bool Retrieve() { return RetrieveFrom(fileName_, parameter_); }
    bool RetrieveFrom(const QString& FileName, const QString& Parameter);

protected:
    // IDataProperties
    std::shared_ptr<IDataProperties> IDataProperties_Clone() override { return Clone(); }
    void IDataProperties_setClone(const std::shared_ptr<IDataProperties>&) override {}
    double IDataProperties_Transparency() override { return transparency_; }
    void IDataProperties_setTransparency(double v) override { transparency_ = v; }
    void IDataProperties_setStepValue(double v) override { setStepValue(v); }
    double IDataProperties_StepValue() override { return step_; }
    void IDataProperties_setTag(const QString& v) override { tag_ = v; }
    QString IDataProperties_Tag() override { return tag_; }
    void IDataProperties_setColorScheme(int32_t v) override { colorScheme_ = v; }
    int32_t IDataProperties_ColorScheme() override { return colorScheme_; }
    void IDataProperties_setClassificationType(int32_t v) override { classificationType_ = v; }
    int32_t IDataProperties_ClassificationType() override { return classificationType_; }
    void IDataProperties_setMaxValue(double v) override { setMaxValue(v); }
    double IDataProperties_MaxValue() override { return max_; }
    void IDataProperties_setMinValue(double v) override { setMinValue(v); }
    double IDataProperties_MinValue() override { return min_; }
    QVariant IDataProperties_Colors() override { return Colors(); }
    void IDataProperties_setColors(const QVariant& v) override { setColors(v); }
    int32_t IDataProperties_Color(int32_t i) override { return Color(i); }
    bool IDataProperties_ColorFixed(int32_t i) override { return ColorFixed(i); }
    void IDataProperties_setColor(int32_t i, int32_t v) override { setColor(i, v); }
    void IDataProperties_setColorFixed(int32_t i, bool v) override { setColorFixed(i, v); }
    QVariant IDataProperties_Limits() override { return Limits(); }
    void IDataProperties_setLimits(const QVariant& v) override { setLimits(v); }
    QVariant IDataProperties_Limit(int32_t i) override { return QVariant(Limit(i)); }
    bool IDataProperties_LimitFixed(int32_t i) override { return LimitFixed(i); }
    void IDataProperties_setLimit(int32_t i, const QVariant& v) override;
    void IDataProperties_setLimitFixed(int32_t i, bool v) override { setLimitFixed(i, v); }
    QVariant IDataProperties_Labels() override { return Labels(); }
    void IDataProperties_setLabels(const QVariant& v) override { setLabels(v); }
    QString IDataProperties_Label(int32_t i) override { return Label(i); }
    void IDataProperties_setLabel(int32_t i, const QString& v) override { setLabel(i, v); }
    void IDataProperties_setNrOfClasses(int32_t v) override { setNrOfClasses(v); }
    int32_t IDataProperties_NrOfClasses() override { return n_; }
    QString IDataProperties_ValueFormat() override { return valueFormat_; }
    void IDataProperties_setValueFormat(const QString& v) override { valueFormat_ = v; }
    std::shared_ptr<IDataValue> IDataProperties_MissingValue() override { return missing_; }
    void IDataProperties_setMissingValue(const std::shared_ptr<IDataValue>& v) override;
    std::shared_ptr<IDataValue> IDataProperties_ZeroValue() override { return zero_; }
    void IDataProperties_setZeroValue(const std::shared_ptr<IDataValue>& v) override;
    std::shared_ptr<IDataValue> IDataProperties_NoDataValue() override { return noData_; }
    void IDataProperties_setNoDataValue(const std::shared_ptr<IDataValue>& v) override;
    bool IDataProperties_Save() override { return Save(); }
    bool IDataProperties_SaveTo(const QString& f, const QString& p) override { return SaveTo(f, p); }
    bool IDataProperties_Retrieve() override { return Retrieve(); }
    bool IDataProperties_RetrieveFrom(const QString& f, const QString& p) override { return RetrieveFrom(f, p); }
    QString IDataProperties_FileName() override { return fileName_; }
    void IDataProperties_setFileName(const QString& v) override { fileName_ = v; }
    QString IDataProperties_Parameter() override { return parameter_; }
    void IDataProperties_setParameter(const QString& v) override { parameter_ = v; }
    bool IDataProperties_OutOfRangeAsMissing() override { return outOfRangeAsMissing_; }
    void IDataProperties_setOutOfRangeAsMissing(bool v) override { outOfRangeAsMissing_ = v; }
    int32_t IDataProperties_Options() override { return options_; }
    void IDataProperties_setOptions(int32_t v) override { options_ = v; }
    bool IDataProperties_ClassificationFlipped() override { return classificationFlipped_; }
    bool IDataProperties_ColorSchemeFlipped() override { return colorSchemeFlipped_; }
    void IDataProperties_setClassificationFlipped(bool v) override { classificationFlipped_ = v; }
    void IDataProperties_setColorSchemeFlipped(bool v) override { colorSchemeFlipped_ = v; }
    void IDataProperties_Reclassify() override { Reclassify(); }
    bool IDataProperties_InterpolateColors() override { return InterpolateColors(); }
    QString IDataProperties_GetDefaultLabel(int32_t i) override { return GetDefaultLabel(i); }

private:
    // A whole array as stored: the typed array, or the variant as given when
    // it holds no array (operations needing the array then raise 13; a never
    // assigned array raises 9).
    template <class T>
    struct Stored {
        std::optional<vb::Array<T>> array;
        QVariant other;
        QVariant get() const { return array ? QVariant::fromValue(*array) : other; }
        vb::Array<T>& need()
        {
            if (!array) vb::raise(other.isValid() ? vb::err::TypeMismatch : vb::err::SubscriptOutOfRange);
            return *array;
        }
        const vb::Array<T>& need() const
        {
            if (!array) vb::raise(other.isValid() ? vb::err::TypeMismatch : vb::err::SubscriptOutOfRange);
            return *array;
        }
    };

    // Runs one step of a routine whose failing steps are skipped.
    template <class F>
    static void skipOnError(F&& f)
    {
        try {
            f();
        } catch (const std::exception&) {
        }
    }

    struct SpecialSnapshot;
    struct ClassContext;
    ClassContext classContext(bool forImage) const;
    int32_t classOf(double v, const ClassContext& c) const;
    // classOf, faster along a row of similar values (hint: the last class).
    int32_t classOfNear(double v, const ClassContext& c, int32_t& hint) const;
    bool flippedNow() const;
    void recomputeStepFromRange();
    void resizeFixed();

    bool writeSettings(const QString& file, const QString& parameter) const;
    bool readSettings(const QString& file, const QString& parameter);
    bool readColorTable(const QString& file);

    bool active_ = false;
    bool seriesInLegend_ = false;
    int32_t colorScheme_ = 0;
    bool colorSchemeFlipped_ = false;
    int32_t classificationType_ = 0;
    bool classificationFlipped_ = false;
    int32_t n_ = 0;
    int32_t options_ = 0;
    bool outOfRangeAsMissing_ = false;
    double max_ = 0, min_ = 0, step_ = 0;
    double transparency_ = 0;
    QString valueFormat_, fileName_, parameter_;
    Stored<double> limits_;
    vb::Array<bool> limitsFixed_;
    Stored<QString> labels_;
    Stored<int32_t> colors_;
    vb::Array<bool> colorsFixed_;
    std::shared_ptr<CDataValue> zero_, noData_, missing_;
    int32_t noDataIndex_ = -1, zeroIndex_ = -2, missingIndex_ = -3;
    int32_t rangeFormat_ = 0;
    double rangeSizeFirst_ = 2, rangeSizeLast_ = 40;
    QString tag_;
};
