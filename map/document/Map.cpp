/*
 * Builds a map with its parts, keeps them consistent while layers come and go, and draws or prints
 * the layers. Changes in the layer collection arrive through five connections, whose handlers
 * adjust the view, the selections and the data sets before the map raises its own events. The
 * dialog call-backs rely on StoreSettings having been called earlier, so that RestoreSettings has
 * something to return to. Both drawing entry points go through DrawLayers, which fills Device_ and
 * reports layer errors through the library's pending error.
 */
#include "map/document/Map.h"

#include "gdi/Gdi.h"
#include "map/document/Extents.h"
#include "map/document/Labels.h"
#include "map/document/MapDraw.h"
#include "map/document/Snapshots.h"
#include "map/objects/ValueObject.h"
#include "vb/Conversion.h"

#include <cmath>

void InitMap(CMap& map)
{
    map.setBackColor(0xFFFFFF);
    map.setBackStyle(-1);
    map.setBorderStyle(0);
    map.setCaption(QString());
    // Zero makes ZoomFactor treat the coordinates as degrees.
    map.setUnitMeter(0);
    map.setValid(true);
    map.setVisible(true);
    map.setXORColor(0x808080);
    InitFont(*map.Font());
}

void InitVectorLayer(ILayer& layer)
{
    layer.setVisible(true);
    layer.setSelectable(true);
    layer.setInLegend(true);
}

// The parts are made first because InitMap already dereferences the font.
CMap::CMap()
{
    Display_ = std::make_shared<CDisplay>();
    Font_ = std::make_shared<CFont>();
    FullExtent_ = std::make_shared<CExtent>();
    Legends_ = std::make_shared<CLegends>();
    Window_ = std::make_shared<CWindow>();
    ZoomExtent_ = std::make_shared<CExtent>();
    Version_ = std::make_shared<CVersion>();
    DataSets_ = std::make_shared<CDataSets>();
    Selections_ = std::make_shared<CSelections>();
    Layers_ = std::make_shared<CLayers>();
    connectLayers();
    Layers_->setMap(this);
    ovnMap::allocateDrawBuffers();
    // A failed registration does not stop the map from being made.
    ovnMap::passOver([&] { Version_->Register(ovnMap::App()); });
    InitMap(*this);
    // The order counts: LoadData puts the data description into the caption of the first box.
    const struct {
        const char* section;
        const char* caption;
    } boxes[] = {{"[Legend]", "Legend"}, {"[Title]", "Title"}, {"[Info]", "Info"}};
    for (const auto& b : boxes) {
        auto box = std::make_shared<CLegend>();
        box->setSection(QString::fromLatin1(b.section));
        box->setCaption(QString::fromLatin1(b.caption));
        Legends_->Add(box);
    }
    DataSets_->setMap(this);
}

CMap::~CMap()
{
    // An exception leaving a destructor would end the program, so errors of this clean-up are
    // swallowed.
    try {
        if (DataSets_) DataSets_->setMap(nullptr);
        if (Selections_) Selections_->Clear();
    } catch (...) {
    }
    // The connected handlers capture this map, so they must be gone before it is. The collection
    // may live on with a host.
    disconnectLayers();
    // A collection that already belongs to another map keeps its link.
    if (Layers_ && Layers_->Map() == this) {
        // Layers a host still holds keep no link to a map that is gone.
        for (const auto& layer : Layers_->NewEnum())
            if (auto* l = dynamic_cast<LayerBase*>(layer.get()); l && l->Map() == this) l->setMap(nullptr);
        Layers_->setMap(nullptr);
    }
}

// Each slot of connections_ must stand for the same event here and in disconnectLayers.
void CMap::connectLayers()
{
    if (!Layers_) return;
    connections_[0] = Layers_->Added.connect([this](const QString& f, const QString& k) { onAdded(f, k); });
    connections_[1] = Layers_->BeforeRemove.connect(
        [this](const std::shared_ptr<ILayer>& l, const QString& f, const QString& k) { onBeforeRemove(l, f, k); });
    connections_[2] = Layers_->Removed.connect([this](const QString&, const QString&) { LayerRemoved(); });
    connections_[3] = Layers_->FileNotFound.connect([this](const QString& f, QString& n) { onFileNotFound(f, n); });
    connections_[4] = Layers_->ReOrdered.connect([this] { onReOrdered(); });
}

void CMap::disconnectLayers()
{
    if (!Layers_) return;
    Layers_->Added.disconnect(connections_[0]);
    Layers_->BeforeRemove.disconnect(connections_[1]);
    Layers_->Removed.disconnect(connections_[2]);
    Layers_->FileNotFound.disconnect(connections_[3]);
    Layers_->ReOrdered.disconnect(connections_[4]);
}

