#pragma once
// Controls created by their registered class names, as a form's control
// collection added a control of a class ("Library.Class") under a name
// inside a container and removed it again by that name. A library
// registers a maker for each of its controls when it loads; a host adds a
// control by class name without knowing its type.
//
// Class names are compared without regard to case. An unknown class, or a
// maker that gives nothing, raises 429 ("ActiveX component can't create
// object"); a name already used by a control of the container raises 727
// ("There is already a control with the name ..."). The new control is a
// child of the container (the container owns it), carries the name as its
// object name and starts hidden, as an added control did.
#include <QString>
#include <QWidget>

#include <functional>

namespace forms {

using ControlMaker = std::function<QWidget*(QWidget* container)>;

// Registers (or replaces) the maker of a class.
void registerControlClass(const QString& progId, ControlMaker maker);
void unregisterControlClass(const QString& progId);
bool isControlClassRegistered(const QString& progId);

// Controls.Add: a new control of the class inside container under name.
QWidget* addControl(const QString& progId, const QString& name, QWidget* container);
// The control of that name directly inside container; nullptr when none.
QWidget* controlByName(const QWidget* container, const QString& name);
// Controls.Remove: deletes the control of that name inside container;
// error 730 ("Control not found") when there is none.
void removeControl(QWidget* container, const QString& name);

// Registers a maker while a library is loaded (a file-scope object).
struct ControlClassRegistrar {
    ControlClassRegistrar(const QString& progId, ControlMaker maker) { registerControlClass(progId, std::move(maker)); }
};

} // namespace forms
