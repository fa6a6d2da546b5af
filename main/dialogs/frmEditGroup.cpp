/*
 * Turns a multi-selection of project lines into the comma-joined ProjectList text of one row in
 * OnOffGroups, and turns such a list back into a selection. ShowGroupEditor drives it: load, fill
 * the list, set the group, show modally, then ask whether OK stored. The list has to be filled
 * before the group is set, because marking works on existing items and a refill drops the marks.
 * Marks change only the window until OK writes them to gdbAlternatives; the defaults come from
 * gdbReference.
 */
#include "main/dialogs/frmEditGroup.h"

#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/shell/Globals.h"
#include "main/shell/SmallRoutines.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"
#include "main/shell/Utilities.h"

#include "dao/Dao.h"
#include "forms/Application.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using shell::LangFormat;
using shell::TranslateStr;

namespace {

// Item data role for the untruncated project code, kept apart from the display text so that the
// padding never enters a comparison or the stored list.
constexpr int kCodeRole = Qt::UserRole + 1;
// Serves both databases. Should an ID occur twice, the row with the lowest rowid comes first, and
// that is the one read or edited.
const QString kGroupSql = QStringLiteral("SELECT * FROM \"OnOffGroups\" WHERE \"ID\" = ? ORDER BY rowid");

} // namespace

