#pragma once
// Where the label pass puts a vector's label: a polygon at the mean of its
// points, a line along its course (turned to the line, spaced, only where
// the line runs straight enough). Points are on the file's grid; the
// drawing and the collision test are DrawLabel and DrawLineLabel.
#include "map/document/MapRecords.h"

#include <QString>
#include <vector>

void DrawMPLPolygonLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                         const std::vector<POINTAPI>& Points, const QString& Text, bool ConvertPoint);
void DrawMPLLineLabels(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                       const std::vector<POINTAPI>& Points, const QString& Text, bool ConvertPoint);
// An angle between 90 and 270 (exclusive) turned by 180 degrees, so text
// never reads upside down.
double NormaliseLabelAngle(double a);