void CMap::setLayers(const std::shared_ptr<CLayers>& v)
{
    // Has to run before the assignment, since disconnectLayers works on the current Layers_. With
    // a null v nothing is connected.
    disconnectLayers();
    Layers_ = v;
    connectLayers();
}

void CMap::IMap_setLayers(const std::shared_ptr<ILayers>& v) { setLayers(ovnMObj::requireOwn<CLayers>(v)); }
void CMap::IMap_setFullExtent(const std::shared_ptr<IExtent>& v) { FullExtent_ = ovnMObj::requireOwn<CExtent>(v); }

// Takes the ground length of one pixel's diagonal at the centre of the view, in metres, and
// divides it by 0.00028. With a frame 1000 by 500, an extent 10000 by 5000 and UnitMeter 1, the
// steps are 10 and 10, d is about 14.14 and the result about 50508.
double CMap::ZoomFactor()
{
    double W = 0, H = 0, cx = 0, cy = 0, px = 0, py = 0, d = 0;
    // Each step that fails is passed over with its quantities left at zero.
    ovnMap::passOver([&] {
        const auto F = Display_->Frame();
        W = double(F->xMax()) - F->xMin();
        H = double(F->yMax()) - F->yMin();
    });
    const auto Z = Display_->ZoomExtent();
    ovnMap::passOver([&] {
        cx = (Z->xMin() + Z->xMax()) / 2;
        px = cx - vb::Div(Z->xMax() - Z->xMin(), W);
    });
    ovnMap::passOver([&] {
        cy = (Z->yMin() + Z->yMax()) / 2;
        py = cy + vb::Div(Z->yMax() - Z->yMin(), H);
    });
    ovnMap::passOver([&] {
        if (UnitMeter_ != 0) {
            const double dx = (px - cx) * UnitMeter_, dy = (py - cy) * UnitMeter_;
            d = vb::checkFinite(std::sqrt(dx * dx + dy * dy));
        } else {
            // Coordinates in degrees: k turns them into radians, and the haversine formula gives
            // the distance on a sphere. The min keeps a rounding excess above 1 from making asin
            // return NaN.
            const double k = 0.0174532925199433;
            const double dLat = (py - cy) * k, dLon = (px - cx) * k;
            const double a = std::pow(std::sin(dLat / 2), 2) + std::cos(cy * k) * std::cos(py * k) * std::pow(std::sin(dLon / 2), 2);
            d = vb::checkFinite(12754000 * std::asin(std::min(1.0, std::sqrt(a))));
        }
    });
    return d / 0.00028;
}

// Returns -1 for success and 0 for failure. An error from the reader does not reach the caller as
// an exception but is left pending.
int32_t CMap::LoadMap(const QString& newFilename)
{
    // Set before reading, because the reader receives the map and no file name.
    Filename_ = newFilename;
    // The layers kept unavailable belong to the document they were read from.
    ClearUnavailableLayers();
    // While this is set, onAdded does nothing, so layers read from the document neither change the
    // view nor rebox the map one by one.
    loading_ = true;
    const auto& io = ovnMap::mapDocumentIO();
    bool ok = false;
    try {
        ok = io.ReadMap ? io.ReadMap(*this, IgnoreDataThematic_) : false;
    } catch (const vb::Error& e) {
        ovnMap::setPendingError(e);
        ok = false;
    }
    Valid_ = ok;
    loading_ = false;
    return Valid_ ? -1 : 0;
}

bool CMap::SaveMap(const QString& Filename)
{
    // Without an installed writer the result is false.
    const auto& io = ovnMap::mapDocumentIO();
    return io.WriteMap ? io.WriteMap(Filename, *this) : false;
}

void CMap::Rebox() { ReboxMap(*this); }

std::vector<std::shared_ptr<UnavailableLayer>> CMap::UnavailableLayers() const
{
    std::vector<std::shared_ptr<UnavailableLayer>> out;
    for (const auto& layer : Layers_->NewEnum())
        if (auto kept = std::dynamic_pointer_cast<UnavailableLayer>(layer)) out.push_back(std::move(kept));
    return out;
}

void CMap::ClearUnavailableLayers()
{
    // Runs from the end, because a removal shifts the positions behind it.
    for (int32_t i = Layers_->Count(); i >= 1; --i)
        if (ovnMap::isUnavailable(Layers_->Item(i).get())) Layers_->Remove(i);
}

