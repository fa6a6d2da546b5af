/*
 * Loads, places, saves and draws raster image layers. LoadHeader picks a loader by file suffix;
 * the loader fills the full extent, the pixel sizes in Info_ and Kind_, and sets Valid_ last.
 * Kind_ later selects the drawing routine, which clips the extent to the device's zoom extent and
 * reads tiles and ECW files again from disk. The extent and Info_ describe the same placement, and
 * a change handler on the extent keeps Info_ in step once the layer is valid. Tile lists get their
 * extents through GetImageTileExtent, which the registration at the end installs together with the
 * layer factory.
 */
#include "map/image/ImageLayer.h"

#include "gdi/Gdi.h"
#include "map/document/Extents.h"
#include "map/document/LayerLegend.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/document/MapLib.h"
#include "map/document/Snapshots.h"
#include "map/image/ImageDecoders.h"
#include "map/image/MrSID.h"
#include "map/image/PictureFiles.h"
#include "map/objects/ValueObject.h"
#include "map/rasterinfo/WorldFile.h"
#include "map/tools/Paths.h"
#include "map/vector/TileFiles.h"
#include "map/vector/VectorFile.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>
#include <utility>

namespace {

// The tiled format whose decoder was missing while a tile list was
// expanded: a list that gave no tiles for that reason says so.
enum class MissingDecoder { None, Ecw, MrSID };
// One note shared by GetImageTileExtent, which can only answer true or false and leaves its reason
// here, and loadTileList, which clears it before expanding a list and reads it afterwards.
MissingDecoder& missingDecoder()
{
    static MissingDecoder m = MissingDecoder::None;
    return m;
}

// Looks for the extension anywhere in the upper-cased file name, so it must be passed in upper
// case; "map.ecw" and "map.ecw.old" both match ".ECW". The folder part is not searched.
bool nameHas(const QString& file, const char* extension)
{
    return QFileInfo(tools::toSlashes(file)).fileName().toUpper().contains(QLatin1String(extension));
}

} // namespace

CImageLayer::CImageLayer() : LayerBase({.Visible = false, .InLegend = false, .Selectable = false}) { watchExtent(); }

CImageLayer::~CImageLayer()
{
    // The handler captures this, and the extent is a shared object that can outlive the layer, so
    // the connection has to go first.
    if (FullExtent_) FullExtent_->Changed.disconnect(extentConnection_);
    if (Decoder_) {
        try {
            // A destructor must not let an exception out, so a failing close is swallowed.
            Decoder_->CloseFile(true);
        } catch (const vb::Error&) {
        }
    }
    Map_ = nullptr;
}

void CImageLayer::watchExtent()
{
    extentConnection_ = FullExtent_->Changed.connect([this](const QString&) { onExtentChanged(); });
}

void CImageLayer::setFullExtent(const std::shared_ptr<CExtent>& v)
{
    // Disconnect while FullExtent_ still names the old object: the connection id belongs to that
    // object's signal, and watchExtent then stores the id of the new one.
    FullExtent_->Changed.disconnect(extentConnection_);
    FullExtent_ = ovnMObj::requirePart(v);
    watchExtent();
}

void CImageLayer::ILayer_setFullExtent(const std::shared_ptr<IExtent>& v) { setFullExtent(ovnMObj::requireOwn<CExtent>(v)); }

com::ObjectPtr CImageLayer::ILayer_Item() { return std::dynamic_pointer_cast<com::Object>(weak_from_this().lock()); }

QString CImageLayer::TilesFileName(int32_t Index) const
{
    // Tile numbers start at 1, so tile 1 is Tiles_[0]. A number outside 1 to TilesCount() gives an
    // empty name, and in TilesFullExtent a default rectangle.
    if (Index < 1 || Index > TilesCount()) return {};
    return Tiles_[size_t(Index - 1)].FileName;
}

TRectDouble CImageLayer::TilesFullExtent(int32_t Index) const
{
    if (Index < 1 || Index > TilesCount()) return {};
    return Tiles_[size_t(Index - 1)].Extent;
}

