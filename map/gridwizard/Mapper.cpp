// The map viewer's members and drawing routines: the map document it owns,
// opening and layers, the zoom arithmetic and history, the legend boxes,
// the tools, the rubber box, printing.
#include "map/gridwizard/Mapper.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "gdi/Gdi.h"
#include "map/document/Display.h"
#include "map/document/Map.h"
#include "map/gridwizard/GrWizLib.h"
#include "map/gridwizard/PictureBox.h"
#include "map/gridwizard/Resources.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/Geometry.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cmath>

namespace ovngrwiz {

namespace {

// Whole pixels as the runtime rounded: halves to the even neighbour.
int32_t mapperRound(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

void mapperMessage(const QString& text, const QString& title = {})
{
    forms::MsgBox(text, forms::vbExclamation | forms::vbOKOnly, title);
}

} // namespace

// Builds the widget tree: the frame holds the map picture, which holds the three legend boxes, so
// legend positions are relative to the map. Qt parentage deletes them all with the viewer. The
// frame stays hidden until MapOpen or UpdateMapFrame shows it.
Mapper::Mapper(QWidget* parent) : forms::UserControl(parent)
{
    setObjectName(QStringLiteral("Mapper"));
    fraMap = new QWidget(this);
    fraMap->setObjectName(QStringLiteral("fraMap"));
    fraMap->setAutoFillBackground(true);
    fraMap->hide();
    pctMap = new PictureBox(fraMap);
    pctMap->setObjectName(QStringLiteral("pctMap"));
    pctMap->setBackColor(0xFFFFFF);
    for (int i = 0; i < 3; ++i) {
        auto* box = new PictureBox(pctMap);
        box->setObjectName(QStringLiteral("pctLegend_%1").arg(i));
        // Staggered starting places, at 8, 12 and 16 pixels, until SetupLegendBoxes moves the
        // boxes to their legends' corners.
        box->setGeometry(8 + 4 * i, 8 + 4 * i, 100, 60);
        box->hide();
        pctLegend[static_cast<std::size_t>(i)] = box;
    }
    // The map and the legend boxes share one mouse routine, which is told by its first argument
    // which box the event came from.
    pctMap->setMouseHandler([this](PictureBox* box, PictureBox::MouseKind kind, QMouseEvent* event) {
        boxMouse(box, static_cast<int>(kind), event);
    });
    for (PictureBox* box : pctLegend)
        box->setMouseHandler([this](PictureBox* b, PictureBox::MouseKind kind, QMouseEvent* event) {
            boxMouse(b, static_cast<int>(kind), event);
        });

    mnuMain = new QMenu(QStringLiteral("Popup"), this);
    mnuMain->setObjectName(QStringLiteral("mnuMain_0"));
    const char* captions[6] = {"&Zoom In", "Zoom &Out", "&Move Map", "Zoom &All", "-", "Zoom &Layer"};
    for (int i = 0; i < 6; ++i) {
        QAction* action = mnuMain->addAction(QString::fromLatin1(captions[i]));
        action->setObjectName(QStringLiteral("mnuPopup_%1").arg(i));
        // The separator takes up index 4 like a real entry, so that the number given to
        // mnuPopup_Click stays equal to the place in captions; "Zoom Layer" is 5.
        if (i == 4) action->setSeparator(true);
        mnuPopup[static_cast<std::size_t>(i)] = action;
        forms::on(action, &QAction::triggered, QStringLiteral("mnuPopup_Click"), [this, i] { mnuPopup_Click(i); });
    }
    fileMan_ = std::make_unique<tools::ovnFileMan>();
}

Mapper::~Mapper()
{
    // The handlers capture this, and the map is shared and may outlive the viewer. They have to be
    // taken off before the viewer goes, or a later map event would call into a destroyed object.
    disconnectMap();
    mvarMap.reset();
}

bool Mapper::userMode() const { return Ambient().UserMode; }

// Gives the map or raises the "object variable not set" error, never a null. Some methods call it
// and ignore the result, just to stop early when there is no map.
CMap& Mapper::doc() const
{
    if (!mvarMap) vb::raise(vb::err::ObjectVariableNotSet);
    return *mvarMap;
}

// ---- the document and its events

void Mapper::connectMap()
{
    // The order of this list is a contract with disconnectMap, which takes the connections back by
    // position. An event added here needs its own line there, and the expected count of 6 has to
    // change with it.
    if (!mvarMap) return;
    CMap& m = *mvarMap;
    mapConnections_ = {
        m.LayerDrawFinished.connect([this](int32_t hDC, int32_t layer, bool printing, bool&) {
            mvarMap_LayerDrawFinished(hDC, layer, printing);
        }),
        m.MapDrawFinished.connect([this](int32_t, bool& printing) { mvarMap_MapDrawFinished(printing); }),
        m.MapSettingsApply.connect([this](bool& redraw) { mvarMap_MapSettings(redraw); }),
        m.MapSettingsOK.connect([this](bool& redraw) { mvarMap_MapSettings(redraw); }),
        m.VectorSelectionFinished.connect(
            [this](int32_t, int32_t, int32_t, const QString&, const QString&) { pctMap->Refresh(); }),
        m.VectorUnselected.connect(
            [this](int32_t, int32_t, int32_t, const QString&, const QString&) { pctMap->Refresh(); }),
    };
}

void Mapper::disconnectMap()
{
    // An empty list means that nothing is connected, so calling this twice or before any
    // connectMap does no harm.
    if (mvarMap && mapConnections_.size() == 6) {
        mvarMap->LayerDrawFinished.disconnect(mapConnections_[0]);
        mvarMap->MapDrawFinished.disconnect(mapConnections_[1]);
        mvarMap->MapSettingsApply.disconnect(mapConnections_[2]);
        mvarMap->MapSettingsOK.disconnect(mapConnections_[3]);
        mvarMap->VectorSelectionFinished.disconnect(mapConnections_[4]);
        mvarMap->VectorUnselected.disconnect(mapConnections_[5]);
    }
    mapConnections_.clear();
}

void Mapper::setMap(const std::shared_ptr<CMap>& map)
{
    if (!userMode()) vb::raise(vb::err::PropertyReadOnly);
    // The connections belong to the old map, so they must be released while mvarMap still points
    // to it. A null map is accepted: connectMap then does nothing and the viewer is left without a
    // document.
    disconnectMap();
    mvarMap = map;
    connectMap();
    PropertyChanged(QStringLiteral("Map"));
}

// ---- simple properties

QString Mapper::MapFileName() const { return mvarMap ? mvarMap->Filename() : mvarMapFileName; }

// The name is kept for the next NewMap, which hands it to the new document. While a map is
// present, MapFileName reports that map's own name instead of this one.
void Mapper::setMapFileName(const QString& name)
{
    if (!userMode()) vb::raise(387);
    mvarMapFileName = name;
    PropertyChanged(QStringLiteral("MapFileName"));
}

void Mapper::setBackColor(int32_t colour)
{
    backColor_ = colour;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, gdi::toQColor(static_cast<gdi::COLORREF>(TranslateColor(colour))));
    setPalette(palette);
    // The viewer's own background changes in either mode, the map picture's only in user mode.
    if (userMode()) pctMap->setBackColor(colour);
    PropertyChanged(QStringLiteral("BackColor"));
}

void Mapper::setMaxZoomIn(double v)
{
    if (!userMode()) vb::raise(387);
    mvarMaxZoomIn = v;
    PropertyChanged(QStringLiteral("MaxZoomIn"));
}

void Mapper::setMaxZoomOut(double v)
{
    if (!userMode()) vb::raise(387);
    mvarMaxZoomOut = v;
    PropertyChanged(QStringLiteral("MaxZoomOut"));
}

void Mapper::MapSelector() { SetTool(0); }
void Mapper::MapZoomIn() { SetTool(1); }
void Mapper::MapZoomOut() { SetTool(2); }
void Mapper::MapMove() { SetTool(3); }

void Mapper::MapClearSelection()
{
    if (mvarMap) mvarMap->ClearSelection();
}

// ---- opening

void Mapper::setWorldSystem(PictureBox& box, const CExtent& e)
{
    // yMax is passed as the top edge and yMin as the bottom one, so world y grows upwards although
    // pixel rows count downwards.
    box.setUserScale(static_cast<float>(e.xMin()), static_cast<float>(e.yMax()), static_cast<float>(e.xMax()),
                     static_cast<float>(e.yMin()));
}

ovnMap::BoxView Mapper::boxView() const
{
    // Reverses setWorldSystem. The scale height is negative because the top edge holds yMax: for a
    // world of 0 to 100 the top is 100 and the height -100, which gives 0 as the lower bound.
    const double left = pctMap->ScaleLeft(), top = pctMap->ScaleTop();
    // A picture box without any size counts as one pixel, so that conversions never meet a zero
    // width or height.
    return {{left, top + pctMap->ScaleHeight(), left + pctMap->ScaleWidth(), top}, 0, 0,
            double(std::max(1, pctMap->width())), double(std::max(1, pctMap->height()))};
}

// Replaces the current document by the one in FileName. A vb::Error on the way is shown to the
// user and gives false; the old map has been let go by then, so a failed opening does not bring it
// back.
bool Mapper::MapOpen(const QString& FileName)
{
    try {
        if (mvarMap) {
            disconnectMap();
            mvarMap.reset();
        }
        // LoadMap fills an existing document, so an empty one is made first. It is already
        // connected, so events raised during loading reach the viewer.
        NewMap();
        mvarMap->LoadMap(FileName);
        // A document read from a temporary file is left without a file name. The test looks at the
        // last four characters in lower case, so "A.TMP" counts too.
        if (FileName.right(4).toLower() == QLatin1String(".tmp")) mvarMap->setFilename(QString());
        pctMap->setBackColor(mvarMap->BackColor());
        if (mvarMap->Valid()) {
            const auto Z = mvarMap->ZoomExtent();
            // The display needs the extent in world units and the picture's size in pixels, and
            // the picture's own scale must agree with it. Both are set before SetupLegendBoxes,
            // which reads that scale to place the boxes.
            mvarMap->Display()->SetDisplay(Z->xMin(), Z->yMin(), Z->xMax(), Z->yMax(), 0, 0, pctMap->width(),
                                           pctMap->height());
            setWorldSystem(*pctMap, *Z);
            // The history starts over with the document's stored view as its single entry.
            // mlngZoomIndex counts from 1, so 1 names the element at index 0.
            mudtZoomHistory.assign(1, TRectDouble{Z->xMin(), Z->yMin(), Z->xMax(), Z->yMax()});
            mlngZoomIndex = 1;
            SetupLegendBoxes(true);
        }
        msngMapWidth = 0;
        MapRedraw();
        pctMap->setVisible(pctMap->isEnabled());
        fraMap->show();
        SetTool(0);
        // The caller learns whether the document was read.
        return mvarMap->Valid();
    } catch (const vb::Error& e) {
        mapperMessage(QStringLiteral("Error in MapOpen: ") + e.description());
        return false;
    }
}

// Makes an empty, connected document with a world of 0 to 100 both ways, so that the picture has a
// usable scale before anything is loaded. It replaces mvarMap without disconnecting, so a caller
// holding a map must call disconnectMap first, as MapOpen does.
void Mapper::NewMap()
{
    mvarMap = std::make_shared<CMap>();
    connectMap();
    mvarMap->setFilename(mvarMapFileName);
    mvarMap->setBackColor(pctMap->BackColor());
    const auto full = mvarMap->FullExtent();
    full->setxMin(0);
    full->setyMin(0);
    full->setxMax(100);
    full->setyMax(100);
    setWorldSystem(*pctMap, *full);
    PrepareMapPicture();
    SetupLegendBoxes(false);
    // Index 0 means that no history entry is current. The next ZoomToExtent raises it to 1 and
    // cuts the list to nothing before adding its own entry.
    mlngZoomIndex = 0;
}

void Mapper::PrepareMapPicture()
{
    pctMap->setAutoRedraw(true);
    pctMap->setBackColor(mvarMap ? mvarMap->BackColor() : 0xFFFFFF);
    const QColor back = gdi::toQColor(static_cast<gdi::COLORREF>(TranslateColor(pctMap->BackColor())));
    // The palette is only replaced when the colour really differs, which spares the widget a
    // needless palette change and repaint.
    if (fraMap->palette().color(QPalette::Window) != back) {
        QPalette palette = fraMap->palette();
        palette.setColor(QPalette::Window, back);
        fraMap->setPalette(palette);
    }
    if (backColor_ != pctMap->BackColor()) {
        backColor_ = pctMap->BackColor();
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, back);
        setPalette(palette);
    }
    // A null region removes any clipping left on the device context, so drawing can reach the
    // whole picture again.
    gdi::SelectClipRgn(pctMap->hDC(), 0);
}

