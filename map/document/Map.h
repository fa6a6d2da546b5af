#pragma once
// CMap: the map document. It owns the ordered layer collection, the three
// legend boxes, the display transform, the data sets and the selection, two
// extents (the union of the layers and the zoom extent last chosen), a font,
// a window placement, a version record and the map-wide settings the map
// document file keeps. It draws and prints its layers and tells its host
// what happens through its events.
//
// A host: create a CMap, add layers (Layers()->Add) or LoadMap, set the view
// with Display()->SetDisplay and Display()->sethDC (a gdi device context),
// DrawMap, PrintMap on a printer's device context, SaveMap.
#include "map/contracts/Contracts.h"
#include "map/document/DataSets.h"
#include "map/document/Display.h"
#include "map/document/Layers.h"
#include "map/document/Legend.h"
#include "map/document/Selection.h"
#include "map/document/UnavailableLayer.h"
#include "map/objects/Version.h"
#include "vb/Event.h"

#include <memory>
#include <vector>

class CMap : public IMap, public IDialogCallBack {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB651A-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{5C45E659-CC66-4182-9EB8-BE5D6466D0BC}");
    static constexpr com::Guid IID_v0 = com::guid("{1AF088C9-1D84-407F-B987-A70AB3C7D485}");
    static constexpr com::Guid IID_v1 = com::guid("{756B4DAE-BA3F-11D4-9362-00600895A623}");
    static constexpr com::Guid IID_v2 = com::guid("{2FFB4696-1163-44AC-AAAB-2017635BE958}");
    static constexpr com::Guid EventIID = com::guid("{FAE524F9-C42F-4D35-9E81-76D1A4E1D8F7}");
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({{IID, IID_v0, IID_v1, IID_v2}, IMap::ids(), IDialogCallBack::ids()});
    }

    // ---- events (raised synchronously; by-reference arguments are read back)
    vb::Event<int32_t /*hDC*/, bool& /*Cancel*/, bool& /*Printing*/> MapDrawBegin;
    vb::Event<int32_t /*hDC*/, bool& /*Printing*/> MapDrawFinished;
    vb::Event<int32_t /*hDC*/, int32_t /*LayerIndex*/, bool /*Printing*/, bool& /*Cancel*/> LayerDrawBegin;
    vb::Event<int32_t /*hDC*/, int32_t /*LayerIndex*/, bool /*Printing*/, bool& /*Cancel*/> LayerDrawFinished;
    vb::Event<int32_t, int32_t /*LayerIndex*/, int32_t /*TileIndex*/, bool, bool& /*Cancel*/> LayerDrawTileBegin;
    vb::Event<int32_t, int32_t, int32_t, bool, bool&> LayerDrawTileFinished; // never raised
    vb::Event<const QString& /*Filename*/, int32_t /*TileCount*/, bool& /*Cancel*/> LayerLoadStart;
    vb::Event<const QString& /*TileName*/, int32_t /*TileIndex*/, int32_t /*TileCount*/, bool& /*Cancel*/> LayerLoadProgress;
    vb::Event<const QString& /*Filename*/, int32_t /*TileCount*/> LayerLoadFinish;
    vb::Event<bool& /*MapNeedsRedraw*/> MapSettingsApply;
    vb::Event<bool& /*MapNeedsRedraw*/> MapSettingsOK;
    vb::Event<> MapSettingsCancel;
    vb::Event<int32_t, int32_t, int32_t, const QString&, const QString&, bool& /*Cancel*/> VectorSelectionBegin;
    vb::Event<int32_t, int32_t, int32_t, const QString&, const QString&> VectorSelectionFinished;
    vb::Event<int32_t, int32_t, int32_t, const QString&, const QString&> VectorUnselected;
    vb::Event<const QString& /*DataFile*/, int32_t& /*LayerIndex*/, QString& /*LayerFile*/, bool& /*Cancel*/> LoadDataOnFile;
    vb::Event<> LayerAdded; // never raised
    vb::Event<> LayerRemoved;
    vb::Event<> LayersReordered;
    vb::Event<const QString& /*Filename*/, QString& /*newFilename*/, bool& /*CancelAll*/> LayerFileNotFound;
    vb::Event<const QString& /*Filename*/, QString& /*newFilename*/, bool& /*CancelAll*/> LayerDataFileNotFound;
    vb::Event<int32_t /*LayerIndex*/, bool& /*Cancel*/> OverWriteData;

    CMap();
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // ---- the default interface
    // The scale number of the current view (never raises; a failing step
    // leaves its error in the pending-error record).
    double ZoomFactor();
    std::shared_ptr<CSelections> Selections() const { return Selections_; }
    void setSelections(const std::shared_ptr<CSelections>& v) { Selections_ = v; }
    std::shared_ptr<CDataSets> DataSets() const { return DataSets_; }
    void setDataSets(const std::shared_ptr<CDataSets>& v) { DataSets_ = v; }
    void setCaption(const QString& v) { Caption_ = v; }
    QString Caption() const { return Caption_; }
    void setBackStyle(int32_t v) { BackStyle_ = v; }
    int32_t BackStyle() const { return BackStyle_; }
    void setBorderStyle(int32_t v) { BorderStyle_ = v; }
    int32_t BorderStyle() const { return BorderStyle_; }
    std::shared_ptr<CLegends> Legends() const { return Legends_; }
    void setLegends(const std::shared_ptr<CLegends>& v) { Legends_ = v; }
    bool NeedsRedraw() const { return NeedsRedraw_; }
    std::shared_ptr<CVersion> Version() const { return Version_; }
    void setUnitMeter(double v) { UnitMeter_ = v; }
    double UnitMeter() const { return UnitMeter_; }
    QString Filename() const { return Filename_; }
    void setFilename(const QString& v) { Filename_ = v; }
    // -1 when the document was read, 0 otherwise (Valid follows).
    int32_t LoadMap(const QString& newFilename);
    void setDisplay(const std::shared_ptr<CDisplay>& v) { Display_ = v; }
    std::shared_ptr<CDisplay> Display() const { return Display_; }
    void setBackColor(int32_t v) { BackColor_ = v; }
    int32_t BackColor() const { return BackColor_; }
    bool Changed() const { return Changed_; }
    std::shared_ptr<CWindow> Window() const { return Window_; }
    void setDataThematic(bool v) { DataThematic_ = v; }
    bool DataThematic() const { return DataThematic_; }
    bool SaveMap(const QString& Filename);
    // The layers of the document read whose files could not be read, in
    // the order of the collection, where they stand (UnavailableLayer.h).
    std::vector<std::shared_ptr<UnavailableLayer>> UnavailableLayers() const;
    // Takes them out of the collection (the document is closed or another
    // one read: they belong to the document they were read from).
    void ClearUnavailableLayers();
    void setVisible(bool v) { Visible_ = v; }
    bool Visible() const { return Visible_; }
    bool Valid() const { return Valid_; }
    void setTag(const QString& v) { Tag_ = v; }
    QString Tag() const { return Tag_; }
    void setFont(const std::shared_ptr<CFont>& v) { Font_ = v; }
    std::shared_ptr<CFont> Font() const { return Font_; }
    // Draws all layers on hDC showing the world window (fitted to the
    // viewport's shape and written back) in the viewport.
    bool PrintMap(int32_t hDC, double& xMin, double& yMin, double& xMax, double& yMax, double& vpLeft, double& vpTop,
                  double& vpWidth, double& vpHeight);
    // Draws layers StartLayer..EndLayer (0: the first / the last) on the
    // display; EndLayer may be written back.
    bool DrawMap(int32_t StartLayer, int32_t& EndLayer);
    bool DrawMap(int32_t StartLayer = 0);
    void setZoomExtent(const std::shared_ptr<CExtent>& v) { ZoomExtent_ = v; }
    std::shared_ptr<CExtent> ZoomExtent() const { return ZoomExtent_; }
    void setFullExtent(const std::shared_ptr<CExtent>& v) { FullExtent_ = v; }
    std::shared_ptr<CExtent> FullExtent() const { return FullExtent_; }
    std::shared_ptr<CLayers> Layers() const { return Layers_; }
    // The map receives the new collection's events and no longer the old
    // one's; the new collection's map link is not set.
    void setLayers(const std::shared_ptr<CLayers>& v);
    void Rebox();
    bool UseSimilarProjection() const { return UseSimilarProjection_; }
    void setUseSimilarProjection(bool v) { UseSimilarProjection_ = v; }
    int32_t XORColor() const { return XORColor_; }
    void setXORColor(int32_t v) { XORColor_ = v; }
    bool IgnoreDataThematic() const { return IgnoreDataThematic_; }
    void setIgnoreDataThematic(bool v) { IgnoreDataThematic_ = v; }
    int32_t XORWeight() const { return XORWeight_; }
    void setXORWeight(int32_t v) { XORWeight_ = v; }

    // ---- selection (highlights drawn with exclusive-or: a second drawing
    // takes them off; DrawMap draws none)
    // Takes the highlights off, empties the selection and raises
    // VectorUnselected once (nothing when the selection is empty).
    void ClearSelection();
    // Turns every record's highlight over; False for an empty selection.
    bool SelectionInvert();
    // A by-identifier record on layer LayerIndex (nothing for an empty ID
    // or a layer index outside 1..Count).
    std::shared_ptr<CSelection> SelectByID(const QString& ID, int32_t LayerIndex, bool AddToCollection,
                                           bool DrawInvertSelect);
    // The uppermost thing under the map point: selects it (Shift 1 or 2
    // toggles a record, other values replace the selection), raising
    // VectorSelectionBegin (which may cancel), VectorSelectionFinished or
    // VectorUnselected. LayerIndex: 0 or less tries all layers; the hit
    // layer's position on return.
    std::shared_ptr<CSelection> SelectByPoint(double x, double y, bool ByID, int32_t Shift, int32_t& LayerIndex,
                                              bool AddToCollection, bool DrawInvertSelect);
    // Clears the selection and adds a record for every vector of the
    // uppermost hit layer under the point; the number added.
    int32_t SelectByPointExt(double x, double y, int32_t& LayerIndex);

    // ---- library-internal
    void RaiseLayerDrawTileBegin(int32_t hDC, int32_t TileIndex, bool Printing, bool& Cancel);
    void RaiseLayerLoadStart(const QString& Filename, int32_t TileCount, bool& Cancel);
    void RaiseLayerLoadProgress(const QString& TileName, int32_t TileIndex, int32_t TileCount, bool& Cancel);
    void RaiseLayerLoadFinish(const QString& Filename, int32_t TileCount);
    void RaiseLayerDataFileNotFound(const QString& Filename, QString& newFilename);
    void setChanged(bool v) { Changed_ = v; }
    bool StoreSettings();
    bool RestoreSettings();
    void setValid(bool v) { Valid_ = v; }
    void setNeedsRedraw(bool v) { NeedsRedraw_ = v; }
    void RaiseMapSettingsApply(bool& MapNeedsRedraw);
    void RaiseMapSettingsOK(bool& MapNeedsRedraw);
    void RaiseMapSettingsCancel() { MapSettingsCancel(); }
    // The device record of the current (or last) drawing pass.
    TDevice& Device() { return Device_; }
    // The draw loop of DrawMap and PrintMap.
    void DrawLayers(CDisplay& Display, int32_t StartLayer, int32_t& EndLayer, bool Printing);