// A user's edit of the extent stretches the image into it.
void CImageLayer::onExtentChanged()
{
    // Valid_ is false while a loader runs, so the extent setters called there do not feed back
    // into Info_. The zero checks keep the divisions below defined.
    if (!Valid_ || TilesCount() > 0 || Cols_ == 0 || Rows_ == 0) return;
    const CExtent& e = *FullExtent_;
    // For 100 columns and 50 rows, an extent of x 0 to 200 and y 0 to 100 gives pixels of 2 by -2
    // and an upper-left pixel centre at (1, 99). Rows run downward, hence the negative height.
    Info_.xPixel = (e.xMax() - e.xMin()) / Cols_;
    Info_.yPixel = -(e.yMax() - e.yMin()) / Rows_;
    Info_.xCULPixel = Info_.xPixel * 0.5 + e.xMin();
    Info_.yCULPixel = Info_.yPixel * 0.5 + e.yMax();
}

// The reverse of onExtentChanged: Info_ holds the centre of the upper-left pixel, so half a pixel
// is taken off to reach the corner. Centre (1, 99) with pixels 2 by -2 and 100 by 50 cells gives x
// 0 to 200 and y 0 to 100. xMin must be set before xMax and yMax before yMin, as the second of
// each pair is computed from the first.
void CImageLayer::extentFromInfo()
{
    CExtent& e = *FullExtent_;
    e.setxMin(Info_.xCULPixel - Info_.xPixel * 0.5);
    e.setxMax(e.xMin() + Cols_ * Info_.xPixel);
    e.setyMax(Info_.yCULPixel - Info_.yPixel * 0.5);
    e.setyMin(e.yMax() + Rows_ * Info_.yPixel);
}

// A result of 0 only means that no error was raised. A loader can also return early and leave
// Valid_ false, with or without a text in lastLoadError_, so callers have to check Valid() as
// well.
int32_t CImageLayer::LoadHeader()
{
    Valid_ = false;
    Tiles_.clear();
    lastLoadError_.clear();
    try {
        const QString ext = QFileInfo(tools::toSlashes(Filename_)).suffix().trimmed().toUpper();
        if (ext == QLatin1String("LST")) {
            loadTileList();
        } else if (ext == QLatin1String("IMT")) {
            loadTileIndex();
        } else if (ext == QLatin1String("ECW")) {
            loadEcw();
        } else if (ext == QLatin1String("SID")) {
            loadMrSID();
        } else {
            loadPicture();
        }
    } catch (const vb::Error& e) {
        Valid_ = false;
        WorldFileValid_ = false;
        Tiles_.clear();
        lastLoadError_ = e.description();
        return e.number();
    }
    return 0;
}

void CImageLayer::loadTileList()
{
    Kind_ = Picture;
    // Cleared first, so that a note left by an earlier extent request is not taken for this list's
    // reason.
    missingDecoder() = MissingDecoder::None;
    std::vector<TTile> tiles;
    TMPLHeader header;
    if (ExpandTiles(Map_, Filename_, mplLTImage, tiles, header) > 0) return loadTiles(std::move(tiles));
    // Tiles that could not be read for want of a decoder say so.
    const MissingDecoder missing = std::exchange(missingDecoder(), MissingDecoder::None);
    // Called for the error they raise, not for a decoder: the note is set only when the factory
    // was empty. LoadHeader catches the error and keeps its number and text.
    if (missing == MissingDecoder::Ecw) ovnImage::createEcwDecoder();
    if (missing == MissingDecoder::MrSID) ovnImage::mrSIDDecoder();
    lastLoadError_ = QStringLiteral("No image tiles could be loaded from the list ") + Filename_;
}

void CImageLayer::loadTileIndex()
{
    Kind_ = Picture;
    std::vector<TTile> tiles;
    TMPLHeader header;
    // A damaged index leaves the layer invalid with a message while LoadHeader still returns 0; an
    // index without tiles raises and so returns an error number.
    if (!ReadTileIndex(Filename_, tiles, header)) {
        lastLoadError_ = QStringLiteral("Not a tile index, or a damaged one: ") + Filename_;
        return;
    }
    // An index of another version holds no tiles to count.
    if (tiles.empty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("CImageLayer::LoadHeader"),
                  QStringLiteral("The tile index holds no tiles this version can read: ") + Filename_);
    loadTiles(std::move(tiles));
}

