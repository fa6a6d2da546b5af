// The map document's selection: highlights turned over with exclusive-or,
// clearing, selection by identifier and by a point on the map.
#include "gdi/Gdi.h"
#include "map/document/GridSelection.h"
#include "map/document/Map.h"
#include "map/document/MapDraw.h"
#include "map/document/SelectionLayers.h"
#include "map/document/Snapshots.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Variant.h"


using namespace ovnMap;

namespace {

// What one hit test found, and on which layer.
struct Hit : SelectionHit {
    // Not owned; stays null until walk reports a hit.
    ILayer* layer = nullptr;
};

// A vector layer names the kind it is selected as, which may differ from its LayerType; other
// layers are taken at their LayerType.
int32_t effectiveKind(ILayer* layer)
{
    if (auto* v = dynamic_cast<VectorSelectionLayer*>(layer)) return v->SelectionKind();
    return layer->LayerType();
}

// Text that is no number, or too large for 32 bits, raises here; SelectionInvert passes over those
// conversion errors for a stored cell identifier.
int32_t wholeNumber(const QString& text)
{
    return vb::CLng(vb::CDbl(vb::Variant(text)));
}

// A grid cell "column_row" inverted on the map's device.
void invertCell(CMap& map, GridSelectionLayer& grid, const QString& id)
{
    // "12_5" gives column 12 and row 5. An identifier without an underscore draws nothing and
    // raises nothing.
    const int cut = id.indexOf('_');
    if (cut < 0) return;
    vb::Array<int32_t> cols(1, 1), rows(1, 1);
    cols(1) = wholeNumber(id.left(cut));
    rows(1) = wholeNumber(id.mid(cut + 1));
    grid.SelectCellsByArray(cols, rows, true, map.Device().hDC, 0);
}

// The highlight of one record on a layer (the same call takes it off).
void highlight(CMap& map, ILayer* layer, bool byID, int32_t tile, int32_t vectorIndex, const QString& id)
{
    if (!layer) return;
    const int32_t k = effectiveKind(layer);
    auto* vector = dynamic_cast<VectorSelectionLayer*>(layer);
    // Kind and interface must both fit; a layer of another kind falls through to the grid test or
    // is left undrawn.
    if ((k == mplLTVectorMPL || k == mplLTVectorSHP) && vector) {
        // A record selected by identifier may carry no tile or vector index, as those of
        // SelectByID do, so only its identifier can find it again.
        if (byID) vector->InvertByID(map.Device(), id, map.XORColor(), map.XORWeight());
        else vector->InvertRecord(map.Device(), tile, vectorIndex, map.XORColor(), map.XORWeight());
    } else if (k == mplLTGrid) {
        if (auto* grid = dynamic_cast<GridSelectionLayer*>(layer)) invertCell(map, *grid, id);
    }
}

// Map units per pixel: a span of 500 over 250 pixels gives 2. A zero width raises error 11 instead
// of letting an infinite ratio reach the hit test.
double ratio(double span, double pixels)
{
    if (pixels == 0) vb::raise(vb::err::DivisionByZero);
    return span / pixels;
}

// Runs the hit test of one layer; true on a hit.
bool testLayer(CMap& map, ILayer* layer, double x, double y, bool all, Hit& hit, double v, double f)
{
    const int32_t k = effectiveKind(layer);
    if (k == mplLTVectorMPL || k == mplLTVectorSHP) {
        auto* vector = dynamic_cast<VectorSelectionLayer*>(layer);
        // A layer that reports a vector kind without the selection interface counts as a miss.
        return vector && vector->HitTestAt(x, y, all, map.Device().hDC, v, f, hit);
    }
    if (k == mplLTGrid) {
        auto* grid = dynamic_cast<GridSelectionLayer*>(layer);
        int32_t col = 0, row = 0, tile = 0;
        if (!grid || !grid->FindCellExt(x, y, col, row, tile)) return false;
        hit.TileIndex = tile;
        // Column 5 in row 3 becomes "5_3", the form invertCell splits again. On a grid of 100
        // columns its cell number is (3 - 1) * 100 + 5 = 205.
        hit.VectorID[0] = QString::number(col) + '_' + QString::number(row);
        // A grid of more than 2^31 cells has cell numbers that no selection
        // record can hold: 6 (overflow) rather than a wrapped number.
        hit.VectorIndex[0] = vb::toInt32Checked((int64_t(row) - 1) * grid->Cols() + col);
        hit.VectorType[0] = 0;
        double value = 0;
        // A cell without a value still counts as a hit; only its name stays empty.
        hit.VectorName[0] = grid->SelectionCellValue(col, row, tile, value)
                                ? QStringLiteral("Value: ") + QString::number(value, 'g', 15)
                                : QString();
        hit.Extent = {};
        hit.count = 1;
        return true;
    }
    return false;
}

// The layer walk of both point selections.
bool walk(CMap& map, double x, double y, bool all, int32_t& LayerIndex, Hit& hit)
{
    // Must come first: the ratios and the view test below read the extents this copies from the
    // display.
    DisplayToDevice(*map.Display(), map.Device());
    const double zoom = map.ZoomFactor();
    const TDevice& d = map.Device();
    const double span = d.ZoomExtent.xMax - d.ZoomExtent.xMin;
    const double v = ratio(span, double(d.ViewPort.xMax) - d.ViewPort.xMin);
    const double f = ratio(span, double(d.Frame.xMax) - d.Frame.xMin);
    const auto layers = map.Layers();
    // With LayerIndex 0 and four layers the walk tests 4, 3, 2, 1 and stops at the first hit; with
    // LayerIndex 3 it tests layer 3 alone. With no layers, first is 0 and last is 1, so the loop
    // does not run.
    const int32_t first = LayerIndex >= 1 ? LayerIndex : layers->Count();
    const int32_t last = LayerIndex >= 1 ? LayerIndex : 1;
    for (int32_t i = first; i >= last; --i) {
        const auto layer = layers->Item(i);
        if (!layer->Selectable()) continue;
        // The flag lifts only the visibility test; a layer that is not selectable or not in view
        // is still skipped.
        if (!all && !layer->Visible()) continue;
        if (!IsLayerInView(map.FullExtent().get(), zoom, layer->ZoomRange().get(), d.ZoomExtent)) continue;
        if (testLayer(map, layer.get(), x, y, all, hit, v, f)) {
            hit.layer = layer.get();
            // Written only on a hit: after a miss the caller's index is as it was passed in.
            LayerIndex = i;
            return true;
        }
    }
    return false;
}

CSelections& selectionsOf(CMap& map)
{
    if (!map.Selections()) vb::raise(vb::err::ObjectVariableNotSet);
    return *map.Selections();
}

} // namespace

