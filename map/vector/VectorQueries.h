#pragma once
// What a vector layer tells about the vectors of its own vector file: all
// IDs, all names, the points of one vector and the world rectangles of
// chosen vectors. Arrays here count from 0; positions of vectors from 1.
#include "map/contracts/Records.h"

#include <QString>
#include <vector>

// False for an invalid header, no vectors, or a failed read (what could be
// read is kept). Never raise.
bool ReadMPLVectorIDs(const QString& FileName, std::vector<QString>& VecIDs);
bool ReadMPLVectorNames(const QString& FileName, std::vector<QString>& VecNames);
// False when the file cannot be opened or its header is not valid; a
// damaged vector raises 62 or 9, a position outside 1..Count raises 9.
bool ReadMPLVectorPoints(const QString& FileName, int32_t VectorIndex, int32_t& VectorType, TRectDouble& VectorExtent,
                         int32_t& NrOfSections, std::vector<int32_t>& Sections, std::vector<TPointDouble>& Pnts);
// False when the file cannot be opened or its header is not valid; an
// entry that cannot be read keeps a zero rectangle.
bool ReadMPLVectorExtents(const QString& FileName, const std::vector<int32_t>& Selection,
                          std::vector<TRectDouble>& Extent);
