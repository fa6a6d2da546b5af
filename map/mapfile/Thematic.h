#pragma once
// The thematic sub-sections of a layer in the map document file. A vector
// layer's ("[Layer n:Thematic]"): the data file of its thematic data, its
// binding kind, display state, parameter and time step, and its
// classification; that data is reached through the interfaces of
// map/document/ThematicData.h, which the vector layer and its data object
// implement. A grid layer's two: its value grid ("[Layer n:Thematic:ZData]",
// with the shading and isoline key groups) and its time-dependent data
// ("[Layer n:Thematic:DynamicData]"); both are reached through the small
// interfaces below, which the grid layer implements (the map library never
// sees the grid library's classes).
#include "map/contracts/Contracts.h"
#include "map/document/ThematicData.h"
#include "map/mapfile/MapFileText.h"

#include <QString>

#include <memory>

class CMap;
class CDataProperties;
class IDataIsoline;
class IDataShade2;

// What a grid sub-section reads and writes of one data object of a grid
// layer.
class GridThematicData {
public:
    virtual ~GridThematicData() = default;
    virtual bool Valid() = 0;
    virtual QString Filename() = 0;
    // Attaches the file (the value grid only takes the name).
    virtual void setFilename(const QString& v) = 0;
    virtual bool Visible() = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool Smoothing() = 0;
    virtual void setSmoothing(bool v) = 0;
    virtual double Transparency() = 0;
    virtual void setTransparency(double v) = 0;
    virtual std::shared_ptr<CDataProperties> Properties() = 0;
};

// The value grid, with its shading and isoline settings (null when none).
class GridValueThematic : public GridThematicData {
public:
    virtual std::shared_ptr<IDataShade2> Shade() = 0;
    virtual std::shared_ptr<IDataIsoline> Isoline() = 0;
};

// The time-dependent data: its parameter and time step, its loading, and
// the data object a data set of the map wraps.
class GridDynamicThematic : public GridThematicData {
public:
    virtual int32_t CurParameter() = 0;
    virtual void setCurParameter(int32_t v) = 0;
    virtual int32_t CurTimeStep() = 0;
    virtual void setCurTimeStep(int32_t v) = 0;
    virtual bool LoadHeader() = 0;
    virtual bool LoadData() = 0;
    virtual std::shared_ptr<IData> AsData() = 0;
};

// A grid layer with its two data objects.
class GridThematicHolder {
public:
    virtual ~GridThematicHolder() = default;
    virtual std::shared_ptr<GridValueThematic> ValueThematic() = 0;
    virtual std::shared_ptr<GridDynamicThematic> DynamicThematic() = 0;
};

// Writes "[Layer n:Thematic]" for a vector layer whose data is valid and
// has a file, and for a grid layer "[Layer n:Thematic:ZData]" when its
// value grid is valid and "[Layer n:Thematic:DynamicData]" when its
// time-dependent data is valid; nothing for other layers. A grid data file
// other than the layer's own is written quoted, relative to the layer
// file's folder.
void WriteThematic(mapfile::MapFileWriter& w, ILayer& layer, int32_t n, const QString& mapFolder);
// Reads the sub-section at the reader's position into layer n of the map
// and registers its data set. A vector data file that cannot be found is
// reported once through the map's LayerDataFileNotFound. On a grid layer the
// sub-section's "DataType=" chooses the value grid (its file tried beside
// the map document, beside the layer file and as written; settings read
// also when it is not found; no data set) or the time-dependent data (its
// file tried beside the layer file and as written, loaded, then its
// settings read and its data set registered; nothing when it does not
// load).
void ReadThematic(const mapfile::MapFileReader& r, int32_t n, CMap& map, const QString& mapFolder);
