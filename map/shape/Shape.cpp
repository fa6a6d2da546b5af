/*
 * Draws, labels, hit-tests and highlights the records of a shape file. Drawing reads record
 * offsets from the index, views each record in the main file, passes over those outside the zoom
 * extent, converts the rest to device points and hands them to GDI or to the label functions. The
 * highlight takes the same path with an XOR pen for chosen records, while the hit test works on
 * map coordinates and stops at the first record hit. Index, main file and attribute table are
 * matched by position: entry i of the offsets belongs to table record i + 1. A drawing call
 * changes the device context only after a ShapeDrawState has saved it.
 */
#include "map/shape/Shape.h"

#include "gdi/Gdi.h"
#include "map/document/Extents.h"
#include "map/document/Labels.h"
#include "map/document/MapDraw.h"
#include "map/document/MapLib.h"
#include "map/shape/Dbase.h"
#include "map/shape/ShapeFile.h"
#include "map/tools/ovnFileMan.h"
#include "map/vector/VectorLayer.h"
#include "vb/Codec.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

using namespace ovnMap;
using shapefile::kHeaderSize;
using shapefile::kShapeFileCode;
using shapefile::MainFile;
using shapefile::RecordView;
using shapefile::ShapeKind;
using shapefile::ShapeRecord;

