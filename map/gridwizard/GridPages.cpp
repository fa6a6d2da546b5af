// The page base, the introduction page and the finish page.
#include "map/gridwizard/GridPages.h"

#include "forms/Events.h"
#include "forms/Screen.h"
#include "map/gridwizard/Nesting.h"
#include "map/gridwizard/WzdControllers.h"
#include "map/gridwizard/frmWizard.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>

namespace ovngrwiz {

// ---- the page base

WizardPageBase::WizardPageBase(QWidget* parent) : forms::UserControl(parent) {}

// Sizes cross the page contract as float twips but are set as whole ones: the cast drops any
// fraction, so 5130.7 becomes 5130.
float WizardPageBase::Width() const { return static_cast<float>(forms::Width(this)); }
void WizardPageBase::setWidth(float twips) { forms::setWidth(this, static_cast<int32_t>(twips)); }
float WizardPageBase::Height() const { return static_cast<float>(forms::Height(this)); }
void WizardPageBase::setHeight(float twips) { forms::setHeight(this, static_cast<int32_t>(twips)); }

frmWizard* WizardPageBase::Parent() const { return mvarParent; }
void WizardPageBase::setParent(frmWizard* frame) { mvarParent = frame; }

// Looks the settings up afresh on each call instead of caching them, so a page follows its frame
// to another controller. Callers must test the result for null.
std::shared_ptr<CWzdProperties> WizardPageBase::settings() const
{
    // mvarParent is a QPointer and turns null by itself when the frame is destroyed, so this test
    // also covers a frame that has gone.
    if (!mvarParent || !mvarParent->ClientHandle()) return nullptr;
    return mvarParent->ClientHandle()->WizardProperties();
}

// ---- GridIntroduction

GridIntroduction::GridIntroduction(QWidget* parent) : WizardPageBase(parent)
{
    setObjectName(QStringLiteral("GridIntroduction"));
    lblIntroduction = new QLabel(
        QStringLiteral("Welcome to the Grid Order Wizard. Please arrange the grids in the appropriate order for the "
                       "Ferwold Omvi calculations."),
        this);
    lblIntroduction->setObjectName(QStringLiteral("lblIntroduction"));
    lblIntroduction->setWordWrap(true);
    lblIntroduction->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chkShowIntroduction = new QCheckBox(QStringLiteral("Show this page at startup."), this);
    chkShowIntroduction->setObjectName(QStringLiteral("chkShowIntroduction"));
    setFocusProxy(chkShowIntroduction);
    resize(forms::twipsToPixelsX(5130), forms::twipsToPixelsY(4170));
    // QCheckBox::clicked comes from the user's click and not from setChecked, so the setChecked in
    // RefreshPage does not write the setting back.
    forms::on(chkShowIntroduction, &QCheckBox::clicked, QStringLiteral("chkShowIntroduction_Click"),
              [this] { chkShowIntroduction_Click(); });
    UserControl_Resize();
}

void GridIntroduction::BeforePageShow(int16_t FromStep)
{
    (void)FromStep;
    RefreshPage();
}

void GridIntroduction::SetFocus()
{
    passOver([&] { chkShowIntroduction->setFocus(Qt::OtherFocusReason); });
}

void GridIntroduction::RefreshPage()
{
    // Without a frame there is no setting to store the choice in, so the box is greyed.
    chkShowIntroduction->setEnabled(mvarParent != nullptr);
    if (!mvarParent) return;
    const auto properties = settings();
    if (!properties) return;
    if (const auto language = properties->Language()) {
        lblIntroduction->setText(language->TranslateStr(lblIntroduction->text()));
        chkShowIntroduction->setText(language->TranslateStr(chkShowIntroduction->text()));
    }
    // The box says "show" while the setting says "hide", so the value is negated here and again in
    // the click handler.
    chkShowIntroduction->setChecked(!properties->HideIntroduction());
}

void GridIntroduction::chkShowIntroduction_Click()
{
    if (const auto properties = settings()) properties->setHideIntroduction(!chkShowIntroduction->isChecked());
}

void GridIntroduction::UserControl_Resize()
{
    // The check box takes its preferred height at the bottom and the label gets the rest. With a
    // height of 278 and h = 20, the label is 258 high and the box starts at y = 258.
    const int h = chkShowIntroduction->sizeHint().height();
    lblIntroduction->setGeometry(0, 0, width(), height() - h);
    chkShowIntroduction->setGeometry(0, height() - h, width(), h);
}

// ---- GridFinish

GridFinish::GridFinish(QWidget* parent) : WizardPageBase(parent)
{
    setObjectName(QStringLiteral("GridFinish"));
    lblSummary = new QLabel(QStringLiteral("Summary:"), this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    txtSummary = new QPlainTextEdit(QStringLiteral("Text1"), this);
    txtSummary->setObjectName(QStringLiteral("txtSummary"));
    txtSummary->setReadOnly(true);
    txtSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A tab in the report is as wide as four spaces in the font the box has at this point.
    txtSummary->setTabStopDistance(txtSummary->fontMetrics().horizontalAdvance(QStringLiteral("    ")));
    lblFinish = new QLabel(QStringLiteral("Click 'Finish' to end the wizard."), this);
    lblFinish->setObjectName(QStringLiteral("lblFinish"));
    setFocusProxy(txtSummary);
    resize(forms::twipsToPixelsX(5130), forms::twipsToPixelsY(4170));
    UserControl_Resize();
}

// Besides storing the frame, this lets go of the grids taken from the former frame's controller,
// so they cannot turn up in a summary for the new one.
void GridFinish::setParent(frmWizard* frame)
{
    mvarParent = frame;
    mvarGrids.reset();
}

void GridFinish::BeforePageShow(int16_t FromStep)
{
    (void)FromStep;
    ShowSummary();
}

void GridFinish::SetFocus()
{
    if (mvarParent) mvarParent->TransferFocus();
}

// Rebuilds the report each time the page is shown or refreshed. Every early return leaves the text
// box and summary_ as they were.
void GridFinish::ShowSummary()
{
    if (!mvarParent) return;
    IWizardController* controller = mvarParent->ClientHandle();
    if (!controller) return;
    const auto properties = controller->WizardProperties();
    if (!properties) return;
    if (const auto language = properties->Language()) {
        lblSummary->setText(language->TranslateStr(lblSummary->text()));
        lblFinish->setText(language->TranslateStr(lblFinish->text()));
    }
    com::Object* owner = controller->Parent();
    if (!owner) return;
    // Only a CWzdGridOrder supplies working grids. With another owner mvarGrids keeps its value,
    // which is null after setParent, so BuildSummary must accept null.
    if (auto* gridOrder = dynamic_cast<CWzdGridOrder*>(owner)) mvarGrids = gridOrder->WorkingGrids();
    summary_ = BuildSummary(mvarGrids.get());
    // replace() edits in place, so it works on a copy: summary_ keeps its CR LF line ends for
    // SummaryText while the text box gets plain LF.
    txtSummary->setPlainText(QString(summary_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void GridFinish::UserControl_Resize()
{
    // The 8 pixels taken off are two gaps of 4, above and below the text box. With a height of 278
    // and labels 16 high, the box runs from 20 to 258 and the lower label starts at 262.
    const int top = lblSummary->sizeHint().height(), bottom = lblFinish->sizeHint().height();
    lblSummary->setGeometry(0, 0, width(), top);
    txtSummary->setGeometry(0, top + 4, width(), height() - bottom - top - 8);
    lblFinish->setGeometry(0, height() - bottom, width(), bottom);
}

} // namespace ovngrwiz
