#pragma once
// The slot of a window the program makes on first use and keeps for the
// whole run (the main window, the splash, the report viewer...): made once
// and never destroyed. The window in it goes with the application object
// (its owner empties the slot); the slot itself is left to the end of the
// process. When the X server goes away, Qt's X11 plugin ends the program with
// exit() from inside the event loop, and the C library's exit handlers
// destroy what static storage holds after Qt's own globals are gone: a
// window destroyed there crashed the program (docs/ARCHITECTURE.md,
// "Windows at the end").
namespace forms {

// One slot for each type: the holder of one window (a smart pointer to it,
// or a map of them).
template <class Holder>
Holder& lastingSlot()
{
    static auto& slot = *new Holder();
    return slot;
}

} // namespace forms
