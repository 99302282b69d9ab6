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

#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "device/transfer_lists.h"
#include "platform/pump/message_pump.h"
#include "tests/bench/bench_support.h"
#include "view/tep_configuration_view.h"

namespace {

using bench::CpuMs;
using Clock = std::chrono::steady_clock;

constexpr unsigned kBaud = 19200;
constexpr unsigned kPort = 1;
constexpr double kFirstTickMs = 600;
constexpr double kTickMs = 25;
constexpr double kMinResponseDelayMs = 20;  // veld_com's floor

double WireMs(unsigned valueBytes) { return bench::ReadWireMs(valueBytes, kBaud); }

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

void BM_StartUpUpload(benchmark::State& state) {
  const bench::SimOnPort sim(TEP_VELD_COM_LIBRARY, TEP_SIM_PROGRAM, kPort, kBaud);
  if (!sim.Error().empty()) {
    state.SkipWithError(sim.Error().c_str());
    return;
  }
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
    const bool complete =
        document.firmwareRevision == 0x309 && view->programStatusText == "IDLE" && bench::BoxesShown() == 0;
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

}  // namespace

int main(int argc, char** argv) { return bench::RunViewBenchmarks("upload_bench", argc, argv); }
