// Rates that have no termios speed constant (14400, 56000, 128000, 256000),
// set and read through the kernel's termios2 interface. Kept apart because
// its header cannot be included together with <termios.h>.
#pragma once

#include <optional>

namespace serial {

// Sets the line's input and output rate to `rate` bits per second.
// Returns 0 or the errno of the failure.
int SetCustomRate(int fd, unsigned rate);

// The line's output rate when it was set as a custom rate, else nullopt.
std::optional<unsigned> CustomRate(int fd);

}  // namespace serial
