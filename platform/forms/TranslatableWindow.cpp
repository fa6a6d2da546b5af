/*
 * Turns a window into a flat, numbered list of adapters that read and write captions, tool tips,
 * texts and list entries through one interface. The constructor takes the order from ControlOrder
 * or a given list, or else collects the menu bar first and then walks the child widgets; add picks
 * the adapter for an object, and walk decides which children to enter. The list is a snapshot, so
 * widgets created later are not in it. Adapters hold QPointers, so reaching through one to a
 * destroyed object raises an error instead of touching freed memory.
 */
#include "forms/TranslatableWindow.h"

#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Timer.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <typeinfo>

namespace forms {

// ---------------------------------------------------------------------------
// Base: every property is missing.

void TranslatableControl::missing() { vb::raise(vb::err::ObjectDoesntSupportProperty); }
void TranslatableControl::readOnly() { vb::raise(vb::err::PropertyReadOnly); }

// missing is declared noreturn, which is why the bodies with a result need no return statement. An
// adapter overrides just the properties its kind has; the rest end here.
QString TranslatableControl::Caption() const { missing(); }
void TranslatableControl::setCaption(const QString&) { missing(); }
QString TranslatableControl::ToolTipText() const { missing(); }
void TranslatableControl::setToolTipText(const QString&) { missing(); }
QString TranslatableControl::Text() const { missing(); }
void TranslatableControl::setText(const QString&) { missing(); }
int TranslatableControl::ListCount() const { missing(); }
QString TranslatableControl::List(int) const { missing(); }
void TranslatableControl::setList(int, const QString&) { missing(); }
QString TranslatableControl::FontName() const { missing(); }
void TranslatableControl::setFontName(const QString&) { missing(); }
int TranslatableControl::FontCharSet() const { missing(); }
void TranslatableControl::setFontCharSet(int) { missing(); }
int TranslatableControl::MaxRows() const { missing(); }
int TranslatableControl::MaxCols() const { missing(); }
int TranslatableControl::Row() const { missing(); }
void TranslatableControl::setRow(int) { missing(); }
int TranslatableControl::Col() const { missing(); }
void TranslatableControl::setCol(int) { missing(); }

namespace {

// Raised for a list entry outside 0..ListCount-1.
constexpr int InvalidArrayIndex = 381;
constexpr char CharSetProperty[] = "CharSet";

// Gives the object behind p, or raises when it is gone. The adapters call it on each access
// instead of keeping the raw pointer, since a widget can be destroyed between two calls.
template <class T>
T* alive(const QPointer<T>& p)
{
    if (!p) vb::raise(vb::err::ObjectVariableNotSet);
    return p.data();
}

// forms::Timer is declared without Q_OBJECT, so it needs dynamic_cast where QTimer can use
// qobject_cast. The QTimer inside a forms::Timer has no parent, so a walk over child objects meets
// only the outer one.
bool isTimer(QObject* o) { return qobject_cast<QTimer*>(o) || dynamic_cast<forms::Timer*>(o); }

// A timer: a control without any of the properties.
class TimerControl final : public TranslatableControl {
public:
    explicit TimerControl(QObject* t) : t_(t) {}
    QObject* object() const override { return t_; }

private:
    QPointer<QObject> t_;
};

// A menu item or tool bar action. Menu items have a caption only; a
// separator's caption reads "-".
class ActionControl final : public TranslatableControl {
public:
    ActionControl(QAction* a, bool inMenu) : a_(a), inMenu_(inMenu) {}
    QObject* object() const override { return a_; }

    QString Caption() const override
    {
        QAction* a = alive(a_);
        return a->isSeparator() ? QStringLiteral("-") : a->text();
    }
    void setCaption(const QString& value) override
    {
        QAction* a = alive(a_);
        // Writing back the "-" that Caption returned must leave the separator alone, or a plain
        // read and write would turn it into an ordinary item. Any other text does turn it into
        // one.
        if (a->isSeparator()) {
            if (value == QLatin1String("-")) return;
            a->setSeparator(false);
        }
        a->setText(value);
    }
    QString ToolTipText() const override
    {
        if (inMenu_) missing();
        return alive(a_)->toolTip();
    }
    void setToolTipText(const QString& value) override
    {
        if (inMenu_) missing();
        alive(a_)->setToolTip(value);
    }

private:
    QPointer<QAction> a_;
    // True for actions reached through a menu or passed to add directly, false for those taken
    // from a tool bar.
    bool inMenu_;
};

// Any widget: tool tip and font.
class WidgetControl : public TranslatableControl {
public:
    explicit WidgetControl(QWidget* w) : w_(w) {}
    QObject* object() const override { return w_; }

