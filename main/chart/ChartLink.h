#pragma once
// What the river-profile chart needs of the main window: the chart control
// itself, the spreadsheet, the status bar, the shared popup, the split bar,
// the recomputation, the window texts and the group and scale dialogs. The
// main window installs its own link when it loads; until then every member
// does nothing (the chart routines then leave the chart alone).
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace forms {
class Chart;
}

namespace chart {

class ChartLink {
public:
    virtual ~ChartLink() = default;

    // The chart control objChart; nullptr while there is no main window.
    virtual forms::Chart* objChart() { return nullptr; }

    // Main window members the chart calls.
    virtual void FillSpreadsheet(int16_t riverID) { (void)riverID; }
    virtual void SetOnReference() {}
    virtual void RecalcAlt(int16_t riverID) { (void)riverID; }
    virtual void SetItemsLanguage() {}
    // Status bar: panel 1 gets the hover text; UpdateProjectValuePanel
    // writes panel 2 from a text naming a measure.
    virtual void setStatusPanel(int panel, const QString& text)
    {
        (void)panel;
        (void)text;
    }
    virtual void UpdateProjectValuePanel(const QString& text) { (void)text; }
    // The split bar dragged over the chart: its top and the pointer's
    // vertical position within it.
    virtual void SetSplitFromDrag(int32_t top, int32_t y)
    {
        (void)top;
        (void)y;
    }
    // The spreadsheet grid is redrawn.
    virtual void refreshSpreadsheet() {}
    // The shared popup's project (mstrPopupProject) and the captions of its
    // media items 2 to 5, which become visible.
    virtual void preparePopup(const QString& project, const QStringList& captions)
    {
        (void)project;
        (void)captions;
    }
    // The measure codes in the Code column of spreadsheet rows 6 and down.
    virtual QStringList spreadsheetCodes() { return {}; }
    // Recolours every spreadsheet row from row 6 by its state (ColourRow),
    // with the grid's redrawing off meanwhile.
    virtual void recolourSpreadsheetRows() {}
    // The text of the branch list cboRiver (the branch on screen).
    virtual QString riverText() { return {}; }
    // The face colour of the report button and the window's back colour.
    virtual int32_t buttonFaceColour();
    virtual int32_t windowBackColour();
    // The window's and the chart's top-left corners in twips (screen and
    // window coordinates).
    virtual QPoint windowTopLeftTwips() { return {}; }
    virtual QPoint chartTopLeftTwips() { return {}; }
    // The size of the group dialog in twips (kept on the screen when placed).
    virtual QSize groupDialogSizeTwips() { return {}; }
    // The group dialog frmSelectFromGroup, placed at a screen position in
    // twips and shown modally. Answers the new check states in list order;
    // false when cancelled.
    virtual bool selectFromGroup(const QStringList& codes, const std::vector<int32_t>& indices,
                                 const QStringList& names, const std::vector<bool>& active, QPoint placeTwips,
                                 std::vector<bool>& chosen)
    {
        (void)codes;
        (void)indices;
        (void)names;
        (void)active;
        (void)placeTwips;
        (void)chosen;
        return false;
    }
    // The scale dialog frmSetScale, shown modally.
    virtual void showSetScale();
};

// The link in use (one that does nothing until the main window installs one).
ChartLink& chartLink();
// Installs a link; nullptr returns to the one that does nothing.
void setChartLink(std::shared_ptr<ChartLink> link);

} // namespace chart
