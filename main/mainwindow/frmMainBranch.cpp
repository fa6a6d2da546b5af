// The branch on screen, its target panel, the reference and the
// recomputation of the alternative.
#include "main/mainwindow/frmMain.h"

#include "main/chart/RiverChart.h"
#include "main/data/Records.h"
#include "main/data/ScenarioData.h"
#include "main/data/frmReference.h"
#include "main/hydro/frmSelectRiver.h"
#include "main/mainwindow/MainGlobals.h"
#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "forms/Help.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool inRivers(int32_t b)
{
    return !noElements(gudtRivers) && b >= gudtRivers.LBound() && b <= gudtRivers.UBound();
}

// What a save stores of the targets and room options, to tell whether a
// command changed the alternative (a branch's target may follow another's).
struct StoredSettings {
    std::vector<int16_t> targets;
    std::array<bool, 3> room{};
    bool operator==(const StoredSettings&) const = default;
};

StoredSettings storedSettings()
{
    StoredSettings s;
    s.room = gblnOptionFlags;
    if (noElements(gudtRivers) || !inRivers(glngFirstRiverID)) return s;
    const int32_t last = gudtRivers(glngFirstRiverID).LastRiverID;
    for (int32_t r = glngFirstRiverID; r <= last && inRivers(r); ++r) s.targets.push_back(gudtRivers(r).TaskIndex);
    return s;
}

} // namespace

void frmMain::cboRiver_Click()
{
    shell::LogLine(QStringLiteral("cboRiver_Click()"));
    SetVisible(false);
    RiverChange();
    SetVisible(true);
}

// Selecting an entry from code raises its click at once, also when it was
// the selected entry already.
void frmMain::selectRiverEntry(int index)
{
    if (cboRiver->currentIndex() == index)
        forms::runGuarded(QStringLiteral("cboRiver_Click"), [&] { cboRiver_Click(); });
    else
        cboRiver->setCurrentIndex(index);
}

void frmMain::cmdRiver_Click()
{
    const int16_t b = SelectRiverWindow().GetRiverID();
    if (b < 0) return;
    gintCurrentRiver = b;
    EnableBranchReport();
    for (int i = 0; i < cboRiver->count(); ++i)
        if (cboRiver->itemData(i).toInt() == b) selectRiverEntry(i);
}

void frmMain::RiverChange()
{
    const QString routine = QStringLiteral("RiverChange");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    shell::LogLine(QStringLiteral("RiverChange()"));
    const int32_t kept = forms::MousePointer();
    forms::setMousePointer(forms::vbHourglass);
    auto leave = [&] { forms::setMousePointer(kept); };

    if (cboRiver->currentIndex() < 0) {
        for (int i = 0; i < cboRiver->count(); ++i) {
            if (cboRiver->itemData(i).toInt() == gintCurrentRiver) {
                selectRiverEntry(i); // its click does the whole change
                return;
            }
        }
    } else {
        gintCurrentRiver = static_cast<int16_t>(cboRiver->currentData().toInt());
        if (!step([&] { EnableBranchReport(); })) return leave();
    }

    std::vector<int16_t> members;
    if (!step([&] { members = mainwindow::memberList(gintCurrentRiver); })) return leave();
    mblnChangingRiver = true;
    int16_t m = 0;
    bool ok = step([] { IVBmainTaskNew(); });
    for (size_t i = 0; ok && i < members.size(); ++i) {
        const int16_t r = members[i];
        ok = step([&] { m = std::max(m, gudtRivers(r).TaskIndex); }) && step([&] { SplitTask(r); })
             && step([&] { ConfigureOptReference(); }) && step([&] { CopyTaskFrom(r); });
    }
    mblnChangingRiver = false;
    if (!ok) return leave();
    const int16_t b = gintCurrentRiver;
    ok = step([&] { InitGraph(b); }) && step([&] { InitProjects(b); }) && step([&] { PlotCities(b); })
         && step([&] { InitDikeOverheight(b); }) && step([&] { HighlightTaskSeries(std::max<int16_t>(m, 0)); })
         && step([&] { RePlotTasks(b); }) && step([&] { RecalcAlt(b); })
         && step([&] { SetItemsLanguage(); });
    leave();
}