namespace {

// Relies on the ID label styles being consecutive constants. True makes the label come from the
// table's first field, false from its second.
bool shapeLabelsById(int32_t style) { return style >= mplLBIDabove && style <= mplLBIDcenter; }

// Selected objects of one drawing call, released and the device context
// restored when the call ends in any way.
struct ShapeDrawState {
    int32_t hdc;
    int32_t saved;
    int32_t pen = 0, brush = 0, font = 0, borderPen = 0, borderBrush = 0;
    // Set when the brush is a stock object, which is not this object's to delete.
    bool stockBrush = false;
    explicit ShapeDrawState(int32_t dc) : hdc(dc), saved(gdi::SaveDC(dc)) {}
    ~ShapeDrawState()
    {
        // The restore comes first because it takes the pen, brush and font out of the device
        // context; GDI does not delete an object that is still selected.
        gdi::RestoreDC(hdc, saved);
        for (int32_t h : {pen, font, borderPen, borderBrush})
            if (h) gdi::DeleteObject(h);
        if (brush && !stockBrush) gdi::DeleteObject(brush);
    }
    ShapeDrawState(const ShapeDrawState&) = delete;
    ShapeDrawState& operator=(const ShapeDrawState&) = delete;
};

// The device points of one record, part by part. A point with a non-finite
// coordinate (legal in a shape file) is a gap: it is left out, and so is a
// part left without points.
struct DevicePoints {
    std::vector<POINTAPI> points; // the first `size` hold the record (the buffer only grows)
    size_t size = 0;
    std::vector<int32_t> counts; // points per part; one part when the record has fewer than two
    const POINTAPI* begin() const { return points.data(); }
    const POINTAPI* end() const { return points.data() + size; }
};

// The device transform of the shape drawing, rounded down and clamped to the
// 16-bit device range.
class DeviceTransform {
public:
    // Y is measured down from the top of the zoom extent, as device rows grow downwards. The frame
    // origin is kept both as integer and as double, one for each path of operator().
    DeviceTransform(const TDevice& Device, double ScaleX, double ScaleY)
        : x0_(Device.ZoomExtent.xMin), y1_(Device.ZoomExtent.yMax), sx_(ScaleX), sy_(ScaleY),
          fx_(Device.Frame.xMin), fy_(Device.Frame.yMin), fxi_(int64_t(Device.Frame.xMin)),
          fyi_(int64_t(Device.Frame.yMin))
    {
    }
    // False for a gap. Millions of points per drawing pass through here: a
    // point whose pixel lies within a billion of the frame (every point of a
    // drawing but a deep zoom's far outliers) takes integer arithmetic without
    // a call of the library; the one range test also keeps out what is no
    // number.
    bool operator()(double x, double y, POINTAPI& out) const
    {
        // The small addend lifts a value that rounding left just below a whole pixel: 11.9999999
        // would floor to 11, with it the result is 12.
        const double u = (x - x0_) * sx_ + 0.000001, v = (y1_ - y) * sy_ + 0.000001;
        if ((u > -1e9) & (u < 1e9) & (v > -1e9) & (v < 1e9)) [[likely]] {
            out.X = int32_t(std::clamp(floorOf(u) + fxi_, int64_t(-32766), int64_t(32766)));
            out.Y = int32_t(std::clamp(floorOf(v) + fyi_, int64_t(-32766), int64_t(32766)));
            return true;
        }
        // Only far or non-finite values get here. An infinite or NaN coordinate is a gap, while a
        // finite one is pinned to the edge of the device range, so the line towards it is still
        // drawn.
        if (!(std::isfinite(x) && std::isfinite(y))) return false;
        out.X = clamped(std::floor(u) + fx_);
        out.Y = clamped(std::floor(v) + fy_);
        return true;
    }

private:
    // The floor of a value within a billion, without a branch.
    static int64_t floorOf(double v)
    {
        // The cast cuts towards zero, which is one too high for negative fractions: -2.5 becomes
        // -2, and since -2 > -2.5 one is taken off, giving -3.
        const auto i = int64_t(v);
        return i - int64_t(double(i) > v);
    }
    static int32_t clamped(double v) { return int32_t(std::min(std::max(v, -32766.0), 32766.0)); }
    double x0_, y1_, sx_, sy_, fx_, fy_;
    int64_t fxi_, fyi_;
};

// Converts the record's points in one pass: parts (0 or 1 for one part of
// every point) with partCount(p), and the points as X, Y pairs of doubles,
// 16 bytes apart from `points` on, read by load. With dropRepeats a point on
// the pixel of the point before it is left out after the first two of a
// part: the lines and fills drawn are the same, with fewer points to draw
// (the labels, which average the points, keep them all).
template <class PartCount, class Load>
void convertRecord(const DeviceTransform& toDevice, int32_t parts, int32_t total, PartCount partCount,
                   const uchar* points, Load load, bool dropRepeats, DevicePoints& out)
{
    // Only the counts are emptied. The point buffer keeps its size from record to record, so
    // out.size and not points.size() tells how many points are valid.
    out.counts.clear();
    if (out.points.size() < size_t(total)) out.points.resize(size_t(total));
    POINTAPI* const first = out.points.data();
    POINTAPI* at = first;
    int32_t k = 0;
    // k counts the points consumed from the record, at marks the next free place in the output.
    // They drift apart as soon as a gap or a repeat is left out.
    for (int32_t p = 0; p < std::max(parts, 1) && k < total; ++p) {
        // A part never reaches beyond the record: with 10 points in total and 7 consumed, a part
        // count of 5 is cut to 3. A negative count gives an empty part.
        const int32_t n = std::min(parts < 2 ? total : partCount(p), total - k);
        POINTAPI* const partStart = at;
        const uchar* from = points + 16 * size_t(k);
        for (int32_t j = 0; j < n; ++j, from += 16) {
            POINTAPI d;
            if (!toDevice(load(from), load(from + 8), d)) continue;
            // Written always, kept only when it is no repeat (no branch on
            // the data).
            const bool repeat = dropRepeats & (at - partStart >= 2) && (d.X == at[-1].X) & (d.Y == at[-1].Y);
            *at = d;
            // A repeat leaves the place free for the next point to overwrite. The pixels A A A B B
            // of one part end as A A B with a count of 3; the second A stays, so a part that
            // shrinks to one pixel still has two points to draw.
            at += !repeat;
        }
        // Moves on by the points consumed, not by those kept, so the next part starts at its own
        // first point.
        k += std::max(n, 0);
        if (at > partStart) out.counts.push_back(int32_t(at - partStart));
    }
    out.size = size_t(at - first);
}

// The points are decoded straight from the record's bytes in the file, little-endian, without a
// list of map points in between.
void convertView(const DeviceTransform& toDevice, const RecordView& v, bool dropRepeats, DevicePoints& out)
{
    convertRecord(
        toDevice, v.Parts, v.Count, [&](int32_t p) { return v.partCount(p); }, v.Points, shapefile::loadLe64f,
        dropRepeats, out);
}

// Draws one record's device points (see DrawShapeVectors).
void drawDevicePoints(TDevice& Device, int32_t SymbolStyle, int32_t SymbolSize, TLayerStyle& Style, double ScaleX,
                      double ScaleY, int32_t Kind, const DevicePoints& dev, const QString& Label, bool LabelPass);

// The scales of the shape drawing: frame pixels (both edges) per map unit.
void drawingScales(const TDevice& Device, double& ScaleX, double& ScaleY)
{
    // The + 1 counts the last pixel too: a frame from 0 to 799 over 400 map units gives 800 / 400
    // = 2 pixels per unit.
    ScaleX = vb::Div(double(Device.Frame.xMax) - Device.Frame.xMin + 1, Device.ZoomExtent.xMax - Device.ZoomExtent.xMin);
    ScaleY = vb::Div(double(Device.Frame.yMax) - Device.Frame.yMin + 1, Device.ZoomExtent.yMax - Device.ZoomExtent.yMin);
}

// The record, where it lies in the file, when it is to be drawn in the zoom
// extent; lines and polygons outside it are passed over on their box alone.
bool viewForDrawing(const MainFile& main, int64_t offset, const TRectDouble& zoom, RecordView& rec)
{
    if (!main.viewRecord(offset, rec, [&](const TRectDouble& box) { return ShapeBoxesOverlap(box, zoom); }))
        return false;
    if (rec.Kind == ShapeKind::None) return false;
    // Point records are tested on their coordinates instead of a box. The first point decides for
    // a multipoint record, and the count is checked before it is read.
    if (rec.Kind == ShapeKind::Point || rec.Kind == ShapeKind::MultiPoint)
        return rec.Count > 0 && PointInExtent(rec.point(0), zoom);
    return true;
}

// Turns the record kind into the Kind numbers that drawDevicePoints switches on: 1 for points, 2
// for lines, 3 for polygons. 0 draws nothing.
int32_t drawKind(ShapeKind k)
{
    switch (k) {
    case ShapeKind::Point:
    case ShapeKind::MultiPoint: return 1;
    case ShapeKind::Line: return 2;
    case ShapeKind::Polygon: return 3;
    default: return 0;
    }
}

QString tableOf(const QString& file) { return shapefile::sibling(file, "DBF"); }

} // namespace

