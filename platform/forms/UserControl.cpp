/*
 * Stores named property values in a list searched without regard to case, and runs a control's
 * start, save, resize and focus hooks. Starting sets the ambient properties before the hook, so
 * the hook can read them, and clears the change marks after it. Focus hooks come from the
 * application-wide focus signal, which focusInside_ reduces to one enter and one exit per visit.
 */
#include "forms/UserControl.h"

#include "forms/Application.h"
#include "forms/ControlEvents.h"
#include "forms/Events.h"

#include <QApplication>

namespace forms {

int PropertyBag::indexOf(const QString& name) const
{
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_.at(i).first.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const
{
    const int i = indexOf(name);
    return i < 0 ? defaultValue : entries_.at(i).second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    const int i = indexOf(name);
    // An invalid default means none was given, so the value is stored. Otherwise writing 5 with
    // default 5 removes an earlier 7.
    if (defaultValue.isValid() && value == defaultValue) {
        if (i >= 0) entries_.removeAt(i);
        return;
    }
    // Overwriting keeps the entry's place and the spelling of its name, and leaves one entry per
    // name.
    if (i >= 0) entries_[i].second = value;
    else entries_.append({name, value});
}

bool PropertyBag::contains(const QString& name) const { return indexOf(name) >= 0; }

QStringList PropertyBag::names() const
{
    QStringList out;
    for (const auto& e : entries_) out << e.first;
    return out;
}

AmbientProperties::AmbientProperties() : Font(applicationFont()) {}

UserControl::UserControl(QWidget* parent) : QWidget(parent)
{
    // Without a QApplication there is no focus signal, and the focus hooks stay silent.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        focusConnection_ =
            connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

UserControl::~UserControl()
{
    // The control's part of it is gone by the time the widget lets go of the
    // focus: no handler of it may run then.
    QObject::disconnect(focusConnection_);
    stopControlEvents(this);
}

void UserControl::setEnabled(bool enabled)
{
    // The QWidget function is not virtual, so only calls made through UserControl mark the
    // property.
    QWidget::setEnabled(enabled);
    PropertyChanged(QStringLiteral("Enabled"));
}

void UserControl::PropertyChanged(const QString& name)
{
    if (!changed_.contains(name, Qt::CaseInsensitive)) changed_ << name;
}

QString UserControl::handlerName(const char* event) const
{
    // A control named Panel1 gives "Panel1_Resize"; an unnamed one uses its meta-object's class
    // name.
    const QString name = objectName().isEmpty() ? QString::fromLatin1(metaObject()->className()) : objectName();
    return name + QLatin1Char('_') + QLatin1String(event);
}

void UserControl::startNew(const AmbientProperties& ambient)
{
    ambient_ = ambient;
    UserControl_InitProperties();
    // Setters used by the hook may have marked properties; a freshly started control counts as
    // unchanged.
    changed_.clear();
}

void UserControl::startFrom(const PropertyBag& bag, const AmbientProperties& ambient)
{
    ambient_ = ambient;
    UserControl_ReadProperties(bag);
    changed_.clear();
}

void UserControl::saveTo(PropertyBag& bag)
{
    UserControl_WriteProperties(bag);
    // Reached only once the hook returns, so an error while writing leaves the marks in place.
    changed_.clear();
}

void UserControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    runGuarded(handlerName("Resize"), [this] { UserControl_Resize(); });
}

void UserControl::focusMoved(QWidget* now)
{
    if (holds(now)) {
        if (!focusInside_) {
            // Set before the hook runs, so a focus change made by the hook meets the new state.
            // Moves between constituents find it already set and raise nothing.
            focusInside_ = true;
            runGuarded(handlerName("EnterFocus"), [this] { UserControl_EnterFocus(); });
        }
        return;
    }
    // Focus in another window (a message box, the window deactivated)
    // comes back later: only a control of the same window takes it away.
    if (!now || !focusInside_ || now->window() != window()) return;
    focusInside_ = false;
    runGuarded(handlerName("ExitFocus"), [this] { UserControl_ExitFocus(); });
}

} // namespace forms
