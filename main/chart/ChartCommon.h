#pragma once
// Helpers the chart routines share: trace lines, the routine steps under the
// common reporter, and the chart with its series.
#include "main/chart/RiverChart.h"

#include "main/shell/Text.h"

#include "forms/Chart.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace chart {

using shell::LangFormat;
using shell::TranslateStr;

// A number as a trace line writes it: a blank before it when it is not
// negative, one after it.
QString traceNumber(double value);
// One trace-log line (nothing when the log is not open).
void trace(const QString& line);

// The chart when the main window has one.
forms::Chart* chartOrNull();

// The colour of a slot of glngColours.
int32_t slot(int index);

} // namespace chart

// Runs one step of a routine under the common reporter; leaves the routine
// on Abort.
#define VK_CHART_STEP(routine, ...) \
    if (!shell::runReported(routine, [&] { __VA_ARGS__; })) return