int32_t SwapLong(const int32_t& Value)
{
    // Works on the unsigned value so that the right shifts bring in zeros and not the sign:
    // 0x01020304 becomes 0x04030201. Applying it twice gives the value back.
    const auto v = uint32_t(Value);
    return int32_t((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

bool ShapeBoxesOverlap(const TRectDouble& A, const TRectDouble& B)
{
    // Boxes that only touch overlap. The test is a negation, so a box with a NaN edge is not ruled
    // out by that edge and its record is still looked at.
    return !(A.xMin > B.xMax || A.xMax < B.xMin || A.yMin > B.yMax || A.yMax < B.yMin);
}

bool PointInExtent(const TPointDouble& P, const TRectDouble& R)
{
    // Points on the edge are inside. A NaN coordinate fails the comparisons and is outside.
    return R.xMin <= P.X && P.X <= R.xMax && R.yMin <= P.Y && P.Y <= R.yMax;
}

// Fills Extent with the file's box and IntExtent with an integer box centred on zero. The longer
// side spans the full grid and the shorter one keeps the proportion: a box 200 wide and 100 high
// gets x from -1073741822 to 1073741822 and y from -536870911 to 536870911.
void BuildShapeExtent(const QByteArray& FileHeader, TMPLHeader& Header)
{
    TRectDouble box = shapefile::headerBox(FileHeader);
    // A box of one point is widened, also at zero or negative coordinates.
    WidenZeroSize(box.xMin, box.xMax);
    WidenZeroSize(box.yMin, box.yMax);
    // Taken after the widening, since the sizes are divisors below.
    const double w = box.xMax - box.xMin, h = box.yMax - box.yMin;
    constexpr double kGrid = 1073741822.0;
    if (h < w) {
        Header.IntExtent.xMin = -1073741822;
        Header.IntExtent.xMax = 1073741822;
        Header.IntExtent.yMax = vb::CLngFinite(h * kGrid / w);
        Header.IntExtent.yMin = -Header.IntExtent.yMax;
    } else {
        Header.IntExtent.yMin = -1073741822;
        Header.IntExtent.yMax = 1073741822;
        Header.IntExtent.xMax = vb::CLngFinite(vb::Div(w * kGrid, h));
        Header.IntExtent.xMin = -Header.IntExtent.xMax;
    }
    Header.Extent = box;
}

// Fills Header from both files: the extent and the record count come from the index, the shape
// type from the main file. False means that Header was not touched.
bool ReadSHXHeader(const QString& FileName, TMPLHeader& Header)
{
    const QString main = FileName.trimmed();
    const QByteArray mainHeader = shapefile::readFileHeader(main);
    // An empty or cut header is no shape file.
    if (mainHeader.size() < kHeaderSize || SwapLong(shapefile::le32(mainHeader, 0)) != kShapeFileCode) return false;
    const QString index = shapefile::sibling(main, "SHX");
    std::vector<int64_t> offsets;
    try {
        if (!shapefile::readIndex(index, offsets)) return false;
    } catch (const vb::Error&) {
        return false; // an index whose count lies beyond its end
    }
    const QByteArray indexHeader = shapefile::readFileHeader(index);
    Header.Extent = shapefile::headerBox(indexHeader);
    // Counts the offsets actually read from the index.
    Header.Count = int32_t(offsets.size());
    // A file holds one kind of shape, so the whole count goes to one of the three fields and the
    // others become 0. Codes with the same last digit are treated alike.
    switch (shapefile::le32(mainHeader, 32)) {
    case 1: case 8: case 11: case 18: case 21: case 28:
        Header.Points = Header.Count, Header.Lines = 0, Header.Polygons = 0;
        break;
    case 3: case 13: case 23:
        Header.Lines = Header.Count, Header.Points = 0, Header.Polygons = 0;
        break;
    case 5: case 15: case 25:
        Header.Polygons = Header.Count, Header.Points = 0, Header.Lines = 0;
        break;
    // For another type code the three counts stay as the caller passed them.
    default: break;
    }
    return true;
}

bool DrawShapeFile(TDevice& Device, CVectorLayer& Layer, TLayerStyle& Style, bool LabelPass)
{
    return DrawShapeFileNamed(Device, Layer.Filename(), Style, LabelPass);
}

// Runs one pass over the file, either the shapes or their labels. The result is true when an error
// was recorded on the way; false also covers a file without an index and a layer out of view.
bool DrawShapeFileNamed(TDevice& Device, const QString& Filename, TLayerStyle& Style, bool LabelPass)
{
    bool errorSeen = false;
    // Keeps a vb::Error inside its step: it is stored as the pending error and the pass goes on
    // with what it has. Other exceptions are not caught.
    auto step = [&](auto&& body) {
        try {
            body();
        } catch (const vb::Error& e) {
            setPendingError(e);
            errorSeen = true;
        }
    };
    const QString mainName = Filename.trimmed();
    std::vector<int64_t> offsets;
    bool indexRead = false;
    step([&] { indexRead = shapefile::readIndex(shapefile::sibling(mainName, "SHX"), offsets); });
    // An index that cannot be used ends the pass; errorSeen tells the caller whether reading it
    // raised an error.
    if (!indexRead) return errorSeen;

    std::unique_ptr<MainFile> main;
    TMPLHeader extent;
    step([&] {
        main = std::make_unique<MainFile>(mainName);
        BuildShapeExtent(main->header(), extent);
    });
    if (!main) return errorSeen;

    const int32_t hdc = Device.hDC;
    // Stands before the first change to the device context, so each return below undoes the
    // mapping as well. Objects declared after it, such as the paint batch, are destroyed before
    // the context is restored.
    ShapeDrawState st(hdc);
    double sx = 0, sy = 0;
    bool inView = false;
    step([&] { inView = SetDrawMapping(Device, false, extent, sx, sy); });
    if (!inView) return errorSeen;
    // The points are converted with these scales, not with the sx and sy that SetDrawMapping
    // fills.
    double hs = 0, vs = 0;
    step([&] { drawingScales(Device, hs, vs); });

    const int32_t symbolStyle = Style.Symbol.Style;
    int32_t symbolSize = 0;
    step([&] {
        // A size of pixels is one of screen pixels.
        symbolSize = vb::CLngFinite(Style.Symbol.Size <= 0 ? std::fabs(Style.Symbol.Size) * DevicePixelScale(hdc)
                                                           : Device.YScale * Style.Symbol.Size);
        // Sizes under 2 become 0, which drawDevicePoints shows as a single pixel. A style size of
        // -4 at a pixel scale of 2 gives 8, while a size of 4 is in map units and is multiplied by
        // YScale.
        if (symbolSize < 2) symbolSize = 0;
    });

    std::unique_ptr<CDbase> table;
    if (!LabelPass) {
        step([&] {
            if (symbolStyle == mplSTTrueType) {
                // drawDevicePoints gives TextOut the point's X and a baseline, so the text must be
                // centred and aligned on its baseline.
                gdi::SetTextAlign(hdc, gdi::TA_CENTER | gdi::TA_BASELINE);
                CreateLabelFont(Device, Style.Symbol.Font, hs, vs, Style.Symbol.Size, st.font);
                // A size of 0 was set to 0 pixels above; a character takes the label font's height
                // instead. 9 points at 96 dots per inch are 96 * 9 / 72 = 12 pixels.
                if (Style.Symbol.Size == 0)
                    symbolSize = vb::CLngFinite(gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY) * Style.Label.Font.Size / 72.0);
            }
        });
        step([&] {
            CreateLayerPenBrush(Device, Style, st.pen, st.brush);
            // The brush of a transparent fill is a stock object, so the destructor of st must
            // leave it alone.
            st.stockBrush = Style.Fill.Style == mplFSTransparant;
            gdi::SelectObject(hdc, st.pen);
            gdi::SelectObject(hdc, st.brush);
            gdi::SetBkMode(hdc, gdi::TRANSPARENT);
        });
    } else {
        if (Style.Label.Style != mplLBNone) {
            step([&] {
                // A fixed size goes from points to pixels and then, through YScale, to map units:
                // 12 pixels at a YScale of 0.5 are 24 units.
                const double size = Style.Label.ScaleLabel
                                        ? Style.Symbol.Size
                                        : gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY) / 72.0 * Style.Symbol.Font.Size /
                                              vb::checkFinite(double(Device.YScale));
                CreateLabelFont(Device, Style.Label.Font, 1.0, -1.0, size, st.font);
                SelectLabelState(Device, Style.Label, st.borderPen, st.borderBrush);
            });
        }
        // The table is opened once for the whole pass. If it is absent or FileOpen refuses it,
        // table stays null and the records are labelled with their numbers.
        step([&] {
            const QString tableName = shapefile::sibling(mainName, "DBF");
            if (FileMan().FileExists(tableName) != 0) {
                table = std::make_unique<CDbase>();
                if (!table->FileOpen(tableName)) table.reset();
            }
        });
    }

    // One painter for the whole pass instead of one per figure.
    gdi::PaintBatch batch(hdc);
    const DeviceTransform toDevice(Device, hs, vs);
    // Declared outside the loop so that the point buffer in dev is reused from record to record.
    RecordView rec;
    DevicePoints dev;
    for (size_t i = 0; i < offsets.size(); ++i) {
        // Each record is a step of its own, so one damaged record does not keep the following ones
        // from being drawn.
        step([&] {
            // The return leaves only the lambda: the loop goes on with the next record.
            if (!viewForDrawing(*main, offsets[i], Device.ZoomExtent, rec)) return;
            QString label;
            if (LabelPass && Style.Label.Style != mplLBNone) {
                if (!table) {
                    label = QString::number(i + 1);
                } else {
                    // Offsets count from 0 and table records from 1, so offset 0 belongs to record
                    // 1. Records out of view have already been left, and their table rows are not
                    // read.
                    table->GetRecord(int32_t(i + 1));
                    label = table->Field(shapeLabelsById(Style.Label.Style) ? 1 : 2).trimmed();
                }
            }
            const int32_t kind = drawKind(rec.Kind);
            // Repeated pixels are dropped only for lines and polygons that are drawn. Label passes
            // need each point, and a point record draws a symbol for each of its points.
            convertView(toDevice, rec, kind != 1 && !LabelPass, dev);
            drawDevicePoints(Device, symbolStyle, symbolSize, Style, hs, vs, kind, dev, label.trimmed(), LabelPass);
        });
    }
    if (table) table->FileClose();
    return errorSeen;
}

namespace {

void drawDevicePoints(TDevice& Device, int32_t SymbolStyle, int32_t SymbolSize, TLayerStyle& Style, double ScaleX,
                      double ScaleY, int32_t Kind, const DevicePoints& dev, const QString& Label, bool LabelPass)
{
    const int32_t hdc = Device.hDC;
    const std::vector<int32_t>& Counts = dev.counts;
    if (dev.size == 0) return;
    // The points are handed to GDI without a copy, which needs both structures to have the same
    // layout; the assertion checks their size.
    const auto* pts = reinterpret_cast<const gdi::POINT*>(dev.begin());
    static_assert(sizeof(POINTAPI) == sizeof(gdi::POINT));
    const int n = int(dev.size);
    // The labels take the device points as a list.
    const auto points = [&](size_t count) { return std::vector<POINTAPI>(dev.begin(), dev.begin() + count); };
    switch (Kind) {
    case 1:
        for (const POINTAPI& p : dev) {
            if (LabelPass) {
                // Each point of a multipoint record gets the label.
                DrawLabel(Device, Style, ScaleX, ScaleY, Label, p.X, p.Y, false);
                continue;
            }
            // The far edge is rounded first and the near one derived from it, so the symbol is
            // exactly SymbolSize wide however a half is rounded. Size 8 at X 100 gives 96 to 104.
            const int32_t s = std::abs(SymbolSize), t = SymbolSize;
            const int32_t x2 = vb::CLngFinite(p.X + s / 2.0), y2 = vb::CLngFinite(p.Y + t / 2.0);
            const int32_t x1 = x2 - s, y1 = y2 - t;
            // SymbolStyle decides only whether a small symbol may become a pixel; the figure
            // itself follows Style.Symbol.Style. The two differ for the highlight, which passes
            // mplSTSquare here.
            if (SymbolSize >= 2 || SymbolStyle == mplSTInvisible) {
                switch (Style.Symbol.Style) {
                case mplSTSquare: gdi::Rectangle(hdc, x1, y1, x2, y2); break;
                case mplSTCircle: gdi::Ellipse(hdc, x1, y1, x2, y2); break;
                case mplSTTrueType:
                    // The baseline lies an eighth of the size above the symbol's lower edge: size
                    // 16 at Y 100 gives 108 - 2 = 106.
                    gdi::TextOut(hdc, p.X, vb::CLngFinite(y2 - t / 8.0),
                                 QString(vb::fromCp1252(char(Style.Symbol.Character & 0xFF))));
                    break;
                default: DrawSymbol(hdc, Style.Symbol.Style, p.X, p.Y, SymbolSize, SymbolSize); break;
                }
            } else {
                gdi::SetPixel(hdc, p.X, p.Y, Style.Symbol.Line.Color);
            }
        }
        break;
    case 2:
        if (Counts.size() < 2) {
            if (LabelPass) DrawShapeLineLabel(Device, Style, ScaleX, ScaleY, points(dev.size), Label);
            else gdi::Polyline(hdc, pts, n);
        } else if (LabelPass) {
            // A line of several parts is labelled once, on its first part that has points.
            DrawShapeLineLabel(Device, Style, ScaleX, ScaleY, points(size_t(Counts[0])), Label);
        } else {
            // The parts lie one after the other in pts, so the start of each is the sum of the
            // counts before it. One Polyline over them would join the parts.
            size_t first = 0;
            for (int32_t c : Counts) {
                gdi::Polyline(hdc, pts + first, c);
                first += size_t(c);
            }
        }
        break;
    case 3:
        // The label averages the points of all rings. For the fill the rings go to GDI in one
        // call, so that a ring inside another is taken as part of the same figure and not painted
        // over it.
        if (LabelPass) DrawShapePolygonLabel(Device, Style, ScaleX, ScaleY, points(dev.size), Label);
        else if (Counts.size() < 2) gdi::Polygon(hdc, pts, n);
        else gdi::PolyPolygon(hdc, pts, Counts.data(), int(Counts.size()));
        break;
    default: break;
    }
}

} // namespace

// Draws or labels one figure whose map points are given as a list instead of lying in a shape
// file. Conversion and drawing are those of the file pass, so both give the same pixels.
void DrawShapeVectors(TDevice& Device, int32_t SymbolStyle, int32_t SymbolSize, TLayerStyle& Style, double ScaleX,
                      double ScaleY, int32_t Kind, const std::vector<int32_t>& Counts,
                      const std::vector<TPointDouble>& Points, const QString& Label, bool LabelPass)
{
    DevicePoints dev;
    // Point figures ignore Counts. With fewer than two parts convertRecord takes the whole list as
    // one part.
    const int32_t parts = Kind == 1 ? 0 : int32_t(Counts.size());
    // convertRecord steps through the points in 16-byte strides and reads Y 8 bytes after X, so
    // the structure must have just that layout.
    static_assert(sizeof(TPointDouble) == 16 && offsetof(TPointDouble, Y) == 8);
    convertRecord(
        DeviceTransform(Device, ScaleX, ScaleY), parts, int32_t(Points.size()),
        [&](int32_t p) { return Counts[size_t(p)]; }, reinterpret_cast<const uchar*>(Points.data()),
        [](const uchar* at) {
            // These doubles are in memory order, so they are copied as they are; the file pass
            // uses a little-endian loader instead.
            double v;
            std::memcpy(&v, at, sizeof v);
            return v;
        },
        Kind != 1 && !LabelPass, dev);
    drawDevicePoints(Device, SymbolStyle, SymbolSize, Style, ScaleX, ScaleY, Kind, dev, Label, LabelPass);
}

// Sets one label on a line, at a place found from the squared segment lengths: it uses up half
// their sum segment by segment and puts the label into the one where the rest runs out. A line
// whose points share one pixel has a sum of 0 and gets no label.
void DrawShapeLineLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                        const std::vector<POINTAPI>& Points, const QString& Label)
{
    if (Label.isEmpty() || Points.size() < 2) return;
    double total = 0;
    for (size_t k = 1; k < Points.size(); ++k) {
        const double dx = double(Points[k].X) - Points[k - 1].X, dy = double(Points[k].Y) - Points[k - 1].Y;
        total += dx * dx + dy * dy;
    }
    double h = total / 2;
    for (size_t k = 1; k < Points.size(); ++k) {
        const double dx = double(Points[k].X) - Points[k - 1].X, dy = double(Points[k].Y) - Points[k - 1].Y;
        const double d2 = dx * dx + dy * dy;
        // For (0,0), (6,0), (6,8) the squares are 36 and 64, so h starts at 50. The first segment
        // leaves 14, the second is larger, and f = 3.74 / 8 puts the label at (6, 4).
        if (d2 > h) {
            const double f = std::sqrt(h) / std::sqrt(d2);
            DrawLabel(Device, Style, ScaleX, ScaleY, Label, vb::CLngFinite(Points[k - 1].X + f * dx),
                      vb::CLngFinite(Points[k - 1].Y + f * dy), false);
            return;
        }
        h -= d2;
    }
}

