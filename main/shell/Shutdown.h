#pragma once
// The orderly end of the main program.

// Optionally asks whether a changed alternative may be dropped, then writes
// the settings back, closes the other windows, finishes and closes the trace
// log, saves the untranslated texts when they were collected and ends the
// process. Returns false only when it asked and the user chose No; in every
// other case the program ends inside the call.
bool EndApplication(bool ask);
