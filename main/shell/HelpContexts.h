#pragma once
// The program's help as the windows reach it: the help file of the current
// language, each window's help context number (given to the window when it
// loads, so that F1 opens its page), and the message shown when the help
// cannot be shown. The pages and their context table live in data/help.
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace shell {

// The program folder and the translated "Vlietkompas.hlp": the Dutch help,
// or the help of the language chosen.
QString programHelpFile();

// The help context number of a window by its name; 0 for none.
int32_t windowHelpContext(const QString& formName);
// Every window with a help page and its context number.
const std::vector<std::pair<QString, int32_t>>& windowHelpContexts();

// Installs the program's help behaviour: F1 in every window, the windows'
// context numbers (through the load hook, see installWindowHooks) and the
// message shown when the help folder is missing or a page cannot be opened.
void installHelp();

} // namespace shell
