#pragma once
// The tree: nodes added under a relative (by key) as its child or after it
// as a sibling, each with key, text, image and expanded / selected state;
// nodes by index (from 1, in order of adding) or key; the NodeClick event
// (raised guarded, under "<tree>_NodeClick").
#include "vb/Event.h"

#include <QString>
#include <QTreeWidget>

#include <cstdint>
#include <vector>

namespace forms {

class ImageList;

// How a new node stands to its relative.
enum TreeRelationshipConstants : int32_t { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

class TreeView;

class Node {
public:
    int Index() const { return index_; }
    QString Key() const;
    QString Text() const;
    void setText(const QString& text);
    bool Expanded() const;
    void setExpanded(bool on);
    bool Selected() const;
    void setSelected(bool on);
    int Children() const;
    // The parent node's index (0 for a top node).
    int ParentIndex() const;
    QTreeWidgetItem* item() const { return item_; }

private:
    friend class TreeView;
    Node(QTreeWidgetItem* item, int index) : item_(item), index_(index) {}
    QTreeWidgetItem* item_;
    int index_;
};

class TreeView : public QTreeWidget {
public:
    explicit TreeView(QWidget* parent = nullptr);

    void setImageList(const ImageList* images) { images_ = images; }

    // Nodes.Add(relative, relationship, key, text, image): without a
    // relative the node goes to the top level (tvwFirst / tvwLast, others
    // as tvwLast). Errors: 35601 for a missing relative, 35602 for a key
    // already used, 380 for a bad relationship.
    Node Add(const QString& relative, int32_t relationship, const QString& key, const QString& text, int image = 0);
    int NodeCount() const { return static_cast<int>(items_.size()); }
    // Nodes(i) / Nodes(key): 35600 outside 1..Count, 35601 for a missing key.
    Node Nodes(int index) const;
    Node Nodes(const QString& key) const;
    // The selected node; error 91 when none is.
    Node SelectedItem() const;
    // Removes a node and everything below it.
    void Remove(const QString& key);
    void ClearNodes();

    vb::Event<Node> NodeClick;

private:
    int indexOf(const QTreeWidgetItem* item) const;
    const ImageList* images_ = nullptr;
    std::vector<QTreeWidgetItem*> items_; // in order of adding
};

} // namespace forms
