#pragma once
// Helpers shared by the hydraulic routines: messages, the common warning for
// a combination branch, the end of the program after a fatal message, trace
// lines and small readers of the shared tables.
#include "main/data/DataCommon.h"
#include "main/data/Records.h"
#include "main/shell/Globals.h"
#include "main/shell/Text.h"

#include "forms/Prompts.h"
#include "vb/Files.h"
#include "vb/Variant.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace hydro {

using data::lastRiverID;
using data::message;
using data::trace;
using data::traceLine;
using data::tr;

// "Waarschuwing: %1 aangeroepen met RiverID>1000 !" with the routine's name.
void warnCombination(const QString& routine);
// Ends the program after a fatal message (EndApplication(false)); never
// returns.
[[noreturn]] void endProgram();
// A fatal message with the critical icon, then the end of the program.
[[noreturn]] void fatal(const QString& text);

bool isIVBBranch(int32_t r);

// RIDup as the runtime read it: Val of the text rounded half to even to a
// 16-bit integer.
int16_t riverIdFromText(const QString& text);

// The most steps an upward walk over the branches may take before the
// topology counts as broken (a cycle or a top without a negative id).
int walkLimit();

// A number as the trace log prints it after a text (sign blank, trailing
// blank).
QString printed(double value);
QString printed(float value);
QString printed(int32_t value);

// Format with the user's decimal sign.
QString fmt(double value, const QString& mask);

} // namespace hydro