    QString ToolTipText() const override { return widget()->toolTip(); }
    void setToolTipText(const QString& value) override { widget()->setToolTip(value); }
    QString FontName() const override { return widget()->font().family(); }
    void setFontName(const QString& value) override
    {
        QWidget* w = widget();
        // Changes a copy of the current font, so size, weight and style stay as they were.
        QFont f = w->font();
        f.setFamily(value);
        w->setFont(f);
    }
    // A widget on which the property was never set answers 0.
    int FontCharSet() const override { return widget()->property(CharSetProperty).toInt(); }
    void setFontCharSet(int value) override { widget()->setProperty(CharSetProperty, value); }

protected:
    QWidget* widget() const { return alive(w_); }
    // The cast is not checked at run time. It holds because add creates each adapter only after
    // qobject_cast has confirmed the kind, and TabControl uses it only once a tab widget is ruled
    // out.
    template <class T>
    T* as() const { return static_cast<T*>(widget()); }

private:
    QPointer<QWidget> w_;
};

// A label that shows a picture is a picture box: it has no caption (writing
// a text into it would drop the picture).
class LabelControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Caption() const override { return textLabel()->text(); }
    void setCaption(const QString& value) override { textLabel()->setText(value); }

private:
    // The test runs on each call, not once at construction, so a label that is given a picture
    // later loses its caption from then on, and gets it back when the picture is removed.
    QLabel* textLabel() const
    {
        auto* l = as<QLabel>();
        if (!l->pixmap().isNull() || !l->picture().isNull() || l->movie()) missing();
        return l;
    }
};

// Push, check, radio and tool buttons all keep their text in QAbstractButton, so one adapter
// serves them.
class ButtonControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Caption() const override { return as<QAbstractButton>()->text(); }
    void setCaption(const QString& value) override { as<QAbstractButton>()->setText(value); }
};

class GroupBoxControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Caption() const override { return as<QGroupBox>()->title(); }
    void setCaption(const QString& value) override { as<QGroupBox>()->setTitle(value); }
};

class LineEditControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Text() const override { return as<QLineEdit>()->text(); }
    void setText(const QString& value) override { as<QLineEdit>()->setText(value); }
};

// Works on plain text, so the formatting of a rich document does not survive reading Text and
// writing it back.
class TextEditControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Text() const override { return as<QTextEdit>()->toPlainText(); }
    void setText(const QString& value) override { as<QTextEdit>()->setPlainText(value); }
};

// QPlainTextEdit does not derive from QTextEdit, so it needs its own adapter and its own test in
// add.
class PlainTextEditControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Text() const override { return as<QPlainTextEdit>()->toPlainText(); }
    void setText(const QString& value) override { as<QPlainTextEdit>()->setPlainText(value); }
};

// A combo box: an editable one takes any text; a drop-down list only shows
// one of its entries, so its Text cannot be set.
class ComboControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Text() const override { return as<QComboBox>()->currentText(); }
    void setText(const QString& value) override
    {
        auto* c = as<QComboBox>();
        if (!c->isEditable()) readOnly();
        // Changes the edit field only; the entries and the current index stay.
        c->setEditText(value);
    }
    int ListCount() const override { return as<QComboBox>()->count(); }
    QString List(int index) const override
    {
        auto* c = as<QComboBox>();
        // Without this check a wrong index would pass unnoticed, because itemText answers it with
        // an empty string.
        if (index < 0 || index >= c->count()) vb::raise(InvalidArrayIndex);
        return c->itemText(index);
    }
    void setList(int index, const QString& value) override
    {
        auto* c = as<QComboBox>();
        if (index < 0 || index >= c->count()) vb::raise(InvalidArrayIndex);
        c->setItemText(index, value);
    }
};

