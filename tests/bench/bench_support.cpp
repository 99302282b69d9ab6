/*
 * Gives the view benchmarks a simulator process, CPU and wire-time figures, and a common main
 * routine. RunViewBenchmarks brings up wx and the message box handler before it runs the
 * benchmarks. A benchmark builds a SimOnPort, which registers the COM library, starts a SimProcess
 * and maps a port to its link, then hands its totals to ReportAgainstFloors. The box count is the
 * state the handler shares with the benchmarks.
 */
#include "tests/bench/bench_support.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/message_box.h"
#include "resources/program_resources.h"
#include "tests/support/run_process.h"

extern char** environ;

namespace bench {

namespace {
constexpr unsigned kReadRequestBytes = 4;  // LEN, point, checksum
constexpr unsigned kReplyOverhead = 4;     // LEN, point, checksum around the value
int boxes = 0;
}  // namespace

// RUSAGE_SELF covers all threads of this process but no children, so the simulator's time stays
// out. 1 s and 250000 us give 1250 ms.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double ReadWireMs(unsigned valueBytes, unsigned baud) {
  // A 4-byte value at 19200 baud makes 12 bytes or 120 bits, so 6.25 ms.
  return 1000.0 * 10 * (kReadRequestBytes + kReplyOverhead + valueBytes) / baud;
}

SimProcess::SimProcess(const std::string& program, const std::filesystem::path& link, unsigned baud) {
  const std::vector<std::string> args{program, "--link", link.string(), "--baud", std::to_string(baud)};
  std::vector<char*> argv;
  // The pointers lead into `args`, which must stay unchanged until the spawn is done.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno; -1 makes the wait, Running and the
  // destructor skip the child.
  if (spawned != 0) pid_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // exists follows the symbolic link, so its target must be there too. Running out of time is not
  // reported here; SimOnPort checks again.
  while (pid_ > 0 && !std::filesystem::exists(link) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SimProcess::~SimProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waiting reaps the child. In SimOnPort, `sim_` is declared after `dir_`, so the simulator ends
  // before its folder is destroyed.
  waitpid(pid_, &status, 0);
}

bool SimProcess::Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

SimOnPort::SimOnPort(const std::string& veldComLibrary, const std::string& simProgram, unsigned port, unsigned baud) {
  if (testsupport::RunRegsvr({veldComLibrary}).exitStatus != 0) {
    error_ = "veld-regsvr failed";
    return;
  }
  const std::filesystem::path link = dir_.Path() / "tep-sim";
  sim_.emplace(simProgram, link, baud);
  if (!sim_->Running() || !std::filesystem::exists(link)) {
    error_ = "tep-sim did not start";
    return;
  }
  reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM" + std::to_string(port), link.string());
}

int BoxesShown() { return boxes; }

void ReportAgainstFloors(benchmark::State& state, const std::string& measured, const std::string& floors,
                         const ChainFigures& f) {
  const auto runs = static_cast<double>(state.iterations());
  // Avoids dividing by zero when the benchmark was skipped before a run was timed.
  if (runs == 0 || f.wallMs == 0) return;
  const double meanMs = f.wallMs / runs;
  state.counters[measured] = meanMs;
  state.counters[floors + "floor_ms"] = f.floorMs;
  // A mean of 84 ms against a floor of 80 ms gives 5.
  state.counters[floors + "over_floor_pct"] = 100.0 * (meanMs - f.floorMs) / f.floorMs;
  state.counters[floors + "delay_floor_ms"] = f.delayFloorMs;
  state.counters[floors + "over_delay_floor_pct"] = 100.0 * (meanMs - f.delayFloorMs) / f.delayFloorMs;
  state.counters["cpu_ms"] = f.cpuMs / runs;
  state.counters["cpu_pct"] = 100.0 * f.cpuMs / f.wallMs;
  state.counters["idle_cpu_pct"] = f.idleCpuPct;
}

int RunViewBenchmarks(const char* name, int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    std::fprintf(stderr, "%s shows the program's view and needs an X display: run it as xvfb-run -a %s\n", name, name);
    return 1;
  }
  // Overwrites any setting, since the view must use the X display; the next two keep a value
  // already set.
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GSETTINGS_BACKEND", "memory", 0);
  // argv for wx, alive as long as the application.
  static std::string programName;
  static char* wxArgv[] = {nullptr, nullptr};
  static int wxArgc = 1;
  programName = name;
  wxArgv[0] = programName.data();
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "%s cannot open the X display \"%s\"\n", name, display);
    return 1;
  }
  res::InitProgramResources();
  res::ApplyCompactControlStyle();
  // Answers at once, so that no box halts an unattended run; the count lets a benchmark reject its
  // result.
  platform::SetMessageBoxHandler([](const platform::MessageBoxRequest& box) {
    ++boxes;
    std::fprintf(stderr, "box during the benchmark: %s: %s\n", box.caption.c_str(), box.text.c_str());
    return platform::DefaultAnswer(box.type);
  });

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::SetMessageBoxHandler(nullptr);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}

}  // namespace bench
