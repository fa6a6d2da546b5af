#pragma once
// Shape files for vector layers: the main file (.shp) with the geometry, the
// index (.SHX) with one offset per record and the attribute table (.DBF).
// Nothing is cached: every call reads the index whole and then the main file
// record by record at the offsets the index gives. Counts read from a file
// are checked against the file's size before anything is sized by them; a
// damaged record raises 62 (input past end of file).
#include "map/document/MapRecords.h"

#include <QString>

#include <cstdint>
#include <vector>

class CVectorLayer;

// The four bytes of Value in reverse order.
int32_t SwapLong(const int32_t& Value);
// Touching edges overlap.
bool ShapeBoxesOverlap(const TRectDouble& A, const TRectDouble& B);
bool PointInExtent(const TPointDouble& P, const TRectDouble& R);
// The extent and the integer grid of the device mapping from the 100 bytes
// of a main file header.
void BuildShapeExtent(const QByteArray& FileHeader, TMPLHeader& Header);
// Extent, Count and the counts by kind of the shape file FileName; false
// (Header untouched) when the main file's code is not 9994 or the index is
// damaged.
bool ReadSHXHeader(const QString& FileName, TMPLHeader& Header);

// Draws every shape of the layer's file (or with LabelPass every label);
// true when an error was met (the rest of the file is still drawn and the
// error left pending).
bool DrawShapeFile(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, bool LabelPass);
// The same for a named file: the drawing the layer call runs.
bool DrawShapeFileNamed(TDevice& Device, const QString& Filename, TLayerStyle& Style, bool LabelPass);

// Draws one record or its label. Kind: 1 points, 2 polyline, 3 polygon.
// Counts and Points are from 0 here (the part counts and map points of the
// record).
void DrawShapeVectors(TDevice& Device, int32_t SymbolStyle, int32_t SymbolSize, TLayerStyle& Style, double ScaleX,
                      double ScaleY, int32_t Kind, const std::vector<int32_t>& Counts,
                      const std::vector<TPointDouble>& Points, const QString& Label, bool LabelPass);
void DrawShapeLineLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                        const std::vector<POINTAPI>& Points, const QString& Label);
void DrawShapePolygonLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                           const std::vector<POINTAPI>& Points, const QString& Label);

// ---- hit test and highlight --------------------------------------------------------

// The record (from 1, index order) under (X, Y) within Tolerance, 0 when none.
// The first record hit wins. ID is the record number; Name the value of the
// table's widest field (untrimmed).
int32_t FindShapeAtPoint(const QString& FileName, double X, double Y, double Tolerance, QString& ID, QString& Name,
                         int32_t& ShapeType, TRectDouble& Box);
// Ring by ring, crossings left and right of P both odd (holes exclude).
bool PointInShapePolygon(const TPointDouble& P, const std::vector<TPointDouble>& Points,
                         const std::vector<int32_t>& Counts);
// The smallest squared distance from P to the segments of Points[First ..
// First + Count - 1]; 0 for fewer than two points.
double SquaredDistanceToLine(const TPointDouble& P, const std::vector<TPointDouble>& Points, size_t First,
                             size_t Count);
// Highlights the given records (from 1) of the layer's file or tile by
// exclusive or with XORColor; XORWeight widens pens and symbols. False.
bool DrawShapeSelection(TDevice& Device, CVectorLayer& Layer, int32_t Tile, const std::vector<int32_t>& Records,
                        int32_t XORColor, int32_t XORWeight);
// Highlights the records whose first table field equals ID (no case, trimmed);
// without a table, or when no first field holds it, ID is a record number
// (without a table 13 when it is not a number).
bool DrawShapeSelectionByID(TDevice& Device, CVectorLayer& Layer, int32_t Tile, const QString& ID, int32_t XORColor,
                            int32_t XORWeight);

namespace ovnMap {
// Registers the layer kind of shape files with the layer factory (loading
// the library does so as well) and the creatable table class.
void registerShapeLayerKind();
} // namespace ovnMap
