/*
 * Runs the wizard window: it holds an ordered list of pages, creates each one when it is first
 * shown, and moves between them under the control of a client controller. Buttons, keys and jumps
 * all end in Step, which asks the controller, lets the old page object, shows the new one, then
 * lays out the window and sets the buttons. InStep_ is set for that whole time and blocks nested
 * steps, closing and a change of controller. Closing asks the controller first, then unlinks the
 * pages, then deletes their controls.
 */
#include "map/gridwizard/frmWizard.h"

#include "forms/Application.h"
#include "forms/Beep.h"
#include "forms/ControlFactory.h"
#include "forms/Events.h"
#include "forms/PointerPosition.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "map/classify/SystemColors.h"
#include "map/gridwizard/Resources.h"
#include "vb/Conversion.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace ovngrwiz {

namespace {

// The box the pages live in: taking the focus hands it to the page.
class WizardPageBox : public QFrame {
public:
    WizardPageBox(QWidget* parent, std::function<void()> focused) : QFrame(parent), focused_(std::move(focused))
    {
        // The box can be reached with the Tab key but does not take the focus on a click.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // The base class handles the event first, because the callback may move the focus on to a
        // control of the page at once.
        QFrame::focusInEvent(event);
        if (focused_) focused_();
    }

private:
    std::function<void()> focused_;
};

QFrame* wizardBevel(QWidget* parent, int32_t systemColour)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    const int32_t rgb = ovnclsfy::sysColor(systemColour);
    // The colour value has red in its lowest byte, then green, then blue, so it is taken apart
    // before it goes to QColor.
    palette.setColor(QPalette::Window, QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
    line->setPalette(palette);
    return line;
}

// A number of pixels from a size in twips: whole twips, then divided as
// whole numbers.
int32_t pagePixels(float twips, int32_t twipsPerPixel)
{
    const int32_t whole = vb::CLng(static_cast<double>(twips));
    // The remainder is dropped: at 15 twips per pixel, 5189 twips give 345 pixels, not 346. A
    // scale of zero or less returns the twips unchanged instead of dividing by it.
    return twipsPerPixel > 0 ? whole / twipsPerPixel : whole;
}

} // namespace

frmWizard::frmWizard(QWidget* parent) : forms::Form(QStringLiteral("frmWizard"), parent)
{
    setBorderStyle(forms::vbFixedDialog);
    // The settings' language object translates the frame, not the program's.
    setTranslatable(false);
    setCaption(QStringLiteral("Orvana Wizard"));

    picSplash = new QLabel(this);
    picSplash->setObjectName(QStringLiteral("picSplash"));
    picSplash->setGeometry(4, 4, 130, 274);
    // The callback looks up the current page each time the box gets the focus, so it need not be
    // renewed when the page changes.
    picPage = new WizardPageBox(this, [this] { pageBoxFocused(); });
    picPage->setObjectName(QStringLiteral("picPage"));
    picPage->setGeometry(140, 4, 344, 280);
    lnBevel[0] = wizardBevel(this, 16);
    lnBevel[0]->setObjectName(QStringLiteral("lnBevel_0"));
    lnBevel[1] = wizardBevel(this, 20);
    lnBevel[1]->setObjectName(QStringLiteral("lnBevel_1"));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Qt would otherwise let a focused button become the default one in a dialog. Here
        // setDefaultButton decides, and TranslateKey relies on that choice for Return.
        b->setAutoDefault(false);
        // The size is in twips: at 15 per pixel the buttons are 81 x 25 pixels. LayoutFrame sets
        // their final places.
        forms::Move(b, 0, 0, 1215, 375);
        return b;
    };
    cmdStepFwd = button("cmdStepFwd", QStringLiteral("&Next  >"));
    cmdTerminate = button("cmdTerminate", QStringLiteral("&Cancel"));
    cmdHelp = button("cmdHelp", QStringLiteral("&Help"));
    cmdStepBack = button("cmdStepBack", QStringLiteral("<  &Back"));
    // Tab order: next, terminate, help, back, then the page.
    setTabOrder(cmdStepFwd, cmdTerminate);
    setTabOrder(cmdTerminate, cmdHelp);
    setTabOrder(cmdHelp, cmdStepBack);
    setTabOrder(cmdStepBack, picPage);
    // Stays disabled until Form_Load finds a help file in the settings.
    cmdHelp->setEnabled(false);

    forms::on(cmdHelp, &QPushButton::clicked, QStringLiteral("cmdHelp_Click"), [this] {
        buttonPressed(cmdHelp);
        if (ClientHandle_) ClientHandle_->OnRequestHelp();
    });
    forms::on(cmdStepBack, &QPushButton::clicked, QStringLiteral("cmdStepBack_Click"), [this] {
        buttonPressed(cmdStepBack);
        Step(wizBack);
    });
    forms::on(cmdStepFwd, &QPushButton::clicked, QStringLiteral("cmdStepFwd_Click"), [this] {
        buttonPressed(cmdStepFwd);
        Step(wizForward);
    });
    // The same button cancels and finishes. It only unloads; the controller tells the two cases
    // apart in OnCancel, called from Form_QueryUnload.
    forms::on(cmdTerminate, &QPushButton::clicked, QStringLiteral("cmdTerminate_Click"), [this] {
        buttonPressed(cmdTerminate);
        Unload();
    });
}

