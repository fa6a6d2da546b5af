// The river-profile chart on the main window: the window's chart members
// forward to the chart routines (main/chart/RiverChart.h), and the window
// answers what those routines ask of it through the chart link.
#include "main/mainwindow/frmMain.h"

#include "main/chart/ChartLink.h"
#include "main/chart/RiverChart.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmSelectProjects.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Chart.h"
#include "forms/Screen.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// Packs a colour with red in the lowest byte and blue in the third, so red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023. Qt's own QRgb has red and blue the other way round, so the two
// forms must not be mixed. Alpha is dropped.
int32_t bgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

} // namespace

namespace mainwindow {

// What the chart routines ask of the main window. It watches the window
// (an observer pointer: the window owns the link and uninstalls it before
// it goes).
class MainChartLink : public chart::ChartLink {
public:
    explicit MainChartLink(frmMain* window) : w_(window) {}

    forms::Chart* objChart() override { return w_->objChart; }
    void FillSpreadsheet(int16_t riverID) override { w_->FillSpreadsheet(riverID); }
    void SetOnReference() override { w_->SetOnReference(); }
    void RecalcAlt(int16_t riverID) override { w_->RecalcAlt(riverID); }
    void SetItemsLanguage() override { w_->SetItemsLanguage(); }
    void setStatusPanel(int panel, const QString& text) override { w_->setPanelText(panel, text); }
    void UpdateProjectValuePanel(const QString& text) override { w_->UpdateProjectValuePanel(text); }
    // The chart reports pixels of the client area; the window splits in twips.
    void SetSplitFromDrag(int32_t top, int32_t y) override
    {
        w_->SetSplitFromDrag(float(forms::pixelsToTwipsY(top)), float(forms::pixelsToTwipsY(y)));
    }
    void refreshSpreadsheet() override { w_->vsFlexArray->Refresh(); }
    // Caption 0 goes to menu item 2, caption 1 to item 3 and so on; items 0 and 1 are left as they
    // are. The loop ends at the first item that does not exist, so surplus captions are dropped.
    // Items past the last caption are not hidden here and keep their earlier state.
    void preparePopup(const QString& project, const QStringList& captions) override
    {
        w_->mstrPopupProject = project;
        for (int i = 0; i < captions.size() && w_->mnuPopup.exists(i + 2); ++i) {
            w_->mnuPopup(i + 2)->setText(captions[i]);
            w_->mnuPopup(i + 2)->setVisible(true);
        }
    }
    QStringList spreadsheetCodes() override
    {
        QStringList codes;
        // Until the display columns are dimensioned, column 2 itself is read; after that, entry 2
        // of the table says where the column stands.
        const int32_t column = noElements(gintDisplayColumn) ? 2 : gintDisplayColumn(2);
        // Reading starts at row 6, so entry i of the result belongs to row i + 6. Blank cells are
        // added too, which keeps that relation intact. A sheet of six rows or fewer gives an empty
        // list.
        for (int32_t r = 6; r < w_->vsFlexArray->Rows(); ++r) codes << w_->vsFlexArray->TextMatrix(r, column);
        return codes;
    }
    void recolourSpreadsheetRows() override
    {
        const int32_t column = noElements(gintDisplayColumn) ? 1 : gintDisplayColumn(1);
        // Redrawing is off while the rows change, so the sheet is not repainted for each one; it
        // must be switched on again after the loop.
        w_->vsFlexArray->setRedraw(false);
        for (int32_t r = 6; r < w_->vsFlexArray->Rows(); ++r) {
            bool ok = false;
            const int32_t p = w_->vsFlexArray->TextMatrix(r, column).trimmed().toInt(&ok);
            // A cell that is empty or holds no whole number is passed over. Without this test the
            // 0 that a failed toInt returns would be taken for project 0.
            if (ok) w_->UpdateVisualStateSpreadSheet(p);
        }
        w_->vsFlexArray->setRedraw(true);
    }
    QString riverText() override { return w_->cboRiver->currentText(); }
    int32_t buttonFaceColour() override { return bgr(w_->cmdReport->palette().color(QPalette::Button)); }
    int32_t windowBackColour() override { return bgr(w_->palette().color(QPalette::Window)); }
    QPoint windowTopLeftTwips() override
    {
        // The frame's corner, title bar and borders included, in screen coordinates.
        const QPoint at = w_->frameGeometry().topLeft();
        return {forms::pixelsToTwipsX(at.x()), forms::pixelsToTwipsY(at.y())};
    }
    QPoint chartTopLeftTwips() override
    {
        // Measured from the window's client area, not from its frame or the screen, so this point
        // and windowTopLeftTwips have different origins. mapTo needs the chart to be a descendant
        // of the window.
        const QPoint at = w_->objChart->mapTo(w_, QPoint(0, 0));
        return {forms::pixelsToTwipsX(at.x()), forms::pixelsToTwipsY(at.y())};
    }
    QSize groupDialogSizeTwips() override
    {
        const QSize size = SelectFromGroupWindow().frameGeometry().size();
        return {forms::pixelsToTwipsX(size.width()), forms::pixelsToTwipsY(size.height())};
    }
    // Shows the group dialog and waits for the answer. On cancel it returns false and leaves
    // `chosen` untouched; otherwise `chosen` is replaced by the dialog's active flags.
    bool selectFromGroup(const QStringList& codes, const std::vector<int32_t>& indices, const QStringList& names,
                         const std::vector<bool>& active, QPoint placeTwips, std::vector<bool>& chosen) override
    {
        frmSelectFromGroup& dialog = SelectFromGroupWindow();
        dialog.SetProjects(std::vector<QString>(codes.begin(), codes.end()), indices,
                           std::vector<QString>(names.begin(), names.end()), active);
        forms::Move(&dialog, placeTwips.x(), placeTwips.y(), -1, -1);
        // The dialog is filled and placed before this call, because a modal show returns only once
        // it is closed; the answer can be read only after that.
        dialog.Show(forms::vbModal);
        if (dialog.Canceled()) return false;
        chosen = dialog.Active();
        return true;
    }

private:
    frmMain* w_;
};

std::shared_ptr<chart::ChartLink> makeChartLink(frmMain* window) { return std::make_shared<MainChartLink>(window); }

} // namespace mainwindow

