#include "main/shell/ErrorReporter.h"

#include "main/shell/Shutdown.h"
#include "main/shell/Text.h"

#include "forms/ProgramEnd.h"
#include "forms/Prompts.h"
#include "vb/Steps.h"

#include <QSet>

int32_t ReportError(int32_t number, const QString& description, const QString& routine)
{
    using namespace forms;
    if (number == 0) {
        return MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Vreemd, fout 0 in procedure %1.")), {routine}),
                      vbOKOnly | vbCritical | vbMsgBoxSetForeground, shell::programTitle());
    }
    return MsgBox(shell::LangFormat(shell::TranslateStr(QStringLiteral("Fout %1 (%2) in routine %3.")),
                                    {number, description, routine}),
                  vbAbortRetryIgnore | vbCritical | vbDefaultButton3 | vbMsgBoxSetForeground, shell::programTitle());
}

int32_t ReportError(const vb::Error& error, const QString& routine)
{
    return ReportError(error.number(), error.description(), routine);
}

namespace shell {

bool abortEndsProgram(const QString& routine)
{
    static const QSet<QString> names = {
        QStringLiteral("Main"), QStringLiteral("CreateAllObjects"), QStringLiteral("CheckAndCreateOnOff"),
        QStringLiteral("ChangeProjectState"), QStringLiteral("MakeProjectActive"), QStringLiteral("MakeProjectInactive"),
        QStringLiteral("RiversInArea"), QStringLiteral("RiversInTraject"), QStringLiteral("PrintDetails")};
    return names.contains(routine);
}

bool runReported(const QString& routine, const std::function<void()>& step)
{
    for (;;) {
        vb::Error error{0};
        try {
            step();
            return true;
        } catch (const forms::ProgramEnded&) {
            throw;
        } catch (const vb::AbortRoutine&) {
            throw;
        } catch (...) {
            error = vb::toError(std::current_exception());
        }
        switch (ReportError(error, routine)) {
        case forms::vbRetry:
            continue;
        case forms::vbIgnore:
            return true;
        case forms::vbAbort:
            if (abortEndsProgram(routine)) EndApplication(false);
            return false;
        default:
            return false;
        }
    }
}

} // namespace shell
