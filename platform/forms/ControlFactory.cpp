/*
 * Keeps one table of makers for the whole process, keyed by trimmed, lower-case class name, and
 * creates, finds and deletes child widgets by object name. A class must be in the table before
 * addControl asks for it. The container's children are themselves the list of names in use.
 */
#include "forms/ControlFactory.h"

#include "vb/Error.h"

#include <QHash>

namespace forms {

namespace {

QHash<QString, ControlMaker>& controlMakers()
{
    // Built on the first call, so a file-scope registrar can insert into it whatever order the
    // static objects are constructed in.
    static QHash<QString, ControlMaker> makers;
    return makers;
}

QString controlClassKey(const QString& progId) { return progId.trimmed().toLower(); }

} // namespace

void registerControlClass(const QString& progId, ControlMaker maker)
{
    controlMakers().insert(controlClassKey(progId), std::move(maker));
}

void unregisterControlClass(const QString& progId) { controlMakers().remove(controlClassKey(progId)); }

bool isControlClassRegistered(const QString& progId) { return controlMakers().contains(controlClassKey(progId)); }

QWidget* controlByName(const QWidget* container, const QString& name)
{
    if (!container || name.isEmpty()) return nullptr;
    return container->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

QWidget* addControl(const QString& progId, const QString& name, QWidget* container)
{
    if (!container) vb::raise(vb::err::ObjectVariableNotSet);
    const auto found = controlMakers().constFind(controlClassKey(progId));
    if (found == controlMakers().constEnd()) vb::raise(vb::err::CantCreateObject);
    if (controlByName(container, name))
        vb::raise(727, {}, QStringLiteral("There is already a control with the name '%1'.").arg(name));
    QWidget* control = (*found)(container);
    if (!control) vb::raise(vb::err::CantCreateObject);
    if (control->parentWidget() != container) control->setParent(container);
    control->setObjectName(name);
    control->hide();
    return control;
}

void removeControl(QWidget* container, const QString& name)
{
    QWidget* control = controlByName(container, name);
    if (!control) vb::raise(730, {}, QStringLiteral("Control not found"));
    control->hide();
    control->deleteLater();
    // deleteLater leaves the widget a child until the event loop runs; clearing its name lets
    // addControl reuse the name at once.
    control->setObjectName(QString());
}

} // namespace forms
