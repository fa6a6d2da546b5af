#pragma once
// CImageLayer: a raster image on the map. A picture (BMP, GIF, JPEG and the
// other formats Qt's image readers know) placed by its world file, or, when
// it has none, inside the view current when it was added; an ECW or MrSID
// image placed by its own georeference (these need an outside decoder, see
// ImageDecoders.h); or a tiled image, a tile list (".lst") or tile index
// (".imt") whose tiles are all pictures, all ECW or all MrSID images, the
// first tile deciding. Editing the full extent moves and stretches a single
// image; a tiled image keeps its tiles where they are.
#include "map/contracts/Contracts.h"
#include "map/document/LayerBase.h"
#include "map/document/MapRecords.h"
#include "map/objects/Geometry.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

class CMap;

namespace ovnImage {
class EcwDecoder;
}

class CImageLayer : public LayerBase,
                    public ILayerLegend,
                    public IRowColDim,
                    public std::enable_shared_from_this<CImageLayer> {
public:
    static constexpr com::Guid CLSID = com::guid("{1EDB6525-A04B-11D4-932B-00600895A623}");
    static constexpr com::Guid IID = com::guid("{22385528-C086-11D4-9372-00600895A623}");
    static constexpr com::Guid IID_v0 = com::guid("{6ABB7DD9-75BA-4F80-9DC7-B35E79FD0DE1}");
    std::vector<com::Guid> interfaceIds() const override
    {
        return com::joinIds({{IID, IID_v0}, ILayer::ids(), ILayerLegend::ids(), IRowColDim::ids()});
    }

    // The kind of image the layer shows, which chooses its drawing.
    enum Kind : int32_t { NoImage = 0, Picture = 1, Ecw = 2, MrSID = 3 };

    CImageLayer();
    ~CImageLayer() override;
    CImageLayer(const CImageLayer&) = delete;
    CImageLayer& operator=(const CImageLayer&) = delete;

    // Name, flags, key, zoom range and the map link are the shared layer's;
    // an image layer starts hidden, unlisted and not selectable.
    // Watches the new object; nothing is recomputed until it changes.
    void setFullExtent(const std::shared_ptr<CExtent>& v);
    int32_t ImageDC() const { return 0; }
    int32_t Cols() const { return Cols_; }
    int32_t Rows() const { return Rows_; }
    // Loads Filename; 0, or the number of the error that stopped the load
    // (LastLoadError() then tells it).
    int32_t LoadHeader();
    QString LastLoadError() const { return lastLoadError_; }
    QString Filename() const { return Filename_; }
    void setFilename(const QString& v) { Filename_ = v; }
    bool WorldFileValid() const { return WorldFileValid_; }
    bool Valid() const { return Valid_; }
    // Writes the placement into the image's world file; a tiled layer writes
    // its tiles as a tile index (".imt", with its ".txt" listing) and then
    // names that index as its file.
    bool SaveDefaults();
    double RowWidth() const { return Info_.yPixel; }
    void setRowWidth(double v) { Info_.yPixel = v; }
    double ColWidth() const { return Info_.xPixel; }
    void setColWidth(double v) { Info_.xPixel = v; }
    QString Tag() const { return Tag_; }
    void setTag(const QString& v) { Tag_ = v; }
    QString HotLink() const { return HotLink_; }
    void setHotLink(const QString& v) { HotLink_ = v; }
    int32_t TilesCount() const { return int32_t(Tiles_.size()); }
    QString TilesFileName(int32_t Index) const;
    TRectDouble TilesFullExtent(int32_t Index) const;

    // Library-internal.
    const QImage& PictureImage() const { return Picture_; }
    Kind ImageKind() const { return Kind_; }
    const TWorldInfo& WorldInfo() const { return Info_; }
    ovnImage::EcwDecoder* Decoder() const { return Decoder_.get(); }
    void setValid(bool v) { Valid_ = v; }
    void setWorldFileValid(bool v) { WorldFileValid_ = v; }

protected:
    void ILayer_setFullExtent(const std::shared_ptr<IExtent>& v) override;
    int32_t ILayer_LayerType() override { return 3; }
    com::ObjectPtr ILayer_Item() override;
    bool ILayer_InView(TRectDouble& ZoomExtent) override;
    bool ILayer_Draw(TDevice& Dev, bool Printing, bool Thematic) override;
    bool ILayer_Store() override;
    bool ILayer_Restore() override;
    bool ILayer_RemoveStore() override { return false; }
    bool ILayer_SaveDefaults() override { return SaveDefaults(); }

    int32_t ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options) override;
    int32_t ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset, float Spacing,
                                    int32_t Options) override;

    int32_t IRowColDim_Rows() override { return Rows_; }
    void IRowColDim_setRows(int32_t) override {}
    int32_t IRowColDim_Cols() override { return Cols_; }
    void IRowColDim_setCols(int32_t) override {}
    double IRowColDim_RowHeight() override { return Info_.yPixel; }
    void IRowColDim_setRowHeight(double) override {}
    double IRowColDim_ColWidth() override { return Info_.xPixel; }
    void IRowColDim_setColWidth(double) override {}

private:
    void watchExtent();
    void onExtentChanged();
    void extentFromInfo();
    void loadPicture();
    void loadEcw();
    void loadMrSID();
    void loadTileList();
    void loadTileIndex();
    void loadTiles(std::vector<TTile> tiles);

    QString Tag_, HotLink_, lastLoadError_;
    bool Valid_ = false, WorldFileValid_ = false;
    Kind Kind_ = NoImage;
    int32_t Cols_ = 0, Rows_ = 0;
    TWorldInfo Info_;
    std::size_t extentConnection_ = 0;
    QImage Picture_;
    std::unique_ptr<ovnImage::EcwDecoder> Decoder_;
    std::vector<TTile> Tiles_;

    struct Store {
        QString Filename, HotLink, Name, Tag;
        bool InLegend = false, Selectable = false, Visible = false;
        TZoomRange ZoomRange;
    };
    std::optional<Store> store_;
};

// The part of Extent in the device's zoom extent (false when none) and its
// device rectangle, as the decoded images place it.
struct ImageView {
    TRectDouble r;
    int32_t left = 0, top = 0, width = 0, height = 0;
};
bool ImageViewOnDevice(const TRectDouble& Extent, const TDevice& Dev, ImageView& View);

// Draws a picture layer (kind 1) clipped to the device's frame, of a tiled
// one only the tiles in the zoom extent, each loaded when drawn; false after
// an error, and when a tile in view could not be read (the others are still
// drawn).
bool DrawPictureLayer(CImageLayer& Layer, TDevice& Dev);
// Draws an ECW layer through its decoder: the result of the last image.
bool DrawEcwLayer(CImageLayer& Layer, TDevice& Dev, ovnImage::EcwDecoder& Decoder);
bool DrawEcwImage(const QString& FileName, const TRectDouble& Extent, TDevice& Dev, ovnImage::EcwDecoder& Decoder);

// The extent of one tile of an image list: an ECW or MrSID image by its own
// georeference, a picture by its world file and pixel size (a picture
// without a world file gives none).
bool GetImageTileExtent(const QString& FileName, TRectDouble& Extent);

namespace ovnMap {
// Registers image layers with the layer factory and the tile lists' extent
// reader; loading the library does so.
void registerImageLayerKind();
} // namespace ovnMap
