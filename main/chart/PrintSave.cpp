// Printing the chart through its previewer with a header naming the
// reference, the alternative and the moment, and saving it as a picture on
// the export background colour.
#include "main/chart/ChartCommon.h"

#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/CommonDialogs.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"


namespace {

// The previewer of the main window's chart.
forms::ChartPreviewer& objTeePreview()
{
    // The previewer is created on the first call and then kept, so PrintGraph() gives it the chart
    // and the title on each run.
    static forms::ChartPreviewer previewer;
    return previewer;
}

// Puts the chart's header back to its branch line on every way out.
class HeaderRestore {
public:
    // The chart is held by reference and must outlive this object; the line is the object's own
    // copy, so clearing the header cannot change it.
    HeaderRestore(forms::Chart& chart, QString line) : chart_(chart), line_(std::move(line)) {}
    ~HeaderRestore()
    {
        // The header ends up with just the one saved line, whatever was added to it meanwhile.
        chart_.HeaderClear();
        chart_.HeaderAdd(line_);
        chart_.Repaint();
    }
    // A copy would restore the header a second time when it is destroyed, so copying is ruled out.
    HeaderRestore(const HeaderRestore&) = delete;
    HeaderRestore& operator=(const HeaderRestore&) = delete;

private:
    forms::Chart& chart_;
    QString line_;
};

} // namespace

using namespace chart;

// Swaps the chart's header for a printed one of three parts (reference with alternative, moment of
// printing, the former first line), runs the previewer and lets HeaderRestore undo the swap.
// Without a chart nothing happens.
void PrintGraph()
{
    const QString R = QStringLiteral("PrintGraph");
    forms::Chart* c = chartOrNull();
    if (!c) return;
    VK_CHART_STEP(R, {
        forms::ChartPrintSettings& p = c->PrintSettings();
        p.detail = 95;
        p.proportional = true;
        p.landscape = true;
        p.margins = {5, 5, 5, 5};
    });
    VK_CHART_STEP(R, objTeePreview().setChart(c));
    // The line has to be read before the header is cleared; a chart without header lines gives an
    // empty one.
    const QString first = c->HeaderCount() > 0 ? c->HeaderLine(0) : QString();
    // It is set up before the first change to the header, so that every later way out restores it.
    // It needs a name: an unnamed temporary would be destroyed, and the header restored, at the
    // end of this statement.
    const HeaderRestore restore(*c, first);
    VK_CHART_STEP(R, c->HeaderClear());
    VK_CHART_STEP(R, {
        if (!gstrAltName.isEmpty())
            c->HeaderAdd(gstrRefID + QStringLiteral(" ") + TranslateStr(QStringLiteral("Inrichtingsalternatief")) +
                         QStringLiteral(" '") + gstrAltName + QStringLiteral("'"));
        else
            c->HeaderAdd(gstrRefID + QStringLiteral(" ") +
                         TranslateStr(QStringLiteral("Inrichtingsalternatief (naamloos)")));
    });
    VK_CHART_STEP(R, {
        const vb::Variant now{vb::DateValue(vb::Now())};
        c->HeaderAdd(LangFormat(TranslateStr(QStringLiteral("Afgedrukt op %1 om %2")),
                                {vb::Format(now, QStringLiteral("Long Date")), vb::Format(now, QStringLiteral("hh:mm"))}));
    });
    VK_CHART_STEP(R, c->HeaderAdd(first));
    VK_CHART_STEP(R, objTeePreview().setTitle(LangFormat(TranslateStr(QStringLiteral("Afdrukvoorbeeld grafiek voor tak '%1'")),
                                                          {chartLink().riverText()})));
    // The previewer runs while the printed header is still in place, since the restoring object
    // lives until the function ends.
    VK_CHART_STEP(R, objTeePreview().Execute());
}

void SaveGraph()
{
    forms::Chart* c = chartOrNull();
    if (!c) return;
    // The colour to go back to is taken from the window, not from the chart, and serves both the
    // panel and the legend.
    const int32_t back = chartLink().windowBackColour();
    c->setPanelColor(slot(20));
    c->setLegendColor(slot(20));
    c->Repaint();
    // The destructor runs once the export dialog has returned or thrown, so the export colour
    // stays on for as long as the dialog is working.
    struct Restore {
        forms::Chart* c;
        int32_t back;
        ~Restore()
        {
            c->setPanelColor(back);
            c->setLegendColor(back);
            c->Repaint();
        }
    } restore{c, back};
    c->ShowExportDialog(TranslateStr(QStringLiteral("Grafiek exporteren")),
                        TranslateStr(QStringLiteral("PNG-afbeelding (*.png)|*.png|JPEG-afbeelding (*.jpg)|*.jpg;*.jpeg|"
                                                    "Bitmap (*.bmp)|*.bmp|SVG-tekening (*.svg)|*.svg")),
                        forms::proposedFolder(c->LastExportFolder()));
}
