/*
 * Asks for which part of the river system a report or score table is wanted, and starts it. The
 * first two radio buttons are fixed; Form_Load appends one per area and, if there are trajects,
 * two more. The vector tags_ runs parallel to optReport and tells cmdOK_Click what an appended row
 * stands for, while action_ decides in run whether a report or a score dialog follows. One window
 * is kept by EffectWindow and hidden after use, so its choices last until unloadEffectWindow
 * destroys it.
 */
#include "main/dialogs/frmEffect.h"

#include "main/data/Records.h"
#include "main/report/ReportScope.h"
#include "main/report/ReportWindows.h"
#include "main/report/ShowReport.h"
#include "main/shell/Globals.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/LastingSlot.h"
#include "forms/Events.h"
#include "forms/Prompts.h"
#include "forms/Screen.h"
#include "vb/Conversion.h"
#include "vb/Steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include <memory>

using shell::TranslateStr;

namespace {

// These two tags cannot collide with those of the areas, which are plain decimal numbers.
const QString kTrajectOne = QStringLiteral("TRAJ_Z@#");
const QString kTrajectAll = QStringLiteral("TRAJ_ALL@#");
// Sizes here are in twips and are converted to pixels only where Qt is called directly.
constexpr int kRowHeight = 195;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
// What the frame around the inner area takes of the outer height.
constexpr int kTitleBar = 375;

int twipsX(int twips) { return forms::twipsToPixelsX(twips); }

// Returns the owning slot itself, so that callers can both fill it and empty it.
std::unique_ptr<frmEffect>& instance()
{
    return forms::lastingSlot<std::unique_ptr<frmEffect>>();
}

// A building step that fails is skipped.
void buildStep(const std::function<void()>& body)
{
    vb::runStep(body, [](const vb::Error&, int) { return vb::StepAnswer::Ignore; });
}

} // namespace

frmEffect::frmEffect(QWidget* parent) : forms::Form(parent)
{
    setObjectName(QStringLiteral("frmEffect"));
    // CustomizeWindowHint switches off the default title bar buttons; only the title is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fraMain = new QGroupBox(QStringLiteral(" Selecteer één van de rapportagemogelijkheden "), this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    picReport = new QWidget(fraMain);
    picReport->setObjectName(QStringLiteral("picReport"));
    for (const char* caption : {"effecten per tak", "effecten voor het gehele gebied"}) {
        auto* o = new QRadioButton(QString::fromUtf8(caption), picReport);
        o->setObjectName(QStringLiteral("optReport"));
        optReport.push_back(o);
        // The fixed rows get an empty tag, which keeps the indexes of tags_ and optReport equal.
        tags_.emplace_back();
    }
    optReport[0]->setChecked(true);
    cboTraject = new QComboBox(fraMain);
    cboTraject->setObjectName(QStringLiteral("cboTraject"));
    cboTraject->setEditable(false);
    fraLine = new QFrame(fraMain);
    fraLine->setObjectName(QStringLiteral("fraLine"));
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    chkDetails = new QCheckBox(QStringLiteral("print gedetailleerde informatie"), fraMain);
    chkDetails->setObjectName(QStringLiteral("chkDetails"));
    chkDetails->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Annuleer"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    cmdOK->resize(twipsX(kButtonWidth), twipsX(kButtonHeight));
    cmdCancel->resize(twipsX(kButtonWidth), twipsX(kButtonHeight));
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
    resize(twipsX(5205), twipsX(3000));
}

QString frmEffect::Tag(int element) const
{
    return element >= 0 && element < static_cast<int>(tags_.size()) ? tags_[static_cast<std::size_t>(element)] : QString();
}

