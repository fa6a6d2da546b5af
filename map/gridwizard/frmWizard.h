#pragma once
// frmWizard: the wizard frame. It shows one page at a time beside an
// optional splash picture, with the buttons help, back, next and
// cancel/finish along its bottom edge, and runs the step protocol between
// its pages and its controller: the controller is asked before and after
// every step and may veto or redirect it, the page left may veto it, a page
// control is made from its registered class name the first time it is
// shown, and the frame lays itself out around the page shown. Closing, by
// any way, asks the controller's OnCancel first.
//
// The frame knows nothing about grids. Only controllers create it; its
// controller owns it, so the frame's link to the controller (ClientHandle)
// is an observer that Finish clears. Geometry is in pixels of the inner
// area; page sizes come in twips and are converted with the screen's twips
// per pixel. The frame is shown modally by Start and runs once.
#include "forms/Form.h"
#include "map/gridwizard/WizardContracts.h"
#include "vb/Variant.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;

namespace ovngrwiz {

class frmWizard : public forms::Form {
public:
    explicit frmWizard(QWidget* parent = nullptr);
    ~frmWizard() override;

    // Controls, with their old names.
    QLabel* picSplash;
    QWidget* picPage;
    std::array<QFrame*, 2> lnBevel;
    QPushButton* cmdHelp;
    QPushButton* cmdStepBack;
    QPushButton* cmdStepFwd;
    QPushButton* cmdTerminate;

    // ---- the frame's members (step keys are positions or page keys)
    vb::Variant LastStep() const { return LastStep_; }
    vb::Variant NextStep() const { return NextStep_; }
    // Only during a step: a key naming a page redirects the step there.
    void setNextStep(const vb::Variant& key);
    vb::Variant CurrentStep() const { return CurrentStep_; }
    bool Frozen() const { return Frozen_; }
    // Registers a page; a text key already registered changes nothing.
    void AddPage(const QString& ProgID, const vb::Variant& Key = {});
    // Outside a step: steps to the page the key names.
    void setCurrentStep(const vb::Variant& key);
    // The page object of the key's position (nullptr before it is made, or
    // when the key names no page).
    IWizardPage* PageHandle(const vb::Variant& key) const;
    int16_t StepCount() const;
    IWizardController* ClientHandle() const { return ClientHandle_; }
    // Ignored during a step; nothing (nullptr) runs Finish.
    void setClientHandle(IWizardController* controller);
    void StepTo(const vb::Variant& key);
    // Loads the frame, shows the first page (or the start key's) and shows
    // the frame modally, owned by OwnerForm; returns when it has closed.
    // Nothing when it has run before or has no page.
    void Start(const vb::Variant& StartStep = {}, QWidget* OwnerForm = nullptr);
    // Releases the pages and the controller (nothing during a step).
    void Finish();
    // One step under the step protocol; Direction -1, 0 (to NextStep) or 1.
    void Step(int32_t Direction);
    bool FinishedLoading() const { return FinishedLoading_; }
    void setFrozen(bool frozen);
    // Moves the focus from the page to the buttons.
    void TransferFocus();
    // Keyboard shortcuts for pages that forward their keys (Enter, Escape,
    // Alt+Left, Alt+Right); KeyCode 0 when a key was used.
    void TranslateKey(int16_t& KeyCode, int16_t& Shift);

    // The outer size the last layout gave the frame, in twips (the inner
    // area plus the allowances for border and caption); the inner area is
    // what the window shows.
    int32_t LayoutOuterWidth() const { return outerWidth_; }
    int32_t LayoutOuterHeight() const { return outerHeight_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    struct WizardPageRecord {
        QString ProgID;
        vb::Variant Key;
        IWizardPage* Page = nullptr;
        QPointer<QWidget> control;
        bool Loaded = false;
    };

    int32_t ResolveStep(const vb::Variant& key) const;
    int32_t FindPageIndex(const vb::Variant& key) const;
    WizardPageRecord* record(int32_t position);
    bool SwitchPage(int32_t from, int32_t to);
    void RefreshButtons();
    void LayoutFrame();
    void ShowFinishButtons();
    void DisableBackButton();
    void CentreCursorOnWindow(QWidget* window);
    void buttonPressed(QPushButton* button);
    void pageBoxFocused();

    std::vector<WizardPageRecord> Pages_;
    int32_t CurrentStep_ = -1, LastStep_ = -1, NextStep_ = -1, StepCount_ = -1;
    IWizardController* ClientHandle_ = nullptr;
    bool Frozen_ = false, FinishedLoading_ = false, InStep_ = false, HelpAvailable_ = false;
    bool started_ = false;
    QPointer<QPushButton> LastButtonWindow_;
    int32_t outerWidth_ = 0, outerHeight_ = 0;
};

} // namespace ovngrwiz