void DrawShapePolygonLabel(TDevice& Device, TLayerStyle& Style, double ScaleX, double ScaleY,
                           const std::vector<POINTAPI>& Points, const QString& Label)
{
    if (Label.isEmpty() || Points.empty()) return;
    double sx = 0, sy = 0;
    // The mean of the corner points, not the centre of the area. A closing point counts again: the
    // square (0,0), (10,0), (10,10), (0,10), (0,0) is labelled at (4, 4).
    for (const POINTAPI& p : Points) sx += p.X, sy += p.Y;
    const double n = double(Points.size());
    DrawLabel(Device, Style, ScaleX, ScaleY, Label, vb::CLngFinite(sx / n), vb::CLngFinite(sy / n), false);
}

// ---- hit test --------------------------------------------------------------------------

bool PointInShapePolygon(const TPointDouble& P, const std::vector<TPointDouble>& Points,
                         const std::vector<int32_t>& Counts)
{
    // Crossings of the rings with the horizontal line through P, to the left and to the right of
    // it. They are added up over the rings, so a point in a hole has an even number on each side
    // and is outside.
    int64_t left = 0, right = 0;
    // Only edges between neighbouring points are tested and none from the last back to the first,
    // so a ring must repeat its first point at the end.
    auto ring = [&](size_t first, size_t count) {
        if (count == 0) return;
        // A corner exactly at P's height counts as not above, so a line through a corner is
        // counted once and not for both edges.
        bool above = Points[first].Y > P.Y;
        for (size_t k = first + 1; k < first + count; ++k) {
            const bool now = Points[k].Y > P.Y;
            if (now != above) {
                const TPointDouble& a = Points[k - 1];
                const TPointDouble& b = Points[k];
                // The ends lie on different sides, so b.Y - a.Y is not zero and a horizontal edge
                // never gets here. From (0,0) to (10,10) with P.Y = 4 this is -10 * 6 / 10 + 10 =
                // 4.
                const double x = (a.X - b.X) * (b.Y - P.Y) / (b.Y - a.Y) + b.X;
                if (x <= P.X) ++left;
                else ++right;
                above = now;
            }
        }
    };
    if (Counts.empty()) {
        ring(0, Points.size());
    } else {
        size_t first = 0;
        for (int32_t c : Counts) {
            // A negative count becomes an empty ring, and one that is too large is cut to the
            // points that are left.
            const size_t count = std::min(size_t(std::max(c, 0)), Points.size() - first);
            ring(first, count);
            first += count;
        }
    }
    return (left % 2 == 1) && (right % 2 == 1);
}

