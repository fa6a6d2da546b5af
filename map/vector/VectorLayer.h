#pragma once
// CVectorLayer: the map document's layer for vector data held in the
// library's own vector format. It reads its file's header when the layer
// collection adds it, keeps its display settings (line, fill, point symbol,
// label, zoom range, flags), its extent and vector counts, writes its
// display defaults back into its file on request, and draws itself through
// the vector file drawing.
//
// Tiled layers (tile index and tile list), shape files and foreign vector
// files converted on load reach this class through the same members; until
// their readers are part of the library such files load as not valid.
#include "map/contracts/Contracts.h"
#include "map/document/LayerBase.h"
#include "map/document/LayerLegend.h"
#include "map/document/Layers.h"
#include "map/document/LoadData.h"
#include "map/document/MapDraw.h"
#include "map/document/MapRecords.h"
#include "map/document/SelectionLayers.h"
#include "map/objects/Geometry.h"
#include "map/vector/VectorData.h"
#include "map/vector/VectorFile.h"
#include "map/projection/MapProjection.h"
#include "map/vector/Vectors.h"

#include <memory>
#include <optional>
#include <vector>

class CMap;

class CVectorLayer : public LayerBase,
                     public ILayerLegend,
                     public IDataSet,
                     public IFill,
                     public ILine,
                     public ILabel,
                     public ISymbol,
                     public LayerStyleSource,
                     public ThematicLayer,
                     public LegendDataSource,
                     public ThematicDataHolder,
                     public DataLoadingLayer,
                     public VectorSelectionLayer,
                     public std::enable_shared_from_this<CVectorLayer> {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB652C-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{E9A2E2E4-4751-4F86-B069-6A6BAEE31F97}");
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({{IID}, ILayer::ids(), ILayerLegend::ids(), IDataSet::ids(), IFill::ids(), ILine::ids(),
                             ILabel::ids(), ISymbol::ids()});
    }

    CVectorLayer();
    ~CVectorLayer() override;
    CVectorLayer(const CVectorLayer&) = delete;
    CVectorLayer& operator=(const CVectorLayer&) = delete;

    // ---- the default interface -------------------------------------------------
    // Key, InLegend, Selectable, FullExtent, ZoomRange and the map link are
    // the shared layer's; these names are the data set's too.
    using LayerBase::Name;
    using LayerBase::setName;
    using LayerBase::Visible;
    // Hiding removes the owning map's selections of this layer.
    using LayerBase::setVisible;
    QString HotLink() const { return HotLink_; }
    void setHotLink(const QString& v) { HotLink_ = v; }
    // Reads the header by the layer's kind; returns Valid. -999 for a kind
    // that is not a vector kind.
    bool LoadHeader();
    // Writes the name and default styles back into the own vector file.
    bool SaveDefaults();
    QString Version() const { return Version_; }
    // Queries on the layer's file (an imported layer's converted file; the
    // extents always read Filename). Shape layers answer False.
    bool GetVectorExtent(const std::vector<int32_t>& Selection, std::vector<TRectDouble>& Extent) const;
    bool GetVectorPoints(int32_t VectorIndex, int32_t& VectorType, TRectDouble& VectorExtent, int32_t& NrOfSections,
                         std::vector<int32_t>& Sections, std::vector<TPointDouble>& Pnts) const;
    bool GetVectorNames(std::vector<QString>& VecNames) const;
    bool GetVectorIDs(std::vector<QString>& VecIDs) const;
    std::shared_ptr<CVectors> Vectors() const { return Vectors_; }
    // The symbol's font size follows the label's when read or set here.
    std::shared_ptr<CSymbol> Symbol() const override;
    void setSymbol(const std::shared_ptr<CSymbol>& v);
    std::shared_ptr<CLabel> Label() const override { return Label_; }
    void setLabel(const std::shared_ptr<CLabel>& v) { Label_ = v; }
    std::shared_ptr<CFill> Fill() const override { return mvarFill_; }
    void setFill(const std::shared_ptr<CFill>& v);
    std::shared_ptr<CLine> Line() const override { return mvarLine_; }
    void setLine(const std::shared_ptr<CLine>& v);
    QString Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    bool Valid() const { return Valid_; }
    QString Filename() const { return Filename_; }
    void setFilename(const QString& v) { Filename_ = v; }
    int32_t TilesCount() const { return TilesCount_; }
    // "" and an all-zero rectangle outside the tile table.
    QString TilesFileName(int32_t Index) const;
    TRectDouble TilesFullExtent(int32_t Index) const;
    mplLayerType LayerType() const { return LayerType_; }

    // ---- library-internal ----------------------------------------------------------
    void setLayerType(mplLayerType v) { LayerType_ = v; }
    QString ConvertedFilename() const { return ConvertedFilename_; }
    bool ConvertedFileExists() const;
    // Opens the file the layer draws (its converted file, or for an own
    // vector layer its Filename, which is the tile being drawn while a
    // tiled layer draws); Valid follows the result. Null when it fails.
    std::unique_ptr<ovnMap::MplFile> OpenVectorFile(TMPLHeader& Header);
    const TDevice& Device() const { return Device_; }
    void setDevice(const TDevice& v) { Device_ = v; }

    // The projection settings: created with the layer, handed out and
    // replaced here; the layer itself converts nothing with them.
    std::shared_ptr<ovnproj::CMapProjection> Projection() const { return Projection_; }
    void setProjection(const std::shared_ptr<ovnproj::CMapProjection>& v) { Projection_ = v; }
    // The thematic data (the layer's own object; null once set so).
    std::shared_ptr<CVectorData> Data() const { return Data_; }
    void setData(const std::shared_ptr<CVectorData>& v) { Data_ = v; }
    // ThematicLayer
    bool ThematicDataValid() override { return Data_ && Data_->Valid(); }
    void ClearDataClassified() override
    {
        if (Data_) Data_->ClearDataClassified();
    }
    // ThematicDataHolder: the data as the map document file reads and
    // writes it.
    std::shared_ptr<VectorThematicData> ThematicData() override;
    int32_t VectorCount() override { return Vectors_->Count(); }
    // DataLoadingLayer: data loaded onto the layer by the map.
    bool HasValidData() override { return Data_ && Data_->Valid(); }
    bool LoadDataFile(const QString& DataFile) override;
    bool LoadDataValues(const ThematicValues& Values, bool DropPresent) override;
    std::shared_ptr<IData> ValidData() override { return HasValidData() ? Data_ : nullptr; }
    QString DataDescription() override;
    std::shared_ptr<CDataProperties> DataProperties() override { return Data_ ? Data_->Properties() : nullptr; }
    // VectorSelectionLayer: hit tests and highlights of the map's selection
    // (VectorLayerSelection.cpp).
    int32_t SelectionKind() override;
    bool HitTestAt(double x, double y, bool All, int32_t hDC, double UnitsPerPixel, double UnitsPerFramePixel,
                   SelectionHit& Hit) override;
    void InvertRecord(TDevice& Device, int32_t Tile, int32_t VectorIndex, int32_t XORColor, int32_t XORWeight) override;
    void InvertByID(TDevice& Device, const QString& ID, int32_t XORColor, int32_t XORWeight) override;
    // LegendDataSource: the classification while thematic data is shown.
    std::shared_ptr<CDataProperties> LegendProperties() override
    {
        return Data_ && Data_->Visible() && Data_->Valid() && Data_->DataType() != mplDataNone ? Data_->Properties()
                                                                                              : nullptr;
    }

