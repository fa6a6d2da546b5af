/*
 * Keeps a property page's selection and its flag for unapplied changes, and gives access to object
 * properties by name with VB-style errors. A new selection is stored before the page's hook runs,
 * so the hook can already ask for it. Objects are held weakly, and ones destroyed since then drop
 * out of the list.
 */
#include "forms/PropertyPage.h"

#include "vb/Error.h"

#include <QMetaProperty>

namespace forms {

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {}

QList<QObject*> PropertyPage::SelectedControls() const
{
    QList<QObject*> out;
    for (const auto& p : selected_)
        if (p) out << p.data();
    return out;
}

void PropertyPage::setChanged(bool changed)
{
    // Repeating the current value raises nothing, so a page may call this on every edit.
    if (changed == changed_) return;
    changed_ = changed;
    ChangedChanged.raise(changed);
}

void PropertyPage::setSelectedControls(const QList<QObject*>& controls)
{
    selected_.clear();
    for (QObject* o : controls) selected_ << QPointer<QObject>(o);
    PropertyPage_SelectionChanged();
}

void PropertyPage::applyChanges()
{
    PropertyPage_ApplyChanges();
    // Cleared last, so a change the hook itself flags while applying does not stay set.
    setChanged(false);
}

namespace {

// Whether the object has the property, declared or set dynamically.
bool hasProperty(const QObject* object, const char* name)
{
    return object->metaObject()->indexOfProperty(name) >= 0 || object->dynamicPropertyNames().contains(name);
}

} // namespace

QVariant propertyByName(const QObject* object, const char* name)
{
    if (!object) vb::raise(vb::err::ObjectVariableNotSet);
    if (!hasProperty(object, name)) vb::raise(vb::err::ObjectDoesntSupportProperty, QString::fromLatin1(name));
    return object->property(name);
}

void setPropertyByName(QObject* object, const char* name, const QVariant& value)
{
    if (!object) vb::raise(vb::err::ObjectVariableNotSet);
    // Without this check setProperty() would quietly create a dynamic property under a mistyped
    // name.
    if (!hasProperty(object, name)) vb::raise(vb::err::ObjectDoesntSupportProperty, QString::fromLatin1(name));
    // Qt answers false for every dynamic property; only a declared one tells.
    const bool declared = object->metaObject()->indexOfProperty(name) >= 0;
    if (!object->setProperty(name, value) && declared) vb::raise(vb::err::TypeMismatch, QString::fromLatin1(name));
}

} // namespace forms