// Gives the smallest squared distance from P to the segments of one part, so callers compare it
// with a squared tolerance and no root is needed. Fewer than two points, or a range beyond the
// list, gives 0.
double SquaredDistanceToLine(const TPointDouble& P, const std::vector<TPointDouble>& Points, size_t First, size_t Count)
{
    if (Count < 2 || First + Count > Points.size()) return 0;
    double best = 0;
    for (size_t j = First + 1; j < First + Count; ++j) {
        const TPointDouble& A = Points[j - 1];
        const TPointDouble& B = Points[j];
        const double sX = A.X - B.X, sY = A.Y - B.Y;
        const double aX = P.X - A.X, aY = P.Y - A.Y;
        const double bX = P.X - B.X, bY = P.Y - B.Y;
        // The vector s points from B to A. t1 is positive when P lies beyond A, t2 is negative
        // when P lies beyond B, and between the two the signs differ.
        const double t1 = aX * sX + aY * sY, t2 = bX * sX + bY * sY;
        double v;
        // Also takes a segment of length zero, where s and so t1 are 0, and keeps it from the
        // division below.
        if (t1 == 0) v = aX * aX + aY * aY;
        else if (t2 == 0) v = bX * bX + bY * bY;
        else if (t1 > 0 && t2 > 0) v = aX * aX + aY * aY;
        else if (t1 <= 0 && t2 <= 0) v = bX * bX + bY * bY;
        else {
            // f places the foot of the perpendicular. For A (0,0), B (10,0), P (3,4), t1 is -30
            // and f is -0.3; taking f * s = (3, 0) from (3, 4) leaves (0, 4), a squared distance
            // of 16.
            const double f = t1 / (sX * sX + sY * sY);
            const double dX = aX - f * sX, dY = aY - f * sY;
            v = dX * dX + dY * dY;
        }
        // The first segment sets best whatever its distance, since the starting 0 would beat it.
        if (j == First + 1 || v < best) best = v;
    }
    return best;
}

