#pragma once
// Helpers shared by the scenario-database routines: trace lines, message
// boxes with the program's title, the field readers and the way a routine's
// own handler repeats, skips or leaves a failing step.
#include "dao/Dao.h"
#include "vb/Error.h"
#include "vb/Files.h"
#include "vb/Steps.h"
#include "vb/Variant.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace data {

// Print #99 with the items (nothing when the trace log is not open).
void trace(std::initializer_list<vb::PrintItem> items);
// One line of text.
void traceLine(const QString& text);

// TranslateStr, then LangFormat with the arguments (none: the translation).
QString tr(const QString& text, std::initializer_list<vb::Variant> arguments = {});
// A message box with the program's title; returns the button pressed.
int32_t message(const QString& text, int32_t style);

// The error of a failed step and what the routine does with it.
enum class OnError { Retry, Ignore, Leave };
using ErrorPolicy = std::function<OnError(const vb::Error&)>;

// Thrown to leave a routine from inside one of its steps; the routine
// catches it at its end.
struct LeaveRoutine : vb::ControlTransfer {};

// Runs a step under the routine's policy: Retry runs it again, Ignore goes
// on (false), Leave throws LeaveRoutine. Any error is handled (other
// exceptions as vb::Error); the end of the program and LeaveRoutine pass
// through.
bool runStep(const ErrorPolicy& policy, const std::function<void()>& step);

// Runs a step and swallows any vb::Error ("with errors ignored").
bool ignoringErrors(const std::function<void()>& step);

// The number of the database layer's error for a missing table.
bool isMissingTable(const vb::Error& error);

// The highest ordinary branch id, which every branch-indexed array ends at.
int16_t lastRiverID();

// Sizes a table read from the database to rows 0..n-1; without rows to the
// single index -1, so that a loop from 0 to its last index runs zero times.
template <class Table>
void redimRows(Table& table, int n)
{
    if (n > 0)
        table.ReDim(0, n - 1);
    else
        table.ReDim(-1, -1);
}

} // namespace data

// The three partition projects, whose state the partition computation sets
// itself: they never enter a group or an exclusion list.
bool isPartitionProject(const QString& code);

// The field readers: the value, 0 (or "") when it is NULL; texts trimmed.
double ReadDoubleField(const dao::Field& field);
int16_t ReadIntegerField(const dao::Field& field);
QString ReadTextField(const dao::Field& field);
