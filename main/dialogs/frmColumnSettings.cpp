/*
 * Lets the user reorder, hide and resize the columns of the main window's grid. Form_Load copies
 * the column globals into a working grid with one row per column, and the edits stay there until
 * cmdOK_Click writes them back and refills the main grid, so cancelling changes nothing.
 * glngLogicalColumn maps a position to a logical column, gintDisplayColumn maps the other way, and
 * glngColumnWidth holds twips by logical column, with 0 for hidden. Moves exchange the sort keys
 * in column 0 and re-sort the rows. One text box, placed over the width cell, serves as editor for
 * all rows, and storeEdit must take over its text before the selected row changes.
 * ColumnSpreadsheet stands between the dialog and the main window.
 */
#include "main/dialogs/frmColumnSettings.h"

#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/data/SpreadCaptions.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "forms/Events.h"
#include "forms/FlexGrid.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using shell::LangFormat;
using shell::TranslateStr;

namespace {

constexpr double kTwipsPerMm = 56.7;

// The one replaceable link to the main window. It is created on first use, and
// setColumnSpreadsheet keeps it non-null, so callers dereference it without a check.
std::shared_ptr<ColumnSpreadsheet>& spreadsheet()
{
    static std::shared_ptr<ColumnSpreadsheet> s = std::make_shared<ColumnSpreadsheet>();
    return s;
}

// Null when there is no main window. The pointer does not own the grid, so the callers fetch it
// anew each time instead of keeping it.
forms::FlexGrid* mainGrid()
{
    const std::shared_ptr<frmMain> main = MainWindow();
    return main ? main->vsFlexArray : nullptr;
}

// A header text with every word on a line of its own.
QString T(const QString& text) { return TranslateStr(text).replace(QLatin1Char(' '), QLatin1Char('\n')); }

// A letter and a position padded to five digits, for example 'V' and 12 give "V00012". The padding
// makes text order equal number order ("V00009" before "V00010"), and 'F' sorts before 'V', which
// keeps the fixed columns in front. moveRow depends on both.
QString key(QChar kind, int32_t position) { return kind + QStringLiteral("%1").arg(position, 5, 10, QLatin1Char('0')); }
int32_t keyNumber(const QString& k) { return static_cast<int32_t>(vb::Val(k.mid(1))); }

} // namespace

int32_t ColumnSpreadsheet::FixedCols()
{
    forms::FlexGrid* g = mainGrid();
    return g ? g->FixedCols() : 0;
}

// Here col is a display position, not a logical column. A cell past the last row or column, or a
// missing grid, gives an empty text.
QString ColumnSpreadsheet::HeaderText(int32_t row, int32_t col)
{
    forms::FlexGrid* g = mainGrid();
    return g && row < g->Rows() && col < g->Cols() ? g->TextMatrix(row, col) : QString();
}

void ColumnSpreadsheet::setVisible(bool visible)
{
    if (forms::FlexGrid* g = mainGrid()) g->setVisible(visible);
}

// Returns n + 1 widths in twips, indexed by logical column. Entries the global array does not
// reach stay 0: with n = 10 and an upper bound of 8, entries 9 and 10 are 0.
std::vector<int32_t> ColumnSpreadsheet::DefaultWidths(int32_t n)
{
    // The main window's one rule for the defaults fills the width array;
    // the widths in force are put back at once.
    const vb::Array<int32_t> inForce = glngColumnWidth;
    data::hooks().SetDefaultColumnWidths();
    std::vector<int32_t> defaults(static_cast<std::size_t>(n + 1), 0);
    for (int32_t i = 0; i <= n && glngColumnWidth.isDimensioned() && i <= glngColumnWidth.UBound(); ++i)
        defaults[static_cast<std::size_t>(i)] = glngColumnWidth(i);
    // Must come after the copy loop. Until this line the global holds the defaults, and Form_Load
    // reads the user's own widths from it right after this call.
    glngColumnWidth = inForce;
    return defaults;
}

void ColumnSpreadsheet::Refill()
{
    // The captions are renewed first, and also when there is no main window; only the filling
    // needs one.
    subSpreadCaptions();
    if (const std::shared_ptr<frmMain> main = MainWindow()) main->FillSpreadsheet(gintCurrentRiver);
}