void CMap::onAdded(const QString&, const QString&)
{
    if (loading_) return;
    // The first layer with an extent (the others, if any, are unavailable
    // ones) gives the view.
    std::shared_ptr<ILayer> only;
    int32_t shown = 0;
    for (const auto& layer : Layers_->NewEnum())
        if (!ovnMap::isUnavailable(layer.get())) ++shown, only = layer;
    // Further layers leave the view as it is.
    if (shown == 1) {
        ovnMap::passOver([&] {
            const auto e = only->FullExtent();
            double xMin = e->xMin(), yMin = e->yMin(), xMax = e->xMax(), yMax = e->yMax();
            WidenZeroSize(xMin, xMax); // a layer of one point
            WidenZeroSize(yMin, yMax);
            // A separate extent, so that the map's view and the layer's own extent can change
            // independently. It is assigned last: an error on the way keeps the previous view.
            auto copy = std::make_shared<CExtent>();
            copy->setxMin(xMin);
            copy->setyMin(yMin);
            copy->setxMax(xMax);
            copy->setyMax(yMax);
            ZoomExtent_ = copy;
        });
    }
    Rebox();
}

// Drops what refers to the layer: selections by comparing the layer pointer, the data set by the
// layer's key. The two steps are separate, so a failure in one does not prevent the other.
void CMap::onBeforeRemove(const std::shared_ptr<ILayer>& layer, const QString&, const QString& Key)
{
    ovnMap::passOver([&] {
        if (Selections_ && Selections_->Count() > 0)
            for (int32_t i = Selections_->Count(); i >= 1; --i)
                if (Selections_->Item(i)->Layer() == layer.get()) Selections_->Remove(i);
    });
    ovnMap::passOver([&] {
        if (DataSets_ && DataSets_->Count() > 0 && DataSets_->Exists(Key)) DataSets_->Remove(Key);
    });
    // A failed clean-up is not to count as an error of the removal. An error pending from earlier
    // is cleared as well.
    ovnMap::clearPendingError();
}

void CMap::onFileNotFound(const QString& Filename, QString& newFilename)
{
    // Once the host has chosen to cancel all, it is not asked about further files while the flag
    // is set.
    if (layerFileCancelAll_) return;
    bool cancelAll = layerFileCancelAll_;
    LayerFileNotFound(Filename, newFilename, cancelAll);
    layerFileCancelAll_ = cancelAll;
}

// Selections and data sets get their new layer positions before LayersReordered is raised, so its
// handlers already see matching indices.
void CMap::onReOrdered()
{
    ovnMap::passOver([&] {
        for (int32_t i = 1; i <= Layers_->Count(); ++i) {
            const auto layer = Layers_->Item(i);
            for (const auto& s : Selections_->NewEnum())
                if (s->Layer() == layer.get()) s->setLayerIndex(i);
            const QString key = layer->Key();
            if (DataSets_->Exists(key)) DataSets_->Item(key)->setLayerIndex(i);
        }
    });
    LayersReordered();
}

void CMap::RaiseLayerDrawTileBegin(int32_t hDC, int32_t TileIndex, bool Printing, bool& Cancel)
{
    LayerDrawTileBegin(hDC, 0, TileIndex, Printing, Cancel);
}
void CMap::RaiseLayerLoadStart(const QString& Filename, int32_t TileCount, bool& Cancel)
{
    LayerLoadStart(Filename, TileCount, Cancel);
}
void CMap::RaiseLayerLoadProgress(const QString& TileName, int32_t TileIndex, int32_t TileCount, bool& Cancel)
{
    LayerLoadProgress(TileName, TileIndex, TileCount, Cancel);
}
void CMap::RaiseLayerLoadFinish(const QString& Filename, int32_t TileCount) { LayerLoadFinish(Filename, TileCount); }

void CMap::RaiseLayerDataFileNotFound(const QString& Filename, QString& newFilename)
{
    // Has a flag of its own, so cancelling the questions about layer files does not silence those
    // about data files.
    if (dataFileCancelAll_) return;
    bool cancelAll = dataFileCancelAll_;
    LayerDataFileNotFound(Filename, newFilename, cancelAll);
    dataFileCancelAll_ = cancelAll;
}

// Copies the map's presentation settings and has the layers and legends do the same. The zoom
// extent and the thematic flag are not part of it, so cancelling the dialog does not bring them
// back.
bool CMap::StoreSettings()
{
    store_.BackColor = BackColor_;
    store_.BackStyle = BackStyle_;
    store_.BorderStyle = BorderStyle_;
    store_.Caption = Caption_;
    store_.Filename = Filename_;
    StoreFont(*ovnMObj::requirePart(Font_), store_.Font);
    store_.Tag = Tag_;
    store_.UnitMeter = UnitMeter_;
    store_.Visible = Visible_;
    if (Layers_) Layers_->Store();
    if (Legends_) Legends_->Store();
    return true;
}

