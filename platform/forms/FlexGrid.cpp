/*
 * Draws and runs a grid of text cells with frozen rows and columns at the top and left, storing
 * sizes in twips and painting in pixels. Setters change the cell, height and width arrays, call
 * updateScrollBars where the geometry changes, and ask for a repaint through repaintIfAllowed,
 * which setRedraw can hold back. Cell properties are read from the current cell (row_, col_) but
 * written to the whole selection that runs from it to (rowSel_, colSel_). Mouse and arrow keys
 * reach a new cell through moveCurrent, which raises the leave and enter events; handlers run
 * inside runGuarded.
 */
#include "forms/FlexGrid.h"

#include "forms/Events.h"
#include "forms/Screen.h"
#include "vb/Error.h"
#include "vb/Locale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <numeric>
#include <optional>

namespace forms {

namespace {

// Invalid row or column value, as the grid control reported it.
constexpr int32_t errBadIndex = 381;
constexpr int resizeGrip = 3; // pixels either side of a column border

// The low byte is red and the third byte blue, the reverse of Qt's usual RGB order: 0x0000FF gives
// pure red and 0xFF0000 pure blue.
QColor colourOf(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::optional<double> numberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    double v = vb::locale().toDouble(t, &ok);
    if (ok) return v;
    v = t.toDouble(&ok);
    if (ok) return v;
    return std::nullopt;
}

// Codes 0 to 8 run down three columns of three: code / 3 picks left, centre or right and code % 3
// picks top, middle or bottom. Code 7, for example, is right and vertically centred. General
// alignment, or a code out of range, puts numbers on the right and other text on the left, so the
// text must be passed in.
Qt::Alignment qtAlignment(int16_t code, const QString& text)
{
    if (code == flexAlignGeneral || code < 0 || code > 9)
        return (numberOf(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    Qt::Alignment h = code < 3 ? Qt::AlignLeft : code < 6 ? Qt::AlignHCenter : Qt::AlignRight;
    const int v = code % 3;
    return h | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The lines of a cell text: CR LF, LF and CR each end a line.
QStringList textLines(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Pixels a cell adds around its text (see the painter's inner rectangle).
constexpr int kCellMarginX = 5;
// The painter takes one pixel off the height for the lower grid line, which leaves two spare
// pixels here.
constexpr int kCellMarginY = 3;

} // namespace

// The sizes are set before the frozen counts because setFixedRows and setFixedCols refuse a count
// larger than the grid.
FlexGrid::FlexGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and the cursor could not
    // change over a column border.
    viewport()->setMouseTracking(true);
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
    // A scroll bar's value is an offset from the first row that scrolls: with 2 frozen rows, value
    // 3 means topRow_ 5. Changes made by updateScrollBars itself are ignored through
    // syncingScroll_, since topRow_ is already settled there.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (syncingScroll_) return;
        topRow_ = fixedRows_ + v;
        repaintIfAllowed();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (syncingScroll_) return;
        leftCol_ = fixedCols_ + v;
        repaintIfAllowed();
    });
}

// ---- size ---------------------------------------------------------------------

void FlexGrid::setRows(int32_t rows)
{
    // Existing rows keep their contents when the grid grows, and rows cut off at the end are lost.
    // The frozen count shrinks with the grid so that it can't exceed the number of rows.
    if (rows < 0) vb::raise(errBadIndex);
    if (rows < fixedRows_) fixedRows_ = rows;
    cells_.resize(static_cast<size_t>(rows), RowCells(static_cast<size_t>(cols_)));
    // -1 stands for the default height, which RowHeight looks up on each read.
    rowHeights_.resize(static_cast<size_t>(rows), -1);
    // With no rows left, the index rests at 0, which checkRow refuses, so reading the current cell
    // then raises the index error.
    row_ = std::clamp(row_, 0, std::max(0, rows - 1));
    rowSel_ = std::clamp(rowSel_, 0, std::max(0, rows - 1));
    updateScrollBars();
    repaintIfAllowed();
}

void FlexGrid::setCols(int32_t cols)
{
    if (cols < 0) vb::raise(errBadIndex);
    if (cols < fixedCols_) fixedCols_ = cols;
    cols_ = cols;
    // Each row holds its own vector of cells, and all of them must keep cols_ entries, because the
    // painter and the accessors index them without a further size check.
    for (auto& r : cells_) r.resize(static_cast<size_t>(cols));
    colWidths_.resize(static_cast<size_t>(cols), -1);
    colAlign_.resize(static_cast<size_t>(cols), flexAlignGeneral);
    col_ = std::clamp(col_, 0, std::max(0, cols - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols - 1));
    updateScrollBars();
    repaintIfAllowed();
}

void FlexGrid::setFixedRows(int32_t n)
{
    if (n < 0 || n > Rows()) vb::raise(errBadIndex);
    fixedRows_ = n;
    // Moves the current cell out of the newly frozen rows and drops the selection, unless every
    // row is frozen and there is nowhere to go.
    if (row_ < n && n < Rows()) row_ = rowSel_ = n;
    // The view goes back to the first row that scrolls, whatever was on top before.
    topRow_ = n;
    updateScrollBars();
    repaintIfAllowed();
}

void FlexGrid::setFixedCols(int32_t n)
{
    if (n < 0 || n > cols_) vb::raise(errBadIndex);
    fixedCols_ = n;
    if (col_ < n && n < cols_) col_ = colSel_ = n;
    leftCol_ = n;
    updateScrollBars();
    repaintIfAllowed();
}

// ---- current cell ------------------------------------------------------------------

void FlexGrid::checkRow(int32_t row) const
{
    if (row < 0 || row >= Rows()) vb::raise(errBadIndex, QStringLiteral("FlexGrid"), QStringLiteral("Subscript out of range"));
}

void FlexGrid::checkCol(int32_t col) const
{
    if (col < 0 || col >= cols_) vb::raise(errBadIndex, QStringLiteral("FlexGrid"), QStringLiteral("Subscript out of range"));
}

// Collapses the selection to this row, so a range has to be set with setRow first and setRowSel
// second. Unlike moveCurrent it raises no LeaveCell or EnterCell.
void FlexGrid::setRow(int32_t row)
{
    checkRow(row);
    row_ = rowSel_ = row;
    repaintIfAllowed();
}

void FlexGrid::setCol(int32_t col)
{
    checkCol(col);
    col_ = colSel_ = col;
    repaintIfAllowed();
}

void FlexGrid::setRowSel(int32_t row)
{
    checkRow(row);
    rowSel_ = row;
    repaintIfAllowed();
}

void FlexGrid::setColSel(int32_t col)
{
    checkCol(col);
    colSel_ = col;
    repaintIfAllowed();
}

void FlexGrid::setTopRow(int32_t row)
{
    checkRow(row);
    // A frozen row can't be the top one. updateScrollBars may then lower the value further when
    // the rows from there on wouldn't fill the view, so the top row can end up above the one asked
    // for.
    topRow_ = std::max(row, fixedRows_);
    updateScrollBars();
    repaintIfAllowed();
}

void FlexGrid::setLeftCol(int32_t col)
{
    checkCol(col);
    leftCol_ = std::max(col, fixedCols_);
    updateScrollBars();
    repaintIfAllowed();
}

// ---- cells ----------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int32_t row, int32_t col) const
{
    checkRow(row);
    checkCol(col);
    return cells_[size_t(row)][size_t(col)].text;
}

void FlexGrid::setTextMatrix(int32_t row, int32_t col, const QString& text)
{
    checkRow(row);
    checkCol(col);
    cells_[size_t(row)][size_t(col)].text = text;
    repaintIfAllowed();
}

// Applies f to each cell of the selected rectangle, whichever corner is the current one: row_ 5
// with rowSel_ 2 covers rows 2 to 5. std::minmax returns references to the members, so f must
// change nothing but its cell and leave the selection alone. One repaint is asked for at the end,
// not one per cell.
template <class F>
void FlexGrid::forSelection(F f)
{
    if (Rows() == 0 || cols_ == 0) vb::raise(errBadIndex);
    const auto [r0, r1] = std::minmax(row_, rowSel_);
    const auto [c0, c1] = std::minmax(col_, colSel_);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c) f(cells_[size_t(r)][size_t(c)]);
    repaintIfAllowed();
}

// The index checks are needed because a grid with no rows or columns still has row_ and col_ at 0.
const FlexGrid::Cell& FlexGrid::current() const
{
    checkRow(row_);
    checkCol(col_);
    return cells_[size_t(row_)][size_t(col_)];
}

void FlexGrid::setText(const QString& text)
{
    forSelection([&](Cell& c) { c.text = text; });
}
int32_t FlexGrid::CellBackColor() const { return current().back; }
void FlexGrid::setCellBackColor(int32_t colour)
{
    forSelection([&](Cell& c) { c.back = colour; });
}
int32_t FlexGrid::CellForeColor() const { return current().fore; }
void FlexGrid::setCellForeColor(int32_t colour)
{
    forSelection([&](Cell& c) { c.fore = colour; });
}
// A negative alignment means the cell has none of its own and follows its column; paintEvent
// resolves it the same way.
int16_t FlexGrid::CellAlignment() const
{
    const Cell& c = current();
    return c.align < 0 ? colAlign_[size_t(col_)] : c.align;
}
void FlexGrid::setCellAlignment(int16_t alignment)
{
    forSelection([&](Cell& c) { c.align = alignment; });
}
bool FlexGrid::CellFontBold() const { return current().bold; }
void FlexGrid::setCellFontBold(bool bold)
{
    forSelection([&](Cell& c) { c.bold = bold; });
}
bool FlexGrid::CellFontItalic() const { return current().italic; }
void FlexGrid::setCellFontItalic(bool italic)
{
    forSelection([&](Cell& c) { c.italic = italic; });
}
QPixmap FlexGrid::CellPicture() const { return current().picture; }
void FlexGrid::setCellPicture(const QPixmap& picture)
{
    forSelection([&](Cell& c) { c.picture = picture; });
}
int16_t FlexGrid::CellPictureAlignment() const { return current().pictureAlign; }
void FlexGrid::setCellPictureAlignment(int16_t alignment)
{
    forSelection([&](Cell& c) { c.pictureAlign = alignment; });
}

// Twips of the current cell: the sum of the widths (heights) before it in the
// order the grid shows them (fixed, then from LeftCol/TopRow on).
int32_t FlexGrid::CellLeft() const
{
    // With one frozen column, leftCol_ 4 and col_ 6, this adds the widths of columns 0, 4 and 5;
    // columns 1 to 3 are scrolled away and don't count.
    checkCol(col_);
    int32_t x = 0;
    for (int32_t c = 0; c < fixedCols_ && c < col_; ++c) x += ColWidth(c);
    if (col_ >= fixedCols_)
        for (int32_t c = leftCol_; c < col_; ++c) x += ColWidth(c);
    return x;
}
int32_t FlexGrid::CellTop() const
{
    checkRow(row_);
    int32_t y = 0;
    for (int32_t r = 0; r < fixedRows_ && r < row_; ++r) y += RowHeight(r);
    if (row_ >= fixedRows_)
        for (int32_t r = topRow_; r < row_; ++r) y += RowHeight(r);
    return y;
}
int32_t FlexGrid::CellWidth() const { return ColWidth(col_); }
int32_t FlexGrid::CellHeight() const { return RowHeight(row_); }

// ---- rows and columns -------------------------------------------------------------------

int32_t FlexGrid::RowHeight(int32_t row) const
{
    checkRow(row);
    const int32_t h = rowHeights_[size_t(row)];
    return h < 0 ? defaultRowHeight_ : h;
}

void FlexGrid::setRowHeight(int32_t row, int32_t twips)
{
    checkRow(row);
    rowHeights_[size_t(row)] = twips;
    // The furthest row that can be scrolled to the top depends on the heights, so the scroll range
    // has to be worked out again.
    updateScrollBars();
    repaintIfAllowed();
}

int32_t FlexGrid::ColWidth(int32_t col) const
{
    checkCol(col);
    const int32_t w = colWidths_[size_t(col)];
    return w < 0 ? defaultColWidth_ : w;
}

void FlexGrid::setColWidth(int32_t col, int32_t twips)
{
    checkCol(col);
    colWidths_[size_t(col)] = twips;
    updateScrollBars();
    repaintIfAllowed();
}

int16_t FlexGrid::ColAlignment(int32_t col) const
{
    checkCol(col);
    return colAlign_[size_t(col)];
}

void FlexGrid::setColAlignment(int32_t col, int16_t alignment)
{
    checkCol(col);
    colAlign_[size_t(col)] = alignment;
    repaintIfAllowed();
}

void FlexGrid::setBackColorFixed(int32_t colour)
{
    backColorFixed_ = colour;
    repaintIfAllowed();
}

void FlexGrid::setBackColor(int32_t colour)
{
    backColor_ = colour;
    repaintIfAllowed();
}

// ---- sorting and painting ------------------------------------------------------------

void FlexGrid::setSort(int16_t sort)
{
    // Any other sort code leaves the grid as it is, without an error.
    if (sort != flexSortGenericAscending && sort != flexSortGenericDescending && sort != flexSortStringAscending
        && sort != flexSortStringDescending)
        return;
    if (Rows() - fixedRows_ < 2 || cols_ == 0) return;
    checkCol(col_);
    const size_t key = size_t(col_);
    const bool descending = sort == flexSortGenericDescending || sort == flexSortStringDescending;
    const bool generic = sort == flexSortGenericAscending || sort == flexSortGenericDescending;

    // Row numbers are sorted instead of the rows themselves, starting after the frozen rows, which
    // stay in place. The key is the current column; the selected range plays no part.
    std::vector<size_t> order(cells_.size() - size_t(fixedRows_));
    std::iota(order.begin(), order.end(), size_t(fixedRows_));
    auto compare = [&](size_t a, size_t b) {
        const QString& ta = cells_[a][key].text;
        const QString& tb = cells_[b][key].text;
        int cmp;
        if (generic) {
            const auto na = numberOf(ta), nb = numberOf(tb);
            if (na && nb)
                cmp = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
            else
                cmp = QString::compare(ta, tb, Qt::CaseInsensitive);
        } else {
            // Goes by character code, so "10" comes before "9" and "B" before "a".
            cmp = QString::compare(ta, tb, Qt::CaseSensitive);
        }
        // Descending order swaps the test instead of reversing the result, so rows with equal keys
        // keep their earlier order in both directions.
        return descending ? cmp > 0 : cmp < 0;
    };
    std::stable_sort(order.begin(), order.end(), compare);

    // The rows are moved out to a second vector and back, since writing them straight into place
    // would overwrite rows not yet read. Each row's own height travels with it, whereas row_,
    // rowSel_ and topRow_ keep their numbers and may show other contents afterwards.
    std::vector<RowCells> cells;
    std::vector<int32_t> heights;
    cells.reserve(order.size());
    heights.reserve(order.size());
    for (size_t r : order) {
        cells.push_back(std::move(cells_[r]));
        heights.push_back(rowHeights_[r]);
    }
    std::move(cells.begin(), cells.end(), cells_.begin() + fixedRows_);
    std::copy(heights.begin(), heights.end(), rowHeights_.begin() + fixedRows_);
    repaintIfAllowed();
}

void FlexGrid::setRedraw(bool redraw)
{
    // While drawing is off the grid shows the picture it had, not an empty
    // area: a message box shown in the middle of a change (a warning while a
    // measure is switched) must not leave a blank sheet behind it.
    if (!redraw && redraw_ && viewport()->isVisible()) frozen_ = viewport()->grab();
    // Changed only after the grab, because grab paints through paintEvent, which draws the cells
    // only while redraw_ is still true. This is a flag and not a count: one setRedraw(true) ends
    // any number of setRedraw(false) calls.
    redraw_ = redraw;
    if (redraw) {
        frozen_ = QPixmap();
        updateScrollBars();
        viewport()->update();
    }
}

// Paints before returning, whereas repaintIfAllowed queues a paint that Qt can merge with others.
void FlexGrid::Refresh()
{
    if (redraw_) viewport()->repaint();
}

void FlexGrid::setWordWrap(bool on)
{
    wordWrap_ = on;
    repaintIfAllowed();
}

// The width in twips a column needs for this text, taken from its longest line. A line of 40
// pixels gives 40 + 5 + 1 = 46 pixels before conversion, and a text with no width gives 0 without
// any margin.
int32_t FlexGrid::TextWidthTwips(const QString& text) const
{
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& line : textLines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest == 0 ? 0 : pixelsToTwipsX(widest + kCellMarginX + 1);
}

// The height in twips a row needs when its column is widthTwips wide. The tall box given to
// boundingRect leaves the height open, so wrapped lines can go on downwards.
int32_t FlexGrid::TextHeightTwips(const QString& text, int32_t widthTwips) const
{
    const QFontMetrics fm(font());
    const int width = std::max(1, twipsToPixelsX(widthTwips) - kCellMarginX);
    const QStringList lines = textLines(text);
    const QRect box = fm.boundingRect(QRect(0, 0, width, 100000), wordWrap_ ? int(Qt::TextWordWrap) : 0,
                                      lines.join(QLatin1Char('\n')));
    // At least one line of the font is counted, so an empty text still gets a usable row: a
    // 13-pixel font gives 13 + 3 = 16 pixels.
    return pixelsToTwipsY(std::max(box.height(), fm.height()) + kCellMarginY);
}

// Does nothing while drawing is off; setRedraw(true) asks for the one paint that covers the
// changes made meanwhile.
void FlexGrid::repaintIfAllowed()
{
    if (redraw_) viewport()->update();
}

// ---- pixel geometry ---------------------------------------------------------------------

int FlexGrid::rowPx(int32_t row) const { return twipsToPixelsY(RowHeight(row)); }
int FlexGrid::colPx(int32_t col) const { return twipsToPixelsX(ColWidth(col)); }

int FlexGrid::fixedHeightPx() const
{
    int h = 0;
    for (int32_t r = 0; r < fixedRows_; ++r) h += rowPx(r);
    return h;
}

int FlexGrid::fixedWidthPx() const
{
    int w = 0;
    for (int32_t c = 0; c < fixedCols_; ++c) w += colPx(c);
    return w;
}

// Pixel top of a row in the viewport, or -1 when it doesn't exist, is scrolled off above, or
// starts below the lower edge. Callers have to test for a negative value before using it.
int FlexGrid::cellY(int32_t row) const
{
    if (row < 0 || row >= Rows()) return -1;
    int y = 0;
    if (row < fixedRows_) {
        for (int32_t r = 0; r < row; ++r) y += rowPx(r);
        return y;
    }
    if (row < topRow_) return -1;
    y = fixedHeightPx();
    for (int32_t r = topRow_; r < row; ++r) {
        y += rowPx(r);
        if (y > viewport()->height()) return -1;
    }
    return y;
}

int FlexGrid::cellX(int32_t col) const
{
    if (col < 0 || col >= cols_) return -1;
    int x = 0;
    if (col < fixedCols_) {
        for (int32_t c = 0; c < col; ++c) x += colPx(c);
        return x;
    }
    if (col < leftCol_) return -1;
    x = fixedWidthPx();
    for (int32_t c = leftCol_; c < col; ++c) {
        x += colPx(c);
        if (x > viewport()->width()) return -1;
    }
    return x;
}

// The reverse of cellY. With one frozen row, topRow_ 5 and rows of 20 pixels, y 45 passes row 0 (0
// to 19) and row 5 (20 to 39) and lands in row 6. Below the last row the result is -1.
int32_t FlexGrid::rowAt(int y) const
{
    if (y < 0) return -1;
    int top = 0;
    for (int32_t r = 0; r < fixedRows_; ++r) {
        const int h = rowPx(r);
        if (y < top + h) return r;
        top += h;
    }
    for (int32_t r = topRow_; r < Rows() && top <= y; ++r) {
        const int h = rowPx(r);
        if (y < top + h) return r;
        top += h;
    }
    return -1;
}

int32_t FlexGrid::colAt(int x) const
{
    if (x < 0) return -1;
    int left = 0;
    for (int32_t c = 0; c < fixedCols_; ++c) {
        const int w = colPx(c);
        if (x < left + w) return c;
        left += w;
    }
    for (int32_t c = leftCol_; c < cols_ && left <= x; ++c) {
        const int w = colPx(c);
        if (x < left + w) return c;
        left += w;
    }
    return -1;
}

void FlexGrid::updateScrollBars()
{
    // Setting the range or the value below makes the bars emit valueChanged; the flag keeps their
    // handlers from moving topRow_ and leftCol_ in return.
    syncingScroll_ = true;
    // Enough scrolling that the last row (column) can come into view.
    const int available = std::max(0, viewport()->height() - fixedHeightPx());
    int32_t lastTop = Rows() - 1;
    // Walks up from the last row until the heights no longer fit, then steps back one. With 10
    // rows of 20 pixels, one frozen, and a view 100 high, 80 pixels are available: rows 9 to 6
    // fill them, row 5 overflows, and lastTop is 6, for a range of 0 to 5.
    for (int used = 0; lastTop >= fixedRows_; --lastTop) {
        used += rowPx(lastTop);
        if (used > available) {
            ++lastTop;
            break;
        }
    }
    // When all rows fit, the loop ends just above the first scrolling row; this brings it back,
    // and the range becomes 0.
    lastTop = std::max(lastTop, fixedRows_);
    verticalScrollBar()->setRange(0, std::max(0, lastTop - fixedRows_));
    // A page is the number of default-height rows that fit, at least 1; keyPressEvent uses it for
    // Page Up and Page Down. The inner max prevents a division by zero.
    verticalScrollBar()->setPageStep(std::max(1, available / std::max(1, twipsToPixelsY(defaultRowHeight_))));
    // Also repairs a topRow_ left beyond the end after setRows has shortened the grid.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, lastTop));
    verticalScrollBar()->setValue(topRow_ - fixedRows_);

    const int availableW = std::max(0, viewport()->width() - fixedWidthPx());
    int32_t lastLeft = cols_ - 1;
    for (int used = 0; lastLeft >= fixedCols_; --lastLeft) {
        used += colPx(lastLeft);
        if (used > availableW) {
            ++lastLeft;
            break;
        }
    }
    lastLeft = std::max(lastLeft, fixedCols_);
    horizontalScrollBar()->setRange(0, std::max(0, lastLeft - fixedCols_));
    horizontalScrollBar()->setPageStep(1);
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, lastLeft));
    horizontalScrollBar()->setValue(leftCol_ - fixedCols_);
    syncingScroll_ = false;
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new size changes how many rows and columns fit, and with it the scroll range.
    updateScrollBars();
}

