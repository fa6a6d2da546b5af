#pragma once
// A property page: a panel that a host shows among a control's property
// pages to edit the controls the user selected. The host hands the page its
// selection and later asks it to apply its fields; the page tells the host
// it holds unapplied changes through Changed (the host enables its Apply
// button). Pages read and write the selected controls' properties by name.
#include "vb/Event.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace forms {

class PropertyPage : public QWidget {
public:
    explicit PropertyPage(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    // The selected controls, in the host's order (gone ones left out).
    QList<QObject*> SelectedControls() const;

    // Unapplied changes; each change of the flag is raised to the host.
    bool Changed() const { return changed_; }
    void setChanged(bool changed);
    vb::Event<bool> ChangedChanged;

    // The host's entry points. Their errors (a selected control without a
    // property the page reads) reach the host.
    // A new selection: kept, then SelectionChanged.
    void setSelectedControls(const QList<QObject*>& controls);
    // Apply: ApplyChanges, then the page holds no changes any more.
    void applyChanges();

protected:
    virtual void PropertyPage_SelectionChanged() {}
    virtual void PropertyPage_ApplyChanges() {}

private:
    QString caption_;
    QList<QPointer<QObject>> selected_;
    bool changed_ = false;
};

// Late binding by member name: a property of a control read or written by
// its name, as a Qt property (declared or dynamic). An object without that
// property raises 438; a value the property does not take raises 13.
QVariant propertyByName(const QObject* object, const char* name);
void setPropertyByName(QObject* object, const char* name, const QVariant& value);

} // namespace forms