// Returns the number, from 1, of the first record in file order that lies at the point, or 0.
// Later records under the same point are not looked at.
int32_t FindShapeAtPoint(const QString& FileName, double X, double Y, double Tolerance, QString& ID, QString& Name,
                         int32_t& ShapeType, TRectDouble& Box)
{
    const QString mainName = FileName.trimmed();
    std::vector<int64_t> offsets;
    // Without a usable index the output arguments stay as they were.
    if (!shapefile::readIndex(shapefile::sibling(mainName, "SHX"), offsets)) return 0;
    MainFile main(mainName);
    // The tolerance as a box around the point. It passes over records on their box alone and is
    // the hit area for points, which is therefore square and not round.
    const TRectDouble square{X - Tolerance, Y - Tolerance, X + Tolerance, Y + Tolerance};
    const double t2 = Tolerance * Tolerance;
    const TPointDouble P{X, Y};
    ShapeRecord rec;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (!main.readRecord(offsets[i], rec, [&](const TRectDouble& box) { return ShapeBoxesOverlap(box, square); }))
            continue;
        bool hit = false;
        TRectDouble box = rec.Box;
        switch (rec.Kind) {
        case ShapeKind::Polygon: hit = PointInShapePolygon(P, rec.Points, rec.Counts); break;
        case ShapeKind::Line: {
            size_t first = 0;
            // No counts means one part, so the loop below always has a part to test.
            const std::vector<int32_t> counts =
                rec.Counts.empty() ? std::vector<int32_t>{int32_t(rec.Points.size())} : rec.Counts;
            for (int32_t c : counts) {
                // The comparison is strict, so with a tolerance of 0 no line is hit.
                if (SquaredDistanceToLine(P, rec.Points, first, size_t(c)) < t2) {
                    hit = true;
                    break;
                }
                first += size_t(c);
            }
            break;
        }
        case ShapeKind::Point:
            hit = PointInExtent(rec.Points.front(), square);
            // The box returned for a point has no extent: both corners are the point itself.
            box = {rec.Points.front().X, rec.Points.front().Y, rec.Points.front().X, rec.Points.front().Y};
            break;
        case ShapeKind::MultiPoint:
            for (const TPointDouble& p : rec.Points) hit = hit || PointInExtent(p, square);
            break;
        default: break;
        }
        if (!hit) continue;
        const int32_t record = int32_t(i + 1);
        ShapeType = rec.Type;
        Box = box;
        ID = QString::number(record);
        Name.clear();
        const QString tableName = shapefile::sibling(mainName, "DBF");
        // The table is opened only once a shape is hit. Without it the ID is still set and the
        // name stays empty.
        if (FileMan().FileExists(tableName) != 0) {
            CDbase table;
            if (table.FileOpen(tableName)) {
                table.GetRecord(record);
                int32_t widest = 0;
                for (int32_t j = 1; j <= table.FieldCount(); ++j) {
                    // The name comes from the widest field, and the first one wins a tie: for
                    // sizes 8, 40 and 40 it is the second field.
                    if (table.FieldSize(j) > widest) {
                        Name = table.Field(j);
                        widest = table.FieldSize(j);
                    }
                }
                table.FileClose();
            }
        }
        return record;
    }
    // Nothing was hit: the texts and the type are reset, Box is left as it was.
    ID.clear();
    Name.clear();
    ShapeType = 0;
    return 0;
}