protected:
    int32_t IMap_BackColor() override { return BackColor_; }
    void IMap_setBackColor(int32_t v) override { BackColor_ = v; }
    double IMap_MapScale() override { return ZoomFactor(); }
    void IMap_setMapScale(double) override {}
    double IMap_UseSimilarProjection() override { return UseSimilarProjection_ ? -1 : 0; }
    void IMap_setUseSimilarProjection(double v) override { UseSimilarProjection_ = v != 0; }
    std::shared_ptr<ILayers> IMap_Layers() override { return Layers_; }
    void IMap_setLayers(const std::shared_ptr<ILayers>& v) override;
    QString IMap_Name() override { return Caption_; }
    void IMap_setName(const QString& v) override { Caption_ = v; }
    QString IMap_File() override { return Filename_; }
    void IMap_setFile(const QString& v) override { Filename_ = v; }
    std::shared_ptr<IExtent> IMap_FullExtent() override { return FullExtent_; }
    void IMap_setFullExtent(const std::shared_ptr<IExtent>& v) override;

    int32_t IDialogCallBack_DoApply(bool Changed) override;
    int32_t IDialogCallBack_DoCancel(bool Changed) override;
    int32_t IDialogCallBack_DoOK(bool Changed) override;
    int32_t IDialogCallBack_Initialize() override { return 0; }
    int32_t IDialogCallBack_Terminate() override { return 0; }
    bool IDialogCallBack_Store() override { return StoreSettings(); }
    bool IDialogCallBack_Restore() override { return RestoreSettings(); }
    bool IDialogCallBack_RemoveStore() override { return Layers_ ? Layers_->RemoveStore() : true; }

