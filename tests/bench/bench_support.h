// What the benchmarks of the real view share: tep-sim as a process of its
// own (so the CPU figures are the program's alone), veld_com registered where
// the view finds it, and wx started on an X display.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/test_support.h"

namespace bench {

// The process's CPU time so far, user and system.
double CpuMs();

// The wire time of a read of a value of `valueBytes`, request and reply, at
// ten bits a byte.
double ReadWireMs(unsigned valueBytes, unsigned baud);

// tep-sim as a child process, on a symbolic link to its terminal.
class SimProcess {
 public:
  SimProcess(const std::string& program, const std::filesystem::path& link, unsigned baud);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Running() const;

 private:
  pid_t pid_ = -1;
};

// veld_com registered in a registry folder of its own, and tep-sim on COM
// `port` of that registry.
class SimOnPort {
 public:
  SimOnPort(const std::string& veldComLibrary, const std::string& simProgram, unsigned port, unsigned baud);

  // Why it is not ready; empty when it is.
  const std::string& Error() const { return error_; }

 private:
  testsupport::ScopedRegistryDir registry_;
  testsupport::TempDir dir_;
  std::optional<SimProcess> sim_;
  std::string error_;
};

// The message boxes shown since RunViewBenchmarks began: none belongs in a
// clean run, one spoils it.
int BoxesShown();

// Starts wx on the X display with the program's resources, runs the
// benchmarks and ends wx; `name` is the program's, for wx and the messages.
int RunViewBenchmarks(const char* name, int argc, char** argv);

}  // namespace bench
