/*
 * Lets the user mark stored alternatives and turns the marked ones into a score table in a second
 * window. List and values share one data record, in which list row i stands for alternative i + 1.
 * The entry functions set the scope first, then HasAlternatives loads the window and refreshes a
 * stale list before it is shown modally. OK copies the selection into the record, reads the
 * project codes, hides the window and computes into the other window's grid; header and title
 * follow, and only a successful run is shown. The listOkay_ flag decides when the list is read
 * again.
 */
#include "main/score/frmAltScore.h"

#include "main/score/frmScoreTable.h"
#include "main/report/ReportScope.h"
#include "main/report/ReportTrace.h"
#include "main/report/ReportWindows.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Application.h"
#include "forms/FlexGrid.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using shell::LangFormat;
using shell::TranslateStr;

frmAltScore::frmAltScore(QWidget* parent) : forms::Form(QStringLiteral("frmAltScore"), parent)
{
    // Only the texts set in code are translated.
    setTranslatable(false);
    setBorderStyle(forms::vbFixedDialog);
    setCaption(QStringLiteral("Selecteer alternatieven"));
    lblAltern = new QLabel(QStringLiteral("Selecteer alternatieven voor plaatsing in de score tabel:"), this);
    lblAltern->setObjectName(QStringLiteral("lblAltern"));
    lstAltern = new QListWidget(this);
    lstAltern->setObjectName(QStringLiteral("lstAltern"));
    lstAltern->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdSelect = new QPushButton(QStringLiteral("&Selecteer alles"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // The Tag holds what the next click does: "0" selects every row, anything else clears the
    // selection.
    cmdSelect->setProperty("Tag", QStringLiteral("0"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleer"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    forms::Move(lblAltern, 240, 300, 4755, 255);
    forms::Move(lstAltern, 180, 660, 4815, 1635);
    forms::Move(cmdSelect, 180, 2460, 1455, 375);
    forms::Move(cmdCancel, 2520, 2460, 1215, 375);
    forms::Move(cmdOK, 3780, 2460, 1215, 375);
    // Must follow the moves above, because the widths set there are the lower bounds for the
    // fitted ones.
    fitToTexts();
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    forms::on(cmdSelect, &QPushButton::clicked, QStringLiteral("cmdSelect_Click"), [this] { cmdSelect_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Hide(); });
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
}

// The label and buttons read whole in the desktop's font (the design
// widths assume a narrower one): where they need more room than designed,
// the window, the list and the label widen, and the buttons keep their
// places against the list's edges.
void frmAltScore::fitToTexts()
{
    // A button's size hint follows the text it holds, so each text is set in turn and measured.
    // The result is never below the present width, and the button's own text is put back at the
    // end.
    auto needed = [](QPushButton* b, const QStringList& texts) {
        const QString kept = b->text();
        int32_t widest = forms::Width(b);
        for (const QString& t : texts) {
            b->setText(t);
            widest = std::max(widest, forms::pixelsToTwipsX(b->sizeHint().width()));
        }
        b->setText(kept);
        return widest;
    };
    // The caption of this button switches at run time, so both translations are measured;
    // otherwise the longer one could be cut off after a click.
    const int32_t select = needed(cmdSelect, {cmdSelect->text(), TranslateStr(QStringLiteral("&Selecteer alles")),
                                              TranslateStr(QStringLiteral("&Selecteer niets"))});
    const int32_t cancel = needed(cmdCancel, {cmdCancel->text()});
    const int32_t ok = needed(cmdOK, {cmdOK->text()});
    const int32_t label = forms::pixelsToTwipsX(lblAltern->fontMetrics().horizontalAdvance(lblAltern->text()) + 4);
    // The designed right edge of the list and the buttons is 4995.
    const int32_t right = std::max({4995, 240 + label, 180 + select + 240 + cancel + 45 + ok});
    // With the designed widths the buttons need 180 + 1455 + 240 + 1215 + 45 + 1215 = 4350, so the
    // edge stays at 4995 and OK and Cancel land on their designed 3780 and 2520. Were the select
    // button 2400 wide, the sum would be 5295: OK then starts at 4080 and Cancel at 2820, still
    // 240 to the right of the select button.
    forms::Move(lblAltern, 240, 300, right - 240, 255);
    forms::Move(lstAltern, 180, 660, right - 180, 1635);
    forms::Move(cmdSelect, 180, 2460, select, 375);
    forms::Move(cmdOK, right - ok, 2460, ok, 375);
    forms::Move(cmdCancel, right - ok - 45 - cancel, 2460, cancel, 375);
    // The window ends 180 beyond the right edge, the same margin as at the left of the list. The
    // height is fixed, since only widths depend on the texts.
    setFixedSize(forms::twipsToPixelsX(right + 180), forms::twipsToPixelsY(2940));
}

void frmAltScore::Form_Load() { listOkay_ = FillAlternativesList(); }

// Catches a list marked stale, or one that came back empty, while the window was already loaded.
void frmAltScore::Form_Activate()
{
    if (!listOkay_) listOkay_ = FillAlternativesList();
}

// A window not yet loaded relies on Load to fill the list through Form_Load, so the fill here is
// only for a loaded window with a stale list. That way the database is not read twice in a row.
bool frmAltScore::HasAlternatives()
{
    if (!IsLoaded())
        Load();
    else if (!listOkay_)
        listOkay_ = FillAlternativesList();
    if (listOkay_) return true;
    // Said once, by whoever opens the window, which then stays closed: an
    // empty list with OK greyed out leaves nothing to do but cancel.
    forms::MsgBox(TranslateStr(QStringLiteral("Geen alternatieven aanwezig in de database.")), forms::vbExclamation,
                  shell::programTitle());
    return false;
}

// Rebuilds the list in the order of the data record, which GetProjectsInAlternative relies on to
// match rows with alternatives. Clearing the list also drops the user's selection. With no
// alternatives OK is disabled and false is returned, so the next activation tries again.
bool frmAltScore::FillAlternativesList()
{
    bool any = false;
    {
        forms::BusyPointer busy;
        lstAltern->clear();
        score::FillAlternatives(data);
        for (int32_t k = 1; k <= data.count(); ++k) lstAltern->addItem(data.gudtAlternatives(k).Name);
        any = data.count() > 0;
    }
    cmdOK->setEnabled(any);
    return any;
}

// Reads the Tag, applies it to all rows and then flips Tag and caption together. The first click
// finds "0", selects everything and leaves "1" with the caption for selecting nothing.
void frmAltScore::cmdSelect_Click()
{
    const bool selectAll = vb::Val(cmdSelect->property("Tag").toString()) == 0;
    for (int i = 0; i < lstAltern->count(); ++i) lstAltern->item(i)->setSelected(selectAll);
    cmdSelect->setProperty("Tag", selectAll ? QStringLiteral("1") : QStringLiteral("0"));
    cmdSelect->setText(TranslateStr(selectAll ? QStringLiteral("&Selecteer niets") : QStringLiteral("&Selecteer alles")));
}

// Carries the selection from the list into the data record and returns whether anything was
// selected. On the way it finds the highest selected AltID, which it hands to ReadProjectLists.
bool frmAltScore::GetProjectsInAlternative()
{
    forms::BusyPointer busy;
    report::traceEmpty();
    report::trace({QStringLiteral("GetProjectsInAlternative: get projects in alternatives.")});
    bool any = false;
    int32_t largest = 0;
    // The second condition keeps the 1-based index i + 1 within the record, should the list hold
    // more rows than it.
    for (int i = 0; i < lstAltern->count() && i + 1 <= data.count(); ++i) {
        score::AlternativeRecord& a = data.gudtAlternatives(i + 1);
        // Written for unselected rows too, so that a mark from an earlier run does not stay
        // behind.
        a.Selected = lstAltern->item(i)->isSelected();
        if (!a.Selected) continue;
        any = true;
        largest = std::max(largest, a.AltID);
        // The box only informs: the loop goes on with this alternative still selected.
        if (a.AltID == glngAltID && gblnAltChanged)
            forms::MsgBox(LangFormat(TranslateStr(QStringLiteral(
                                         "Het huidige alternatief is veranderd sinds het werd opgeslagen in de "
                                         "database.%1In de score tabel wordt de versie uit de database gebruikt!")),
                                     {QStringLiteral("\r\n")}),
                          forms::vbExclamation, shell::programTitle());
    }
    // With nothing selected the highest id is still 0, so false goes back and no project codes are
    // read.
    if (largest < 1) return any;
    score::ReadProjectLists(data, largest);
    return true;
}

// Values go into this window's record, while the table is built straight in the grid of the
// score-table window, which is created here if it does not exist yet.
bool frmAltScore::GetScoreData(int32_t reportType, int32_t areaID)
{
    return score::GetScoreData(data, *ScoreTableWindow().grdScoreTable, reportType, areaID,
                               report::reportWindows().detailsRequested());
}

bool frmAltScore::InitScoreTable() { return score::InitScoreTable(data, *ScoreTableWindow().grdScoreTable); }

void frmAltScore::cmdOK_Click()
{
    if (!GetProjectsInAlternative()) {
        forms::MsgBox(TranslateStr(QStringLiteral("Geen alternatieven geselecteerd.")), forms::vbInformation,
                      TranslateStr(QStringLiteral("Score tabel")));
        return;
    }
    bool ok = false;
    bool refused = false;
    score::ScoreTitle title;
    {
        // The busy pointer lasts only for this block, so it is gone before a message box or the
        // table window waits for the user.
        forms::BusyPointer busy;
        Hide();
        // A table whose computation was refused, aborted or given up is
        // not shown: its columns would hold nothing or half the values.
        ok = GetScoreData(reportType_, areaID_);
        InitScoreTable();
        const double qmax = score::ScoreQmax();
        // A branch id above the last single branch has no title here; the title stays empty and
        // the warning follows after the block.
        refused = reportType_ == report::BRANCH && areaID_ > report::kLastSingleBranchID;
        if (!refused) title = score::MakeScoreTitle(reportType_, areaID_, qmax);
    }
    frmScoreTable& table = ScoreTableWindow();
    if (refused) {
        forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !")),
                                 {QStringLiteral("ShowScore")}),
                      forms::vbExclamation, shell::programTitle());
        // The other ways out leave the builder merely hidden or still open; this one unloads it.
        Unload();
        return;
    }
    if (!ok) return;
    table.Load();
    // A report type without a title gives an empty text, and the label then keeps what it has.
    if (!title.text.isEmpty()) table.lblHeader->setText(title.text);
    if (title.showCurrent) {
        // Column 2 holds the base values and has width 0 after InitScoreTable. It is opened only
        // when the title asks for it, and the table is then fitted again because a column width
        // has changed.
        table.grdScoreTable->setColWidth(2, 1300);
        score::FitScoreTable(*table.grdScoreTable);
    }
    table.Show(forms::vbModal);
}

frmAltScore& AltScoreWindow() { return forms::defaultInstance<frmAltScore>(); }

namespace score {

void ShowScoreDialog(int32_t reportType, int32_t areaID)
{
    // The area has to be set before the builder opens: the window is modal, so the call below
    // returns only after the user is done with it.
    AltScoreWindow().setAreaID(areaID);
    ShowScoreBuilder(reportType);
}

void ShowScoreBuilder(int32_t reportType)
{
    frmAltScore& w = AltScoreWindow();
    w.setReportType(reportType);
    if (w.HasAlternatives()) w.Show(forms::vbModal);
}

// Only marks the list as stale. The reading waits until the builder is next opened or activated,
// so several changes in a row cost one read.
void AlternativesChanged() { AltScoreWindow().setListOkay(false); }

} // namespace score
