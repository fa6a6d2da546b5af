/*
 * Holds what the library's dialogs have in common: the help file and help calls, centring, showing
 * above an owner, and the DialogWindow base with its language, buttons and closing rules. A window
 * sets its size first, then calls startLoad, which places it and looks up its help number, and
 * translateWindow for its texts. The language is held weakly beside a cached translate_ flag, so
 * code that uses it locks it again and copes with its being gone. The close box is routed to
 * Cancel, which hides the window and leaves unloading to the caller.
 */
#include "map/dialogs/Conventions.h"

#include "map/controls/Shared.h"
#include "map/controls/Widgets.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Help.h"
#include "forms/Prompts.h"
#include "forms/Placement.h"
#include "forms/Screen.h"
#include "language/KVTlng.h"
#include "vb/Conversion.h"
#include "vb/Error.h"

#include <QDir>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

namespace ovnmdlg {

namespace {

// Handing out a reference to a function-local static gives getter and setter the same string,
// created on first use and shared by all windows in the program.
QString& libraryHelpFileName()
{
    static QString name;
    return name;
}

// A relative help file name is the program folder's.
QString helpFilePath(const QString& helpFile)
{
    // Backslashes become slashes before the path is tested and joined. With the program in C:/App,
    // "help\map.chm" gives C:/App/help/map.chm; an absolute path is kept.
    QString path = helpFile.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isRelativePath(path) ? QDir(forms::App().Path()).filePath(path) : path;
}

} // namespace

QString LibraryHelpFile() { return libraryHelpFileName(); }
void setLibraryHelpFile(const QString& fileName) { libraryHelpFileName() = fileName; }

void ShowHelp(QWidget* window, const QString& helpFile, int32_t helpContext)
{
    (void)window;
    ovnmctrl::skipOnError([&] {
        if (LibraryHelpFile().isEmpty()) {
            forms::MsgBox(QStringLiteral("Unable to display Help. There is no Help associated with this project."),
                          forms::vbInformation | forms::vbOKOnly, QStringLiteral("Help"));
            return;
        }
        forms::HelpContext(helpFilePath(helpFile), helpContext);
    });
}

int32_t helpContextOf(KVTlng* language, const QString& key)
{
    // Help numbers are stored as translations of a key: a text of "1200" gives 1200. Without a
    // usable language, with a text that is no number, or when the conversion fails, the answer is
    // 0.
    if (!language || language->Index() <= 0) return 0;
    int32_t context = 0;
    ovnmctrl::skipOnError([&] {
        const QString text = language->TranslateStr(key);
        if (vb::IsNumeric(text)) context = vb::CLng(vb::Variant(text));
    });
    return context;
}

void reportUnexpected(const std::function<void()>& body)
{
    ovnmctrl::passOverErrors(body, [](const vb::Error& e) {
        forms::MsgBox(e.description(), forms::vbInformation | forms::vbOKOnly, QStringLiteral("Unexpected error"));
    });
}

int32_t centredLeft(const QWidget& window)
{
    const QRect area = forms::availableArea(&window);
    // Works in twips throughout. At 15 twips to the pixel, an area 1920 pixels wide from 0 is
    // 28800 twips, and a window of 6630 gets a left of (28800 - 6630) * 0.5 = 11085. Adding the
    // area's own x keeps the window on a screen that does not start at 0.
    return vb::CLng(forms::pixelsToTwipsX(area.x()) + (forms::pixelsToTwipsX(area.width()) - forms::Width(&window)) * 0.5);
}

int32_t centredTop(const QWidget& window)
{
    const QRect area = forms::availableArea(&window);
    return vb::CLng(forms::pixelsToTwipsY(area.y()) + (forms::pixelsToTwipsY(area.height()) - forms::Height(&window)) * 0.5);
}

void showWithOwner(forms::Form& window, int32_t mode, QWidget* owner)
{
    if (mode == forms::vbModal) {
        window.Show(forms::vbModal, owner);
        return;
    }
    // A window that has a parent is already tied to it, and for one already visible the link would
    // come too late, so both are simply shown.
    if (owner && !window.parentWidget() && !window.isVisible()) {
        // Asking for the id makes Qt create the native window; until then windowHandle() is null
        // and no transient parent could be set.
        window.winId();
        // The owner may be a control inside a window, so its top-level window is used. If that has
        // no native window yet, the dialog is shown without the link.
        QWidget* top = owner->window();
        if (window.windowHandle() && top->windowHandle()) window.windowHandle()->setTransientParent(top->windowHandle());
    }
    window.Show(mode);
}

bool PointInRect(int16_t x, int16_t y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // All four edges count as inside: with left 0 and right 10, an x of 10 still hits.
    return left <= x && x <= right && top <= y && y <= bottom;
}

[[noreturn]] void refuseLoad(const QString& window)
{
    vb::raise(364, window, QStringLiteral("Object was unloaded"));
}

DialogWindow::DialogWindow(const QString& name, QWidget* parent) : forms::Form(name, parent)
{
    setBorderStyle(forms::vbFixedDialog);
    // The window translates itself through its own language object.
    setTranslatable(false);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WindowShortcut);
    forms::on(f1, &QShortcut::activated, this, name + QStringLiteral("_Help"), [this] { showContextHelp(); });
}