// The layer covers the union of its tiles; its "pixel" is that whole
// extent, or for decoded tiles the first tile's cell size.
void CImageLayer::loadTiles(std::vector<TTile> tiles)
{
    Tiles_ = std::move(tiles);
    // GetTilesExtent takes a 1-based array, so the tiles are copied over with their index shifted
    // by one.
    vb::Array<TTile> table(1, TilesCount());
    for (int32_t i = 1; i <= TilesCount(); ++i) table(i) = Tiles_[size_t(i - 1)];
    setFullExtent(GetTilesExtent(table));
    // The whole mosaic counts as a single cell: tiles covering x 0 to 300 and y 0 to 200 give one
    // column 300 wide and one row 200 high. These sizes stay for picture tiles.
    Cols_ = 1;
    Rows_ = 1;
    Info_.xPixel = std::fabs(FullExtent_->xMax() - FullExtent_->xMin());
    Info_.yPixel = std::fabs(FullExtent_->yMax() - FullExtent_->yMin());
    const QString first = Tiles_.front().FileName;
    if (nameHas(first, ".ECW")) {
        Kind_ = Ecw;
        Decoder_ = ovnImage::createEcwDecoder();
        // The first tile is opened only to read its cell size. The decoder object is kept for
        // drawing, where each tile in view is opened in turn.
        Decoder_->OpenFile(first, false);
        Info_.xPixel = Decoder_->CellSizeX();
        Info_.yPixel = std::fabs(Decoder_->CellSizeY());
        Decoder_->CloseFile(true);
    } else if (nameHas(first, ".SID")) {
        Kind_ = MrSID;
        TWorldInfo info;
        TRectDouble extent;
        int32_t rows = 0, cols = 0;
        QString message;
        ReadMrSIDInfo(first, info, extent, rows, cols, message);
        Info_.xPixel = info.xPixel;
        Info_.yPixel = info.yPixel;
    }
    Valid_ = true;
}

void CImageLayer::loadPicture()
{
    Kind_ = Picture;
    Picture_ = QImage();
    // Refused rather than shown with the missing pixels made up.
    if (ovnImage::PictureFileEndsEarly(tools::toSlashes(Filename_))) {
        ovnMap::tellFileEndsEarly(Filename_, Filename_);
        return;
    }
    QImageReader reader(tools::toSlashes(Filename_));
    // The file's contents choose the format, so a picture with the wrong suffix can still be read.
    reader.setDecideFormatFromContent(true);
    if (!reader.read(&Picture_) || Picture_.isNull())
        vb::raise(31037, QStringLiteral("CImageLayer::LoadHeader"),
                  QStringLiteral("Picture could not be read: ") + Filename_ + QStringLiteral(" (") + reader.errorString() +
                      QChar(')'));
    Cols_ = Picture_.width();
    Rows_ = Picture_.height();
    TWorldInfo info;
    WorldFileValid_ = ovninfo::WorldFileObject().GetWorldFile(Filename_, info);
    if (WorldFileValid_) {
        Info_ = info;
    } else {
        // Square pixels, half the view's width, the upper-left corner a
        // quarter of the view's width from its left edge and a tenth of its
        // height below its top.
        Info_.RotationRow = 0;
        Info_.RotationCol = 0;
        const CExtent& e = *FullExtent_;
        // The extent still holds the view given to the layer before loading; extentFromInfo below
        // replaces it. With a view of x 0 to 1000 and y 0 to 500 and a picture of 100 by 50, the
        // pixel is 1000 / 100 * 0.5 = 5, the centre (252.5, 447.5), and the image covers x 250 to
        // 750 and y 200 to 450.
        if (e.xMin() != 0 || e.xMax() != 0 || e.yMin() != 0 || e.yMax() != 0) {
            Info_.xPixel = (e.xMax() - e.xMin()) / Cols_ * 0.5;
            Info_.yPixel = -Info_.xPixel;
        } else {
            // With an all-zero extent there is no view to fit, so one pixel becomes one map unit
            // and the picture lies at x 0 to Cols_, y -Rows_ to 0.
            Info_.xPixel = 1;
            Info_.yPixel = -1;
        }
        Info_.xCULPixel = (e.xMax() - e.xMin()) * 0.25 + e.xMin() + Info_.xPixel * 0.5;
        Info_.yCULPixel = e.yMax() - (e.yMax() - e.yMin()) * 0.1 + Info_.yPixel * 0.5;
    }
    extentFromInfo();
    Valid_ = true;
}

