#include "forms/TreeView.h"

#include "forms/Events.h"
#include "forms/ListErrors.h"
#include "forms/Toolbar.h"
#include "vb/Error.h"

#include <algorithm>
#include <memory>

namespace forms {

namespace {
constexpr int KeyRole = Qt::UserRole + 1;
}

QString Node::Key() const { return item_->data(0, KeyRole).toString(); }
QString Node::Text() const { return item_->text(0); }
void Node::setText(const QString& text) { item_->setText(0, text); }
bool Node::Expanded() const { return item_->isExpanded(); }
void Node::setExpanded(bool on) { item_->setExpanded(on); }
bool Node::Selected() const { return item_->isSelected(); }

void Node::setSelected(bool on)
{
    if (on && item_->treeWidget()) item_->treeWidget()->setCurrentItem(item_);
    item_->setSelected(on);
}

int Node::Children() const { return item_->childCount(); }

int Node::ParentIndex() const
{
    auto* tree = static_cast<const TreeView*>(item_->treeWidget());
    return item_->parent() && tree ? tree->Nodes(item_->parent()->data(0, KeyRole).toString()).Index() : 0;
}

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        const int i = indexOf(item);
        if (i > 0) runGuarded(objectName() + QStringLiteral("_NodeClick"), [this, item, i] { NodeClick.raise(Node(item, i)); });
    });
}

int TreeView::indexOf(const QTreeWidgetItem* item) const
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? 0 : static_cast<int>(it - items_.begin()) + 1;
}

Node TreeView::Add(const QString& relative, int32_t relationship, const QString& key, const QString& text, int image)
{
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
        const int at = parent ? parent->indexOfChild(rel) : indexOfTopLevelItem(rel);
        const int siblings = parent ? parent->childCount() : topLevelItemCount();
        switch (relationship) {
        case tvwChild: rel->addChild(item); break;
        case tvwFirst: insertAt(0); break;
        case tvwLast: insertAt(siblings); break;
        case tvwNext: insertAt(at + 1); break;
        default: insertAt(at); break;
        }
    }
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
    const int i = indexOf(currentItem());
    if (i == 0) vb::raise(vb::err::ObjectVariableNotSet, QStringLiteral("TreeView"));
    return Nodes(i);
}

void TreeView::Remove(const QString& key)
{
    QTreeWidgetItem* item = Nodes(key).item();
    // The node and everything below it leave the list of nodes.
    std::vector<QTreeWidgetItem*> gone{item};
    for (std::size_t i = 0; i < gone.size(); ++i)
        for (int c = 0; c < gone[i]->childCount(); ++c) gone.push_back(gone[i]->child(c));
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
    items_.clear();
    clear();
}

} // namespace forms
