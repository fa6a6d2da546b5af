/*
 * Runs the grid of measures in the main window, from filling it to answering its keys and mouse.
 * FillSpreadsheet rebuilds the rows for one river or combination from the global project and
 * metadata arrays, gathers the cell details and colours each row by its state. A column has a
 * fixed logical number and a movable display place, translated through two global arrays that must
 * be filled first. The grid's current cell is a shared cursor for texts, pictures and colours, so
 * code sets it before writing through it. Clicks and keys switch projects, open media or details,
 * or leave a column and project behind for the popup menu.
 */
#include "main/spreadsheet/Sheet.h"

#include "main/data/DataCommon.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/SpreadCaptions.h"
#include "main/mainwindow/frmMain.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Shutdown.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"
#include "main/spreadsheet/SheetLink.h"
#include "main/spreadsheet/frmDetails.h"

#include "forms/Application.h"
#include "forms/Chart.h"
#include "forms/Events.h"
#include "forms/FlexGrid.h"
#include "forms/Placement.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <functional>

namespace measures {

namespace {

QString T(const QString& text) { return shell::TranslateStr(text); }

// The result 0 for an array that is missing or empty makes the loops that run from 1 to this bound
// do nothing.
int32_t upperBound(const vb::Array<SpreadDataRecord>& rows)
{
    return rows.isDimensioned() && rows.size() > 0 ? rows.UBound() : 0;
}

// Project numbers start at 0, so -1 stands for no projects, and a loop from 0 to this bound is
// then skipped.
int32_t lastProject()
{
    return gudtProjects.isDimensioned() && gudtProjects.size() > 0 ? gudtProjects.UBound() : -1;
}

// Relies on the four presence columns having consecutive logical numbers. The loops over them and
// the index into present in fillRow need the same.
bool isPresenceColumn(int32_t logical) { return logical >= colPhotos && logical <= colLandscape; }

// The default also takes numbers that are no presence column, so callers have to pass one of the
// four.
int presenceImage(int32_t logical)
{
    switch (logical) {
    case colPhotos: return imgPhotos;
    case colAerial: return imgAerial;
    case colVisualisation: return imgVisualisation;
    default: return imgLandscape;
    }
}

// The sheet's own pictures for the images it shows, drawn once.
QPixmap drawnPicture(int index)
{
    // The pictures stay for the life of the program. An index without a drawing of its own gets an
    // empty transparent picture, which is kept as well.
    static std::map<int, QPixmap> cache;
    if (auto it = cache.find(index); it != cache.end()) return it->second;
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (index) {
    case imgPhotos: // a camera
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(90, 90, 110));
        p.drawRoundedRect(QRectF(1.5, 4.5, 11, 7.5), 1.5, 1.5);
        p.drawRect(QRectF(4.5, 2.5, 4, 2));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QPointF(7, 8.2), 2.4, 2.4);
        break;
    case imgAerial: // a field seen from above
        p.setPen(QPen(QColor(30, 90, 30), 1));
        p.setBrush(QColor(120, 190, 90));
        p.drawRect(QRectF(1.5, 1.5, 11, 11));
        p.setPen(QPen(QColor(40, 110, 200), 2));
        p.drawLine(QPointF(2, 11), QPointF(12, 3));
        break;
    case imgVisualisation: // an eye
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(1, 3.5, 12, 7));
        p.setBrush(QColor(60, 110, 180));
        p.drawEllipse(QPointF(7, 7), 2.3, 2.3);
        break;
    case imgLandscape: // hills under the sky
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 215, 250));
        p.drawRect(QRectF(1, 1, 12, 12));
        p.setBrush(QColor(80, 160, 70));
        p.drawPolygon(QPolygonF({QPointF(1, 13), QPointF(5, 6), QPointF(8, 10), QPointF(10, 7), QPointF(13, 13)}));
        break;
    case imgDetailPressed: // the detail marker, pressed
    case imgDetail: {      // the detail marker: a small list sign
        const bool pressed = index == imgDetailPressed;
        p.setPen(QPen(pressed ? QColor(200, 80, 0) : QColor(60, 60, 140), 1));
        p.setBrush(pressed ? QColor(255, 200, 120) : QColor(235, 235, 255));
        p.drawRect(QRectF(3.5, 2.5, 8, 9));
        for (double y : {5.0, 7.0, 9.0}) p.drawLine(QPointF(5, y), QPointF(10, y));
        break;
    }
    default: break;
    }
    // The painter must let go of the pixmap before it is copied into the cache and returned.
    p.end();
    cache[index] = pm;
    return pm;
}

// Leaves the grid's redrawing as it was on every way out.
class RedrawOff {
public:
    // Uses can be nested: an inner one finds redrawing off and leaves it off, so the grid stays
    // quiet until the outermost one ends.
    explicit RedrawOff(forms::FlexGrid& grid) : grid_(grid), was_(grid.Redraw()) { grid_.setRedraw(false); }
    ~RedrawOff() { grid_.setRedraw(was_); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    forms::FlexGrid& grid_;
    bool was_;
};

// Hides the grid and shows it again (when it was shown) on every way out.
class HiddenWhile {
public:
    // isHidden() looks at the grid's own setting, not at whether it can be seen. A grid inside a
    // window that is not shown yet is therefore not left hidden afterwards.
    explicit HiddenWhile(QWidget& w) : w_(w), wasHidden_(w.isHidden()) { w_.hide(); }
    ~HiddenWhile() { w_.setVisible(!wasHidden_); }
    HiddenWhile(const HiddenWhile&) = delete;
    HiddenWhile& operator=(const HiddenWhile&) = delete;

private:
    QWidget& w_;
    bool wasHidden_;
};

// CellDetails returns a reference, so the answer for a cell without details must be an object that
// outlives the call.
const std::vector<DetailRecord> kNoDetails;

} // namespace

// Numbers from 1 up to the size of the window's image list are taken from that list, and any other
// number falls back to the sheet's own drawing.
QPixmap sheetPicture(const frmMain& window, int index)
{
    if (index >= 1 && index <= window.imlCommands.Count()) return window.imlCommands.ListImage(index);
    return drawnPicture(index);
}

