#pragma once
// Hit tests on own vector files: which vectors lie at a world point within
// a tolerance (world units). Candidates are picked by their index
// rectangles on the file's grid and tested by their type: points and lines
// by squared grid distance, polygons by crossing counts (holes included),
// arcs by the band around their circle.
#include "map/contracts/Records.h"

#include <QString>
#include <vector>

// The topmost hit (the vector drawn last): its 1-based position, or 0 with
// ID and Name "" and VectorType 0.
int32_t FindMPLVector(const QString& FileName, double X, double Y, double Tolerance, QString& ID, QString& Name,
                      int32_t& VectorType, TRectDouble& Extent);
// Every hit in file order; the arrays (from 0) are replaced when there is a
// hit and left as they were otherwise. Returns the number of hits.
int32_t FindMPLVectorExt(const QString& FileName, double X, double Y, double Tolerance, std::vector<int32_t>& Indices,
                         std::vector<QString>& IDs, std::vector<QString>& Names, std::vector<int32_t>& Types,
                         std::vector<TRectDouble>& Extents);
