// The main window's spreadsheet members, answered by its sheet.
#include "main/mainwindow/frmMain.h"
#include "main/spreadsheet/Sheet.h"

void frmMain::FillSpreadsheet(int16_t riverID) { sheet_->FillSpreadsheet(riverID); }
void frmMain::RedrawRow(int32_t row, bool visible) { sheet_->RedrawRow(row, visible); }
void frmMain::ColourRow(int32_t row) { sheet_->ColourRow(row); }