// The ends are compared as formatted text, not as numbers: 12.31 and 12.34 both read 12.3 and give
// "12.3 (L)" for side L, while 12.3 and 14 give "12.3-14.0 (L)", with a point as decimal sign.
QString KmText(float begin, float end, const QString& side)
{
    const QString b = vb::Format(vb::Variant(begin), QStringLiteral("0.0"));
    const QString e = vb::Format(vb::Variant(end), QStringLiteral("0.0"));
    if (b == e) return b + QStringLiteral(" (") + side + QStringLiteral(")");
    return b + QStringLiteral("-") + e + QStringLiteral(" (") + side + QStringLiteral(")");
}

// Ties the sheet to the grid's events, the popup items and the two selection buttons of the
// window. The grid must exist already, since grid() dereferences the window's pointer to it.
Sheet::Sheet(frmMain& window) : window_(window)
{
    forms::FlexGrid& g = grid();
    // The grid is a child of the window and outlives the sheet by a moment:
    // the sheet leaves its events when it goes.
    auto keep = [this](auto& event, auto handler) {
        // The connection's id is kept together with a reference to its event, so the destructor
        // can undo each one without knowing which events there are.
        const auto id = event.connect(handler);
        disconnect_.push_back([&event, id] { event.disconnect(id); });
    };
    keep(g.KeyPress, [this](int16_t& key) { KeyPress(key); });
    keep(g.MouseDown, [this](int16_t b, int16_t s, float x, float y) { MouseDown(b, s, x, y); });
    keep(g.MouseMove, [this](int16_t b, int16_t s, float x, float y) { MouseMove(b, s, x, y); });
    keep(g.MouseUp, [this](int16_t b, int16_t s, float x, float y) { MouseUp(b, s, x, y); });
    keep(g.DblClick, [this] { DblClick(); });
    keep(g.GotFocus, [this] { GotFocus(); });
    keep(g.DragOver, [this](float y) { DragOver(y); });
    // The index is copied into the handler, because the loop variable is gone by the time an item
    // is chosen.
    for (int i : window.mnuPopup.indices())
        QObject::connect(window.mnuPopup(i), &QAction::triggered, &window,
                         [this, i] { forms::runGuarded(QStringLiteral("mnuPopup_Click"), [&] { mnuPopup_Click(i); }); });
    const char* captions[] = {"Sorteer &Oplopend", "Sorteer &Aflopend", "&Foto(s)", "&Luchtfoto",
                              "Vis&ualisatie", "L&andschapsbeeld", "&Verberg kolom"};
    // The order of these captions must match the cases in mnuPopup_Click: 0 and 1 sort, 2 to 5
    // open media and 6 hides the column.
    for (int i = 0; i <= 6; ++i) window.mnuPopup(i)->setText(QString::fromUtf8(captions[i]));
    QObject::connect(window.chkOnlySelected, &QCheckBox::clicked, &window,
                     [this] { forms::runGuarded(QStringLiteral("chkOnlySelected_Click"), [&] { chkOnlySelected_Click(); }); });
    QObject::connect(window.cmdResetSelection, &QPushButton::clicked, &window, [this] {
        forms::runGuarded(QStringLiteral("cmdResetSelection_Click"), [&] { cmdResetSelection_Click(); });
    });
}

Sheet::~Sheet()
{
    // From here on the grid can no longer call into this object.
    for (const auto& leave : disconnect_) leave();
}

forms::FlexGrid& Sheet::grid() const { return *window_.vsFlexArray; }
// Does not check its argument, so callers first make sure, through ready() or a bound check, that
// the column exists.
int32_t Sheet::display(int32_t logical) const { return gintDisplayColumn(logical); }

// Gives -1 for a place outside the array or before it is filled. Callers that subtract kMetaOffset
// test the result for being negative.
int32_t Sheet::logical(int32_t display) const
{
    if (!glngLogicalColumn.isDimensioned() || display < glngLogicalColumn.LBound() || display > glngLogicalColumn.UBound())
        return -1;
    return glngLogicalColumn(display);
}

// The grid can send mouse and key events before any data is read. The handlers ask this first,
// since the column translation would otherwise be used without its dimensions.
bool Sheet::ready() const { return gintDisplayColumn.isDimensioned() && gintDisplayColumn.UBound() >= colType; }

// Reads the project's number from the ID cell that fillRow wrote. Row numbers cannot stand in for
// it, because sorting moves rows while the ID travels with them. An empty cell or a number outside
// the projects gives -1.
int32_t Sheet::projectOfRow(int32_t row) const
{
    if (!ready() || row < kFirstDataRow || row >= grid().Rows()) return -1;
    const QString id = grid().TextMatrix(row, display(colID)).trimmed();
    if (id.isEmpty()) return -1;
    const int32_t p = vb::CLng(vb::Val(id));
    return p >= 0 && p <= lastProject() ? p : -1;
}

bool Sheet::hasDetails(int32_t project, int32_t colNr) const { return !CellDetails(project, colNr).empty(); }

// Details are filed under the project and the number of the parent metadata column, not under grid
// row and place, so sorting or moving columns does not disturb them.
const std::vector<DetailRecord>& Sheet::CellDetails(int32_t project, int32_t colNr) const
{
    const auto it = details_.find({project, colNr});
    return it == details_.end() ? kNoDetails : it->second;
}

// A column that is not a metadata column gives a negative number and is ruled out first. A row
// without a project gives -1, for which no details are filed.
bool Sheet::isDetailCell(int32_t row, int32_t displayColumn) const
{
    const int32_t colNr = logical(displayColumn) - kMetaOffset;
    return colNr >= 0 && row >= kFirstDataRow && row < grid().Rows() && hasDetails(projectOfRow(row), colNr);
}

void Sheet::setPicture(int index) { grid().setCellPicture(sheetPicture(window_, index)); }

// ---- filling ----------------------------------------------------------------------------------