void frmEffect::Form_Load()
{
    // Translation, captions, position and rows are separate steps, so a failure in one does not
    // keep the others from running.
    buildStep([this] {
        shell::TranslateForm(this);
        shell::CheckTranslation(QStringLiteral("frmEffects"));
    });
    buildStep([this] { setCaptions(1); });
    // Loading always falls back to the report action; setAction therefore loads first and sets its
    // own value afterwards.
    action_ = 1;
    buildStep([this] {
        if (shell::mainWindowLink().keepWindowPositions())
            RestoreWindowPosition(this, gstrRegKey + QStringLiteral("\\Windows"));
    });
    // A window loaded again after an unload still holds the rows it added
    // the first time: they go before the rows are added anew, so the list
    // never grows.
    while (optReport.size() > 2) {
        delete optReport.back();
        optReport.pop_back();
    }
    // Drops the tags of the deleted rows too; otherwise the new rows would be paired with old
    // tags.
    tags_.resize(optReport.size());
    auto addRow = [this](const QString& caption, const QString& tag) {
        auto* o = new QRadioButton(caption, picReport);
        o->setObjectName(QStringLiteral("optReport"));
        // Must come before the push_back, while back() is still the preceding button.
        QWidget::setTabOrder(optReport.back(), o);
        optReport.push_back(o);
        tags_.push_back(tag);
    };
    // The tag is the area's 1-based number in gcolAreas, later passed on as the report id. With
    // two areas and trajects present, rows 2 and 3 carry "1" and "2", row 4 stands for all
    // trajects and row 5 for one.
    for (int i = 1; i <= gcolAreas.Count(); ++i)
        buildStep([&] { addRow(TranslateStr(gcolAreas.Item(i)), QString::number(i)); });
    buildStep([&] {
        if (gcolTrajects.Count() > 0) {
            addRow(TranslateStr(QStringLiteral("Alle trajecten")), kTrajectAll);
            addRow(TranslateStr(QStringLiteral("Traject")), kTrajectOne);
            // This visibility also tells layoutControls whether to reserve room for the combo box.
            cboTraject->setVisible(true);
            cboTraject->clear();
            // The 1-based traject number travels as item data, because the combo box's own index
            // starts at 0.
            for (int i = 1; i <= gcolTrajects.Count(); ++i) cboTraject->addItem(gcolTrajects.Item(i), i);
            cboTraject->setCurrentIndex(0);
        } else {
            cboTraject->setVisible(false);
        }
    });
    (optReport[0]->isEnabled() ? optReport[0] : optReport[1])->setChecked(true);
    layoutControls();
}

void frmEffect::setCaptions(int32_t action)
{
    const bool score = action == 2;
    setCaption(TranslateStr(score ? QStringLiteral("Score tabel") : QStringLiteral("Rapportage")));
    fraMain->setTitle(QLatin1Char(' ')
                      + TranslateStr(score ? QStringLiteral("Selecteer één van de score tabel mogelijkheden:")
                                           : QStringLiteral("Selecteer één van de rapportagemogelijkheden:"))
                      + QLatin1Char(' '));
}

void frmEffect::setAction(int32_t action)
{
    // Form_Load resets the action and the captions, so loading after the assignments below would
    // undo them.
    Load();
    if (action != 1 && action != 2) {
        forms::MsgBox(TranslateStr(QStringLiteral(
                          "Onbekende actie voor gebiedsselectie. Verstekwaarde 'RAPPPORT' wordt gekozen!")),
                      forms::vbCritical | forms::vbOKOnly, shell::programTitle());
        action = 1;
    }
    setCaptions(action);
    action_ = action;
}

void frmEffect::setBranchReportEnabled(bool enabled)
{
    Load();
    const bool wasChosen = optReport[0]->isChecked();
    optReport[0]->setEnabled(enabled);
    // The choice moves only if it stood on the row being disabled; enabling that row again does
    // not move it back.
    if (!enabled && wasChosen) optReport[1]->setChecked(true);
}

void frmEffect::cmdCancel_Click() { Hide(); }

// Closing the window through its title bar counts as Cancel: it is only
// hidden, so it keeps its rows and choices as after every other use.
void frmEffect::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    // Only a close by the user is turned into hiding; other unloads proceed.
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    cmdCancel_Click();
}

// The id depends on the type: the current river for a branch, -1 for the whole area, and a 1-based
// number for an area or traject.
void frmEffect::run(int32_t type, int32_t id)
{
    if (action_ == 1)
        report::ShowReport(type, true, id);
    else if (action_ == 2)
        report::reportWindows().ShowScoreDialog(type, id);
}

