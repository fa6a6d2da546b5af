#pragma once
// The start of the main program: the entry routine, the installation
// self-test and the initialisation sequence that reads the settings, opens
// the trace log and both databases and reads all reference data.
#include <QString>

class frmSplash;
class frmProgress;

// The program entry: self-test, splash window, initialisation, then the
// main window is shown. Returns when the main window is on screen.
void Main();
// Creates one object of every component the program needs, probes the
// database engine and checks the clickable map document; ends the program
// with the step's message when something is missing.
void CreateAllObjects();
// Runs the start-up steps with a command line ("/RESET", "/LOG"); an empty
// command line reloads everything. True when every step finished.
bool InitApplication(const QString& commandLine);
void LoadLanguage(bool load);
void SetGlobals();
void SetFormGlobals();
void SetHelpContextIDs();

namespace shell {

// Registers everything the program creates by name from its component
// libraries: the language object, the map libraries' classes and the layer
// kinds of the map documents it opens (vector and shape files, images,
// nested documents, grids). The program's first act, before the self-test.
// The calls are what keeps each library in the program: one whose
// registration only ran when it was loaded would be left out by the linker,
// as nothing else in the program refers to it.
void registerComponents();

// The splash and progress windows of the run (created on first use).
frmSplash& splashWindow();
bool splashExists();
frmProgress& progressWindow();
// Writes the splash window's status line when it is loaded.
void setSplashStatus(const QString& text);
// Forgets both windows (tests).
void releaseStartupWindows();

// The alternatives database proposed on a first start: the user's data
// folder ($XDG_DATA_HOME/Vlietkompas, or ~/.local/share/Vlietkompas) +
// "AlternatievenZRV.mdb".
QString defaultAlternativesDatabase();
// The reference database beside the program folder.
QString referenceDatabasePath();

// The label of the step InitApplication is in (tests and error reports).
QString initStepLabel();

// The name proposed when the alternatives database cannot be used: the
// first-start proposal when that file does not exist, else a numbered
// "AlternatievenZRV-<n>.mdb" beside the unusable one.
QString unusedAlternativesDatabase(const QString& unusable);

// Commands that read or write stored alternatives: when the program runs
// without an alternatives database (the user went on without one) this says
// so and answers false.
bool RequireAlternativesDatabase();

} // namespace shell
