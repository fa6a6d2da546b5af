#include "main/hydro/HydroCommon.h"

#include "main/data/DataHooks.h"
#include "main/hydro/Hydro.h"
#include "main/shell/Shutdown.h"

#include "forms/ProgramEnd.h"
#include "vb/Conversion.h"

namespace hydro {

void warnCombination(const QString& routine)
{
    message(tr(QStringLiteral("Waarschuwing: %1 aangeroepen met RiverID>1000 !"), {routine}), forms::vbExclamation);
}

void endProgram()
{
    EndApplication(false);
    // EndApplication(false) does not come back; should it ever, the program
    // still must not go on with the broken state.
    forms::endProgram(0);
}

void fatal(const QString& text)
{
    message(text, forms::vbOKOnly | forms::vbCritical);
    endProgram();
}

bool isIVBBranch(int32_t r) { return (r >= 5 && r <= 8) || r == 13 || r == 14; }

int16_t riverIdFromText(const QString& text) { return vb::CInt(vb::Val(text)); }

int walkLimit()
{
    // Every branch at most once, plus the step that passes the top.
    int n = 2;
    if (gudtRivers.isDimensioned()) n += gudtRivers.size();
    return n;
}

QString printed(double value) { return vb::Str(value) + QLatin1Char(' '); }
QString printed(float value) { return vb::Str(value) + QLatin1Char(' '); }
QString printed(int32_t value) { return vb::Str(value) + QLatin1Char(' '); }

QString fmt(double value, const QString& mask) { return vb::Format(vb::Variant(value), mask); }

namespace {
std::shared_ptr<HydroHooks>& installed()
{
    static std::shared_ptr<HydroHooks> h = std::make_shared<HydroHooks>();
    return h;
}

// The retention hook of the scenario database, wired to this subsystem.
class RetentionDataHooks : public data::DataHooks {
public:
    void UpdateRetentionFactors(int32_t project) override { ::UpdateRetentionFactors(project); }
};
} // namespace

HydroHooks& hooks() { return *installed(); }

void setHooks(std::shared_ptr<HydroHooks> h) { installed() = h ? std::move(h) : std::make_shared<HydroHooks>(); }

void connectDataHooks()
{
    const data::DataHooks& current = data::hooks();
    if (typeid(current) == typeid(data::DataHooks)) data::setHooks(std::make_shared<RetentionDataHooks>());
}

} // namespace hydro
