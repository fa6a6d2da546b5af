// The raster path: class-colour and shade images of a grid block.
#include "map/gridrender/GridImage.h"

#include "gdi/Gdi.h"
#include "map/classify/VariantArrays.h"
#include "map/gridrender/D2Image.h"
#include "map/gridrender/HillShade.h"
#include "map/gridrender/Shade.h"
#include "map/gridrender/SmoothBands.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace ovngrid {

namespace {

// A whole number from a double, rounded half to even and kept within
// 32 bits (the palette bounds are compared with 0 and 255 only).
int32_t gridImageRound(double v)
{
    const double r = std::nearbyint(v);
    if (!(r == r)) return 0;
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// The identity classification of byte data: 255 classes whose limits round
// to 0, 1, ..., 255.
bool identityOfBytes(const ovninfo::AreaData& data, CDataProperties& properties)
{
    if (!std::holds_alternative<ovninfo::AreaArray<uint8_t>>(data) || properties.NrOfClasses() != 255) return false;
    try {
        for (int32_t i = 0; i <= 255; ++i)
            if (gridImageRound(properties.Limit(i)) != i) return false;
    } catch (const vb::Error&) {
        return false; // limits that do not cover the classes
    }
    return true;
}

// The bytes of the block, rows padded to whole 4-byte units.
QByteArray blockBytes(const ovninfo::AreaArray<uint8_t>& a, int32_t firstCol, int32_t lastCol, int32_t firstRow,
                      int32_t lastRow, int32_t rowBytes)
{
    if (firstCol < a.firstCol || lastCol > a.lastCol || firstRow < a.firstRow || lastRow > a.lastRow)
        vb::raise(vb::err::SubscriptOutOfRange);
    QByteArray image(qsizetype(rowBytes) * (lastRow - firstRow + 1), '\0');
    for (int32_t r = firstRow; r <= lastRow; ++r)
        std::memcpy(image.data() + qsizetype(r - firstRow) * rowBytes, &a.at(firstCol, r), size_t(lastCol - firstCol + 1));
    return image;
}

// Palette entries of a special value over byte data (the direct mode).
void paletteOfByteSpecials(CD2Image& image, const CDataProperties& p)
{
    const CDataValue& zero = *p.ZeroValue();
    if (zero.Enabled())
        for (int32_t i = 0; i <= std::min(255, gridImageRound(zero.Max())); ++i)
            image.SetColor(i, zero.Color(), zero.Transparent());
    const CDataValue& missing = *p.MissingValue();
    if (missing.Enabled() && missing.Max() >= 0 && missing.Min() <= 255) {
        const int32_t from = missing.Min() < 0 ? 0 : gridImageRound(missing.Min());
        const int32_t to = missing.Max() > 255 ? 255 : gridImageRound(missing.Max());
        for (int32_t i = from; i <= to; ++i) image.SetColor(i, missing.Color(), missing.Transparent());
    }
    const CDataValue& noData = *p.NoDataValue();
    if (noData.Enabled() && noData.Min() >= 0 && noData.Max() <= 255)
        image.SetColor(gridImageRound(noData.Min()), noData.Color(), noData.Transparent());
}

// The grid numbers of the cells a stretch of `count` cells from `first` over
// `pixels` pixels takes (the cell under each pixel's centre), or every cell
// when there are no more cells than pixels.
std::vector<int32_t> sampledCells(int32_t first, int32_t count, int32_t pixels)
{
    std::vector<int32_t> cells;
    if (pixels > 0 && pixels < count) {
        cells.reserve(size_t(pixels));
        for (int64_t p = 0; p < pixels; ++p) cells.push_back(first + int32_t((2 * p + 1) * count / (2 * int64_t(pixels))));
    } else {
        cells.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) cells.push_back(first + i);
    }
    return cells;
}

// A memory picture of the block's part of the device, black, on which the
// shade is drawn before it is combined with the device's pixels.
struct ShadeCanvas {
    QImage image;
    int32_t hdc = 0;
    int32_t left = 0, top = 0;
    ShadeCanvas(const QRect& part) : image(part.size(), QImage::Format_RGB32), left(part.left()), top(part.top())
    {
        image.fill(0xFF000000u);
        hdc = gdi::CreateImageDC(image);
        // Device coordinates keep their meaning on the canvas.
        gdi::SetViewportOrgEx(hdc, -left, -top);
    }
    ~ShadeCanvas()
    {
        if (hdc) gdi::DeleteDC(hdc);
    }
    ShadeCanvas(const ShadeCanvas&) = delete;
    ShadeCanvas& operator=(const ShadeCanvas&) = delete;
};

void drawGridImageSteps(int32_t hDC, const ovninfo::AreaData& Data, const TGridImageInputs& In,
                        const TDataProperties& Settings, TImageArea& Area, CDataProperties& Properties,
                        int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow)
{
    const int32_t n = Properties.NrOfClasses();
    const std::optional<vb::Array<int32_t>> colours = ovnclsfy::toLongArray(Properties.Colors());
    const CShade* shade = In.Shade;
    const bool shading = shade && shade->Enabled() && shade->InUse();
    const bool combining = shading && shade->CombineOption() > shColorsOnly;
    const int32_t nCols = LastCol - FirstCol + 1, nRows = LastRow - FirstRow + 1;
    if (nCols < 1 || nRows < 1) return;
    // The image's size: the block's, or, for classes of a block with more
    // cells than the device has pixels for it, the cells the stretch takes
    // (the one under each pixel's centre), which draws the same pixels.
    int32_t imageCols = nCols, imageRows = nRows;
    int32_t rowBytes = (nCols + 3) / 4 * 4;

    // The image: raw bytes, class indices or shade levels.
    const bool direct = !shading && identityOfBytes(Data, Properties);
    QByteArray image;
    int32_t mid = 0;
    if (direct) {
        image = blockBytes(std::get<ovninfo::AreaArray<uint8_t>>(Data), FirstCol, LastCol, FirstRow, LastRow, rowBytes);
    } else if (!shading) {
        const std::vector<int32_t> cols = sampledCells(FirstCol, nCols, std::abs(Area.xMax - Area.xMin));
        const std::vector<int32_t> rows = sampledCells(FirstRow, nRows, std::abs(Area.yMax - Area.yMin));
        imageCols = int32_t(cols.size());
        imageRows = int32_t(rows.size());
        rowBytes = (imageCols + 3) / 4 * 4;
        // The classification reads the image row by row; the array is
        // indexed (column, row).
        std::visit(
            [&](const auto& a) {
                if (FirstCol < a.firstCol || LastCol > a.lastCol || FirstRow < a.firstRow || LastRow > a.lastRow)
                    vb::raise(vb::err::SubscriptOutOfRange);
                const auto readRow = [&](int32_t r, double* out) {
                    const auto* row = &a.at(a.firstCol, rows[size_t(r - 1)]);
                    for (size_t i = 0; i < cols.size(); ++i) out[i] = double(row[cols[i] - a.firstCol]);
                };
                Properties.GetDataClassIndexForImageByRows(readRow, image, 1, imageCols, 1, imageRows, true);
            },
            Data);
    } else {
        ComputeHillShade(Data, image, FirstCol, LastCol, FirstRow, LastRow, n, *shade, Properties, true, mid);
    }

    // With combining, the shade is drawn on a black picture of the block's
    // part of the device and combined with the device's pixels at the end.
    QImage* device = gdi::dcImage(hDC);
    const QRect block = QRect(QPoint(std::min(Area.xMin, Area.xMax), std::min(Area.yMin, Area.yMax)),
                              QPoint(std::max(Area.xMin, Area.xMax), std::max(Area.yMin, Area.yMax)));
    const bool smoothing = shading && In.Smoothing
                           && (In.Grid.ColWidth * In.Grid.PixelsPerX >= 2 || std::fabs(In.Grid.RowWidth) * In.Grid.PixelsPerY >= 2);
    std::unique_ptr<ShadeCanvas> canvas;
    // A device without pixels of its own (a printer) has nothing to combine
    // with: its colours stay unshaded.
    if (combining && !device) return;
    if (combining) {
        // The band painter works in the device's own pixels: it gets a
        // picture of the whole device.
        const QRect part = smoothing ? device->rect() : block & device->rect();
        if (part.isEmpty()) return;
        canvas = std::make_unique<ShadeCanvas>(part);
    }
    const int32_t drawDC = canvas ? canvas->hdc : hDC;
    const int32_t levels = shade ? shade->NrOfClasses() : 0;

    if (smoothing) {
        // The shade levels as values of an equal-step classification of
        // their own, level 0 (no shade) as no data.
        TDataProperties sub = Settings;
        sub.NoDataValue.Min = sub.NoDataValue.Max = 0;
        sub.ClassificationType = mplCfEqualStep;
        sub.ClassificationFlipped = false;
        sub.MinValue = 0;
        sub.StepValue = 1;
        int32_t classes = Settings.NrOfClasses;
        if (combining) {
            sub.MissingValue.Enabled = false;
            sub.ZeroValue.Enabled = false;
            sub.NoDataValue.Color = 0;
            classes = levels;
            sub.NrOfClasses = levels;
            sub.Colors = vb::Array<int32_t>(1, levels);
            const std::vector<int32_t> greys = ShadeGreyRamp(levels);
            for (int32_t i = 1; i <= levels; ++i) {
                const int32_t g = levels == 1 ? 1 : greys[size_t(i - 1)];
                sub.Colors(i) = gdi::RGB(g, g, g);
            }
            sub.ColorScheme = mplCRUserDefined;
            sub.ColorSchemeFlipped = false;
            mid = ShadeGreyOfLevel(mid, levels);
        }
        sub.MaxValue = classes;
        sub.Limits = vb::Array<double>(0, classes);
        for (int32_t i = 0; i <= classes; ++i) sub.Limits(i) = i;
        ovninfo::AreaArray<uint8_t> levelsArray;
        levelsArray.firstCol = 1;
        levelsArray.lastCol = rowBytes;
        levelsArray.firstRow = 1;
        levelsArray.lastRow = nRows;
        levelsArray.cells.assign(reinterpret_cast<const uint8_t*>(image.constData()),
                                 reinterpret_cast<const uint8_t*>(image.constData()) + image.size());
        const ovninfo::AreaData levelsData = std::move(levelsArray);
        DrawSmoothedBands(drawDC, &levelsData, In.Grid, sub, FirstCol - 1, FirstRow - 1);
    } else {
        CD2Image picture;
        if (colours) picture.SetColorRange(n, *colours);
        if (direct) {
            paletteOfByteSpecials(picture, Properties);
        } else if (shading) {
            const CDataValue& noData = *Properties.NoDataValue();
            if (noData.Enabled()) picture.SetColor(0, 0, noData.Transparent());
            if (combining) {
                const std::vector<int32_t> greys = ShadeGreyRamp(levels);
                for (int32_t i = 1; i <= levels && i <= CD2Image::MaxIndex; ++i) {
                    const int32_t g = greys[size_t(i - 1)];
                    picture.SetColor(i, gdi::RGB(g, g, g), false);
                }
                mid = ShadeGreyOfLevel(mid, levels);
            }
        } else {
            const std::shared_ptr<CDataValue> zero = Properties.ZeroValue(), missing = Properties.MissingValue(),
                                              noData = Properties.NoDataValue();
            if (zero->Enabled()) picture.SetColor(Properties.ZeroValueIndex(), zero->Color(), zero->Transparent());
            if (missing->Enabled())
                picture.SetColor(Properties.MissingValueIndex(), missing->Color(), missing->Transparent());
            if (noData->Enabled())
                picture.SetColor(Properties.NoDataValueIndex(), noData->Color(), noData->Transparent());
        }
        const int32_t x = Area.xMin, y = Area.yMin, w = Area.xMax - Area.xMin, h = Area.yMax - Area.yMin;
        if (nCols < 8 && w > nCols && Area.xMin < 0) {
            if (In.DrawCells) In.DrawCells(drawDC);
        } else {
            Area.ColPixels = double(w) / nCols;
            Area.RowPixels = double(h) / nRows;
            if (picture.DrawImage(drawDC, x, y, w, h, 0, 0, imageCols, -imageRows, image, rowBytes) <= 0 && w > nCols
                && In.DrawCells)
                In.DrawCells(drawDC);
        }
    }
    if (canvas) CombineShade(*device, canvas->image, canvas->left, canvas->top, mid, *shade);
}

} // namespace

