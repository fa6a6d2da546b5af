#pragma once
// A window with the old form life cycle: Load (once, on first use), Show
// modeless or modal, Hide keeping every control's state, and Unload with the
// QueryUnload / Unload chance to cancel. Closing through the title bar runs
// the same unload steps. A loaded form is in Forms().
#include <QDialog>
#include <QIcon>
#include <QString>
#include <cstdint>

namespace forms {

enum FormShowConstants : int32_t { vbModeless = 0, vbModal = 1 };

// Why a form is being unloaded (QueryUnload's UnloadMode).
enum QueryUnloadConstants : int32_t {
    vbFormControlMenu = 0, // the user closed the window
    vbFormCode = 1,        // Unload in code
    vbAppWindows = 2,      // the session ends
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};

class Form : public QDialog {
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString Caption() const;
    void setCaption(const QString& caption);
    QIcon Icon() const;
    void setIcon(const QIcon& icon);

    // Load: runs Form_Load once and enters Forms(); nothing when loaded.
    void Load();
    bool IsLoaded() const { return loaded_; }

    // Show: loads when needed and shows. vbModal blocks until the form is
    // hidden or unloaded; another value than vbModeless/vbModal raises 5.
    void Show(int32_t modal = vbModeless);
    // Hide: not visible, still loaded, state kept; ends a modal Show.
    void Hide();
    // Unload: asks Form_QueryUnload then Form_Unload (both may cancel);
    // when not cancelled the form is hidden and leaves Forms(). Returns false
    // when cancelled. The object stays alive; a later Load runs Form_Load again.
    bool Unload(int32_t unloadMode = vbFormCode);

protected:
    // The form's own handlers. Errors thrown by them while the user closes
    // the window go to the event error handler (Events.h).
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int16_t& Cancel) { (void)Cancel; }

    void closeEvent(QCloseEvent* event) override;
    // Escape does nothing by itself, as on the old forms: a form with a
    // cancel button wires Escape to it.
    void reject() override {}

private:
    bool loaded_ = false;
    bool unloading_ = false;
};

} // namespace forms