void CImageLayer::loadEcw()
{
    // A file that does not exist leaves the layer invalid without an error or a message.
    if (!QFileInfo::exists(tools::toSlashes(Filename_))) return;
    Kind_ = Ecw;
    Decoder_ = ovnImage::createEcwDecoder();
    Decoder_->OpenFile(Filename_, false);
    Cols_ = Decoder_->Width();
    Rows_ = Decoder_->Height();
    Name_ = Filename_;
    const double cy = Decoder_->CellSizeY();
    // Without georeference there is nowhere to place the image. The decoder is released and Valid_
    // stays false.
    if (cy == 0) {
        Decoder_->CloseFile(true);
        Decoder_.reset();
        return;
    }
    CExtent& e = *FullExtent_;
    const double ox = Decoder_->OriginX(), oy = Decoder_->OriginY(), cx = Decoder_->CellSizeX();
    e.setxMin(ox);
    e.setxMax(Cols_ * cx + ox);
    // The sign of the cell height tells on which side of the origin the rows lie. Origin 1000 with
    // 500 rows of -2 gives y 0 to 1000; origin 0 with rows of +2 gives the same range.
    if (cy < 0) {
        e.setyMin(Rows_ * cy + oy);
        e.setyMax(oy);
    } else {
        e.setyMin(oy);
        e.setyMax(Rows_ * cy + oy);
    }
    Info_.xPixel = cx;
    // Stored as a positive height here, whereas a picture without a world file gets a negative
    // one; code reading the row width has to allow for both.
    Info_.yPixel = std::fabs(cy);
    // Only the file is closed. Decoder_ stays, since ILayer_Draw refuses to draw an ECW layer
    // without it.
    Decoder_->CloseFile(true);
    Valid_ = true;
}

void CImageLayer::loadMrSID()
{
    Kind_ = MrSID;
    TRectDouble extent;
    QString message;
    // Rows come before columns in this call. Success is judged by the message staying empty; a
    // failure is passed on through lastLoadError_ while LoadHeader returns 0.
    ReadMrSIDInfo(Filename_, Info_, extent, Rows_, Cols_, message);
    CExtent& e = *FullExtent_;
    e.setxMin(extent.xMin);
    e.setyMin(extent.yMin);
    e.setxMax(extent.xMax);
    e.setyMax(extent.yMax);
    Valid_ = message.isEmpty();
    if (!Valid_) lastLoadError_ = message;
}

bool CImageLayer::SaveDefaults()
{
    try {
        if (TilesCount() > 0) {
            TMPLHeader header;
            // Padded with blanks or cut to exactly 16 characters: "Roads" gets 11 blanks after it.
            header.Name = Name_.trimmed().leftJustified(16, QChar(' '), true);
            header.Extent = {FullExtent_->xMin(), FullExtent_->yMin(), FullExtent_->xMax(), FullExtent_->yMax()};
            QString written;
            if (!WriteTileIndex(Filename_, TilesCount(), Tiles_, ovnMap::MakeMPL3Header(header), QStringLiteral("imt"), written))
                return false;
            // Changed only after the index was written, so a failed save leaves the layer naming
            // its former file.
            Filename_ = written;
            return true;
        }
        // The position is derived afresh from the extent, while the pixel sizes are written as
        // they stand in Info_.
        Info_.xCULPixel = Info_.xPixel * 0.5 + FullExtent_->xMin();
        Info_.yCULPixel = Info_.yPixel * 0.5 + FullExtent_->yMax();
        return ovninfo::WorldFileObject().WriteWorldFile(Filename_, Info_);
    } catch (const vb::Error&) {
        return false;
    }
}

bool CImageLayer::ILayer_InView(TRectDouble& ZoomExtent)
{
    // A layer without a map has neither the full extent nor the zoom factor that the test needs.
    if (!Visible_ || !Map_) return false;
    return IsLayerInView(Map_->FullExtent().get(), Map_->ZoomFactor(), ZoomRange_.get(), ZoomExtent);
}

bool CImageLayer::ILayer_Draw(TDevice& Dev, bool, bool)
{
    switch (Kind_) {
    case Picture: return DrawPictureLayer(*this, Dev);
    // Decoder_ is null until an ECW load has created one; the layer then reports failure instead
    // of dereferencing it.
    case Ecw: return Decoder_ && DrawEcwLayer(*this, Dev, *Decoder_);
    case MrSID: return DrawMrSIDLayer(*this, Dev);
    default: return false;
    }
}

