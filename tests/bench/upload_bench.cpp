// A whole start-up upload of the real view against the tep-sim program at
// 19200 baud (a process of its own, so the CPU figures are the program's
// alone). The view needs an X display: run it under xvfb-run -a.
//
// chain_ms is the timer chain, from the first tick's arming to the end,
// against chain_floor_ms: 600 ms plus for each entry the 25 ms tick, the
// response delay it uses (veld_com makes 0 into 20) and the wire time of its
// request and reply. veld_com reads the reply only once the response delay
// has passed, and at 19200 baud the bytes have arrived by then, so
// chain_delay_floor_ms (the floor without the wire times) is the tighter
// bound. whole_ms adds the status and identity reads before the chain
// (whole_floor_ms their delays and wire times). cpu_pct is the process's CPU
// time over the whole upload's wall time. Goal: chain_ms within 5 % of the
// floor, cpu_pct under 5.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "device/transfer_lists.h"
#include "platform/pump/message_pump.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/message_box.h"
#include "resources/program_resources.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"
#include "view/tep_configuration_view.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kBaud = 19200;
constexpr unsigned kPort = 1;
constexpr double kFirstTickMs = 600;
constexpr double kTickMs = 25;
constexpr double kMinResponseDelayMs = 20;  // veld_com's floor
constexpr unsigned kReadRequestBytes = 4;   // LEN, point, checksum
constexpr unsigned kReplyOverhead = 4;      // LEN, point, checksum around the value

double WireMs(unsigned valueBytes) {
  return 1000.0 * 10 * (kReadRequestBytes + kReplyOverhead + valueBytes) / kBaud;
}

// The status and identity reads of a module of revision 0x309, by value
// width, all at the 20 ms the link holds.
constexpr unsigned kOpeningReadWidths[] = {2, 2, 1, 3, 2, 2, 4, 8, 3, 24, 7, 8, 4, 4, 1, 4, 4, 1};

// The end of the operation: the frame gets its Close back.
struct TimingFrame final : IViewFrame {
  void EnableClose(bool enable) override {
    if (enable) ended = Clock::now();
  }
  void SetMessageText(const std::string&) override {}
  std::optional<Clock::time_point> ended;
};

// tep-sim as a child process, on a symbolic link to its terminal.
class SimProcess {
 public:
  explicit SimProcess(const std::filesystem::path& link) {
    const std::vector<std::string> args{TEP_SIM_PROGRAM, "--link", link.string(), "--baud", std::to_string(kBaud)};
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) pid_ = -1;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (pid_ > 0 && !std::filesystem::exists(link) && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~SimProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

int boxes = 0;

void BM_StartUpUpload(benchmark::State& state) {
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  if (testsupport::RunRegsvr({TEP_VELD_COM_LIBRARY}).exitStatus != 0) {
    state.SkipWithError("veld-regsvr failed");
    return;
  }
  const std::filesystem::path link = dir.Path() / "tep-sim";
  const SimProcess sim(link);
  if (!sim.Running() || !std::filesystem::exists(link)) {
    state.SkipWithError("tep-sim did not start");
    return;
  }
  reg::Store().SetValue(reg::Hive::LocalMachine, serial::kSerialCommKey, "COM" + std::to_string(kPort),
                        link.string());
  g_commPort = kPort;

  double chainFloorMs = kFirstTickMs;
  {
    CTEPConfigurationDoc document;
    document.firmwareRevision = 0x309;
    for (const tep::PointTableEntry& entry : tep::BuildUploadList(document)) {
      const double delay = std::max<double>(tep::UploadResponseDelay(entry.type), kMinResponseDelayMs);
      chainFloorMs += kTickMs + delay + WireMs(static_cast<unsigned>(tep::PointTypeSize(entry.type)));
    }
  }
  // On a pseudo-terminal the reply's bytes arrive within the response delay,
  // so the wait alone bounds the chain from below.
  double chainDelayFloorMs = kFirstTickMs;
  {
    CTEPConfigurationDoc document;
    document.firmwareRevision = 0x309;
    for (const tep::PointTableEntry& entry : tep::BuildUploadList(document)) {
      chainDelayFloorMs += kTickMs + std::max<double>(tep::UploadResponseDelay(entry.type), kMinResponseDelayMs);
    }
  }
  double openingFloorMs = 0;
  for (const unsigned width : kOpeningReadWidths) openingFloorMs += kMinResponseDelayMs + WireMs(width);

  double wholeMs = 0, chainMs = 0, cpuMs = 0;
  for (auto _ : state) {
    CTEPConfigurationDoc document;
    TimingFrame hooks;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "TEP Configuration");
    auto* view = new CTEPConfigurationView(frame, hooks, document);
    view->OnInitialUpdate();
    frame->SetClientSize(view->GetSize());
    frame->Show();
    platform::PumpMessages(200);  // shown and drawn before the clock starts

    const double cpuBefore = CpuMs();
    const Clock::time_point start = Clock::now();
    wxTimer own(view, CTEPConfigurationView::timerId);
    wxTimerEvent tick(own);
    view->ProcessWindowEvent(tick);
    const Clock::time_point chainStart = Clock::now();
    if (view->operationState != Uploading) {
      state.SkipWithError("the upload did not start");
      frame->Destroy();
      break;
    }
    while (view->operationState != Idle) platform::PumpMessages(20);
    const double cpu = CpuMs() - cpuBefore;
    const Clock::time_point end = hooks.ended.value_or(Clock::now());
    const bool complete = document.firmwareRevision == 0x309 && view->programStatusText == "IDLE" && boxes == 0;
    frame->Destroy();
    platform::PumpMessages(50);
    if (!complete) {
      state.SkipWithError("the upload did not complete");
      break;
    }
    const double whole = std::chrono::duration<double, std::milli>(end - start).count();
    state.SetIterationTime(whole / 1000.0);
    wholeMs += whole;
    chainMs += std::chrono::duration<double, std::milli>(end - chainStart).count();
    cpuMs += cpu;
  }
  const auto runs = static_cast<double>(state.iterations());
  if (runs == 0) return;
  state.counters["whole_ms"] = wholeMs / runs;
  state.counters["whole_floor_ms"] = chainFloorMs + openingFloorMs;
  state.counters["chain_ms"] = chainMs / runs;
  state.counters["chain_floor_ms"] = chainFloorMs;
  state.counters["chain_delay_floor_ms"] = chainDelayFloorMs;
  state.counters["chain_over_floor_pct"] = 100.0 * (chainMs / runs - chainFloorMs) / chainFloorMs;
  state.counters["cpu_ms"] = cpuMs / runs;
  state.counters["cpu_pct"] = 100.0 * cpuMs / wholeMs;
}
BENCHMARK(BM_StartUpUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// argv for wx, alive as long as the application.
int wxArgc = 1;
char wxProgramName[] = "upload_bench";
char* wxArgv[] = {wxProgramName, nullptr};

}  // namespace

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') {
    std::fprintf(stderr, "upload_bench shows the program's view and needs an X display: run it as "
                         "xvfb-run -a upload_bench\n");
    return 1;
  }
  setenv("GDK_BACKEND", "x11", 1);
  setenv("NO_AT_BRIDGE", "1", 0);
  setenv("GSETTINGS_BACKEND", "memory", 0);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "upload_bench cannot open the X display \"%s\"\n", display);
    return 1;
  }
  res::InitProgramResources();
  res::ApplyCompactControlStyle();
  // No box belongs in a clean upload; one spoils the run.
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
