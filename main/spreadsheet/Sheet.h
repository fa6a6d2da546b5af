#pragma once
// The measures spreadsheet of the main window: one row per measure of the
// branch on screen in the grid vsFlexArray, twelve fixed columns followed
// by the metadata columns, rows coloured by the measure's state, signal
// colours, detail markers with their details windows, and everything the
// user does with it (switching with the space bar or a click, the popup,
// media by double click, the status-bar text under the pointer, the capture
// of dragged column widths, the "only selected" filter, the reset of the
// selection and the spreadsheet options menu).
//
// Rows 0 to 5 are headers; data rows start at row 6. Every cell of a
// logical column is reached through gintDisplayColumn; a row's measure is
// found through its hidden ID cell (logical column 1), never by its row
// number, so the rows may stand in any order.
//
// The sheet belongs to its main window (frmMain owns it) and keeps the
// details of each cell as records, never as one joined text.
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class frmMain;
#include "main/spreadsheet/frmDetails.h"

namespace forms {
class FlexGrid;
}

namespace measures {

// Grid geometry.
inline constexpr int32_t kFirstDataRow = 6;
inline constexpr int32_t kFixedColumns = 7;
inline constexpr int32_t kRowHeight = 240;
// Logical columns.
inline constexpr int32_t colState = 0, colID = 1, colCode = 2, colPhotos = 3, colAerial = 4, colVisualisation = 5,
                         colLandscape = 6, colName = 7, colRiver = 8, colTraject = 9, colKm = 10, colType = 11;
// A metadata column's logical column is its ColNr plus this.
inline constexpr int32_t kMetaOffset = 11;
// A presence column shows its picture only from this width (twips).
inline constexpr int32_t kMinPictureWidth = 271;
// Pictures of the image list imlCommands the sheet shows.
inline constexpr int imgPhotos = 4, imgAerial = 24, imgVisualisation = 15, imgLandscape = 9, imgDetail = 8,
                     imgDetailPressed = 27;

// One detail record of a cell: a metadata value shown under another column.
struct DetailRecord {
    QString description; // translated Descript
    QString unit;        // Unit as stored
    QString value;       // the value formatted with the row's Format
    bool operator==(const DetailRecord&) const = default;
};

// The picture of image `index` (the image list's when it holds one, else
// the sheet's own drawing of it).
QPixmap sheetPicture(const frmMain& window, int index);

// The kilometre text of a measure: "12.5-14.0 (L)", or "12.5 (R)" when the
// two ends format alike (one decimal, the user's decimal separator).
QString KmText(float begin, float end, const QString& side);

class Sheet {
public:
    // Connects the grid's events, the popup items, the check box and the
    // reset button of the window.
    explicit Sheet(frmMain& window);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // ---- filling and colouring ---------------------------------------------------------
    // Fills the sheet with the measures of a branch (a combination from
    // 1001). Errors are reported with Abort, Retry and Ignore; Abort asks
    // whether to end the program.
    void FillSpreadsheet(int16_t riverID);
    // Widens the code, kilometre and type columns to their widest texts
    // (after a fill, and after the type names were translated anew).
    void fitKeyColumns();
    void RedrawRow(int32_t row, bool visible);
    void UpdateVisualStateSpreadSheet(int32_t project);
    void ColourRow(int32_t row);

    // ---- handlers of the grid and the controls around it ---------------------------------
    void KeyPress(int16_t keyAscii);
    void MouseDown(int16_t button, int16_t shift, float x, float y);
    void DblClick();
    void MouseMove(int16_t button, int16_t shift, float x, float y);
    void MouseUp(int16_t button, int16_t shift, float x, float y);
    void GotFocus();
    void DragOver(float y);
    void mnuPopup_Click(int index);
    void chkOnlySelected_Click();
    void cmdResetSelection_Click();
    void mnuSpreadOptions_Click(int index);

    // ---- cell details -----------------------------------------------------------------------
    // The detail records of a project under metadata column colNr (empty
    // when it has none, or outside the filled sheet).
    const std::vector<DetailRecord>& CellDetails(int32_t project, int32_t colNr) const;
    // The details window opened last (nullptr once the user closed it).
    frmDetails* lastDetailsWindow() const { return lastDetails_; }
    // Fills a details window from the records of the cell at (row, colNr).
    void ShowCellDetails(frmDetails& window, int32_t row, int32_t colNr);

    // ---- popup state (the popup's project is the window's, shared with the chart) ---------------
    int32_t popupColumn() const { return mlngPopupColumn; }
    // Times the popup was shown (tests).
    int popupCount() const { return popupCount_; }

private:
    forms::FlexGrid& grid() const;
    // The column maps are there (the metadata was read).
    bool ready() const;
    int32_t display(int32_t logical) const;
    int32_t logical(int32_t display) const;
    // The project index in a row's ID cell; -1 for a row without one.
    int32_t projectOfRow(int32_t row) const;
    bool isDetailCell(int32_t row, int32_t displayColumn) const;
    bool hasDetails(int32_t project, int32_t colNr) const;
    void setPresencePicture(int32_t logicalColumn, bool present);
    void switchProjectInRow(int32_t row);
    void openMedia(int32_t logicalColumn, const QString& code);
    void openDetails(float x, float y, int32_t row, int32_t displayColumn);
    void FillProjectDetails(int32_t project, int32_t row);
    void AddCellDetail(int32_t project, int32_t parentColumn, int32_t metaRow);
    void fill(int16_t riverID);
    void fillRow(int32_t project, int32_t row, const QStringList& branches);
    void showPopup();
    void setPicture(int index);

    frmMain& window_;
    int32_t mlngPopupColumn = 0;
    int popupCount_ = 0;
    // Details by (project, colNr); sized by FillSpreadsheet.
    std::map<std::pair<int32_t, int32_t>, std::vector<DetailRecord>> details_;
    QPointer<frmDetails> lastDetails_;
    // Metadata rows whose details are shown (their parent column exists).
    std::vector<int32_t> validDetailRows_;
    std::vector<std::function<void()>> disconnect_;
};

} // namespace measures
