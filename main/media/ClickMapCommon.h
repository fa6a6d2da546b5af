#pragma once
// What the clickable map window's sources share: translation, the two
// error reports of its routines and its settings.
#include "vb/Error.h"
#include "vb/Steps.h"

#include <QString>

#include <cstdint>
#include <optional>

class QMenuBar;
class QWidget;

namespace clickmap {

QString T(const QString& text);
constexpr int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// "Fout %1 (%2) in functie %3." through the language object: OK only for
// error 0 (then the routine is left), else Abort, Retry and Ignore.
vb::StepAnswer askInFunction(const vb::Error& e, const QString& function);
// The English report of the window's own handlers: "Strange, error 0 in
// procedure X." (OK) or "Error n (d) in procedure X of Form frmClickMap."
vb::StepAnswer askInProcedure(const vb::Error& e, const QString& procedure);
// The main window's option to keep window positions (and the map's extent).
bool keepPositions();
// "MapAdmin": "True"/"False" or a number; anything else is False.
bool readAdminMode(const QString& text);
// A window with a menu bar above a client area for the controls.
void addMenuBarAndClient(QWidget& window, QMenuBar*& menuBar, QWidget*& client);
// The save dialog of a file kind, opened in folder (the current folder
// when empty); nothing when cancelled.
std::optional<QString> askSaveFile(const QString& title, const QString& filter, const QString& extension,
                                   const QString& folder = {});

} // namespace clickmap
