#pragma once
// What every window of the dialog library shares: the language object it
// holds (weakly: a language the host let go reads as none) and whether it
// translates itself, centring on the screen, the help key that becomes the
// window's help context number, the help routine behind Help buttons and F1,
// and the close box, which acts as the window's Cancel.
//
// Help is the HTML help of the forms runtime (forms/Help.h): the library's
// help file "X.hlp" is served from the folder "X.help/" beside it, whose
// "contexts.txt" maps context numbers to pages. A relative name is taken
// from the program's folder.
#include "forms/Form.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class KVTlng;
class QPushButton;

namespace ovnmdlg {

// The library's one help file; empty while none is set. The dialog façade
// sets it from the language's translation of "_HelpFileMapDialogs".
QString LibraryHelpFile();
void setLibraryHelpFile(const QString& fileName);

// ShowHelp: without a library help file, a box "Help" says that there is
// none (also when a file name is passed); otherwise the help file given is
// opened at the context number (at its contents for 0 or for a number its
// table lacks). Errors are passed over; the texts are not translated.
void ShowHelp(QWidget* window, const QString& helpFile, int32_t helpContext);

// The help context number of a help key: the key's translation when that
// is a number in the user's locale, rounded half to even to 32 bits; 0 when
// it is no number (a topic name), too large, or no language is active.
int32_t helpContextOf(KVTlng* language, const QString& key);

// Runs the body of an OK (or of a check): a run-time failure shows its
// description in a box "Unexpected error" and the window stays open.
void reportUnexpected(const std::function<void()>& body);

// The left and top (twips) that centre the window on the available area of
// its screen (without panels and docks).
int32_t centredLeft(const QWidget& window);
int32_t centredTop(const QWidget& window);

// Shows a window modally (vbModal) or not (vbModeless), owned by the owner's
// window when one is given: a modal window waits above it, a modeless one
// stays above it.
void showWithOwner(forms::Form& window, int32_t mode, QWidget* owner);

// PointInRect: whether the point lies in the rectangle, edges included.
bool PointInRect(int16_t x, int16_t y, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A dialog window of the library: a fixed dialog that translates itself
// through its own language object (the program's load hook leaves it
// alone), whose close box runs its Cancel, and whose F1 opens the library's
// help at the window's context.
class DialogWindow : public forms::Form {
public:
    // The focus handlers of the window's fields stop before its fields go,
    // so that a field losing the focus as the window is torn down runs none.
    ~DialogWindow() override;
    // The language object held, or none.
    std::shared_ptr<KVTlng> Language() const { return language_.lock(); }
    // Keeps the object without owning it; the window translates while the
    // object's Index is above 0.
    void setLanguage(const std::shared_ptr<KVTlng>& language);
    // The window's help context number (0: none).
    int32_t HelpContext() const { return helpContext_; }
    // A help number a caller hands in; nothing depends on it.
    void setHelpfileContextID(int32_t id) { helpNumber_ = id; }
    int32_t HelpfileContextID() const { return helpNumber_; }

    // Every window has OK (the default button, Enter) and Cancel (the
    // cancel button, Escape).
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    virtual void cmdOK_Click() = 0;
    // What Cancel does; the close box runs it as well.
    virtual void cmdCancel_Click() = 0;

protected:
    DialogWindow(const QString& name, QWidget* parent);

    // The inner size of the window, in twips.
    void setClientSizeTwips(int32_t width, int32_t height);
    // Makes OK and Cancel at their places (twips), one size for both.
    void makeOkCancel(int32_t okLeft, int32_t cancelLeft, int32_t top, int32_t width, int32_t height);
    // The start of every load: centred on the screen, the translate flag
    // taken anew, and, when translating, the help key's context number.
    void startLoad(const QString& helpKey);
    bool translating() const { return translate_; }
    // When translating: TranslateForm on the window, then its caption.
    void translateWindow();
    // The text in the language while translating, else the text itself.
    QString translated(const QString& text) const;
    // Forgets the language without releasing it (unload).
    void forgetLanguage();

    void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) override;

private:
    void evaluateLanguage();
    void showContextHelp();

    std::weak_ptr<KVTlng> language_;
    bool translate_ = false;
    int32_t helpContext_ = 0;
    int32_t helpNumber_ = 0;
};

// A window that edits one settings object: IsDirty tells the caller whether
// OK wrote it; Cancel (and the close box) clears the flag and hides the
// window.
class SettingsWindow : public DialogWindow {
public:
    bool IsDirty() const { return dirty_; }
    void cmdCancel_Click() override;

protected:
    using DialogWindow::DialogWindow;
    bool dirty_ = false;
};

// The error with which a window that has nothing to edit refuses to load
// (364, "Object was unloaded"): the window unloads itself at once and the
// caller's Show fails.
[[noreturn]] void refuseLoad(const QString& window);

} // namespace ovnmdlg