namespace {

// The step runner of FillSpreadsheet: its own box with Abort as the default.
// Error 0 leaves quietly; Abort asks whether to end the program and leaves
// the routine when the user stays.
bool fillStep(const std::function<void()>& step)
{
    // Error 0 and the user's Abort both end the step as aborted. This flag keeps them apart, so
    // that only the user's choice leads to the question about ending the program.
    bool leave = false;
    const auto onError = [&](const vb::Error& e, int) {
        if (e.number() == 0) {
            leave = true;
            return vb::StepAnswer::Abort;
        }
        const int32_t answer = forms::MsgBox(
            shell::LangFormat(T(QStringLiteral("Fout %1 (%2) in routine %3.")), {e.number(), e.description(), QStringLiteral("FillSpreadsheet()")}),
            forms::vbAbortRetryIgnore | forms::vbCritical | forms::vbDefaultButton1, shell::programTitle());
        if (answer == forms::vbRetry) return vb::StepAnswer::Retry;
        if (answer == forms::vbIgnore) return vb::StepAnswer::Ignore;
        return vb::StepAnswer::Abort;
    };
    // An ignored step counts as done, so the filling goes on with the next one.
    if (vb::runStep(step, onError) != vb::StepResult::Aborted) return true;
    if (!leave) EndApplication(true);
    return false;
}

} // namespace

// The inner block restores redrawing before Refresh, so the grid is painted once with everything
// in place. The key columns are fitted after the filling because their width depends on the texts.
void Sheet::FillSpreadsheet(int16_t riverID)
{
    {
        RedrawOff quiet(grid());
        fill(riverID);
        fitKeyColumns();
    }
    grid().Refresh();
}

// Users read a row by its code, place it by its kilometres and tell
// measures apart by their type: those columns are never narrower than their
// widest text in the grid's font (the design widths assume a narrower font
// than the desktop's, and the English type names are longer). They only
// widen, so a user's wider setting stands.
void Sheet::fitKeyColumns()
{
    forms::FlexGrid& g = grid();
    if (!gintDisplayColumn.isDimensioned() || gintDisplayColumn.size() == 0 || gintDisplayColumn.UBound() < colType) return;
    const QFontMetrics fm(g.font());
    for (const int32_t logical : {colCode, colKm, colType}) {
        const int32_t c = gintDisplayColumn(logical);
        // A width of 0 means a hidden column, which must not come back merely because its text
        // needs room.
        if (c < 0 || c >= g.Cols() || g.ColWidth(c) <= 0) continue;
        int needed = 0;
        // Measuring starts at the first data row, so long headings do not widen the column.
        for (int32_t r = kFirstDataRow; r < g.Rows(); ++r) needed = std::max(needed, fm.horizontalAdvance(g.TextMatrix(r, c)));
        if (needed == 0) continue;
        // Eight pixels are added to the widest text: at 15 twips per pixel a text of 60 pixels
        // asks for 68, or 1020 twips.
        const int32_t twips = forms::pixelsToTwipsX(needed + 8);
        if (g.ColWidth(c) >= twips) continue;
        g.setColWidth(c, twips);
        // The stored widths go by logical column and decide where pictures are drawn, so they are
        // kept in step with the grid.
        if (glngColumnWidth.isDimensioned() && glngColumnWidth.size() > 0 && glngColumnWidth.UBound() >= logical)
            glngColumnWidth(logical) = twips;
    }
}

// Works in steps that can each be retried, ignored or aborted. An aborted step ends the filling
// and leaves the grid as far as it had come.
void Sheet::fill(int16_t riverID)
{
    forms::FlexGrid& g = grid();
    QStringList branches;
    // The branch list: element 1 the name, elements 2 on the member ids.
    if (!fillStep([&] {
            // Retry runs the step again from its start, so what an earlier attempt left in the
            // list has to go first.
            branches.clear();
            // Numbers below 1001 are single rivers and the rest are combinations, looked up under
            // a key such as "K1001". A river gets a list of the same shape: an empty element, its
            // name and its own number.
            if (riverID < 1001) {
                branches << QString() << gudtRivers(riverID).Name << QString::number(riverID);
            } else {
                SplitQuoted(gcolCombinations.Item(QStringLiteral("K%1").arg(riverID)), QStringLiteral(","), true, branches);
            }
        }))
        return;
    // Stands one above the first data row, because the loop below moves on before it fills a row.
    int32_t row = kFirstDataRow - 1;
    if (!fillStep([&] {
            if (g.Cols() <= gintDisplayColumn.UBound()) g.setCols(gintDisplayColumn.UBound() + 1);
            // Room is made for all projects at once, and the last step cuts off the rows that were
            // not used.
            g.setRows(lastProject() + 8);
            // The details must be emptied before the rows are filled, since each row adds its own
            // to the lists.
            details_.clear();
        }))
        return;
    // Detail rows whose parent column does not exist are left out, once.
    validDetailRows_.clear();
    const int32_t metaRows = upperBound(gudtSpreadData);
    for (int32_t j = 1; j <= metaRows; ++j) {
        const int32_t parent = gudtSpreadData(j).ParentCol;
        if (parent <= 0) continue;
        // Both arrays are later indexed with this same number, so it must lie within both.
        bool exists = parent + kMetaOffset <= gintDisplayColumn.UBound() && parent + kMetaOffset <= glngColumnWidth.UBound();
        if (exists) {
            exists = false;
            // The parent must also appear as the column of some metadata row; a place in the
            // arrays alone is not enough.
            for (int32_t k = 1; k <= metaRows && !exists; ++k) exists = gudtSpreadData(k).ColNr == parent;
        }
        if (exists)
            validDetailRows_.push_back(j);
        else
            shell::LogLine(QStringLiteral("FillSpreadsheet(): metadata row ") + shell::traceNumber(j) + QStringLiteral("has no parent column ")
                           + shell::traceNumber(parent) + QStringLiteral(", its details are left out"));
    }
    for (int32_t i = 0; i <= lastProject(); ++i) {
        const ProjectRecord& p = gudtProjects(i);
        // Projects of type 99 get no row in the grid, whatever their river.
        if (p.Type == 99) continue;
        bool listed = p.RiverID == riverID;
        // For a combination the members start at element 2. Val turns their text into a number, so
        // "12" matches river 12.
        for (int k = 2; k < branches.size() && !listed; ++k) listed = vb::Val(branches[k]) == double(p.RiverID);
        if (!listed) continue;
        ++row;
        if (!fillStep([&] { fillRow(i, row, branches); })) return;
    }
    fillStep([&] {
        g.setRows(row + 1);
        // Without a listed project row still stands above the first data row, so just the headings
        // remain and row 0 becomes the current one.
        g.setRow(row >= kFirstDataRow ? kFirstDataRow : 0);
        // The third column is taken, or the last one when the grid has fewer.
        g.setCol(std::min<int32_t>(3, g.Cols() - 1));
    });
}