int32_t CImageLayer::ILayerLegend_GetLegendExtent(int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    return GetLayerLegendExtent(*this, hDC, Width, Height, Options);
}

int32_t CImageLayer::ILayerLegend_DrawLegend(int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                                             float Spacing, int32_t Options)
{
    return DrawLayerLegend(*this, hDC, X, Y, XOffSet, yOffset, Spacing, Options);
}

// Takes one snapshot of the settings, replacing an earlier one. The full extent, the picture and
// the tiles are not part of it. The result is false on success too, so it tells the caller
// nothing.
bool CImageLayer::ILayer_Store()
{
    Store s;
    s.Filename = Filename_;
    s.HotLink = HotLink_;
    s.InLegend = InLegend_;
    s.Name = Name_;
    s.Selectable = Selectable_;
    s.Tag = Tag_;
    s.Visible = Visible_;
    StoreZoomRange(*ZoomRange_, s.ZoomRange);
    store_ = s;
    return false;
}

bool CImageLayer::ILayer_Restore()
{
    // The snapshot is kept after use, so it can be restored repeatedly. Filename_ is put back
    // without loading anything again.
    if (!store_) return false;
    Filename_ = store_->Filename;
    HotLink_ = store_->HotLink;
    InLegend_ = store_->InLegend;
    Name_ = store_->Name;
    Selectable_ = store_->Selectable;
    Tag_ = store_->Tag;
    Visible_ = store_->Visible;
    RestoreZoomRange(store_->ZoomRange, *ZoomRange_);
    return false;
}

// ---- drawing -------------------------------------------------------------------------------

namespace {

// The picture's size in HIMETRIC (hundredths of a millimetre at 96 dpi), the
// units of the source rectangle.
double himetric(int32_t pixels) { return pixels * 2540.0 / 96.0; }

void drawPicture(const QImage& picture, const TRectDouble& extent, const TDevice& Dev)
{
    // Device pixels per map unit. Map y grows upward and device y downward, so vertical positions
    // are measured up from the frame's bottom edge.
    const double xScale = vb::Div(double(Dev.Frame.xMax) - Dev.Frame.xMin, Dev.ZoomExtent.xMax - Dev.ZoomExtent.xMin);
    const double yScale = vb::Div(double(Dev.Frame.yMax) - Dev.Frame.yMin, Dev.ZoomExtent.yMax - Dev.ZoomExtent.yMin);
    const TRectLong& F = Dev.Frame;
    const TRectDouble& Z = Dev.ZoomExtent;
    int32_t left = vb::CLngFinite((extent.xMin - Z.xMin) * xScale) + F.xMin;
    int32_t top = F.yMax - vb::CLngFinite((extent.yMax - Z.yMin) * yScale);
    const int32_t right = vb::CLngFinite((extent.xMax - Z.xMin) * xScale) + F.xMin;
    const int32_t bottom = F.yMax - vb::CLngFinite((extent.yMin - Z.yMin) * yScale);
    int32_t width = right - left, height = bottom - top;
    const double picH = himetric(picture.height());
    // The source rectangle has its origin at the bottom, so srcY = picH means the picture's top
    // row.
    double srcX = 0, srcY = picH, srcWidth = himetric(picture.width()), srcHeight = picH;
    // Each clip cuts the same fraction from the device and the source size, which keeps the scale.
    // With left -50, width 200 and the frame starting at 0, f is 0.25: 150 pixels remain and the
    // source starts a quarter of the way in.
    if (left < F.xMin) {
        const double f = vb::Div(double(F.xMin - left), double(width));
        left = F.xMin;
        width = vb::CLngFinite(width - width * f);
        srcX = vb::CLngFinite(srcWidth * f);
        srcWidth = vb::CLngFinite(srcWidth - srcWidth * f);
    }
    // Works on the width left by the clip before: 150 remaining pixels in a frame 100 wide give f
    // = 1/3 and a width of 100. The source start stays, as only the right end is cut.
    if (left + width > F.xMax) {
        const double f = vb::Div(double(left + width - F.xMax), double(width));
        width = vb::CLngFinite(width - width * f);
        srcWidth = vb::CLngFinite(srcWidth - srcWidth * f);
    }
    if (top < F.yMin) {
        const double f = vb::Div(double(F.yMin - top), double(height));
        top = F.yMin;
        height = vb::CLngFinite(height - height * f);
        srcHeight = vb::CLngFinite(srcHeight - srcHeight * f);
        // The remaining height is also the new top edge, counted from the bottom. Cutting a
        // quarter off the top leaves srcY at three quarters of picH, so picH - srcY skips the
        // upper quarter of the rows.
        srcY = srcHeight;
    }
    // Cutting the bottom shortens the source but leaves srcY alone, because the top edge does not
    // move.
    if (top + height > F.yMax) {
        const double f = vb::Div(double(top + height - F.yMax), double(height));
        height = vb::CLngFinite(height - height * f);
        srcHeight = vb::CLngFinite(srcHeight - srcHeight * f);
    }
    // An image wholly outside the frame ends up here: with left -300 and width 200, f is 1.5 and
    // the width becomes -100.
    if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
    // From the bottom-up HIMETRIC source to top-down pixel rows.
    const double toPx = 96.0 / 2540.0;
    gdi::StretchImage(Dev.hDC, left, top, width, height, picture, vb::CLngFinite(srcX * toPx), vb::CLngFinite((picH - srcY) * toPx),
                      vb::CLngFinite(srcWidth * toPx), vb::CLngFinite(srcHeight * toPx), gdi::SRCCOPY);
}

} // namespace

