/*
 * Lets the user pick one or several texts from an array and hands back the array's own indices.
 * Register only stores the request; Form_Load shows and fills one of two lists, OK gathers the
 * selected entries into chosen_, and GetSelectedItems copies them out. Unloading clears chosen_,
 * so the result has to be fetched while the hidden window is still loaded.
 */
#include "map/dialogs/frmListSelection.h"

#include "map/controls/Shared.h"

#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QListWidget>
#include <QPushButton>

namespace ovnmdlg {

namespace {

// Both lists get the same rectangle, so just one of them may be visible at a time.
QListWidget* choiceList(QWidget* parent, const char* name, QAbstractItemView::SelectionMode mode)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(mode);
    forms::Move(list, 120, 60, 5415, 2595);
    return list;
}

} // namespace

frmListSelection::frmListSelection(QWidget* parent) : DialogWindow(QStringLiteral("frmListSelection"), parent)
{
    setCaption(QStringLiteral("Select Layer"));
    setClientSizeTwips(5670, 3210);
    lstSingleSelect = choiceList(this, "lstSingleSelect", QAbstractItemView::SingleSelection);
    // Several entries: a click turns an entry on or off, Shift and Ctrl as
    // usual.
    lstMultiSelect = choiceList(this, "lstMultiSelect", QAbstractItemView::ExtendedSelection);
    lstMultiSelect->hide();
    makeOkCancel(2880, 4260, 2760, 1275, 375);
    // A double click goes through cmdOK_Click, so it asks the confirmation question just as the
    // button does.
    for (QListWidget* list : {lstSingleSelect, lstMultiSelect})
        forms::on(list, &QListWidget::itemDoubleClicked, list->objectName() + QStringLiteral("_DblClick"),
                  [this] { cmdOK_Click(); });
}

frmListSelection::~frmListSelection() = default;

void frmListSelection::Register(const vb::Array<QString>& Selection, bool Multiselect, int32_t ListIndex,
                                bool AskConfirmation, const QString& ConfirmationQuestion, const QString& Caption)
{
    items_ = Selection;
    multiple_ = Multiselect;
    startPosition_ = ListIndex;
    ask_ = AskConfirmation;
    question_ = ConfirmationQuestion;
    caption_ = Caption;
}

// Loading and OK both get their list here, so the one filled is also the one read.
QListWidget* frmListSelection::shownList() const { return multiple_ ? lstMultiSelect : lstSingleSelect; }

void frmListSelection::disableChoice()
{
    lstSingleSelect->setEnabled(false);
    lstMultiSelect->setEnabled(false);
    cmdOK->setEnabled(false);
}

void frmListSelection::Form_Load()
{
    startLoad(QStringLiteral("_HelpMapListSelection"));
    setCaption(caption_);
    lstMultiSelect->setVisible(multiple_);
    lstSingleSelect->setVisible(!multiple_);
    // Whatever goes wrong (an array never dimensioned, a start position the
    // list refuses) leaves only Cancel.
    ovnmctrl::passOverErrors(
        [&] {
            QListWidget* list = shownList();
            FillList(list);
            if (list->count() == 0) {
                disableChoice();
                return;
            }
            // Raised inside passOverErrors, so a negative start position ends in the same handler
            // as an array that cannot be read.
            if (startPosition_ < 0) vb::raise(vb::err::InvalidPropertyValue, Name());
            if (startPosition_ == 0) return;
            // Positions count from 1 and rows from 0: with five entries, 3 gives row 2, while 9
            // falls back to row 0.
            const int row = startPosition_ > list->count() ? 0 : startPosition_ - 1;
            if (multiple_)
                list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            else
                list->setCurrentRow(row);
        },
        [this](const vb::Error&) { disableChoice(); });
    translateWindow();
}

void frmListSelection::FillList(QListWidget* list)
{
    list->clear();
    for (int i = items_.LBound(); i <= items_.UBound(); ++i) {
        const QString text = items_(i).trimmed();
        auto* entry = new QListWidgetItem(text.isEmpty() ? vb::CStr(i) : text, list);
        // The host's index travels with the entry because rows start at 0 whatever the array's
        // bounds: with bounds 5 to 7, row 0 carries 5. A blank text at index 6 is shown as "6".
        entry->setData(Qt::UserRole, i);
    }
}

void frmListSelection::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    forgetLanguage();
    items_.Erase();
    chosen_.clear();
}

void frmListSelection::cmdOK_Click()
{
    // Rebuilt on every OK, since answering No leaves the window open with the earlier choice still
    // stored. Walking the rows in order makes the indices ascend, whatever order they were clicked
    // in.
    chosen_.clear();
    const QListWidget* list = shownList();
    for (int r = 0; r < list->count(); ++r) {
        if (!list->item(r)->isSelected()) continue;
        chosen_.push_back(list->item(r)->data(Qt::UserRole).toInt());
        if (!multiple_) break;
    }
    // With nothing selected the question is skipped and the window closes uncancelled, with an
    // empty choice.
    if (!chosen_.empty() && ask_
        && forms::MsgBox(question_, forms::vbYesNo | forms::vbExclamation, Caption()) == forms::vbNo)
        return;
    cancelled_ = false;
    Hide();
}

void frmListSelection::cmdCancel_Click()
{
    chosen_.clear();
    cancelled_ = true;
    Hide();
}

int32_t frmListSelection::GetSelectedItems(vb::Array<int32_t>& Selected, bool& Cancelled)
{
    Cancelled = cancelled_;
    if (cancelled_ || chosen_.empty()) return 0;
    int32_t count = 0;
    ovnmctrl::skipOnError([&] {
        // Filled locally and assigned when complete, with the count set last, so an error while
        // building the copy leaves Selected alone and the result 0. Chosen indices 5 and 7 become
        // elements 1 and 2, and the result is 2.
        vb::Array<int32_t> copy(1, static_cast<int>(chosen_.size()));
        for (std::size_t i = 0; i < chosen_.size(); ++i) copy(static_cast<int>(i) + 1) = chosen_[i];
        Selected = copy;
        count = static_cast<int32_t>(chosen_.size());
    });
    return count;
}

} // namespace ovnmdlg
