#pragma once
// The flex grid: a spreadsheet control with fixed (frozen) header rows and
// columns, a current cell with a selection, per-cell colours, fonts,
// alignment and pictures, whole-row sorting, redraw suppression and geometry
// in twips. Rows and columns count from 0 and include the fixed ones.
//
// Painting covers only the rows and columns in view, so a grid of a few
// hundred rows by thirty columns scrolls smoothly. The vertical scroll bar
// moves by whole rows (TopRow), the horizontal one by whole columns (LeftCol).
#include "vb/Event.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace forms {

// Cell alignment codes (CellAlignment, ColAlignment, CellPictureAlignment).
enum FlexAlignment : int16_t {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // numbers right, other text left, centred vertically
};

// Sort codes (Sort).
enum FlexSort : int16_t {
    flexSortNone = 0,
    flexSortGenericAscending = 1,
    flexSortGenericDescending = 2,
    flexSortStringAscending = 7,  // case-sensitive text
    flexSortStringDescending = 8,
};

class FlexGrid : public QAbstractScrollArea {
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // ---- size -------------------------------------------------------------
    int32_t Rows() const { return static_cast<int32_t>(cells_.size()); }
    void setRows(int32_t rows);
    int32_t Cols() const { return cols_; }
    void setCols(int32_t cols);
    int32_t FixedRows() const { return fixedRows_; }
    void setFixedRows(int32_t n);
    int32_t FixedCols() const { return fixedCols_; }
    void setFixedCols(int32_t n);

    // ---- current cell and selection -----------------------------------------
    // Setting Row (Col) collapses the selection's rows (columns) to it.
    int32_t Row() const { return row_; }
    void setRow(int32_t row);
    int32_t Col() const { return col_; }
    void setCol(int32_t col);
    int32_t RowSel() const { return rowSel_; }
    void setRowSel(int32_t row);
    int32_t ColSel() const { return colSel_; }
    void setColSel(int32_t col);
    // The cell under the mouse pointer at its last move or press (-1 outside).
    int32_t MouseRow() const { return mouseRow_; }
    int32_t MouseCol() const { return mouseCol_; }
    // First scrollable row and column in view.
    int32_t TopRow() const { return topRow_; }
    void setTopRow(int32_t row);
    int32_t LeftCol() const { return leftCol_; }
    void setLeftCol(int32_t col);

