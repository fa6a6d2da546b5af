#pragma once
// The program's main window: the measures spreadsheet above, the
// river-profile chart below with the target panel beside it, the branch row
// between them, the toolbar on top and the status bar at the bottom. It
// keeps its layout on resize (with a minimum size and a draggable split),
// hides its working controls during long operations (SetVisible, nested),
// changes branch and reference, recomputes the alternative after every
// switch and offers the languages of the language file.
//
// It is the link the shell, the scenario readers and the computations talk
// to (MainWindowLink, DataHooks, HydroHooks). Its chart members forward to
// the river-profile chart (main/chart/RiverChart.h), which reaches the window
// through the chart link the window installs (chart::ChartLink).
#include "main/data/DataHooks.h"
#include "main/hydro/Hydro.h"
#include "main/shell/MainWindowLink.h"

#include "forms/ControlArray.h"
#include "forms/FlexGrid.h"
#include "forms/Toolbar.h"
#include "forms/Form.h"
#include "vb/Array.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace chart {
class ChartLink;
}
namespace report {
class ReportWindows;
}
namespace forms {
class Chart;
class StatusBar;
}
namespace measures {
class Sheet;
}

namespace mainwindow {

// Sizes the layout works with (twips) and where it puts each control.
struct LayoutInput {
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t toolbarHeight = 0;    // T
    int32_t statusHeight = 0;     // S
    int32_t comboHeight = 0;      // C
    int32_t referenceWidth = 0;   // F
    int32_t reportHeight = 0;     // B
    int32_t riverLabelWidth = 0;  // Wl
    int32_t riverButtonWidth = 0; // Wb
    float split = 0.4f;
};
struct Rect {
    int32_t left = 0, top = 0, width = -1, height = -1; // -1: keep
    bool operator==(const Rect&) const = default;
};
struct Layout {
    Rect lblSplit, vsFlexArray, txtOneMoment, lblRiver, cboRiver, cmdRiver, chkOnlySelected, cmdResetSelection,
        objChart, fraReference, picReference, txtAlternative, cmdReport, cmdScoreCard;
};
Layout computeLayout(const LayoutInput& in);
// The free height the spreadsheet and chart share.
int32_t freeHeight(const LayoutInput& in);
// The split share from a drag: top of the control under the pointer and the
// pointer's position in it, clamped to 0.19..0.65.
float splitFromDrag(const LayoutInput& in, float top, float y);
// The design widths (twips) of the time and date panels.
inline constexpr int32_t kTimePanelWidth = 1323;
inline constexpr int32_t kDatePanelWidth = 2117;
// Panel widths 1..5 for a status bar (R5 = width - 1000 - panel 7 - panel 8);
// empty when R5 <= 0.
std::vector<int32_t> statusPanelWidths(int32_t clientWidth, int32_t panel7, int32_t panel8);
// The widths (twips) of the status bar's panels 1 to 5, 7 and 8 within the
// room the bar has for its panels (`room`, its width without its margins
// and the gaps between panels), beside the spring panel 6 at `spring`.
struct StatusBarInput {
    int32_t room = 0;
    std::vector<int32_t> shares;  // panels 1 to 5 as the layout gives them
    std::vector<int32_t> needed;  // the texts of panels 1 to 5 (index 0 unused)
    int32_t firstMinimum = 0;     // panel 1's lead: the measure's code
    int32_t time = 0, timeNeeded = 0;
    int32_t date = 0, dateNeeded = 0;
    int32_t spring = 0;
};
struct StatusBarWidths {
    std::vector<int32_t> panels; // 1 to 5
    int32_t time = 0, date = 0;
    bool operator==(const StatusBarWidths&) const = default;
};
// Panels 2 to 5 show their whole texts: each is at least as wide as its text.
// The room that takes comes first out of panel 1 (the pointer's measure,
// also named in the spreadsheet) down to its lead, then out of the time and
// date panels down to their texts, then out of the rest of panel 1; only a
// bar too narrow even then narrows panels 2 to 5, in proportion. So the
// panels never overlap.
StatusBarWidths fitStatusBar(const StatusBarInput& in);
// A check box whose text does not fit its place (needed > width) widens to
// the right up to `rightEdge`, then moves left, not beyond `leftmost`.
Rect fitCheckBox(Rect box, int32_t needed, int32_t leftmost, int32_t rightEdge);

// The member list of a branch: itself, or the members of a combination.
std::vector<int16_t> memberList(int16_t riverID);
// The branches whose task name stands in txtAlternative.
bool showsTaskText(int32_t riverID);

} // namespace mainwindow

