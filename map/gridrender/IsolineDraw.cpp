// Isolines through the contouring engine, with their labels.
#include "map/gridrender/IsolineDraw.h"

#include "forms/Prompts.h"
#include "map/classify/VariantArrays.h"
#include "map/document/MapDraw.h"
#include "map/gridrender/GridDraw.h"
#include "map/gridrender/Isoline.h"
#include "map/objects/DataProperties.h"
#include "map/objects/DataValue.h"
#include "map/objects/FontLabelSymbol.h"
#include "map/objects/LineFillBorder.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace ovngrid {

namespace {

// The process-wide choice of engine, together with the note that its absence has been reported.
// Both are reached through isolineEngineState(), so setting a new source can clear the note.
struct IsolineEngineState {
    ContourEngineSource source;
    bool missingShown = false;
};

// The state is a local static, so it is built at the first call and the same object serves every
// later one.
IsolineEngineState& isolineEngineState()
{
    static IsolineEngineState state;
    return state;
}

// A source that has been set decides alone: when it returns null the engine counts as missing, and
// ContourEngine() is not tried as a second choice.
const ContourFunctions* isolineEngine()
{
    IsolineEngineState& s = isolineEngineState();
    return s.source ? s.source() : ContourEngine();
}

// Rounded half to even into 32 bits (0 for a value that is no number).
int32_t isolineRound(double v)
{
    const double r = std::nearbyint(v);
    // Only NaN differs from itself. It must be caught before the clamp, which would let it through
    // to a conversion with no defined result. An infinite value passes here and ends at the 32-bit
    // limit.
    if (!(r == r)) return 0;
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// Runs one step of the drawing; a failing step is passed over.
template <class F>
void isolineStep(F&& step)
{
    // Only exceptions derived from std::exception are stopped here. Whatever the step wrote before
    // it threw stays written, so callers give their variables a usable value beforehand.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Releases what one drawing holds, on every way out: the engine's state,
// the device state and the pens; buffers too large to keep.
struct IsolineDrawingGuard {
    // Null or 0 in a member means that it was not acquired, and the destructor passes over it.
    // DrawIsolines fills each member as soon as it holds the thing, so the returns in between need
    // no clean-up of their own.
    const ContourFunctions* engine = nullptr;
    IsolineWorkArea* kept = nullptr;
    int32_t hdc = 0;
    int32_t savedLevel = 0;
    gdi::HGDIOBJ defaultPen = 0;
    gdi::HGDIOBJ classPen = 0;
    ~IsolineDrawingGuard()
    {
        // The device state goes back first, because this takes the drawing's pens out of the
        // device context. GDI does not delete a pen properly while it is still selected.
        if (savedLevel > 0) gdi::RestoreDC(hdc, savedLevel);
        if (defaultPen) gdi::DeleteObject(defaultPen);
        if (classPen) gdi::DeleteObject(classPen);
        if (engine) engine->ContourDelete();
        if (kept) kept->trim();
    }
};

} // namespace

IsolineWorkArea::~IsolineWorkArea()
{
    releaseEngineArea();
}

// Gives the engine's area back through the stored function pointer, without touching engine_, and
// returns to the initial state. A second call therefore does nothing.
void IsolineWorkArea::releaseEngineArea()
{
    if (id_ > 0 && delete_) delete_(id_);
    engine_ = nullptr;
    delete_ = nullptr;
    id_ = 0;
}

int32_t IsolineWorkArea::engineArea(const ContourFunctions& engine)
{
    // Engines are told apart by address. An engine without work areas is remembered too, with
    // number 0, so creation is not tried again at each repaint.
    if (engine_ == &engine) return id_;
    releaseEngineArea();
    engine_ = &engine;
    // The three functions are used only together: an area that could not be selected or deleted
    // would be of no use, so one missing pointer leaves the number at 0.
    if (engine.ContourWorkAreaCreate && engine.ContourUseWorkArea && engine.ContourWorkAreaDelete) {
        const int32_t id = engine.ContourWorkAreaCreate();
        if (id > 0) {
            id_ = id;
            delete_ = engine.ContourWorkAreaDelete;
        }
    }
    return id_;
}

void IsolineWorkArea::trim()
{
    if (Values.capacity() * sizeof(double) > kMostKeptBytes) Values = {};
    if (Valid.capacity() * sizeof(int32_t) > kMostKeptBytes) Valid = {};
}

ContourEngineSource setContourEngineSource(ContourEngineSource Source)
{
    // The old source is moved out before the new one is moved in, so the caller can hand it back
    // later. An empty source returns to the default lookup of ContourEngine().
    IsolineEngineState& s = isolineEngineState();
    ContourEngineSource old = std::move(s.source);
    s.source = std::move(Source);
    s.missingShown = false;
    return old;
}

QString IsolineLevelText(double Level)
{
    const double r = std::nearbyint(Level);
    if (!(r == r)) return QString();
    // The bounds lie just inside the signed 64-bit range of about 9.22e18, so the conversion is
    // defined for infinite levels as well. Going through an integer also drops the sign of a
    // negative zero: -0.4 gives "0", and 2.5 gives "2".
    return QString::number(static_cast<qint64>(std::clamp(r, -9.2e18, 9.2e18)));
}

// Works in a fixed order: open the engine, hand it the node grid, have it trace the levels, then
// read the lines back point by point to draw and label them. The engine calls depend on this
// order, and the guard undoes whatever was reached.
bool DrawIsolines(CIsoline& Settings, int32_t hDC, const ovninfo::AreaData& Data, CDataProperties& Properties,
                  const TGridDrawInfo& Info, int32_t FirstCol, int32_t LastCol, int32_t FirstRow, int32_t LastRow)
{
    const ContourFunctions* engine = isolineEngine();
    const QString message = QStringLiteral("Can't create object Contour");
    if (!engine) {
        // Without the engine no isoline can be drawn: said once, not at
        // every repaint.
        IsolineEngineState& s = isolineEngineState();
        if (!s.missingShown) {
            s.missingShown = true;
            forms::MsgBox(message, forms::vbOKOnly);
        }
        return true;
    }
    // This return comes before the guard exists, so ContourDelete is not called for a drawing that
    // this call did not open.
    if (engine->ContourCreate() == -1) {
        forms::MsgBox(message, forms::vbOKOnly);
        return true;
    }
    IsolineDrawingGuard guard;
    guard.engine = engine;
    guard.hdc = hDC;
    IsolineWorkArea& kept = Settings.DrawingWorkArea();
    guard.kept = &kept;
    // The kept area is chosen before the grid is handed over. Number 0 means that the engine
    // offers none, and the drawing goes on without it.
    if (const int32_t area = kept.engineArea(*engine)) engine->ContourUseWorkArea(area);

    const int32_t gridCols = LastCol - FirstCol + 1, gridRows = LastRow - FirstRow + 1;
    if (gridCols < 1 || gridRows < 1) return true;
    // The window may hold fewer nodes than there are visible cells, so each node covers several.
    // With 200 visible columns, 100 nodes and a ColWidth of 10, a node is 200 / 100 * 10 = 20
    // wide.
    const double cellWidth = double(Info.LastVisibleCol - Info.FirstVisibleCol + 1) / gridCols * Info.ColWidth;
    const double cellHeight = double(Info.LastVisibleRow - Info.FirstVisibleRow + 1) / gridRows * Info.RowWidth;
    std::vector<double> gridX(static_cast<size_t>(gridCols)), gridY(static_cast<size_t>(gridRows));
    // Nodes sit at the centres of these cells: from FirstCellX = 1000 and a width of 20 they lie
    // at 1010, 1030 and so on. Y runs the other way, falling from row to row.
    gridX[0] = Info.FirstCellX + 0.5 * cellWidth;
    for (size_t i = 1; i < gridX.size(); ++i) gridX[i] = gridX[i - 1] + cellWidth;
    gridY[0] = Info.FirstCellY - 0.5 * cellHeight;
    for (size_t j = 1; j < gridY.size(); ++j) gridY[j] = gridY[j - 1] - cellHeight;

    // Values column-fastest; a cell holding the no-data value, no number, or
    // lying outside the data is a node without value.
    double noData = 0;
    isolineStep([&] { noData = Properties.NoDataValue()->Max(); });
    // The values and their validity go to the engine, which copies them;
    // the buffers are the settings' own, kept for the next drawing.
    std::vector<double>& gridZ = kept.Values;
    std::vector<int32_t>& valid = kept.Valid;
    // Every node starts as 0 and without value, which clears the previous drawing's contents.
    // Cells the loop below doesn't reach, because they lie outside the data, simply stay that way.
    gridZ.assign(size_t(gridCols) * size_t(gridRows), 0.0);
    valid.assign(gridZ.size(), 0);
    std::visit(
        [&](const auto& a) {
            for (int32_t r = FirstRow; r <= LastRow; ++r) {
                if (r < a.firstRow || r > a.lastRow) continue;
                // Row and column are counted from the window's corner. With FirstCol 5, FirstRow 2
                // and 4 columns, cell (6, 3) goes to index 1 * 4 + 1 = 5.
                const size_t base = size_t(r - FirstRow) * size_t(gridCols);
                for (int32_t c = std::max(FirstCol, a.firstCol); c <= std::min(LastCol, a.lastCol); ++c) {
                    const double v = double(a.at(c, r));
                    gridZ[base + size_t(c - FirstCol)] = v;
                    valid[base + size_t(c - FirstCol)] = v == noData || !std::isfinite(v) ? 0 : 1;
                }
            }
        },
        Data);
    engine->ContourSetGridEx(gridCols, gridRows, gridX.data(), gridY.data(), gridZ.data(), valid.data());

    // Limits lie between classes, so five classes have four limits, numbered 1 to 4.
    const int32_t n = Properties.NrOfClasses() - 1;
    if (n < 1) return true;

    // Levels at every StepRange-th limit, lowest first.
    std::vector<double> levels;
    // Runs parallel to levels: classes[i] is the number of the limit behind the engine's isoline
    // i, needed later for its colour and width. The two must be filled together.
    std::vector<int32_t> classes;
    isolineStep([&] {
        const std::optional<vb::Array<double>> limits = ovnclsfy::toDoubleArray(Properties.Limits());
        if (!limits) return;
        const vb::Array<double>& L = *limits;
        // The first and last limit alone decide the direction, and the result is stored in the
        // data set's properties, not just used here.
        Properties.setClassificationFlipped(L(1) > L(n));
        const int32_t step = std::max(1, Settings.StepRange());
        if (!Properties.ClassificationFlipped()) {
            for (int32_t i = 1; i <= n; i += step) {
                levels.push_back(L(i));
                classes.push_back(i);
            }
        } else {
            // Descending limits are walked from the end, so the engine still gets the lowest level
            // first. The start also decides which limits are taken: with n = 4 and a step of 2,
            // ascending limits give 1 and 3, descending ones 4 and 2.
            for (int32_t i = n; i >= 1; i -= step) {
                levels.push_back(L(i));
                classes.push_back(i);
            }
        }
    });
    engine->ContourCalculateIsolines(int32_t(levels.size()), levels.data());

    guard.savedLevel = gdi::SaveDC(hDC);
    const std::shared_ptr<CLine> line = Settings.Line();
    const int32_t lineStyle = line ? int32_t(line->Style()) : 0;
    // Widths are screen pixels, also on the image of a printed page.
    const int32_t lineWidth = isolineRound(DevicePenWidth(hDC, line ? line->Width() : 1));
    const int32_t lineColor = line ? line->Color() : 0;
    guard.defaultPen = gdi::CreatePen(lineStyle, lineWidth, lineColor);
    gdi::SelectObject(hDC, guard.defaultPen);

    // The fraction is applied to the mean of the node grid's width and height. A grid 4000 wide
    // and 2000 high with a fraction of 0.25 gives 0.25 * 6000 / 2 = 750 map units between labels.
    const double spacing = Settings.LabelDistance()
                           * ((gridX.back() - gridX.front()) + (gridY.front() - gridY.back())) / 2;
    std::optional<vb::Array<int32_t>> colours;
    isolineStep([&] { colours = ovnclsfy::toLongArray(Properties.Colors()); });
    // A class number outside the colour array, or colours that could not be read, gives 0, which
    // is black.
    const auto classColour = [&](int32_t m) {
        return colours && m >= colours->LBound() && m <= colours->UBound() ? (*colours)(m) : 0;
    };

    std::vector<gdi::POINT> pixels(1);
    std::vector<double> mapX(1), mapY(1);
    const int32_t isolines = engine->ContourIsolinesCount();
    // The second condition keeps the lookup in classes within bounds, whatever count the engine
    // reports.
    for (int32_t i = 0; i < isolines && size_t(i) < classes.size(); ++i) {
        const int32_t m = classes[size_t(i)];
        const int32_t lines = engine->ContourLinesCount(i);
        for (int32_t j = 0; j < lines; ++j) {
            const bool widths = Settings.LineUseRangeWidth() && Settings.LineMaxRangeWidth() > 1;
            // The class pen is made at the level's first line and stays selected for its other
            // lines. It is released after the last one.
            if (j == 0 && (Settings.LineUseRangeColor() || widths)) {
                const int32_t width =
                    widths ? isolineRound(DevicePenWidth(
                                 hDC, std::max(1, isolineRound(double(m) / n * Settings.LineMaxRangeWidth()))))
                           : lineWidth;
                const int32_t colour = Settings.LineUseRangeColor() ? classColour(m) : lineColor;
                guard.classPen = gdi::CreatePen(line ? int32_t(line->Style()) : 0, width, colour);
                gdi::SelectObject(hDC, guard.classPen);
            }
            const int32_t p = engine->ContourPointsCount(i, j);
            if (p < 1) continue;
            // The buffers only grow and are shared by all lines, so they may hold old points
            // beyond p. Use p, not their size, as the length of the current line.
            if (size_t(p) > pixels.size()) {
                pixels.assign(size_t(p) + 1, gdi::POINT{});
                mapX.assign(size_t(p) + 1, 0.0);
                mapY.assign(size_t(p) + 1, 0.0);
            }
            for (int32_t k = 0; k < p; ++k) {
                double x = 0, y = 0;
                engine->ContourGetPoint(i, j, k, &x, &y);
                mapX[size_t(k)] = x;
                mapY[size_t(k)] = y;
                // Device y points down while map y points up, hence the distance from the window's
                // upper edge.
                pixels[size_t(k)] = {isolineRound((x - Info.ZoomWindowXMin) * Info.PixelsPerX),
                                     isolineRound((Info.ZoomWindowYMax - y) * Info.PixelsPerY)};
            }
            // A polyline needs two points, so a single one is set as a black pixel, whatever the
            // pen.
            if (p == 1) {
                gdi::SetPixel(hDC, pixels[0].x, pixels[0].y, 0);
                continue;
            }
            gdi::Polyline(hDC, pixels.data(), p);
            // Written as a negation so that NaN is refused as well as zero. Otherwise the distance
            // test below would let a label onto every segment.
            if (!Settings.LabelVisible() || !(spacing > 0)) continue;
            double run = 0;
            // With LabelAllLines the line's first segment gets a label at once, so even lines
            // shorter than the spacing are labelled.
            bool first = Settings.LabelAllLines();
            for (int32_t k = 1; k < p; ++k) {
                const double segment = std::hypot(mapX[size_t(k)] - mapX[size_t(k - 1)], mapY[size_t(k)] - mapY[size_t(k - 1)]);
                run += segment;
                if (run < spacing && !first) continue;
                first = false;
                const gdi::POINT at{isolineRound((double(pixels[size_t(k - 1)].x) + pixels[size_t(k)].x) / 2),
                                    isolineRound((double(pixels[size_t(k - 1)].y) + pixels[size_t(k)].y) / 2)};
                const int32_t colour = Settings.LabelUseRangeColor() ? classColour(m) : 0;
                isolineStep([&] {
                    DrawIsolineLabel(Settings, hDC, IsolineLevelText(levels[size_t(i)]), colour, at, pixels, true,
                                     k - 1);
                });
                // The label sits at the middle of the segment, so its second half already counts
                // towards the next one. With a spacing of 10 and segments of 4, the third is
                // labelled at 12, the count restarts at 2, and the fifth reaches 10.
                run = segment / 2;
            }
        }
        if (guard.classPen) {
            // The default pen goes back in first, so that the class pen is no longer selected when
            // it is deleted. Clearing the handle keeps the guard from deleting it twice.
            gdi::SelectObject(hDC, guard.defaultPen);
            gdi::DeleteObject(guard.classPen);
            guard.classPen = 0;
        }
    }
    return true;
}

TIsolineLabelDirection IsolineLabelDirection(gdi::POINT A, gdi::POINT B, bool LeftToRight)
{
    TIsolineLabelDirection d;
    // Only a segment running strictly to the left is turned round; a vertical one keeps its order,
    // so its text may read up or down.
    if (LeftToRight && B.x < A.x) std::swap(A, B);
    d.A = A;
    d.B = B;
    const double pi = 4 * std::atan(1.0);
    if (A.x == B.x) {
        // A vertical segment has no finite slope and is settled here. Two equal points, which can
        // arise from rounding to pixels, also land here and get 90 degrees.
        if (B.y > A.y) {
            d.T = pi / 2;
            d.Angle = 270;
        } else {
            d.T = -pi / 2;
            d.Angle = 90;
        }
        return d;
    }
    // The differences are taken in 64 bits, since points at the ends of the 32-bit range would
    // overflow.
    d.T = std::atan(double(int64_t(B.y) - A.y) / double(int64_t(B.x) - A.x));
    const double deg = d.T * 180 / pi;
    // Downwards on the device is clockwise, hence the reversed sign: from (0, 0) to (10, 10) the
    // slope angle is 45 and the text angle 315; from (0, 10) to (10, 0) it is 45.
    if (B.x > A.x) d.Angle = d.T > 0 ? 360 - deg : -deg;
    else d.Angle = 180 - deg;
    return d;
}

gdi::POINT IsolineLabelReference(gdi::POINT Position, const TIsolineLabelDirection& d, double HalfHeight)
{
    // The arctangent cannot tell a direction from its opposite, so a segment running left needs
    // the signs exchanged. For a level one running right, half height 6 moves (100, 50) to (100,
    // 44), and the text spans 44 to 56.
    if (d.B.x < d.A.x)
        return {isolineRound(Position.x - std::sin(d.T) * HalfHeight), isolineRound(Position.y + std::cos(d.T) * HalfHeight)};
    return {isolineRound(Position.x + std::sin(d.T) * HalfHeight), isolineRound(Position.y - std::cos(d.T) * HalfHeight)};
}

gdi::LOGFONT IsolineLabelFont(const CFont& Font, int32_t PixelsPerInchY, double Angle)
{
    gdi::LOGFONT lf;
    // A negative height asks GDI for the character height without internal leading. The size is
    // first rounded to whole points: 10 points at 96 pixels per inch give -13.
    lf.lfHeight = -gdi::MulDiv(isolineRound(Font.Size()), PixelsPerInchY, 72);
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = isolineRound(Angle * 10);
    lf.lfWeight = Font.Bold() ? gdi::FW_BOLD : 0;
    lf.lfItalic = Font.Italic() ? 1 : 0;
    lf.lfUnderline = Font.Underline() ? 1 : 0;
    lf.lfStrikeOut = Font.StrikeThru() ? 1 : 0;
    lf.lfCharSet = gdi::DEFAULT_CHARSET;
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = gdi::PROOF_QUALITY;
    lf.lfPitchAndFamily = 2;
    // The face name field holds 31 characters and its ending zero.
    lf.lfFaceName = Font.Name().left(31);
    return lf;
}

void DrawIsolineLabel(const CIsoline& Settings, int32_t hDC, const QString& Text, int32_t Color,
                      gdi::POINT Position, const std::vector<gdi::POINT>& Points, bool LeftToRight, int32_t Index)
{
    // Both ends of the segment must exist, so the last point is not a valid Index.
    if (Index < 0 || size_t(Index) + 1 >= Points.size()) return;
    const std::shared_ptr<CFont> font = Settings.Font();
    if (!font) return;
    const int32_t level = gdi::SaveDC(hDC);
    const TIsolineLabelDirection d = IsolineLabelDirection(Points[size_t(Index)], Points[size_t(Index) + 1], LeftToRight);
    const gdi::HGDIOBJ handle =
        gdi::CreateFontIndirect(IsolineLabelFont(*font, gdi::GetDeviceCaps(hDC, gdi::LOGPIXELSY), d.Angle));
    gdi::SelectObject(hDC, handle);
    gdi::SIZE extent;
    // The extent is that of the selected font, so measuring must follow SelectObject.
    gdi::GetTextExtentPoint(hDC, Text, &extent);
    const gdi::POINT at = IsolineLabelReference(Position, d, extent.cy / 2.0);
    gdi::SetBkMode(hDC, gdi::TRANSPARENT);
    gdi::SetTextColor(hDC, Color);
    // The alignment has to match IsolineLabelReference, which returns the top centre of the text.
    gdi::SetTextAlign(hDC, gdi::TA_CENTER | gdi::TA_TOP);
    gdi::TextOut(hDC, at.x, at.y, Text);
    if (level > 0) gdi::RestoreDC(hDC, level);
    // The font is deleted only after the restored state has taken it out of the device context.
    gdi::DeleteObject(handle);
}

} // namespace ovngrid
