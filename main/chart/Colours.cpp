// The colour menu: the user picks the colour of a slot of glngColours, and
// what the slot colours on screen follows at once.
#include "main/chart/ChartCommon.h"

#include "main/data/Records.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"

#include "forms/CommonDialogs.h"
#include "vb/Error.h"

#include <stdexcept>

using namespace chart;

namespace {

// A series' own colour, its markers' outline and every point (or the listed
// points) in one colour.
void recolourSeries(forms::Chart& c, int32_t index, int32_t colour, const std::vector<int32_t>* points = nullptr)
{
    forms::ChartSeries& s = c.Series(index);
    s.setColor(colour);
    s.setPointerPenColor(colour);
    if (points) {
        for (int32_t p : *points) s.setPointColor(p, colour);
    } else {
        for (int32_t p = 0; p < s.Count(); ++p) s.setPointColor(p, colour);
    }
}

} // namespace

void mnuColours_Click(int16_t Index)
{
    // Every error ends the handler without a message (a cancelled chooser
    // before anything is stored).
    try {
        const int32_t old = glngColours.at(static_cast<std::size_t>(Index));
        const std::optional<uint32_t> chosen = forms::ShowColor(static_cast<uint32_t>(old));
        if (!chosen) return;
        const auto colour = static_cast<int32_t>(*chosen & 0x00FFFFFFu);
        if (colour == old) return;
        glngColours[static_cast<std::size_t>(Index)] = colour;
        forms::Chart* c = chartOrNull();
        bool redraw = false;
        switch (Index) {
        case 0:
            if (c) recolourSeries(*c, glngAltSeries, colour);
            redraw = true;
            break;
        case 1:
            if (c)
                for (int32_t s = 0; s < glngAltSeries; ++s) recolourSeries(*c, s, colour);
            redraw = true;
            break;
        case 2:
        case 3: {
            // The available rows of the branch on screen, walked over the
            // members of a combination branch as the series were built.
            const bool left = Index == 2;
            const std::vector<int32_t> points = availableDikePoints(gintCurrentRiver, left);
            if (c) recolourSeries(*c, left ? glngSeriesDikeOverL : glngSeriesDikeOverR, colour, &points);
            redraw = true;
            break;
        }
        case 9:
        case 10:
        case 11:
        case 12:
            if (c && Index != 12)
                for (int32_t s : ProjectRowSeries()) c->Series(s).setColor(slot(9));
            for (const QString& code : chartLink().spreadsheetCodes()) ColourPoints(code, colour, old);
            redraw = true;
            break;
        case 14:
        case 15:
        case 16:
        case 17: chartLink().recolourSpreadsheetRows(); break;
        default: break;
        }
        if (redraw && c) c->Repaint();
    } catch (const vb::Error&) {
    } catch (const std::out_of_range&) {
    }
}

void ColourPoints(const QString& Code, int32_t NewColour, int32_t OldColour)
{
    const auto it = gcolProjectPoints.find(Code);
    if (it == gcolProjectPoints.end()) return;
    ColourPoint(it->second.series, it->second.point, NewColour, OldColour < 0 ? -1 : OldColour);
}

void ColourPoint(int32_t Series, int32_t Point, int32_t NewColour, int32_t OldColour)
{
    const QString R = QStringLiteral("ColourPoint");
    forms::Chart* c = chartOrNull();
    if (!c) return;
    VK_CHART_STEP(R, {
        forms::ChartSeries& s = c->Series(Series);
        if (OldColour < 0 || s.PointColor(Point) == OldColour) s.setPointColor(Point, NewColour);
    });
}

int32_t UserColour(int32_t Index)
{
    if (Index < 0 || Index >= kColourSlots) vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("UserColour"));
    return glngColours[static_cast<std::size_t>(Index)];
}