protected:
    void ILayer_setVisible(bool v) override;
    int32_t ILayer_LayerType() override { return LayerType_; }
    com::ObjectPtr ILayer_Item() override;
    bool ILayer_InView(TRectDouble& ZoomExtent) override;
    // IDataSet: the layer's thematic data as a data set.
    mplDataOptions IDataSet_Flags() override;
    void IDataSet_setEnabled(bool) override {}
    bool IDataSet_Enabled() override { return Data_ != nullptr; }
    void IDataSet_setMaxValue(double) override;
    double IDataSet_MaxValue() override { return data().MaxValue(); }
    void IDataSet_setMinValue(double) override;
    double IDataSet_MinValue() override { return data().MinValue(); }
    void IDataSet_setSmooth(bool) override;
    bool IDataSet_Smooth() override { return true; }
    void IDataSet_setCompare(bool v) override { data().setCompare(v); }
    bool IDataSet_Compare() override { return data().Compare(); }
    void IDataSet_setVisible(bool v) override { data().setVisible(v); }
    bool IDataSet_Visible() override { return data().Visible(); }
    void IDataSet_setIsoLines(bool) override {}
    bool IDataSet_IsoLines() override { return false; }
    void IDataSet_setDataType(int32_t v) override;
    int32_t IDataSet_DataType() override { return Data_ ? Data_->DataType() : 0; }
    void IDataSet_setFileName(const QString& v) override;
    QString IDataSet_FileName() override { return data().File(); }
    void IDataSet_setName(const QString&) override {}
    QString IDataSet_Name() override { return QStringLiteral("Vector Data"); }
    bool IDataSet_Valid() override { return data().Valid(); }
    void IDataSet_setValid(bool) override {}
    std::shared_ptr<IDataProperties> IDataSet_Properties() override { return data().Properties(); }
    void IDataSet_setProperties(const std::shared_ptr<IDataProperties>& v) override;
    void IDataSet_ResetClassification(bool MinMax, bool Method, bool Format) override
    {
        data().ResetClassification(MinMax, Method, Format);
    }
    void IDataSet_Reclassify() override { data().Reclassify(); }
    int32_t IDataSet_ParameterCount() override { return data().ParameterCount(); }
    QString IDataSet_ParameterName(int32_t Index) override { return data().parameters(Index); }
    int32_t IDataSet_ParameterSelected() override { return data().CurParameter(); }
    void IDataSet_setParameterSelected(int32_t v) override { data().setCurParameter(v); }
    int32_t IDataSet_ParameterCompare() override { return data().ParameterCompare(); }
    void IDataSet_setParameterCompare(int32_t v) override { data().setParameterCompare(v); }
    bool IDataSet_Store() override { return false; }
    bool IDataSet_Restore() override { return false; }
    bool IDataSet_RemoveStore() override { return false; }

    // IFill, ILine, ILabel, ISymbol: the layer's own style objects.
    std::shared_ptr<IFill> IFill_Clone() override { return mvarFill_->Clone(); }
    void IFill_setClone(const std::shared_ptr<IFill>& v) override;
    void IFill_setStyle(mplFillStyle v) override { mvarFill_->setStyle(v); }
    mplFillStyle IFill_Style() override { return mvarFill_->Style(); }
    void IFill_setColor(int32_t v) override { mvarFill_->setColor(v); }
    int32_t IFill_Color() override { return mvarFill_->Color(); }
    std::shared_ptr<ILine> ILine_Clone() override { return mvarLine_->Clone(); }
    void ILine_setClone(const std::shared_ptr<ILine>& v) override;
    void ILine_setStyle(mplLineStyle v) override { mvarLine_->setStyle(v); }
    mplLineStyle ILine_Style() override { return mvarLine_->Style(); }
    void ILine_setWidth(double v) override { mvarLine_->setWidth(v); }
    double ILine_Width() override { return mvarLine_->Width(); }
    void ILine_setColor(int32_t v) override { mvarLine_->setColor(v); }
    int32_t ILine_Color() override { return mvarLine_->Color(); }
    std::shared_ptr<ILabel> ILabel_Clone() override { return Label_->Clone(); }
    void ILabel_setClone(const std::shared_ptr<ILabel>&) override {}
    void ILabel_setTag(const QString& v) override { Label_->setTag(v); }
    QString ILabel_Tag() override { return Label_->Tag(); }
    void ILabel_setFont(const std::shared_ptr<IFont>& v) override;
    std::shared_ptr<IFont> ILabel_Font() override { return Label_->Font(); }
    void ILabel_setBorder(const std::shared_ptr<IBorder>& v) override;
    std::shared_ptr<IBorder> ILabel_Border() override { return Label_->Border(); }
    void ILabel_setStyle(mplLabelStyle v) override { Label_->setStyle(v); }
    mplLabelStyle ILabel_Style() override { return Label_->Style(); }
    void ILabel_setSize(double v) override { Label_->setSize(v); }
    double ILabel_Size() override { return Label_->Size(); }
    bool ILabel_ScaleLabel() override { return Label_->ScaleLabel(); }
    void ILabel_setScaleLabel(bool v) override { Label_->setScaleLabel(v); }
    std::shared_ptr<ISymbol> ISymbol_Clone() override { return Symbol_->Clone(); }
    void ISymbol_setClone(const std::shared_ptr<ISymbol>&) override {}
    void ISymbol_setTag(const QString& v) override { Symbol_->setTag(v); }
    QString ISymbol_Tag() override { return Symbol_->Tag(); }
    void ISymbol_setPicture(const TPicture& v) override { Symbol_->setPicture(v); }
    TPicture ISymbol_Picture() override { return Symbol_->Picture(); }
    void ISymbol_setStyle(mplSymbolStyle v) override { Symbol_->setStyle(v); }
    mplSymbolStyle ISymbol_Style() override { return Symbol_->Style(); }
    void ISymbol_setSize(double v) override { Symbol_->setSize(v); }
    double ISymbol_Size() override { return Symbol_->Size(); }
    void ISymbol_setLine(const std::shared_ptr<ILine>& v) override;
    std::shared_ptr<ILine> ISymbol_Line() override { return Symbol_->Line(); }
    void ISymbol_setFill(const std::shared_ptr<IFill>& v) override;
    std::shared_ptr<IFill> ISymbol_Fill() override { return Symbol_->Fill(); }
    void ISymbol_setCharacter(int32_t v) override { Symbol_->setCharacter(v); }
    int32_t ISymbol_Character() override { return Symbol_->Character(); }
    void ISymbol_setFont(const std::shared_ptr<IFont>& v) override;
    std::shared_ptr<IFont> ISymbol_Font() override;

    // The legend block of own vector and shape layers (VectorLegend.cpp).
    int32_t ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options) override;
    int32_t ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset, float Spacing,
                                    int32_t Options) override;
    bool ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic) override;
    bool ILayer_Store() override;
    bool ILayer_Restore() override;
    bool ILayer_RemoveStore() override { return false; }
    bool ILayer_SaveDefaults() override { return SaveDefaults(); }
    std::shared_ptr<ISymbol> ILayer_Symbol() override { return Symbol_; }
    void ILayer_setSymbol(const std::shared_ptr<ISymbol>& v) override;

