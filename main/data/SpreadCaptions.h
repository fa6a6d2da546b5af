#pragma once
// The header texts and widths of the measures spreadsheet, and the layout of
// the details sheet shown for a cell of a metadata column.
class QWidget;

namespace forms {
class FlexGrid;
}

// Writes the headers of the twelve fixed columns and of every metadata
// column with a column number, and applies the columns' widths.
void subSpreadCaptions();
// Lays out the details sheet: its window `frmDetails` and the window's grid
// `grdDetails` (three columns: description, unit, value).
void subInitToolTip(QWidget& frmDetails, forms::FlexGrid& grdDetails);
