#pragma once
// What the main program's windows get from the shell without code of their
// own: every form is translated as it loads, its caption included (and a
// failed translation is logged and the language index set back), forms that remember their
// placement keep it under the subkey "Windows" while the main window's
// option to keep window positions is ticked, errors that reach the
// outermost level of an event handler go to the common reporter, and F1
// opens the help page of the window in front (each window gets its help
// context number as it loads, HelpContexts.h); a help that cannot be shown
// says so.
namespace shell {

// Installs the hooks in the forms layer; the start-up calls it once, before
// the first window loads (tests: the shared test environment).
void installWindowHooks();

} // namespace shell