std::shared_ptr<ColumnSpreadsheet> setColumnSpreadsheet(std::shared_ptr<ColumnSpreadsheet> s)
{
    std::shared_ptr<ColumnSpreadsheet> previous = spreadsheet();
    // Null installs a fresh default object instead of leaving the link empty.
    spreadsheet() = s ? std::move(s) : std::make_shared<ColumnSpreadsheet>();
    return previous;
}

// The dialog works in whole millimetres, so a width can shift slightly on its way through: 1000
// twips become 18 mm, and 18 mm go back as 1021 twips. 1134 twips are 20 mm and return unchanged.
int16_t TwipsToMm(int32_t twips) { return vb::CInt(twips / kTwipsPerMm); }
int32_t MmToTwips(double mm) { return vb::CLng(mm * kTwipsPerMm); }

frmColumnSettings::frmColumnSettings(QWidget* parent) : forms::Form(QStringLiteral("frmColumnSettings"), parent)
{
    setTranslatable(false);
    setCaption(QStringLiteral("Zet kolommen"));
    lblExplain = new QLabel(
        QStringLiteral("Selecteer een kolom door er op te klikken of met de pijltjestoetsen.  Druk vervolgens op de "
                       "spatiebalk om de zichtbaarheid te veranderen of typ een nieuwe breedte in.  Verplaats de "
                       "geselecteerde kolom met de rechterknoppen. Voor meer hulp zie de handleiding."),
        this);
    lblExplain->setObjectName(QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    lblExplain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    vsfColumns = new forms::FlexGrid(this);
    vsfColumns->setObjectName(QStringLiteral("vsfColumns"));
    vsfColumns->setCols(6);
    vsfColumns->setRows(1);
    vsfColumns->setFixedRows(1);
    vsfColumns->setFixedCols(0);
    vsfColumns->setAllowUserResizing(false);
    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setVisible(false);
    txtEdit->setAlignment(Qt::AlignRight);
    // Routes the edit box's keys through eventFilter, which refuses letters and handles Enter,
    // Escape and the arrows before the box sees them.
    txtEdit->installEventFilter(this);
    auto arrow = [this](const char* name, const QString& text, const char* tip) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(tip));
        forms::Move(b, 0, 0, 495, 435);
        return b;
    };
    cmdFirst = arrow("cmdFirst", QStringLiteral("⇑"), "Verplaats naar eerste positie");
    cmdUp = arrow("cmdUp", QStringLiteral("↑"), "Eén positie eerder");
    cmdDown = arrow("cmdDown", QStringLiteral("↓"), "Eén positie verder");
    cmdLast = arrow("cmdLast", QStringLiteral("⇓"), "Verplaats naar laatste positie");
    cmdNone = new QPushButton(QStringLiteral("Alles &Onzichtbaar"), this);
    cmdNone->setObjectName(QStringLiteral("cmdNone"));
    cmdAll = new QPushButton(QStringLiteral("Alles &Zichtbaar"), this);
    cmdAll->setObjectName(QStringLiteral("cmdAll"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleren"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    forms::Move(cmdOK, 0, 0, 1215, 375);
    setCancelButton(cmdCancel);

    forms::on(cmdFirst, &QPushButton::clicked, QStringLiteral("cmdFirst_Click"), [this] { cmdFirst_Click(); });
    forms::on(cmdUp, &QPushButton::clicked, QStringLiteral("cmdUp_Click"), [this] { cmdUp_Click(); });
    forms::on(cmdDown, &QPushButton::clicked, QStringLiteral("cmdDown_Click"), [this] { cmdDown_Click(); });
    forms::on(cmdLast, &QPushButton::clicked, QStringLiteral("cmdLast_Click"), [this] { cmdLast_Click(); });
    forms::on(cmdAll, &QPushButton::clicked, QStringLiteral("cmdAll_Click"), [this] { cmdAll_Click(); });
    forms::on(cmdNone, &QPushButton::clicked, QStringLiteral("cmdNone_Click"), [this] { cmdNone_Click(); });
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
    vsfColumns->KeyPress.connect([this](int16_t& k) { vsfColumns_KeyPress(k); });
    // Returning to the grid or leaving its cell both end an edit. storeEdit writes to the grid's
    // current row, so it has to run while that is still the row being edited.
    vsfColumns->GotFocus.connect([this] { storeEdit(); });
    vsfColumns->LeaveCell.connect([this] { storeEdit(); });
    vsfColumns->DblClick.connect([this] {
        if (vsfColumns->MouseCol() == 4 && vsfColumns->MouseRow() >= 1) {
            // Code 32 makes MSHFlexGridEdit open the box with the existing width. The space bar
            // itself does not get there: vsfColumns_KeyPress uses it to toggle visibility.
            int16_t code = 32;
            MSHFlexGridEdit(code);
        }
    });
    resize(forms::twipsToPixelsX(9000), forms::twipsToPixelsY(6600));
}

void frmColumnSettings::Form_Load()
{
    forms::FlexGrid& g = *vsfColumns;
    txtEdit->setVisible(false);
    // Columns 0, 1 and 5 are working data hidden by a zero width: the target key, the key at load
    // time and the default width in twips. Columns 2 to 4 show the caption, the "X" mark and the
    // width in mm.
    g.setColWidth(0, 0);
    g.setColWidth(1, 0);
    g.setColWidth(5, 0);
    g.setColAlignment(2, forms::flexAlignLeftCenter);
    g.setColAlignment(3, forms::flexAlignCenterCenter);
    g.setColAlignment(4, forms::flexAlignRightCenter);
    const QStringList headers = {QStringLiteral("new"), QStringLiteral("org"), T(QStringLiteral("Kolom kopje")),
                                 T(QStringLiteral("Zichtbaar")), T(QStringLiteral("Breedte [mm]")),
                                 QStringLiteral("orgwidth")};
    for (int c = 0; c < 6; ++c) g.setTextMatrix(0, c, headers[c]);
    // The header words stand on lines of their own.
    g.setRowHeight(0, 3 * forms::pixelsToTwipsY(QFontMetrics(g.font()).height()) + 60);

    // Without a dimensioned width array n is 1, which leaves just the header row and a total of 0
    // columns.
    const int32_t n = glngColumnWidth.isDimensioned() ? glngColumnWidth.UBound() : 1;
    ColumnSpreadsheet& sheet = *spreadsheet();
    const std::vector<int32_t> defaults = sheet.DefaultWidths(n);
    const int32_t fixed = sheet.FixedCols();
    g.setRows(std::max<int32_t>(n, 1));
    // Positions 0 and 1 are not offered, so position p stands in row p - 1. With n = 5, positions
    // 2 to 5 fill rows 1 to 4 and the total is 4.
    mlngTotalColumns = n - 1;
    mlngVisibleColumns = 0;
    for (int32_t p = 2; p <= n; ++p) {
        const int32_t k = p - 1;
        const int32_t L = glngLogicalColumn(p);
        // Logical columns below the fixed count get 'F', the others 'V'. Both key columns start
        // out equal; moves change only column 0, so column 1 keeps identifying the column.
        const QString rowKey = key(L < fixed ? QLatin1Char('F') : QLatin1Char('V'), p);
        g.setTextMatrix(k, 0, rowKey);
        g.setTextMatrix(k, 1, rowKey);
        QStringList caption;
        // Headings are looked up by position p, but widths and defaults by logical column L.
        // Mixing the two would give wrong rows as soon as the columns have been reordered.
        for (int32_t h = 1; h <= 4; ++h) caption << sheet.HeaderText(h, p);
        g.setTextMatrix(k, 2, caption.join(QLatin1Char(' ')).trimmed());
        const bool visible = glngColumnWidth(L) > 0;
        g.setTextMatrix(k, 3, visible ? QStringLiteral("X") : QString());
        if (visible) ++mlngVisibleColumns;
        g.setTextMatrix(k, 4, QString::number(TwipsToMm(glngColumnWidth(L))));
        g.setTextMatrix(k, 5, QString::number(defaults[static_cast<std::size_t>(L)]));
    }
    if (g.Rows() > 1) g.setRow(1);
    EnableAllNoneButtons();
}

void frmColumnSettings::EnableAllNoneButtons()
{
    // Relies on mlngVisibleColumns matching the number of "X" marks, so code that sets or clears a
    // mark must adjust the count before calling this.
    cmdAll->setEnabled(mlngVisibleColumns < mlngTotalColumns);
    cmdNone->setEnabled(mlngVisibleColumns > 0);
}

void frmColumnSettings::MSHFlexGridEdit(int16_t& KeyAscii)
{
    forms::FlexGrid& g = *vsfColumns;
    if (KeyAscii >= 0 && KeyAscii <= 32) {
        txtEdit->setText(g.TextMatrix(g.Row(), 4));
    } else if (KeyAscii >= '0' && KeyAscii <= '9') {
        // The typed digit replaces the old width, and the cursor is put behind it so that further
        // digits follow on.
        txtEdit->setText(QString(QChar(KeyAscii)));
    } else {
        forms::Beep();
        return;
    }
    txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
    // Done while the box is still hidden: a LeaveCell raised by this move then finds nothing to
    // store. With the box already shown, storeEdit would close it again.
    g.setCol(4);
    // The cell's offset is relative to the grid, but the box is a child of the form, so the grid's
    // own position is added.
    const int x = g.x() + forms::twipsToPixelsX(g.CellLeft());
    const int y = g.y() + forms::twipsToPixelsY(g.CellTop());
    txtEdit->setGeometry(x, y, forms::twipsToPixelsX(std::max(0, g.CellWidth() - 8)),
                         forms::twipsToPixelsY(std::max(0, g.CellHeight() - 8)));
    txtEdit->setVisible(true);
    txtEdit->raise();
    txtEdit->setFocus();
}

void frmColumnSettings::vsfColumns_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 32) {
        toggleVisible();
        // Zeroing the code marks the key as handled.
        KeyAscii = 0;
    } else if ((KeyAscii >= 0 && KeyAscii < 32) || (KeyAscii >= '0' && KeyAscii <= '9')) {
        MSHFlexGridEdit(KeyAscii);
    }
}