std::vector<int32_t> ShadeGreyRamp(int32_t Levels)
{
    std::vector<int32_t> greys;
    if (Levels < 1) return greys;
    greys.assign(size_t(Levels), 255);
    greys[0] = Levels == 1 ? 255 : 1;
    if (Levels > 2) {
        const double step = 254.0 / (Levels - 1);
        double g = 1;
        for (int32_t i = 2; i <= Levels - 1; ++i) {
            g += step;
            greys[size_t(i - 1)] = gridImageRound(g);
        }
    }
    return greys;
}

int32_t ShadeGreyOfLevel(int32_t Mid, int32_t Levels)
{
    if (Mid <= 1) return 1;
    if (Mid >= Levels) return 255;
    return ShadeGreyRamp(Levels)[size_t(Mid - 1)];
}

void CombineShade(QImage& Device, const QImage& Shade, int32_t Left, int32_t Top, int32_t Mid, const CShade& Settings)
{
    // The new value of every channel value c for every grey g.
    std::vector<uint8_t> table(256 * 256);
    const bool older = Settings.VersionLoaded() <= 10;
    const double m = Mid, i0 = Settings.MinIntensity(), i1 = Settings.MidIntensity(), i2 = Settings.MaxIntensity();
    for (int g = 1; g < 256; ++g) {
        double f = 1;
        bool change = false;
        if (older) {
            f = g / 255.0 + i0;
            change = f < 1;
        } else if (g < Mid) {
            f = std::max(0.0, 1 - ((m - g) / m) * (i1 - i0));
            change = true;
        } else if (g > Mid) {
            f = 1 + ((g - m) / (255 - m)) * (i2 - i1);
            change = true;
        }
        for (int c = 0; c < 256; ++c)
            table[size_t(g * 256 + c)] = change ? uint8_t(std::clamp(std::nearbyint(c * f), 0.0, 255.0)) : uint8_t(c);
    }
    if (Device.format() != QImage::Format_RGB32 && Device.format() != QImage::Format_ARGB32) return;
    const QRect part = QRect(Left, Top, Shade.width(), Shade.height()) & Device.rect();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(Shade.constScanLine(y - Top));
        auto* d = reinterpret_cast<QRgb*>(Device.scanLine(y));
        for (int x = part.left(); x <= part.right(); ++x) {
            const int g = qRed(s[x - Left]);
            if (g == 0) continue;
            const uint8_t* t = table.data() + g * 256;
            const QRgb p = d[x];
            d[x] = qRgba(t[qRed(p)], t[qGreen(p)], t[qBlue(p)], qAlpha(p));
        }
    }
}

void DrawGridImage(int32_t hDC, const ovninfo::AreaData& Data, const TGridImageInputs& In,
                   const TDataProperties& Settings, TImageArea& Area, CDataProperties& Properties, int32_t FirstCol,
                   int32_t LastCol, int32_t FirstRow, int32_t LastRow)
{
    try {
        drawGridImageSteps(hDC, Data, In, Settings, Area, Properties, FirstCol, LastCol, FirstRow, LastRow);
    } catch (const std::exception&) {
        // An error ends the drawing without a message; what is drawn stays.
    }
}

} // namespace ovngrid
