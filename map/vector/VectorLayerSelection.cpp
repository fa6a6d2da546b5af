// The vector layer's part in the map's selection: the hit tests of own
// vector files (tile by tile) and of shape files with the tolerance rules
// of each, and the highlights of both.
#include "map/vector/VectorLayer.h"

#include "gdi/Gdi.h"
#include "map/document/Snapshots.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorFind.h"
#include "map/vector/VectorSelection.h"

#include <algorithm>
#include <cmath>

namespace {

// Map units of the character symbol of size 0 (0 for other symbols).
double selectionCharacterSize(CVectorLayer& layer, int32_t hdc, double v)
{
    if (layer.Symbol()->Style() != mplSTTrueType || layer.Symbol()->Size() != 0) return 0;
    const double font = layer.Label()->Font()->Size();
    // Points to pixels, then to map units: 12 points at 96 dpi are 16 pixels, and at 0.5 units per
    // pixel that returns 8.
    double c = gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY) * font / 72;
    // Without a usable device resolution 1.3 pixels per point stand in, close to the 96/72 of a
    // usual screen.
    if (c == 0) c = font * 1.3;
    return c * v;
}

// The tolerance rules: shape files add, own files in the quiet selection
// add, own files in the interactive selection take the largest value.
double selectionTolerance(CVectorLayer& layer, int32_t kind, bool largest, int32_t hdc, double v, double f)
{
    // Two pixels are the base that the rules below widen.
    double t = 2 * v;
    const double W = layer.Line()->Width(), S = layer.Symbol()->Size();
    const double c = selectionCharacterSize(layer, hdc, v);
    const bool character = layer.Symbol()->Style() == mplSTTrueType && S == 0;
    auto addSymbol = [&] {
        // A positive size is in map units, a negative one in pixels scaled by f. With t at 2, a
        // size of 10 gives 7; a size of -8 with f at 1 gives 6.
        if (S > t) t += S / 2;
        if (S < 0) t += std::fabs(S) * f / 2;
        if (character && c > t) t += c / 2;
    };
    if (kind == mplLTVectorSHP) {
        if (W > t) t += W / 2;
        addSymbol();
        return t;
    }
    // A layer without lines ignores the line width, and one without points ignores the symbol
    // size.
    const bool lines = layer.Vectors()->Lines() >= 1, points = layer.Vectors()->Points() >= 1;
    if (largest) {
        if (lines) {
            if (W > 0) t = std::max(t, W / 2);
            if (W < 0) t = std::max(t, std::fabs(W) * f / 2);
        }
        if (points) {
            if (S > 0) t = std::max(t, S / 2);
            if (S < 0) t = std::max(t, std::fabs(S) * f / 2);
            if (character) t = std::max(t, c / 2);
        }
        return t;
    }
    // The sum depends on the order, since the symbol is compared with the tolerance already
    // widened by the line. Base 2, width 10 and size 6 give 7 here, as 6 no longer exceeds 7; the
    // largest-value rule gives 5.
    if (lines) {
        if (W > t) t += W / 2;
        if (W < 0) t += std::fabs(W) * f / 2;
    }
    if (points) addSymbol();
    return t;
}

} // namespace

int32_t CVectorLayer::SelectionKind()
{
    int32_t k = static_cast<ILayer&>(*this).LayerType();
    // A converted foreign layer is tested and highlighted as an own vector file, because that is
    // what its converted file is.
    if (k == mplLTVectorGIS && ConvertedFileExists()) k = mplLTVectorMPL;
    return k;
}

bool CVectorLayer::HitTestAt(double x, double y, bool All, int32_t hDC, double UnitsPerPixel, double UnitsPerFramePixel,
                             SelectionHit& hit)
{
    const int32_t k = SelectionKind();
    const double v = UnitsPerPixel, f = UnitsPerFramePixel;
    if (k == mplLTVectorMPL) {
        const double t = selectionTolerance(*this, k, !All, hDC, v, f);
        // The square the tolerance spans around the point; tiles that do not overlap it are
        // skipped without searching their files.
        const TRectDouble r{x - t, y - t, x + t, y + t};
        auto test = [&](const QString& file) {
            if (All) {
                hit.count = FindMPLVectorExt(file, x, y, t, hit.VectorIndex, hit.VectorID, hit.VectorName,
                                             hit.VectorType, hit.Extents);
                return hit.count > 0;
            }
            hit.VectorIndex[0] = FindMPLVector(file, x, y, t, hit.VectorID[0], hit.VectorName[0], hit.VectorType[0],
                                               hit.Extent);
            // Found records have an index above 0, so 0 or less counts as no hit.
            hit.count = hit.VectorIndex[0] > 0 ? 1 : 0;
            return hit.count > 0;
        };
        if (TilesCount() >= 1) {
            for (int32_t j = 1; j <= TilesCount(); ++j) {
                if (!RectsOverlap(TilesFullExtent(j), r)) continue;
                // The first tile with a hit ends the search, so even with All the hits come from
                // one tile and TileIndex holds for all of them.
                if (test(TilesFileName(j))) {
                    hit.TileIndex = j;
                    return true;
                }
            }
            return false;
        }
        return test(ConvertedFileExists() ? ConvertedFilename() : Filename());
    }
    if (k == mplLTVectorSHP) {
        // Shape files report a single record, whatever All says.
        const double t = selectionTolerance(*this, k, false, hDC, v, f);
        hit.VectorIndex[0] = FindShapeAtPoint(Filename(), x, y, t, hit.VectorID[0], hit.VectorName[0], hit.VectorType[0],
                                              hit.Extent);
        hit.count = hit.VectorIndex[0] > 0 ? 1 : 0;
        return hit.count > 0;
    }
    return false;
}

void CVectorLayer::InvertRecord(TDevice& Device, int32_t Tile, int32_t VectorIndex, int32_t XORColor, int32_t XORWeight)
{
    // Asks SelectionKind, as the hit test does, so that a record is highlighted from the same sort
    // of file it was found in.
    if (SelectionKind() == mplLTVectorMPL) DrawMPLSelection(Device, *this, Tile, 1, {VectorIndex}, XORColor, XORWeight);
    else DrawShapeSelection(Device, *this, Tile, {VectorIndex}, XORColor, XORWeight);
}

void CVectorLayer::InvertByID(TDevice& Device, const QString& ID, int32_t XORColor, int32_t XORWeight)
{
    DrawSelectionByID(Device, *this, ID, XORColor, XORWeight);
}
