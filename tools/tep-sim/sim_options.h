// The command line of tep-sim.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/tep-sim/sim_module.h"

namespace tepsim {

struct SimOptions {
  ModuleConfig module;
  Faults faults;
  std::optional<std::filesystem::path> link;
  std::optional<unsigned> com;
  std::optional<std::filesystem::path> logFile;
  bool help = false;
};

// A command line that cannot be used; the message names the option.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. "--name value" and "--name=value"
// both work.
SimOptions ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace tepsim