// ---- the window's chart members ------------------------------------------------------

void frmMain::InitGraph(int16_t riverID) { ::InitGraph(riverID); }
// The leading :: in these forwards is essential: without it the name would find the member itself,
// which would call itself without end.
void frmMain::InitProjects(int16_t riverID) { ::InitProjects(riverID); }
void frmMain::PlotCities(int16_t riverID) { ::PlotCities(riverID); }
void frmMain::InitDikeOverheight(int16_t riverID) { ::InitDikeOverheight(riverID); }
void frmMain::RePlotTasks(int16_t riverID) { ::RePlotTasks(riverID); }
void frmMain::TaskChange(int16_t riverID, int16_t taskIndex) { ::TaskChange(riverID, taskIndex); }
void frmMain::SetTaskLegend() { ::SetTaskLegend(); }
QString frmMain::KmLabel(const QString& code, double km) { return ::KmLabel(code, km); }
QString frmMain::ProjectTextAtPoint(int32_t x, int32_t y) { return ::ProjectTextAtPoint(x, y); }
void frmMain::UpdateVisualStateChart(int32_t project) { ::UpdateVisualStateChart(project); }
void frmMain::PrintGraph() { ::PrintGraph(); }
void frmMain::SaveGraph() { ::SaveGraph(); }
void frmMain::mnuColours_Click(int index) { ::mnuColours_Click(static_cast<int16_t>(index)); }

void frmMain::mnuGraphOptions_Click(int index)
{
    ::mnuGraphOptions_Click(static_cast<int16_t>(index));
    // Qt flips a checkable item by itself when it is clicked, whatever the chart routine then
    // decides. Reading the options back makes the check marks show what the chart really uses.
    SyncGraphOptionChecks();
}