void FlexGrid::scrollContentsBy(int, int)
{
    // The scroll bars' value handlers move TopRow/LeftCol and repaint.
}

void FlexGrid::paintEvent(QPaintEvent*)
{
    if (!redraw_) {
        if (!frozen_.isNull()) QPainter(viewport()).drawPixmap(0, 0, frozen_);
        return;
    }
    ++paintCount_;
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    // Covers the whole view first, so the area beyond the last row and column shows a darker shade
    // of the window colour.
    p.fillRect(area, palette().color(QPalette::Window).darker(110));
    const QColor gridLine(0x80, 0x80, 0x80);
    const QFont baseFont = font();

    // Collects each row in view with its top pixel: the frozen rows first, then those from topRow_
    // on, stopping at the lower edge. Cost therefore depends on the view and not on the size of
    // the grid.
    auto visibleRows = [&] {
        std::vector<std::pair<int32_t, int>> rows; // row, top
        int y = 0;
        for (int32_t r = 0; r < fixedRows_ && y < area.height(); ++r) {
            rows.emplace_back(r, y);
            y += rowPx(r);
        }
        for (int32_t r = topRow_; r < Rows() && y < area.height(); ++r) {
            rows.emplace_back(r, y);
            y += rowPx(r);
        }
        return rows;
    }();
    auto visibleCols = [&] {
        std::vector<std::pair<int32_t, int>> cols;
        int x = 0;
        for (int32_t c = 0; c < fixedCols_ && x < area.width(); ++c) {
            cols.emplace_back(c, x);
            x += colPx(c);
        }
        for (int32_t c = leftCol_; c < cols_ && x < area.width(); ++c) {
            cols.emplace_back(c, x);
            x += colPx(c);
        }
        return cols;
    }();

    for (const auto& [r, y] : visibleRows) {
        const int h = rowPx(r);
        if (h <= 0) continue;
        for (const auto& [c, x] : visibleCols) {
            const int w = colPx(c);
            if (w <= 0) continue;
            const Cell& cell = cells_[size_t(r)][size_t(c)];
            const QRect rect(x, y, w, h);
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            QColor back = colourOf(fixed ? backColorFixed_ : backColor_);
            // 0 means the cell has no background of its own and shows the grid's colour. The text
            // colour below treats 0 in the same way and falls back to the palette.
            if (cell.back != 0) back = colourOf(cell.back);
            p.fillRect(rect, back);
            p.setPen(gridLine);
            // Each cell draws just its right and lower lines; the other two sides come from its
            // neighbours.
            p.drawLine(rect.topRight(), rect.bottomRight());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());

            QRect inner = rect.adjusted(2, 0, -3, -1);
            if (!cell.picture.isNull()) {
                // Shrinks a picture to fit without distortion but doesn't enlarge it: in a space
                // of 40 by 16, a 32 by 32 picture becomes 16 by 16, while one of 10 by 10 stays as
                // it is.
                const QSize ps = cell.picture.size().scaled(inner.size(), Qt::KeepAspectRatio).boundedTo(cell.picture.size());
                const QRect pr = QStyle::alignedRect(Qt::LeftToRight, qtAlignment(cell.pictureAlign, QString()), ps, inner);
                p.drawPixmap(pr, cell.picture);
            }
            if (!cell.text.isEmpty()) {
                QFont f = baseFont;
                f.setBold(cell.bold);
                f.setItalic(cell.italic);
                p.setFont(f);
                p.setPen(cell.fore != 0 ? colourOf(cell.fore) : palette().color(QPalette::Text));
                const int16_t align = cell.align < 0 ? colAlign_[size_t(c)] : cell.align;
                const int flags = int(qtAlignment(align, cell.text));
                // A text wider than its cell ends in "..." rather than being cut:
                // a right-aligned number cut on the left would read as another.
                const QFontMetrics fm(f);
                if (!wordWrap_ && !hasLineBreak(cell.text)) {
                    p.drawText(inner, flags | Qt::TextSingleLine, fm.elidedText(cell.text, Qt::ElideRight, inner.width()));
                } else {
                    // Line breaks start new lines; with word wrap on, long
                    // lines also break between words.
                    QStringList lines = textLines(cell.text);
                    if (!wordWrap_)
                        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, inner.width());
                    p.drawText(inner, flags | (wordWrap_ ? Qt::TextWordWrap : 0), lines.join(QLatin1Char('\n')));
                }
            }
        }
    }
    // The current cell.
    const int cy = cellY(row_), cx = cellX(col_);
    // The dotted frame needs the keyboard focus and a current cell that is in view and not frozen.
    if (hasFocus() && cy >= 0 && cx >= 0 && row_ >= fixedRows_ && col_ >= fixedCols_) {
        QPen pen(Qt::black);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        // drawRect's outline reaches one pixel beyond the given width and height, hence the -1 to
        // stay inside the cell.
        p.drawRect(QRect(cx, cy, colPx(col_) - 1, rowPx(row_) - 1));
    }
}

