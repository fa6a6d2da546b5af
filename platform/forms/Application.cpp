/*
 * Holds the process-wide state of the program: the App object, the mouse pointer and the list of
 * loaded windows. App answers from values that were set and otherwise derives them from the
 * running executable and its arguments. setMousePointer remembers the requested pointer and
 * mirrors it in Qt's override cursor, and BusyPointer builds its nesting on that. The window list
 * holds guarded pointers and drops the dead ones before it answers.
 */
#include "forms/Application.h"

#include "forms/Form.h"
#include "forms/ListSearch.h"

#include "vb/Error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace forms {

namespace {

QString executablePath()
{
    // Qt knows the program's file only once an application object exists. Before that, the Linux
    // link to the running executable is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString quoteArgument(const QString& arg)
{
    return arg.contains(QLatin1Char(' ')) || arg.isEmpty() ? QLatin1Char('"') + arg + QLatin1Char('"') : arg;
}

} // namespace

QString Application::Path() const
{
    if (!path_.isEmpty())
        return path_;
    return QFileInfo(executablePath()).absolutePath();
}

void Application::setPath(const QString& path)
{
    path_ = path;
    // Both kinds of separator are cut, but one character is kept: "/data//" becomes "/data", while
    // the root "/" stays as it is.
    while (path_.size() > 1 && (path_.endsWith(QLatin1Char('/')) || path_.endsWith(QLatin1Char('\\'))))
        path_.chop(1);
}

QString Application::Title() const { return title_.isEmpty() ? EXEName() : title_; }
void Application::setTitle(const QString& title) { title_ = title; }

QString Application::EXEName() const
{
    if (!exeName_.isEmpty())
        return exeName_;
    return QFileInfo(executablePath()).fileName();
}

void Application::setEXEName(const QString& name) { exeName_ = name; }

void Application::setVersion(int32_t major, int32_t minor, int32_t revision)
{
    major_ = major;
    minor_ = minor;
    revision_ = revision;
}

QString Application::Command() const
{
    // The flag lets an empty command that was set on purpose count as set. Without an application
    // object there are no arguments to read, so the stored text is returned then too.
    if (commandSet_ || !QCoreApplication::instance())
        return command_;
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    // For example, the arguments run and my file become: run "my file". An empty argument becomes
    // a pair of quotes, so it stays visible in the joined text.
    for (QString& a : args)
        a = quoteArgument(a);
    return args.join(QLatin1Char(' '));
}

void Application::setCommand(const QString& command)
{
    command_ = command;
    commandSet_ = true;
}

// Assigning a fresh object also clears commandSet_, so Command is built from the arguments again.
// References obtained from App() stay valid, because the object itself remains in place.
void Application::reset() { *this = Application(); }

Application& App()
{
    static Application app;
    return app;
}

QFont applicationFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void initApplication()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    // setStyle takes ownership of the style, so it must not be deleted here; the pointer stays
    // usable for reading its palette.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    QApplication::setFont(applicationFont());
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    installListSearch();
    askFormFramesAhead();
}

// --- mouse pointer ----------------------------------------------------------

namespace {

int32_t currentPointer = vbDefault;
bool overrideActive = false; // whether this layer holds an override cursor
int busyDepth = 0;

Qt::CursorShape shapeOf(int32_t pointer)
{
    switch (pointer) {
    case vbArrow: return Qt::ArrowCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbIconPointer: return Qt::ArrowCursor;
    case vbSizePointer: return Qt::SizeAllCursor;
    case vbSizeNESW: return Qt::SizeBDiagCursor;
    case vbSizeNS: return Qt::SizeVerCursor;
    case vbSizeNWSE: return Qt::SizeFDiagCursor;
    case vbSizeWE: return Qt::SizeHorCursor;
    case vbUpArrow: return Qt::UpArrowCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    case vbArrowQuestion: return Qt::WhatsThisCursor;
    case vbSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

int32_t MousePointer() { return currentPointer; }

void setMousePointer(int32_t pointer)
{
    // Checked before anything is stored, so a rejected value leaves the current pointer and cursor
    // as they were.
    if (pointer < vbDefault || pointer > vbSizeAll)
        vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Screen"));
    currentPointer = pointer;
    // Without a graphical application the number is still remembered, but no override cursor can
    // exist, so the flag is cleared as well.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        overrideActive = false;
        return;
    }
    if (pointer == vbDefault) {
        // Qt keeps override cursors on a stack. Restoring without a matching set of our own would
        // remove a cursor that other code had put there.
        if (overrideActive)
            QGuiApplication::restoreOverrideCursor();
        overrideActive = false;
    } else if (overrideActive) {
        // Replaces the top of the stack instead of adding to it. Hourglass, then arrow, then
        // default thus makes one set, one change and one restore.
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
        overrideActive = true;
    }
}

// The old pointer is saved before the body sets the hourglass. With two nested guards the outer
// one saves 0 and the inner one 11, so the hourglass stays until the outer guard ends.
BusyPointer::BusyPointer() : saved_(MousePointer())
{
    ++busyDepth;
    setMousePointer(vbHourglass);
}

BusyPointer::~BusyPointer()
{
    --busyDepth;
    setMousePointer(saved_);
}

int BusyPointer::depth() { return busyDepth; }

// --- loaded windows ----------------------------------------------------------

void FormsCollection::prune() const
{
    // A QPointer turns null when its widget is destroyed, so windows that never unregistered
    // vanish here. The list is mutable because the const queries clean it too.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                   windows_.end());
}

int FormsCollection::Count() const
{
    prune();
    return static_cast<int>(windows_.size());
}

QWidget* FormsCollection::Item(int index) const
{
    // Pruning comes before the range check, so an index counts living windows. When a window goes,
    // the ones after it move down by one.
    prune();
    if (index < 0 || index >= static_cast<int>(windows_.size()))
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("Forms"));
    return windows_[static_cast<std::size_t>(index)];
}

bool FormsCollection::contains(const QWidget* window) const
{
    prune();
    return std::any_of(windows_.begin(), windows_.end(), [window](const QPointer<QWidget>& w) { return w == window; });
}

void FormsCollection::registerWindow(QWidget* window)
{
    // A null window and one already in the list are ignored, so a repeated registration keeps its
    // first place in the order.
    if (window && !contains(window))
        windows_.emplace_back(window);
}

void FormsCollection::unregisterWindow(const QWidget* window)
{
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; }),
                   windows_.end());
}

FormsCollection& Forms()
{
    static FormsCollection forms;
    return forms;
}

} // namespace forms