private:
    struct TMapStore {
        int32_t BackColor = 0, BackStyle = 0, BorderStyle = 0;
        QString Caption, Filename;
        TFont Font;
        QString Tag;
        double UnitMeter = 0;
        bool Visible = false;
    };

    void connectLayers();
    void disconnectLayers();
    void onAdded(const QString& File, const QString& Key);
    void onBeforeRemove(const std::shared_ptr<ILayer>& layer, const QString& File, const QString& Key);
    void onFileNotFound(const QString& Filename, QString& newFilename);
    void onReOrdered();

    int32_t BackColor_ = 0, BackStyle_ = 0, BorderStyle_ = 0, XORColor_ = 0, XORWeight_ = 0;
    QString Caption_, Filename_, Tag_;
    bool IgnoreDataThematic_ = false, Changed_ = false, NeedsRedraw_ = false, Valid_ = false, Visible_ = false;
    bool UseSimilarProjection_ = false, DataThematic_ = false;
    bool loading_ = false;
    double UnitMeter_ = 0;
    std::shared_ptr<CDisplay> Display_;
    std::shared_ptr<CFont> Font_;
    std::shared_ptr<CExtent> FullExtent_;
    std::shared_ptr<CLegends> Legends_;
    std::shared_ptr<CWindow> Window_;
    std::shared_ptr<CExtent> ZoomExtent_;
    std::shared_ptr<CVersion> Version_;
    std::shared_ptr<CDataSets> DataSets_;
    std::shared_ptr<CSelections> Selections_;
    TDevice Device_;
    TMapStore store_;
    std::shared_ptr<CLayers> Layers_;
    std::size_t connections_[5] = {0, 0, 0, 0, 0};
    bool layerFileCancelAll_ = false;
    bool dataFileCancelAll_ = false;
};

// The map defaults (a new map and LoadMap's base).
void InitMap(CMap& map);
// Sets Visible, Selectable and InLegend of a new vector layer.
void InitVectorLayer(ILayer& layer);