void frmColumnSettings::storeEdit()
{
    // A hidden box means no edit is in progress. This makes repeated calls harmless, and it is how
    // Escape discards a text.
    if (txtEdit->isHidden()) return;
    vsfColumns->setTextMatrix(vsfColumns->Row(), 4, txtEdit->text());
    txtEdit->setVisible(false);
}

void frmColumnSettings::toggleVisible()
{
    forms::FlexGrid& g = *vsfColumns;
    const int32_t r = g.Row();
    if (r < 1) return;
    if (g.TextMatrix(r, 3).isEmpty()) {
        g.setTextMatrix(r, 3, QStringLiteral("X"));
        ++mlngVisibleColumns;
        // A column that was hidden at load time has width 0 and gets its default when shown.
        // Hiding leaves the width text alone, so hiding and showing again within one session keeps
        // what was typed.
        if (vb::Val(g.TextMatrix(r, 4)) == 0)
            g.setTextMatrix(r, 4, QString::number(TwipsToMm(static_cast<int32_t>(vb::Val(g.TextMatrix(r, 5))))));
    } else {
        g.setTextMatrix(r, 3, QString());
        --mlngVisibleColumns;
    }
    EnableAllNoneButtons();
}

void frmColumnSettings::cmdAll_Click()
{
    forms::FlexGrid& g = *vsfColumns;
    for (int32_t r = 1; r < g.Rows(); ++r) {
        g.setTextMatrix(r, 3, QStringLiteral("X"));
        if (vb::Val(g.TextMatrix(r, 4)) == 0)
            g.setTextMatrix(r, 4, QString::number(TwipsToMm(static_cast<int32_t>(vb::Val(g.TextMatrix(r, 5))))));
    }
    // Set directly instead of counted, since every row now carries the mark.
    mlngVisibleColumns = mlngTotalColumns;
    EnableAllNoneButtons();
}