// Writes one project into one row. Plain cells come first, then metadata, then details, and the
// colouring last, because the later parts read or extend what the earlier ones wrote.
void Sheet::fillRow(int32_t i, int32_t row, const QStringList& branches)
{
    forms::FlexGrid& g = grid();
    const ProjectRecord& p = gudtProjects(i);
    g.setRow(row);
    // Fills a cell of the current row and clears its picture, since the cell may still carry one
    // from an earlier filling. A negative alignment would leave the alignment as it is.
    auto cell = [&](int32_t logicalColumn, const QString& text, int16_t alignment) {
        g.setCol(display(logicalColumn));
        g.setText(text);
        if (alignment >= 0) g.setCellAlignment(alignment);
        g.setCellPicture(QPixmap());
    };
    g.setTextMatrix(row, display(colState), QString::number(p.State));
    // The project's index is what projectOfRow reads back later. It is the one link from a row to
    // its project that survives sorting.
    g.setTextMatrix(row, display(colID), QString::number(i));
    cell(colCode, p.Code, forms::flexAlignLeftCenter);
    cell(colName, p.Name, forms::flexAlignLeftCenter);
    cell(colTraject, p.Traject, forms::flexAlignLeftCenter);
    // In a combination each project still shows its own river. Only a project that is itself filed
    // under a combination number takes the name from the list.
    const QString river = p.RiverID < 1001 ? gudtRivers(p.RiverID).Name : branches.value(1);
    cell(colRiver, river, forms::flexAlignLeftCenter);
    cell(colKm, KmText(p.BeginKm, p.EndKm, p.Side), forms::flexAlignRightCenter);
    cell(colType, T(gstrTypeDescriptions(p.Type)), forms::flexAlignLeftCenter);
    // The order must be that of the columns from colPhotos to colLandscape, as the loop takes its
    // element by the distance from colPhotos.
    const bool present[4] = {p.NrPhotos >= 1, p.HasContour, p.HasVisualisation, p.HasLandscape};
    for (int32_t l = colPhotos; l <= colLandscape; ++l) {
        g.setCol(display(l));
        g.setCellPictureAlignment(forms::flexAlignCenterCenter);
        g.setCellAlignment(forms::flexAlignCenterCenter);
        setPresencePicture(l, present[l - colPhotos]);
        // The text is more than decoration: RedrawRow and ColourRow take "-" to mean that no
        // picture belongs here, and the blank to mean that one does.
        g.setText(present[l - colPhotos] ? QStringLiteral(" ") : QStringLiteral("-"));
    }
    const int32_t metaRows = upperBound(gudtSpreadData);
    for (int32_t j = 1; j <= metaRows; ++j) {
        const SpreadDataRecord& m = gudtSpreadData(j);
        // Metadata rows without a column of their own have no cell here. They can still appear as
        // details under a parent column.
        if (m.ColNr < 1) continue;
        g.setCol(display(m.ColNr + kMetaOffset));
        // The values are indexed by the metadata row, while the cell is found through that row's
        // ColNr. The two numbers need not be equal.
        const vb::Variant& value = p.MetaValues(j);
        if (value.isNull()) {
            g.setText(QString());
            continue;
        }
        // The format also decides the alignment. Empty or "<" puts the plain value left, "<>" or
        // ">" centres it, and anything else, such as "0.0", is a number format and aligns right.
        const QString format = m.Format.trimmed();
        if (format.isEmpty() || format == QLatin1String("<")) {
            g.setCellAlignment(forms::flexAlignLeftCenter);
            g.setText(vb::CStr(value));
        } else if (format == QLatin1String("<>") || format == QLatin1String(">")) {
            g.setCellAlignment(forms::flexAlignCenterCenter);
            g.setText(vb::CStr(value));
        } else {
            g.setCellAlignment(forms::flexAlignRightCenter);
            g.setText(vb::Format(value, m.Format));
        }
        g.setCellPicture(QPixmap());
        // The signal colour is set or taken back for every value written, so a colour from an
        // earlier filling does not stay.
        const bool signal = !m.SIGNAL_VALUE.isNull() && TestSignalValue(value, m.SIGNAL_VALUE);
        g.setCellForeColor(signal ? glngColours[18] : 0);
    }
    // The details must come after the loop above: they add blanks and a marker to the parent cell,
    // which writing its value would wipe out again.
    FillProjectDetails(i, row);
    UpdateVisualStateSpreadSheet(i);
}

// The presence picture of the current cell (a presence column of the
// current row).
void Sheet::setPresencePicture(int32_t logicalColumn, bool present)
{
    // A column too narrow for a picture gets none. The stored width counts here, not the grid's
    // current one, which MouseMove copies over later.
    if (present && glngColumnWidth(logicalColumn) >= kMinPictureWidth)
        setPicture(presenceImage(logicalColumn));
    else
        grid().setCellPicture(QPixmap());
}

// Shows or hides a row with its presence pictures. A hidden row loses its pictures as well as its
// height, and showing it puts them back where the text is not "-". The current cell is left on
// this row.
void Sheet::RedrawRow(int32_t row, bool visible)
{
    forms::FlexGrid& g = grid();
    g.setRow(row);
    if (visible) g.setRowHeight(row, kRowHeight);
    for (int32_t l = colPhotos; l <= colLandscape; ++l) {
        g.setCol(display(l));
        setPresencePicture(l, visible && g.Text() != QLatin1String("-"));
    }
    if (!visible) g.setRowHeight(row, 0);
}

// Looks the row up by the project's code and stops at the first match. A project that is not
// listed for the current river has no row, and then nothing changes.
void Sheet::UpdateVisualStateSpreadSheet(int32_t project)
{
    if (!gintDisplayColumn.isDimensioned() || gintDisplayColumn.UBound() < colCode) return;
    const QString code = gudtProjects(project).Code;
    forms::FlexGrid& g = grid();
    const int32_t codeCol = display(colCode);
    for (int32_t r = kFirstDataRow; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, codeCol) == code) {
            // The state goes into the cell first, because ColourRow takes it from there and not
            // from the project.
            g.setTextMatrix(r, display(colState), QString::number(gudtProjects(project).State));
            ColourRow(r);
            return;
        }
    }
}

