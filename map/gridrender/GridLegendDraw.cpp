// A grid layer's block in a map legend: its size and its drawing.
#include "map/gridrender/GridLegend.h"

#include "gdi/Gdi.h"
#include "map/contracts/Contracts.h"
#include "map/document/LayerLegend.h"
#include "map/grid/GridLib.h"
#include "map/grid/D2Grid.h"
#include "map/objects/DataProperties.h"
#include "map/tools/ovnFileMan.h"
#include "vb/Conversion.h"
#include "vb/Error.h"
#include "vb/Strings.h"

#include <algorithm>

namespace ovngrid {

namespace {

// Measures and draws a layer's legend block in two separate passes. Both walk the data sets
// through forListedDataSets, so they agree on which sets are listed, and both send the title and
// parameter texts through a pair of helpers that divert to one shared measurer pointer when it is
// set. Measuring turns a vb::Error into a count of 0, while drawing lets it out.
GridLegendText* legendMeasurer = nullptr;

QSize measureLegendText(int32_t hDC, const QString& text)
{
    if (legendMeasurer) return legendMeasurer->Measure(hDC, text);
    const gdi::SIZE s = LegendTextSize(hDC, text);
    return {s.cx, s.cy};
}

void writeLegendText(int32_t hDC, int32_t x, int32_t y, const QString& text)
{
    if (legendMeasurer) legendMeasurer->Write(hDC, x, y, text);
    else gdi::TextOut(hDC, x, y, text);
}

constexpr int32_t kTitleOnly = 3;

// A file's name without folder and extension ("" for no file).
QString fileTitle(const QString& file)
{
    // Returns before the file manager is asked, so a layer without a file simply has an empty
    // title.
    if (file.isEmpty()) return {};
    QString drive, folder, name, extension;
    ovnGrid::FileMan().AnalyseFilename(ovnGrid::FileMan().SwitchToBackSlash(file), drive, folder, name, extension);
    return name;
}

// The classification settings of every data set of the layer that is valid
// and shown, in index order (the count read once).
template <class Visit>
void forListedDataSets(ILayer& Layer, Visit&& visit)
{
    // A cross-cast from the layer to its data set interface; a layer that does not offer it lists
    // nothing and keeps only its title.
    auto* sets = dynamic_cast<IDataSets*>(&Layer);
    if (!sets) return;
    const int32_t count = sets->Count();
    for (int32_t i = 1; i <= count; ++i) {
        const auto set = sets->Item(i);
        if (!set || !set->Valid() || !set->Visible()) continue;
        const auto properties = std::dynamic_pointer_cast<CDataProperties>(set->Properties());
        // Null, invalid and hidden sets are passed over, but a listed set without CDataProperties
        // is an error: the extent then becomes 0 lines, and drawing stops before the title is
        // written.
        if (!properties) vb::raise(vb::err::ObjectVariableNotSet);
        visit(*properties);
    }
}

} // namespace

GridLegendText* setGridLegendText(GridLegendText* Measurer)
{
    GridLegendText* before = legendMeasurer;
    legendMeasurer = Measurer;
    return before;
}

int32_t GetGridLegendExtent(ILayer& Layer, int32_t hDC, int32_t& Width, int32_t& Height, int32_t Options)
{
    int32_t count = 0;
    try {
        // The title as the layer stores it (not its identifier).
        auto* grid = dynamic_cast<CD2Grid*>(&Layer);
        QString title = grid ? grid->Name() : Layer.Name();
        if (title.isEmpty()) title = fileTitle(grid ? grid->Filename() : Layer.File());
        // Carried across all data sets, not reset for each: a set that adds no lines still adds
        // half the height of the last text measured before it, which may be the title.
        int32_t lastHeight = 0;
        if (!title.isEmpty()) {
            const QSize s = measureLegendText(hDC, title);
            Width = s.width();
            Height = s.height();
            lastHeight = s.height();
            count = 1;
        }
        // With an empty title this returns 0 and leaves the caller's Width and Height as they came
        // in.
        if (Options == kTitleOnly) return count;
        forListedDataSets(Layer, [&](CDataProperties& p) {
            if (p.SeriesInLegend() && !p.Parameter().isEmpty()) {
                const QSize s = measureLegendText(hDC, p.Parameter());
                Width = std::max(Width, s.width());
                Height += s.height();
                lastHeight = s.height();
                ++count;
            }
            for (int32_t k = 1; k <= p.NrOfClasses(); ++k) {
                // The added blank is part of the measured width, and an empty label is still
                // measured as one blank.
                const QSize s = measureLegendText(hDC, vb::Trim(p.Label(k)) + QLatin1Char(' '));
                Width = std::max(Width, s.width());
                Height += s.height();
                lastHeight = s.height();
            }
            // Half a line of space closes each data set. A title 16 high and two labels 14 high
            // make 16 + 28 = 44, and half of 14 brings it to 51.
            Height = vb::CLngFinite(Height + lastHeight * 0.5);
            count += p.NrOfClasses();
        });
        return count;
    } catch (const vb::Error&) {
        return 0;
    }
}

int32_t DrawGridLegend(ILayer& Layer, int32_t hDC, int32_t X, int32_t Y, int32_t XOffSet, int32_t yOffset,
                       float Spacing, int32_t Options)
{
    // Shifted once here, so the class boxes, the title box and the texts share the same left edge.
    X = vb::CLngFinite(X + double(Spacing));
    // Starts on the title's own row; each later line adds yOffset before it is drawn, which keeps
    // the first one below the title.
    int32_t line = Y;
    if (Options != kTitleOnly) {
        forListedDataSets(Layer, [&](CDataProperties& p) {
            // With Y 100, Spacing 8 and yOffset 16 this gives 104, so the first line of the set is
            // drawn at 120 and the next at 136. A following set adds its own half Spacing.
            line = vb::CLngFinite(line + Spacing * 0.5);
            if (p.SeriesInLegend()) {
                line += yOffset;
                writeLegendText(hDC, X + 2 * XOffSet, line, p.Parameter());
            }
            for (int32_t k = 1; k <= p.NrOfClasses(); ++k) {
                line += yOffset;
                // Fresh copies for each class, so nothing the call does to its arguments can shift
                // the loop counter or the positions of later lines.
                int32_t index = k, x = X, y = line, box = XOffSet, height = yOffset + 1, pen = 0;
                DrawDataLegendClasses(hDC, p, index, x, y, box, height, pen);
            }
        });
    }
    // The title, at the top of the block.
    DrawLegendPatternBox(hDC, gdi::RGB(0, 0, 128), X, Y, vb::CLngFinite(X + 1.5 * XOffSet), Y + yOffset);
    QString title = Layer.Name();
    if (title.isEmpty()) title = fileTitle(Layer.File());
    writeLegendText(hDC, X + 2 * XOffSet, Y, title);
    return 0;
}

} // namespace ovngrid