    // ---- cells --------------------------------------------------------------
    QString TextMatrix(int32_t row, int32_t col) const;
    void setTextMatrix(int32_t row, int32_t col, const QString& text);
    QString Text() const { return TextMatrix(row_, col_); }
    // Writes the text into every cell of the selection.
    void setText(const QString& text);
    // The formats below read the current cell and write every cell of the
    // selection (Row..RowSel by Col..ColSel). Colours are 0x00BBGGRR; 0 is the
    // grid's default.
    int32_t CellBackColor() const;
    void setCellBackColor(int32_t colour);
    int32_t CellForeColor() const;
    void setCellForeColor(int32_t colour);
    int16_t CellAlignment() const;
    void setCellAlignment(int16_t alignment);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    bool CellFontItalic() const;
    void setCellFontItalic(bool italic);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& picture); // a null pixmap removes it
    int16_t CellPictureAlignment() const;
    void setCellPictureAlignment(int16_t alignment);
    // Geometry of the current cell in twips, relative to the grid's inner area.
    int32_t CellLeft() const;
    int32_t CellTop() const;
    int32_t CellWidth() const;
    int32_t CellHeight() const;

    // ---- rows and columns ---------------------------------------------------------
    // Heights and widths in twips; 0 hides the row or column. A negative
    // value returns to the default.
    int32_t RowHeight(int32_t row) const;
    void setRowHeight(int32_t row, int32_t twips);
    int32_t ColWidth(int32_t col) const;
    void setColWidth(int32_t col, int32_t twips);
    int16_t ColAlignment(int32_t col) const;
    void setColAlignment(int32_t col, int16_t alignment);
    int32_t BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(int32_t colour);
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t colour);
    int32_t RowHeightDefault() const { return defaultRowHeight_; }
    int32_t ColWidthDefault() const { return defaultColWidth_; }

    // ---- sorting and painting ----------------------------------------------------------
    // Sorts the data rows (below the fixed rows) as whole rows, with their
    // formats and heights, by the current column; stable. Generic sorts
    // compare numbers as numbers when both cells hold one, other text without
    // regard to case; text sorts compare case-sensitively. Other codes do
    // nothing.
    void setSort(int16_t sort);
    bool Redraw() const { return redraw_; }
    // Off: no painting until it is switched on again, which repaints once;
    // meanwhile the grid shows the picture it had when drawing went off.
    void setRedraw(bool redraw);
    // Repaints now (unless redraw is off).
    void Refresh();
    // WordWrap: cell texts break between words to fit their column (off by
    // default: a text wider than its cell ends in "..."). A line break in a
    // text (CR LF or LF) always starts a new line.
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    // Room a text needs in a cell of the grid's font, margins included, in
    // twips: the width of its widest line, and its height in a column of the
    // given width (wrapped when WordWrap is on).
    int32_t TextWidthTwips(const QString& text) const;
    int32_t TextHeightTwips(const QString& text, int32_t widthTwips) const;

    // ---- as a control ---------------------------------------------------------------------
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    // Whether the user may drag column borders in the fixed rows (on by default).
    bool AllowUserResizing() const { return allowResize_; }
    void setAllowUserResizing(bool allow) { allowResize_ = allow; }

    // ---- events ------------------------------------------------------------------------------
    // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y in
    // twips within the grid.
    vb::Event<int16_t, int16_t, float, float> MouseDown;
    vb::Event<int16_t, int16_t, float, float> MouseMove;
    vb::Event<int16_t, int16_t, float, float> MouseUp;
    vb::Event<> DblClick;
    vb::Event<> Click;
    vb::Event<int16_t&> KeyPress; // character code; setting it to 0 consumes it
    vb::Event<int16_t&, int16_t> KeyDown;
    vb::Event<> GotFocus;
    vb::Event<> LeaveCell;
    vb::Event<> EnterCell;
    // Something is dragged over the grid: y in twips within the grid.
    vb::Event<float> DragOver;

    // Pixel geometry for painting and hit testing (tests use them too).
    int cellX(int32_t col) const; // left edge in the viewport, -1 when not in view
    int cellY(int32_t row) const;
    // The cell at a viewport point; -1 for a part outside the cells.
    int32_t rowAt(int y) const;
    int32_t colAt(int x) const;
    // The number of times the viewport was painted (tests of redraw).
    int paintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    struct Cell {
        QString text;
        int32_t back = 0;
        int32_t fore = 0;
        int16_t align = -1; // -1: the column's alignment
        int16_t pictureAlign = flexAlignLeftCenter;
        bool bold = false;
        bool italic = false;
        QPixmap picture;
    };
    using RowCells = std::vector<Cell>;

    void checkRow(int32_t row) const;
    void checkCol(int32_t col) const;
    template <class F>
    void forSelection(F f);
    const Cell& current() const;
    int rowPx(int32_t row) const;
    int colPx(int32_t col) const;
    int fixedHeightPx() const;
    int fixedWidthPx() const;
    void updateScrollBars();
    void repaintIfAllowed();
    void moveCurrent(int32_t row, int32_t col);
    int32_t resizeBorderAt(int x, int y) const;
    void mouseTwips(QMouseEvent* event, int16_t& button, int16_t& shift, float& x, float& y) const;

    std::vector<RowCells> cells_;
    std::vector<int32_t> rowHeights_; // twips, -1 default
    std::vector<int32_t> colWidths_;
    std::vector<int16_t> colAlign_;
    int32_t cols_ = 0;
    int32_t fixedRows_ = 0, fixedCols_ = 0;
    int32_t row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int32_t topRow_ = 0, leftCol_ = 0;
    int32_t mouseRow_ = -1, mouseCol_ = -1;
    int32_t backColorFixed_ = 0x00C0C0C0;
    int32_t backColor_ = 0x00FFFFFF;
    int32_t defaultRowHeight_ = 240;
    int32_t defaultColWidth_ = 960;
    bool redraw_ = true;
    bool wordWrap_ = false;
    QPixmap frozen_; // the picture shown while redraw is off
    bool allowResize_ = true;
    bool syncingScroll_ = false;
    int32_t resizingCol_ = -1;
    int resizeStartX_ = 0;
    int32_t resizeStartWidth_ = 0;
    int paintCount_ = 0;
    QString tag_;
};

} // namespace forms
