// The grid layer's drawing: the map's device record, the drawing copies,
// tiles drawn one by one, devices without pixels, and the legend block.
#include "map/grid/D2Grid.h"

#include "gdi/Gdi.h"
#include "gdi/Transparent.h"
#include "map/document/Snapshots.h"
#include "map/grid/ZData.h"
#include "map/gridrender/GridCells.h"
#include "map/gridrender/GridDraw.h"
#include "map/gridrender/GridLegend.h"
#include "vb/Conversion.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace ovngrid {

namespace {

// An image of a printer's frame at its full resolution can take gigabytes
// (a page at 1200 dots per inch): the layer is drawn at most at this many
// dots per inch of the page and into at most this many pixels, and the
// device stretches the image. Drawing, masking and writing cost by the
// pixel: A4 across at 1200 dots per inch gave images of 5857 x 4097 (24
// million pixels, a second for two layers); at 300 it is 3425 x 2396.
constexpr double kMaxPrintPixels = 24.0e6;
constexpr double kMaxPrintDotsPerInch = 300;
// The colour the off-screen image starts with and that is left out when it
// is copied onto the device: a white that no class colour is likely to be,
// so that a merge with the background lightens towards the paper.
constexpr int32_t kPrintKey = gdi::RGB(255, 255, 254);

class OwnedImageDC {
public:
    OwnedImageDC(QImage& image, int32_t pixelsPerInchX, int32_t pixelsPerInchY)
        : dc_(gdi::CreateImageDC(image, pixelsPerInchX, pixelsPerInchY))
    {
    }
    ~OwnedImageDC() { gdi::DeleteDC(dc_); }
    OwnedImageDC(const OwnedImageDC&) = delete;
    OwnedImageDC& operator=(const OwnedImageDC&) = delete;
    int32_t hdc() const { return dc_; }

private:
    int32_t dc_;
};

} // namespace

bool CD2Grid::Draw(int32_t hDC, int32_t hDCBuffer)
{
    ZoomWindowXMin_ = ZoomWindow_->xMin();
    ZoomWindowXMax_ = ZoomWindow_->xMax();
    ZoomWindowYMin_ = ZoomWindow_->yMin();
    ZoomWindowYMax_ = ZoomWindow_->yMax();
    ZoomPixelsPerX_ = PixelsPerX_;
    ZoomPixelsPerY_ = PixelsPerY_;
    if (TilesCount() < 2) DrawGrid(hDC, hDCBuffer, *this);
    else drawTiles(hDC, hDCBuffer);
    return false;
}

void CD2Grid::drawTiles(int32_t hDC, int32_t hDCBuffer)
{
    // One message at most for all tiles of this drawing.
    PaintMessageScope messages;
    const TRectDouble zoom{ZoomWindowXMin_, ZoomWindowYMin_, ZoomWindowXMax_, ZoomWindowYMax_};
    auto tile = std::make_shared<CD2Grid>();
    tile->setFill(Fill_);
    tile->setDrawnForPrint(DrawnForPrint_);
    tile->setLine(Line_);
    tile->setZoomWindow(ZoomWindow_);
    tile->setPixelsPerX(PixelsPerX_);
    tile->setPixelsPerY(PixelsPerY_);
    tile->setZoomPixelsPerX(ZoomPixelsPerX_);
    tile->setZoomPixelsPerY(ZoomPixelsPerY_);
    tile->setZoomWindowXMin(ZoomWindowXMin_);
    tile->setZoomWindowXMax(ZoomWindowXMax_);
    tile->setZoomWindowYMin(ZoomWindowYMin_);
    tile->setZoomWindowYMax(ZoomWindowYMax_);
    bool dataVisible = false;
    const std::shared_ptr<CDataProperties> properties = ZData_->Properties();
    CZData& tileData = *tile->ZData();
    if (ZData_->Valid()) {
        tileData.setSmoothing(ZData_->Smoothing());
        tileData.setShade(ZData_->Shade());
        tileData.setIsoline(ZData_->Isoline());
        dataVisible = ZData_->Visible();
    }
    for (const TGridTile& t : Tiles_) {
        if (!RectsOverlap(t.Extent, zoom)) continue;
        tile->setFilename(t.FileName);
        tile->LoadHeader();
        if (!tile->Valid()) continue;
        tileData.setFilename(t.FileName);
        if (dataVisible) {
            bool doNotReadData = false;
            tileData.OpenDataExt(properties, &doNotReadData);
            tileData.setVisible(tileData.Valid());
            if (!tileData.Valid()) continue;
        }
        tile->setVisible(true);
        tile->Draw(hDC, hDCBuffer);
    }
}

