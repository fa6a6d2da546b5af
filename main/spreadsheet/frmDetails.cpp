/*
 * Builds a details window with an unfilled grid of one title row and one record row; the
 * constructor sets no texts or sizes.
 */
#include "main/spreadsheet/frmDetails.h"

#include "forms/FlexGrid.h"

frmDetails::frmDetails(QWidget* parent) : forms::Form(QStringLiteral("frmDetails"), parent)
{
    setBorderStyle(forms::vbFixedToolWindow);
    // Closing deletes the window, so no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    grdDetails = new forms::FlexGrid(this);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setRows(2);
    grdDetails->setCols(3);
    grdDetails->setFixedRows(1);
    grdDetails->setFixedCols(0);
    grdDetails->setAllowUserResizing(false);
    grdDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}