// Gives a row its colour, height and pictures from the state in its own cell. The current cell is
// remembered and put back, as the colouring has to move it about.
void Sheet::ColourRow(int32_t row)
{
    forms::FlexGrid& g = grid();
    const int32_t keptRow = g.Row(), keptCol = g.Col();
    const int32_t state = vb::CLng(vb::Val(g.TextMatrix(row, display(colState))));
    const bool hideUnselected = window_.chkOnlySelected->isChecked();
    int32_t colour = 0, height = kRowHeight;
    if (state == kStateActive) {
        colour = glngColours[15];
        const QString code = g.TextMatrix(row, display(colCode));
        // The first group with a colour of its own that contains this code decides, and later
        // groups are not looked at.
        for (int n = 1; n <= kGroupCount; ++n) {
            const GroupRecord& group = gudtGroups[size_t(n)];
            if (group.SeparateColour && group.ProjectCodes && KeyExistsInCollection(code, *group.ProjectCodes)) {
                colour = glngColours[16];
                break;
            }
        }
    } else {
        colour = state == kStateBlocked ? glngColours[17] : glngColours[14];
        // With the filter on, every row that is not active is hidden, blocked ones included.
        height = hideUnselected ? 0 : kRowHeight;
    }
    const int32_t last = g.Cols() - 1;
    g.setRow(row);
    if (state == kStateActive || state == kStateBlocked) {
        g.setCol(1);
        // setCol begins the range and setColSel ends it, in that order, and the colour then
        // applies to the whole range from column 1 to the last.
        g.setColSel(last);
        g.setCellBackColor(colour);
    } else {
        g.setCol(1);
        // For a project that is neither active nor blocked the fixed columns keep the heading
        // colour, and just the columns after them take the row's colour. The minimum guards a grid
        // that has fewer columns.
        g.setColSel(std::min<int32_t>(kFixedColumns - 1, last));
        g.setCellBackColor(g.BackColorFixed());
        if (last >= kFixedColumns) {
            g.setCol(kFixedColumns);
            g.setColSel(last);
            g.setCellBackColor(colour);
        }
    }
    g.setRowHeight(row, height);
    if (height > 0) {
        for (int32_t l = colPhotos; l <= colLandscape; ++l) {
            g.setCol(display(l));
            // Pictures are put back only where the text says there is something to show and the
            // column has room for it.
            if (g.Text() != QLatin1String("-") && glngColumnWidth(l) >= kMinPictureWidth) setPicture(presenceImage(l));
        }
    }
    g.setCol(keptCol);
    g.setRow(keptRow);
}

// ---- cell details ------------------------------------------------------------------------------

void Sheet::FillProjectDetails(int32_t project, int32_t row)
{
    const QString routine = QStringLiteral("FillProjectDetails");
    forms::FlexGrid& g = grid();
    // The list was checked by fill(), so the parent's place can be looked up here without another
    // test.
    for (int32_t j : validDetailRows_) {
        const int32_t parent = gudtSpreadData(j).ParentCol;
        // The detail is filed before its cell is marked. When a part fails and is not passed over,
        // the remaining details of this project are left out.
        if (!shell::runReported(routine, [&] { AddCellDetail(project, parent, j); })) return;
        const bool ok = shell::runReported(routine, [&] {
            g.setRow(row);
            g.setCol(display(parent + kMetaOffset));
            // Trimming first keeps the blanks at five however many details share the parent. They
            // hold right-aligned text clear of the marker at the right edge.
            g.setText(g.Text().trimmed() + QStringLiteral("     "));
            g.setCellPictureAlignment(forms::flexAlignRightCenter);
        });
        if (!ok) return;
        const bool marked = shell::runReported(routine, [&] {
            if (glngColumnWidth(parent + kMetaOffset) > kMinPictureWidth - 1)
                setPicture(imgDetail);
            else
                g.setCellPicture(QPixmap());
        });
        if (!marked) return;
    }
}

// The first detail creates the list for its project and parent, and later ones follow in metadata
// order, which is the order the details window shows. A null value becomes an empty text.
void Sheet::AddCellDetail(int32_t project, int32_t parentColumn, int32_t metaRow)
{
    const SpreadDataRecord& m = gudtSpreadData(metaRow);
    const vb::Variant& value = gudtProjects(project).MetaValues(metaRow);
    details_[{project, parentColumn}].push_back(
        {T(m.Descript), m.Unit, value.isNull() ? QString() : vb::Format(value, m.Format)});
}

void Sheet::openDetails(float x, float y, int32_t row, int32_t displayColumn)
{
    forms::FlexGrid& g = grid();
    const int32_t colNr = logical(displayColumn) - kMetaOffset;
    auto* w = new frmDetails(&window_);
    w->Load();
    subInitToolTip(*w, *w->grdDetails);
    g.setRow(row);
    g.setCol(displayColumn);
    // The tag holds the row and the metadata column, for example 9 and 4 with a comma between.
    // MouseUp reads it back to find the pressed marker again.
    g.setTag(vb::Str(row) + QStringLiteral(",") + vb::Str(colNr));
    setPicture(imgDetailPressed);
    const int32_t width = forms::Width(w);
    // The window is centred on the pointer when its right half still fits. With a width of 4000 in
    // a main window of 12000, x = 9000 gives left 7000, while at x = 11000 the right half would
    // end at 13000, so the whole width goes to the left and left is 7000 again.
    if (x + width / 2.0 <= forms::Width(&window_))
        forms::setLeft(w, int32_t(x - width / 2.0));
    else
        forms::setLeft(w, int32_t(x - width));
    // This call sizes the window to its contents, so it has to run before the geometry is fitted
    // to the screen below.
    ShowCellDetails(*w, row, colNr);
    // 1440 twips are one inch, which puts the window below the cell that was pressed.
    forms::setTop(w, int32_t(y + 1440));
    w->setCaption(forms::App().Title() + QStringLiteral(" - ") + T(QStringLiteral("details voor project")) + QStringLiteral(" ")
                  + g.TextMatrix(row, display(colCode)));
    w->Show(forms::vbModeless);
    // Moved, at its size, with its whole frame onto the available area of
    // the screen it lies on: a cell near the screen's bottom or right edge
    // puts it beyond. By the frame it has or, before the window manager has
    // framed it, the one it will get; the form's frame keeper fits the
    // window again once its real frame is known.
    w->setGeometry(forms::keptOnScreen(w->geometry(), forms::expectedFrame(w), false));
    w->raise();
    lastDetails_ = w;
}

