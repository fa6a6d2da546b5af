/*
 * Draws vectors a second time in exclusive-or mode, chosen by position or by ID. DrawSelectionByID
 * picks the files by layer type and tiles; for own files both kinds of selection meet in
 * withHighlight. That opens the file, builds a Highlight, which maps the device and selects pen
 * and brush, and runs the caller's loop while the Highlight lives. The loop hands index entries to
 * Highlight::draw, and its destructor puts the device context back. Errors are passed over per
 * vector and once more around the whole file.
 */
#include "map/vector/VectorSelection.h"

#include "gdi/Gdi.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/shape/Shape.h"
#include "map/vector/VectorDraw.h"
#include "map/vector/VectorGeometry.h"
#include "map/vector/VectorLayer.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <cmath>

using namespace ovnMap;

namespace {

// Width-based pixel ratio of the device after the file mapping.
double pixelRatio(const TDevice& d)
{
    if (d.Aspect < 0) return 1.0;
    // Both border pixels count: a viewport of 0..199 is 200 pixels, and a window of 0..1000 on it
    // gives 5 units per pixel.
    const double span = double(d.ViewPort.xMax) + 1 - d.ViewPort.xMin;
    return (double(d.Window.xMax) - d.Window.xMin) / span;
}

// The device objects of one highlight, released however the call ends.
class Highlight {
public:
    Highlight(TDevice& device, CVectorLayer& layer, int32_t color, int32_t weight, bool byID,
              const TMPLHeader& header, bool& mapped)
        : hdc_(device.hDC)
    {
        // Saved before the mapping is tried, because the destructor restores in every case. After
        // an early return the handles are still 0 and nothing is deleted.
        gdi::SaveDC(hdc_);
        mapped = SetDrawMapping(device, false, header, sx_, sy_);
        if (!mapped) return;
        const double r = pixelRatio(device);
        const double width = layer.Line()->Width();
        // A width of zero or more is scaled by the mean of both scales: 3 with scales 2 and 4
        // gives 9. A negative width is a number of pixels: -2 at a ratio of 5 gives 10.
        int32_t w = width >= 0 ? vb::CLngFinite((double(device.XScale) + device.YScale) * width / 2) : vb::CLngFinite(std::fabs(width) * r);
        // The extra weight is in pixels and needs the same ratio: weight 1 at a ratio of 5 turns
        // 10 into 15.
        w = vb::CLngFinite(r * weight + w);
        const double size = layer.Symbol()->Size();
        int32_t s = 0;
        // A positive symbol size follows the vertical scale. By ID, any other size is taken as its
        // plain absolute value; by position a negative one is multiplied by the pixel ratio, and
        // zero falls back to the label font, where 12 points at 96 dots per inch give 16.
        if (size > 0) s = vb::CLngFinite(device.YScale * size);
        else if (byID) s = vb::CLngFinite(std::fabs(size));
        else if (size < 0) s = vb::CLngFinite(std::fabs(size) * r);
        else s = vb::CLngFinite(gdi::GetDeviceCaps(hdc_, gdi::LOGPIXELSY) * layer.Label()->Font()->Size() / 72.0);
        // s is in pixels already (the file's points are converted to pixels
        // by hand), so it is compared with 2 pixels as it stands.
        if (!byID && s < 2) s = 0;
        s = vb::CLngFinite(r * weight + s);

        oldRop_ = gdi::SetROP2(hdc_, gdi::R2_XORPEN);
        symbol_.Style = mplSTSquare;
        symbol_.Size = s;
        symbol_.Color = color;
        pen_ = gdi::CreatePen(layer.Line()->Style(), w, color);
        gdi::SelectObject(hdc_, pen_);
        // With a transparent background the gaps in the hatch and in a dashed pen stay unpainted.
        // A selection by position keeps the mode the device context already has.
        if (byID) gdi::SetBkMode(hdc_, gdi::TRANSPARENT);
        hollow_ = layer.Fill()->Style() == mplFSTransparant;
        // The hollow brush is a stock object that was not created here; hollow_ keeps the
        // destructor from deleting it.
        brush_ = hollow_ ? gdi::GetStockObject(gdi::HOLLOW_BRUSH) : gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, color);
        gdi::SelectObject(hdc_, brush_);
    }
    ~Highlight()
    {
        // Must come before the deletes: it puts the caller's pen and brush back, and GDI objects
        // must not be deleted while selected.
        gdi::RestoreDC(hdc_, -1);
        if (oldRop_) gdi::SetROP2(hdc_, oldRop_);
        if (pen_) gdi::DeleteObject(pen_);
        if (brush_ && !hollow_) gdi::DeleteObject(brush_);
    }
    Highlight(const Highlight&) = delete;
    Highlight& operator=(const Highlight&) = delete;

    // Draws vector i of the file when its index rectangle meets the view;
    // a damaged vector is skipped.
    void draw(TDevice& device, const MplFile& file, const TMPLHeader& header, const MplIndexEntry& e)
    {
        const bool mvl4 = isMVL4(header);
        // After the mapping the window is in the file's integer coordinates, so the entry can be
        // compared directly, before any of the vector's data is read.
        if (!RectsOverlapLong(e.IntExtent, device.Window)) return;
        const int32_t type = vectorTypeOf(e, mvl4);
        if (type == 1) {
            // A point's coordinates are in its index entry, so it becomes one section with one
            // point and no data is read.
            sections_.assign(1, 1);
            points_.assign(1, POINTAPI{e.IntExtent.xMin, e.IntExtent.yMin});
        } else {
            readVectorData(file, header, e, sections_, points_);
        }
        DrawMPLVector(device, symbol_, sx_, sy_, type, sections_, points_, !mvl4);
    }

private:
    int32_t hdc_;
    double sx_ = 0, sy_ = 0;
    int32_t oldRop_ = 0, pen_ = 0, brush_ = 0;
    bool hollow_ = false;
    TVectorSymbol symbol_;
    // Members rather than locals, so that the vectors of one highlight share the same buffers.
    std::vector<int32_t> sections_;
    std::vector<POINTAPI> points_;
};

