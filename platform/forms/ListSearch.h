#pragma once
// Every drop-down list of the program (a combo box that takes no typing)
// searches as the lists of the desktop do: the keys typed in quick
// succession (closer together than QApplication::keyboardInputInterval, by
// the times the window system gave them, so that keys typed while the
// window works on the entry chosen still belong to the search), spaces
// included, select the first entry that begins with them, in any
// case ("plan b" selects "Plan B"). A letter typed again and again where no
// entry begins with the repetition ("ppp") steps through the entries that
// begin with that letter. A space typed during such a search extends it;
// a space with no search under way opens the list, as before. Typed text
// that no entry begins with leaves the selection as it stands. A letter
// typed with Ctrl, Alt or Meta held that no shortcut took selects nothing.
//
// With the list open, the keys typed search it the same way and move the
// highlight; Enter then takes the highlighted entry, as before. Esc with the
// list of any combo box open (one that takes typing too) closes the list
// only: neither the window's cancel button nor a shortcut of it takes that
// Esc, so the next one closes the window. A closed
// list's search selects the entry (activated and textActivated are sent,
// as for every choice of the user), and the search goes on in the list
// when it is opened in the middle of it. Leaving the box, or hiding it with
// its window, ends its search.
//
// Qt's own search of a combo box could not do this: the space opened the
// list, so that "Plan B" chose "Plan A" and then found no "B" in the open
// list; and it went on from the entry selected, not from the top.
//
// It works as an application event filter, so it covers every combo box,
// those of the map library's dialogs and of Qt's own dialogs included. The
// KeyPreview of a form installed after it still sees the key first.

namespace forms {

// Installs the search once for the application (nothing without a widget
// application). initApplication does it, and so does every window as it is
// made, for a host that did not call initApplication.
void installListSearch();

} // namespace forms