void frmColumnSettings::cmdNone_Click()
{
    forms::FlexGrid& g = *vsfColumns;
    for (int32_t r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, 3, QString());
    mlngVisibleColumns = 0;
    EnableAllNoneButtons();
}

// Needs a row whose key is not empty. Callers check that the row exists and is not the header
// before asking.
QChar frmColumnSettings::kind(int32_t row) const { return vsfColumns->TextMatrix(row, 0).at(0); }

void frmColumnSettings::kindMessage()
{
    // Positions 0 and 1 are not in the list, hence the - 2: with 5 fixed columns the text speaks
    // of the first 3.
    forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("De eerste %1 vaste kolommen kunnen alleen verwisseld worden "
                                                         "met andere vaste kolommen.")),
                             {spreadsheet()->FixedCols() - 2}),
                  forms::vbExclamation | forms::vbOKOnly, shell::programTitle());
}

// Re-sorts the rows by their target keys and makes `target` the selected row.
void frmColumnSettings::moveRow(int32_t target)
{
    forms::FlexGrid& g = *vsfColumns;
    // The current column is the sort key, so it must be column 0 here. Callers have already handed
    // out the keys, which stay the same set throughout; only the rows carrying them differ.
    g.setCol(0);
    g.setSort(forms::flexSortStringAscending);
    g.setRow(target);
    g.setCol(0);
    g.setColSel(4);
}

