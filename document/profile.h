// The program's profile in the registry store:
// HKEY_CURRENT_USER\Software\Quillon Industries\TEP Configuration.
#pragma once

#include <cstdint>
#include <optional>

#include "document/profile_key.h"

// "Communications"/"Comm Port"; nullopt when there is none or it cannot be
// read (a damaged profile is reported on standard error).
std::optional<std::uint32_t> ReadProfilePort();
// Writes it; a failure is reported on standard error and changes nothing.
void WriteProfilePort(int port);
// At the program's end: the port, and the recent-file changes the store
// refused during the run. What is lost is named in one box that names the
// file; a port the store already holds is not lost, and a file that could
// not even be read was told at the start.
void SaveSettingsAtExit(int port);
