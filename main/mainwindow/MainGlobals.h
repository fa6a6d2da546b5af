#pragma once
// What the main window's source files share: its names for run-wide state
// kept elsewhere under other names (the metadata rows shown in the status
// bar) and its shorthand for translated texts.
#include "main/data/Records.h"
#include "main/shell/Text.h"

// A text in the user's language.
inline QString T(const QString& text) { return shell::TranslateStr(text); }

// The metadata row whose value panel 2 shows, and the rows of the two costs.
inline int16_t& gintPanelColumn = gintPanelRow;
inline int16_t& gintRunCostColumn = gintRunCostRow;

// Whether an array holds no element (never dimensioned, or emptied).
template <class T>
bool noElements(const vb::Array<T>& a)
{
    return !a.isDimensioned() || a.size() == 0;
}