void frmColumnSettings::cmdUp_Click()
{
    // Stored before the sort, because afterwards the current row may belong to another column and
    // would receive the wrong width.
    storeEdit();
    forms::FlexGrid& g = *vsfColumns;
    const int32_t r = g.Row();
    if (r < 2) return;
    // Fixed and movable columns may not trade places; exchanging an 'F' and a 'V' key would break
    // the block of fixed columns at the front.
    if (kind(r) != kind(r - 1)) return kindMessage();
    const QString k = g.TextMatrix(r, 0);
    g.setTextMatrix(r, 0, g.TextMatrix(r - 1, 0));
    g.setTextMatrix(r - 1, 0, k);
    moveRow(r - 1);
}

void frmColumnSettings::cmdDown_Click()
{
    storeEdit();
    forms::FlexGrid& g = *vsfColumns;
    const int32_t r = g.Row();
    if (r < 1 || r > g.Rows() - 2) return;
    if (kind(r) != kind(r + 1)) return kindMessage();
    const QString k = g.TextMatrix(r, 0);
    g.setTextMatrix(r, 0, g.TextMatrix(r + 1, 0));
    g.setTextMatrix(r + 1, 0, k);
    moveRow(r + 1);
}

void frmColumnSettings::cmdFirst_Click()
{
    storeEdit();
    forms::FlexGrid& g = *vsfColumns;
    const int32_t r = g.Row();
    if (r < 2) return;
    int32_t t = r - 1;
    if (kind(t) != kind(r)) return kindMessage();
    while (t >= 1 && kind(t) == kind(r)) --t;
    // The loop stops one row above the block of the same kind, or at the header, so this steps
    // back onto the block's first row.
    ++t;
    const QString K = g.TextMatrix(t, 0);
    // Each row takes the key of the row below, and the moved row gets the block's first key. With
    // V00003, V00004, V00005 in rows 2 to 4 and r = 4, they become V00004, V00005, V00003, and the
    // sort brings row 4 to row 2.
    for (int32_t j = t; j <= r - 1; ++j) g.setTextMatrix(j, 0, g.TextMatrix(j + 1, 0));
    g.setTextMatrix(r, 0, K);
    moveRow(t);
}

void frmColumnSettings::cmdLast_Click()
{
    storeEdit();
    forms::FlexGrid& g = *vsfColumns;
    const int32_t r = g.Row();
    if (r < 1 || r > g.Rows() - 2) return;
    int32_t t = r + 1;
    if (kind(t) != kind(r)) return kindMessage();
    while (t < g.Rows() && kind(t) == kind(r)) ++t;
    --t;
    const QString K = g.TextMatrix(t, 0);
    // Runs downwards so that each key is read before it is overwritten. With V00003, V00004,
    // V00005 in rows 2 to 4 and r = 2, they become V00005, V00003, V00004, and the sort puts row 2
    // last.
    for (int32_t j = t; j >= r + 1; --j) g.setTextMatrix(j, 0, g.TextMatrix(j - 1, 0));
    g.setTextMatrix(r, 0, K);
    moveRow(t);
}

void frmColumnSettings::cmdOK_Click()
{
    // A width still in the edit box counts: what the user typed is applied.
    storeEdit();
    ColumnSpreadsheet& sheet = *spreadsheet();
    {
        forms::BusyPointer busy;
        sheet.setVisible(false);
        forms::FlexGrid& g = *vsfColumns;
        const vb::Array<int32_t> logical = glngLogicalColumn;
        for (int32_t r = 1; r < g.Rows(); ++r) {
            const int32_t newPosition = keyNumber(g.TextMatrix(r, 0));
            // The load-time key tells which column the row stands for. A row with original key
            // V00005 and new key V00003 takes the logical column that was at position 5 and gives
            // it position 3.
            const int32_t L = logical(keyNumber(g.TextMatrix(r, 1)));
            const int32_t width =
                g.TextMatrix(r, 3) == QLatin1String("X") ? MmToTwips(vb::Val(g.TextMatrix(r, 4))) : 0;
            gintDisplayColumn(L) = newPosition;
            glngColumnWidth(L) = width;
        }
        // Rebuilds the reverse map once all new positions are known, so the two maps agree before
        // Refill draws from them.
        for (int32_t L = 2; L <= gintDisplayColumn.UBound(); ++L) glngLogicalColumn(gintDisplayColumn(L)) = L;
        sheet.Refill();
        sheet.setVisible(true);
    }
    Unload();
}