// ---- highlight -------------------------------------------------------------------------

namespace {

QString layerFile(CVectorLayer& Layer, int32_t Tile)
{
    // Tiles count from 1. Any other number, 0 included, means the layer's own file.
    if (Layer.TilesCount() >= 1 && Tile >= 1 && Tile <= Layer.TilesCount()) return Layer.TilesFileName(Tile);
    return Layer.Filename();
}

} // namespace

// Draws the given records over the map in XOR mode, so the same call a second time restores the
// pixels. Errors are thrown to the caller and not recorded as in the drawing pass.
bool DrawShapeSelection(TDevice& Device, CVectorLayer& Layer, int32_t Tile, const std::vector<int32_t>& Records,
                        int32_t XORColor, int32_t XORWeight)
{
    TLayerStyle style;
    // A non-owning pointer: the caller keeps the layer alive.
    GetLayerStyles(com::ObjectPtr(com::ObjectPtr(), static_cast<com::Object*>(&Layer)), style);
    const QString mainName = layerFile(Layer, Tile).trimmed();
    std::vector<int64_t> offsets;
    if (!shapefile::readIndex(shapefile::sibling(mainName, "SHX"), offsets)) return false;
    MainFile main(mainName, false); // only the highlighted records are read
    TMPLHeader extent;
    BuildShapeExtent(main.header(), extent);
    const int32_t hdc = Device.hDC;
    ShapeDrawState st(hdc);
    double sx = 0, sy = 0;
    if (!SetDrawMapping(Device, false, extent, sx, sy)) return false;
    // The drawing's own scales, so the highlight covers the drawn shape.
    double hs = 0, vs = 0;
    drawingScales(Device, hs, vs);
    const int32_t oldRop = gdi::SetROP2(hdc, gdi::R2_XORPEN);
    // Puts the raster operation back on each way out, also when a record number below raises an
    // error.
    struct RestoreRop {
        int32_t hdc, rop;
        ~RestoreRop() { gdi::SetROP2(hdc, rop); }
    } restoreRop{hdc, oldRop};

    const double size = style.Symbol.Size;
    double px;
    // Follows the size rule of the drawing: above 0 map units, below 0 pixels, 0 the label font's
    // height.
    if (size > 0) px = Device.YScale * size;
    else if (size < 0) px = std::fabs(size);
    else px = gdi::GetDeviceCaps(hdc, gdi::LOGPIXELSY) * style.Label.Font.Size / 72.0;
    // The weight makes the highlight larger than the symbol: a size of -6 with weight 2 gives 8
    // pixels.
    const int32_t symbolSize = vb::CLngFinite(px) + XORWeight;
    const double w = style.Line.Width;
    // A width in map units uses the mean of the two scales: with scales 2 and 4 a width of 3
    // becomes 9 pixels, to which the weight is added.
    const int32_t penWidth = vb::CLngFinite(w > 0 ? (double(Device.XScale) + Device.YScale) * w / 2 : std::fabs(w)) + XORWeight;
    st.pen = gdi::CreatePen(style.Line.Style, penWidth, XORColor);
    gdi::SelectObject(hdc, st.pen);
    if (style.Fill.Style == mplFSTransparant) {
        // An unfilled polygon is highlighted by its outline alone.
        st.brush = gdi::GetStockObject(gdi::HOLLOW_BRUSH);
        st.stockBrush = true;
    } else {
        st.brush = gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, XORColor);
    }
    gdi::SelectObject(hdc, st.brush);

    const DeviceTransform toDevice(Device, hs, vs);
    RecordView rec;
    DevicePoints dev;
    for (int32_t r : Records) {
        // The list is checked while it is drawn, so records before a bad number are already on the
        // map when the error is raised.
        if (r < 1 || size_t(r) > offsets.size()) vb::raise(vb::err::SubscriptOutOfRange);
        if (!viewForDrawing(main, offsets[size_t(r - 1)], Device.ZoomExtent, rec)) continue;
        const int32_t kind = drawKind(rec.Kind);
        convertView(toDevice, rec, kind != 1, dev);
        // Passing mplSTSquare lets a size below 2 show as a pixel even if the layer's symbol is
        // invisible.
        drawDevicePoints(Device, mplSTSquare, symbolSize, style, hs, vs, kind, dev, {}, false);
    }
    return false;
}

