// The start-up's and the frame's rules that need no window: the engineering
// switch, the port from the profile, the Communications menu's marks and the
// COM port dialog's spin.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether the command line (after the program's name) turns on engineering
// mode: the two characters "-e" anywhere in it, case-sensitive, a file name
// included, once the blanks at both ends are stripped.
bool HasEngineeringSwitch(std::string_view commandLine);

// The port number to use for the profile's "Communications"/"Comm Port":
// 1 when there is none; a stored 0, or a number outside 1..255 (which the
// link could only take by its low byte), also gives 1.
int PortFromProfile(std::optional<std::uint32_t> stored);

// The text of the Communications menu's last item once a popup has opened:
// "COM X" for ports 1 to 4, else "COM %d (specify)".
std::string ComSpecifyItemText(int port);

// The check marks of the Communications menu: COM 1 to COM 4, then the last
// item, checked for any other port.
std::array<bool, 5> ComMenuChecks(int port);

// The COM port dialog's spin: one step from the value last held (not from
// text typed since); out of 1..255 it becomes 255 after a step up and 1
// after a step down.
unsigned StepComPort(unsigned port, int delta);

// The About box's version line: "Version: %d.%d.%02d\n".
std::string VersionText(int major, int minor, int build);
