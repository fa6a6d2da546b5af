#pragma once
// The translatable-window adapter: what the language component walks when it
// translates a window. A window exposes its caption and its controls in a
// fixed order; each control answers the properties the translation reads and
// writes by their old names (Caption, ToolTipText, Text, ListCount, List,
// Font Name/CharSet, and for a spreadsheet MaxRows, MaxCols, Row, Col).
// A control that lacks a property raises error 438, one whose property cannot
// be set raises 383, so that the walk can skip that single step.
//
// Control order, when the window does not give its own (see ControlOrder):
// first the menu bar's items (each menu title, then its items depth first,
// separators included, whose caption reads "-"), then the widgets below the
// window in creation order, depth first. Labels, buttons (push, check, radio,
// tool), group boxes, line edits, text edits, combo boxes, list widgets,
// table widgets and the tabs of tab widgets and tab bars are the translatable
// kinds (a label showing a picture is a picture box without a caption); any
// other widget is a control that answers ToolTipText and Font only, and a
// timer answers nothing. Plain QWidget and QFrame objects,
// splitters, stacks, scroll areas and status bars only hold controls; group
// boxes, dock widgets and button boxes are controls that hold controls. Any
// other widget keeps its children as its own inner parts: a widget class of
// our own (a status bar with panels, a chart) is one control. Separate
// top-level windows and pop-up menus are not controls.
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace forms {

// One control of a window, reached by property name. Every accessor of the
// base class raises 438; the adapters of the widget kinds answer what their
// kind has.
class TranslatableControl {
public:
    virtual ~TranslatableControl() = default;

    // The object behind the control (a widget, a menu action, a timer, or the
    // owning tab widget / tab bar for a tab); null once it was destroyed.
    virtual QObject* object() const = 0;

    virtual QString Caption() const;
    virtual void setCaption(const QString& value);
    virtual QString ToolTipText() const;
    virtual void setToolTipText(const QString& value);
    virtual QString Text() const;
    virtual void setText(const QString& value);

    // List controls: entries 0..ListCount-1.
    virtual int ListCount() const;
    virtual QString List(int index) const;
    virtual void setList(int index, const QString& value);

    // Font.Name and Font.CharSet. The character set has no meaning for
    // Unicode text; it is kept as the widget's "CharSet" property.
    virtual QString FontName() const;
    virtual void setFontName(const QString& value);
    virtual int FontCharSet() const;
    virtual void setFontCharSet(int value);

    // Spreadsheet: row 0 is the header row, column 0 the header column; the
    // data cells are 1..MaxRows by 1..MaxCols. Text reads and writes the cell
    // at Row, Col.
    virtual int MaxRows() const;
    virtual int MaxCols() const;
    virtual int Row() const;
    virtual void setRow(int value);
    virtual int Col() const;
    virtual void setCol(int value);

protected:
    [[noreturn]] static void missing();   // 438
    [[noreturn]] static void readOnly();  // 383
};

// A window class that wants its own control order implements this; the
// objects may be widgets, actions and timers (a tab widget or tab bar stands
// for all its tabs).
class ControlOrder {
public:
    virtual ~ControlOrder() = default;
    virtual QList<QObject*> translatableControls() const = 0;
};

class TranslatableWindow {
public:
    // The window's controls in the fixed order described above, or in the
    // order the window gives when it implements ControlOrder.
    explicit TranslatableWindow(QWidget* window);
    // The window's controls in the order given.
    TranslatableWindow(QWidget* window, const QList<QObject*>& controls);
    ~TranslatableWindow();
    TranslatableWindow(const TranslatableWindow&) = delete;
    TranslatableWindow& operator=(const TranslatableWindow&) = delete;

    QWidget* widget() const { return window_; }

    // The window's caption (its title). 91 once the window is gone.
    QString Caption() const;
    void setCaption(const QString& value);

    // Controls.Count and Controls(i), i from 0; 9 for an index out of range.
    int Count() const { return static_cast<int>(controls_.size()); }
    TranslatableControl& Control(int index) const;

private:
    void add(QObject* object);
    void addMenuActions(QObject* owner);
    void walk(QWidget* parent);

    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<TranslatableControl>> controls_;
    QList<QObject*> seenActions_;
};

// A collection of windows with Count and items 0..Count-1, as the language
// component's SetLanguage walks it.
class WindowCollection {
public:
    virtual ~WindowCollection() = default;
    virtual int Count() const = 0;
    // 9 for an index out of range; null for a window that was destroyed.
    virtual QWidget* Item(int index) const = 0;
};

// A plain list of windows.
class WindowList : public WindowCollection {
public:
    WindowList() = default;
    WindowList(std::initializer_list<QWidget*> windows);
    void add(QWidget* window);
    void remove(QWidget* window);
    int Count() const override;
    QWidget* Item(int index) const override;

private:
    QList<QPointer<QWidget>> windows_;
};

// The application's loaded windows (Forms()), as the language menu hands
// them over.
class LoadedWindows : public WindowCollection {
public:
    int Count() const override;
    QWidget* Item(int index) const override;
};

} // namespace forms