bool DrawPictureLayer(CImageLayer& Layer, TDevice& Dev)
{
    // Paired with RestoreDC below, which also undoes the stretch mode. Map errors are caught in
    // between so that the restore is still reached.
    const int32_t saved = gdi::SaveDC(Dev.hDC);
    gdi::SetStretchBltMode(Dev.hDC, gdi::COLORONCOLOR);
    bool ok = true;
    try {
        if (Layer.TilesCount() <= 0) {
            if (Layer.PictureImage().isNull()) vb::raise(vb::err::InvalidProcedureCall);
            const CExtent& e = *Layer.FullExtent();
            drawPicture(Layer.PictureImage(), {e.xMin(), e.yMin(), e.xMax(), e.yMax()}, Dev);
        } else {
            // A tile that cannot be read whole (gone or cut short since the
            // list was read) fails the drawing, but does not keep the tiles
            // after it away.
            for (int32_t t = 1; t <= Layer.TilesCount(); ++t) {
                const TRectDouble extent = Layer.TilesFullExtent(t);
                if (!RectsOverlap(extent, Dev.ZoomExtent)) continue;
                QFile file(tools::toSlashes(Layer.TilesFileName(t)));
                // The file is read once, so the completeness check and the decoding see the same
                // bytes. A file that cannot be opened gives no bytes, hence a null image, and
                // counts as a failed tile.
                const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                const QImage tile = ovnImage::PictureEndsEarly(bytes) ? QImage() : QImage::fromData(bytes);
                if (tile.isNull()) {
                    ok = false;
                    continue;
                }
                drawPicture(tile, extent, Dev);
            }
        }
    } catch (const vb::Error&) {
        ok = false;
    }
    gdi::RestoreDC(Dev.hDC, saved);
    return ok;
}

bool DrawEcwLayer(CImageLayer& Layer, TDevice& Dev, ovnImage::EcwDecoder& Decoder)
{
    if (Layer.TilesCount() > 0) {
        bool result = false;
        // One decoder serves the tiles in turn: DrawEcwImage opens and closes the file itself, and
        // skips a tile outside the view without opening it.
        for (int32_t t = 1; t <= Layer.TilesCount(); ++t)
            result = DrawEcwImage(Layer.TilesFileName(t), Layer.TilesFullExtent(t), Dev, Decoder);
        return result;
    }
    const CExtent& e = *Layer.FullExtent();
    return DrawEcwImage(Layer.Filename(), {e.xMin(), e.yMin(), e.xMax(), e.yMax()}, Dev, Decoder);
}