void frmMain::SyncGraphOptionChecks()
{
    for (int i : mnuGraphOptions.indices())
        if (mnuGraphOptions(i)->isCheckable()) mnuGraphOptions(i)->setChecked(chart::graphOption(i));
}

// Step 7 of the branch change: the highest chosen target among the members
// gets a solid line and visible point markers.
void frmMain::HighlightTaskSeries(int32_t index)
{
    // The target series come before the alternative's series, so with glngAltSeries at 4 the
    // indices 0 to 3 are accepted. RiverChange raises a missing target (-1) to 0, so the first
    // series is then highlighted.
    if (index < 0 || index >= glngAltSeries) return;
    forms::ChartSeries& s = objChart->Series(index);
    s.setLinePenStyle(0);
    s.setPointerVisible(true);
}

// The chart's own texts of the window's run-time texts: header word, axis
// titles and series titles in the current language.
void frmMain::SetChartTexts()
{
    const auto T = [](const char* text) { return shell::TranslateStr(QString::fromUtf8(text)); };
    forms::Chart& c = *objChart;
    if (c.HeaderCount() > 0) {
        const QString first = c.HeaderLine(0);
        const int blank = first.indexOf(QLatin1Char(' '));
        // Only the word before the first blank is replaced and the rest is kept, so the texts can
        // be set again after each language change. This relies on the translated word having no
        // blank of its own. A header without a blank stays as it is.
        if (blank >= 0) c.setHeaderLine(0, T("Tak") + QLatin1Char(' ') + first.mid(blank + 1));
    }
    const bool relative = chart::graphOption(8);
    c.BottomAxis().setTitle(T("Rivier Kilometer"));
    c.LeftAxis().setTitle(relative ? T("MHW overschrijding [m]") : T("Waterstand [m +NAP]"));
    // Until the alternative's series exists, neither it nor the target series get a title here;
    // the axes already have theirs.
    if (glngAltSeries >= 1 && glngAltSeries < c.SeriesCount()) {
        c.Series(glngAltSeries).setTitle(T("Inrichtingsalternatief"));
        // The legend's two target entries are named for what they show,
        // whichever target is active: a series keeps no title from the
        // target that was active before.
        const QString active = relative ? T("Actieve doelstelling") : T("Actieve waterstand");
        const QString inactive = relative ? T("Inactieve doelstelling") : T("Inactieve waterstand");
        // The legend's targets are looked up only when there are rivers. A negative index means
        // that entry has no series to name.
        const chart::LegendTargets listed = noElements(gudtRivers) ? chart::LegendTargets{} : chart::legendTargets();
        if (listed.active >= 0) c.Series(listed.active).setTitle(active);
        if (listed.other >= 0) c.Series(listed.other).setTitle(inactive);
    }
    // Built anew on each call because the series numbers are globals that can change; a static
    // table would keep the numbers of the first call. Zero counts as absent, like a negative
    // number or one at or beyond SeriesCount.
    const std::pair<int32_t, const char*> titles[] = {
        {glngSeriesCities, "Steden"},
        {glngSeriesDikeOverR, "Dijkoverhoogte beschikbaar R"},
        {glngSeriesKnelpunt, "Knelpunt"},
        {glngSeriesUiterwaardplan, "Uiterwaardplan"},
        {glngSeriesKade, "Kade"},
        {glngSeriesDijkverlegging, "Dijkverlegging"},
        {glngSeriesNevengeul, "Nevengeul/onttrekking"},
        {glngSeriesRetentie, "Groene rivier/Retentie"},
        {glngSeriesOverig, "Overig"},
        {glngSeriesDikeOverL, "Dijkoverhoogte beschikbaar L"},
    };
    // A series that is not there is passed over.
    for (const auto& [series, title] : titles)
        if (series > 0 && series < c.SeriesCount()) c.Series(series).setTitle(T(title));
}