bool CMap::RestoreSettings()
{
    BackColor_ = store_.BackColor;
    BackStyle_ = store_.BackStyle;
    BorderStyle_ = store_.BorderStyle;
    Caption_ = store_.Caption;
    Filename_ = store_.Filename;
    RestoreFont(store_.Font, *ovnMObj::requirePart(Font_));
    Tag_ = store_.Tag;
    UnitMeter_ = store_.UnitMeter;
    Visible_ = store_.Visible;
    if (Layers_) Layers_->Restore();
    if (Legends_) Legends_->Restore();
    return true;
}

void CMap::RaiseMapSettingsApply(bool& MapNeedsRedraw)
{
    MapSettingsApply(MapNeedsRedraw);
    // The handler may change the flag it was given; its final value is what the map keeps.
    NeedsRedraw_ = MapNeedsRedraw;
}

void CMap::RaiseMapSettingsOK(bool& MapNeedsRedraw)
{
    MapSettingsOK(MapNeedsRedraw);
    NeedsRedraw_ = MapNeedsRedraw;
}

int32_t CMap::IDialogCallBack_DoApply(bool Changed)
{
    if (Layers_) Layers_->RemoveStore();
    if (Legends_) Legends_->RemoveStore();
    bool redraw = Changed;
    RaiseMapSettingsApply(redraw);
    // Taken after the event, so a later Cancel returns to the state just applied, including what
    // the handler changed.
    StoreSettings();
    Rebox();
    return 0;
}

int32_t CMap::IDialogCallBack_DoCancel(bool)
{
    // Comes before the event, so handlers see the old settings again.
    RestoreSettings();
    MapSettingsCancel();
    return 0;
}

// Unlike DoApply, stores no new copy of the settings.
int32_t CMap::IDialogCallBack_DoOK(bool Changed)
{
    if (Layers_) Layers_->RemoveStore();
    if (Legends_) Legends_->RemoveStore();
    bool redraw = Changed;
    RaiseMapSettingsOK(redraw);
    Rebox();
    return 0;
}

// ---- drawing and printing ----------------------------------------------------

namespace {
// Returns a device context to the state saved at the start of a pass, also
// when an error leaves the pass.
struct SavedState {
    int32_t hdc;
    bool saved;
    // SaveDC returns 0 on failure, and then there is nothing to restore; -1 in RestoreDC means the
    // state saved last.
    explicit SavedState(int32_t h) : hdc(h), saved(gdi::SaveDC(h) != 0) {}
    ~SavedState()
    {
        if (saved) gdi::RestoreDC(hdc, -1);
    }
};
} // namespace

bool CMap::DrawMap(int32_t StartLayer)
{
    // An end of 0 stands for the last layer.
    int32_t end = 0;
    return DrawMap(StartLayer, end);
}

bool CMap::DrawMap(int32_t StartLayer, int32_t& EndLayer)
{
    // A pass can be split over several calls. A call with both numbers set, such as 4 and 6,
    // continues with the label edges collected so far; a 0 in either starts afresh.
    if (StartLayer == 0 || EndLayer == 0) ovnMap::ClearLabelEdges();
    if (!Display_ || !Display_->Valid() || Display_->hDC() == 0) return false;
    // An error left over from before this pass does not fail it.
    ovnMap::clearPendingError();
    {
        // The inner block ends before the pending error is checked, so both contexts are back in
        // their saved state on either result.
        SavedState persistent(Display_->hDC());
        SavedState nonPersistent(Display_->hDcNonPersistent());
        // With five layers, start 3 and end 2 give an end of 5, which the caller gets back.
        if (EndLayer == 0 || EndLayer < StartLayer) EndLayer = Layers_ ? Layers_->Count() : 0;
        bool cancel = false, printing = false;
        MapDrawBegin(Display_->hDC(), cancel, printing);
        // A cancelled pass draws nothing and does not raise MapDrawFinished, but it does not count
        // as failed.
        if (!cancel) {
            DrawLayers(*Display_, StartLayer, EndLayer, false);
            bool printingAfter = false;
            MapDrawFinished(Display_->hDC(), printingAfter);
        }
    }
    if (ovnMap::pendingError()) {
        ovnMap::clearPendingError();
        return false;
    }
    return true;
}