class frmMain : public forms::Form,
                public shell::MainWindowLink,
                public data::DataHooks,
                public hydro::HydroHooks {
public:
    frmMain();
    ~frmMain() override;

    // ---- frame ------------------------------------------------------------------
    void SetCaption() override;
    // False hides the working controls, True shows them again; nested.
    void SetVisible(bool visible);
    int hideCount() const { return hideCount_; }
    void Form_Resize() override;
    void SetSplitFromDrag(float top, float y);
    void UpdateAreaPanel(double area);
    void UpdateCostPanels();
    // The remaining-area panel for the branch on screen.
    void UpdateCurrentAreaPanel();
    void UpdateProjectValuePanel(const QString& text);
    void SetTransparency();
    void RestoreTransparency();
    void ShowClickMap();
    // The placement values the layout works with, measured from the controls.
    mainwindow::LayoutInput layoutInput() const;

    // ---- branch, reference and recalculation ---------------------------------------
    void RecalcAlt(int16_t riverID);
    void SetOnReference() override;
    void RiverChange();
    void ConfigureOptReference();
    void ApplyLoadedAlternative(bool dikeOver, int16_t riverID);
    void cboRiver_Click();
    void cmdRiver_Click();
    void optReference_Click(int index);
    // Connects target button `index`: chosen, by the user or by code, it
    // runs optReference_Click.
    void connectOptReference(QRadioButton* button, int index);
    bool ChangingRiver() const { return mblnChangingRiver; }
    // Selects entry `index` of cboRiver; its click runs at once, also when
    // the entry was selected already.
    void selectRiverEntry(int index);

    // ---- menus the other routines set -------------------------------------------------
    void SetMenuVisibility() override;
    void SyncMenus() override;
    void EnableBranchReport();

    // ---- language ------------------------------------------------------------------------
    void ChangeLanguage(bool init);
    void mnuLanguage_Click(int index);
    void SetItemsLanguage();

    // ---- river-profile chart (the routines of main/chart) ------------------------------
    void InitGraph(int16_t riverID);
    void InitProjects(int16_t riverID);
    void PlotCities(int16_t riverID);
    void InitDikeOverheight(int16_t riverID);
    void RePlotTasks(int16_t riverID);
    void TaskChange(int16_t riverID, int16_t taskIndex);
    void SetTaskLegend();
    QString KmLabel(const QString& code, double km);
    QString ProjectTextAtPoint(int32_t x, int32_t y);
    // Target series `index` gets a solid line and visible point markers.
    void HighlightTaskSeries(int32_t index);
    void PrintGraph();
    void SaveGraph();
    // The chart-options menu (items 0, 2, 4, 6, 8) and the colours menu
    // (slots 0 to 20); the check marks follow chart::mnuGraphOptionsChecked.
    void mnuGraphOptions_Click(int index);
    void mnuColours_Click(int index);
    void SyncGraphOptionChecks();
    // The link the chart routines reach this window through.
    const std::shared_ptr<chart::ChartLink>& chartLink() const { return chartLink_; }
    // The report's windows as this window answers them.
    const std::shared_ptr<report::ReportWindows>& reportWindows() const { return reportWindows_; }
    // The measure the shared popup was last prepared for.
    QString mstrPopupProject;

    // ---- spreadsheet (main/spreadsheet) --------------------------------------------------
    virtual void FillSpreadsheet(int16_t riverID);
    void RedrawRow(int32_t row, bool visible);
    void ColourRow(int32_t row);
    measures::Sheet& sheet() { return *sheet_; }
    void SetHeader(int32_t logicalColumn, const QString& caption, const QString& unit, int32_t number);
    void SetDefaultColumnWidths() override;
    void ReadColumnSettings() override;
    void SaveColumnSettings() override;
    void UpdateVisualStateSpreadSheet(int32_t project) override;

    // ---- alternatives, exchange files, media, report (frmMainCommands.cpp) ----------
    void NewAlternative();
    // A negative id lets the user choose.
    void OpenAlternative(int32_t altID);
    void SaveAlternative(bool asNew, const QString& name, const QString& description, int32_t altID);
    void SaveAlternativeAs();
    void DeleteAlternative();
    void ExportAlternative();
    void WriteAlternativeToFile(const QString& path);
    void ImportAlternative(bool asNew);
    void ExportWaterLevels();
    void WriteLevelsToFile(const QString& path);
    void ExportDikeInfo();
    void ShowAerialPhoto(const QString& code);
    void ShowVisualisation(const QString& code);
    void ShowLandscapes(const QString& code);
    void ShowReport(int16_t kind, bool viewer, int32_t id);
    void cmdReport_Click();
    void cmdScoreCard_Click();
    void PrinterSetup();
    void EditGroup(int group);
    void ClearRecentList();
    void mnuFile_Click(int index);
    void mnuOptions_Click(int index);
    void mnuHelp_Click(int index);
    void tbrCommands_ButtonClick(forms::ToolbarButton& button);

    // ---- link faces ------------------------------------------------------------------------------
    QWidget* window() override { return this; }
    bool keepWindowPositions() const override;
    bool keepColumnSettings() const override;
    void showRecentSeparator() override;
    void hideRecentSeparator() override;
    void hideRecentItem(int slot) override;
    void setRecentItem(int slot, const QString& caption, const QString& tag) override;
    void setReferenceMenuVisible(bool visible) override;
    void clearRiverList() override;
    void addRiverListItem(const QString& text, int32_t riverID) override;
    void unloadMainWindow() override;
    void UpdateVisualStateChart(int32_t project) override;
    void UpdateVisualStateClickmap() override;
    void SetStatus(const QString& text) override;
    void UpdateRetentionFactors(int32_t project) override;
    bool useDikeOverheight() const override;
    int optReferenceCount() const override;
    void hideOptReference(int index) override;
    void chooseOptReference(int index) override;

    // ---- controls -----------------------------------------------------------------------------------
    QMenuBar* menuBar;
    forms::ControlArray<QAction> mnuMain{QStringLiteral("mnuMain")};
    forms::ControlArray<QAction> mnuFile{QStringLiteral("mnuFile")};
    forms::ControlArray<QAction> mnuOptions{QStringLiteral("mnuOptions")};
    forms::ControlArray<QAction> mnuGraphOptions{QStringLiteral("mnuGraphOptions")};
    forms::ControlArray<QAction> mnuSpreadOptions{QStringLiteral("mnuSpreadOptions")};
    forms::ControlArray<QAction> mnuColours{QStringLiteral("mnuColours")};
    forms::ControlArray<QAction> mnuLanguage{QStringLiteral("mnuLanguage")};
    forms::ControlArray<QAction> mnuHelp{QStringLiteral("mnuHelp")};
    forms::ControlArray<QAction> mnuPopup{QStringLiteral("mnuPopup")};
    QWidget* client;
    forms::Toolbar* tbrCommands;
    forms::ImageList imlCommands;
    forms::FlexGrid* vsFlexArray;
    QPlainTextEdit* txtOneMoment;
    QLabel* lblRiver;
    QComboBox* cboRiver;
    QPushButton* cmdRiver;
    QCheckBox* chkOnlySelected;
    QPushButton* cmdResetSelection;
    QLabel* lblSplit;
    forms::Chart* objChart;
    QGroupBox* fraReference;
    QWidget* picReference;
    forms::ControlArray<QRadioButton> optReference{QStringLiteral("optReference")};
    QPlainTextEdit* txtAlternative;
    QGroupBox* fraRefMaas;
    QGroupBox* fraPlan;
    QPushButton* cmdReport;
    QPushButton* cmdScoreCard;
    forms::StatusBar* stbStatus;

    // The text of status panel i (1..8), and its width in twips.
    QString panelText(int index) const;
    int32_t panelWidth(int index) const;
    void setPanelText(int index, const QString& text);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void buildToolbar();
    QAction* toolbarButton(const QString& key) const;
    void mnuSpreadOptions_Click(int index);
    void changeReference();
    // The file menu's commands, under mnuFile_Click's error handler.
    void fileMenuCommand(int index);
    void FileCommand(int index);
    void OptionsCommand(int index);
    void HelpCommand(int index);
    void ClickMapCommand();
    void switchGroup(int group, bool on);
    bool handleShortcut(int key, Qt::KeyboardModifiers modifiers);
    void SetChartTexts();
    void fitHeaderWidths();
    // The default widths of SetDefaultColumnWidths, with or without their
    // trace lines.
    void applyDefaultColumnWidths(bool trace);
    // Panels 1 to 5 at the layout's shares, widened where a text needs more.
    void fitStatusPanels();
    // The exchange and export file dialogs: they open in the folder the user
    // last chose in one of them (while it exists), at first in the documents
    // folder (forms::proposedFolder).
    std::optional<QString> askFile(const QString& title, const QString& filter, const QString& ext, bool save);

    bool mblnChangingRiver = false;
    std::vector<int32_t> statusShares_; // panels 1 to 5 as the layout gave them
    bool selectingRiver_ = false;
    int hideCount_ = 0;
    // The branch list had the focus when the window was made busy: it stays
    // on screen with the focus while the window follows the entry chosen.
    bool riverListKept_ = false;
    bool loadingRiverList_ = false;
    int32_t lastRiverIndex_ = -1;
    bool splitDragging_ = false;
    std::shared_ptr<chart::ChartLink> chartLink_;
    std::shared_ptr<report::ReportWindows> reportWindows_;
    std::unique_ptr<measures::Sheet> sheet_;
};

// The one main window of the run, created on first use. releaseMainWindow
// forgets it (tests).
std::shared_ptr<frmMain> MainWindow();
bool mainWindowExists();
void releaseMainWindow();

// Makes the main window the link of the shell, the readers, the computations
// and the chart; nullptr returns them to links that do nothing.
void installMainWindow(const std::shared_ptr<frmMain>& window);