// Fills the details window and then fits its columns, height and width to the texts. The records
// come first, then the title, so that the title can still widen the first column.
void Sheet::ShowCellDetails(frmDetails& window, int32_t row, int32_t colNr)
{
    forms::FlexGrid& d = *window.grdDetails;
    const std::vector<DetailRecord>& records = CellDetails(projectOfRow(row), colNr);
    const QFontMetrics metrics(window.font());
    auto fit = [&](int32_t column, const QString& text) {
        // Columns grow with their widest text plus 500 twips and do not shrink below the width
        // they had.
        const int32_t needed = forms::pixelsToTwipsX(metrics.horizontalAdvance(text)) + 500;
        if (needed > d.ColWidth(column)) d.setColWidth(column, needed);
    };
    if (d.Cols() < 3) d.setCols(3);
    // Row 0 is kept for the title, which is written after the records.
    int32_t recordRow = 1;
    for (const DetailRecord& r : records) {
        if (recordRow >= d.Rows()) d.setRows(recordRow + 1);
        const QString fields[3] = {r.description, r.unit, r.value};
        for (int32_t c = 0; c < 3; ++c) {
            d.setTextMatrix(recordRow, c, fields[c]);
            fit(c, fields[c]);
        }
        ++recordRow;
        if (recordRow >= d.Rows()) d.setRows(recordRow + 1);
    }
    const int32_t n = int32_t(records.size());
    // The frame, Height less ScaleHeight, is added to one row for the title and one for each
    // record, so three records give four rows.
    forms::setHeight(&window, forms::Height(&window) - forms::ScaleHeight(&window) + d.RowHeight(0) * (n + 1));
    // The title row: the column's heading, measured with the rest.
    QString title;
    const int32_t metaRows = upperBound(gudtSpreadData);
    for (int32_t j = 1; j <= metaRows; ++j)
        if (gudtSpreadData(j).ColNr == colNr) {
            // The heading is translated with its bars still in, since they are part of the text to
            // look up. They turn into blanks afterwards.
            title = T(gudtSpreadData(j).TabHdr).replace(QLatin1Char('|'), QLatin1Char(' '));
            break;
        }
    d.setTextMatrix(0, 0, T(QStringLiteral("Details")) + QStringLiteral(" ") + title);
    fit(0, d.TextMatrix(0, 0));
    const int32_t gridWidth = d.ColWidth(0) + d.ColWidth(1) + d.ColWidth(2);
    forms::setWidth(&window, gridWidth + 100);
    // The grid takes the window's inner height, so this must follow the sizing of the window.
    forms::Move(&d, 0, 0, gridWidth, forms::ScaleHeight(&window));
}

// ---- the user's actions -----------------------------------------------------------------------

void Sheet::switchProjectInRow(int32_t row)
{
    // A row not shown (hidden by "only selected") switches nothing: the
    // current row stays on a measure once the filter hides it, and a key
    // would switch it, or the hidden rows it moves through, unseen.
    if (grid().RowHeight(row) <= 0) return;
    // Heading rows and rows without a valid ID give -1 and switch nothing.
    const int32_t project = projectOfRow(row);
    if (project < 0) return;
    RedrawOff quiet(grid());
    // The state changes first, since the recomputation for the current river has to work with the
    // new selection.
    ChangeProjectState(project);
    window_.RecalcAlt(gintCurrentRiver);
}

void Sheet::KeyPress(int16_t keyAscii)
{
    if (!ready()) return;
    // 32 is the space bar. Other keys, and a current row among the headings, are left alone.
    if (keyAscii != 32 || grid().Row() < kFirstDataRow) return;
    switchProjectInRow(grid().Row());
}

void Sheet::showPopup()
{
    ++popupCount_;
    // The items' own captions, in the current language (items 2 to 5 were
    // prepared by the press).
    const std::pair<int, const char*> own[] = {{0, "Sorteer &Oplopend"}, {1, "Sorteer &Aflopend"}, {6, "&Verberg kolom"}};
    for (const auto& [i, caption] : own) window_.mnuPopup(i)->setText(T(QString::fromUtf8(caption)));
    // popup() returns at once and the choice arrives later through the triggered signal. By then
    // mouse and pointer may be elsewhere, which is why the pressed column and project are stored
    // beforehand.
    if (auto* menu = window_.findChild<QMenu*>(QStringLiteral("mnuPopupMenu"))) menu->popup(QCursor::pos());
}

