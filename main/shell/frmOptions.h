#pragma once
// The display options window of the clickable map: which project types,
// which project states and which map layers are shown. It edits the map
// window's display flags and its layers' visibility, and asks the map window
// to hide and show its project polygons again.
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "vb/Array.h"

#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabBar;

// The map window's display flags: by polygon state code (0 to 4) and by
// project type id (1 to the upper bound of gstrTypeDescriptions). The map
// window creates them when it loads, every element True.
inline vb::Array<bool> gblnShowState;
inline vb::Array<bool> gblnShowType;

// The layers of the map window's map document, as this window needs them
// (indexed from 1). A layer that is not available (its file could not be
// read) is listed greyed with the visibility it keeps, and is left alone.
class OptionLayers {
public:
    virtual ~OptionLayers() = default;
    virtual int Count() const = 0;
    virtual QString Name(int index) const = 0;
    virtual bool Available(int index) const = 0;
    virtual bool Visible(int index) const = 0;
    virtual void setVisible(int index, bool visible) = 0;
};

class frmOptions : public forms::Form {
public:
    // `layers` may be null (no map document: no layer boxes); `setInvisible`
    // is the map window's SetInvisible.
    frmOptions(std::shared_ptr<OptionLayers> layers, std::function<void()> setInvisible, QWidget* parent = nullptr);

    void ApplyOptions();
    void cmdAllOn_Click() { setAll(true); }
    void cmdAllOff_Click() { setAll(false); }
    void cmdApply_Click() { ApplyOptions(); }
    void cmdOK_Click();
    void cmdCancel_Click() { Hide(); }
    // Shows the page of the selected tab.
    void tbsOptions_Click();
    // Sets the boxes from the flags and the layers.
    void Synchronise();
    // Lays the window out for its size; may change its height once.
    void Form_Resize() override;

    QTabBar* tbsOptions;
    forms::ControlArray<QWidget> picOptions{QStringLiteral("picOptions")};
    QGroupBox* fraSample1;
    QGroupBox* fraSample2;
    QGroupBox* fraSample3;
    forms::ControlArray<QCheckBox> chkType{QStringLiteral("chkType")};
    forms::ControlArray<QCheckBox> chkStatus{QStringLiteral("chkStatus")};
    forms::ControlArray<QCheckBox> chkLayers{QStringLiteral("chkLayers")};
    QPushButton* cmdAllOn;
    QPushButton* cmdAllOff;
    QPushButton* cmdApply;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setAll(bool on);
    QCheckBox* addBox(forms::ControlArray<QCheckBox>& array, QGroupBox* frame, int index, const QString& caption, int tag,
                      int32_t top, int32_t w, int32_t h);

    std::shared_ptr<OptionLayers> layers_;
    std::function<void()> setInvisible_;
    bool resizing_ = false;
};