// A list: its Text is the selected entry and is read-only here (setting it
// would change the selection, not a caption).
class ListWidgetControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    QString Text() const override
    {
        // There is no current item in an empty list or before one is chosen; that reads as empty
        // text, not as an error.
        const QListWidgetItem* item = as<QListWidget>()->currentItem();
        return item ? item->text() : QString();
    }
    void setText(const QString&) override { readOnly(); }
    int ListCount() const override { return as<QListWidget>()->count(); }
    QString List(int index) const override { return item(index)->text(); }
    void setList(int index, const QString& value) override { item(index)->setText(value); }

private:
    // List and setList use the result without a test, so the range check here keeps them from a
    // null item.
    QListWidgetItem* item(int index) const
    {
        auto* l = as<QListWidget>();
        if (index < 0 || index >= l->count()) vb::raise(InvalidArrayIndex);
        return l->item(index);
    }
};

// A spreadsheet: header row 0 and header column 0 around the data cells.
class TableControl final : public WidgetControl {
public:
    using WidgetControl::WidgetControl;
    // Header cells are not part of rowCount or columnCount, so a loop that includes the headers
    // runs from 0 to MaxRows and 0 to MaxCols.
    int MaxRows() const override { return as<QTableWidget>()->rowCount(); }
    int MaxCols() const override { return as<QTableWidget>()->columnCount(); }
    int Row() const override { return row_; }
    void setRow(int value) override
    {
        // Both ends are valid: in a table with 5 rows, 0 is the header and 5 the last data row.
        if (value < 0 || value > MaxRows()) vb::raise(vb::err::InvalidPropertyValue);
        row_ = value;
    }
    int Col() const override { return col_; }
    void setCol(int value) override
    {
        if (value < 0 || value > MaxCols()) vb::raise(vb::err::InvalidPropertyValue);
        col_ = value;
    }
    QString Text() const override
    {
        // The corner, a cell without an item and a position the table no longer has all read as
        // empty text.
        const QTableWidgetItem* item = cell();
        return item ? item->text() : QString();
    }
    void setText(const QString& value) override
    {
        auto* t = as<QTableWidget>();
        // setRow and setCol checked the range when the position was set, but the table may have
        // shrunk since: with row_ at 5 and only 3 rows left, the write raises, while a read gives
        // empty text.
        if (row_ > t->rowCount() || col_ > t->columnCount()) vb::raise(vb::err::InvalidPropertyValue);
        if (row_ == 0 && col_ == 0) return; // the corner holds no text
        // Changing the existing item keeps its colours, alignment and data, which a new item would
        // lose.
        if (QTableWidgetItem* item = cell()) {
            item->setText(value);
            return;
        }
        // An absent cell that stays empty keeps its default look (the
        // header's running number).
        if (value.isEmpty()) return;
        // Positions count from 1 here and from 0 in Qt: row 0, column 3 is horizontal header 2;
        // row 2, column 0 is vertical header 1; row 2, column 3 is item (1, 2). The table takes
        // ownership of the new item.
        if (row_ == 0)
            t->setHorizontalHeaderItem(col_ - 1, new QTableWidgetItem(value));
        else if (col_ == 0)
            t->setVerticalHeaderItem(row_ - 1, new QTableWidgetItem(value));
        else
            t->setItem(row_ - 1, col_ - 1, new QTableWidgetItem(value));
    }

private:
    // Finds the item at Row and Col, or null if there is none. The corner is tested first, because
    // with both at 0 the header lookup would ask for column -1.
    QTableWidgetItem* cell() const
    {
        auto* t = as<QTableWidget>();
        if (row_ == 0 && col_ == 0) return nullptr;
        if (row_ == 0) return col_ <= t->columnCount() ? t->horizontalHeaderItem(col_ - 1) : nullptr;
        if (col_ == 0) return row_ <= t->rowCount() ? t->verticalHeaderItem(row_ - 1) : nullptr;
        if (row_ > t->rowCount() || col_ > t->columnCount()) return nullptr;
        return t->item(row_ - 1, col_ - 1);
    }