void frmMain::ConfigureOptReference()
{
    const QString routine = QStringLiteral("ConfigureOptReference");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    int16_t b = gintCurrentRiver;
    if (b > kFirstCombinationID) {
        if (!step([&] {
                const auto members = mainwindow::memberList(b);
                if (!members.empty()) b = members.front();
            }))
            return;
    }
    const bool hasTasks = !noElements(gudtTasks) && b >= gudtTasks.LBound() && b <= gudtTasks.UBound();
    const int32_t n = hasTasks ? gudtTasks(b).LastTaskIndex : -1;
    const int32_t h = forms::Height(fraReference) / (n + 2);
    int32_t y = static_cast<int32_t>(0.1 * h);
    for (int32_t i = 0; i <= n; ++i) {
        if (!optReference.exists(i)) {
            auto* button = new QRadioButton(picReference);
            button->setObjectName(QStringLiteral("optReference_%1").arg(i));
            button->setAutoExclusive(false);
            button->resize(optReference(0)->size());
            optReference.Load(i, button);
            connectOptReference(button, i);
        }
        QRadioButton* button = optReference(i);
        forms::Move(button, 10, y, -1, h);
        const bool ok = step([&] {
            const auto& tasks = gudtTasks(b);
            button->setText(vb::CStr(tasks.DeltaQ(i)) + QStringLiteral(" [m3/s] extra"));
            button->setToolTip(tasks.Name(i));
        });
        if (!ok) return;
        button->blockSignals(true);
        button->setChecked(false);
        button->blockSignals(false);
        button->setVisible(true);
        forms::setHelpContextID(button, 9060);
        y += h;
    }
    if (mainwindow::showsTaskText(b)) {
        QString t;
        step([&] { t = gudtTasks(b).Name(0); });
        t.replace(QStringLiteral(", "), QStringLiteral("\r\n "));
        txtAlternative->setPlainText(t);
    } else {
        txtAlternative->setPlainText(QStringLiteral("Bovenrivierengebied/Maas. Deze tekst zou niet zichtbaar mogen zijn."));
    }
    // Surplus buttons go; the one built with the window stays, hidden.
    const auto indices = optReference.indices();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it <= n) break;
        optReference(*it)->hide();
        if (*it != 0) optReference.Unload(*it);
    }
    const int16_t chosen = inRivers(b) && gudtRivers(b).TaskIndex >= 0 ? gudtRivers(b).TaskIndex : 0;
    if (optReference.exists(chosen)) chooseOptReference(chosen);
}

void frmMain::chooseOptReference(int index)
{
    QRadioButton* chosen = optReference(index);
    for (int i : optReference.indices()) {
        if (i == index) continue;
        optReference(i)->blockSignals(true);
        optReference(i)->setChecked(false);
        optReference(i)->blockSignals(false);
    }
    if (chosen->isChecked())
        optReference_Click(index);
    else
        chosen->setChecked(true);
}

void frmMain::connectOptReference(QRadioButton* button, int index)
{
    connect(button, &QRadioButton::toggled, this, [this, index](bool on) {
        if (on) forms::runGuarded(QStringLiteral("optReference_Click"), [&] { optReference_Click(index); });
    });
    // The buttons are not exclusive to Qt (the panel unchecks them all while
    // it is rebuilt), so a click on the target already chosen took its mark
    // away, and the panel showed no target while the branch kept its own.
    // Chosen again, it keeps its mark.
    connect(button, &QRadioButton::clicked, this, [this, button, index](bool checked) {
        if (checked) return;
        const QSignalBlocker quiet(button);
        button->setChecked(true);
        forms::runGuarded(QStringLiteral("optReference_Click"), [&] { optReference_Click(index); });
    });
}

void frmMain::optReference_Click(int index)
{
    // Only one target of the panel is chosen.
    for (int i : optReference.indices()) {
        if (i == index) continue;
        optReference(i)->blockSignals(true);
        optReference(i)->setChecked(false);
        optReference(i)->blockSignals(false);
    }
    if (!optReference(index)->isVisible() || mblnChangingRiver) return;
    const StoredSettings before = storedSettings();
    SetVisible(false);
    TaskChange(gintCurrentRiver, static_cast<int16_t>(index));
    // Another target is a change a save stores; the one already chosen is none.
    if (storedSettings() != before) gblnAltChanged = true;
    SetVisible(true);
}

void frmMain::SetOnReference()
{
    if (gstrRefID != QLatin1String("ZRV")) {
        mnuOptions(3)->setVisible(true);
        mnuOptions(3)->setEnabled(true);
        gblnOptionFlags[0] = mnuOptions(3)->isChecked();
    } else {
        mnuOptions(0)->setText(shell::TranslateStr(QStringLiteral("Kies 'lange termijn' (HNT) of 'korte termijn' (ZRV)")));
        mnuOptions(3)->setEnabled(false);
        mnuOptions(3)->setVisible(false);
        gblnOptionFlags[0] = false;
    }
    static const QStringList known = {QStringLiteral("M250"), QStringLiteral("M1250"), QStringLiteral("HNT"), QStringLiteral("ZRV")};
    if (!known.contains(gstrRefID))
        forms::MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Ernstige waarschuwing: onbekende referentie '%1'.")), {gstrRefID}),
                      forms::vbExclamation, shell::programTitle());
    const QString k = QStringLiteral("PANEL_") + gstrRefID.toUpper();
    if (noElements(gudtSpreadData)) return;
    for (int32_t i = gudtSpreadData.LBound(); i <= gudtSpreadData.UBound(); ++i) {
        const QString t = gudtSpreadData(i).Calc_Spread.toUpper();
        if (t.contains(k)) gintPanelColumn = static_cast<int16_t>(i);
        if (t.contains(QLatin1String("RUNCOST"))) gintRunCostColumn = static_cast<int16_t>(i);
        if (t.contains(QLatin1String("ZRVCOST"))) gintZRVCostColumn = static_cast<int16_t>(i);
    }
}