frmWizard::~frmWizard() = default;

// Remembered so that LayoutFrame can bring the pointer back to this button and TransferFocus can
// give it the focus.
void frmWizard::buttonPressed(QPushButton* button) { LastButtonWindow_ = button; }

void frmWizard::pageBoxFocused()
{
    // Before the first step there is no record, and after Finish no page, so the focus then stays
    // on the box.
    if (auto* r = record(CurrentStep_); r && r->Page) passOver([&] { r->Page->SetFocus(); });
}

// ---- step keys and pages

int32_t frmWizard::FindPageIndex(const vb::Variant& key) const
{
    // Positions count from 1 and 0 means not found. Keys that are not strings are skipped, since
    // such pages are reached by position only.
    const QString text = key.toString();
    for (std::size_t i = 0; i < Pages_.size(); ++i) {
        const vb::Variant& k = Pages_[i].Key;
        if (k.isString() && k.toString() == text) return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

int32_t frmWizard::ResolveStep(const vb::Variant& key) const
{
    if (!IsValidKey(key)) return 0;
    // Numbers and numeric strings are positions, other strings are page keys: 2 and "2" both mean
    // the second page, while "Two" is looked up. A page whose key is a numeric string therefore
    // cannot be found by that key.
    if (key.isNumber() || (key.isString() && vb::IsNumeric(key))) {
        int32_t position = 0;
        // A number too large to convert counts as an unknown step instead of raising an error.
        if (!passOver([&] { position = vb::CLng(key); })) return 0;
        return position >= 1 && position <= StepCount_ ? position : 0;
    }
    return FindPageIndex(key);
}

frmWizard::WizardPageRecord* frmWizard::record(int32_t position)
{
    // The pointer points into the vector, so it must not be kept across AddPage or Form_Unload.
    if (position < 1 || position > static_cast<int32_t>(Pages_.size())) return nullptr;
    return &Pages_[static_cast<std::size_t>(position - 1)];
}

void frmWizard::AddPage(const QString& ProgID, const vb::Variant& Key)
{
    // A second page with the same text key is ignored and the first one stays. Numeric keys are
    // not compared, because they act as positions.
    if (IsValidKey(Key) && Key.isString() && !vb::IsNumeric(Key) && FindPageIndex(Key) > 0) return;
    WizardPageRecord page;
    page.ProgID = ProgID;
    page.Key = Key;
    Pages_.push_back(std::move(page));
    StepCount_ = static_cast<int32_t>(Pages_.size());
}

int16_t frmWizard::StepCount() const { return static_cast<int16_t>(StepCount_); }

IWizardPage* frmWizard::PageHandle(const vb::Variant& key) const
{
    // The result is null for an unknown key, for a page that has not been shown yet, and after
    // Finish.
    const int32_t position = ResolveStep(key);
    if (position < 1) return nullptr;
    return Pages_[static_cast<std::size_t>(position - 1)].Page;
}

void frmWizard::setNextStep(const vb::Variant& key)
{
    // Only accepted while a step runs. Step reads NextStep_ after BeforeStep returns, so this is
    // how a controller redirects the step from there.
    if (!InStep_) return;
    if (const int32_t position = ResolveStep(key); position > 0) NextStep_ = position;
}

void frmWizard::setCurrentStep(const vb::Variant& key)
{
    if (InStep_) return;
    if (const int32_t position = ResolveStep(key); position > 0) StepTo(position);
}

void frmWizard::StepTo(const vb::Variant& key)
{
    if (InStep_) return;
    const int32_t position = ResolveStep(key);
    if (position < 1) return;
    // Step(0) takes its target from NextStep_, so that must be set first. A jump to the current
    // page is carried out too: the page is hidden and shown again.
    NextStep_ = position;
    Step(0);
}

void frmWizard::setClientHandle(IWizardController* controller)
{
    if (InStep_) return;
    // Passing null is the way to detach: Finish unlinks the pages as well as the controller.
    if (!controller) {
        Finish();
        return;
    }
    ClientHandle_ = controller;
}

// ---- starting, loading, closing

void frmWizard::Start(const vb::Variant& StartStep, QWidget* OwnerForm)
{
    if (FinishedLoading_ || started_ || StepCount_ < 1) return;
    // Loading comes before the first step, so caption, language and help are set before the first
    // page is laid out.
    Load();
    if (StartStep.isEmpty()) {
        // With no step taken yet, forward leads from 0 to page 1.
        Step(wizForward);
    } else {
        const int32_t position = ResolveStep(StartStep);
        if (position < 1) return;
        StepTo(position);
    }
    // Both flags are set before the modal Show, so a Start called while the window is open does
    // nothing.
    FinishedLoading_ = true;
    started_ = true;
    Show(forms::vbModal, OwnerForm);
}

void frmWizard::Form_Load()
{
    std::shared_ptr<CWzdProperties> settings;
    // Each setting is applied in its own passOver block, so that a failure in one does not keep
    // the others from being applied.
    passOver([&] {
        if (ClientHandle_) settings = ClientHandle_->WizardProperties();
    });
    passOver([&] {
        if (settings && !settings->Caption().isEmpty()) setCaption(settings->Caption());
    });
    passOver([&] {
        HelpAvailable_ = settings && !settings->HelpFile().isEmpty();
        cmdHelp->setEnabled(HelpAvailable_);
    });
    passOver([&] {
        if (!settings) return;
        if (const auto language = settings->Language()) {
            // The caption from the settings is already in place here, so it goes through the
            // translation like the frame's own.
            language->TranslateForm(this);
            setCaption(language->TranslateStr(Caption()));
        }
    });
}

void frmWizard::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    (void)UnloadMode;
    // A page works while a step runs (the frame processes events while
    // frozen): the frame cannot go before the step has ended.
    if (InStep_) {
        Cancel = 1;
        return;
    }
    bool cancel = false;
    // The controller is asked while the pages are still linked and the current step is known;
    // Finish, which drops both links, must come after it.
    if (ClientHandle_) ClientHandle_->OnCancel(cancel);
    if (cancel) {
        Cancel = 1;
        return;
    }
    Finish();
}

void frmWizard::Form_Unload(int16_t& Cancel)
{
    (void)Cancel;
    // The unload can start inside an event handler of one of these controls, so they are deleted
    // later, from the event loop. Finish has already cleared the page pointers into them.
    for (WizardPageRecord& page : Pages_)
        if (page.control) page.control->deleteLater();
    Pages_.clear();
}

void frmWizard::Finish()
{
    if (InStep_) return;
    forms::BusyPointer busy;
    // The controls are only hidden here and live on until Form_Unload.
    if (auto* current = record(CurrentStep_); current && current->control) current->control->hide();
    for (WizardPageRecord& page : Pages_) {
        if (!page.Page) continue;
        // Each page loses its link to the frame before the frame forgets the page. A second call
        // finds no pages left and does nothing harmful to the list.
        passOver([&] { page.Page->setParent(nullptr); });
        page.Page = nullptr;
    }
    ClientHandle_ = nullptr;
}

// ---- the step protocol

void frmWizard::Step(int32_t Direction)
{
    if (InStep_ || Direction < -1 || Direction > 1) return;
    if (CurrentStep_ < 1) CurrentStep_ = 0;
    const int32_t target = Direction == 0 ? NextStep_ : CurrentStep_ + Direction;
    // Back from the first page or forward from the last ends here, before the controller or a page
    // hears of it.
    if (target < 1 || target > StepCount_) return;
    // Set before any foreign code runs: a controller or page that calls Step, StepTo or Unload
    // from its callback is turned away. Every return below must clear it again.
    InStep_ = true;
    // The target is stored before BeforeStep so that the controller's setNextStep can replace it.
    NextStep_ = target;

    bool cancel = false;
    passOver([&] {
        if (ClientHandle_) ClientHandle_->BeforeStep(Direction, cancel);
    });
    if (cancel) {
        InStep_ = false;
        return;
    }
    // Read only now to take in a redirection: going forward from 1 the target is 2, but if the
    // controller chose 3 the switch is from 1 to 3.
    const int32_t from = CurrentStep_, to = NextStep_;
    bool switched = false;
    passOver([&] { switched = SwitchPage(from, to); });
    // After a veto or an error, CurrentStep_ and LastStep_ keep their old values and AfterStep is
    // not called.
    if (!switched) {
        InStep_ = false;
        return;
    }
    LastStep_ = from;
    CurrentStep_ = to;
    NextStep_ = -1;
    // RefreshButtons enables both step buttons, so the exceptions for the last and the first page
    // must follow it. In a wizard of one page both apply.
    passOver([&] { RefreshButtons(); });
    if (CurrentStep_ == StepCount_) passOver([&] { ShowFinishButtons(); });
    if (CurrentStep_ == 1) passOver([&] { DisableBackButton(); });
    passOver([&] {
        if (ClientHandle_) ClientHandle_->AfterStep();
    });
    // Cleared after AfterStep, so a controller cannot start another step from there.
    InStep_ = false;
}

bool frmWizard::SwitchPage(int32_t from, int32_t to)
{
    WizardPageRecord* left = record(from);
    // On the first step from is 0 and there is no page to ask or hide.
    if (from >= 1 && left && left->Page) {
        bool cancel = false;
        // The page is told the final target, after any redirection, and can veto while it is still
        // visible.
        left->Page->BeforePageHide(static_cast<int16_t>(to), cancel);
        if (cancel) return false;
    }
    if (left && left->Page && left->control) left->control->hide();

    WizardPageRecord* shown = record(to);
    if (!shown) return false;
    // A page is created once and afterwards only hidden and shown, so its contents survive moving
    // back and forth.
    if (!shown->Loaded) {
        QWidget* control = forms::addControl(shown->ProgID, shown->Key.toString(), picPage);
        control->move(1, 1);
        // QWidget and the page contract are unrelated classes, so only a dynamic cast can get from
        // one to the other.
        auto* page = dynamic_cast<IWizardPage*>(control);
        if (!page) return false;
        // The link to the frame is set before BeforePageShow, where a page may already need it.
        page->setParent(this);
        shown->Page = page;
        shown->control = control;
        shown->Loaded = true;
    }
    if (!shown->Page) return false;
    // Called before the control becomes visible, so the page can fill itself without showing old
    // contents.
    shown->Page->BeforePageShow(static_cast<int16_t>(from < 0 ? 0 : from));
    if (shown->control) shown->control->show();
    return true;
}

void frmWizard::RefreshButtons()
{
    // CurrentStep_ already names the new page, so the layout uses that page's size and picture.
    passOver([&] { LayoutFrame(); });
    passOver([&] {
        cmdStepBack->setEnabled(true);
        cmdStepFwd->setEnabled(true);
        setDefaultButton(cmdStepFwd);
    });
    passOver([&] {
        // Only the exact text written by ShowFinishButtons is changed back; the initial "&Cancel"
        // or a translated caption stays as it is.
        if (cmdTerminate->text() == QLatin1String("Finish")) cmdTerminate->setText(QStringLiteral("Cancel"));
    });
    passOver([&] {
        if (CurrentStep_ == StepCount_) setDefaultButton(cmdTerminate);
    });
    passOver([&] {
        setTabOrder(cmdStepBack, picPage);
        // Focusing the box passes the focus to the new page through pageBoxFocused. On the first
        // step the window is not visible yet and this is skipped.
        if (isVisible()) picPage->setFocus(Qt::OtherFocusReason);
    });
}

void frmWizard::ShowFinishButtons()
{
    // There is no page after the last one, so Finish takes over as the default button.
    cmdStepFwd->setEnabled(false);
    cmdTerminate->setText(QStringLiteral("Finish"));
    setDefaultButton(cmdTerminate);
}

void frmWizard::DisableBackButton() { cmdStepBack->setEnabled(false); }

void frmWizard::LayoutFrame()
{
    FinishedLoading_ = false;
    const int32_t B = cmdStepBack->width() + cmdStepFwd->width() + cmdTerminate->width();
    int32_t x = 4;
    // Before the first step, the layout is taken from page 1 if that page exists.
    const WizardPageRecord* current = record(CurrentStep_ < 1 ? 1 : CurrentStep_);
    if (current && current->Page) {
        IWizardPage* page = current->Page;
        const QString splash = page->SplashID();
        const int32_t pageWidth = pagePixels(page->Width(), forms::Screen().TwipsPerPixelX());
        const int32_t pageHeight = pagePixels(page->Height(), forms::Screen().TwipsPerPixelY());
        if (!splash.isEmpty()) {
            const QPixmap picture = splashPicture(splash);
            picSplash->setPixmap(picture);
            picSplash->resize(picture.size());
            picSplash->show();
            picSplash->move(4, 4);
            // The page starts 6 pixels right of the picture: 4 + 130 + 6 = 140. Without a picture
            // it starts at 4.
            x = picSplash->x() + picSplash->width() + 6;
        } else {
            picSplash->hide();
        }
        // Two pixels more than the page each way leave a rim of one pixel, because SwitchPage puts
        // the control at (1, 1).
        picPage->setGeometry(x, 4, pageWidth + 2, pageHeight + 2);
        if (!splash.isEmpty() && picSplash->height() > picPage->height())
            picPage->move(picPage->x(), (picSplash->y() + picSplash->height()) / 2 - picPage->height() / 2);
        const int32_t R = picPage->x() + picPage->width();
        // A hidden picture label keeps its size and still counts, so pages without a picture do
        // not pull the buttons up above its lower edge.
        const int32_t Y = MaxLong(picPage->y() + picPage->height(), picSplash->y() + picSplash->height()) + 6;
        // Example with 81-pixel buttons: a page 344 wide beside a picture gives R = 140 + 346 =
        // 486, more than B + 30 = 273. W becomes 486, then 490 with the margin, and the buttons
        // stand at x 408, 320 and 238.
        int32_t W = MaxLong(B + 30, R);
        lnBevel[0]->setGeometry(4, Y, W, 1);
        lnBevel[1]->setGeometry(4, Y + 1, W, 1);
        W += 4;
        const int32_t T = Y + 6;
        cmdHelp->move(4, T);
        cmdTerminate->move(W - 82, T);
        cmdStepFwd->move(cmdTerminate->x() - 6 - 82, T);
        cmdStepBack->move(cmdStepFwd->x() - 2 - 80, T);
        const int32_t H = T + 4 + cmdTerminate->height();

        const int32_t tppX = forms::Screen().TwipsPerPixelX(), tppY = forms::Screen().TwipsPerPixelY();
        // Kept in twips: 490 pixels at 15 twips each give 7350 + 120 = 7470.
        outerWidth_ = W * tppX + 120;
        outerHeight_ = H * tppY + 410;
        // The window manager draws border and caption around the inner area.
        const QRect before = frameGeometry();
        setFixedSize(W, H);
        // The window is centred again only if its frame changed, so one that the user moved stays
        // put between pages of equal size.
        if (frameGeometry() != before) {
            // Centred on the available area of the screen (without panels and docks).
            const QRect area = forms::availableArea(this);
            forms::setLeft(this, forms::pixelsToTwipsX(area.x() + area.width() / 2) - forms::Width(this) / 2);
            forms::setTop(this, forms::pixelsToTwipsY(area.y() + area.height() / 2) - forms::Height(this) / 2);
            // The pointer follows the last pressed button to its new place, so the user can go on
            // clicking it. Before the first press there is no button and nothing moves.
            CentreCursorOnWindow(LastButtonWindow_);
        }
    }
    FinishedLoading_ = true;
}

void frmWizard::CentreCursorOnWindow(QWidget* window)
{
    if (!window) return;
    const QRect r(window->mapToGlobal(QPoint(0, 0)), window->size());
    // Refused where the display server does not let a program place the pointer.
    forms::setPointerPosition(QPoint((r.left() + r.right() + 1) / 2, (r.top() + r.bottom() + 1) / 2));
}

// ---- freezing, focus, keys

void frmWizard::setFrozen(bool frozen)
{
    Frozen_ = frozen;
    // Unfreezing works the states out again from the help setting and the current step, so the
    // buttons do not need to be remembered.
    cmdHelp->setEnabled(HelpAvailable_ && !frozen);
    cmdStepBack->setEnabled(CurrentStep_ != 1 && !frozen);
    cmdStepFwd->setEnabled(CurrentStep_ != StepCount_ && !frozen);
    cmdTerminate->setEnabled(!frozen);
    picPage->setEnabled(!frozen);
    // Lets the new state appear at once. It also lets other events in, so code calling this must
    // expect handlers to run before it returns.
    forms::DoEvents();
}

void frmWizard::TransferFocus()
{
    if (InStep_) return;
    // Without a pressed button the focus goes to the Next button.
    if (!LastButtonWindow_) LastButtonWindow_ = cmdStepFwd;
    setTabOrder(cmdStepFwd, cmdTerminate);
    setTabOrder(cmdTerminate, cmdHelp);
    setTabOrder(cmdHelp, cmdStepBack);
    setTabOrder(cmdStepBack, picPage);
    LastButtonWindow_->setFocus(Qt::OtherFocusReason);
}

void frmWizard::TranslateKey(int16_t& KeyCode, int16_t& Shift)
{
    if (InStep_) return;
    constexpr int16_t keyReturn = 13, keyEscape = 27, keyLeft = 37, keyRight = 39;
    if (KeyCode == keyReturn && Shift == 0) {
        // Return presses the default button only if it is one of these three and enabled;
        // otherwise the user hears a beep and the key code is left as it was.
        for (QPushButton* button : {cmdStepFwd, cmdStepBack, cmdTerminate}) {
            if (button == DefaultButton() && button->isEnabled()) {
                // The key is marked as used before the click, because click() runs the whole
                // handler before it returns.
                KeyCode = 0;
                button->click();
                return;
            }
        }
        forms::Beep();
    } else if (KeyCode == keyEscape && Shift == 0) {
        // Escape does what the terminate button does at that moment, so on the last page it
        // finishes the wizard.
        if (cmdTerminate->isEnabled()) {
            KeyCode = 0;
            cmdTerminate->click();
        }
    } else if (KeyCode == keyLeft && Shift == forms::vbAltMask) {
        // The enabled state is checked here because Step itself knows nothing of a frozen frame.
        // Going through Step directly leaves the last pressed button unchanged.
        if (cmdStepBack->isEnabled()) Step(wizBack);
    } else if (KeyCode == keyRight && Shift == forms::vbAltMask) {
        if (cmdStepFwd->isEnabled()) Step(wizForward);
    }
}

} // namespace ovngrwiz