void Mapper::UpdateMapFrame()
{
    if (userMode()) {
        fraMap->show();
        if (!mvarMap) NewMap();
    } else {
        fraMap->hide();
    }
}

bool Mapper::LayerOpenByFile(const QStringList& Files)
{
    doc();
    bool added = false;
    // The loop starts at 1, so the first entry of Files is not opened: from {"x", "a", "b"} only
    // "a" and "b" are tried. A missing file is reported and the rest still go on; an empty name is
    // skipped silently.
    for (int i = 1; i < Files.size(); ++i) {
        QString file = Files.at(i);
        if (fileMan_->FileExists(file) != 0) {
            mvarMap->Layers()->Add(file);
            added = true;
        } else if (!file.isEmpty()) {
            mapperMessage(QStringLiteral("Layer File \"") + file + QStringLiteral("\" not found"),
                          QStringLiteral("Layer File not found"));
        }
    }
    // One full redraw after the loop instead of one per file. The result is true as soon as a
    // single layer was added, even if others were missing.
    if (added) DrawMapPicture(0);
    return added;
}

// ---- extents and the zoom history

bool Mapper::ApplyExtent(std::shared_ptr<CExtent>& ext)
{
    // Puts ext in order, limits it and makes it the view of picture, display and document alike.
    // The object behind ext is changed in place. On an error the pointer itself is redirected to
    // the document's zoom extent, which is why it comes in by reference.
    if (!mvarMap || !ext) return false;
    try {
        // Bounds may arrive reversed, for instance from a box dragged leftwards: 30 to 10 becomes
        // 10 to 30. The limits below rely on this order.
        if (ext->xMin() > ext->xMax()) {
            const double t = ext->xMin();
            ext->setxMin(ext->xMax());
            ext->setxMax(t);
        }
        if (ext->yMin() > ext->yMax()) {
            const double t = ext->yMin();
            ext->setyMin(ext->yMax());
            ext->setyMax(t);
        }
        constexpr double limit = 100000000;
        if (ext->xMin() < -limit) ext->setxMin(-limit);
        if (ext->yMin() < -limit) ext->setyMin(-limit);
        if (ext->xMax() > limit) ext->setxMax(limit);
        if (ext->yMax() > limit) ext->setyMax(limit);
        setWorldSystem(*pctMap, *ext);
        mvarMap->Display()->SetDisplay(ext->xMin(), ext->yMin(), ext->xMax(), ext->yMax(), 0, 0, pctMap->width(),
                                       pctMap->height());
        const auto z = mvarMap->ZoomExtent();
        // ext may be the document's own zoom extent, as SetZoomExtent and StepZoomHistory pass it
        // in, so all four values are read before any is written.
        const double xMax = ext->xMax(), xMin = ext->xMin(), yMax = ext->yMax(), yMin = ext->yMin();
        z->setxMax(xMax);
        z->setxMin(xMin);
        z->setyMax(yMax);
        z->setyMin(yMin);
        return true;
    } catch (const vb::Error& e) {
        forms::MsgBox(QStringLiteral("Zoom window not valid: ") + e.description(),
                      forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Zoom Map"));
        if (mvarMap) ext = mvarMap->ZoomExtent();
        return false;
    }
}

// Shows ext, records it in the history and redraws. ext must not be null, since its bounds are
// read before ApplyExtent makes its own test.
void Mapper::ZoomToExtent(std::shared_ptr<CExtent> ext)
{
    // The history keeps the bounds as given, before they are put in order.
    const TRectDouble given{ext->xMin(), ext->yMin(), ext->xMax(), ext->yMax()};
    // Only a zoom that could be shown enters the history.
    if (!ApplyExtent(ext)) return;
    // The history holds at most 64 views. When the last place is in use, the oldest entry falls
    // out, the others move down by one and the new view becomes number 64.
    if (mlngZoomIndex >= 64) {
        mudtZoomHistory.erase(mudtZoomHistory.begin());
        mudtZoomHistory.resize(63);
        mudtZoomHistory.push_back(given);
        mlngZoomIndex = 64;
    } else {
        // A new zoom after stepping back discards the views ahead of it. At index 2 of 5, the
        // index becomes 3, the list is cut to 2 entries and the new one is added as the third.
        ++mlngZoomIndex;
        mudtZoomHistory.resize(static_cast<std::size_t>(mlngZoomIndex - 1));
        mudtZoomHistory.push_back(given);
    }
    DrawMapPicture(0);
}

// Moves Delta places through the history and shows the view found there. It goes through
// ApplyExtent and not ZoomToExtent, so stepping adds no entry and the views ahead stay available.
void Mapper::StepZoomHistory(int32_t Delta)
{
    doc();
    const int32_t n = mlngZoomIndex + Delta;
    // Before any history exists there is nothing to step to.
    if (n < 1 || n > static_cast<int32_t>(mudtZoomHistory.size())) return;
    mlngZoomIndex = n;
    // Positions count from 1 and the vector from 0: from index 3 a Delta of -1 gives n = 2, which
    // is element 1.
    const TRectDouble& entry = mudtZoomHistory[static_cast<std::size_t>(n - 1)];
    auto z = mvarMap->ZoomExtent();
    z->setxMax(entry.xMax);
    z->setxMin(entry.xMin);
    z->setyMax(entry.yMax);
    z->setyMin(entry.yMin);
    if (ApplyExtent(z)) DrawMapPicture(0);
}

void Mapper::MapZoomNext() { StepZoomHistory(1); }
void Mapper::MapZoomPrevious() { StepZoomHistory(-1); }

void Mapper::MapZoomAll()
{
    doc().Rebox();
    const auto F = mvarMap->FullExtent();
    // The margin goes into a new extent, because changing F would widen the document's full extent
    // itself. Each side gets 2 percent of the span: 0 to 100 is shown as -2 to 102.
    auto E = std::make_shared<CExtent>();
    const double w = F->xMax() - F->xMin(), h = F->yMax() - F->yMin();
    E->setxMin(F->xMin() - 0.02 * w);
    E->setxMax(F->xMax() + 0.02 * w);
    E->setyMin(F->yMin() - 0.02 * h);
    E->setyMax(F->yMax() + 0.02 * h);
    ZoomToExtent(E);
}

bool Mapper::SetZoomExtent(double xMin, double yMin, double xMax, double yMax)
{
    // The bounds may come in either order, as ApplyExtent swaps them when needed. Without a map
    // doc() raises an error.
    const auto z = doc().ZoomExtent();
    z->setxMin(xMin);
    z->setyMin(yMin);
    z->setxMax(xMax);
    z->setyMax(yMax);
    ZoomToExtent(z);
    return true;
}

bool Mapper::GetZoomExtent(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    const auto z = doc().ZoomExtent();
    xMin = z->xMin();
    yMin = z->yMin();
    xMax = z->xMax();
    yMax = z->yMax();
    return true;
}

void Mapper::MapShowZoomEntireLayerDialog() { ZoomToLayer(); }

bool Mapper::ZoomToLayer()
{
    // The layer choice offers nothing to choose: only the pointer is reset.
    forms::setMousePointer(forms::vbDefault);
    return false;
}

// ---- drawing

void Mapper::DrawMapPicture(int32_t StartLayer)
{
    // StartLayer 0 redraws everything on a cleared picture; 1 or more draws from that layer
    // onwards over what is already there. Nothing happens without layers or while the picture is
    // hidden or disabled.
    if (!mvarMap || mvarMap->Layers()->Count() == 0) return;
    if (pctMap->isHidden() || !pctMap->isEnabled()) return;
    // Each step catches its own vb::Error and reports it, so one failing step does not keep the
    // later ones, such as restoring the scale, from running.
    const auto step = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const vb::Error& e) {
            mapperMessage(QStringLiteral("Error Redrawing map\r") + e.description());
        }
    };
    // Negative numbers count back from the last layer: with 5 layers, -1 becomes 5 and -5 becomes
    // 1.
    if (StartLayer < 0) StartLayer = StartLayer + mvarMap->Layers()->Count() + 1;
    int32_t first = 1;
    if (StartLayer >= 1) {
        // The old picture stays, and with it the inverted selection. Inverting once more takes the
        // marking off before new layers cover it, and the call after drawing puts it back. A full
        // redraw needs no such step because Cls wipes the picture.
        step([&] { InvertSelection(true); });
        first = StartLayer;
    } else {
        step([&] {
            const QColor back = gdi::toQColor(static_cast<gdi::COLORREF>(TranslateColor(pctMap->BackColor())));
            if (fraMap->palette().color(QPalette::Window) != back) {
                QPalette palette = fraMap->palette();
                palette.setColor(QPalette::Window, back);
                fraMap->setPalette(palette);
            }
        });
        step([&] { pctMap->setBackColor(pctMap->BackColor()); });
        step([&] { pctMap->Cls(); });
    }
    step([&] { pctMap->setAutoRedraw(true); });
    step([&] { gdi::SetBkMode(pctMap->hDC(), gdi::TRANSPARENT); });
    step([&] {
        if (!mvarMap->Valid()) return;
        // Both device contexts are handed over on each redraw and before DrawMap, which draws
        // through the display: one for the lasting picture and one for the window itself.
        mvarMap->Display()->sethDC(pctMap->hDC());
        mvarMap->Display()->sethDcNonPersistent(pctMap->windowDC());
        int32_t last = 0;
        mvarMap->DrawMap(first, last);
        pctMap->Refresh();
    });
    step([&] { InvertSelection(true); });
    if (StartLayer == 0) step([&] { DrawLegendCaptions(); });
    if (StartLayer == 0)
        step([&] {
            // Drawing the captions changes the picture's scale, so the world scale is set again
            // from what the display shows. An extent of four zeros is passed over, since it would
            // give a scale without any width.
            const auto D = mvarMap->Display()->ZoomExtent();
            if (D->xMin() != 0 || D->yMin() != 0 || D->xMax() != 0 || D->yMax() != 0) setWorldSystem(*pctMap, *D);
        });
}

