// The program VlietkompasZRV_tnl: the application object, the component
// libraries it creates objects of, the outermost error handler of the
// window events, then the start-up; after that the program lives in the
// main window's events until EndApplication ends it.
#include "main/shell/ErrorReporter.h"
#include "main/shell/Startup.h"

#include "forms/Application.h"
#include "forms/Events.h"
#include "language/KVTlng.h"
#include "map/contracts/MLibVersion.h"
#include "map/objects/ValueObject.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto& App = forms::App();
    App.setTitle(QStringLiteral("Vlietkompas"));
    App.setVersion(2, 0, 10);
    App.setProductName(QStringLiteral("Vlietkompas"));
    App.setCompanyName(QStringLiteral("Ferwold Labs"));
    App.setLegalCopyright(QStringLiteral("Copyright \u00A9 Ferwold Labs"));
    App.setComments(QString());
    App.setFileDescription(QStringLiteral("Vlietkompas Zeeuws-Rivierengebied, tarnel versie"));

    // The component servers register their classes.
    FerwoldLng::registerServer();
    ovnMLIB::registerClasses();
    ovnMObj::registerClasses();

    // An error that reaches the outermost level of a window event is shown
    // by the common reporter and the program goes on.
    forms::setEventErrorHandler([](const std::exception& error, const QString& where) {
        if (const auto* e = dynamic_cast<const vb::Error*>(&error))
            ReportError(*e, where);
        else
            ReportError(5, QString::fromLocal8Bit(error.what()), where);
    });

    Main();
    return app.exec();
}