// Finds the records whose first table field equals ID, ignoring case and outer blanks, and
// highlights them together. Several records may share an ID.
bool DrawShapeSelectionByID(TDevice& Device, CVectorLayer& Layer, int32_t Tile, const QString& ID, int32_t XORColor,
                            int32_t XORWeight)
{
    const QString tableName = tableOf(layerFile(Layer, Tile).trimmed());
    // Without a table the ID can only be a record number: text that is no number raises an error,
    // and a number below 1 draws nothing.
    if (FileMan().FileExists(tableName) == 0) {
        bool ok = false;
        const double n = ID.trimmed().toDouble(&ok);
        if (!ok) vb::raise(vb::err::TypeMismatch);
        const int32_t r = vb::CLng(n);
        if (r >= 1) return DrawShapeSelection(Device, Layer, Tile, {r}, XORColor, XORWeight);
        return false;
    }
    CDbase table;
    if (!table.FileOpen(tableName)) return false;
    const QString key = ID.toUpper().trimmed();
    std::vector<int32_t> list;
    for (int32_t r = 1; r <= table.RecordCount(); ++r) {
        table.GetRecord(r);
        if (table.Field(1).toUpper().trimmed() == key) list.push_back(r);
    }
    // Read before the table is closed, since RecordCount raises an error afterwards.
    const int32_t records = table.RecordCount();
    table.FileClose();
    if (list.empty()) {
        // The hit test gives a shape's record number as its ID: an ID that
        // no first field holds is taken as that number.
        bool ok = false;
        const double n = ID.trimmed().toDouble(&ok);
        if (ok && n >= 1 && n <= records) list.push_back(vb::CLng(n));
    }
    if (list.empty()) return false;
    return DrawShapeSelection(Device, Layer, Tile, list, XORColor, XORWeight);
}
