#include "main/shell/WindowHooks.h"

#include "main/shell/ErrorReporter.h"
#include "main/shell/Globals.h"
#include "main/shell/HelpContexts.h"
#include "main/shell/MainWindowLink.h"
#include "main/shell/Settings.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Events.h"
#include "forms/Form.h"
#include "forms/Help.h"
#include "language/KVTlng.h"
#include "vb/Error.h"

#include <memory>

namespace shell {

namespace {

class RegistryPlacements final : public forms::PlacementStore {
public:
    void restore(forms::Form& form) override
    {
        if (mainWindowLink().keepWindowPositions()) RestoreWindowPosition(&form, RegSubKey(QStringLiteral("Windows")));
    }
    void save(forms::Form& form) override
    {
        if (mainWindowLink().keepWindowPositions()) SaveWindowPosition(&form, RegSubKey(QStringLiteral("Windows")));
    }
};

} // namespace

void installWindowHooks()
{
    installHelp();
    forms::setLoadHook([](forms::Form& form) {
        // F1 opens the window's page of the help.
        if (forms::HelpContextID(&form) == 0) forms::setHelpContextID(&form, windowHelpContext(form.Name()));
        if (!form.Translatable()) return;
        TranslateForm(&form);
        CheckTranslation(form.Name());
        // The window's own caption, which the language object leaves alone
        // unless its DoFormCap switch is on.
        if (!form.Caption().isEmpty() && !(gobjLanguage && gobjLanguage->DoFormCap()))
            form.setCaption(TranslateStr(form.Caption()));
    });
    forms::setPlacementStore(std::make_shared<RegistryPlacements>());
    forms::setEventErrorHandler([](const std::exception& error, const QString& where) {
        // The program goes on whatever the answer: the handler has ended.
        if (const auto* e = dynamic_cast<const vb::Error*>(&error))
            ReportError(*e, where);
        else
            ReportError(vb::err::InvalidProcedureCall, QString::fromLocal8Bit(error.what()), where);
    });
}

} // namespace shell
