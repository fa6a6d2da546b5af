/*
 * Figures travel from figuresFor(), keyed by base name, into a layer when the registered maker
 * builds it, and from there through an integer grid to device pixels when the layer is drawn. The
 * maker also computes the extent, which fixes the scale of that grid, and lists the layer in
 * madeLayers(), where a test can read its counters. Both containers are shared by the whole
 * program and keep their contents from one test to the next. Figures must be entered before the
 * layer is made, since a later entry does not reach it.
 */
#pragma once
// A layer kind for tests and the benchmark: polygons, lines and labelled
// points in world units, drawn through the library's drawing primitives the
// way vector layers draw (device mapping on an integer grid, layer pens and
// brushes, point symbols, labels with placement). It reads nothing: the
// maker registered by registerTestLayerKind gives every file of a kind the
// figures the test put into `figuresFor`.
#include "gdi/Gdi.h"
#include "map/document/Labels.h"
#include "map/document/Layers.h"
#include "map/document/Map.h"
#include "map/document/MapDraw.h"
#include "map/document/Snapshots.h"

#include <QFileInfo>
#include <cmath>
#include <functional>
#include <map>

// A Polygon or Line uses its points in order; a Point is drawn at points[0], so it needs at least
// one. A label stands at the mean of the points, and an empty label draws no text.
struct TestFigure {
    enum Kind { Polygon, Line, Point } kind = Polygon;
    std::vector<TPointDouble> points;
    QString label;
};

class TestLayer : public ILayer, public LayerStyleSource, public ThematicLayer {
public:
    std::vector<com::Guid> interfaceIds() const override { return ILayer::ids(); }

    TestLayer()
    {
        Fill_->setColor(0xC0FFC0);
        Line_->setColor(0x004000);
        Line_->setWidth(-1);
        Symbol_->setStyle(mplSTCircle);
        Symbol_->setSize(-8);
        Label_->setStyle(mplLBNameAbove);
        Label_->Font()->setSize(9);
    }

    std::vector<TestFigure> figures;
    TRectDouble extent{0, 0, 1, 1};
    bool thematicValid = false;
    int classificationsCleared = 0;
    // Raised before onDraw runs, so a pass that ends in an error is counted as well.
    int draws = 0;
    std::function<void()> onDraw; // may raise, to test errors during a pass
    std::shared_ptr<CFill> Fill() const override { return Fill_; }
    std::shared_ptr<CLine> Line() const override { return Line_; }
    std::shared_ptr<CSymbol> Symbol() const override { return Symbol_; }
    std::shared_ptr<CLabel> Label() const override { return Label_; }
    bool ThematicDataValid() override { return thematicValid; }
    void ClearDataClassified() override { ++classificationsCleared; }

