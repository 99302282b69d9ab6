/*
 * Plain functions for start-up, menu and dialog decisions: each works from its arguments alone and
 * keeps no state.
 */
#include "document/startup_rules.h"

#include <cstdio>

bool HasEngineeringSwitch(std::string_view commandLine) {
  const auto first = commandLine.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = commandLine.find_last_not_of(' ');
  // The switch need not be a word of its own: "my-edit.tep" turns the mode on.
  return commandLine.substr(first, last - first + 1).find("-e") != std::string_view::npos;
}

int PortFromProfile(std::optional<std::uint32_t> stored) {
  if (!stored || *stored < 1 || *stored > 255) return 1;
  return static_cast<int>(*stored);
}

std::string ComSpecifyItemText(int port) {
  if (port <= 4) return "COM X";
  char text[32];
  std::snprintf(text, sizeof text, "COM %d (specify)", port);
  return text;
}

std::array<bool, 5> ComMenuChecks(int port) {
  // A port below 1 leaves all five clear.
  std::array<bool, 5> checks{};
  if (port >= 1 && port <= 4) {
    checks[static_cast<std::size_t>(port - 1)] = true;
  } else if (port > 4) {
    checks[4] = true;
  }
  return checks;
}

unsigned StepComPort(unsigned port, int delta) {
  // Signed arithmetic lets port 1 with a step of -1 come to 0 and be caught below, instead of
  // wrapping round to a huge unsigned value.
  const long stepped = static_cast<long>(port) + delta;
  if (stepped >= 1 && stepped <= 255) return static_cast<unsigned>(stepped);
  return delta > 0 ? 255u : 1u;
}

std::string VersionText(int major, int minor, int build) {
  char text[64];
  std::snprintf(text, sizeof text, "Version: %d.%d.%02d\n", major, minor, build);
  return text;
}