bool CMap::PrintMap(int32_t hDC, double& xMin, double& yMin, double& xMax, double& yMax, double& vpLeft,
                    double& vpTop, double& vpWidth, double& vpHeight)
{
    SavedState state(hDC);
    // DrawLayers overwrites Device_ with the printer's values. The kept copy returns on any way
    // out, so the map goes on with the device of the screen.
    const TDevice kept = Device_;
    struct PutBack {
        TDevice& device;
        const TDevice& kept;
        ~PutBack() { device = kept; }
    } putBack{Device_, kept};
    CDisplay display;
    if (!display.SetDisplay(xMin, yMin, xMax, yMax, vpLeft, vpTop, vpWidth, vpHeight)) return false;
    display.sethDC(hDC);
    ovnMap::clearPendingError();
    bool cancel = false, printing = true;
    MapDrawBegin(hDC, cancel, printing);
    if (!cancel) {
        int32_t end = Layers_ ? Layers_->Count() : 0;
        DrawLayers(display, 0, end, true);
        bool printingAfter = true;
        MapDrawFinished(display.hDC(), printingAfter);
    }
    if (ovnMap::pendingError()) {
        ovnMap::clearPendingError();
        return false;
    }
    // The caller receives the extent the display holds after printing.
    const auto z = display.ZoomExtent();
    xMin = z->xMin();
    xMax = z->xMax();
    yMin = z->yMin();
    yMax = z->yMax();
    return true;
}

void CMap::DrawLayers(CDisplay& Display, int32_t StartLayer, int32_t& EndLayer, bool Printing)
{
    DisplayToDevice(Display, Device_);
    const int32_t hdc = Device_.hDC;
    gdi::SelectClipRgn(hdc, 0);
    // GDI leaves the right and bottom edge out of a region, hence the + 1: a frame from 0 to 799
    // needs 800 for pixel 799 to be drawn.
    const int32_t rgn = gdi::CreateRectRgn(Device_.Frame.xMin, Device_.Frame.yMin, Device_.Frame.xMax + 1, Device_.Frame.yMax + 1);
    gdi::SelectClipRgn(hdc, rgn);
    // SelectClipRgn works with a copy, so the region can be deleted at once.
    gdi::DeleteObject(rgn);
    // Every pixel position already holds the frame's offset, so the device's
    // own origin stays at the device corner (shifting it by the frame as well
    // would move a frame that is not at 0,0 twice as far).
    gdi::SetViewportOrgEx(hdc, 0, 0);
    int32_t first = vb::toInt16Checked(StartLayer);
    if (first < 1) first = 1;
    const int32_t count = Layers_ ? Layers_->Count() : 0;
    // Goes back to the caller, who learns the last layer considered.
    if (EndLayer > count) EndLayer = count;
    const double zoom = ZoomFactor();
    bool cancel = false;
    const int32_t last = EndLayer;
    for (int32_t i = first; i <= last; ++i) {
        const auto layer = Layers_->Item(i);
        // Layers that are hidden or out of view raise no drawing events.
        if (!layer->Visible()) continue;
        if (!IsLayerInView(FullExtent_.get(), zoom, layer->ZoomRange().get(),
                           Device_.ZoomExtent))
            continue;
        LayerDrawBegin(hdc, i, Printing, cancel);
        // Cancelling at the start of a layer skips that layer; cancelling in LayerDrawFinished
        // ends the loop.
        if (cancel) continue;
        // The layer the pass starts with keeps its classified data. With start 3, layers from 4 on
        // lose theirs before drawing; with start 0 this applies to layer 1 as well.
        if (StartLayer < i)
            if (auto* thematic = dynamic_cast<ThematicLayer*>(layer.get()))
                if (thematic->ThematicDataValid()) thematic->ClearDataClassified();
        // A layer whose file cannot be read whole draws what it can and
        // leaves the error pending: the pass fails, and the trace names the
        // layer's file once (not at every repaint).
        const std::optional<vb::Error> before = ovnMap::pendingError();
        // Emptied so that an error found after Draw belongs to this layer. If the layer draws
        // without one, the earlier error is put back, so DrawMap and PrintMap still report the
        // failure of a layer further down.
        ovnMap::clearPendingError();
        layer->Draw(Device_, Printing, DataThematic_);
        if (const auto failed = ovnMap::pendingError())
            ovnMap::traceLayerOnce(layer, QStringLiteral("draw"),
                                   QStringLiteral("%1: layer \"%2\" (%3) is not drawn whole: error %4: %5")
                                       .arg(ovnMap::Title(), layer->Name(), layer->File())
                                       .arg(failed->number())
                                       .arg(failed->description()));
        else if (before)
            ovnMap::setPendingError(*before);
        LayerDrawFinished(hdc, i, Printing, cancel);
        if (cancel) break;
    }
}