// Turns the highlight of each record over, so a second call on the same picture takes off what the
// first one drew. True means that there were records, not that something was drawn.
bool CMap::SelectionInvert()
{
    if (!Selections_ || Selections_->Count() == 0) return false;
    const int32_t n = Selections_->Count();
    for (int32_t i = 1; i <= n; ++i) {
        const auto record = Selections_->Item(i);
        // Tested before the record's layer pointer is used, since the index may lie beyond the
        // layers now in the map.
        if (record->LayerIndex() > Layers_->Count()) continue;
        // A record whose cell identifier is no "column_row" pair is passed
        // over: ending here would leave the later highlights out of step.
        try {
            highlight(*this, record->Layer(), record->ByID(), record->TileIndex(), record->VectorIndex(),
                      record->VectorID());
        } catch (const vb::Error& e) {
            // Only bad cell identifiers are forgiven; other errors end the loop and reach the
            // caller.
            if (e.number() != vb::err::TypeMismatch && e.number() != vb::err::Overflow) throw;
        }
    }
    return true;
}

void CMap::ClearSelection()
{
    if (!Selections_ || Selections_->Count() == 0) return;
    // The highlights have to come off while the records still exist, because they alone tell what
    // was drawn.
    SelectionInvert();
    DisplayToDevice(*Display_, Device_);
    // From the back, so that a removal does not shift the indexes still to come.
    for (int32_t i = Selections_->Count(); i >= 1; --i) Selections_->Remove(i);
    // One event with zeros and empty texts stands for the whole selection, not one event per
    // record.
    VectorUnselected(0, 0, 0, QString(), QString());
}

// Builds the record from the identifier alone without looking it up, so a returned record does not
// prove that the layer holds such a vector. Blank identifiers, index 0 and an index past the last
// layer give null.
std::shared_ptr<CSelection> CMap::SelectByID(const QString& ID, int32_t LayerIndex, bool AddToCollection,
                                             bool DrawInvertSelect)
{
    if (ID.trimmed().isEmpty() || LayerIndex == 0 || LayerIndex > Layers_->Count()) return nullptr;
    auto record = std::make_shared<CSelection>();
    record->setByID(true);
    record->setLayerIndex(LayerIndex);
    record->setVectorID(ID);
    record->setLayer(Layers_->Item(LayerIndex).get());
    // The new record is added in both cases; the flag decides whether the earlier ones stay beside
    // it.
    if (!AddToCollection) selectionsOf(*this).Clear();
    selectionsOf(*this).Add(record);
    if (DrawInvertSelect) {
        ILayer* layer = Layers_->Item(LayerIndex).get();
        if (auto* vector = dynamic_cast<VectorSelectionLayer*>(layer))
            vector->InvertByID(Device_, ID, XORColor_, XORWeight_);
        else if (auto* grid = dynamic_cast<GridSelectionLayer*>(layer))
            invertCell(*this, *grid, ID);
    }
    return record;
}