void frmEffect::cmdOK_Click()
{
    int chosen = -1;
    for (std::size_t i = 0; i < optReport.size(); ++i)
        if (optReport[i]->isChecked()) {
            chosen = static_cast<int>(i);
            break;
        }
    // The dialog disappears before any report or message appears, even when nothing was chosen.
    Hide();
    if (chosen < 0) {
        forms::MsgBox(TranslateStr(QStringLiteral("Geen rapportselectie gemaakt!")), forms::vbExclamation | forms::vbOKOnly,
                      shell::programTitle());
        return;
    }
    // Rows 0 and 1 are recognised by position, since their tags are empty; later rows only by
    // their tag, as their positions depend on the number of areas.
    if (chosen == 0) return run(report::BRANCH, gintCurrentRiver);
    if (chosen == 1) return run(report::ALL, -1);
    const QString tag = Tag(chosen);
    if (tag == kTrajectOne) return run(report::TRAJECT, cboTraject->currentData().toInt());
    if (tag == kTrajectAll) {
        // One run after the other, each finished before the next starts.
        for (int row = 0; row < cboTraject->count(); ++row) run(report::TRAJECT, cboTraject->itemData(row).toInt());
        return;
    }
    // What remains is an area row: tag "3" becomes id 3.
    run(report::AREA, vb::CInt(vb::Val(tag)));
}

void frmEffect::resizeEvent(QResizeEvent* event)
{
    forms::Form::resizeEvent(event);
    layoutControls();
}

void frmEffect::layoutControls()
{
    const int U = static_cast<int>(optReport.size()) - 1;
    // isVisibleTo ignores that the dialog itself may still be hidden; isVisible would be false
    // during Form_Load and leave no room for the combo box.
    const bool trajects = cboTraject->isVisibleTo(this) && cboTraject->count() > 0;
    const int rowH = kRowHeight;
    // U is the last row index. Four rows without trajects give 395 * (3 + 4) + 375 + 1000 = 4140,
    // hence an inner height of 3765.
    const int required = (rowH + 200) * (U + (trajects ? 6 : 4)) + kButtonHeight + 1000;
    // A fixed dialog: the inner height follows from the rows.
    const int inner = required - kTitleBar;
    // A call that finds another height only sets it; controls are placed by a call that finds the
    // height already right.
    if (forms::ScaleHeight(this) != inner) {
        setFixedSize(width(), twipsX(inner));
        return;
    }
    const int SW = forms::ScaleWidth(this);
    const int SH = forms::ScaleHeight(this);
    // Leaves 200 above the frame, 200 between frame and buttons and 200 below the buttons.
    forms::Move(fraMain, 200, 200, SW - 400, SH - kButtonHeight - 600);
    const int FW = SW - 400;
    forms::Move(picReport, 200, 400, FW - 400, (rowH + 200) * (U + 1));
    int y = 0;
    for (QRadioButton* o : optReport) {
        forms::Move(o, 0, y, FW - 400, rowH + 60);
        y += rowH + 200;
    }
    if (trajects) {
        // So far y counted inside picReport, which starts 400 down in fraMain; from here it is
        // used in fraMain. The last radio button therefore ends at y + 260, and the added 300 puts
        // the combo box just below it.
        y += 300;
        forms::Move(cboTraject, 200, y, FW - 400, forms::Height(cboTraject));
        y += 400 + rowH;
    } else {
        y += 400;
    }
    forms::Move(fraLine, 200, y, FW - 400, 75);
    y += 300;
    // The check box keeps the height its text needs.
    forms::Move(chkDetails, 200, y, FW - 400, 255);
    forms::Move(cmdOK, SW - 200 - kButtonWidth, SH - 200 - kButtonHeight, kButtonWidth, kButtonHeight);
    // With SW 5205 OK starts at 3790 and this button at 2375, ending 200 before OK.
    forms::Move(cmdCancel, SW - 2 * (kButtonWidth + 200), SH - 200 - kButtonHeight, kButtonWidth, kButtonHeight);
}

frmEffect& EffectWindow()
{
    // A reference to the slot, so the new window is stored for later calls, which get it back
    // without another load.
    auto& w = instance();
    if (!w) {
        w = std::make_unique<frmEffect>();
        w->Load();
    }
    return *w;
}

// Destroys the window, so references obtained from EffectWindow must not be used afterwards; the
// next call builds a new one with default choices.
void unloadEffectWindow() { instance().reset(); }