    // Must run again after figures change, because drawing scales by extent and not by the points.
    // Points (10, 20) and (30, 5) give 10..30 by 5..20. Without a single point extent keeps its
    // former value, which is still copied to FullExtent_.
    void setExtentFromFigures()
    {
        bool first = true;
        for (const auto& f : figures)
            for (const auto& p : f.points) {
                // The box starts at the first point; from the default 0..1 square, figures at
                // 500..600 would get an xMin of 0 instead of 500.
                if (first) extent = {p.X, p.Y, p.X, p.Y};
                extent.xMin = std::min(extent.xMin, p.X);
                extent.yMin = std::min(extent.yMin, p.Y);
                extent.xMax = std::max(extent.xMax, p.X);
                extent.yMax = std::max(extent.yMax, p.Y);
                first = false;
            }
        FullExtent_->setxMin(extent.xMin);
        FullExtent_->setyMin(extent.yMin);
        FullExtent_->setxMax(extent.xMax);
        FullExtent_->setyMax(extent.yMax);
    }

protected:
    bool ILayer_Visible() override { return Visible_; }
    void ILayer_setVisible(bool v) override { Visible_ = v; }
    bool ILayer_InLegend() override { return true; }
    void ILayer_setInLegend(bool) override {}
    bool ILayer_Selectable() override { return true; }
    void ILayer_setSelectable(bool) override {}
    double ILayer_Transparency() override { return 0; }
    void ILayer_setTransparency(double) override {}
    QString ILayer_Key() override { return Key_; }
    void ILayer_setKey(const QString& v) override { Key_ = v; }
    QString ILayer_Name() override { return Name_; }
    void ILayer_setName(const QString& v) override { Name_ = v; }
    QString ILayer_File() override { return File_; }
    void ILayer_setFile(const QString& v) override { File_ = v; }
    std::shared_ptr<IExtent> ILayer_FullExtent() override { return FullExtent_; }
    void ILayer_setFullExtent(const std::shared_ptr<IExtent>& v) override
    {
        FullExtent_ = std::dynamic_pointer_cast<CExtent>(v);
    }
    int32_t ILayer_LayerType() override { return mplLTVectorMPL; }
    com::ObjectPtr ILayer_Item() override { return nullptr; }
    bool ILayer_InView(TRectDouble&) override { return Visible_; }
    bool ILayer_Store() override { return true; }
    bool ILayer_Restore() override { return true; }
    bool ILayer_RemoveStore() override { return true; }
    bool ILayer_SaveDefaults() override { return true; }
    std::shared_ptr<IZoomRange> ILayer_ZoomRange() override { return ZoomRange_; }
    void ILayer_setZoomRange(const std::shared_ptr<IZoomRange>& v) override
    {
        ZoomRange_ = std::dynamic_pointer_cast<CZoomRange>(v);
    }
    std::shared_ptr<ISymbol> ILayer_Symbol() override { return Symbol_; }
    void ILayer_setSymbol(const std::shared_ptr<ISymbol>&) override {}