// Tests the point, then either takes an already selected vector out again or builds a record,
// offers it to the host through VectorSelectionBegin, and only then stores and highlights it.
// LayerIndex goes in as the layer to test (0 for all) and comes back as the layer hit.
std::shared_ptr<CSelection> CMap::SelectByPoint(double x, double y, bool ByID, int32_t Shift, int32_t& LayerIndex,
                                                bool AddToCollection, bool DrawInvertSelect)
{
    Hit hit;
    const bool found = walk(*this, x, y, false, LayerIndex, hit);
    const QString id = hit.VectorID[0], name = hit.VectorName[0];
    const int32_t index = hit.VectorIndex[0];
    if (AddToCollection) {
        // Shift 1 or 2 keeps the selection and toggles the vector hit; with other values the old
        // selection is cleared first, even when the point hits nothing.
        if (Shift == 1 || Shift == 2) {
            CSelections& selections = selectionsOf(*this);
            const int32_t n = selections.Count();
            for (int32_t j = 1; j <= n && found; ++j) {
                const auto r = selections.Item(j);
                if (r->Layer() != hit.layer || r->VectorID().compare(id.trimmed(), Qt::CaseInsensitive) != 0) continue;
                // A record made by identifier matches on the identifier alone, while one made by
                // index must also have the same vector index, as several vectors may share an
                // identifier.
                if (!r->ByID() && r->VectorIndex() != index) continue;
                selections.Remove(j);
                // Uses the record's own values, not those of the new hit, so that the exclusive-or
                // covers exactly what was drawn. The shared pointer keeps the record alive after
                // its removal.
                if (DrawInvertSelect) highlight(*this, hit.layer, r->ByID(), r->TileIndex(), r->VectorIndex(), r->VectorID());
                VectorUnselected(LayerIndex, hit.TileIndex, index, id, name);
                return nullptr;
            }
        } else {
            ClearSelection();
        }
    }
    if (!found) return nullptr;
    auto record = std::make_shared<CSelection>();
    record->setLayerIndex(LayerIndex);
    record->setTileIndex(hit.TileIndex);
    record->setVectorIndex(index);
    record->setVectorID(id);
    record->setVectorName(name);
    record->setVectorType(hit.VectorType[0]);
    record->setLayer(hit.layer);
    record->FullExtent()->setxMin(hit.Extent.xMin);
    record->FullExtent()->setxMax(hit.Extent.xMax);
    record->FullExtent()->setyMin(hit.Extent.yMin);
    record->FullExtent()->setyMax(hit.Extent.yMax);
    record->setByID(ByID);
    bool cancel = false;
    VectorSelectionBegin(LayerIndex, hit.TileIndex, index, id, name, cancel);
    // A cancel leaves no record and no new highlight, but a clearing done above is not undone.
    if (cancel) return nullptr;
    if (AddToCollection) selectionsOf(*this).Add(record);
    // Drawn even when the record is not stored; SelectionInvert then does not know of this
    // highlight.
    if (DrawInvertSelect) highlight(*this, hit.layer, ByID, hit.TileIndex, index, id);
    VectorSelectionFinished(LayerIndex, hit.TileIndex, index, id, name);
    return record;
}

// Selects everything the hit test reports at the point on the first layer hit, hidden layers
// included, and returns the number of records. It draws no highlight and raises no selection
// events for the new records.
int32_t CMap::SelectByPointExt(double x, double y, int32_t& LayerIndex)
{
    ClearSelection();
    Hit hit;
    if (!walk(*this, x, y, true, LayerIndex, hit)) return 0;
    // The hit's arrays run in parallel from 0, so entry i of each describes the same vector; tile
    // and layer are common to all.
    for (int32_t i = 0; i < hit.count; ++i) {
        auto record = std::make_shared<CSelection>();
        record->setLayerIndex(LayerIndex);
        record->setTileIndex(hit.TileIndex);
        record->setVectorIndex(hit.VectorIndex[size_t(i)]);
        record->setVectorID(hit.VectorID[size_t(i)]);
        record->setVectorName(hit.VectorName[size_t(i)]);
        record->setVectorType(hit.VectorType[size_t(i)]);
        record->setLayer(hit.layer);
        selectionsOf(*this).Add(record);
    }
    return hit.count;
}
