/*
 * Reads size and georeference of a MrSID image and draws its visible part, both through the
 * decoder that ovnImage::mrSIDDecoder hands out. Reading takes the placement from a readable .sdw
 * file beside the image, otherwise from the decoder, and turns it into an extent that runs to the
 * outer pixel edges. Drawing finds the part in view, picks a power-of-two scale, decodes into one
 * buffer per band and stretches the result onto the device. Each use opens the image anew, and a
 * handle of 0 means that it could not be opened.
 */
#include "map/image/MrSID.h"

#include "gdi/Gdi.h"
#include "map/image/ImageDecoders.h"
#include "map/image/ImageLayer.h"
#include "map/tools/Paths.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace {

// A dot counts as the start of an extension only after the last slash: "my.maps/photo" becomes
// "my.maps/photo.sdw". Without a match on disk the wanted name itself comes back, so the caller
// still has to test for the file.
QString sdwName(const QString& image)
{
    const QString f = tools::toSlashes(image);
    const qsizetype slash = f.lastIndexOf(QChar('/')), dot = f.lastIndexOf(QChar('.'));
    const QString wanted = (dot > slash ? f.left(dot) : f) + QStringLiteral(".sdw");
    return tools::findCaseInsensitive(wanted).value_or(wanted);
}

// Closes the decoder's handle on every way out.
struct Handle {
    // Held by reference, so a Handle must be declared after the pointer that keeps its decoder
    // alive; it is then destroyed first.
    ovnImage::MrSIDDecoder& decoder;
    int32_t h;
    ~Handle()
    {
        if (h != 0) decoder.closeImage(h);
    }
};

} // namespace

bool ReadSdwFile(const QString& FileName, TWorldInfo& Info, QString& Message)
{
    QFile f(tools::toSlashes(FileName));
    if (!f.open(QIODevice::ReadOnly)) {
        Message = vb::errorText(vb::err::FileNotFound);
        return false;
    }
    const QString text = QString::fromLatin1(f.readAll());
    double v[6] = {0, 0, 0, 0, 0, 0};
    // Free-format input: numbers separated by commas, blanks or line ends.
    const QStringList fields = text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    // Fields past the sixth are ignored and missing ones stay 0, so a short or empty file still
    // counts as read.
    for (int i = 0; i < 6 && i < fields.size(); ++i) v[i] = vb::Val(fields[i]);
    if (v[3] == 0 && v[4] == 0 && v[5] == 0) {
        const QStringList pieces = text.split(QChar('\n'));
        for (int i = 0; i < 6; ++i) v[i] = i < pieces.size() ? vb::Val(pieces[i]) : 0;
    }
    Info.xPixel = v[0];
    Info.RotationRow = v[1];
    Info.RotationCol = v[2];
    Info.yPixel = v[3];
    Info.xCULPixel = v[4];
    Info.yCULPixel = v[5];
    Message.clear();
    return true;
}

bool ReadMrSIDInfo(const QString& FileName, TWorldInfo& Info, TRectDouble& Extent, int32_t& Rows, int32_t& Cols,
                   QString& Message)
{
    auto decoder = ovnImage::mrSIDDecoder(); // "format not available" passes on
    try {
        // Inside the try block, so that the image is closed before the catch is entered.
        Handle image{*decoder, decoder->openMrSIDImageFile(FileName)};
        if (image.h == 0) {
            Message = QStringLiteral("file not found: ") + FileName;
            return false;
        }
        Rows = decoder->getHeight(image.h);
        Cols = decoder->getWidth(image.h);
        const QString sdw = sdwName(FileName);
        QString sdwMessage;
        TWorldInfo fromSdw;
        if (QFileInfo(sdw).isReadable() && ReadSdwFile(sdw, fromSdw, sdwMessage)) {
            Info = fromSdw;
        } else {
            Info.RotationCol = decoder->getGeoXRotation(image.h);
            Info.RotationRow = decoder->getGeoYRotation(image.h);
            Info.xCULPixel = decoder->getGeoXOrigin(image.h);
            Info.yCULPixel = decoder->getGeoYOrigin(image.h);
            Info.xPixel = decoder->getGeoXResolution(image.h);
            Info.yPixel = decoder->getGeoYResolution(image.h);
        }
    } catch (const vb::Error&) {
        return false;
    }
    // The world file names the centre of the upper left pixel, the extent its outer edge, hence
    // half a pixel back. With centre 1000.5, pixel size 1 and 1000 columns, x runs from 1000 to
    // 2000.
    Extent.xMin = Info.xCULPixel - Info.xPixel * 0.5;
    Extent.xMax = Cols * Info.xPixel + Extent.xMin;
    Extent.yMax = Info.yCULPixel - Info.yPixel * 0.5;
    Extent.yMin = Rows * Info.yPixel + Extent.yMax;
    // Only after the extent is worked out: yMin needs the negative step to come out below yMax.
    Info.yPixel = std::fabs(Info.yPixel);
    return true;
}