bool knownGeneration(const TMPLHeader& h) { return h.Tag == QLatin1String("MVL4.0") || h.Tag == QLatin1String("MPL3.0"); }

// Opens the file, maps the device for it and runs `body` with the
// highlight's device objects; nothing is drawn for a file that cannot be
// opened, lies outside the view or is of another generation.
template <class F>
void withHighlight(TDevice& Device, CVectorLayer& Layer, const QString& file, int32_t Color, int32_t Weight, bool byID,
                   F&& body)
{
    passOver([&] {
        TMPLHeader header;
        QString version;
        const auto mpl = OpenMPLFile(file, version, header);
        if (!mpl) return;
        // A constructor has no result, so Highlight reports through this flag whether the mapping
        // succeeded.
        bool mapped = false;
        // Declared after the file and header, so it goes first, and the device context is restored
        // before passOver ends, also when the body raises.
        Highlight h(Device, Layer, Color, Weight, byID, header, mapped);
        if (!mapped || !knownGeneration(header)) return;
        body(h, *mpl, header, isMVL4(header));
    });
}

} // namespace

void DrawMPLSelection(TDevice& Device, CVectorLayer& Layer, int32_t TileIndex, int32_t NrSelected,
                      const std::vector<int32_t>& Selection, int32_t Color, int32_t Weight)
{
    QString file;
    // A tile index outside 1..TilesCount means the layer's own file: with three tiles both 0 and 4
    // end up there.
    if (TileIndex < 1 || Layer.TilesCount() < 1 || TileIndex > Layer.TilesCount())
        file = Layer.ConvertedFileExists() ? Layer.ConvertedFilename() : Layer.Filename();
    else
        file = Layer.TilesFileName(TileIndex);
    withHighlight(Device, Layer, file, Color, Weight, false,
                  [&](Highlight& h, const MplFile& mpl, const TMPLHeader& header, bool mvl4) {
                      // Limits the count to what is there: -1 becomes 0, and 5 with three entries
                      // becomes 3. Positions should be distinct, since one listed twice is drawn
                      // twice and the exclusive-or removes it again.
                      const int32_t n = std::min<int64_t>(std::max(NrSelected, 0), int64_t(Selection.size()));
                      for (int32_t i = 0; i < n; ++i)
                          passOver([&] { h.draw(Device, mpl, header, mpl.indexEntry(header, mvl4, Selection[size_t(i)])); });
                  });
}

void DrawMPLSelectionByID(TDevice& Device, CVectorLayer& Layer, const QString& FileName, const QString& ID,
                          int32_t Color, int32_t Weight)
{
    // Normalized once, outside the loop. An ID of blanks becomes empty and then matches vectors
    // whose own ID is empty.
    const QString key = ID.trimmed().toLower();
    withHighlight(Device, Layer, FileName, Color, Weight, true,
                  [&](Highlight& h, const MplFile& mpl, const TMPLHeader& header, bool mvl4) {
                      if (header.Count < 0) return;
                      // The whole index must lie in the file.
                      mpl.at(header.IndexOffset,
                             int64_t(header.Count) * (mvl4 ? kMVL4IndexEntrySize : kMPL3IndexEntrySize));
                      for (int32_t i = 1; i <= header.Count; ++i) {
                          passOver([&] {
                              const MplIndexEntry e = mpl.indexEntry(header, mvl4, i);
                              // Tested before the ID is read, so vectors out of view cost only
                              // their index entry. draw repeats the test because selection by
                              // position relies on it there.
                              if (!RectsOverlapLong(e.IntExtent, Device.Window)) return;
                              if (vectorIDAt(mpl, header, i).trimmed().toLower() != key) return;
                              h.draw(Device, mpl, header, e);
                          });
                      }
                  });
}

bool DrawSelectionByID(TDevice& Device, CVectorLayer& Layer, const QString& ID, int32_t XORColor, int32_t XORWeight)
{
    bool result = false;
    switch (Layer.LayerType()) {
    case mplLTVectorMPL:
    case mplLTVectorGIS:
        // The own-format highlight answers nothing (False).
        if (Layer.TilesCount() < 1) {
            const QString file = Layer.ConvertedFileExists() ? Layer.ConvertedFilename() : Layer.Filename();
            DrawMPLSelectionByID(Device, Layer, file, ID, XORColor, XORWeight);
        } else {
            for (int32_t i = 1; i <= Layer.TilesCount(); ++i)
                DrawMPLSelectionByID(Device, Layer, Layer.TilesFileName(i), ID, XORColor, XORWeight);
        }
        break;
    case mplLTVectorSHP:
        // Tile index 0 stands for a shape layer without tiles; the tiles themselves count from 1.
        if (Layer.TilesCount() < 1) result = DrawShapeSelectionByID(Device, Layer, 0, ID, XORColor, XORWeight);
        else
            for (int32_t i = 1; i <= Layer.TilesCount(); ++i)
                result = DrawShapeSelectionByID(Device, Layer, i, ID, XORColor, XORWeight);
        break;
    // Other layer types draw nothing and leave the result False.
    default: break;
    }
    return result;
}
