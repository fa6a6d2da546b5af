#pragma once
// The dialog form protocol: what the dialogs that host property pages share.
// A dialog holds its pages on the tabs of a tab control, with the buttons
// Help, OK, Cancel and Apply below. The host (the dialog façade) sets the
// language, registers the edited object, the registry key and its call-back,
// refreshes, shows the window and reads Canceled and IsDirty when it is
// hidden again; OK and Cancel only hide the window, the host unloads it.
//
// The pages write every edit into the edited object as it is made; what
// Cancel returns to is the host's snapshot. Registering the call-back asks
// it for one (Store); each button runs the pages' own member first (DoOK,
// DoApply, DoCancel, in the order the pages were added) and then the
// call-back's, with the dirty state as read after the pages. The call-back
// and the language are held weakly: an object the host let go reads as
// none. The close box is Cancel.
#include "map/dialogs/Conventions.h"

#include "com/Object.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IDialogCallBack;
class QTabWidget;

namespace ovnmctrl {
class Coordinates;
class DataProperties;
class Properties;
class PropertyControl;
} // namespace ovnmctrl

namespace ovnmdlg {

class PropertyDialog : public DialogWindow {
public:
    ~PropertyDialog() override;

    // Keeps the call-back without owning it and asks it for a snapshot at
    // once (its answer is not used); none forgets the one held. Does not
    // load the window.
    void RegisterCallBack(const std::shared_ptr<IDialogCallBack>& callBack);
    std::shared_ptr<IDialogCallBack> CallBack() const { return callBack_.lock(); }
    // Keeps the registry key (the application name under which a dialog
    // keeps its place), loads the window and gives every page the object.
    virtual void RegisterClient(const com::ObjectPtr& client, const QString& registryKey);
    QString RegistryKey() const { return registryKey_; }
    // Whether a page reports a change.
    virtual bool IsDirty() const;
    // Sets the dirty flag of every page.
    virtual void setIsDirty(bool dirty);
    // True after Cancel (and the close box), False after OK.
    bool Canceled() const { return canceled_; }
    // Every page fills itself anew from the edited object.
    virtual void RefreshContents();
    // The pages in the order the buttons call them.
    const std::vector<ovnmctrl::PropertyControl*>& Pages() const { return pages_; }

    QTabWidget* ssTab = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdApply = nullptr;
    void cmdOK_Click() override;
    void cmdCancel_Click() override;
    void cmdApply_Click();
    void cmdHelp_Click();

protected:
    PropertyDialog(const QString& name, QWidget* parent);

    // A new page on a new tab (caption as designed), started as a page read
    // at run time; the page fills its tab.
    template <class Page>
    Page* addPage(const QString& name, const QString& caption)
    {
        auto* page = new Page(newTab(caption));
        adoptPage(page, name);
        return page;
    }
    // The tab control at its place and the four buttons of one row, in
    // twips (each button 1275 by 375).
    void makeTabControl(int32_t left, int32_t top, int32_t width, int32_t height);
    void makeButtons(int32_t helpLeft, int32_t okLeft, int32_t cancelLeft, int32_t applyLeft, int32_t top);

    // Loads the window when it is not loaded yet (the first touch of a page).
    void ensureLoaded();
    // Hands the pages the language held (also none), the last page first.
    void giveLanguageToPages();
    // While translating: each tab after the first made current in turn and
    // its caption translated, then the first tab current again.
    void translateTabs();

    // A statement of a button: by default a failure ends the button's work
    // and reaches the event handler.
    virtual void buttonStep(const std::function<void()>& step) { step(); }
    // Whether Apply clears the dirty state (given whether a call-back was
    // held): not for a dialog with a single page.
    virtual bool clearsDirtyOnApply(bool hadCallBack) const
    {
        (void)hadCallBack;
        return false;
    }
    // The laying out when the window is shown (and, for a dialog that can be
    // resized, after every size change).
    virtual void layoutForDisplay() {}

    // Requests of the pages answered by the shared handlers, with this
    // window as owner: the seven of the data page, the extent of the
    // coordinates page and the symbol of the properties page.
    void relayDataEvents(ovnmctrl::DataProperties& page);
    void relayExtentRequest(ovnmctrl::Coordinates& page);
    void relaySymbolRequest(ovnmctrl::Properties& page);

    // Forgets the call-back and the language (at unload and at the end).
    void forgetLinks();
    void Form_Unload(int16_t& Cancel) override;
    void showEvent(QShowEvent* event) override;

    bool canceled_ = false;
    QString registryKey_;

private:
    QWidget* newTab(const QString& caption);
    void adoptPage(ovnmctrl::PropertyControl* page, const QString& name);
    // The box of a page that keeps the focus while a button acts (Enter and
    // the access keys take the focus from no box); none when a button has it.
    QWidget* typedBox() const;
    // OK and Apply, however pressed, first leave that box as a click does:
    // its value is read whole. False when the box refused a number that
    // reads two ways: the button then does nothing more, and the page keeps
    // the value it had.
    bool leaveTypedBox(QWidget* box);
    void runButton(const std::function<void(ovnmctrl::PropertyControl&)>& pageMember,
                   const std::function<void(IDialogCallBack&, bool)>& callBackMember);

    std::weak_ptr<IDialogCallBack> callBack_;
    std::vector<ovnmctrl::PropertyControl*> pages_;
};

// The frame position of a window kept in the settings store under the
// registry key (section, keys "Left" and "Top"); nothing with an empty key.
// A stored text is read by its leading number (no number: 0); a missing
// one gives the default.
void restorePosition(QWidget& window, const QString& registryKey, const QString& section, int32_t defaultLeft,
                     int32_t defaultTop);
void savePosition(const QWidget& window, const QString& registryKey, const QString& section);
// A setting read as a number of twips: its leading number (no number: 0),
// the default when it is missing.
int32_t settingTwips(const QString& registryKey, const QString& section, const QString& key, int32_t defaultValue);

} // namespace ovnmdlg
