// Waiting while the calling thread's events keep flowing: the stand-in for a
// Windows message loop inside a wait. wxGTK runs on GLib, so the program's
// timers, commands and paints are dispatched while a wait lasts.
#pragma once

#include <cstdint>

namespace platform {

// Waits `ms` milliseconds (0: returns at once) and meanwhile dispatches the
// calling thread's GLib main context, sleeping between events. An event
// handler that runs past the deadline makes the wait that long. A thread that
// cannot own its main context (another thread runs it) only sleeps.
void PumpMessages(std::uint32_t ms);

}  // namespace platform
