#pragma once
// The details window of a spreadsheet cell: one grid listing the detail
// records of the cell (description, unit, value) under a title row. A new
// window is made for every press on a detail cell; it lives until the user
// closes it and is independent of the spreadsheet afterwards.
#include "forms/Form.h"

namespace forms {
class FlexGrid;
}

class frmDetails : public forms::Form {
public:
    explicit frmDetails(QWidget* parent = nullptr);

    forms::FlexGrid* grdDetails;
};
