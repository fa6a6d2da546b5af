#pragma once
// The dialogs that host one property page each on the single tab of their
// tab control, with Help, OK, Cancel and Apply: coordinates ("Properties",
// tab "Coordinates"), general properties ("Layer Properties", tab
// "Properties"), labels ("Properties", tab "Labels "), the map's legend boxes
// ("Map Annotation Properties", tab "Legends") and, in its own header, the
// data dialog. They follow the dialog form protocol (PropertyDialog.h).
//
// Without a call-back the dialogs other than the legend dialog show no
// Apply: OK and Cancel move one place to the right, once.
#include "map/dialogs/PropertyDialog.h"

namespace ovnmctrl {
class LabelProperties;
class Legends;
} // namespace ovnmctrl

namespace ovnmdlg {

// What a dialog of one page has beyond the protocol: its load (centred,
// its help key, the page's language, its own translation) and the button
// row without a call-back.
class SingleControlDialog : public PropertyDialog {
protected:
    struct Design {
        const char* name;
        const char* caption;
        const char* helpKey;
        int32_t width, height; // client area, twips
        int32_t buttonTop;
        int32_t okLeft, cancelLeft, applyLeft;
        bool keepsApply; // Apply stays without a call-back
    };
    SingleControlDialog(const Design& design, QWidget* parent);

    // The window's place when it loads (centred; the data dialog reads its
    // own from the settings store).
    virtual void placeOnLoad();
    void Form_Load() override;
    void layoutForDisplay() override;
    // The button row without a call-back (done once).
    void shiftButtonsWithoutCallBack();

private:
    QString helpKey_;
    bool keepsApply_;
    bool shifted_ = false;
};

class frmCoordinates : public SingleControlDialog {
public:
    explicit frmCoordinates(QWidget* parent = nullptr);
    ovnmctrl::Coordinates* Coordinates1;
};

class frmProperties : public SingleControlDialog {
public:
    explicit frmProperties(QWidget* parent = nullptr);
    ovnmctrl::Properties* Properties1;
};

class frmLabels : public SingleControlDialog {
public:
    explicit frmLabels(QWidget* parent = nullptr);
    ovnmctrl::LabelProperties* LabelProperties1;
};

class frmLegend : public SingleControlDialog {
public:
    explicit frmLegend(QWidget* parent = nullptr);
    // The legend box shown first (the page's StartIndex, a list position
    // from 0, clamped by the page when it fills).
    int32_t StartUpIndex();
    void setStartUpIndex(int32_t index);
    ovnmctrl::Legends* Legends1;
};

} // namespace ovnmdlg