// Prepares the popup for the place that was pressed, then acts on the button. Headings offer only
// sorting and hiding, while a project's row also offers its media.
void Sheet::MouseDown(int16_t button, int16_t shift, float x, float y)
{
    (void)shift;
    if (!ready()) return; // nothing read yet
    forms::FlexGrid& g = grid();
    const int32_t col = g.MouseCol(), row = g.MouseRow();
    // Kept for the menu, whose sort and hide items work on the column pressed here.
    mlngPopupColumn = col;
    const int32_t lg = logical(col);
    const bool detail = isDetailCell(row, col);
    if (row >= 0 && row < kFirstDataRow) {
        const char* captions[] = {"Project &Info", "Luchtfoto", "Visualisaties", "Landschapsbeelden"};
        for (int i = 2; i <= 5; ++i) {
            window_.mnuPopup(i)->setText(T(QString::fromUtf8(captions[i - 2])));
            window_.mnuPopup(i)->setVisible(false);
        }
        // The headings belong to no project, so "-1" replaces the code left by an earlier press.
        window_.mstrPopupProject = QStringLiteral("-1");
    } else if (detail) {
        openDetails(x, y, row, col);
    } else if (row >= kFirstDataRow && row < g.Rows()) {
        const QString code = g.TextMatrix(row, display(colCode));
        window_.mstrPopupProject = code;
        const int32_t p = GetProjectIndex(code);
        const char* formats[] = {"Foto(s) van '%1'", "Luchtfoto van %1", "Visualisaties van %1", "Landschapsbeelden van %1"};
        for (int i = 2; i <= 5; ++i) {
            QAction* item = window_.mnuPopup(i);
            item->setText(shell::LangFormat(T(QString::fromUtf8(formats[i - 2])), {code}));
            item->setVisible(true);
            // An item is enabled only if the project has that kind of media. A code that finds no
            // project leaves all four disabled.
            bool enabled = false;
            if (p >= 0) {
                const ProjectRecord& r = gudtProjects(p);
                enabled = i == 2 ? r.NrPhotos >= 1 : i == 3 ? r.HasContour : i == 4 ? r.HasVisualisation : r.HasLandscape;
            }
            item->setEnabled(enabled);
        }
    } else {
        return; // beyond the rows: nothing, not even the popup
    }
    // Any button other than 1 opens the menu and does nothing else to the row.
    if (button != 1) {
        showPopup();
        return;
    }
    // With button 1 the headings open the menu, a presence cell opens its media at the first
    // press, and other cells switch the project. A detail cell has opened its window already and
    // must not switch as well.
    if (row < kFirstDataRow)
        showPopup();
    else if (isPresenceColumn(lg))
        DblClick();
    else if (!detail)
        switchProjectInRow(row);
}

void Sheet::DblClick()
{
    if (!ready()) return;
    // A double click on a presence cell arrives as a press and a DblClick, both of which lead
    // here. A call that comes in while another is still busy is dropped.
    if (gblnMediaBusy) return;
    gblnMediaBusy = true;
    // Clears the flag on every way out, errors included. It stands after the test above, so a
    // dropped call does not clear the flag of the one still at work.
    struct Clear {
        ~Clear() { gblnMediaBusy = false; }
    } clear;
    forms::FlexGrid& g = grid();
    const int32_t row = g.MouseRow(), lg = logical(g.MouseCol());
    if (row < kFirstDataRow || row >= g.Rows()) return;
    forms::BusyPointer busy;
    openMedia(lg, g.TextMatrix(row, display(colCode)));
}

void Sheet::openMedia(int32_t logicalColumn, const QString& code)
{
    SheetLink& link = sheetLink();
    switch (logicalColumn) {
    case colPhotos: {
        const int32_t p = GetProjectIndex(code);
        // A project without photos is passed over silently. The message is for one that should
        // have them but for which none could be loaded.
        if (p < 0 || gudtProjects(p).NrPhotos <= 0) return;
        if (link.LoadProjectPhotos(code) < 1)
            forms::MsgBox(T(QStringLiteral("Geen foto's voor project aanwezig")), forms::vbExclamation, shell::programTitle());
        else
            link.ShowPhotos();
        break;
    }
    case colAerial: link.ShowAerialPhoto(code); break;
    case colVisualisation: link.ShowVisualisation(code); break;
    case colLandscape: link.ShowLandscape(code); break;
    default: break;
    }
}

void Sheet::mnuPopup_Click(int index)
{
    forms::FlexGrid& g = grid();
    SheetLink& link = sheetLink();
    switch (index) {
    case 0:
    case 1: {
        if (mlngPopupColumn < 0 || mlngPopupColumn >= g.Cols()) return;
        // The sort works on the current column, so the pressed one is made current first.
        g.setCol(mlngPopupColumn);
        // Heading row 5 holds the unit. Columns with "[oordeel]" or "[+/-]" are sorted as text,
        // and the others by the grid's generic order.
        const QString unit = g.TextMatrix(5, mlngPopupColumn);
        const bool text = unit == QLatin1String("[oordeel]") || unit == QLatin1String("[+/-]");
        if (text)
            g.setSort(index == 0 ? forms::flexSortStringAscending : forms::flexSortStringDescending);
        else
            g.setSort(index == 0 ? forms::flexSortGenericAscending : forms::flexSortGenericDescending);
        break;
    }
    case 2:
        if (link.LoadProjectPhotos(window_.mstrPopupProject) < 1)
            forms::MsgBox(T(QStringLiteral("Geen foto's voor project aanwezig")), forms::vbExclamation, shell::programTitle());
        else
            link.ShowPhotos();
        break;
    case 3: link.ShowAerialPhoto(window_.mstrPopupProject); break;
    case 4: link.ShowVisualisation(window_.mstrPopupProject); break;
    case 5: link.ShowLandscape(window_.mstrPopupProject); break;
    case 6:
        // Only the grid's width becomes 0 here. The stored width follows when the pointer next
        // moves over the headings and MouseMove copies the widths.
        if (mlngPopupColumn >= 0 && mlngPopupColumn < g.Cols()) g.setColWidth(mlngPopupColumn, 0);
        break;
    default: break;
    }
}

void Sheet::MouseMove(int16_t button, int16_t shift, float x, float y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
    if (!ready()) return; // nothing read yet
    forms::FlexGrid& g = grid();
    const int32_t row = g.MouseRow();
    // Over a project's row the status panels show its group or, without a group, its code and
    // name. Nothing in the grid itself changes.
    if (row >= kFirstDataRow && row < g.Rows()) {
        const QString code = g.TextMatrix(row, display(colCode));
        const int32_t p = GetProjectIndex(code);
        if (p < 0) return;
        const QString group = gudtProjects(p).GroupCode;
        const QString text = group.isEmpty()
            ? QStringLiteral("  ") + LabelWithValue(code, g.TextMatrix(row, display(colName))) + QStringLiteral("  ")
            : QStringLiteral("  ") + T(QStringLiteral("Groep : ")) + group + QStringLiteral("  ");
        window_.UpdateProjectValuePanel(code);
        window_.setPanelText(1, text);
        return;
    }
    window_.setPanelText(2, QString());
    bool changed = false;
    // Off the project rows, the widths the user may have dragged are taken over into the array by
    // logical column.
    for (int32_t col = 2; col < g.Cols(); ++col) {
        const int32_t lg = logical(col);
        if (lg < 0 || lg > glngColumnWidth.UBound()) continue;
        const int32_t width = g.ColWidth(col);
        // Compared before the stored width is overwritten on the next line. Only crossing
        // kMinPictureWidth counts, since just then a picture has to appear or go.
        if (isPresenceColumn(lg) && (width >= kMinPictureWidth) != (glngColumnWidth(lg) >= kMinPictureWidth)) changed = true;
        glngColumnWidth(lg) = width;
    }
    // Running the filter again redraws each row, and this puts in or removes the pictures by the
    // new widths.
    if (changed) chkOnlySelected_Click();
    window_.setPanelText(1, QString());
}

