/*
 * Implements copying and the notifying setters of a data value. Clone fills a new object through
 * the setters, while setClone overwrites the fields of this one directly. A setter stores first
 * and raises Changed with the property name afterwards, so a handler reading the property back
 * finds the new value.
 */
#include "map/objects/DataValue.h"

std::vector<com::Guid> CDataValue::interfaceIds() const { return com::joinIds({{IID}, IDataValue::ids()}); }

std::shared_ptr<CDataValue> CDataValue::Clone() const
{
    auto copy = std::make_shared<CDataValue>();
    copy->setColor(Color_);
    copy->setEnabled(Enabled_);
    copy->setInLegend(InLegend_);
    copy->setMax(Max_);
    copy->setMin(Min_);
    copy->setTag(Tag_);
    copy->setTransparent(Transparent_);
    return copy;
}

void CDataValue::setClone(const std::shared_ptr<CDataValue>& source)
{
    // Nothing is written until requirePart has accepted the source; a missing one leaves the
    // fields as they were.
    const auto& from = ovnMObj::requirePart(source);
    Color_ = from->Color();
    Enabled_ = from->Enabled();
    InLegend_ = from->InLegend();
    Max_ = from->Max();
    Min_ = from->Min();
    Tag_ = from->Tag();
    Transparent_ = from->Transparent();
}

void CDataValue::IDataValue_setClone(const std::shared_ptr<IDataValue>& source)
{
    setClone(ovnMObj::requireOwn<CDataValue>(source));
}

void CDataValue::setEnabled(bool v)
{
    // There is no comparison with the old value, so storing true over true raises Changed again.
    Enabled_ = v;
    Changed(QStringLiteral("Enabled"));
}
void CDataValue::setTag(const QString& v)
{
    Tag_ = v;
    Changed(QStringLiteral("Tag"));
}
void CDataValue::setMax(double v)
{
    Max_ = v;
    Changed(QStringLiteral("Max"));
}
void CDataValue::setMin(double v)
{
    Min_ = v;
    Changed(QStringLiteral("Min"));
}
void CDataValue::setTransparent(bool v)
{
    Transparent_ = v;
    Changed(QStringLiteral("Transparent"));
}
void CDataValue::setColor(int32_t v)
{
    Color_ = v;
    Changed(QStringLiteral("Color"));
}
void CDataValue::setInLegend(bool v)
{
    InLegend_ = v;
    Changed(QStringLiteral("InLegend"));
}
