/*
 * Keeps two structures in step: Qt's item tree, which owns the items and fixes where they appear,
 * and items_, a flat list in order of adding whose positions give node indexes and row numbers.
 * Nodes count from 1 and rows from 0, so the third item added is node 3 and row 2. Adding,
 * removing or clearing has to change both, or lookups return wrong or deleted items. Mouse presses
 * go to Qt first and are then raised as cell events; a confirmed edit passes through the delegate,
 * which raises EditEnd before the model is written.
 */
#include "forms/TreeView.h"

#include "forms/ControlEvents.h"
#include "forms/Events.h"
#include "forms/ListErrors.h"
#include "forms/Toolbar.h"
#include "vb/Error.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace forms {

namespace {
// Role of the node's key, stored in column 0; it must differ from the cell colour roles, which
// live on the same items.
constexpr int KeyRole = Qt::UserRole + 1;

// Red is the low byte: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor treeColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

} // namespace

// Paints coloured cells (the colour fills the cell, the second colour while
// the row is selected) and hands the end of an in-place edit to the tree.
class TreeCellDelegate final : public QStyledItemDelegate {
public:
    explicit TreeCellDelegate(TreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant color = index.data(TreeView::CellColorRole);
        if (!color.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QVariant second = index.data(TreeView::CellSecondColorRole);
        // The fill stays one pixel inside the cell on each side. A selected cell without a second
        // colour keeps its first one.
        painter->fillRect(option.rect.adjusted(1, 1, -1, -1),
                          treeColor((selected && second.isValid() ? second : color).toInt()));
        QStyleOptionViewItem plain(option);
        // With the selected state left on, the style would draw its own highlight over the colour
        // just filled in.
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
    }

    // Qt calls this when an edit is committed, not when it is abandoned, so an abandoned edit
    // raises no EditEnd.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const int row = tree_->indexOf(tree_->itemFromIndex(index)) - 1;
        // indexOf gives 0 for an item not in the list, hence row -1 here; such an edit, or one in
        // an editor other than a line edit, is written the standard way without an event.
        if (!line || row < 0) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        bool cancel = false;
        QString text = line->text();
        const int column = index.column();
        // cancel and text go to the handlers by reference, so their changes are what the test and
        // the write below see. If the guarded call reports failure, the cell keeps its old text.
        const bool ran = runGuarded(tree_->objectName() + QStringLiteral("_EditEnd"),
                                    [&] { tree_->EditEnd.raise(cancel, text, row, column); });
        if (ran && !cancel) model->setData(index, text, Qt::EditRole);
    }

private:
    TreeView* tree_;
};

QString Node::Key() const { return item_->data(0, KeyRole).toString(); }
QString Node::Text() const { return item_->text(0); }
void Node::setText(const QString& text) { item_->setText(0, text); }
bool Node::Expanded() const { return item_->isExpanded(); }
void Node::setExpanded(bool on) { item_->setExpanded(on); }
bool Node::Selected() const { return item_->isSelected(); }

void Node::setSelected(bool on)
{
    // SelectedItem reads the tree's current item, so selecting a node has to make it current as
    // well.
    if (on && item_->treeWidget()) item_->treeWidget()->setCurrentItem(item_);
    item_->setSelected(on);
}

int Node::Children() const { return item_->childCount(); }

int Node::ParentIndex() const
{
    // The unchecked cast holds because only TreeView can construct a Node, and it does so for its
    // own items. The parent is then found in the list by its key.
    auto* tree = static_cast<const TreeView*>(item_->treeWidget());
    return item_->parent() && tree ? tree->Nodes(item_->parent()->data(0, KeyRole).toString()).Index() : 0;
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // Cells are edited only when the program opens an edit (EditCell).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not own its delegate; the tree passed as parent is what deletes it.
    setItemDelegate(new TreeCellDelegate(this));
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        const int i = indexOf(item);
        if (i > 0) runGuarded(objectName() + QStringLiteral("_NodeClick"), [this, item, i] { NodeClick.raise(Node(item, i)); });
    });
}

// One-based position in order of adding, or 0 for null or an unlisted item. Callers that need a
// row subtract 1, so "not found" becomes -1.
int TreeView::indexOf(const QTreeWidgetItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? 0 : static_cast<int>(it - items_.begin()) + 1;
}

