#pragma once
// What the wizard engine's parts promise each other: the step directions,
// the page contract every page control implements, the controller contract
// through which the frame talks to a controller, the language object the
// settings may carry, and the settings object (CWzdProperties).
#include "com/Object.h"
#include "map/gridwizard/GrWizLib.h"

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace ovngrwiz {

class frmWizard;
class CWzdProperties;

// The directions of a step; a jump to the frame's NextStep uses 0.
enum WizardStepDirections : int32_t { wizForward = 1, wizBack = -1 };

// The page contract: a page control created by the frame from its class
// name. Sizes are twips. The frame calls BeforePageShow, BeforePageHide,
// the two size gets, the Parent set, SetFocus and SplashID; the rest is
// for controllers.
class IWizardPage {
public:
    virtual ~IWizardPage() = default;
    // FromStep: the step number of the page left (0 when none).
    virtual void BeforePageShow(int16_t FromStep) = 0;
    // ToStep: the step to be shown; Cancel true vetoes the step.
    virtual void BeforePageHide(int16_t ToStep, bool& Cancel) = 0;
    virtual void RefreshContents() = 0;
    virtual float Width() const = 0;
    virtual void setWidth(float twips) = 0;
    virtual float Height() const = 0;
    virtual void setHeight(float twips) = 0;
    // The frame hosting the page (an observer: the frame outlives its pages'
    // link to it and clears it when it finishes), or nothing.
    virtual frmWizard* Parent() const = 0;
    virtual void setParent(frmWizard* frame) = 0;
    // Puts the keyboard focus where the page wants it.
    virtual void SetFocus() = 0;
    // The name of the picture shown beside the page; empty for none.
    virtual QString SplashID() const = 0;
};

// The language object the settings may carry: anything that translates a
// window and a text (the language component does).
class WizardLanguage {
public:
    virtual ~WizardLanguage() = default;
    // Translates the captions, texts, tool tips and lists of a window.
    virtual void TranslateForm(QWidget* frmCaller) = 0;
    // The text in the current language, or the text itself.
    virtual QString TranslateStr(const QString& strToTranslate) = 0;
};

// A language object of any class with those two members (the language
// component's KVTlng, a test's table), held by a counted reference.
template <class T>
class LanguageOf : public WizardLanguage {
public:
    explicit LanguageOf(std::shared_ptr<T> language) : language_(std::move(language)) {}
    void TranslateForm(QWidget* frmCaller) override { language_->TranslateForm(frmCaller); }
    QString TranslateStr(const QString& text) override { return language_->TranslateStr(text); }

private:
    std::shared_ptr<T> language_;
};

// The controller contract. A controller creates the frame, registers its
// pages and starts it; the frame asks it before and after every step, for
// help and whether it may close.
class IWizardController : public virtual com::Object {
public:
    std::vector<com::Guid> interfaceIds() const override { return {IWizardControllerIds.iid}; }

    // "Called by the UI component of the Wizard before it becomes visible."
    virtual void BeforeUILoad() = 0;
    // "Called by the Wizard before the current page changes." Direction is
    // wizForward, wizBack or 0 for a jump; Cancel true vetoes the step; the
    // controller may redirect the step by setting the frame's NextStep.
    virtual void BeforeStep(int32_t Direction, bool& Cancel) = 0;
    // "Called by the Wizard after the current step has changed."
    virtual void AfterStep() = 0;
    // "Called by the UI component of the Wizard in response to the 'Help'
    // button being pressed."
    virtual void OnRequestHelp() = 0;
    // "Called by the UI component of the Wizard in response to the 'Cancel'
    // or 'Finish' button being pressed." (in fact before every closing);
    // Cancel true keeps the wizard open.
    virtual void OnCancel(bool& Cancel) = 0;
    virtual std::shared_ptr<CWzdProperties> WizardProperties() = 0;
    // An object the controller chooses for its pages (an observer), or
    // nothing.
    virtual com::Object* Parent() = 0;
};

// The wizard settings. Each property keeps what it is given.
class CWzdProperties : public virtual com::Object {
public:
    std::vector<com::Guid> interfaceIds() const override { return {CWzdPropertiesIds.iid}; }

    // Whether the wizard ended without a change of order (true until a
    // move succeeds, and again when the user cancels).
    bool Canceled() const { return Canceled_; }
    void setCanceled(bool v) { Canceled_ = v; }
    std::shared_ptr<WizardLanguage> Language() const { return Language_; }
    void setLanguage(std::shared_ptr<WizardLanguage> v) { Language_ = std::move(v); }
    // Start the grid-order wizard on its second page.
    bool HideIntroduction() const { return HideIntroduction_; }
    void setHideIntroduction(bool v) { HideIntroduction_ = v; }
    // The caption of the wizard window; empty keeps the frame's own.
    QString Caption() const { return Caption_; }
    void setCaption(const QString& v) { Caption_ = v; }
    // The help topic of the help button; 0 shows the help's contents.
    int32_t HelpContextID() const { return HelpContextID_; }
    void setHelpContextID(int32_t v) { HelpContextID_ = v; }
    // The help file; empty disables the help button.
    QString HelpFile() const { return HelpFile_; }
    void setHelpFile(const QString& v) { HelpFile_ = v; }

private:
    bool Canceled_ = true;
    std::shared_ptr<WizardLanguage> Language_;
    bool HideIntroduction_ = false;
    QString Caption_;
    int32_t HelpContextID_ = 0;
    QString HelpFile_;
};

} // namespace ovngrwiz