bool ImageViewOnDevice(const TRectDouble& Extent, const TDevice& Dev, ImageView& View)
{
    const TRectDouble& Z = Dev.ZoomExtent;
    TRectDouble& r = View.r;
    r = {std::max(Extent.xMin, Z.xMin), std::max(Extent.yMin, Z.yMin), std::min(Extent.xMax, Z.xMax),
         std::min(Extent.yMax, Z.yMax)};
    // Extents that merely touch along an edge have no area in common and count as out of view.
    // View.r has been written by then, but the device rectangle has not.
    if (r.xMin >= r.xMax || r.yMin >= r.yMax) return false;
    const double xScale = vb::Div(double(Dev.Frame.xMax) - Dev.Frame.xMin, Z.xMax - Z.xMin);
    const double yScale = vb::Div(double(Dev.Frame.yMax) - Dev.Frame.yMin, Z.yMax - Z.yMin);
    // With a zoom extent of x 0 to 100, a frame of 0 to 500 and an image from 50 to 150, the
    // visible part is 50 to 100 and starts at pixel 250. The top is measured down from the zoom
    // extent's upper edge.
    View.left = vb::CLngFinite((r.xMin - Z.xMin) * xScale + Dev.Frame.xMin);
    View.width = vb::CLngFinite((r.xMax - r.xMin) * xScale + 0.5);
    View.top = vb::CLngFinite((Z.yMax - r.yMax) * yScale + Dev.Frame.yMin);
    View.height = vb::CLngFinite((r.yMax - r.yMin) * yScale + 0.5);
    return true;
}

bool DrawEcwImage(const QString& FileName, const TRectDouble& Extent, TDevice& Dev, ovnImage::EcwDecoder& Decoder)
{
    ImageView v;
    if (!ImageViewOnDevice(Extent, Dev, v)) return false;
    const TRectDouble& r = v.r;
    const int32_t left = v.left, top = v.top, width = v.width, height = v.height;
    // Not wrapped in tryStep, so a file that fails to open raises to the caller. Every later
    // decoder error is swallowed.
    Decoder.OpenFile(FileName, false);
    // Two bands are drawn as one, since colour needs three.
    const int32_t bands = Decoder.BandCount() > 2 ? 3 : 1;
    // Runs one decoder step and drops its error, so that the steps after it, above all the closing
    // of the file, still take place.
    auto tryStep = [](auto&& body) {
        try {
            body();
        } catch (const vb::Error&) {
        }
    };
    double cellY = 0;
    tryStep([&] { cellY = Decoder.CellSizeY(); });
    // A north-up image is asked for directly in map coordinates. If the cell size could not be
    // read, cellY is still 0 and the other branch is taken.
    if (cellY < 0) {
        double dx = 0, dy = 0;
        // Extends the view by one and a half cells to the right and, as cellY is negative,
        // downward. SetView, ReadView and DrawView must be given the same corners; the first two
        // also share the size of two extra pixels each way.
        tryStep([&] { dx = 1.5 * Decoder.CellSizeX(), dy = 1.5 * cellY; });
        tryStep([&] { Decoder.SetView(bands, width + 2, height + 2, r.xMin, r.yMax, r.xMax + dx, r.yMin + dy); });
        tryStep([&] { Decoder.ReadView(r.xMin, r.yMax, r.xMax + dx, r.yMin + dy, width + 2, height + 2); });
        tryStep([&] {
            Decoder.DrawView(Dev.hDC, left, top, left + width + 1, top + height + 1, r.xMin, r.yMax, r.xMax + dx, r.yMin + dy);
        });
    } else {
        // Converts the visible part from the layer's extent to the image's own coordinates by
        // proportion. An image 1000 units wide shown over an extent of 2000 has sx = 0.5, so a
        // view starting 500 into the extent starts 250 past the image's origin. An error while
        // reading these values skips the three drawing steps together.
        tryStep([&] {
            const double sx = Decoder.Width() * Decoder.CellSizeX() / (Extent.xMax - Extent.xMin);
            const double tlx = (r.xMin - Extent.xMin) * sx + Decoder.OriginX(), ww = (r.xMax - r.xMin) * sx;
            const double sy = Decoder.Height() * cellY / (Extent.yMax - Extent.yMin);
            const double tly = (Extent.yMax - r.yMax) * sy + Decoder.OriginY(), wh = (r.yMax - r.yMin) * sy;
            tryStep([&] { Decoder.SetView(bands, width + 1, height + 1, tlx, tly, tlx + ww, tly + wh); });
            tryStep([&] { Decoder.ReadView(tlx, tly, tlx + ww, tly + wh, width + 1, height + 1); });
            tryStep([&] { Decoder.DrawView(Dev.hDC, left, top, left + width, top + height, tlx, tly, tlx + ww, tly + wh); });
        });
    }
    tryStep([&] { Decoder.CloseFile(true); });
    // True means that the image was in view and its file opened, not that each step succeeded.
    return true;
}