void Mapper::InvertSelection(bool Blit)
{
    doc().SelectionInvert();
    if (Blit) pctMap->Refresh();
}

void Mapper::SetupLegendBoxes(bool SetPositions)
{
    doc();
    // Legends are numbered from 1 and the boxes from 0. The number is also stored in the box's
    // tag, from which DrawLegendCaptions finds the legend again.
    for (int i = 1; i <= 3; ++i) {
        PictureBox* box = pctLegend[static_cast<std::size_t>(i - 1)];
        const auto L = mvarMap->Legends()->Item(i);
        box->setTag(QString::number(i));
        box->setVisible(L->Visible());
        // A visible legend is always made usable, and the change is written to the legend itself,
        // not just to its box.
        if (L->Visible() && !L->Enabled()) L->setEnabled(true);
        box->setEnabled(L->Enabled());
        box->setTabStop(L->BorderStyle() != 0);
        box->setBorderStyle(std::abs(L->BorderStyle()));
        box->setBackColor(L->BackColor());
        box->setForeColor(L->ForeColor());
        const auto font = L->Font();
        box->setBoxFont(font->Name(), font->Size(), font->Bold(), font->Italic(), font->Underline());
        if (SetPositions) {
            // The corner is worked out through boxView, so the picture must already carry the
            // right world scale when positions are asked for.
            const TPointDouble corner = ovnMap::BoxCorner(*L, boxView());
            box->move(mapperRound(corner.X), box->y());
            box->move(box->x(), mapperRound(corner.Y));
        }
    }
}