void frmMain::RecalcAlt(int16_t riverID)
{
    const QString routine = QStringLiteral("RecalcAlt");
    auto step = [&](const std::function<void()>& f) { return shell::runReported(routine, f); };
    shell::LogLine(QStringLiteral("RecalcAlt(") + shell::traceNumber(riverID) + QStringLiteral(")"));
    std::vector<int16_t> members;
    if (!step([&] { members = mainwindow::memberList(riverID); })) return;
    // Under "ZRV" the split at the first bifurcation (which splits the
    // second one first) runs whatever branch is on screen: it chooses the
    // partitions from the levels of the four branches below the
    // bifurcations and redraws them, as the reports, the score tables and a
    // stored alternative count them. A branch below the bifurcations splits
    // nothing itself, so its switches would otherwise leave the partitions,
    // and their rows, chart symbols and map, as the last split chose them.
    const bool partitions = gstrRefID == QLatin1String("ZRV");
    if (partitions && !step([] { SplitTask(0); })) return;
    for (int16_t r : members) {
        if (!partitions && !step([&] { SplitTask(r); })) return;
        if (!step([&] { ComputeRiverDataResults(gudtRivers(r).TaskIndex, r); })) return;
    }
    if (!step([&] { UpdateAlternativeSeries(riverID); })) return;
    if (!step([&] { UpdateCurrentAreaPanel(); })) return;
    step([&] { UpdateCostPanels(); });
}

void frmMain::UpdateCurrentAreaPanel()
{
    // A combination branch has no area of its own.
    if (gintCurrentRiver > kFirstCombinationID || !inRivers(gintCurrentRiver))
        UpdateAreaPanel(0);
    else
        UpdateAreaPanel(gudtRivers(gintCurrentRiver).ResultArea);
}

void frmMain::ApplyLoadedAlternative(bool dikeOver, int16_t riverID)
{
    mnuOptions(2)->setChecked(dikeOver);
    mnuOptions(3)->setChecked(gblnOptionFlags[0] || gblnOptionFlags[1]);
    mnuOptions(4)->setChecked(gblnOptionFlags[2]);
    if (gintCurrentRiver == riverID) {
        RiverChange();
    } else {
        for (int i = 0; i < cboRiver->count(); ++i)
            if (cboRiver->itemData(i).toInt() == riverID) {
                selectRiverEntry(i);
                break;
            }
    }
    for (int16_t r : mainwindow::memberList(gintCurrentRiver)) TaskChange(r, gudtRivers(r).TaskIndex);
    SetCaption();
    // Only a stored alternative is a recently used one: an imported one has
    // no id yet, and its entry could open nothing.
    if (glngAltID >= 0) AddToMRUList(gstrAltName, glngAltID);
    bool retention = false;
    if (!noElements(gudtProjects))
        for (int32_t p = gudtProjects.LBound(); p <= gudtProjects.UBound(); ++p)
            if (gudtProjects(p).Type == 15) {
                gudtProjects(p).RetentionFactor = static_cast<float>(fReduc(p));
                retention = true;
            }
    if (retention) ComputeIVBDetention2();
    RecalcAlt(gintCurrentRiver);
    // The group items follow the measures the alternative switched on.
    SyncMenus();
    gblnAltChanged = false;
    SetVisible(true);
}

// Options item 0: another reference.
void frmMain::changeReference()
{
    auto& window = ReferenceWindow();
    window.setDatabase(gdbReference);
    window.Show(forms::vbModal);
    if (window.Canceled()) return;
    const QString chosen = window.Reference();
    if (chosen == gstrRefID) return;
    forms::BusyPointer busy;
    const StoredSettings before = storedSettings();
    SetVisible(false);
    const QString previous = gstrRefID;
    gstrRefID = chosen;
    RebookPartitionCosts(previous);
    SetOnReference();
    gstrStudy = window.Study();
    shell::LogLine(QStringLiteral("mnuOptions_Click(0)"));
    shell::LogLine(QStringLiteral("   Referentie : ") + gstrRefID);
    shell::LogLine(QStringLiteral("   Studie     : ") + gstrStudy);
    if (!noElements(gudtTasks))
        for (int32_t i = gudtTasks.LBound(); i <= gudtTasks.UBound(); ++i) gudtTasks(i).TaskInitialised = false;
    if (!noElements(gudtProjectEffects))
        for (int32_t i = gudtProjectEffects.LBound(); i <= gudtProjectEffects.UBound(); ++i) gudtProjectEffects(i).Loaded = false;
    ReadGlobalHydraulicData();
    RiverChange();
    // The new reference's data start every branch at its first target, and
    // "ZRV" has no morphology option: what a save would store has changed.
    if (storedSettings() != before) gblnAltChanged = true;
    SetVisible(true);
}
