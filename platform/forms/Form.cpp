#include "forms/Form.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "vb/Error.h"

#include <QCloseEvent>

namespace forms {

namespace {
// "Form already displayed; can't show modally"
constexpr int32_t errAlreadyDisplayed = 400;
} // namespace

// A form is a sizeable window with minimise and maximise buttons, like the
// old default border style; a fixed dialog sets its own size policy.
Form::Form(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
{
}

Form::~Form() { Forms().unregisterWindow(this); }

QString Form::Caption() const { return windowTitle(); }
void Form::setCaption(const QString& caption) { setWindowTitle(caption); }
QIcon Form::Icon() const { return windowIcon(); }
void Form::setIcon(const QIcon& icon) { setWindowIcon(icon); }

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Forms().registerWindow(this);
    try {
        Form_Load();
    } catch (...) {
        // A load that failed leaves the form unloaded.
        loaded_ = false;
        Forms().unregisterWindow(this);
        throw;
    }
}

void Form::Show(int32_t modal)
{
    if (modal != vbModeless && modal != vbModal)
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("Show"));
    Load();
    if (modal == vbModal) {
        if (isVisible())
            vb::raise(errAlreadyDisplayed, QStringLiteral("Show"),
                      QStringLiteral("Form already displayed; can't show modally"));
        exec();
        return;
    }
    show();
    raise();
    activateWindow();
}

void Form::Hide() { hide(); }

bool Form::Unload(int32_t unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{unloading_};
    int16_t cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel != 0)
        return false;
    Form_Unload(cancel);
    if (cancel != 0)
        return false;
    loaded_ = false;
    Forms().unregisterWindow(this);
    hide();
    return true;
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!loaded_ || unloading_) {
        event->accept();
        return;
    }
    bool unloaded = false;
    runGuarded(QStringLiteral("Form_Unload"), [&] { unloaded = Unload(vbFormControlMenu); });
    if (unloaded)
        event->accept();
    else
        event->ignore();
}

} // namespace forms
