/*
 * Turns errors into a message box and the button pressed into control flow. runReported hands its
 * step to vb::runStep with a callback that shows the box through ReportError and maps the button
 * to Retry, Ignore or Abort. The callback leaves its answer in a local variable, so that after an
 * abort the button and the routine's name together decide whether the program ends.
 */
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
    // The match is exact and case-sensitive: a routine renamed in its runReported call loses its
    // program-ending Abort unless this list follows.
    static const QSet<QString> names = {
        QStringLiteral("Main"), QStringLiteral("CreateAllObjects"), QStringLiteral("CheckAndCreateOnOff"),
        QStringLiteral("ChangeProjectState"), QStringLiteral("MakeProjectActive"), QStringLiteral("MakeProjectInactive"),
        QStringLiteral("RiversInArea"), QStringLiteral("RiversInTraject"), QStringLiteral("PrintDetails")};
    return names.contains(routine);
}

bool runReported(const QString& routine, const std::function<void()>& step)
{
    // Overwritten at each reported error, so after retries it holds the last button pressed.
    int32_t answer = forms::vbOK;
    const auto reported = [&](const vb::Error& error, int) {
        answer = ReportError(error, routine);
        switch (answer) {
        case forms::vbRetry: return vb::StepAnswer::Retry;
        case forms::vbIgnore: return vb::StepAnswer::Ignore;
        default: return vb::StepAnswer::Abort; // Abort, or OK after error 0
        }
    };
    switch (vb::runStep(step, reported)) {
    case vb::StepResult::Done:
    case vb::StepResult::Ignored:
        return true;
    case vb::StepResult::Aborted:
        break;
    }
    // The answer is tested as well as the name: OK after error 0 also aborts the step, but in
    // "Main" it returns false without calling EndApplication.
    if (answer == forms::vbAbort && abortEndsProgram(routine)) EndApplication(false);
    return false;
}

} // namespace shell
