/*
 * Gives QTabBar an interface with tabs counted from 1 and found by key. A Tab is a small handle of
 * strip and position that reads and writes through to the bar, so it holds no caption or key
 * itself. Changes of the current tab reach Click through the guarded handler.
 */
#include "forms/TabStrip.h"

#include "forms/Events.h"
#include "forms/ListErrors.h"
#include "vb/Error.h"

namespace forms {

// The handle stores a position, not an identity: if tabs are moved or removed, it refers to
// whatever tab is then at that place.
QString Tab::Key() const { return strip_->tabData(index_ - 1).toString(); }
QString Tab::Caption() const { return strip_->tabText(index_ - 1); }
void Tab::setCaption(const QString& text) { strip_->setTabText(index_ - 1, text); }
QString Tab::ToolTipText() const { return strip_->tabToolTip(index_ - 1); }
void Tab::setToolTipText(const QString& text) { strip_->setTabToolTip(index_ - 1, text); }
bool Tab::Selected() const { return strip_->currentIndex() == index_ - 1; }

void Tab::setSelected(bool on)
{
    // Passing false does nothing; a tab loses the selection when another is selected.
    if (on) strip_->setCurrentIndex(index_ - 1);
}

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(true);
    // The tab data holds each tab's key.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        // QTabBar reports -1 when no tab is current, which is no click.
        if (index >= 0) runGuarded(objectName() + QStringLiteral("_Click"), [this] { Click.raise(); });
    });
}

Tab TabStrip::addTab(const QString& caption, const QString& key, const QString& toolTip)
{
    // Keys are checked before anything is added, so a duplicate leaves the strip unchanged.
    for (int i = 0; i < count(); ++i)
        if (sameKey(tabData(i).toString(), key)) raiseKeyNotUnique(QStringLiteral("TabStrip"));
    const QSignalBlocker quiet(this); // the first tab becoming current is no click
    const int i = QTabBar::addTab(caption);
    setTabData(i, key);
    if (!toolTip.isEmpty()) setTabToolTip(i, toolTip);
    return Tab(this, i + 1);
}

Tab TabStrip::Tabs(int index)
{
    if (index < 1 || index > count())
        raiseIndexOutOfBounds(QStringLiteral("TabStrip"));
    return Tab(this, index);
}

Tab TabStrip::Tabs(const QString& key)
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(tabData(i).toString(), key)) return Tab(this, i + 1);
    raiseElementNotFound(QStringLiteral("TabStrip"));
}

Tab TabStrip::SelectedItem()
{
    if (currentIndex() < 0)
        raiseIndexOutOfBounds(QStringLiteral("TabStrip"));
    return Tab(this, currentIndex() + 1);
}

void TabStrip::setSelectedItem(int index) { Tabs(index).setSelected(true); }

} // namespace forms
