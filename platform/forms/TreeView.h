#pragma once
// The tree: nodes added under a relative (by key) as its child or after it
// as a sibling, each with key, text, image and expanded / selected state;
// nodes by index (from 1, in order of adding) or key; the NodeClick event
// (raised guarded, under "<tree>_NodeClick").
//
// A tree may have several columns, each row a node: cells with text, a
// colour (with a second colour shown while the row is selected) or a
// picture, and cells edited in place when the program starts an edit. Rows
// are numbered from 0 in the order of adding; a list of rows is a tree of
// top-level nodes (AddRow). Clicks and double clicks on a cell and the end
// of an in-place edit are events (raised guarded).
#include "vb/Event.h"

#include <QPixmap>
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

    // ---- columns, cells and in-place edits ----
    // Number of columns; with more than one the column titles are shown.
    void setColumns(int count);
    int Columns() const { return columnCount(); }
    QString ColumnTitle(int column) const;
    void setColumnTitle(int column, const QString& title);
    int RowCount() const { return NodeCount(); }
    // A new top-level row at the end (no key); returns its row number.
    int AddRow(const QString& text = {});
    void ClearRows() { ClearNodes(); }
    // Cells; 380 for a row or column that does not exist.
    QString CellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    // Colours are 0x00BBGGRR; -1 for a cell without a colour.
    int32_t CellColor(int row, int column) const;
    void setCellColor(int row, int column, int32_t color);
    // The colour the cell shows while its row is selected.
    void setCellSecondColor(int row, int column, int32_t color);
    void setCellPicture(int row, int column, const QPixmap& picture);
    // Screen updates held while many cells are written.
    void setUpdatesSuspended(bool suspended) { setUpdatesEnabled(!suspended); }
    // Opens the in-place editor on the cell's text. The edit ends with
    // EditEnd(Cancel, Text, row, column) when the user confirms it; a
    // handler that sets Cancel refuses it (the cell keeps its text), one
    // that changes Text has that text written.
    void EditCell(int row, int column);

    // Where a click landed: on a cell (text or picture), or on the tree
    // itself (no row, -1).
    enum HitArea : int { tvHitNothing = 0, tvHitCell = 5 };
    // (row, column, hit area, button 1 left / 2 right, shift state)
    vb::Event<int, int, int, int, int> ItemClick;
    vb::Event<int, int, int, int, int> ItemDblClick;
    vb::Event<bool&, QString&, int, int> EditEnd;

    // The model data roles of the cell colours (for the delegate).
    static constexpr int CellColorRole = Qt::UserRole + 10;
    static constexpr int CellSecondColorRole = Qt::UserRole + 11;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class TreeCellDelegate;
    QTreeWidgetItem* cellItem(int row, int column) const;
    void raiseCellEvent(QMouseEvent* event, bool dbl);
    int indexOf(const QTreeWidgetItem* item) const;
    const ImageList* images_ = nullptr;
    std::vector<QTreeWidgetItem*> items_; // in order of adding
};

} // namespace forms