    bool ILayer_Draw(TDevice& Dev, bool, bool) override
    {
        ++draws;
        // Called before SaveDC and before pen and brush exist, so an error raised here leaves no
        // device state to undo.
        if (onDraw) onDraw();
        // The layer's figures on a grid of +-16383 steps, as own vector
        // files store them.
        TMPLHeader header;
        header.Extent = extent;
        const double w = extent.xMax - extent.xMin, h = extent.yMax - extent.yMin;
        // One scale for both axes keeps the proportions: the longer side spans the full 32766
        // steps. An extent of 100 x 50 gives 327.66 steps per unit, so x runs from -16383 to 16383
        // and y from -16383 to 0.
        const double span = 32766.0 / std::max(w, h);
        header.IntExtent = {-16383, -16383, -16383 + int32_t(std::lround(w * span)), -16383 + int32_t(std::lround(h * span))};
        double sx = 0, sy = 0;
        const int32_t hdc = Dev.hDC;
        gdi::SaveDC(hdc);
        if (!SetDrawMapping(Dev, IsWinNTFlag, header, sx, sy)) {
            gdi::RestoreDC(hdc, -1);
            return true;
        }
        // Linear from extent to grid, with the rounding left to the caller. With an extent of
        // 0..100 both ways, 50 becomes 50 * 32766 / 100 - 16383 = 0.
        auto toGrid = [&](const TPointDouble& p) {
            return std::pair<double, double>{(p.X - extent.xMin) * (header.IntExtent.xMax - header.IntExtent.xMin) / w +
                                                 header.IntExtent.xMin,
                                             (p.Y - extent.yMin) * (header.IntExtent.yMax - header.IntExtent.yMin) / h +
                                                 header.IntExtent.yMin};
        };
        // Device y grows downwards, so y is taken off the lower edge of the viewport while x is
        // added to the left one. With Window.xMin -16383, sx 0.01 and ViewPort.xMin 0, grid x 0
        // gives 163.83 and lands on pixel 164.
        auto toPixel = [&](const TPointDouble& p) {
            const auto [gx, gy] = toGrid(p);
            return gdi::POINT{int32_t(std::lround((gx - Dev.Window.xMin) * sx + Dev.ViewPort.xMin)),
                              int32_t(std::lround(Dev.ViewPort.yMax - (gy - Dev.Window.yMin) * sy))};
        };
        TLayerStyle style;
        GetLayerStyles(std::dynamic_pointer_cast<com::Object>(self_.lock()), style);
        int32_t pen = 0, brush = 0;
        CreateLayerPenBrush(Dev, style, pen, brush);
        // The former pen and brush are kept because GDI objects must be selected out of the device
        // context before they are deleted.
        const int32_t oldPen = gdi::SelectObject(hdc, pen), oldBrush = gdi::SelectObject(hdc, brush);
        std::vector<gdi::POINT> pts;
        for (const auto& f : figures) {
            pts.clear();
            for (const auto& p : f.points) pts.push_back(toPixel(p));
            if (f.kind == TestFigure::Polygon) gdi::Polygon(hdc, pts.data(), int(pts.size()));
            else if (f.kind == TestFigure::Line) gdi::Polyline(hdc, pts.data(), int(pts.size()));
            else DrawSymbol(hdc, style.Symbol.Style, pts[0].x, pts[0].y, 8, 8);
        }
        gdi::SelectObject(hdc, oldPen);
        gdi::SelectObject(hdc, oldBrush);
        DeleteLayerPenBrush(style, pen, brush);
        // The label pass.
        int32_t font = 0;
        CreateLabelFont(Dev, style.Label.Font, sx, sy, 0, font);
        gdi::SetTextAlign(hdc, gdi::TA_CENTER | gdi::TA_BOTTOM);
        for (const auto& f : figures) {
            if (f.label.isEmpty()) continue;
            // The mean of the points, not the centre of the area: (0, 0), (90, 0), (0, 30) puts
            // the label at (30, 10).
            double cx = 0, cy = 0;
            for (const auto& p : f.points) {
                cx += p.X;
                cy += p.Y;
            }
            // Labels are handed over in grid units together with sx and sy, unlike the shapes,
            // which are already pixels.
            const auto [gx, gy] = toGrid({cx / f.points.size(), cy / f.points.size()});
            DrawLabel(Dev, style, sx, sy, f.label, int32_t(std::lround(gx)), int32_t(std::lround(gy)), true);
        }
        // Restoring comes before deleting: it brings back the font that was selected at SaveDC, so
        // the label font is no longer in use when it goes.
        gdi::RestoreDC(hdc, -1);
        gdi::DeleteObject(font);
        return true;
    }

public:
    static constexpr bool IsWinNTFlag = false;
    // Weak, because a shared pointer to itself would keep the layer alive for ever. The maker sets
    // it after construction, and drawing reads the layer's styles through it.
    std::weak_ptr<TestLayer> self_;

private:
    bool Visible_ = true;
    QString Key_, Name_, File_;
    std::shared_ptr<CExtent> FullExtent_ = std::make_shared<CExtent>();
    std::shared_ptr<CZoomRange> ZoomRange_ = std::make_shared<CZoomRange>();
    std::shared_ptr<CFill> Fill_ = std::make_shared<CFill>();
    std::shared_ptr<CLine> Line_ = std::make_shared<CLine>();
    std::shared_ptr<CSymbol> Symbol_ = std::make_shared<CSymbol>();
    std::shared_ptr<CLabel> Label_ = std::make_shared<CLabel>();
};

// The figures each file gets, by its base name; files without an entry get
// one square 0..100.
inline std::map<QString, std::vector<TestFigure>>& figuresFor()
{
    static std::map<QString, std::vector<TestFigure>> m;
    return m;
}

// Every layer the maker made, in order (tests look at them).
inline std::vector<std::shared_ptr<TestLayer>>& madeLayers()
{
    // The list shares ownership, so a layer and its counters stay readable after its map has gone,
    // until the list is cleared.
    static std::vector<std::shared_ptr<TestLayer>> v;
    return v;
}

inline void registerTestLayerKind(mplLayerType kind)
{
    ovnMap::registerLayerKind(kind, [](const QString& file, mplLayerType, CMap*) -> std::shared_ptr<ILayer> {
        auto layer = std::make_shared<TestLayer>();
        layer->self_ = layer;
        layer->setFile(file);
        layer->setName(QFileInfo(file).completeBaseName());
        // completeBaseName cuts only the last suffix: "roads.v2.shp" is looked up as "roads.v2".
        const auto it = figuresFor().find(QFileInfo(file).completeBaseName());
        if (it != figuresFor().end()) layer->figures = it->second;
        else layer->figures = {{TestFigure::Polygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {}}};
        layer->setExtentFromFigures();
        madeLayers().push_back(layer);
        return layer;
    });
}
