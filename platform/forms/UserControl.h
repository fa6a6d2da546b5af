#pragma once
// Hosting of user controls: a control made of constituent controls that a
// host window places on itself, keeps its design-time properties in the
// host's property bag and learns about its host through ambient
// properties. A host creates a control and then either starts it as new
// (InitProperties) or reads it from the bag it kept (ReadProperties); when
// the host saves, the control writes its properties (WriteProperties).
//
// Every event of the control (its start, resize, focus entering and
// leaving) runs guarded (Events.h), like any other handler of a window.
#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace forms {

// Design-time properties as a host keeps them: values by name (compared
// without case), in the order they were written. A value equal to its
// default is not kept, so a bag holds only what differs.
class PropertyBag {
public:
    // The stored value, or the default when the bag has none.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores the value; one equal to the default is dropped (also an
    // earlier one of that name).
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    // The names in the order written.
    QStringList names() const;
    const QList<QPair<QString, QVariant>>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }
    void clear() { entries_.clear(); }

private:
    int indexOf(const QString& name) const;
    QList<QPair<QString, QVariant>> entries_;
};

// What a control learns about its host.
struct AmbientProperties {
    // True at run time; false while a designer edits the host window.
    bool UserMode = true;
    // The host's font; the application font unless the host gives another.
    QFont Font;
    AmbientProperties();
};

class UserControl : public QWidget {
public:
    explicit UserControl(QWidget* parent = nullptr);
    ~UserControl() override;

    const AmbientProperties& Ambient() const { return ambient_; }
    void setAmbient(const AmbientProperties& ambient) { ambient_ = ambient; }

    // The control's own enabled state; a persisted property of many controls.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);

    // Persisted properties changed since the control was started or last
    // written (PropertyChanged), in order and without repeats.
    QStringList changedProperties() const { return changed_; }

    // The host's entry points (see the file comment). A new control: the
    // ambient properties, then InitProperties. A control read from a bag:
    // the ambient properties, then ReadProperties. Saving: WriteProperties
    // into the bag, which clears the changed properties. Errors of the
    // control's handlers reach the host, as a failed load of its window.
    void startNew(const AmbientProperties& ambient = {});
    void startFrom(const PropertyBag& bag, const AmbientProperties& ambient = {});
    void saveTo(PropertyBag& bag);

protected:
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& bag) { (void)bag; }
    virtual void UserControl_WriteProperties(PropertyBag& bag) { (void)bag; }
    virtual void UserControl_Resize() {}
    // The focus came into the control (or one of its constituents) from
    // elsewhere in the host's window.
    virtual void UserControl_EnterFocus() {}
    // The focus left the control for another control of the host's window
    // (a message box or another window taking the focus is no exit).
    virtual void UserControl_ExitFocus() {}

    // Marks a persisted property changed (the host then knows to save).
    void PropertyChanged(const QString& name);

    // The name under which the control's events run guarded.
    QString handlerName(const char* event) const;

    void resizeEvent(QResizeEvent* event) override;

private:
    void focusMoved(QWidget* now);
    bool holds(const QWidget* w) const { return w && (w == this || isAncestorOf(w)); }

    AmbientProperties ambient_;
    QMetaObject::Connection focusConnection_;
    QStringList changed_;
    bool focusInside_ = false;
};

} // namespace forms
