// A 128-point custom curve download, the real view against the tep-sim
// program at 19200 baud (a process of its own, so the CPU figures are the
// program's alone). The view needs an X display: run it under xvfb-run -a.
//
// download_ms runs from the return of DownloadCurve (the register written,
// the first row's tick armed) to the view idle again, against floor_ms: the
// first row's 600 ms, 127 ticks of 500 ms, and each exchange of the rows and
// of the three closing writes, its response delay (20 ms for the values, 100
// for a row's store) with its request's and reply's wire time. The wire
// time passes within the response delay, so delay_floor_ms (the floor
// without it) is the tighter bound. cpu_pct is the process's CPU time over
// the download's wall time, idle_cpu_pct that of the idle view. Goal: within 2 % of the floor, cpu_pct under 1.
#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include <chrono>
#include <string>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "platform/pump/message_pump.h"
#include "tests/bench/bench_support.h"
#include "view/tep_configuration_view.h"

namespace {

using bench::CpuMs;
using Clock = std::chrono::steady_clock;

constexpr unsigned kBaud = 19200;
constexpr unsigned kPort = 1;
constexpr int kRows = 128;
constexpr double kFirstTickMs = 600;
constexpr double kTickMs = 500;
constexpr double kValueDelayMs = 20;
constexpr double kStoreDelayMs = 100;

double WireMs(unsigned valueBytes) { return bench::ReadWireMs(valueBytes, kBaud); }

struct NullFrame final : IViewFrame {
  void EnableClose(bool) override {}
  void SetMessageText(const std::string&) override {}
};

void BM_CurveDownload128(benchmark::State& state) {
  const bench::SimOnPort sim(TEP_VELD_COM_LIBRARY, TEP_SIM_PROGRAM, kPort, kBaud);
  if (!sim.Error().empty()) {
    state.SkipWithError(sim.Error().c_str());
    return;
  }
  g_commPort = kPort;

  // Per row x and y (4 bytes each) and the row's number; then the register,
  // the count and the curve control.
  const double rowDelayMs = 2 * kValueDelayMs + kStoreDelayMs;
  const double rowWireMs = 2 * WireMs(4) + WireMs(1);
  const double closingDelayMs = 3 * kValueDelayMs;
  const double closingWireMs = 3 * WireMs(1);
  const double ticksMs = kFirstTickMs + (kRows - 1) * kTickMs;
  const double delayFloorMs = ticksMs + kRows * rowDelayMs + closingDelayMs;
  const double floorMs = delayFloorMs + kRows * rowWireMs + closingWireMs;

  CTEPConfigurationDoc document;
  document.curvePointCount = kRows;
  for (int row = 0; row < kRows; ++row) {
    document.curveTable[static_cast<std::size_t>(row)] = {static_cast<float>(row), static_cast<float>(2 * row)};
  }
  NullFrame hooks;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "TEP Configuration");
  auto* view = new CTEPConfigurationView(frame, hooks, document);
  view->OnInitialUpdate();
  frame->SetClientSize(view->GetSize());
  frame->Show();
  view->StopOperation();
  view->OnUpdate();
  platform::PumpMessages(200);  // shown and drawn before the clock starts

  // The idle view for a few seconds, for comparison.
  const double idleCpuBefore = CpuMs();
  const Clock::time_point idleStart = Clock::now();
  platform::PumpMessages(5000);
  const double idleCpuPct =
      100.0 * (CpuMs() - idleCpuBefore) / std::chrono::duration<double, std::milli>(Clock::now() - idleStart).count();

  double wallMs = 0, cpuMs = 0;
  for (auto _ : state) {
    view->DownloadCurve();
    if (view->operationState != DownloadingTable) {
      state.SkipWithError("the download did not start");
      break;
    }
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuMs();
    while (view->operationState == DownloadingTable) platform::PumpMessages(50);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    cpuMs += CpuMs() - cpuStart;
    if (bench::BoxesShown() != 0) {
      state.SkipWithError("a box was shown");
      break;
    }
    state.SetIterationTime(ms / 1000.0);
    wallMs += ms;
  }
  frame->Destroy();
  platform::PumpMessages(50);
  bench::ReportAgainstFloors(state, "download_ms", "", {wallMs, cpuMs, floorMs, delayFloorMs, idleCpuPct});
}
BENCHMARK(BM_CurveDownload128)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::RunViewBenchmarks("curve_bench", argc, argv); }