Node TreeView::Add(const QString& relative, int32_t relationship, const QString& key, const QString& text, int image)
{
    // The relationship, key and relative are checked before an item is created, so a refused call
    // leaves tree and list unchanged.
    if (relationship < tvwFirst || relationship > tvwChild) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Nodes"));
    for (const QTreeWidgetItem* i : items_)
        if (sameKey(i->data(0, KeyRole).toString(), key)) raiseKeyNotUnique(QStringLiteral("Nodes"));
    QTreeWidgetItem* rel = relative.isEmpty() ? nullptr : Nodes(relative).item();
    const QIcon icon = image > 0 && images_ ? images_->Item(image) : QIcon();
    // The tree owns the item from here on.
    auto owned = std::make_unique<QTreeWidgetItem>(QStringList{text});
    QTreeWidgetItem* item = owned.get();
    item->setData(0, KeyRole, key);
    item->setIcon(0, icon);
    owned.release();
    if (!rel) {
        if (relationship == tvwFirst) insertTopLevelItem(0, item);
        else addTopLevelItem(item);
    } else {
        QTreeWidgetItem* parent = rel->parent();
        auto insertAt = [&](int pos) {
            if (parent) parent->insertChild(pos, item);
            else insertTopLevelItem(pos, item);
        };
        // Positions are worked out before the insertion. With siblings A, B, C and B as the
        // relative, at is 1 and siblings is 3: tvwNext inserts at 2 (A, B, new, C), tvwPrevious at
        // 1 (A, new, B, C) and tvwLast at 3.
        const int at = parent ? parent->indexOfChild(rel) : indexOfTopLevelItem(rel);
        const int siblings = parent ? parent->childCount() : topLevelItemCount();
        switch (relationship) {
        case tvwChild: rel->addChild(item); break;
        case tvwFirst: insertAt(0); break;
        case tvwLast: insertAt(siblings); break;
        case tvwNext: insertAt(at + 1); break;
        // Only tvwPrevious gets here, since the range check above refused other values; taking the
        // relative's own position pushes it down by one.
        default: insertAt(at); break;
        }
    }
    // The list grows at its end wherever the item is shown, so existing nodes keep their indexes
    // and the new one's index equals the count.
    items_.push_back(item);
    return Node(item, NodeCount());
}

Node TreeView::Nodes(int index) const
{
    if (index < 1 || index > NodeCount())
        raiseIndexOutOfBounds(QStringLiteral("Nodes"));
    return Node(items_[static_cast<std::size_t>(index - 1)], index);
}

Node TreeView::Nodes(const QString& key) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (sameKey(items_[i]->data(0, KeyRole).toString(), key)) return Node(items_[i], static_cast<int>(i) + 1);
    raiseElementNotFound(QStringLiteral("Nodes"));
}

Node TreeView::SelectedItem() const
{
    // No current item and an unlisted one both give 0, and both raise the error.
    const int i = indexOf(currentItem());
    if (i == 0) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("TreeView"));
    return Nodes(i);
}

void TreeView::Remove(const QString& key)
{
    QTreeWidgetItem* item = Nodes(key).item();
    // The node and everything below it leave the list of nodes.
    std::vector<QTreeWidgetItem*> gone{item};
    // The list grows while it is walked, so grandchildren are reached too; it is walked by index
    // because push_back may move the elements.
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c) gone.push_back(gone[i]->child(c));
    // Unlisted before being deleted, so items_ never holds a dangling pointer. Later nodes move
    // up: removing childless node 2 of 4 turns node 3 into node 2, while Node objects obtained
    // earlier keep their old index.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [&](QTreeWidgetItem* x) { return std::find(gone.begin(), gone.end(), x) != gone.end(); }),
                 items_.end());
    // Taken out of the tree and deleted with its children.
    QTreeWidgetItem* parent = item->parent();
    std::unique_ptr<QTreeWidgetItem> taken(parent ? parent->takeChild(parent->indexOfChild(item))
                                                  : takeTopLevelItem(indexOfTopLevelItem(item)));
}

void TreeView::ClearNodes()
{
    // The list is emptied first because clear() deletes the items it points to. The header, with
    // its column titles, stays.
    items_.clear();
    clear();
}

// ---- columns, cells and in-place edits ------------------------------------