void Mapper::DrawLegendCaptions()
{
    const auto step = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const vb::Error& e) {
            mapperMessage(QStringLiteral("Error in ErrorDrawLabels: ") + e.description());
        }
    };
    // Only the second and third box get a caption; the first, at index 0, is left alone here.
    for (int i = 1; i <= 2; ++i) {
        PictureBox* box = pctLegend[static_cast<std::size_t>(i)];
        QString text;
        int32_t width = 0, height = 0;
        int32_t saved = 0;
        step([&] {
            saved = gdi::SaveDC(box->hDC());
            gdi::SetTextAlign(box->hDC(), gdi::TA_LEFT | gdi::TA_TOP);
        });
        step([&] {
            // For a hidden or untagged box the text stays empty and both sizes stay 0, so the
            // steps below shrink the box to nothing and write no text.
            if (box->isHidden() || box->Tag().isEmpty()) return;
            const int32_t k = vb::CLng(vb::Val(box->Tag()));
            text = QStringLiteral(" ") + mvarMap->Legends()->Item(k)->Caption().trimmed() + QStringLiteral(" ");
            gdi::SIZE extent;
            gdi::GetTextExtentPoint(box->hDC(), text, &extent);
            width = extent.cx;
            // A tenth is added to the text height as room: 16 pixels give 17.6, rounded to 18.
            height = mapperRound(extent.cy * 1.1);
        });
        step([&] {
            box->Cls();
            box->setPixelScale();
            pctMap->setPixelScale();
            box->setGeometry(box->x(), box->y(), width, height);
        });
        step([&] {
            if (text.isEmpty()) return;
            const int32_t dc = box->hDC();
            gdi::SetBkMode(dc, gdi::TRANSPARENT);
            gdi::SetTextColor(dc, static_cast<gdi::COLORREF>(TranslateColor(box->ForeColor())));
            gdi::TextOut(dc, 0, 0, text);
        });
        step([&] {
            box->Refresh();
            // SaveDC returns 0 when it fails, and then there is no state to go back to.
            if (saved) gdi::RestoreDC(box->hDC(), saved);
        });
    }
    // The loop left the map picture on a pixel scale. World coordinates must apply again before
    // anything converts positions through it.
    step([&] { setWorldSystem(*pctMap, *mvarMap->ZoomExtent()); });
}

