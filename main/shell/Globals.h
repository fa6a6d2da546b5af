#pragma once
// The main program's run-wide state, shared by all its windows and modules.
// Everything runs on the user-interface thread; there are no locks.
//
// The large arrays of the reference data (branches, river data, tasks,
// projects, ...) live with the data readers; this header holds the state the
// shell creates or fills.
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class KVTlng;
namespace dao {
class Database;
}

// ---- objects -------------------------------------------------------------

// The language object; every user-visible text goes through it.
inline std::shared_ptr<KVTlng> gobjLanguage;
// The reference database (exclusive, read-only) and the user's alternatives
// database (shared, writable).
inline std::shared_ptr<dao::Database> gdbReference;
inline std::shared_ptr<dao::Database> gdbAlternatives;

// ---- settings (read at start-up, written at shutdown) ---------------------

inline constexpr int kColourSlots = 21;
inline constexpr int kMRUSlots = 4;

// Index of the chosen language (1-based).
inline int16_t gintLanguage = 0;
// Colours (0x00BBGGRR) of chart series, spreadsheet states and backgrounds.
inline std::array<int32_t, kColourSlots> glngColours{};
// Correction factor applied to cost figures.
inline double gdblCostFactor = 1.0;
// The chart's left axis has a fixed range, and that range.
inline bool gblnFixedLeftAxis = false;
inline float gsngLeftAxisMin = 0.0f;
inline float gsngLeftAxisMax = 0.0f;
// The recently used alternatives, slot 0 the most recent (-1: empty slot).
inline std::array<QString, kMRUSlots> gstrMRUNames{};
inline std::array<int32_t, kMRUSlots> glngMRUIDs{-1, -1, -1, -1};

// ---- run state -----------------------------------------------------------

// Path of the trace log.
inline QString gstrLogFile;
// Modification date and time of the reference database (day serial).
inline double gdatDatabase = 0.0;
// Device name of the default printer at start-up; empty without a printer.
inline QString gstrPrinterDevice;
// Lowest branch identifier: lower bound of the branch-indexed arrays.
inline int32_t glngFirstRiverID = 99;
// Branch shown in the main window.
inline int16_t gintCurrentRiver = 0;
// The current reference and its study.
inline QString gstrRefID;
inline QString gstrStudy;
// The main window's load handler sets it.
inline bool gblnMainLoaded = false;
// The clickable map window is open.
inline bool gblnClickMapOpen = false;
// The current alternative has unsaved changes.
inline bool gblnAltChanged = false;
// The current alternative: its id in the alternatives database (-1 when not
// stored), name and description.
inline int32_t glngAltID = -1;
inline QString gstrAltName;
inline QString gstrAltDescription;
// Cost totals of the active projects.
inline double gdblTotalCost = 0.0;
inline double gdblZRVCost = 0.0;
// Share of the main window's height given to the spreadsheet.
inline float gsngSplit = 0.4f;
// Option flags of the main window.
inline std::array<bool, 3> gblnOptionFlags{};

namespace shell {

// Puts every variable above back to its value at program start and releases
// the objects (tests, and nothing else).
void resetGlobals();

} // namespace shell