// The child controls are deleted later, by the QWidget base, when this class's part is already
// gone. Their events are stopped here so that no handler runs on a half-destroyed window.
DialogWindow::~DialogWindow() { forms::stopControlEvents(this); }

void DialogWindow::setLanguage(const std::shared_ptr<KVTlng>& language)
{
    language_ = language;
    evaluateLanguage();
}

void DialogWindow::evaluateLanguage()
{
    const auto language = language_.lock();
    // A snapshot: a later change of the language's Index is not noticed until this runs again,
    // which startLoad does.
    translate_ = language && language->Index() > 0;
}

void DialogWindow::setClientSizeTwips(int32_t width, int32_t height)
{
    setFixedSize(forms::twipsToPixelsX(width), forms::twipsToPixelsY(height));
}

void DialogWindow::makeOkCancel(int32_t okLeft, int32_t cancelLeft, int32_t top, int32_t width, int32_t height)
{
    cmdOK = ovnmctrl::ui::button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    forms::Move(cmdOK, okLeft, top, width, height);
    cmdCancel = ovnmctrl::ui::button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    forms::Move(cmdCancel, cancelLeft, top, width, height);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    forms::on(cmdOK, &QPushButton::clicked, QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    forms::on(cmdCancel, &QPushButton::clicked, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

void DialogWindow::startLoad(const QString& helpKey)
{
    forms::setLeft(this, centredLeft(*this));
    forms::setTop(this, centredTop(*this));
    evaluateLanguage();
    helpContext_ = 0;
    // The locked pointer is a temporary that lives to the end of this statement, so the raw
    // pointer is valid throughout the call. If the language has gone, it is null and the number is
    // 0.
    if (translate_) helpContext_ = helpContextOf(language_.lock().get(), helpKey);
}

void DialogWindow::translateWindow()
{
    if (!translate_) return;
    const auto language = language_.lock();
    // The flag may still be true after the host has released the language, so the lock is tested
    // too.
    if (!language) return;
    language->TranslateForm(this);
    setCaption(language->TranslateStr(Caption()));
}

QString DialogWindow::translated(const QString& text) const
{
    const auto language = language_.lock();
    return translate_ && language ? language->TranslateStr(text) : text;
}

void DialogWindow::forgetLanguage()
{
    language_.reset();
    translate_ = false;
}

void DialogWindow::Form_QueryUnload(int16_t& Cancel, int32_t UnloadMode)
{
    // An Unload from code passes through here unhindered; that is how runDialog and ModelessEnd
    // finish a window once Cancel has hidden it.
    if (UnloadMode != forms::vbFormControlMenu) return;
    // Closing the window is its Cancel: the caller unloads it afterwards.
    Cancel = 1;
    cmdCancel_Click();
}

void SettingsWindow::cmdCancel_Click()
{
    // Cleared before hiding, because hiding can end the modal wait or start the unloading, and the
    // dirty state is read from then on.
    dirty_ = false;
    Hide();
}

void DialogWindow::showContextHelp()
{
    const QString file = LibraryHelpFile();
    // Without a help file F1 does nothing, whereas ShowHelp tells the user with a box.
    if (!file.isEmpty()) forms::HelpContext(helpFilePath(file), helpContext_);
}

} // namespace ovnmdlg