    // The position belongs to this adapter; moving it does not change the table's current cell or
    // selection.
    int row_ = 0;
    int col_ = 0;
};

// One tab of a tab widget or tab bar.
class TabControl final : public WidgetControl {
public:
    // The control stays with the position, not the page: after tabs are reordered it answers for
    // whichever tab is now at index_. Font calls are not overridden, so setting the font through
    // one tab changes it for the whole owner.
    TabControl(QWidget* owner, int index) : WidgetControl(owner), index_(index) {}
    QString Caption() const override
    {
        // QTabWidget and QTabBar share no tab interface, so each accessor tries the tab widget
        // first and otherwise takes the owner for a tab bar.
        if (auto* tw = qobject_cast<QTabWidget*>(widget())) return tw->tabText(checked(tw->count()));
        auto* tb = as<QTabBar>();
        return tb->tabText(checked(tb->count()));
    }
    void setCaption(const QString& value) override
    {
        if (auto* tw = qobject_cast<QTabWidget*>(widget())) return tw->setTabText(checked(tw->count()), value);
        auto* tb = as<QTabBar>();
        tb->setTabText(checked(tb->count()), value);
    }
    QString ToolTipText() const override
    {
        if (auto* tw = qobject_cast<QTabWidget*>(widget())) return tw->tabToolTip(checked(tw->count()));
        auto* tb = as<QTabBar>();
        return tb->tabToolTip(checked(tb->count()));
    }
    void setToolTipText(const QString& value) override
    {
        if (auto* tw = qobject_cast<QTabWidget*>(widget())) return tw->setTabToolTip(checked(tw->count()), value);
        auto* tb = as<QTabBar>();
        tb->setTabToolTip(checked(tb->count()), value);
    }

private:
    // Tabs may have been removed since the control was made, so the index is tested on each
    // access. The lower bound needs no test, as add counts from 0.
    int checked(int count) const
    {
        if (index_ >= count) vb::raise(vb::err::SubscriptOutOfRange);
        return index_;
    }
    int index_;
};

// Widgets that only arrange others: not controls themselves. Only the plain
// classes count; a class of our own built on QWidget is a control.
bool isPlainContainer(const QWidget* w)
{
    // typeid matches the exact class, which keeps a QLabel, itself derived from QFrame, from
    // passing as a plain frame. The qobject_cast tests accept derived classes too. w must not be
    // null.
    return typeid(*w) == typeid(QWidget) || typeid(*w) == typeid(QFrame) || qobject_cast<const QSplitter*>(w)
        || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QStatusBar*>(w)
        || qobject_cast<const QScrollArea*>(w);
}

// Widgets whose child widgets are controls of the window. Any other widget
// keeps its children as its own inner parts (a widget class of our own is
// one control, as a user control was).
bool holdsControls(const QWidget* w)
{
    // Includes the plain containers, so walk can use this one test to decide on entering a widget,
    // and isPlainContainer to decide whether to list it.
    return isPlainContainer(w) || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QDockWidget*>(w)
        || qobject_cast<const QDialogButtonBox*>(w);
}

} // namespace

// ---------------------------------------------------------------------------

TranslatableWindow::TranslatableWindow(QWidget* window) : window_(window)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    // A window with its own order skips both the menu search and the walk, so a widget it leaves
    // out is not listed.
    if (auto* order = dynamic_cast<ControlOrder*>(window)) {
        for (QObject* o : order->translatableControls()) add(o);
        return;
    }
    QMenuBar* bar = nullptr;
    // menuWidget is used because QMainWindow::menuBar would create an empty bar in a window that
    // has none.
    if (auto* mw = qobject_cast<QMainWindow*>(window))
        bar = qobject_cast<QMenuBar*>(mw->menuWidget());
    // Covers windows that are not a QMainWindow but hold a menu bar as a direct child; deeper ones
    // are not searched.
    if (!bar) bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar) addMenuActions(bar);
    walk(window);
}

TranslatableWindow::TranslatableWindow(QWidget* window, const QList<QObject*>& controls) : window_(window)
{
    if (!window) vb::raise(vb::err::ObjectVariableNotSet);
    // There is no walk here: a group box in the list adds only itself, and its children have to be
    // listed too. A widget given twice becomes two controls, an action only one.
    for (QObject* o : controls) add(o);
}

