#pragma once
// The user's settings in the registry: the five access routines, window
// placements, the recently-used list, and the reading and writing of the
// settings that start-up reads and shutdown writes back.
#include "registry/Registry.h"

#include <QString>
#include <QWidget>

#include <cstdint>

inline constexpr reg::Root HKEY_CURRENT_USER = reg::Root::CurrentUser;
inline constexpr reg::Root HKEY_LOCAL_MACHINE = reg::Root::LocalMachine;

// The program's key in the current user's hive; subkeys are this key + "\" + name.
inline const QString gstrRegKey = QStringLiteral("Software\\Ferwold Labs\\Vlietkompas\\ZRV");
// The subkey path of a name ("Windows" -> gstrRegKey + "\Windows").
QString RegSubKey(const QString& name);

// ---- the access routines: they never raise ----------------------------------

// The text value, or `defaultValue` when the key or value is missing or the
// value is not text. A text holding a zero character ends there.
QString RegGetString(reg::Root root, const QString& key, const QString& name, const QString& defaultValue);
// Creates the key path as needed; true on success.
bool RegSetString(reg::Root root, const QString& key, const QString& name, const QString& value);
// The 32-bit number, or `defaultValue` when missing or not a number.
int32_t RegGetDWord(reg::Root root, const QString& key, const QString& name, int32_t defaultValue);
bool RegSetDWord(reg::Root root, const QString& key, const QString& name, int32_t value);
// Deletes the value; failures are ignored.
void RegDeleteValue(reg::Root root, const QString& key, const QString& name);

// ---- window placements ------------------------------------------------------

// "state,left,top,width,height" in twips (a minimised window: "1,0,0,0,0"),
// written as text under the window's object name. A failed write shows the
// placement message.
void SaveWindowPosition(QWidget* window, const QString& key);
// Reads that text (nothing happens when it is missing), sets the window state
// and, when the state is then normal, moves the window. Fewer than five
// numbers raise error 9 and a state other than 0, 1 or 2 error 380, to the
// caller.
void RestoreWindowPosition(QWidget* window, const QString& key);

// ---- the recently-used list ---------------------------------------------------

// Puts an alternative on top of the list (an empty name changes nothing) and
// shows the filled slots in the main window's file menu.
void AddToMRUList(const QString& name, int32_t id);
// Takes a deleted alternative off the list: the slots below it move up and
// the menu items of the slots left empty are hidden (the separator too when
// the list is empty). An id not on the list changes nothing.
void RemoveFromMRUList(int32_t id);

// ---- the settings start-up reads and shutdown writes back --------------------

namespace shell {

// Which settings this run has read (or set to their reset values). Shutdown
// writes back only those, so an end during start-up never replaces the
// user's stored settings with empty ones. A window that changes a setting
// the start-up has not reached marks it here, so the change is kept.
struct SettingsLoaded {
    bool language = false;
    bool colours = false;
    bool costFactor = false;
    bool graph = false;
    bool mruList = false;
};
SettingsLoaded& settingsLoaded();

// The colour value names of slots 0..20 (empty for the unused slots 8, 13
// and 19; slots 4 and 6 share "ColDiAL", 5 and 7 "ColDiAR").
QString colourValueName(int slot);
// The default colour of a slot after a reset, and when the stored value is
// 0 or missing. Slot 20 takes the splash window's background colour.
int32_t resetColour(int slot);
int32_t defaultColour(int slot, int32_t splashBackground);
// The splash window's designed background colour (0x00BBGGRR).
int32_t splashBackgroundColour();

// The start-up's readings. With `reset` the values are set to their reset
// defaults instead of being read (and the reset's registry changes are made).
// `Language` (at least 1) into gintLanguage. With `reset` nothing is read and
// gintLanguage is kept; it is written back all the same.
void ReadLanguageSetting(bool reset = false);
// The colour slots, applying the defaults and copying slots 2/3 to 4..7.
void ReadColourSettings(bool reset);
// The cost multiplier is only tested (not with `reset`): gdblCostFactor
// starts at 1.0 either way.
void ReadCostMultiplierSetting(bool reset = false);
// FixedLeftAxis, LeftAxisMin, LeftAxisMax with the axis fix-up; reset: off, -1, 1.
// A text with one decimal sign (point or comma) that cannot be a thousands
// group is that decimal number under every locale.
void ReadGraphSettings(bool reset);
// The recently-used list, slots 3 down to 0 through AddToMRUList; reset
// deletes the stored names first.
void ReadMRUList(bool reset);
// Reset: `Nr` = -1 under `Columns`.
void ResetColumnSettings();

// Shutdown's writings, each only when its setting was loaded in this run.
// The cost factor returns false when it could not be written (the caller
// shows the message); the others ignore failures.
bool WriteCostMultiplierSetting();
void WriteMRUList();
void WriteColourSettings();
// The axis range as "0.00" with a decimal point, whatever the user's format.
void WriteGraphSettings();
void WriteLanguageSetting();

// The placement text of a window (32-bit numbers).
QString windowPlacementText(int32_t state, int32_t left, int32_t top, int32_t width, int32_t height);

} // namespace shell