double MrSIDDecodeScale(double m)
{
    if (m > 1) return std::pow(2.0, std::floor(std::log2(m)));
    // For m = 0.3, log2(1 / m) + 0.5 is 2.24, so k is 2 and the scale 1/4. Exact powers land on a
    // half: 0.5 gives 1.5, so k is 2 and the scale 1/4, while 1 gives 0.5, so k is 0 and the scale
    // 1.
    const double k = std::nearbyint(std::log2(1 / m) + 0.5); // halves to even
    return 1 / std::pow(2.0, k);
}

bool DrawMrSIDLayer(CImageLayer& Layer, TDevice& Dev)
{
    if (Layer.TilesCount() > 0) {
        bool result = false;
        // Tiles are numbered from 1, and one that draws nothing does not stop those after it.
        for (int32_t t = 1; t <= Layer.TilesCount(); ++t)
            result = DrawMrSIDImage(Layer.TilesFileName(t), Layer.TilesFullExtent(t), Dev);
        return result;
    }
    const CExtent& e = *Layer.FullExtent();
    return DrawMrSIDImage(Layer.Filename(), {e.xMin(), e.yMin(), e.xMax(), e.yMax()}, Dev);
}

bool DrawMrSIDImage(const QString& FileName, const TRectDouble& Extent, TDevice& Dev)
{
    ImageView v;
    if (!ImageViewOnDevice(Extent, Dev, v)) return false;
    const TRectDouble& r = v.r;
    const int32_t left = v.left, top = v.top, width = v.width, height = v.height;

    auto decoder = ovnImage::mrSIDDecoder();
    Handle image{*decoder, decoder->openMrSIDImageFile(FileName)};
    // A file the decoder cannot open is not drawn (its handle is never used).
    if (image.h == 0) return false;
    const int32_t bands = decoder->getNumBands(image.h), space = decoder->getColorSpace(image.h),
                  type = decoder->getDataType(image.h);
    const bool colour = bands == 3 && space == 1 && type == 1;
    const bool grey = bands == 1 && space == 4 && type == 1;
    if (!colour && !grey) return false;
    const double W = decoder->getWidth(image.h), H = decoder->getHeight(image.h);
    // Image pixels per map unit; y0 below is measured down from the top edge, as image rows run.
    const double px = vb::Div(W, Extent.xMax - Extent.xMin), py = vb::Div(H, Extent.yMax - Extent.yMin);
    double x0 = (r.xMin - Extent.xMin) * px, w0 = (r.xMax - r.xMin) * px;
    double y0 = (Extent.yMax - r.yMax) * py, h0 = (r.yMax - r.yMin) * py;
    const double m = MrSIDDecodeScale(std::min(vb::Div(double(width), w0), vb::Div(double(height), h0)));
    // The decoder is given its origin and size in pixels of the scaled image, so all four follow
    // the scale.
    x0 *= m, y0 *= m, w0 *= m, h0 *= m;
    // Practically rounds down: 125 becomes 124.5001 and rounds to 125. Taking off a full 0.5 would
    // leave a tie, which CLng rounds to the even 124.
    const int32_t outW = vb::CLngFinite(w0 - 0.4999), outH = vb::CLngFinite(h0 - 0.4999);
    // Must come before the casts to size_t, where a negative size would turn into a huge one.
    if (outW <= 0 || outH <= 0) return false;
    const size_t n = size_t(outW) * size_t(outH);
    std::vector<std::vector<uint8_t>> buffers(colour ? 3 : 1, std::vector<uint8_t>(n, 0));
    uint8_t* addresses[3] = {buffers[0].data(), colour ? buffers[1].data() : nullptr, colour ? buffers[2].data() : nullptr};
    // A failed decode draws nothing rather than black.
    if (!decoder->decode(image.h, x0, y0, outW, outH, m, addresses)) return false;
    QImage out(outW, outH, QImage::Format_RGB32);
    for (int32_t y = 0; y < outH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int32_t x = 0; x < outW; ++x) {
            const size_t k = size_t(y) * size_t(outW) + size_t(x);
            row[x] = colour ? qRgb(buffers[0][k], buffers[1][k], buffers[2][k])
                            : qRgb(buffers[0][k], buffers[0][k], buffers[0][k]);
        }
    }
    // The scale seldom fits the device exactly, so the stretch makes up the difference, for
    // example 250 x 125 pixels onto 300 x 150.
    gdi::StretchImage(Dev.hDC, left, top, width, height, out, 0, 0, outW, outH, gdi::SRCCOPY);
    return true;
}
