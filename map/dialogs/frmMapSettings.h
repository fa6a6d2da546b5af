#pragma once
// The map settings dialog ("Map Settings"): a whole map, or a bare layer
// collection, in one window. A tree on the left lists the map and its layers
// (with the members of a tiled layer below it); four picture buttons above
// it add layer files, remove the selected layer and move it up or down; the
// four property pages of the layer settings dialog, on four tabs to the
// right, show the item selected in the tree. It follows the dialog form
// protocol (PropertyDialog.h); what differs:
// - RegisterClient takes a map or a layer collection and loads nothing;
// - adding, removing and moving act on the collection at once (Cancel does
//   not undo them) and make the dialog dirty;
// - Apply clears the dirty state only when a call-back is held;
// - the buttons' statements run with failing ones passed over;
// - the window's place is kept under the registry key, section
//   "MapSettings" (nothing with an empty key).
// Selecting a member of a tiled layer edits that member; Up, Down and Remove
// are then off, as for the map item. An empty collection registers with
// nothing to edit: the pages show that they have nothing, and Add works.
#include "map/dialogs/PropertyDialog.h"

class ILayers;
class IMap;

namespace ovnmctrl {
class LabelProperties;
} // namespace ovnmctrl

namespace ovnmdlg {

class LayerTree;

class frmMapSettings : public PropertyDialog {
public:
    explicit frmMapSettings(QWidget* parent = nullptr);
    ~frmMapSettings() override;

    // Kept; nothing in the dialog depends on it.
    void RegisterFlags(int32_t flags) { flags_ = flags; }
    int32_t Flags() const { return flags_; }
    // A layer collection (its first layer edited first) or a map (the map
    // edited first); any other object: a box "Register" says so and only the
    // registry key is kept.
    void RegisterClient(const com::ObjectPtr& client, const QString& registryKey) override;
    // A page reports a change, or layers were added, removed or moved.
    bool IsDirty() const override;
    void setIsDirty(bool dirty) override;
    // The pages show the edited object (the first time, the window loads).
    void RefreshContents() override;

    // What the dialog works on: the object whose settings the pages show,
    // the collection Add, Remove, Up and Down act on, the selected layer's
    // position in it (0: the map or a tile member) and the selected row.
    com::ObjectPtr EditedObject() const { return edited_; }
    std::shared_ptr<ILayers> CurrentCollection() const { return current_; }
    int32_t CurrentLayerIndex() const { return layerIndex_; }
    int32_t CurrentRow() const { return row_; }

    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDown;
    LayerTree* sftLayers;
    ovnmctrl::Properties* Properties1;
    ovnmctrl::LabelProperties* LabelProperties1;
    ovnmctrl::DataProperties* DataProperties1;
    ovnmctrl::Coordinates* Coordinates1;

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    // Selects a row (clamped to the tree) and shows its item.
    void SelectRow(int32_t row);
    // A click on an item, and every selection made by the dialog.
    void sftLayers_ItemClick(int index);

protected:
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void buttonStep(const std::function<void()>& step) override;
    bool clearsDirtyOnApply(bool hadCallBack) const override { return hadCallBack; }

private:
    bool FillTree();
    // The tree shows every name whole: it grows, and the window with it,
    // to the longest (at most twice its designed width; beyond, it scrolls).
    void fitTreeToNames();
    void ShowEditedObject();
    void ssTab_Click();
    void sftLayers_KeyUp(int keyCode, int shift);
    void Properties1_ObjectNameChanged(const QString& name);
    void setLayerButtons(bool on);
    void moveLayer(bool up);
    void release();

    com::ObjectPtr client_;
    std::shared_ptr<IMap> map_;
    std::shared_ptr<ILayers> root_;
    std::shared_ptr<ILayers> current_;
    com::ObjectPtr edited_;
    int32_t layerIndex_ = 0;
    int32_t row_ = 0;
    bool ownDirty_ = false;
    int32_t flags_ = 0;
};

} // namespace ovnmdlg
