#pragma once
// Copies of the value objects into the plain records and back (settings
// snapshots and drawing styles), and the library's small shared routines.
// A restore writes through the object's own setters (so Changed is raised
// per property) and restores into the existing sub-objects.
#include "map/contracts/Records.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/objects/LineFillBorder.h"

void StoreFill(const CFill& Object, TFill& Record);
void RestoreFill(const TFill& Record, CFill& Object);
void StoreLine(const CLine& Object, TLine& Record);
void RestoreLine(const TLine& Record, CLine& Object);
void StoreBorder(const CBorder& Object, TBorder& Record);
void RestoreBorder(const TBorder& Record, CBorder& Object);
void StoreFont(const CFont& Object, TFont& Record);
void RestoreFont(const TFont& Record, CFont& Object);
void StoreLabel(const CLabel& Object, TLabel& Record);
void RestoreLabel(const TLabel& Record, CLabel& Object);
void StoreSymbol(const CSymbol& Object, TSymbol& Record);
void RestoreSymbol(const TSymbol& Record, CSymbol& Object);
void StoreZoomRange(const CZoomRange& Object, TZoomRange& Record);
void RestoreZoomRange(const TZoomRange& Record, CZoomRange& Object);
void StoreDataValue(const CDataValue& Object, TDataValue& Record);
void RestoreDataValue(const TDataValue& Record, CDataValue& Object);
void StoreDataProperties(const CDataProperties& Object, TDataProperties& Record);
// 9 when the object's class count after the restore exceeds the record's
// fixed-flag arrays.
void RestoreDataProperties(const TDataProperties& Record, CDataProperties& Object);

// The view test of a layer: the extent meets the view (edges touching
// count), the view is not empty, and the zoom lies in the zoom range (a Max
// of 0 has no upper limit) with a relative tolerance of 1e-6.
bool IsLayerInView(IExtent* Extent, double Zoom, IZoomRange* ZoomRange, const TRectDouble& View);
bool RectsOverlap(const TRectDouble& A, const TRectDouble& B);
int32_t UIntToLong(int16_t Value);
int16_t LongToUInt(int32_t Value);
// The text before the last backslash ("" without one).
QString GetFolder(const QString& Path);
// "Name.ext" with the name capitalised and the extension in lower case.
QString GetFileCaption(const QString& FileName);
QString StripQuotes(const QString& Text);
