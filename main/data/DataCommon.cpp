/*
 * Gives the scenario-database routines their common services: the installed hooks, trace output,
 * translated messages, steps with error handling, field readers and the reset of the global
 * tables. The hooks sit behind one shared pointer that is never null, so callers use them
 * unchecked. A failing step is put to the caller's policy, which repeats it, skips it or leaves
 * the routine through a thrown LeaveRoutine.
 */
#include "main/data/DataCommon.h"

#include "main/data/DataHooks.h"
#include "main/data/Records.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"
#include "main/shell/TraceLog.h"

#include "forms/Prompts.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace data {

namespace {
std::shared_ptr<DataHooks>& installedHooks()
{
    // Created at the first call, so the hooks also exist for code that runs during static
    // initialisation.
    static std::shared_ptr<DataHooks> h = std::make_shared<DataHooks>();
    return h;
}
} // namespace

DataHooks& hooks() { return *installedHooks(); }

void setHooks(std::shared_ptr<DataHooks> h)
{
    // The previous set may be destroyed here, so a reference obtained from hooks() must not be
    // kept across this call.
    installedHooks() = h ? std::move(h) : std::make_shared<DataHooks>();
}

void trace(std::initializer_list<vb::PrintItem> items)
{
    if (vb::IsOpen(LOGFILE)) vb::Print(LOGFILE, items);
}

void traceLine(const QString& text) { shell::LogLine(text); }

QString tr(const QString& text, std::initializer_list<vb::Variant> arguments)
{
    const QString t = shell::TranslateStr(text);
    return arguments.size() == 0 ? t : shell::LangFormat(t, arguments);
}

int32_t message(const QString& text, int32_t style)
{
    return forms::MsgBox(text, style, shell::programTitle());
}

bool runStep(const ErrorPolicy& policy, const std::function<void()>& step)
{
    const auto answer = [&](const vb::Error& error, int) {
        switch (policy(error)) {
        case OnError::Retry: return vb::StepAnswer::Retry;
        case OnError::Ignore: return vb::StepAnswer::Ignore;
        // Leave drops out of the switch to the Abort answer; that comes back as Aborted below and
        // ends in the throw.
        case OnError::Leave: break;
        }
        return vb::StepAnswer::Abort;
    };
    switch (vb::runStep(step, answer)) {
    case vb::StepResult::Done: return true;
    case vb::StepResult::Ignored: return false;
    case vb::StepResult::Aborted: break;
    }
    throw LeaveRoutine{};
}

bool ignoringErrors(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

bool isMissingTable(const vb::Error& error) { return error.number() == dao::err::TableNotFound; }

// The record of the first branch carries this number, so gudtRivers has to be filled before it is
// asked for.
int16_t lastRiverID() { return gudtRivers(glngFirstRiverID).LastRiverID; }

void resetTables()
{
    gudtRivers = {};
    gudtDikeCosts = {};
    gcolCombinations = {};
    gudtRiverData = {};
    gcolTrajectIDs = {};
    gcolTrajects = {};
    gudtTasks = {};
    gudtTaskData = {};
    gsngMaxDeltaQ = 3000.0f;
    gudtProjects = {};
    gcolProjectGroups = {};
    gcolAreas = {};
    gcolAreaCodes = {};
    gudtRetention = {};
    gcolRetention = {};
    gudtCities = {};
    gstrTypeDescriptions = {};
    gbytTypeSymbols = {};
    gudtPhotos = {};
    gudtGroups = {};
    gblnWarnGroupMember = false;
    gudtProjectEffects = {};
    gudtSpreadData = {};
    gvarReportData = {};
    gintHeader = {};
    gstrHeader = {};
    gstrCatPart = {};
    gintPanelRow = -1;
    gintRunCostRow = 0;
    gintZRVCostRow = 0;
    gintDisplayColumn = {};
    glngLogicalColumn = {};
    glngColumnWidth = {};
}

} // namespace data

double ReadDoubleField(const dao::Field& field)
{
    const vb::Variant v = field.Value();
    // NULL is tested before the conversion, which would otherwise be handed a value that is not a
    // number.
    return v.isNull() ? 0.0 : vb::CDbl(v);
}

int16_t ReadIntegerField(const dao::Field& field)
{
    const vb::Variant v = field.Value();
    return v.isNull() ? int16_t(0) : vb::CInt(v);
}

QString ReadTextField(const dao::Field& field)
{
    const vb::Variant v = field.Value();
    return v.isNull() ? QString() : vb::Trim(vb::CStr(v));
}
