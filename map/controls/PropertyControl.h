#pragma once
// What the five property controls share: the members by which a host drives
// them (OK, Cancel, Apply, language, enabled state, refresh, client, dirty
// flag), the weak links to the client and the language object, the
// translation of their constituent controls, the property bag and the
// colour chooser each keeps for its colour boxes.
//
// The client and the language are held weakly: an object the host let go
// reads as nothing. Only RefreshContents reads the client.
#include "forms/UserControl.h"

#include "com/Object.h"

#include <QString>

#include <functional>
#include <memory>

class KVTlng;

namespace ovnmctrl {

class CColorDialog;
class PictureBox;

class PropertyControl : public forms::UserControl {
public:
    explicit PropertyControl(QWidget* parent = nullptr);
    ~PropertyControl() override;

    // What OK, Cancel and Apply of the host ask of the page (nothing,
    // unless the page's own class says otherwise).
    virtual void DoOK() {}
    virtual void DoCancel() {}
    virtual void DoApply() {}
    // Reads the client and fills every field.
    virtual void RefreshContents() = 0;

    // The language object; nothing once the host let it go. Setting it
    // translates the page when its Index is above 0 (an error of Index
    // reaches the caller).
    std::shared_ptr<KVTlng> Language() const { return language_.lock(); }
    void setLanguage(const std::shared_ptr<KVTlng>& language);

    com::ObjectPtr Client() const { return client_.lock(); }
    // Stores the client; nothing else happens until RefreshContents.
    void setClient(const com::ObjectPtr& client) { client_ = client; }

    bool IsDirty() const { return dirty_; }
    void setIsDirty(bool dirty) { dirty_ = dirty; }

    // The page's design size, or what its controls need when that is more
    // (a longer translation).
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    // Whether "Enabled" lives in the host's property bag (three of the five).
    void setPersistsEnabled(bool on) { persistsEnabled_ = on; }
    // The size the page was designed at, in twips.
    void setDesignSize(int32_t widthTwips, int32_t heightTwips);
    // Whether the fixed lists are filled when the page starts (else the page
    // fills them itself, at its first refresh).
    void setListsAtStart(bool on) { listsAtStart_ = on; }
    // The page's one-time set-up of its fixed lists, run when the page
    // starts at run time.
    virtual void InitLists() {}
    // The translation routine: captions and tool tips of every constituent
    // control (as the language object's switches allow), failing statements
    // passed over. Pages add their lists.
    virtual void TranslateControls();
    void translateCaptionsAndToolTips();
    bool languageActive() const { return languageActive_; }
    // The text in the current language while the language is active, else
    // the text itself.
    QString translated(const QString& text) const;
    // The text through the language object whether or not it is active; 91
    // without one.
    QString translateAlways(const QString& text) const;

    // The page's colour chooser, made on first use.
    CColorDialog& colorDialog();
    // The chooser ready for a choice (failing statements passed over): the
    // shared custom colours in it, flags 257, owned by `owner`.
    CColorDialog& readyColorDialog(QWidget* owner);

    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;

    bool dirty_ = false;

private:
    std::weak_ptr<com::Object> client_;
    std::weak_ptr<KVTlng> language_;
    bool languageActive_ = false;
    bool persistsEnabled_ = false;
    bool listsAtStart_ = true;
    QSize designSize_;
    std::unique_ptr<CColorDialog> colorDialog_;
};

// Keeps a page's filling flag set and the busy pointer shown while a fill
// runs, and puts both back as they were however the fill ends (an Abort in
// its error box included). Fills nest: an inner one leaves the outer one's
// flag and pointer standing.
class FillingScope {
public:
    FillingScope(bool& filling, bool busyPointer);
    ~FillingScope();
    FillingScope(const FillingScope&) = delete;
    FillingScope& operator=(const FillingScope&) = delete;

private:
    bool& filling_;
    bool wasFilling_;
    bool busy_;
    int32_t savedPointer_ = 0;
};

} // namespace ovnmctrl
