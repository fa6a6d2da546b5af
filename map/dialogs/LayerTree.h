#pragma once
// The layer tree of the map settings dialog: items numbered from 0 in the
// order they were added, each with its text, a level (an item one level
// deeper than an item before it is shown as that item's child), a data
// value, a kind text that is not shown, and for a member of a tiled layer
// the data value of its parent. Clicks on an item and released keys are the
// tree's events (raised guarded).
#include "forms/TreeView.h"

#include "vb/Event.h"

#include <QString>

#include <cstdint>

namespace ovnmdlg {

class LayerTree : public forms::TreeView {
public:
    explicit LayerTree(QWidget* parent = nullptr);

    void RemoveAll();
    // Adds an item at the end below the nearest item before it that is one
    // level higher (at the top without one); returns its index.
    int AddItem(const QString& text, int level, int32_t data, const QString& kind, int32_t parentData = 0);
    int ItemCount() const { return NodeCount(); }
    QString ItemText(int index) const;
    void setItemText(int index, const QString& text);
    int ItemLevel(int index) const;
    int32_t ItemData(int index) const;
    QString ItemKind(int index) const;
    int32_t ItemParentData(int index) const;
    // Shows the item as one that cannot be shown on the map (a layer whose
    // file could not be read): greyed, still to be selected.
    void setItemUnavailable(int index);
    bool ItemUnavailable(int index) const;
    // The item that has the keyboard focus (-1: none).
    int CurrentItem() const;
    // Makes the item the selected (and current) one.
    void SelectItem(int index);
    int SelectedCount() const;
    // The first selected item (-1: none).
    int SelectedIndex() const;
    // The width the widest item needs, its indentation included (pixels).
    int widestItemWidth() const { return sizeHintForColumn(0); }
    // Drawing held while the tree is filled; Redraw shows what changed.
    void setDrawingSuspended(bool on);
    bool DrawingSuspended() const { return suspended_; }
    void Redraw();
    // The text the dialog keeps with the tree (the item being edited).
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // A key released (the old key code and shift state).
    vb::Event<int, int> KeyUp;

protected:
    bool event(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* itemAt(int index) const;
    QString tag_;
    bool suspended_ = false;
};

} // namespace ovnmdlg
