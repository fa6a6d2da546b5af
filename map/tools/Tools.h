#pragma once
// Shared pieces of the tools library (ovnTools): the source name of its
// errors, the message box hook and the library's own folder.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tools {

// Source of the errors the library raises (the library's default).
inline const QString kErrorSource = QStringLiteral("ovnTools");

// Message box styles the library uses (the runtime's constants).
inline constexpr int vbOKOnly = 0;
inline constexpr int vbExclamation = 48;

// The library shows a few warnings in a message box (OK button, the
// library's default title "ovnTools"). Without a handler of its own they go
// to the forms layer's MsgBox (and to the log when the process has no widget
// application). Returns the previous handler.
using MessageHandler = std::function<void(const QString& text, int style, const QString& title)>;
MessageHandler setMessageHandler(MessageHandler handler);
void showMessage(const QString& text, int style = vbOKOnly);

// The lines of a Windows-1252 text file, each without its line end (CR LF,
// CR or LF; a last line without one counts). nullopt when the file cannot be
// opened.
std::optional<QStringList> readTextLines(const QString& path);

// The folder of the loaded library file (no trailing separator) and the
// library's base name ("ovnTools").
QString libraryFolder();
QString libraryBaseName();

} // namespace tools
