#pragma once
// A vector layer's thematic data as the map document file reads and writes
// it: its binding kinds and the two small interfaces that the vector layer
// and its data object implement, so that the document file code reaches
// them without the layer kind knowing that code.
#include "map/contracts/Contracts.h"

#include <QString>

#include <cstdint>
#include <memory>

class CDataProperties;

// The binding kinds of vector thematic data.
enum mplDataType : int32_t {
    mplDataNone = 0,
    mplDataByFile = 1,
    mplDataByID = 2,
    mplDataByName = 3,
    mplDataByIndex = 4,
    mplDataByValue = 5,
    mplDataByIDValue = 6,
};

// What the sub-section reads and writes of a vector layer's thematic data.
class VectorThematicData {
public:
    virtual ~VectorThematicData() = default;
    virtual bool Valid() = 0;
    virtual void setValid(bool v) = 0;
    virtual QString File() = 0;
    virtual void setFile(const QString& v) = 0;
    virtual int32_t DataType() = 0;
    virtual void setDataType(int32_t v) = 0;
    virtual bool Visible() = 0;
    virtual void setVisible(bool v) = 0;
    virtual int32_t CurParameter() = 0;
    virtual void setCurParameter(int32_t v) = 0;
    virtual int32_t CurTimeStep() = 0;
    virtual void setCurTimeStep(int32_t v) = 0;
    virtual std::shared_ptr<CDataProperties> Properties() = 0;
    virtual bool OpenDataByFile(const QString& file) = 0;
    virtual bool OpenDataByID() = 0;
    virtual bool OpenDataByName() = 0;
    virtual bool OpenDataByIndex(int32_t count) = 0;
    virtual bool OpenDataByIDValue() = 0;
    virtual void ResetClassification(bool MinMax, bool Method, bool Format) = 0;
    // The data as the map's data sets hold it (null when it is no IData).
    virtual std::shared_ptr<IData> AsData() = 0;
};

// A vector layer with thematic data.
class ThematicDataHolder {
public:
    virtual ~ThematicDataHolder() = default;
    virtual std::shared_ptr<VectorThematicData> ThematicData() = 0;
    virtual int32_t VectorCount() = 0;
};