void Sheet::MouseUp(int16_t button, int16_t shift, float x, float y)
{
    (void)button;
    (void)shift;
    (void)x;
    (void)y;
    if (!ready()) return; // nothing read yet
    forms::FlexGrid& g = grid();
    const int32_t keptRow = g.Row(), keptCol = g.Col();
    const int32_t row = g.MouseRow(), col = g.MouseCol();
    if (row < 0 || row >= g.Rows() || col < 0 || col >= g.Cols()) return;
    g.setRow(row);
    g.setCol(col);
    const QString tag = g.Tag();
    const auto comma = tag.indexOf(QLatin1Char(','));
    // A tag with a comma was left by openDetails. The pressed marker it points to goes back to
    // normal even if the pointer has moved to another cell since.
    if (comma > 0) {
        const int32_t r = vb::CLng(vb::Val(tag.left(comma)));
        const int32_t k = vb::CLng(vb::Val(tag.mid(comma + 1)));
        // The grid may have been refilled since the press, so row, details and column are checked
        // again before the cell is touched.
        if (r < g.Rows() && hasDetails(projectOfRow(r), k) && k + kMetaOffset <= gintDisplayColumn.UBound()) {
            g.setRow(r);
            g.setCol(display(k + kMetaOffset));
            setPicture(imgDetail);
        }
    }
    if (logical(col) >= 12 && row >= kFirstDataRow && hasDetails(projectOfRow(row), logical(col) - kMetaOffset)) {
        g.setRow(row);
        g.setCol(col);
        setPicture(imgDetail);
    }
    // The current cell goes back to where it was, as the space bar acts on the current row.
    g.setRow(keptRow);
    g.setCol(keptCol);
}

void Sheet::GotFocus()
{
    forms::FlexGrid& g = grid();
    // Moves the current row off the top headings, or back from beyond the end, to the first
    // project. With no project row it becomes 0.
    if (g.Row() == 0 || g.Row() == 1 || g.Row() >= g.Rows()) g.setRow(g.Rows() >= kFirstDataRow + 1 ? kFirstDataRow : 0);
}

void Sheet::DragOver(float y) { window_.SetSplitFromDrag(float(forms::Top(&grid())), y); }

void Sheet::chkOnlySelected_Click()
{
    forms::FlexGrid& g = grid();
    const bool showAll = !window_.chkOnlySelected->isChecked();
    HiddenWhile hidden(g);
    // Lets the hiding take effect on the screen before the rows are worked through one by one.
    forms::DoEvents();
    {
        RedrawOff quiet(g);
        for (int32_t r = kFirstDataRow; r < g.Rows(); ++r) {
            if (showAll) {
                RedrawRow(r, true);
            } else {
                // The state the row is drawn with (its STATE cell): the
                // partition computation switches its projects without
                // redrawing their rows, and a row drawn as not selected must
                // not show among the selected ones.
                const int32_t p = GetProjectIndex(g.TextMatrix(r, display(colCode)));
                RedrawRow(r, p >= 0 && vb::CLng(vb::Val(g.TextMatrix(r, display(colState)))) == kStateActive);
            }
        }
    }
    forms::DoEvents();
}

void Sheet::cmdResetSelection_Click()
{
    forms::FlexGrid& g = grid();
    bool changed = false;
    // Under "ZRV" the partitions are the partition computation's, not the
    // user's: switched off here they would be switched on again by the
    // recomputation, and the cost total would lose a cost it never held.
    const bool partitionsComputed = gstrRefID == QLatin1String("ZRV");
    {
        RedrawOff quiet(g);
        for (int32_t r = kFirstDataRow; r < g.Rows(); ++r) {
            const QString code = g.TextMatrix(r, display(colCode));
            // The project with this code is left out of the reset and keeps its state.
            if (code == QLatin1String("P2plusZonRuw")) continue;
            if (partitionsComputed && isPartitionProject(code)) continue;
            const int32_t p = GetProjectIndex(code);
            // ChangeProjectState turns a state over, so calling it for a project that is not
            // active would switch that one on.
            if (p < 0 || gudtProjects(p).State != kStateActive) continue;
            const int32_t project = projectOfRow(r);
            if (project < 0) continue;
            ChangeProjectState(project);
            changed = true;
        }
        // One recomputation after the whole loop serves all changes, and none is made when nothing
        // was selected.
        if (changed) window_.RecalcAlt(gintCurrentRiver);
    }
    if (changed) {
        // Painting waits until the block above has turned the grid's redrawing on again. The chart
        // may not exist yet, hence the test.
        window_.update();
        if (window_.objChart) window_.objChart->update();
        g.Refresh();
    }
}

void Sheet::mnuSpreadOptions_Click(int index)
{
    switch (index) {
    case 0: break; // the item's check mark is the setting; the click turned it over
    case 1: window_.SaveColumnSettings(); break;
    case 3: {
        // The pointer and the hidden grid are restored when this case's block ends, so the user
        // sees the finished grid and not the steps.
        forms::BusyPointer busy;
        HiddenWhile hidden(grid());
        if (gintDisplayColumn.isDimensioned())
            for (int32_t i = 0; i <= gintDisplayColumn.UBound(); ++i) {
                // Both directions are reset together, each column to its own number. Changing one
                // array alone would break the translation between them.
                gintDisplayColumn(i) = i;
                glngLogicalColumn(i) = i;
            }
        // Widths, captions and cells follow the reset order, as they are placed through the column
        // arrays. The filling comes last and draws its pictures by the default widths.
        window_.SetDefaultColumnWidths();
        subSpreadCaptions();
        FillSpreadsheet(gintCurrentRiver);
        break;
    }
    case 5: sheetLink().ShowColumnSettings(); break;
    default: break;
    }
}

} // namespace measures
