/*
 * Lays a flat numbering from 0 over a tree widget whose nodes count from 1, so callers can treat
 * the layer tree as a list. AddItem finds the parent from the levels of the items already there
 * and stores level, data, kind and parent data in item roles; the readers fetch them back through
 * one range-checked lookup. Items therefore have to be added in display order, parents before
 * children. Key events are intercepted so that F1 stays in the tree and a released key reaches
 * KeyUp.
 */
#include "map/dialogs/LayerTree.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/Form.h"
#include "vb/Error.h"

#include <QKeyEvent>

namespace ovnmdlg {

namespace {

// Where an item keeps what the tree does not show.
constexpr int kLevelRole = Qt::UserRole + 30;
constexpr int kDataRole = Qt::UserRole + 31;
constexpr int kKindRole = Qt::UserRole + 32;
constexpr int kParentDataRole = Qt::UserRole + 33;
constexpr int kUnavailableRole = Qt::UserRole + 34;

} // namespace

LayerTree::LayerTree(QWidget* parent) : forms::TreeView(parent)
{
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Raises InvalidPropertyValue outside 0 to ItemCount() - 1, so the readers and setters built on it
// fail loudly instead of touching a null item.
QTreeWidgetItem* LayerTree::itemAt(int index) const
{
    if (index < 0 || index >= ItemCount()) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("LayerTree"));
    return Nodes(index + 1).item();
}

void LayerTree::RemoveAll()
{
    ClearNodes();
    tag_.clear();
}

int LayerTree::AddItem(const QString& text, int level, int32_t data, const QString& kind, int32_t parentData)
{
    // Searches backwards for the nearest item one level up. With levels 0, 1, 1 present, a new
    // level 1 item goes under index 0 and a new level 2 item under index 2. Level 0, or a level
    // without a match, leaves the key empty and the item lands at the top.
    QString parentKey;
    for (int i = ItemCount() - 1; i >= 0 && level > 0; --i)
        if (ItemLevel(i) == level - 1) {
            parentKey = Nodes(i + 1).Key();
            break;
        }
    // The index doubles as the node key ("i0", "i1"), which stays unique as long as items leave
    // together through RemoveAll.
    const int index = ItemCount();
    const forms::Node node =
        Add(parentKey, parentKey.isEmpty() ? forms::tvwLast : forms::tvwChild, QStringLiteral("i%1").arg(index), text);
    QTreeWidgetItem* item = node.item();
    // The level has to be stored before the next AddItem, whose parent search reads it.
    item->setData(0, kLevelRole, level);
    item->setData(0, kDataRole, data);
    item->setData(0, kKindRole, kind);
    item->setData(0, kParentDataRole, parentData);
    if (item->parent()) item->parent()->setExpanded(true);
    return index;
}

QString LayerTree::ItemText(int index) const { return itemAt(index)->text(0); }
void LayerTree::setItemText(int index, const QString& text) { itemAt(index)->setText(0, text); }
int LayerTree::ItemLevel(int index) const { return itemAt(index)->data(0, kLevelRole).toInt(); }
int32_t LayerTree::ItemData(int index) const { return itemAt(index)->data(0, kDataRole).toInt(); }
QString LayerTree::ItemKind(int index) const { return itemAt(index)->data(0, kKindRole).toString(); }
int32_t LayerTree::ItemParentData(int index) const { return itemAt(index)->data(0, kParentDataRole).toInt(); }

void LayerTree::setItemUnavailable(int index)
{
    QTreeWidgetItem* item = itemAt(index);
    item->setData(0, kUnavailableRole, true);
    item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
}

// The role is unset on a fresh item, which reads as false.
bool LayerTree::ItemUnavailable(int index) const { return itemAt(index)->data(0, kUnavailableRole).toBool(); }

int LayerTree::CurrentItem() const
{
    const QTreeWidgetItem* current = currentItem();
    for (int i = 0; current && i < ItemCount(); ++i)
        if (Nodes(i + 1).item() == current) return i;
    return -1;
}

void LayerTree::SelectItem(int index)
{
    QTreeWidgetItem* item = itemAt(index);
    setCurrentItem(item);
    item->setSelected(true);
}

int LayerTree::SelectedCount() const { return static_cast<int>(selectedItems().size()); }

int LayerTree::SelectedIndex() const
{
    const auto selected = selectedItems();
    for (int i = 0; !selected.isEmpty() && i < ItemCount(); ++i)
        if (Nodes(i + 1).item() == selected.first()) return i;
    return -1;
}

void LayerTree::setDrawingSuspended(bool on)
{
    suspended_ = on;
    setUpdatesSuspended(on);
}

void LayerTree::Redraw() { viewport()->update(); }

bool LayerTree::event(QEvent* event)
{
    // F1 in the tree is the tree's own help request (on its key-up), not
    // the window's.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        // Accepting the override makes Qt deliver F1 as an ordinary key to the tree instead of
        // firing a shortcut.
        event->accept();
        return true;
    }
    return forms::TreeView::event(event);
}

void LayerTree::keyReleaseEvent(QKeyEvent* event)
{
    forms::TreeView::keyReleaseEvent(event);
    // A held key sends repeated releases; dropping them leaves one KeyUp for the real release.
    if (event->isAutoRepeat()) return;
    const int keyCode = forms::vbKeyCodeOf(event->key());
    const int shift = forms::vbShiftOf(event->modifiers());
    forms::runGuarded(objectName() + QStringLiteral("_KeyUp"), [&] { KeyUp.raise(keyCode, shift); });
}

} // namespace ovnmdlg
