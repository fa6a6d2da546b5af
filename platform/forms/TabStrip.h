#pragma once
// The tab strip: tabs by index (from 1) or key, each with caption, key and
// tool tip; the selected tab; the Click event when the user (or code)
// selects another tab (raised guarded, under "<tab strip>_Click"). The
// pages are the window's own (a stack of widgets it switches in Click).
#include "vb/Event.h"

#include <QString>
#include <QTabBar>

#include <cstdint>

namespace forms {

class TabStrip;

class Tab {
public:
    int Index() const { return index_; }
    QString Key() const;
    QString Caption() const;
    void setCaption(const QString& text);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    bool Selected() const;
    void setSelected(bool on);

private:
    friend class TabStrip;
    Tab(TabStrip* strip, int index) : strip_(strip), index_(index) {}
    TabStrip* strip_;
    int index_;
};

class TabStrip : public QTabBar {
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Adds a tab at the end; error 35602 for a key already used.
    Tab addTab(const QString& caption, const QString& key = {}, const QString& toolTip = {});
    int TabCount() const { return count(); }
    // Tabs(i) / Tabs(key): 35600 outside 1..Count, 35601 for a missing key.
    Tab Tabs(int index);
    Tab Tabs(const QString& key);
    // The selected tab (error 35600 when there is none).
    Tab SelectedItem();
    void setSelectedItem(int index);

    vb::Event<> Click;

private:
    friend class Tab;
};

} // namespace forms
