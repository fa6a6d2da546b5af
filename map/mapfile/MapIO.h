#pragma once
// The map document file: WriteMap and ReadMap of a whole map (the "[Map]"
// section, the legend boxes, one section per layer with its display keys and
// georeference), LoadMapAsLayer for a map document named as a layer, and the
// key groups of the layer sections. Installed as the map's document reader
// and writer when the library loads.
#include "map/mapfile/MapFileText.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CMap;
class CLayers;
class CLine;
class CFill;
class CLabel;
class CSymbol;
class CDataValue;
class ILayer;
class IZoomRange;

// Writes the map to the file: through a temporary file in the same folder
// renamed over the old one, so a failing save leaves the old document whole.
// The map's Filename becomes the file once written. mplErrWriteMapFile on
// failure.
bool WriteMap(const QString& Filename, CMap& map);
// What WriteMap would write of the map into that file (its layer paths
// relative to the file's folder); nothing is written. Raises the writers'
// errors.
QByteArray MapDocumentBytes(CMap& map, const QString& Filename);
// Reads the map's Filename into the map (adding its layers): true when the
// file had "[Map]" and the map then holds a layer. A layer section whose
// layer cannot be made is kept by the map (CMap::UnavailableLayers), and
// WriteMap writes it back.
bool ReadMap(CMap& map, bool IgnoreDataThematic);
// Whether the file is a map document ReadMap reads: it can be opened and
// has the "[Map]" line. When it cannot be opened, reason (when given)
// receives why.
bool IsMapDocument(const QString& Filename, QString* reason = nullptr);
// Whether the file is a map document as WriteMap writes it for a map without
// layers: "[Map]" with its "Version=" key, and no layer section. ReadMap
// reads no layer from it, but it is a document: a map whose layers were all
// removed, saved.
bool IsEmptyMapDocument(const QString& Filename);
// The layer collection of the map document in the file, named after its
// caption; null when it has no layer.
std::shared_ptr<CLayers> LoadMapAsLayer(const QString& Filename, bool IgnoreDataThematic);

// ---- key groups of the layer sections ----------------------------------------------------
void WriteLineKeys(mapfile::MapFileWriter& w, const QString& prefix, const CLine* line);
void WriteFillKeys(mapfile::MapFileWriter& w, const QString& prefix, const CFill* fill);
void WriteZoomRangeKeys(mapfile::MapFileWriter& w, IZoomRange* range);
void WriteLabelKeys(mapfile::MapFileWriter& w, const QString& prefix, const CLabel* label);
void WriteSymbolKeys(mapfile::MapFileWriter& w, const CSymbol* symbol);
void WriteDataValue(mapfile::MapFileWriter& w, const QString& prefix, CDataValue& value);
void ReadDataValue(const mapfile::MapFileReader& r, const QString& prefix, CDataValue& value);
// Name, line, label, symbol and fill keys into the layer's objects.
void ReadLayerStyles(const mapfile::MapFileReader& r, ILayer& layer);
// The placement of an image layer whose extent or cell size differ from its
// world file (or that has none); applied on reading only while the layer
// still has the stored number of rows and columns.
void WriteGeoreference(mapfile::MapFileWriter& w, ILayer& layer, int32_t n);
void ReadGeoreference(const mapfile::MapFileReader& r, ILayer& layer, CLayers& layers);
// A zoom factor of old files as a scale: span / factor (x 100000 without
// metre units) / 0.3, rounded; 0 for factor 0.
int32_t ScaleToZoom(double Factor, double Span, double MeterFactor);

namespace ovnMap {
void registerMapDocumentIO();
// Registers what the map library makes by name beside its document classes
// (registerClasses): the layer kinds of its own files (own and foreign
// vector files, shape files, images, nested map documents and list files)
// with the layer factory, this map document file code, and the vector
// importer ("ovnMap.CImport", "ovnMap.CProjection"). Loading the library
// registers them as well; a program calls it at start-up, so that they
// never hang on a link. Idempotent.
void registerLayerKinds();
}
