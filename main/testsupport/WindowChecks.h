#pragma once
// Checks of the main program's windows as a user sees them: Dutch texts
// left in a window shown in another language, texts cut off by their
// controls, and a picture of the window kept with the test's output.
#include "main/shell/Globals.h"

#include "forms/ClippedText.h"
#include "forms/TranslatableWindow.h"
#include "language/KVTlng.h"
#include "vb/Error.h"

#include <QDir>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace testsupport {

// The texts of the window (caption, captions, tool tips, texts and list
// entries of its controls, and any extra texts given, such as those a
// window paints) that the loaded language would still translate: key texts
// that nobody translated. Empty when the window is fully in the language.
inline QStringList untranslatedTexts(QWidget* window, const QStringList& extra = {})
{
    QStringList out;
    if (!gobjLanguage || !window) return out;
    auto check = [&out](const QString& where, const QString& text) {
        const QString key = text.trimmed();
        if (key.isEmpty()) return;
        if (gobjLanguage->TranslateStr(key) != key) out << where + QStringLiteral(": ") + key;
    };
    auto read = [](const std::function<QString()>& get) {
        try {
            return get();
        } catch (const vb::Error&) {
            return QString(); // the control has no such property
        }
    };
    const forms::TranslatableWindow w(window);
    check(QStringLiteral("Caption"), w.Caption());
    for (int i = 0; i < w.Count(); ++i) {
        forms::TranslatableControl& c = w.Control(i);
        const QObject* o = c.object();
        const QString name = o ? o->objectName() : QString::number(i);
        if (const auto* widget = qobject_cast<const QWidget*>(o); widget && !widget->isVisibleTo(window)) continue;
        check(name, read([&] { return c.Caption(); }));
        check(name + QStringLiteral(".ToolTipText"), read([&] { return c.ToolTipText(); }));
        check(name + QStringLiteral(".Text"), read([&] { return c.Text(); }));
        int count = 0;
        try {
            count = c.ListCount();
        } catch (const vb::Error&) {
        }
        for (int j = 0; j < count; ++j) check(name + QStringLiteral(".List"), read([&] { return c.List(j); }));
    }
    for (const QString& t : extra) check(QStringLiteral("painted"), t);
    return out;
}

// Keeps a picture of the window under "pictures/" in the test's working
// folder (the build tree), for a person to look at; never compared. Under
// QT_SCALE_FACTOR the name ends in "-x" and the factor.
inline QString keepPicture(QWidget* window, const QString& name)
{
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? QStringLiteral("-x") + qEnvironmentVariable("QT_SCALE_FACTOR") : QString();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("pictures/") + name + scale + QStringLiteral(".png"));
    forms::saveWindowPicture(window, file);
    return file;
}

} // namespace testsupport