bool CD2Grid::ILayer_Draw(TDevice& Dev, bool, bool)
{
    if (!Visible_) return true;
    try {
        ZoomWindow_->setxMax(Dev.ZoomExtent.xMax);
        ZoomWindow_->setxMin(Dev.ZoomExtent.xMin);
        ZoomWindow_->setyMax(Dev.ZoomExtent.yMax);
        ZoomWindow_->setyMin(Dev.ZoomExtent.yMin);
        const double frameWidth = double(Dev.Frame.xMax) - Dev.Frame.xMin + 1;
        const double frameHeight = double(Dev.Frame.yMax) - Dev.Frame.yMin + 1;
        PixelsPerX_ = vb::checkFinite(vb::Div(frameWidth, Dev.ZoomExtent.xMax - Dev.ZoomExtent.xMin));
        PixelsPerY_ = vb::checkFinite(vb::Div(frameHeight, Dev.ZoomExtent.yMax - Dev.ZoomExtent.yMin));
        if (gdi::dcImage(Dev.hDC) || !gdi::isValidDC(Dev.hDC)) {
            Draw(Dev.hDC, Dev.hDCNonPersistent);
            return true;
        }
        // A printer keeps no pixels to read back (the transparency merge,
        // the cell copies of incremental data): the layer is drawn into an
        // image of the frame, which is then copied onto the device without
        // its untouched pixels, so the layers below stay visible.
        if (frameWidth < 1 || frameHeight < 1) return true;
        const double dotsPerInch = std::max(gdi::GetDeviceCaps(Dev.hDC, gdi::LOGPIXELSX),
                                            gdi::GetDeviceCaps(Dev.hDC, gdi::LOGPIXELSY));
        const double scale = std::min({1.0, std::sqrt(kMaxPrintPixels / (frameWidth * frameHeight)),
                                       dotsPerInch > 0 ? kMaxPrintDotsPerInch / dotsPerInch : 1.0});
        const int32_t w = std::max(1, int32_t(std::floor(frameWidth * scale)));
        const int32_t h = std::max(1, int32_t(std::floor(frameHeight * scale)));
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(gdi::toQColor(kPrintKey));
        {
            // The image has the printer's resolution (lowered with the
            // image's size), so sizes in points, such as the isoline labels'
            // fonts, keep their size on paper.
            const auto resolution = [&](int32_t index, int32_t pixels, double frame) {
                return std::max(1, vb::CLngFinite(gdi::GetDeviceCaps(Dev.hDC, index) * pixels / frame));
            };
            OwnedImageDC offscreen(image, resolution(gdi::LOGPIXELSX, w, frameWidth),
                                   resolution(gdi::LOGPIXELSY, h, frameHeight));
            const double pixelsPerX = PixelsPerX_, pixelsPerY = PixelsPerY_;
            PixelsPerX_ = w / (Dev.ZoomExtent.xMax - Dev.ZoomExtent.xMin);
            PixelsPerY_ = h / (Dev.ZoomExtent.yMax - Dev.ZoomExtent.yMin);
            struct PutBack {
                double& x;
                double& y;
                double keptX, keptY;
                ~PutBack()
                {
                    x = keptX;
                    y = keptY;
                }
            } putBack{PixelsPerX_, PixelsPerY_, pixelsPerX, pixelsPerY};
            struct PrintFlag {
                CD2Grid& grid;
                ~PrintFlag() { grid.setDrawnForPrint(false); }
            } printFlag{*this};
            setDrawnForPrint(true);
            Draw(offscreen.hdc(), 0);
            gdi::TransparentBlt(Dev.hDC, Dev.Frame.xMin, Dev.Frame.yMin, int32_t(frameWidth), int32_t(frameHeight),
                                offscreen.hdc(), 0, 0, w, h, kPrintKey);
        }
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

int32_t CD2Grid::ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    return GetGridLegendExtent(*this, hDC, Width, Height, Options);
}

int32_t CD2Grid::ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                                         float Spacing, int32_t Options)
{
    return DrawGridLegend(*this, hDC, X, Y, XOffSet, yOffset, Spacing, Options);
}

} // namespace ovngrid
