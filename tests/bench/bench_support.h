// What the benchmarks of the real view share: tep-sim as a process of its
// own (so the CPU figures are the program's alone), veld_com registered where
// the view finds it, and wx started on an X display.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace benchmark {
class State;
}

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

// A timed chain's runs against the floors it cannot beat: the floor of the
// waits and the wire, and that of the waits alone.
struct ChainFigures {
  double wallMs = 0;  // all runs together
  double cpuMs = 0;   // all runs together
  double floorMs = 0;
  double delayFloorMs = 0;
  double idleCpuPct = 0;
};
// The counters `measured` (the mean run), <floors>floor_ms,
// <floors>over_floor_pct, <floors>delay_floor_ms,
// <floors>over_delay_floor_pct, cpu_ms, cpu_pct and idle_cpu_pct; none
// when nothing ran.
void ReportAgainstFloors(benchmark::State& state, const std::string& measured, const std::string& floors,
                         const ChainFigures& figures);

// The message boxes shown since RunViewBenchmarks began: none belongs in a
// clean run, one spoils it.
int BoxesShown();

// Starts wx on the X display with the program's resources, runs the
// benchmarks and ends wx; `name` is the program's, for wx and the messages.
int RunViewBenchmarks(const char* name, int argc, char** argv);

}  // namespace bench