TranslatableWindow::~TranslatableWindow() = default;

QString TranslatableWindow::Caption() const { return alive(window_)->windowTitle(); }
void TranslatableWindow::setCaption(const QString& value) { alive(window_)->setWindowTitle(value); }

// The reference stays valid as long as this object lives, since controls_ is filled by the
// constructors alone.
TranslatableControl& TranslatableWindow::Control(int index) const
{
    if (index < 0 || index >= Count()) vb::raise(vb::err::SubscriptOutOfRange);
    return *controls_[static_cast<std::size_t>(index)];
}

// owner must be a menu bar or a menu, as the result of the cast is used untested. A File menu with
// Open and Save followed by an Edit menu gives File, Open, Save, Edit.
void TranslatableWindow::addMenuActions(QObject* owner)
{
    const QList<QAction*> actions = qobject_cast<QWidget*>(owner)->actions();
    for (QAction* a : actions) {
        // An action shared by two menus is listed once, at its first place. Marking it before its
        // sub-menu is entered also ends the recursion when menus contain each other.
        if (seenActions_.contains(a)) continue;
        seenActions_.append(a);
        controls_.push_back(std::make_unique<ActionControl>(a, true));
        if (QMenu* sub = a->menu()) addMenuActions(sub);
    }
}

void TranslatableWindow::add(QObject* object)
{
    if (!object) vb::raise(vb::err::ObjectVariableNotSet);
    if (auto* a = qobject_cast<QAction*>(object)) {
        if (seenActions_.contains(a)) return;
        seenActions_.append(a);
        controls_.push_back(std::make_unique<ActionControl>(a, true));
        if (QMenu* sub = a->menu()) addMenuActions(sub);
        return;
    }
    // Timers must be caught before the widget cast below, which would reject them with an error.
    if (isTimer(object)) {
        controls_.push_back(std::make_unique<TimerControl>(object));
        return;
    }
    // The first match in this chain decides the adapter, so a test for a derived class has to
    // stand before the test for its base class.
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) vb::raise(vb::err::ObjectDoesntSupportProperty);
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        // A menu stands for its action, which brings in the title and then the items.
        add(menu->menuAction());
    } else if (qobject_cast<QMenuBar*>(w)) {
        addMenuActions(w);
    } else if (auto* tw = qobject_cast<QTabWidget*>(w)) {
        // Each tab becomes a control, so a tab widget without tabs adds nothing. The pages are
        // left to walk.
        for (int i = 0; i < tw->count(); ++i) controls_.push_back(std::make_unique<TabControl>(tw, i));
    } else if (auto* tb = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tb->count(); ++i) controls_.push_back(std::make_unique<TabControl>(tb, i));
    } else if (qobject_cast<QToolBar*>(w)) {
        for (QAction* a : w->actions()) {
            // Separators are left out here, although menus keep theirs. An action already listed
            // from a menu is not listed again and keeps its menu behaviour, without a tool tip.
            if (seenActions_.contains(a) || a->isSeparator()) continue;
            seenActions_.append(a);
            controls_.push_back(std::make_unique<ActionControl>(a, false));
        }
    } else if (qobject_cast<QLabel*>(w)) {
        controls_.push_back(std::make_unique<LabelControl>(w));
    } else if (qobject_cast<QAbstractButton*>(w)) {
        controls_.push_back(std::make_unique<ButtonControl>(w));
    } else if (qobject_cast<QGroupBox*>(w)) {
        controls_.push_back(std::make_unique<GroupBoxControl>(w));
    } else if (qobject_cast<QLineEdit*>(w)) {
        controls_.push_back(std::make_unique<LineEditControl>(w));
    } else if (qobject_cast<QTextEdit*>(w)) {
        controls_.push_back(std::make_unique<TextEditControl>(w));
    } else if (qobject_cast<QPlainTextEdit*>(w)) {
        controls_.push_back(std::make_unique<PlainTextEditControl>(w));
    } else if (qobject_cast<QComboBox*>(w)) {
        controls_.push_back(std::make_unique<ComboControl>(w));
    } else if (qobject_cast<QListWidget*>(w)) {
        controls_.push_back(std::make_unique<ListWidgetControl>(w));
    } else if (qobject_cast<QTableWidget*>(w)) {
        controls_.push_back(std::make_unique<TableControl>(w));
    } else {
        controls_.push_back(std::make_unique<WidgetControl>(w));
    }
}

