#pragma once
// CDataValue: one special value of a classification (missing, zero or
// no-data value): the range Min..Max it covers, its colour, whether it is
// drawn transparent, shown in the legend and in use, and a label text.
// Its own setters raise Changed after storing; through IDataValue they
// store silently. Min and Max are stored as given, unordered.
#include "map/objects/ValueObject.h"
#include "map/contracts/Contracts.h"

class CDataValue : public IDataValue {
public:
    static constexpr com::Guid CLSID = com::guid("{747D7FBF-A11E-11D4-932D-00600895A623}");
    static constexpr com::Guid IID = com::guid("{40F68721-6114-41A6-8FC3-0AD2AA2ED36E}");
    static constexpr com::Guid EventIID = com::guid("{F6605EDF-7060-4443-8FF0-389179479AB2}");
    std::vector<com::Guid> interfaceIds() const override;

    ovnMObj::ChangedEvent Changed;

    std::shared_ptr<CDataValue> Clone() const;
    // Copies the seven values of source without raising Changed; 91 for no object.
    void setClone(const std::shared_ptr<CDataValue>& source);
    void setEnabled(bool v);
    bool Enabled() const { return Enabled_; }
    void setTag(const QString& v);
    QString Tag() const { return Tag_; }
    void setMax(double v);
    double Max() const { return Max_; }
    void setMin(double v);
    double Min() const { return Min_; }
    void setTransparent(bool v);
    bool Transparent() const { return Transparent_; }
    void setColor(int32_t v);
    int32_t Color() const { return Color_; }
    void setInLegend(bool v);
    bool InLegend() const { return InLegend_; }

protected:
    std::shared_ptr<IDataValue> IDataValue_Clone() override { return Clone(); }
    void IDataValue_setClone(const std::shared_ptr<IDataValue>& source) override;
    void IDataValue_setTag(const QString& v) override { Tag_ = v; }
    QString IDataValue_Tag() override { return Tag_; }
    void IDataValue_setMax(double v) override { Max_ = v; }
    double IDataValue_Max() override { return Max_; }
    void IDataValue_setMin(double v) override { Min_ = v; }
    double IDataValue_Min() override { return Min_; }
    void IDataValue_setTransparent(bool v) override { Transparent_ = v; }
    bool IDataValue_Transparent() override { return Transparent_; }
    void IDataValue_setColor(int32_t v) override { Color_ = v; }
    int32_t IDataValue_Color() override { return Color_; }
    void IDataValue_setInLegend(bool v) override { InLegend_ = v; }
    bool IDataValue_InLegend() override { return InLegend_; }
    void IDataValue_setEnabled(bool v) override { Enabled_ = v; }
    bool IDataValue_Enabled() override { return Enabled_; }

private:
    int32_t Color_ = 0;
    bool InLegend_ = true;
    bool Transparent_ = false;
    bool Enabled_ = true;
    double Min_ = 0;
    double Max_ = 0;
    QString Tag_;
};
