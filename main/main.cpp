// The program VlietkompasZRV_tnl: the application object, the component
// libraries it creates objects of, the outermost error handler of the
// window events, then the start-up; after that the program lives in the
// main window's events until EndApplication ends it.
#include "main/mainwindow/frmMain.h"
#include "main/shell/Shutdown.h"
#include "main/shell/Startup.h"
#include "main/shell/WindowHooks.h"

#include "forms/Application.h"
#include "forms/Events.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// A request to end the program from outside (the session ends, a service
// manager stops it) takes the main window's own close path, so a changed
// alternative is asked about and the settings are written back.
void closeOnTerminate(QObject* parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char byte;
        [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
        forms::runGuarded(QStringLiteral("Terminate"), [] {
            if (mainWindowExists() && MainWindow()->isVisible())
                MainWindow()->close();
            else
                EndApplication(false);
        });
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The windows are laid out for the forms runtime's font and style, as
    // every window test sees them; the desktop's own font (often wider)
    // would cut their texts.
    forms::initApplication();
    auto& App = forms::App();
    App.setTitle(QStringLiteral("Vlietkompas"));
    App.setVersion(2, 0, 10);
    App.setProductName(QStringLiteral("Vlietkompas"));
    App.setCompanyName(QStringLiteral("Ferwold Labs"));
    App.setLegalCopyright(QStringLiteral("Copyright \u00A9 Ferwold Labs"));
    App.setComments(QString());
    App.setFileDescription(QStringLiteral("Vlietkompas Zeeuws-Rivierengebied, tarnel versie"));

    // The component libraries register what the program creates by name.
    shell::registerComponents();

    // What every window gets from the shell: translation as it loads, its
    // kept placement, F1 help, and errors that reach the outermost level of
    // a window event shown by the common reporter while the program goes on.
    shell::installWindowHooks();

    closeOnTerminate(&app);
    Main();
    return app.exec();
}
