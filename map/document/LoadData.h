#pragma once
// Data loaded onto a map's layers: a data file (thematic data of a vector
// layer, the data of a grid layer) onto the layer whose file it belongs to,
// thematic values passed by a host, and the grid cell under a point. Each
// load is recorded as a data set of the map under the layer's key.
//
// The layers' data objects (vector thematic data, grid data) are reached
// through the two small interfaces below, which those layer kinds implement.
// Layer files are compared by name without regard to case; names are kept in
// their own letter case (they are opened as given).
#include "map/contracts/Contracts.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class CMap;
class CDataProperties;

// Thematic values a host passes: per vector an identifier and a value, and
// the classes (limits, labels, colours).
struct ThematicValues {
    std::vector<QString> VectorIDs;
    std::vector<double> VectorData;
    std::vector<double> Limits;
    std::vector<QString> Labels;
    std::vector<int32_t> Colors;
};

// What loading asks of a layer that takes data.
class DataLoadingLayer {
public:
    virtual ~DataLoadingLayer() = default;
    // Data from a file or from values is attached and valid.
    virtual bool HasValidData() = 0;
    // Drops the present data (when there is some) and loads the file; true
    // when the layer's data is then valid.
    virtual bool LoadDataFile(const QString& DataFile) = 0;
    virtual bool LoadDataValues(const ThematicValues& Values, bool DropPresent) = 0;
    // The data object when valid, else null.
    virtual std::shared_ptr<IData> ValidData() = 0;
    virtual QString DataDescription() = 0;
    // The classification settings of the data (null when there are none).
    virtual std::shared_ptr<CDataProperties> DataProperties() = 0;
};

// What the cell query asks of a grid layer.
class CellInfoLayer {
public:
    virtual ~CellInfoLayer() = default;
    virtual bool FindCellExt(double x, double y, int32_t& col, int32_t& row, int32_t& TileIndex) = 0;
    virtual int32_t GridCols() = 0;
    // The value shown for the cell (time-dependent data first, then value
    // data); false when neither is valid and visible.
    virtual bool CellValue(int32_t col, int32_t row, int32_t TileIndex, double& Value) = 0;
};

// The layer index loaded (0 when nothing was). LayerFile is written back in
// the form last used. Raises OverWriteData and LoadDataOnFile; never raises
// an error.
int32_t LoadData(CMap& map, const QString& DataFile, QString& LayerFile);
int32_t LoadDataByValue(CMap& map, QString& LayerFile, const ThematicValues& Values);
// Layer: a name (written back trimmed and upper-cased) or a position.
// NullData: a number (the no-data value) or a list of three whose elements 1
// and 2 are the missing-value range; an invalid QVariant for none.
bool LoadDataByValueExt(CMap& map, QVariant& Layer, const ThematicValues& Values, const QVariant& NullData);
// The grid cell under (x, y) of the topmost selectable, visible grid layer in
// view; LayerIndex -999 and Value -9999 when none answers.
bool GetCellInfo(CMap& map, double x, double y, int32_t& LayerIndex, int32_t& TileIndex, int32_t& VectorIndex,
                 int32_t& col, int32_t& row, double& Value);
