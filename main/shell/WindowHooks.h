#pragma once
// What the main program's windows get from the shell without code of their
// own: every form is translated as it loads, its caption included (and a
// failed translation is logged and the language index set back), forms that remember their
// placement keep it under the subkey "Windows" while the main window's
// option to keep window positions is ticked, and errors that reach the
// outermost level of an event handler go to the common reporter.
namespace shell {

// Installs the hooks in the forms layer; the start-up calls it once, before
// the first window loads (tests: the shared test environment).
void installWindowHooks();

} // namespace shell
