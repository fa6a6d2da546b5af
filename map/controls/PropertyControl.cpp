/*
 * Drives a property page on behalf of its host. A language object sets off the translation of the
 * constituent controls, the page's start at run time fills its fixed lists, and a colour chooser
 * is made ready before each choice. Whether texts are translated hangs on one flag that
 * setLanguage alone changes. FillingScope brackets a page's fill.
 */
#include "map/controls/PropertyControl.h"

#include "map/controls/ColorDialog.h"
#include "map/controls/PictureBox.h"
#include "map/controls/Shared.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Screen.h"
#include "forms/TranslatableWindow.h"
#include "language/KVTlng.h"
#include "vb/Error.h"

namespace ovnmctrl {

PropertyControl::PropertyControl(QWidget* parent) : forms::UserControl(parent) {}
PropertyControl::~PropertyControl() = default;

void PropertyControl::setLanguage(const std::shared_ptr<KVTlng>& language)
{
    language_ = language;
    // Cleared before Index is asked: if Index raises, the new language is stored but inactive, and
    // translated() returns texts unchanged.
    languageActive_ = false;
    if (language && language->Index() > 0) languageActive_ = true;
    if (languageActive_) TranslateControls();
}

void PropertyControl::translateCaptionsAndToolTips()
{
    const auto language = Language();
    // The flag stays true after the host lets the language object go, so the locked pointer has to
    // be tested as well.
    if (!languageActive_ || !language) return;
    forms::TranslatableWindow controls(this);
    for (int i = 0; i < controls.Count(); ++i) {
        forms::TranslatableControl& c = controls.Control(i);
        skipOnError([&] {
            if (language->DoCaption()) c.setCaption(language->TranslateStr(c.Caption()));
        });
        // Guarded apart from the caption, so a control that fails on one can still have the other
        // translated.
        skipOnError([&] {
            if (language->DoToolTipText()) c.setToolTipText(language->TranslateStr(c.ToolTipText()));
        });
    }
}

void PropertyControl::TranslateControls() { translateCaptionsAndToolTips(); }

QString PropertyControl::translated(const QString& text) const
{
    const auto language = Language();
    return languageActive_ && language ? language->TranslateStr(text) : text;
}

QString PropertyControl::translateAlways(const QString& text) const
{
    const auto language = Language();
    if (!language) vb::raise(vb::err::ObjectVariableNotSet);
    return language->TranslateStr(text);
}

CColorDialog& PropertyControl::colorDialog()
{
    if (!colorDialog_) colorDialog_ = std::make_unique<CColorDialog>();
    return *colorDialog_;
}

CColorDialog& PropertyControl::readyColorDialog(QWidget* owner)
{
    CColorDialog& chooser = colorDialog();
    skipOnError([&] { LoadCustomColors(chooser); });
    // A second guard, so that flags and owner are set even when the custom colours could not be
    // loaded.
    skipOnError([&] {
        chooser.setFlags(CColorDialog::kDefaultFlags);
        chooser.sethWndOwner(owner);
    });
    return chooser;
}

void PropertyControl::setDesignSize(int32_t widthTwips, int32_t heightTwips)
{
    designSize_ = QSize(forms::twipsToPixelsX(widthTwips), forms::twipsToPixelsY(heightTwips));
    resize(designSize_);
}

// Width and height are compared separately: a design size of 300 x 200 against a need of 340 x 150
// gives 340 x 200.
QSize PropertyControl::minimumSizeHint() const { return designSize_.expandedTo(QWidget::minimumSizeHint()); }

void PropertyControl::UserControl_InitProperties()
{
    // A page made by its host in code starts at run time as a page read
    // from a bag would.
    if (Ambient().UserMode && listsAtStart_) InitLists();
}

void PropertyControl::UserControl_ReadProperties(const forms::PropertyBag& bag)
{
    if (persistsEnabled_) setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    if (Ambient().UserMode && listsAtStart_) InitLists();
}

void PropertyControl::UserControl_WriteProperties(forms::PropertyBag& bag)
{
    if (persistsEnabled_) bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
}

// Holds a reference to the page's own flag, which must therefore outlive the scope.
FillingScope::FillingScope(bool& filling, bool busyPointer) : filling_(filling), wasFilling_(filling), busy_(busyPointer)
{
    filling_ = true;
    if (busy_) {
        savedPointer_ = forms::MousePointer();
        forms::setMousePointer(forms::vbHourglass);
    }
}

FillingScope::~FillingScope()
{
    filling_ = wasFilling_;
    if (busy_) forms::setMousePointer(savedPointer_);
}

} // namespace ovnmctrl