bool GetImageTileExtent(const QString& FileName, TRectDouble& Extent)
{
    const QString file = tools::toSlashes(FileName);
    if (nameHas(file, ".ECW")) {
        if (!QFileInfo(file).isReadable()) return false;
        if (!ovnImage::ecwAvailable()) {
            // Leaves the reason for loadTileList, which raises it as an error if the list yields
            // no tiles.
            missingDecoder() = MissingDecoder::Ecw;
            return false;
        }
        const auto decoder = ovnImage::createEcwDecoder();
        decoder->OpenFile(FileName, false);
        // Closes the file on every way out, including an error from the calls below. Declared
        // after the decoder, it is destroyed before it.
        struct Closer {
            ovnImage::EcwDecoder& d;
            ~Closer()
            {
                try {
                    d.CloseFile(true);
                } catch (const vb::Error&) {
                }
            }
        } closer{*decoder};
        const double cy = decoder->CellSizeY();
        if (cy == 0) return false;
        const double ox = decoder->OriginX();
        Extent.xMin = ox;
        Extent.xMax = ox + decoder->Width() * decoder->CellSizeX();
        const double oy = decoder->OriginY();
        const double far = oy + decoder->Height() * cy;
        // A negative cell height puts the far edge below the origin, a positive one above it;
        // either way yMin ends up as the lower value.
        Extent.yMin = cy < 0 ? far : oy;
        Extent.yMax = cy < 0 ? oy : far;
        return true;
    }
    if (nameHas(file, ".SID")) {
        if (!QFileInfo(file).isReadable()) return false;
        if (!ovnImage::mrSIDAvailable()) {
            missingDecoder() = MissingDecoder::MrSID;
            return false;
        }
        TWorldInfo info;
        int32_t rows = 0, cols = 0;
        QString message;
        return ReadMrSIDInfo(FileName, info, Extent, rows, cols, message);
    }
    TWorldInfo info;
    // Tested before the picture is touched: without a world file its size would be of no use.
    if (!ovninfo::WorldFileObject().GetWorldFile(FileName, info)) return false;
    // The size from the picture's header; a picture whose header tells none
    // is read whole.
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        const QImage picture = reader.read();
        if (picture.isNull()) return false;
        size = picture.size();
    }
    // The world file gives the centre of the upper-left pixel, so half a pixel leads to the
    // corner. Centre 100.5 with pixels of 1 and a width of 200 gives x 100 to 300.
    Extent.xMin = info.xCULPixel - info.xPixel * 0.5;
    Extent.xMax = Extent.xMin + size.width() * info.xPixel;
    Extent.yMax = info.yCULPixel - info.yPixel * 0.5;
    Extent.yMin = Extent.yMax + size.height() * info.yPixel;
    return true;
}

namespace ovnMap {

void registerImageLayerKind()
{
    setImageTileExtentReader(GetImageTileExtent);
    registerLayerKind(mplLTImage, [](const QString& file, mplLayerType, CMap* map) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<CImageLayer>();
        layer->setFilename(file);
        if (map && map->ZoomExtent()) {
            // A copy, because loading overwrites the layer's extent and must not move the map's
            // view. It is set before LoadHeader, since a picture without a world file is placed
            // inside it.
            const auto z = map->ZoomExtent()->Clone();
            layer->setFullExtent(z);
        }
        // Also needed before loading: expanding a tile list is given the layer's map.
        layer->setMap(map);
        const int32_t error = layer->LoadHeader();
        layer->setVisible(true);
        // A load that failed tells why (the layer collection shows it); so
        // does a tile list or index that gave no tiles.
        if (error != 0) throw vb::Error(error, QStringLiteral("CImageLayer::LoadHeader"), layer->LastLoadError());
        if (!layer->Valid() && !layer->LastLoadError().isEmpty())
            throw vb::Error(mplErrInvalidTileType, QStringLiteral("CImageLayer::LoadHeader"), layer->LastLoadError());
        // A layer that is invalid without any message, such as one for a missing ECW file, comes
        // back as null rather than as an error.
        return layer->Valid() ? layer : nullptr;
    });
}

namespace {
// The comma expression runs the registration while this constant is initialized, so no explicit
// call is needed.
const bool imageLayerRegistered = (registerImageLayerKind(), true);
} // namespace

} // namespace ovnMap