void TranslatableWindow::walk(QWidget* parent)
{
    // This is a copy, so the sort below leaves the widget's own child list untouched.
    QObjectList children = parent->children();
    // raise() and lower() reorder a widget's children; a form walks its
    // controls in the order they had when it was first loaded.
    if (const auto* form = qobject_cast<const Form*>(window_.data())) {
        // The ranks come from the form at every depth of the walk. As unsigned, a negative rank
        // sorts last: -1 becomes 4294967295. The stable sort keeps the child order among equal
        // ranks.
        std::stable_sort(children.begin(), children.end(), [form](const QObject* a, const QObject* b) {
            return unsigned(form->designRank(a)) < unsigned(form->designRank(b));
        });
    }
    for (QObject* child : children) {
        if (isTimer(child)) {
            add(child);
            continue;
        }
        auto* w = qobject_cast<QWidget*>(child);
        // Child dialogs and pop-up menus are windows of their own, and the constructor has already
        // collected the window's menu bar.
        if (!w || w->isWindow() || qobject_cast<QMenuBar*>(w)) continue;
        // Handles and grips are parts of their container, not controls.
        if (qobject_cast<QSplitterHandle*>(w) || qobject_cast<QSizeGrip*>(w)) continue;
        if (auto* tw = qobject_cast<QTabWidget*>(w)) {
            // All tab captions come before the content of any page: with two tabs, both are listed
            // first, then the controls of page 0, then those of page 1.
            add(tw);
            for (int i = 0; i < tw->count(); ++i)
                if (QWidget* page = tw->widget(i)) walk(page);
            continue;
        }
        if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
            // Pages are entered in index order, whether shown or hidden.
            for (int i = 0; i < stack->count(); ++i)
                if (QWidget* page = stack->widget(i)) walk(page);
            continue;
        }
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // Going straight to the content leaves out the viewport and the scroll bars, which are
            // also children of the area.
            if (QWidget* content = area->widget()) walk(content);
            continue;
        }
        if (auto* splitter = qobject_cast<QSplitter*>(w)) {
            // Its panes in their order; the handles between them are not controls.
            for (int i = 0; i < splitter->count(); ++i) {
                // widget(i) follows the layout order, which can differ from the creation order
                // that children gives.
                QWidget* pane = splitter->widget(i);
                if (isPlainContainer(pane)) walk(pane);
                else {
                    add(pane);
                    if (holdsControls(pane)) walk(pane);
                }
            }
            continue;
        }
        // Listing and entering are separate choices: a plain QFrame is only entered, a line edit
        // only listed, and a group box is listed and then entered.
        if (!isPlainContainer(w)) add(w);
        if (holdsControls(w)) walk(w);
    }
}

// ---------------------------------------------------------------------------

WindowList::WindowList(std::initializer_list<QWidget*> windows)
{
    for (QWidget* w : windows) add(w);
}

// The list does not own its windows. A destroyed one leaves a null entry that still counts, so the
// other indexes do not shift.
void WindowList::add(QWidget* window) { windows_.append(QPointer<QWidget>(window)); }

void WindowList::remove(QWidget* window)
{
    // Drops every entry for the window if it was added more than once. Entries of destroyed
    // windows hold null, so passing null removes those.
    windows_.removeIf([window](const QPointer<QWidget>& p) { return p.data() == window; });
}

int WindowList::Count() const { return static_cast<int>(windows_.size()); }

QWidget* WindowList::Item(int index) const
{
    if (index < 0 || index >= Count()) vb::raise(vb::err::SubscriptOutOfRange);
    // Callers must expect null here, even for an index in range.
    return windows_[index].data();
}

// Count and Item ask Forms() afresh on each call and keep nothing, so the count can change between
// two calls.
int LoadedWindows::Count() const { return Forms().Count(); }

QWidget* LoadedWindows::Item(int index) const { return Forms().Item(index); }

} // namespace forms