void TreeView::setColumns(int count)
{
    if (count < 1) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Columns"));
    setColumnCount(count);
    setHeaderHidden(count < 2);
}

QString TreeView::ColumnTitle(int column) const
{
    if (column < 0 || column >= columnCount()) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("ColumnTitle"));
    return headerItem()->text(column);
}

void TreeView::setColumnTitle(int column, const QString& title)
{
    if (column < 0 || column >= columnCount()) vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("ColumnTitle"));
    headerItem()->setText(column, title);
}

int TreeView::AddRow(const QString& text)
{
    auto owned = std::make_unique<QTreeWidgetItem>(QStringList{text});
    QTreeWidgetItem* item = owned.release(); // the tree owns it from here on
    // Items are not editable by default, and without this flag editItem would open no editor on
    // the row.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    addTopLevelItem(item);
    items_.push_back(item);
    // The zero-based row: the first row added to an empty tree returns 0.
    return NodeCount() - 1;
}

// The shared range check of the cell methods; the column is only checked here, and callers apply
// it to the returned item.
QTreeWidgetItem* TreeView::cellItem(int row, int column) const
{
    if (row < 0 || row >= NodeCount() || column < 0 || column >= columnCount())
        vb::raise(vb::err::InvalidPropertyValue, QStringLiteral("Cell"));
    return items_[static_cast<std::size_t>(row)];
}

QString TreeView::CellText(int row, int column) const { return cellItem(row, column)->text(column); }
void TreeView::setCellText(int row, int column, const QString& text) { cellItem(row, column)->setText(column, text); }

int32_t TreeView::CellColor(int row, int column) const
{
    const QVariant c = cellItem(row, column)->data(column, CellColorRole);
    // Stored colours are masked to 24 bits and so never negative, which leaves -1 free to mean
    // "none" and keeps it apart from black, 0.
    return c.isValid() ? c.toInt() : -1;
}

void TreeView::setCellColor(int row, int column, int32_t color)
{
    cellItem(row, column)->setData(column, CellColorRole, color & 0xFFFFFF);
}

void TreeView::setCellSecondColor(int row, int column, int32_t color)
{
    cellItem(row, column)->setData(column, CellSecondColorRole, color & 0xFFFFFF);
}

void TreeView::setCellPicture(int row, int column, const QPixmap& picture)
{
    QTreeWidgetItem* item = cellItem(row, column);
    // The icon size belongs to the whole tree, so it changes only for a picture taller than the
    // present one: at 16 pixels high, a 32 pixel picture enlarges it and an 8 pixel one does not.
    // A null picture just clears the cell's icon.
    if (!picture.isNull() && iconSize().height() < picture.height()) setIconSize(picture.size());
    item->setIcon(column, QIcon(picture));
}

void TreeView::EditCell(int row, int column)
{
    QTreeWidgetItem* item = cellItem(row, column);
    setCurrentItem(item, column);
    // An explicit call opens the editor even though the edit triggers are off; confirming it leads
    // to the delegate's setModelData.
    editItem(item, column);
}

void TreeView::raiseCellEvent(QMouseEvent* event, bool dbl)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A click beside the items gives row -1, and then column -1 and tvHitNothing.
    const int row = item ? indexOf(item) - 1 : -1;
    const int column = row < 0 ? -1 : columnAt(event->position().toPoint().x());
    const int area = row < 0 || column < 0 ? tvHitNothing : tvHitCell;
    const int button = vbButtonsOf(event->button());
    const int shift = vbShiftOf(event->modifiers());
    runGuarded(objectName() + (dbl ? QStringLiteral("_ItemDblClick") : QStringLiteral("_ItemClick")), [&] {
        (dbl ? ItemDblClick : ItemClick).raise(row, column, area, button, shift);
    });
}

void TreeView::mousePressEvent(QMouseEvent* event)
{
    // Qt handles the press first, so handlers of ItemClick already see the new current item.
    // NodeClick follows later, as Qt emits itemClicked on release.
    QTreeWidget::mousePressEvent(event);
    raiseCellEvent(event, false);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the first press of the pair as an ordinary one, so ItemClick is raised ahead of
    // ItemDblClick.
    QTreeWidget::mouseDoubleClickEvent(event);
    raiseCellEvent(event, true);
}

} // namespace forms