private:
    void applyHeader(const TMPLHeader& h);
    // Converts a foreign file through the importer and reads the result.
    void loadConverted();
    // The thematic data; 91 when it was set to nothing.
    CVectorData& data() const;
    void connectFill();
    void connectLine();
    void followLabelFontSize() const;
    // The passes of one file: thematic, or plain and labels.
    bool drawPasses(TDevice& Dev, TLayerStyle& style, bool Thematic, bool tiled);
    // The thematic pass when the layer's data asks for one (true then).
    bool drawThematic(TDevice& Dev, TLayerStyle& style, bool Thematic, bool tiled, bool& result);
    // The own vector file the queries read, "" when there is none.
    QString queryFile() const;

    QString ConvertedFilename_, Tag_, HotLink_, Version_;
    mplLayerType LayerType_ = mplLTNone;
    bool Valid_ = false;
    int32_t TilesCount_ = 0;
    std::vector<TTile> Tiles_; // from 0; the interface numbers them from 1
    std::shared_ptr<CFill> mvarFill_;
    std::shared_ptr<CLine> mvarLine_;
    std::shared_ptr<CSymbol> Symbol_;
    std::shared_ptr<CLabel> Label_;
    std::shared_ptr<CVectors> Vectors_;
    vb::Event<const QString&>::Connection fillConnection_{}, lineConnection_{};
    TDevice Device_;
    std::shared_ptr<CVectorData> Data_;
    std::shared_ptr<ovnproj::CMapProjection> Projection_;

    // The settings snapshot of Store and Restore.
    struct Store {
        std::optional<TVectorDataStore> Data;
        QString Filename, ConvertedFilename, HotLink, Name, Tag;
        TFill Fill;
        TLabel Label;
        TLine Line;
        TSymbol Symbol;
        TZoomRange ZoomRange;
        mplLayerType LayerType = mplLTNone;
        bool InLegend = true, Selectable = true, Visible = true;
    };
    std::optional<Store> store_;
};

// Draws the layer's current file (its single file or the tile being
// drawn): the vector pass, or with LabelPass the labels. The layer keeps a
// copy of the device.
bool DrawMPLFile(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, bool LabelPass);

namespace ovnMap {
// Registers the vector layer with the layer factory for own vector files;
// loading the library does so as well.
void registerVectorLayerKinds();
} // namespace ovnMap