// ---- mouse and keys ------------------------------------------------------------------------

void FlexGrid::mouseTwips(QMouseEvent* event, int16_t& button, int16_t& shift, float& x, float& y) const
{
    // A move event has no button of its own, so the buttons held down are reported; a press or
    // release reports the one that changed, which on release is no longer among those held. A left
    // click with Ctrl gives button 1 and shift 2.
    const Qt::MouseButtons b = event->type() == QEvent::MouseMove ? event->buttons() : Qt::MouseButtons(event->button());
    button = int16_t((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0));
    const auto m = event->modifiers();
    shift = int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
    const QPoint pos = event->position().toPoint();
    x = float(pixelsToTwipsX(pos.x()));
    y = float(pixelsToTwipsY(pos.y()));
}

// The column whose right border lies under a point of the fixed rows.
int32_t FlexGrid::resizeBorderAt(int x, int y) const
{
    if (!allowResize_ || y >= fixedHeightPx()) return -1;
    for (int32_t c = 0; c < cols_; ++c) {
        const int left = cellX(c);
        // Columns scrolled out of view have no border to grip.
        if (left < 0) continue;
        const int right = left + colPx(c);
        // A border at pixel 100 is caught from 97 to 103. Where two borders are both in reach, the
        // lower column number wins.
        if (std::abs(x - right) <= resizeGrip) return c;
    }
    return -1;
}

