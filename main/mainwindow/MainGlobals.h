#pragma once
// The main window's names for run-wide state kept elsewhere under other
// names: the metadata rows shown in the status bar.
#include "main/data/Records.h"

// The metadata row whose value panel 2 shows, and the rows of the two costs.
inline int16_t& gintPanelColumn = gintPanelRow;
inline int16_t& gintRunCostColumn = gintRunCostRow;

// Whether an array holds no element (never dimensioned, or emptied).
template <class T>
bool noElements(const vb::Array<T>& a)
{
    return !a.isDimensioned() || a.size() == 0;
}
