/*
 * Carries the process-wide message hook, reads text files into lines and finds the library's
 * folder. A message goes to the handler if one is set, else to the message box, else to the log.
 */
#include "map/tools/Tools.h"

#include "forms/Prompts.h"
#include "profile/Profile.h"
#include "vb/Codec.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

namespace tools {

namespace {
// Built on first use, so it also works for static objects constructed early in other files.
MessageHandler& handlerSlot()
{
    static MessageHandler handler;
    return handler;
}
} // namespace

MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}

void showMessage(const QString& text, int style)
{
    if (const auto& h = handlerSlot()) {
        h(text, style, libraryBaseName());
        return;
    }
    // The exception is swallowed only without a QApplication; with one it is passed on to the
    // caller.
    try {
        forms::MsgBox(text, style, libraryBaseName());
    } catch (const forms::UnexpectedPrompt&) {
        // No widget application to show it in: the message goes to the log.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) throw;
        qWarning("%s: %s", qPrintable(libraryBaseName()), qPrintable(text));
    }
}

std::optional<QStringList> readTextLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return profile::splitLines(vb::fromCp1252(f.readAll()));
}

QString libraryFolder()
{
    Dl_info info{};
    // Looks up this function's own address, which yields the binary that contains it.
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

QString libraryBaseName() { return QStringLiteral("ovnTools"); }

} // namespace tools