// ---- tools, rubber box, conversions, printing, redraw

void Mapper::SetTool(int32_t Tool)
{
    // Tools 1 to 3 have a cursor of their own; any other number ends as tool 0 with the default
    // pointer. Choosing the current tool again changes nothing.
    if (Tool == mlngTool) return;
    switch (Tool) {
    case 1: pctMap->setCursor(toolCursor(QStringLiteral("CurZoomIn"))); break;
    case 2: pctMap->setCursor(toolCursor(QStringLiteral("CurZoomOut"))); break;
    case 3: pctMap->setCursor(toolCursor(QStringLiteral("CurPanMap"))); break;
    default:
        pctMap->unsetCursor();
        Tool = 0;
        break;
    }
    mlngTool = Tool;
}

// Drawing with R2_NOT inverts the pixels beneath, so a second call with the same box removes the
// first. mudtRubberBox must therefore stay unchanged between the two calls; rubberShown_ keeps
// track of whether a box is on the screen.
void Mapper::DrawRubberBox()
{
    // Auto redraw is off while the lines are drawn, as they go to the window and not into the
    // lasting picture.
    pctMap->setAutoRedraw(false);
    const int32_t dc = pctMap->windowDC();
    const int32_t old = gdi::SetROP2(dc, gdi::R2_NOT);
    const auto px = [&](double x) { return mapperRound(pctMap->pixelX(x)); };
    const auto py = [&](double y) { return mapperRound(pctMap->pixelY(y)); };
    const int32_t x1 = px(mudtRubberBox.xMin), y1 = py(mudtRubberBox.yMin);
    const int32_t x2 = px(mudtRubberBox.xMax), y2 = py(mudtRubberBox.yMax);
    gdi::MoveToEx(dc, x1, y1);
    gdi::LineTo(dc, x2, y1);
    gdi::LineTo(dc, x2, y2);
    gdi::LineTo(dc, x1, y2);
    gdi::LineTo(dc, x1, y1);
    gdi::SetROP2(dc, old);
    pctMap->setAutoRedraw(true);
    pctMap->update();
    rubberShown_ = !rubberShown_;
}

