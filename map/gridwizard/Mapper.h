#pragma once
// Mapper: the map viewer control of the grid wizard, a small map window of
// its own around one map document (CMap) that it creates, opens from a map
// document file or fills with layers from files. It draws the map into the
// persistent image of its map picture through the drawing layer, zooms
// with a history of at most 64 extents, pans by dragging the picture, shows
// the document's title and info legends in boxes the user can drag, offers
// a pop-up menu of its tools, labels each drawn layer with its name, and
// prints the extent shown.
//
// After every zoom the map picture's coordinate system is the world system
// of the extent shown (left xMin, top yMax, right xMax, bottom yMin: y grows
// upwards); the layout and the legend boxes work in pixels. Every gesture
// is one-shot: after a zoom or a pan the tool is select again. The gestures
// are the control's own mouse handling: a press arms them, moves follow
// them, the release ends them (a zoom uses the last move's position).
//
// Persisted properties (the host's property bag): "Enabled" (True),
// "BackColor" (0x80000005), "AutoRedraw" (False), "MaxZoomIn" (0),
// "MaxZoomOut" (1E+99). At design time (the ambient UserMode off) the lets
// of MapFileName, MaxZoomIn and MaxZoomOut raise 387 and the set of Map 383.
#include "forms/UserControl.h"
#include "map/contracts/Records.h"
#include "map/document/BoxPlace.h"
#include "vb/Event.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class CExtent;
class CMap;
class QAction;
class QMenu;
class QMouseEvent;

namespace tools {
class ovnFileMan;
}

namespace ovngrwiz {

class PictureBox;

class Mapper : public forms::UserControl {
public:
    explicit Mapper(QWidget* parent = nullptr);
    ~Mapper() override;

    // Children, with their old names.
    QWidget* fraMap;
    PictureBox* pctMap;
    std::array<PictureBox*, 3> pctLegend;
    QMenu* mnuMain;                  // element 0 of the menu array, "Popup"
    std::array<QAction*, 6> mnuPopup; // "&Zoom In" ... "Zoom &Layer"

    // ---- public members
    QString MapFileName() const;
    void setMapFileName(const QString& name);
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t colour);
    void MapSelector();
    void MapZoomAll();
    void MapZoomIn();
    void MapZoomOut();
    void MapMove();
    void MapZoomNext();
    void MapShowZoomEntireLayerDialog();
    // Opens a map document file in a new document; the document's Valid.
    bool MapOpen(const QString& FileName);
    // Adds a layer for each existing file of Files(1) onwards (Files(0) is
    // not looked at); a missing file is reported. True when one was added.
    bool LayerOpenByFile(const QStringList& Files);
    // Lays the control out and redraws the map; always false.
    bool MapRedraw();
    void Refresh();
    bool SetZoomExtent(double xMin, double yMin, double xMax, double yMax);
    bool GetZoomExtent(double& xMin, double& yMin, double& xMax, double& yMax) const;
    // Draws the extent shown into the viewport of a device context.
    void MapPrint(int32_t& hDC, double& vpLeft, double& vpTop, double& vpWidth, double& vpHeight);
    void MapZoomPrevious();
    double MaxZoomIn() const { return mvarMaxZoomIn; }
    void setMaxZoomIn(double v);
    double MaxZoomOut() const { return mvarMaxZoomOut; }
    void setMaxZoomOut(double v);
    void MapClearSelection();
    std::shared_ptr<CMap> Map() const { return mvarMap; }
    void setMap(const std::shared_ptr<CMap>& map);

    // ---- state for the host's tests
    // 0 select, 1 zoom in, 2 zoom out, 3 pan; negative while a gesture runs.
    int32_t Tool() const { return mlngTool; }
    int32_t ZoomIndex() const { return mlngZoomIndex; }
    const std::vector<TRectDouble>& ZoomHistory() const { return mudtZoomHistory; }
    // The pixel of a world point on the map picture, each coordinate held
    // within -20000..20000.
    void WorldToPixel(double x, double y, int32_t& px, int32_t& py) const;
    // The rubber box of a zoom gesture and whether it is drawn.
    TRectDouble RubberBox() const { return {mudtRubberBox.xMin, mudtRubberBox.yMin, mudtRubberBox.xMax, mudtRubberBox.yMax}; }
    bool RubberBoxShown() const { return rubberShown_; }

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;
    void UserControl_Resize() override;

private:
    // Drawing and zooming (the members' routines).
    void NewMap();
    void PrepareMapPicture();
    void UpdateMapFrame();
    bool ApplyExtent(std::shared_ptr<CExtent>& ext);
    void ZoomToExtent(std::shared_ptr<CExtent> ext);
    void StepZoomHistory(int32_t Delta);
    bool ZoomToLayer();
    void DrawMapPicture(int32_t StartLayer);
    void InvertSelection(bool Blit);
    void SetupLegendBoxes(bool SetPositions);
    void DrawLegendCaptions();
    void SetTool(int32_t Tool);
    void DrawRubberBox();
    void setWorldSystem(PictureBox& box, const CExtent& e);
    // The map picture's current coordinate system as a view for the legend
    // boxes' places (map/document/BoxPlace.h).
    ovnMap::BoxView boxView() const;
    void connectMap();
    void disconnectMap();
    bool userMode() const;
    // The document; error 91 while there is none (at design time).
    CMap& doc() const;

    // Mouse, drags, the menu, the document's events, resize (the handlers).
    void boxMouse(PictureBox* box, int kind, QMouseEvent* event);
    void pctMap_MouseDown(int16_t Button, int16_t Shift, QPoint pixel);
    void pctMap_MouseMove(QPoint pixel);
    void pctMap_MouseUp();
    void pctLegend_MouseDown(int index, int16_t Button, QPoint pixel);
    void dragMove(QPoint global);
    void dragDrop(QPoint global);
    void pctMap_DragDrop();
    void pctLegend_DragDrop(int index);
    void mnuPopup_Click(int index);
    void mvarMap_LayerDrawFinished(int32_t hDC, int32_t LayerIndex, bool Printing);
    void mvarMap_MapDrawFinished(bool Printing);
    void mvarMap_MapSettings(bool& MapNeedsRedraw);
    void layout();

    std::shared_ptr<CMap> mvarMap;
    std::vector<std::size_t> mapConnections_;
    QString mvarMapFileName;
    double mvarMaxZoomIn = 0, mvarMaxZoomOut = 1E+99;
    int32_t mlngTool = 0;
    std::vector<TRectDouble> mudtZoomHistory;
    int32_t mlngZoomIndex = 0;
    float msngMapWidth = 0, msngMapHeight = 0;
    struct {
        double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // x1, y1, x2, y2
    } mudtRubberBox;
    bool rubberShown_ = false;
    bool mblnLegendDragging = false, mblnMapDragging = false;
    float msngGrabX = 0, msngGrabY = 0;
    PictureBox* dragSource_ = nullptr;
    int32_t backColor_ = 0x80000005;
    std::unique_ptr<tools::ovnFileMan> fileMan_;
};

} // namespace ovngrwiz
