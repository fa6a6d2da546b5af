#pragma once
// The layer settings dialog ("Properties"): one layer (or any object that is
// neither a map nor a layer collection) on four tabs at once: general
// properties, label, data and coordinates, each with its property page,
// sharing one row of buttons. It follows the dialog form protocol
// (PropertyDialog.h); what differs: every page is registered, refreshed,
// asked and cleared in the order Properties1, LabelProperties1,
// DataProperties1, Coordinates1; the dirty state is that of any page; Apply
// always clears all four, with or without a call-back, and stays visible
// without one. The pages' requests (the extent, a symbol, the data page's
// seven) are answered through the shared handlers.
#include "map/dialogs/PropertyDialog.h"

namespace ovnmctrl {
class LabelProperties;
} // namespace ovnmctrl

namespace ovnmdlg {

class frmSettings : public PropertyDialog {
public:
    explicit frmSettings(QWidget* parent = nullptr);

    ovnmctrl::Properties* Properties1;
    ovnmctrl::LabelProperties* LabelProperties1;
    ovnmctrl::DataProperties* DataProperties1;
    ovnmctrl::Coordinates* Coordinates1;

protected:
    void Form_Load() override;
    // Each time the window is laid out the pages fill themselves again.
    void layoutForDisplay() override { RefreshContents(); }
    bool clearsDirtyOnApply(bool hadCallBack) const override
    {
        (void)hadCallBack;
        return true;
    }
};

} // namespace ovnmdlg