// LeaveCell runs while the old cell is still current and EnterCell once the new one is, so
// handlers can read the cell concerned through the current-cell properties. Moving to the same
// cell raises neither. The indexes aren't checked here, so callers pass existing ones. Any
// selected range collapses to the new cell.
void FlexGrid::moveCurrent(int32_t row, int32_t col)
{
    if (row == row_ && col == col_) return;
    runGuarded(QStringLiteral("FlexGrid_LeaveCell"), [&] { LeaveCell.raise(); });
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    runGuarded(QStringLiteral("FlexGrid_EnterCell"), [&] { EnterCell.raise(); });
    repaintIfAllowed();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = colAt(pos.x());
    if (event->button() == Qt::LeftButton) {
        // Tested before the cell is chosen: a press on a border starts a drag, leaves the current
        // cell alone and raises no MouseDown.
        resizingCol_ = resizeBorderAt(pos.x(), pos.y());
        if (resizingCol_ >= 0) {
            resizeStartX_ = pos.x();
            resizeStartWidth_ = ColWidth(resizingCol_);
            return;
        }
        if (mouseRow_ >= fixedRows_ && mouseRow_ < Rows()) {
            // A press on a row, in a frozen column too, makes that row the
            // current one, so the keys after it act there and not on a row
            // the user may no longer see. In a frozen column the current
            // column stays where it was (the frozen cells are not current).
            int32_t col = mouseCol_;
            // With 2 frozen columns and col_ 5, a press in column 0 keeps column 5. A press to the
            // right of the last column, where mouseCol_ is -1, is handled likewise.
            if (col < fixedCols_) col = cols_ > fixedCols_ ? std::clamp(col_, fixedCols_, cols_ - 1) : col_;
            if (col >= 0) moveCurrent(mouseRow_, col);
        }
    }
    int16_t button, shift;
    float x, y;
    mouseTwips(event, button, shift, x, y);
    // Raised after the move, so the handler already finds the pressed cell as the current one.
    runGuarded(QStringLiteral("FlexGrid_MouseDown"), [&] { MouseDown.raise(button, shift, x, y); });
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (resizingCol_ >= 0) {
        // Measured from the width and position at the start of the drag, so rounding doesn't add
        // up from one move to the next. From 960 twips, a drag left worth 150 gives 810; dragging
        // past the left edge stops at 0.
        const int32_t w = std::max(0, resizeStartWidth_ + pixelsToTwipsX(pos.x() - resizeStartX_));
        setColWidth(resizingCol_, w);
        return;
    }
    viewport()->setCursor(resizeBorderAt(pos.x(), pos.y()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = colAt(pos.x());
    int16_t button, shift;
    float x, y;
    mouseTwips(event, button, shift, x, y);
    runGuarded(QStringLiteral("FlexGrid_MouseMove"), [&] { MouseMove.raise(button, shift, x, y); });
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Remembered before the drag is ended, because releasing a dragged border raises MouseUp but
    // must not count as a Click.
    const bool wasResizing = resizingCol_ >= 0;
    resizingCol_ = -1;
    int16_t button, shift;
    float x, y;
    mouseTwips(event, button, shift, x, y);
    runGuarded(QStringLiteral("FlexGrid_MouseUp"), [&] { MouseUp.raise(button, shift, x, y); });
    if (!wasResizing && event->button() == Qt::LeftButton)
        runGuarded(QStringLiteral("FlexGrid_Click"), [&] { Click.raise(); });
}

// Qt sends this in place of the second press, so that press raises no MouseDown and moves no cell.
// The release after it still goes through mouseReleaseEvent.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = colAt(pos.x());
    runGuarded(QStringLiteral("FlexGrid_DblClick"), [&] { DblClick.raise(); });
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int16_t code = int16_t(event->key() & 0xFFFF);
    const auto m = event->modifiers();
    const int16_t shift = int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0));
    runGuarded(QStringLiteral("FlexGrid_KeyDown"), [&] { KeyDown.raise(code, shift); });
    // The low 16 bits of Qt's Esc key are 0, so this test has to come before the one for code 0,
    // which would otherwise end the method without passing the key on.
    if (event->key() == Qt::Key_Escape) {
        // The grid has no use for Esc: it goes on to the window, whose
        // cancel or close button takes it.
        event->ignore();
        return;
    }
    // A code of 0 after KeyDown drops the key: no movement and no KeyPress follow.
    if (code == 0) return;

    // Read after KeyDown has run, so the step starts from whatever cell its handler left current.
    int32_t r = row_, c = col_;
    switch (event->key()) {
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_PageUp: r -= std::max(1, verticalScrollBar()->pageStep()); break;
    case Qt::Key_PageDown: r += std::max(1, verticalScrollBar()->pageStep()); break;
    default: {
        const QString text = event->text();
        // Control characters, those below 32 such as Enter and Backspace, raise no KeyPress here.
        if (!text.isEmpty() && text.at(0).unicode() >= 32) {
            int16_t ascii = int16_t(text.at(0).unicode());
            runGuarded(QStringLiteral("FlexGrid_KeyPress"), [&] { KeyPress.raise(ascii); });
        }
        return;
    }
    }
    // Without a cell outside the frozen area there is nowhere to go, and std::clamp below needs a
    // lower bound that isn't above the upper one.
    if (Rows() <= fixedRows_ || cols_ <= fixedCols_) return;
    r = std::clamp(r, fixedRows_, Rows() - 1);
    c = std::clamp(c, fixedCols_, cols_ - 1);
    moveCurrent(r, c);
    // Keep the current cell in view.
    if (r < topRow_) setTopRow(r);
    else if (cellY(r) < 0 || cellY(r) + rowPx(r) > viewport()->height()) setTopRow(std::max(fixedRows_, topRow_ + (r - topRow_) / 2 + 1));
    // A column off either side is asked for as the leftmost one; updateScrollBars may settle on an
    // earlier column near the end of the grid.
    if (c < leftCol_) setLeftCol(c);
    else if (cellX(c) < 0) setLeftCol(c);
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    runGuarded(QStringLiteral("FlexGrid_GotFocus"), [&] { GotFocus.raise(); });
    // The dotted frame depends on the focus, and asking for the paint after the handler shows it
    // on the cell the handler left current.
    repaintIfAllowed();
}

} // namespace forms