bool frmColumnSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != txtEdit || event->type() != QEvent::KeyPress) return forms::Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int16_t code = forms::vbKeyCodeOf(key->key());
    switch (code) {
    case 27: case 13: case 37: case 38: case 39: case 40:
        // Escape, Enter and the four arrows end the edit. Returning true keeps them from the box,
        // so left and right do not move its cursor.
        forms::runGuarded(QStringLiteral("txtEdit_KeyDown"), [&] { EditBoxKeyDown(code); });
        return true;
    default: break;
    }
    const QString text = key->text();
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    // Digits and control characters such as backspace reach the box; a decimal point does not, so
    // widths are typed in whole millimetres.
    if (c.isDigit() || c.unicode() < 32) return false;
    forms::Beep();
    return true;
}

void frmColumnSettings::EditBoxKeyDown(int16_t KeyCode)
{
    forms::FlexGrid& g = *vsfColumns;
    // Hidden before the focus moves: both the grid's GotFocus handler and the storeEdit call below
    // would otherwise save the text that Escape should drop.
    if (KeyCode == 27) txtEdit->setVisible(false);
    g.setFocus();
    storeEdit();
    forms::DoEvents();
    // Moves the row only after the text has been stored in the old one, and stays between the
    // first row below the header and the last row.
    if (KeyCode == 38 && g.Row() > g.FixedRows()) g.setRow(g.Row() - 1);
    if (KeyCode == 40 && g.Row() < g.Rows() - 1) g.setRow(g.Row() + 1);
    g.setCol(0);
    g.setColSel(KeyCode == 40 ? 3 : 4);
}

void frmColumnSettings::Form_Resize()
{
    if (isMinimized()) return;
    if (forms::Height(this) < 5000) {
        forms::setHeight(this, 5000);
        return;
    }
    if (forms::Width(this) < 5800) {
        forms::setWidth(this, 5800);
        return;
    }
    const int32_t W = forms::ScaleWidth(this), H = forms::ScaleHeight(this);
    const int32_t textHeight = forms::pixelsToTwipsY(QFontMetrics(lblExplain->font()).height());
    // Room for six lines of the wrapped explanation.
    const int32_t lh = 6 * textHeight;
    forms::Move(lblExplain, 200, 100, W - 400, lh);
    const int32_t gw = W - forms::Width(cmdUp) - 600;
    // The 600 covers the gaps of 200 above the grid, below it and under the bottom buttons, so
    // those buttons end 200 twips above the lower edge.
    const int32_t gh = H - forms::Height(cmdOK) - 600 - lh;
    forms::Move(vsfColumns, 200, lh + 200, gw, gh);
    // As wide as "XXXX Annuleren", and never narrower than a caption.
    const QFontMetrics fm(cmdOK->font());
    int textWidth = fm.horizontalAdvance(QStringLiteral("XXXX Annuleren"));
    for (QPushButton* b : {cmdNone, cmdAll}) textWidth = std::max(textWidth, fm.horizontalAdvance(b->text()) + 16);
    const int32_t bw = forms::pixelsToTwipsX(textWidth);
    const int32_t bh = forms::Height(cmdOK);
    const int32_t top = lh + 200 + gh + 200;
    forms::Move(cmdNone, 200, top, bw, bh);
    forms::Move(cmdAll, 200 + bw + 200, top, bw, bh);
    forms::Move(cmdCancel, W - 2 * (bw + 200), top, bw, bh);
    forms::Move(cmdOK, W - 2 * (bw + 200) + bw + 200, top, bw, bh);
    int32_t y = lh + 200;
    for (QPushButton* b : {cmdFirst, cmdUp, cmdDown, cmdLast}) {
        forms::Move(b, gw + 300, y);
        y += forms::Height(b) + 100;
    }
    // Half and twice a fifth leave a tenth of the grid free: at 8000 twips the columns take 4000,
    // 1600 and 1600, with 800 left over.
    vsfColumns->setColWidth(2, static_cast<int32_t>(std::lround(gw / 2.0)));
    vsfColumns->setColWidth(3, static_cast<int32_t>(std::lround(gw / 5.0)));
    vsfColumns->setColWidth(4, static_cast<int32_t>(std::lround(gw / 5.0)));
}

// Modeless, so the main window stays usable while changes wait in the dialog for OK.
void ShowColumnSettings() { forms::defaultInstance<frmColumnSettings>().Show(forms::vbModeless); }
