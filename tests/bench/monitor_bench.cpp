// One full cycle of the variable monitor, the real view against the tep-sim
// program at 19200 baud (a process of its own, so the CPU figures are the
// program's alone). The view needs an X display: run it under xvfb-run -a.
//
// cycle_ms is the time from one tick of position 0 to the next, against
// cycle_floor_ms: 15 ticks of 80 ms plus each position's exchanges, each
// the response delay (veld_com makes the monitor's 10 ms into 20) and the
// wire time of its request and reply. The wire time passes within the
// response delay, so cycle_delay_floor_ms (the floor without it) is the
// tighter bound. cpu_pct is the process's CPU time over the cycles' wall
// time, idle_cpu_pct that of the idle view for as long. Goal: cycle_ms
// within 5 % of the floor, cpu_pct under 2.
#include <benchmark/benchmark.h>

#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "platform/pump/message_pump.h"
#include "resources/resource_ids.h"
#include "tests/bench/bench_support.h"
#include "view/tep_configuration_view.h"

namespace {

using bench::CpuMs;
using Clock = std::chrono::steady_clock;

constexpr unsigned kBaud = 19200;
constexpr unsigned kPort = 1;
constexpr double kTickMs = 80;
constexpr double kResponseDelayMs = 20;    // veld_com's floor under the monitor's 10
constexpr int kPositions = 15;

double WireMs(unsigned valueBytes) { return bench::ReadWireMs(valueBytes, kBaud); }

// The widths of each position's reads: a unit and a value for PV to QV, the
// other values, the display text, the HART status pair.
const std::vector<std::vector<unsigned>> kPositionReadWidths{{1, 4}, {1, 4}, {1, 4}, {1, 4}, {4}, {4},  {4},   {4},
                                                             {4},    {4},    {4},    {4},    {4}, {12}, {1, 1}};

struct NullFrame final : IViewFrame {
  void EnableClose(bool) override {}
  void SetMessageText(const std::string&) override {}
};

// The wall and CPU clocks as each tick of position 0 begins.
class CycleStarts : public wxEventFilter {
 public:
  explicit CycleStarts(const CTEPConfigurationView& view) : view_(view) { wxEvtHandler::AddFilter(this); }
  ~CycleStarts() override { wxEvtHandler::RemoveFilter(this); }
  CycleStarts(const CycleStarts&) = delete;
  CycleStarts& operator=(const CycleStarts&) = delete;

  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_TIMER && event.GetId() == CTEPConfigurationView::timerId &&
        view_.operationState == MonitoringVariables && view_.variablesMonitorPosition == 0) {
      starts.push_back({Clock::now(), CpuMs()});
    }
    return Event_Skip;
  }

  struct Start {
    Clock::time_point wall;
    double cpuMs;
  };
  std::vector<Start> starts;

 private:
  const CTEPConfigurationView& view_;
};

void BM_VariableMonitorCycle(benchmark::State& state) {
  const bench::SimOnPort sim(TEP_VELD_COM_LIBRARY, TEP_SIM_PROGRAM, kPort, kBaud);
  if (!sim.Error().empty()) {
    state.SkipWithError(sim.Error().c_str());
    return;
  }
  g_commPort = kPort;

  double floorMs = kPositions * kTickMs;
  // veld_com reads the reply once the response delay has passed, and at
  // 19200 baud the bytes have arrived by then: the waits alone are the
  // tighter bound.
  double delayFloorMs = kPositions * kTickMs;
  for (const std::vector<unsigned>& reads : kPositionReadWidths) {
    for (const unsigned width : reads) {
      floorMs += kResponseDelayMs + WireMs(width);
      delayFloorMs += kResponseDelayMs;
    }
  }

  CTEPConfigurationDoc document;
  NullFrame hooks;
  auto* frame = new wxFrame(nullptr, wxID_ANY, "TEP Configuration");
  auto* view = new CTEPConfigurationView(frame, hooks, document);
  view->OnInitialUpdate();
  frame->SetClientSize(view->GetSize());
  frame->Show();
  view->StopOperation();
  platform::PumpMessages(200);  // shown and drawn before the clock starts

  // The idle view over as long as a cycle, for comparison.
  const double idleCpuBefore = CpuMs();
  const Clock::time_point idleStart = Clock::now();
  platform::PumpMessages(static_cast<std::uint32_t>(floorMs));
  const double idleCpuPct =
      100.0 * (CpuMs() - idleCpuBefore) / std::chrono::duration<double, std::milli>(Clock::now() - idleStart).count();

  CycleStarts cycles(*view);
  wxCommandEvent monitor(wxEVT_MENU, res::ID_MONITOR);
  view->ProcessWindowEventLocally(monitor);
  if (view->operationState != MonitoringVariables) {
    state.SkipWithError("the monitor did not start");
    frame->Destroy();
    return;
  }
  // The first cycle starts the clock.
  while (cycles.starts.empty() && view->operationState == MonitoringVariables) platform::PumpMessages(50);

  double cycleMs = 0, cpuMs = 0;
  for (auto _ : state) {
    const std::size_t target = cycles.starts.size() + 1;
    while (cycles.starts.size() < target && view->operationState == MonitoringVariables) platform::PumpMessages(50);
    if (cycles.starts.size() < target || bench::BoxesShown() != 0) {
      state.SkipWithError("the monitor ended");
      break;
    }
    const CycleStarts::Start& from = cycles.starts[target - 2];
    const CycleStarts::Start& to = cycles.starts[target - 1];
    const double ms = std::chrono::duration<double, std::milli>(to.wall - from.wall).count();
    state.SetIterationTime(ms / 1000.0);
    cycleMs += ms;
    cpuMs += to.cpuMs - from.cpuMs;
  }
  view->StopOperation();
  frame->Destroy();
  platform::PumpMessages(50);
  bench::ReportAgainstFloors(state, "cycle_ms", "cycle_", {cycleMs, cpuMs, floorMs, delayFloorMs, idleCpuPct});
}
BENCHMARK(BM_VariableMonitorCycle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench::RunViewBenchmarks("monitor_bench", argc, argv); }