frmEditGroup::frmEditGroup(QWidget* parent) : forms::Form(QStringLiteral("frmEditGroup"), parent)
{
    setTranslatable(false);
    setCaption(QStringLiteral("Bewerk groep"));
    lblAltern = new QLabel(QStringLiteral("Selecteer projecten in groep:"), this);
    lblAltern->setObjectName(QStringLiteral("lblAltern"));
    lstProjects = new QListWidget(this);
    lstProjects->setObjectName(QStringLiteral("lstProjects"));
    lstProjects->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont fixed(QStringLiteral("Courier New"));
    // The padded codes line up only in a fixed-pitch font; the hint makes Qt look for one when
    // Courier New is not installed.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    lstProjects->setFont(fixed);
    cmdDefault = new QPushButton(QStringLiteral("&Herstel default"), this);
    cmdDefault->setObjectName(QStringLiteral("cmdDefault"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleer"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Form_Resize reads the label height and the button size back from the controls, so they need
    // these sizes before the first layout.
    forms::Move(lblAltern, 200, 200, 4600, 255);
    for (QPushButton* b : {cmdDefault, cmdCancel, cmdOK}) forms::Move(b, 0, 0, 1455, 375);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdDefault, &QPushButton::clicked, QStringLiteral("cmdDefault_Click"), [this] { cmdDefault_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { Unload(); });
    resize(forms::twipsToPixelsX(6000), forms::twipsToPixelsY(6000));
}

void frmEditGroup::Form_Load()
{
    mblnListMade = false;
    mblnStored = false;
    // Zero means no group yet: cmdOK_Click then does nothing until setGroupID has accepted a
    // number.
    mintGroupID = 0;
    mblnListMade = MakeList();
}

void frmEditGroup::Form_Activate()
{
    if (!mblnListMade) mblnListMade = MakeList();
}

bool frmEditGroup::MakeList()
{
    // The inner block ends the busy pointer before the message box below waits for the user.
    bool result = true;
    {
        forms::BusyPointer busy;
        lstProjects->clear();
        // The array may have no dimensions at all, so that is tested before its bounds are asked
        // for.
        const bool none = !gudtProjects.isDimensioned() || gudtProjects.UBound() < gudtProjects.LBound();
        // Without projects OK stays disabled, since storing would replace the group's list with an
        // empty one.
        cmdOK->setEnabled(!none);
        if (none) {
            result = false;
        } else {
            for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p) {
                const ProjectRecord& project = gudtProjects(p);
                auto* item = new QListWidgetItem(PadLeft(20, project.Code) + QLatin1Char('\t') + project.Name);
                // The whole code travels with its line: codes longer than
                // the 20 characters shown are stored in full.
                item->setData(kCodeRole, project.Code);
                lstProjects->addItem(item);
            }
            // NoUpdate moves only the current row; a plain setCurrentRow would also change the
            // selection, which here means membership.
            lstProjects->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        }
    }
    if (!result)
        forms::MsgBox(QStringLiteral("Geen projecten aanwezig in de database."), forms::vbExclamation,
                      shell::programTitle());
    return result;
}

QString frmEditGroup::ItemCode(int index) const { return lstProjects->item(index)->data(kCodeRole).toString(); }

void frmEditGroup::setGroupID(int16_t n)
{
    if (n < 1 || n > kGroupCount) {
        // A wrong number is a fault of the caller: said and logged, and the
        // program (with the user's alternative) goes on.
        forms::MsgBox(LangFormat(TranslateStr(QStringLiteral("Ongeldig groepsnummer %1 !")), {n}), forms::vbCritical,
                      shell::programTitle());
        shell::LogLine(QStringLiteral("frmEditGroup: ongeldig groepsnummer ") + QString::number(n));
        return;
    }
    const GroupRecord& group = gudtGroups[static_cast<std::size_t>(n)];
    setCaption(LangFormat(TranslateStr(QStringLiteral("Bewerk groep '%1'")), {group.GroupName}));
    mintGroupID = n;
    // Cleared per group, so Stored() never reports an OK given for an earlier one.
    mblnStored = false;
    const int current = lstProjects->currentRow();
    // Sets and clears alike, so marks of a previous group vanish; a group without ProjectCodes
    // ends with nothing selected.
    for (int i = 0; i < lstProjects->count(); ++i)
        lstProjects->item(i)->setSelected(group.ProjectCodes && KeyExistsInCollection(ItemCode(i), *group.ProjectCodes));
    lstProjects->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

void frmEditGroup::cmdOK_Click()
{
    if (mintGroupID < 1) return;
    // Codes are collected in list order, not in the order of clicking: with A, B and C listed and
    // C then A clicked, the text becomes "A,C".
    QStringList codes;
    for (int i = 0; i < lstProjects->count(); ++i)
        if (lstProjects->item(i)->isSelected()) codes << ItemCode(i);
    QString list = codes.join(QLatin1Char(','));
    // An empty selection is stored as a single space rather than as an empty text.
    if (list.isEmpty()) list = QStringLiteral(" ");
    auto rs = gdbAlternatives->OpenRecordset(kGroupSql, dao::dbOpenDynaset, {vb::Variant(mintGroupID)});
    if (rs->IsEOF()) {
        // The group has no row of its own yet: it gets one.
        const GroupRecord& g = gudtGroups[static_cast<std::size_t>(mintGroupID)];
        rs->AddNew();
        rs->setValue(QStringLiteral("ID"), vb::Variant(mintGroupID));
        rs->setValue(QStringLiteral("GroupName"), vb::Variant(g.GroupName));
        rs->setValue(QStringLiteral("DefaultOn"), vb::Variant(g.DefaultOn));
        rs->setValue(QStringLiteral("SeparateEffects"), vb::Variant(g.SeparateEffects));
    } else {
        // An existing row keeps its name and switches; only ProjectList is overwritten.
        rs->Edit();
    }
    rs->setValue(QStringLiteral("ProjectList"), vb::Variant(list));
    rs->Update();
    // The recordset is released before ReadOnOffGroup reads the same row again.
    rs.reset();
    mblnStored = true;
    ReadOnOffGroup(mintGroupID);
    Unload();
}

void frmEditGroup::cmdDefault_Click()
{
    QStringList defaults;
    {
        auto rs = gdbReference->OpenRecordset(kGroupSql, dao::dbOpenSnapshot, {vb::Variant(mintGroupID)});
        // If the reference has no row for the group, defaults stays empty and the loop below
        // clears every mark.
        if (!rs->IsEOF()) SplitQuoted(rs->Value(QStringLiteral("ProjectList")).toString(), QStringLiteral(","), true, defaults);
    }
    for (int i = 0; i < lstProjects->count(); ++i) lstProjects->item(i)->setSelected(defaults.contains(ItemCode(i)));
    if (lstProjects->count() > 0) lstProjects->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void frmEditGroup::Form_Resize()
{
    if (isMinimized()) return;
    // A window that is too small is enlarged one dimension at a time, leaving the layout to the
    // resize this causes. At 4000 by 4000 the first pass corrects the height, the second the width
    // and the third places the controls.
    if (!isMaximized()) {
        if (forms::Height(this) < 5000) {
            forms::setHeight(this, 5000);
            return;
        }
        if (forms::Width(this) < 5000) {
            forms::setWidth(this, 5000);
            return;
        }
    }
    const int32_t W = forms::ScaleWidth(this), H = forms::ScaleHeight(this);
    const int32_t lh = forms::Height(lblAltern), bw = forms::Width(cmdOK), bh = forms::Height(cmdOK);
    forms::Move(lblAltern, 200, 200, W - 400);
    // The list takes the height left over. With H 6000, label 255 and buttons 375 it gets 4770,
    // the buttons start at 5525 and end at 5900, 100 above the lower edge.
    forms::Move(lstProjects, 200, lh + 400, W - 400, H - lh - bh - 600);
    const int32_t top = lh + 400 + forms::Height(lstProjects) + 100;
    forms::Move(cmdDefault, 200, top, bw, bh);
    forms::Move(cmdCancel, W - 2 * (bw + 200), top, bw, bh);
    forms::Move(cmdOK, forms::Left(cmdCancel) + bw + 200, top, bw, bh);
    update();
}

bool ShowGroupEditor(int16_t group)
{
    frmEditGroup& w = forms::defaultInstance<frmEditGroup>();
    w.Load();
    // Refilled at every opening to follow the projects now in gudtProjects; it must precede
    // setGroupID, whose marks it would erase.
    w.MakeList();
    w.setGroupID(group);
    w.Show(forms::vbModal);
    // Still valid after the unload: only Form_Load and setGroupID clear the flag.
    return w.Stored();
}