void Mapper::WorldToPixel(double x, double y, int32_t& px, int32_t& py) const
{
    const auto D = doc().Display()->ZoomExtent();
    // Scales world units to pixels and turns y over. With a world of 0 to 100 on a picture of 200
    // by 200, the point (25, 25) becomes px = 50 and py = 200 - 50 = 150.
    const double W = pctMap->width(), H = pctMap->height();
    const double sx = W / (D->xMax() - D->xMin()), sy = H / (D->yMax() - D->yMin());
    const double fx = (x - D->xMin()) * sx, fy = H - (y - D->yMin()) * sy;
    // Far-away points stay far away without leaving the device's range.
    constexpr double limit = 20000;
    // An extent without width makes the scale infinite, and a point on its edge then gives NaN.
    // That becomes 0, since casting NaN to an integer is undefined; infinite values end at the
    // limit.
    px = std::isnan(fx) ? 0 : static_cast<int32_t>(std::clamp(std::nearbyint(fx), -limit, limit));
    py = std::isnan(fy) ? 0 : static_cast<int32_t>(std::clamp(std::nearbyint(fy), -limit, limit));
}

void Mapper::MapPrint(int32_t& hDC, double& vpLeft, double& vpTop, double& vpWidth, double& vpHeight)
{
    const auto D = doc().Display()->ZoomExtent();
    double xMin = D->xMin(), yMin = D->yMin(), xMax = D->xMax(), yMax = D->yMax();
    // PrintMap works on copies, so the caller's viewport values stay as they were whatever it does
    // to them. hDC is passed on directly.
    double left = vpLeft, top = vpTop, width = vpWidth, height = vpHeight;
    mvarMap->PrintMap(hDC, xMin, yMin, xMax, yMax, left, top, width, height);
}

bool Mapper::MapRedraw()
{
    forms::setMousePointer(forms::vbHourglass);
    UserControl_Resize();
    forms::setMousePointer(forms::vbDefault);
    return false;
}

void Mapper::Refresh()
{
    // update() only queues a repaint for the event loop, so asking for it on every child is cheap.
    for (QWidget* w : findChildren<QWidget*>()) passOver([&] { w->update(); });
    passOver([&] { pctMap->Refresh(); });
    for (PictureBox* box : pctLegend) passOver([&] { box->Refresh(); });
}

} // namespace ovngrwiz
