// The view's two monitors, the real view against the simulated module
// through veld_com: what each reads and in which order, on which ticks, what
// it writes into the pages and the view, how it rides out and ends with
// failures, where a new run resumes, and the pages taking no input meanwhile.
#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/timer.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "document/module_status.h"
#include "document/operation_state.h"
#include "framework/float_grid.h"
#include "pages/configuration_pages.h"
#include "platform/wx/sound_player.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/before_each_tick.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::BeforeEachTick;
using guitest::DialogIcon;
using namespace std::chrono_literals;
using Points = std::vector<std::uint16_t>;
using TimePoint = std::chrono::system_clock::time_point;

// Upper bound for one wait, not a delay: the waits end as soon as their condition holds. One run
// of the variable monitor needs about 600 + 14 × 80 ms plus its reads, so the limit leaves wide
// room for a slow machine.
constexpr auto kTimeout = 20s;
constexpr const char* kRefusal = "Must be idle before monitoring";
// A module error reply for the forced failures.
constexpr std::uint8_t kRefusedCode = 62;

// One request the module received, and when its reply went.
struct Exchange {
  std::uint16_t point = 0;
  bool write = false;
  TimePoint in;
  TimePoint out;
};

// Folds the module's log into exchanges. A request opens a new one, and an outgoing entry is
// credited to the latest request, which relies on the link asking one thing at a time. Outgoing
// entries before the first request are dropped.
std::vector<Exchange> Exchanges(const tepsim::SimModule& module) {
  std::vector<Exchange> exchanges;
  for (const tepsim::LogEntry& entry : module.Log()) {
    if (const std::optional<guitest::Request> request = guitest::RequestIn(entry)) {
      // Both times start as the request's own, so a request that never gets a reply keeps `out`
      // equal to `in` instead of an epoch time that would wreck the gap arithmetic.
      exchanges.push_back({request->point, request->write, entry.time, entry.time});
    } else if (entry.direction == tepsim::Direction::Out && !exchanges.empty()) {
      // If several outgoing entries follow one request the last one wins, so a gap measured from
      // `out` starts when the module has finished answering.
      exchanges.back().out = entry.time;
    }
  }
  return exchanges;
}

Points PointsOf(const std::vector<Exchange>& exchanges) {
  Points points;
  for (const Exchange& exchange : exchanges) points.push_back(exchange.point);
  return points;
}

// `std::count` returns a signed difference; the cast lets the tests compare with unsigned literals
// such as `6u` without a signed/unsigned warning.
std::size_t CountOf(const Points& points, std::uint16_t point) {
  return static_cast<std::size_t>(std::count(points.begin(), points.end(), point));
}

// Keeps the order of the parts, since the results are compared with the log element by element. In
// a call such as `Concatenated({hartStart, {1299, 3}})` the inner braces make a list of two
// points.
Points Concatenated(std::initializer_list<Points> parts) {
  Points all;
  for (const Points& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// ReadStatus, ReadTEPInfo and ReadHartDeviceInfo of a module of revision 0x309.
const Points kStatusReads{97, 26};
// The order is part of the expectation: 110 comes first and 106 to 103 run downwards, so sorting
// this list would break the sequence tests.
const Points kTepInfoReads{110, 106, 105, 104, 103, 107, 108, 109};
// Must stay above `kHartStepReads`, which copies it while being initialised. Objects at namespace
// scope in one source file are built in order of definition, so moving it below would read a
// vector not yet built.
const Points kHartInfoReads{1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308};
// Eight pairs, point n followed by n + 16: 11 to 18 land in the document's `variableRanges`, 27 to
// 34 in its `scaledRanges`.
const Points kRangeReads{11, 27, 12, 28, 13, 29, 14, 30, 15, 31, 16, 32, 17, 33, 18, 34};
// The variable monitor's positions 0 to 14, each tick's reads.
const std::vector<Points> kPositionReads{{1297, 1}, {1298, 2}, {1299, 3}, {1300, 4}, {5},    {6},    {7},         {8},
                                         {257},     {513},     {769},     {9},       {1296}, {1796}, {1285, 1286}};
// The HART monitor's steps 0 to 6.
const std::vector<Points> kHartStepReads{
    {97, 26}, Concatenated({{1285, 1286}, kHartInfoReads}), {1297, 1}, {1298, 2}, {1299, 3}, {1300, 4}, {1296}};

// A floating-point duration keeps the fraction, so 79.6 ms is compared as 79.6 and not cut to 79
// before it meets a limit.
double Milliseconds(TimePoint from, TimePoint to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The gaps between one tick's last reply and the next tick's first request,
// the ticks' reads given in order from exchange `first` on.
std::vector<double> TickGaps(const std::vector<Exchange>& exchanges, std::size_t first,
                             const std::vector<Points>& ticks) {
  // For the variable monitor the start takes 2 + 8 + 8 + 16 = 34 exchanges, so `first` is 34: the
  // first gap runs from the reply of exchange 33 to the request of exchange 34. A first tick of
  // two reads then moves `next` to 36.
  std::vector<double> gaps;
  std::size_t next = first;
  for (const Points& tick : ticks) {
    // A gap needs an exchange before it, hence no gap at index 0. If the log is shorter than the
    // ticks call for, the result is short too, and the callers' check of `gaps.size()` reports it
    // before they index into it.
    if (next == 0 || next + tick.size() > exchanges.size()) break;
    gaps.push_back(Milliseconds(exchanges[next - 1].out, exchanges[next].in));
    next += tick.size();
  }
  return gaps;
}

// Reads what the control shows, as opposed to the page's member behind it. `dynamic_cast` of a
// null pointer gives null, so a missing control and one of another type both yield a text naming
// the id, and the comparison fails readably instead of crashing.
std::string PageText(wxWindow& page, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
  return edit == nullptr ? "(no edit " + std::to_string(id) + ")" : edit->GetValue().utf8_string();
}

// Fixture for both monitors. Its waits watch the view's own state rather than sleeping for fixed
// times, so the tests depend on timing only where they measure it.
class Monitor : public guitest::ModuleViewFixture {
 protected:
  // False means that the time ran out. Callers wrap it in `ASSERT_TRUE`, because the checks after
  // it make sense only once the condition has held.
  bool WaitFor(const std::function<bool()>& condition) { return guitest::WaitUntil(condition, kTimeout); }
  // Used where the run ends without a direct call from the test body: after too many failures, or
  // when a timer handler calls `StopOperation`.
  bool WaitForIdle() {
    return WaitFor([this] { return view->operationState == Idle; });
  }
  // The variable monitor started from the toolbar: its status and range
  // reads done, its first tick armed.
  void StartVariables() {
    // `ASSERT_` macros return from the function they stand in, so this helper has to return void,
    // and a failure here leaves the helper but not the calling test.
    ASSERT_TRUE(Command(res::ID_MONITOR));
    ASSERT_EQ(view->operationState, MonitoringVariables);
  }
  // Until the variable monitor has moved on to `position`.
  bool WaitForPosition(int position) {
    // Also true once the monitor is no longer running, so that one that ended early does not use
    // up the whole timeout. True alone therefore does not prove that the position was reached; the
    // callers' checks that follow do.
    return WaitFor([this, position] {
      return view->variablesMonitorPosition == position || view->operationState != MonitoringVariables;
    });
  }
  // Each failed read one request: the forced failures count reads.
  void OneAttemptPerRead() { view->link.SetRetries(0); }
  // Makes the module refuse `count` requests for `point`, replacing the faults set before. Call
  // `OneAttemptPerRead` first: with retries a single read could use up several refusals, and the
  // monitor's count of failures would no longer match `count`.
  void FailReads(tepsim::SimModule& sim, std::uint16_t point, unsigned count) {
    tepsim::Faults faults;
    faults.errorCode = kRefusedCode;
    faults.errorPoint = point;
    faults.errorCount = count;
    sim.SetFaults(faults);
  }
};

// Covers one full round of the variable monitor. The measured values all differ, and so do the
// sixteen ranges, so a value put in the wrong field shows up. They are exactly representable as
// floats, which allows plain equality.
TEST_F(Monitor, VariablesReadTheRangesThenEachPositionOnItsTickIntoThePages) {
  tepsim::SimModule& sim = StartModule();
  const std::pair<std::uint16_t, float> values[] = {
      {1, 12.5f}, {2, 25.25f}, {3, 50.0f},    {4, 1.5f},     {5, 10.5f}, {6, 20.25f},   {7, 30.75f},
      {8, 40.0f}, {257, 4.5f}, {513, 12.25f}, {769, 19.75f}, {9, 33.5f}, {1296, 7.125f}};
  for (const auto& [point, value] : values) sim.SetPointFloat(point, value);
  // The unit codes decide the labels expected further down: 6 gives PSI, 32 DEG C, 57 PCT and 39
  // MA.
  for (const auto& [point, unit] : {std::pair{1297, 6}, {1298, 32}, {1299, 57}, {1300, 39}}) {
    sim.SetPointValue(static_cast<std::uint16_t>(point), static_cast<std::uint32_t>(unit));
  }
  // Twelve characters plus the terminator; `display + 12` leaves the terminator out, so the point
  // holds exactly the twelve bytes.
  const char display[] = "  12.500PSI ";
  sim.SetPointBytes(1796, veld::Bytes(display, display + 12));
  sim.SetPointValue(1286, 0x40);
  // i = 0 to 7 sets points 11 to 18 to 1 to 8; i = 8 to 15 sets points 27 to 34 to 9 to 16. Hence
  // the later expectations of 1 + i for the variable ranges and 9 + i for the scaled ones.
  for (unsigned i = 0; i < 16; ++i)
    sim.SetPointFloat(static_cast<std::uint16_t>(i < 8 ? 11 + i : 27 + i - 8), 1.0f + i);
  OpenIdle();
  // Drops the traffic of opening the view, so that the log begins with the monitor's own first
  // read and the indices below hold.
  sim.ClearLog();
  std::vector<int> progress;
  int ticks = 0;
  // Samples the bar before the tick does its work, so a sample shows what the previous tick left.
  // Being declared after `progress` and `ticks`, the hook is destroyed before the two variables it
  // refers to.
  const BeforeEachTick sample([&] {
    progress.push_back(view->progressBar->GetValue());
    ++ticks;
  });

  StartVariables();
  EXPECT_EQ(view->programStatusText, "Monitoring Variables");
  EXPECT_TRUE(view->IsTimerArmed());
  // Both halves are needed. The position is already 0 at the start, and the tick count goes up
  // before the tick's reads; only the fifteenth tick together with the wrap from 14 to 0 shows
  // that the last position was read.
  ASSERT_TRUE(WaitFor([&] { return ticks == 15 && view->variablesMonitorPosition == 0; }));
  view->StopOperation();
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(sounds.Played().empty());

  // The reads in order: status and identity, the ranges in pairs, then one
  // position per tick.
  const std::vector<Exchange> exchanges = Exchanges(sim);
  // The expected sequence is built from the same lists that `TickGaps` walks, so `firstTick` is
  // the index of the first tick's first request in both.
  Points expected = Concatenated({kStatusReads, kTepInfoReads, kHartInfoReads, kRangeReads});
  const std::size_t firstTick = expected.size();
  for (const Points& position : kPositionReads) expected.insert(expected.end(), position.begin(), position.end());
  EXPECT_EQ(PointsOf(exchanges), expected);
  EXPECT_TRUE(std::none_of(exchanges.begin(), exchanges.end(), [](const Exchange& e) { return e.write; }));

  // 600 ms before the first tick, 80 ms between the others.
  const std::vector<double> gaps = TickGaps(exchanges, firstTick, kPositionReads);
  // Has to be an ASSERT: the lines below index `gaps[0]` and would read outside an empty vector.
  ASSERT_EQ(gaps.size(), 15u);
  EXPECT_GE(gaps[0], 595.0);
  EXPECT_LT(gaps[0], 700.0);
  double sum = 0;
  for (std::size_t i = 1; i < gaps.size(); ++i) {
    // The lower limit holds for every single gap, with 2 ms of tolerance. The upper limit applies
    // to the mean only, so one tick delayed by a busy machine does not fail the test.
    EXPECT_GE(gaps[i], 78.0) << "before position " << i;
    sum += gaps[i];
  }
  // Fifteen gaps less the long first one leave 14, so their sum must stay below 14 × 130 = 1820
  // ms.
  EXPECT_LT(sum / 14, 130.0);
  // The ranges' pairs end at 80; then 0 to 100 over positions 0 to 10, kept
  // through position 14.
  EXPECT_EQ(progress, (std::vector<int>{80, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100}));

  // The ranges into the document and the Scaling page.
  for (unsigned i = 0; i < 8; ++i) {
    EXPECT_EQ(document.variableRanges[i], 1.0f + i);
    EXPECT_EQ(document.scaledRanges[i], 9.0f + i);
  }
  // The second range, read from point 12 and set to 1 + 1 = 2 above; it shows that the page got
  // its copy along with the document.
  EXPECT_EQ(view->processDataPage->pvFull, 2.0f);

  // Each value where its position puts it.
  CPageHart& hart = *view->hartPage;
  // Three decimals, a space, and a unit label padded to five characters: PSI gets two trailing
  // blanks, DEG C fills the width, MA gets three. The blanks are part of the expected text.
  EXPECT_EQ(hart.pvText, "12.500 PSI  ");
  EXPECT_EQ(hart.svText, "25.250 DEG C");
  EXPECT_EQ(hart.tvText, "50.000 PCT  ");
  EXPECT_EQ(hart.qvText, "1.500 MA   ");
  EXPECT_EQ(hart.loopCurrentText, "7.125 mA");
  EXPECT_EQ(hart.responseCodeText, "00");
  EXPECT_EQ(hart.deviceStatusHexText, "40");
  EXPECT_EQ(hart.deviceStatusText, HartDeviceStatusText(0, 0x40));
  const CPageProcessData& scaling = *view->processDataPage;
  EXPECT_EQ(scaling.pvValueText, "12.500");
  EXPECT_EQ(scaling.svValueText, "25.250");
  EXPECT_EQ(scaling.tvValueText, "50.000");
  EXPECT_EQ(scaling.qvValueText, "1.500");
  // Scaled values carry two decimals where the unscaled ones above carry three.
  EXPECT_EQ(scaling.scaledPvValueText, "10.50");
  EXPECT_EQ(scaling.scaledSvValueText, "20.25");
  EXPECT_EQ(scaling.scaledTvValueText, "30.75");
  EXPECT_EQ(scaling.scaledQvValueText, "40.00");
  EXPECT_EQ(view->analogOutputsPage->ao1Current, 4.5f);
  EXPECT_EQ(view->analogOutputsPage->ao2Current, 12.25f);
  EXPECT_EQ(view->analogOutputsPage->ao3Current, 19.75f);
  EXPECT_EQ(view->linearisationPage->curveValueText, "33.500000");
  // The twelve characters split after the seventh: two blanks and 12.50 on the first line, then
  // 0PSI and a blank on the second.
  EXPECT_EQ(view->displayedDataText, "  12.50\r\r\n0PSI ");
  EXPECT_EQ(view->pvValue, 12.5f);
  EXPECT_EQ(view->qvValue, 1.5f);
  EXPECT_EQ(view->pvUnitCode, 6);
  EXPECT_EQ(view->hartDeviceStatus, 0x40);
}

TEST_F(Monitor, TheShownPageShowsEachValueAsItIsRead) {
  tepsim::SimModule& sim = StartModule();
  sim.SetPointFloat(1, 12.5f);
  sim.SetPointValue(1297, 6);
  sim.SetPointFloat(5, 10.5f);
  OpenIdle();
  // The page is brought to the front before the monitor starts, so its controls must follow the
  // values as they arrive, not merely when the page is opened.
  view->propertySheet->SetSelection(view->propertySheet->FindPage(view->processDataPage));
  StartVariables();
  // Position 5 is reached once 0 to 4 are done, and position 4 is the one that reads point 5, the
  // scaled PV checked here.
  ASSERT_TRUE(WaitForPosition(5));
  EXPECT_EQ(PageText(*view->processDataPage, res::IDC_PV_VALUE), "12.500");
  EXPECT_EQ(PageText(*view->processDataPage, res::IDC_SCALED_PV_VALUE), "10.50");
  // The HART page, not shown, shows its member once it is.
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_PV), "");
  // `SetSelection` sends the notebook's page-change events, and the HART page then fills its edits
  // from the members the monitor has already set.
  view->propertySheet->SetSelection(0);
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_PV), "12.500 PSI  ");
}

// The text ends at its first NUL, and the two halves overlap when it is shorter than twelve
// characters. With nine, the first line takes 1 to 7 and the second 5 to 9, so 5, 6 and 7 appear
// twice; the X and Y after the NUL are ignored.
TEST_F(Monitor, TheDisplayTextShowsItsFirstSevenAndLastFiveCharacters) {
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* shown;
  } cases[] = {
      {"12 characters", {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C'}, "1234567\r\r\n89ABC"},
      {"9 characters", {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0, 'X', 'Y'}, "1234567\r\r\n56789"},
      {"5 characters, then NULs", {'A', 'B', 'C', 'D', 'E', 0, 0, 0, 0, 0, 0, 0}, "ABCDE\r\r\nABCDE"},
      // Fewer than five: what there is, on both lines.
      {"3 characters, then NULs", {'A', 'B', 'C', 0, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}, "ABC\r\r\nABC"},
      {"none", {0, 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'}, "\r\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    sim.SetPointBytes(1796, c.bytes);
    OpenIdle();
    // Starting at position 13, the one that reads point 1796, lets a single tick do the job
    // instead of a whole round.
    view->variablesMonitorPosition = 13;
    StartVariables();
    ASSERT_TRUE(WaitForPosition(14));
    EXPECT_EQ(view->displayedDataText, c.shown);
    view->StopOperation();
    CloseViewAndModule();
  }
}

// The cases name their targets by pointer to member, so one loop body checks the HART text, the
// Scaling text and the view's own value of whichever variable the case is about.
TEST_F(Monitor, AVariableNotInUseEmptiesItsHartTextOnly) {
  const struct {
    const char* what;
    int position;
    std::uint32_t unit;
    std::string CPageHart::*hartText;
    std::string CPageProcessData::*valueText;
    float CTEPConfigurationView::*value;
    const char* hartShown;
    const char* valueShown;
  } cases[] = {
      // PV has no such rule: the value and a label of five blanks.
      {"PV, unit 250", 0, 250, &CPageHart::pvText, &CPageProcessData::pvValueText, &CTEPConfigurationView::pvValue,
       "2.500      ", "2.500"},
      {"SV, unit 250", 1, 250, &CPageHart::svText, &CPageProcessData::svValueText, &CTEPConfigurationView::svValue, "",
       "before"},
      {"QV, unit 250", 3, 250, &CPageHart::qvText, &CPageProcessData::qvValueText, &CTEPConfigurationView::qvValue, "",
       "before"},
      {"SV, unit 6", 1, 6, &CPageHart::svText, &CPageProcessData::svValueText, &CTEPConfigurationView::svValue,
       "2.500 PSI  ", "2.500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    // Position p reads its value from point 1 + p and its unit from 1297 + p; QV at position 3
    // uses points 4 and 1300.
    const auto point = static_cast<std::uint16_t>(1 + c.position);
    sim.SetPointFloat(point, 2.5f);
    sim.SetPointValue(static_cast<std::uint16_t>(1297 + c.position), c.unit);
    OpenIdle();
    // Marker values set before the run tell "emptied" from "left alone": an untouched field still
    // says before, an untouched number is still -1.
    view->hartPage->*c.hartText = "before";
    view->processDataPage->*c.valueText = "before";
    view->*c.value = -1.0f;
    view->variablesMonitorPosition = c.position;
    StartVariables();
    ASSERT_TRUE(WaitForPosition(c.position + 1));
    EXPECT_EQ(view->hartPage->*c.hartText, c.hartShown);
    EXPECT_EQ(view->processDataPage->*c.valueText, c.valueShown);
    // The expected Scaling text doubles as the flag: where it is still the marker, the view's
    // number must be untouched too. The conversion to `std::string` compares the characters, not
    // the two pointers.
    EXPECT_EQ(view->*c.value, std::string(c.valueShown) == "before" ? -1.0f : 2.5f);
    view->StopOperation();
    CloseViewAndModule();
  }
}

TEST_F(Monitor, FiveFailedReadsAreRiddenOutAndTheSixthEndsTheMonitorAtPositionZero) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  OneAttemptPerRead();
  // Position 1 is SV, which reads points 1298 and 2. The refusals are set on point 2, which the
  // start's status, identity and range reads do not touch, so none is spent before the first tick.
  view->variablesMonitorPosition = 1;

  // Five failures, then the module answers: the monitor goes on from SV.
  FailReads(sim, 2, 5);
  StartVariables();
  // Cleared after the start has done its reads and before the first tick is due, leaving just the
  // ticks' requests to count.
  sim.ClearLog();
  ASSERT_TRUE(WaitForPosition(2));
  EXPECT_EQ(view->operationState, MonitoringVariables);
  // A position read in full sets the count of failures back to 0; the five before it leave no
  // trace.
  EXPECT_EQ(view->variablesMonitorFailures, 0);
  Points points = PointsOf(Exchanges(sim));
  // Five refused reads and the one answered. The unit at 1298 is asked for just as often, because
  // a failed position is repeated as a whole, and its successful unit read does not clear the
  // count of failures.
  EXPECT_EQ(CountOf(points, 2), 6u);
  EXPECT_EQ(CountOf(points, 1298), 6u);
  view->StopOperation();

  // Six: the monitor ends by itself, idle with the red LED, no box or sound.
  sim.ClearLog();
  FailReads(sim, 2, 6);
  view->variablesMonitorPosition = 1;
  StartVariables();
  ASSERT_TRUE(WaitForIdle());
  // Ending through failures sends the position back to 0, whereas `StopOperation` keeps it for the
  // next run to resume from.
  EXPECT_EQ(view->variablesMonitorPosition, 0);
  EXPECT_EQ(view->variablesMonitorFailures, 6);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(view->progressBar->GetValue(), 0);
  EXPECT_FALSE(view->IsTimerArmed());
  EXPECT_TRUE(hooks.closeEnabled);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(sounds.Played().empty());
  EXPECT_TRUE(view->hartPage->IsThisEnabled());
  points = PointsOf(Exchanges(sim));
  EXPECT_EQ(CountOf(points, 2), 6u);
  // Point 3 belongs to the next position, so its absence shows that the monitor did not move past
  // the one that failed.
  EXPECT_EQ(CountOf(points, 3), 0u);

  // The next run keeps the count of six: its first failure ends it at once,
  // unless a read succeeds first.
  sim.ClearLog();
  FailReads(sim, 1, 1);
  StartVariables();
  ASSERT_TRUE(WaitForIdle());
  points = PointsOf(Exchanges(sim));
  EXPECT_EQ(CountOf(points, 1), 1u);
  // The kept six and this one failure make seven. The unit read at 1297 succeeded just before it
  // in the same tick, which again does not count as a position read.
  EXPECT_EQ(view->variablesMonitorFailures, 7);
  EXPECT_EQ(view->variablesMonitorPosition, 0);
}

// Stopped before a position's tick, or while a position's or a step's read
// is on the line, a new run resumes after the last one read.
TEST_F(Monitor, ANewRunResumesAfterThePositionTheLastOneRead) {
  // The two starts differ by the range reads: the variable monitor reads them each time it starts,
  // the HART monitor does not.
  const Points variablesStart = Concatenated({kStatusReads, kTepInfoReads, kHartInfoReads, kRangeReads});
  const Points hartStart = Concatenated({kStatusReads, kTepInfoReads, kHartInfoReads});
  struct Case {
    const char* what;
    int command;
    int state;
    int CTEPConfigurationView::* next;  // the position or step
    int stoppedAt;
    bool duringRead;  // else before its tick
    Points readsOfNextRun;
  };
  const Case cases[] = {
      {"variables, before position 8's tick", res::ID_MONITOR, MonitoringVariables,
       &CTEPConfigurationView::variablesMonitorPosition, 8, false, Concatenated({variablesStart, {257}})},
      {"variables, during position 7's read", res::ID_MONITOR, MonitoringVariables,
       &CTEPConfigurationView::variablesMonitorPosition, 7, true, Concatenated({variablesStart, {257}})},
      {"HART, during step 3's reads", res::ID_MONITOR_HART, MonitoringHart, &CTEPConfigurationView::hartMonitorStep,
       3, true, Concatenated({hartStart, {1299, 3}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    // Inside a tick the timer waits to be armed again: only the reads
    // dispatch events then.
    wxTimer stop;
    // Polls every 2 ms for the moment inside the chosen tick. All three conditions are needed: the
    // right position, the timer not armed, which means that its tick is under way, and the monitor
    // running. Without the second it could stop the run before the tick, which is the other kind
    // of case.
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (view->*c.next != c.stoppedAt || view->IsTimerArmed() || view->operationState != c.state) return;
      view->StopOperation();
    });
    if (c.duringRead) stop.Start(2);
    ASSERT_TRUE(Command(c.command));
    // For a stop before the tick, this returns once the previous position is done and the timer
    // waits for the next. For a stop during the read it may return earlier than the stop, hence
    // the second wait, for idle, below.
    ASSERT_TRUE(WaitFor([&] { return view->*c.next == c.stoppedAt || view->operationState == Idle; }));
    if (c.duringRead) {
      ASSERT_TRUE(WaitForIdle());
      stop.Stop();
    } else {
      view->StopOperation();
    }
    EXPECT_FALSE(view->IsTimerArmed());
    // A read already on the line still completes and counts. Stopped during position 7 the next
    // run begins at 8; stopped before the tick of position 8 it begins at 8 as well. That is why
    // both variable cases expect point 257.
    const int resumesAt = c.stoppedAt + (c.duringRead ? 1 : 0);
    EXPECT_EQ(view->*c.next, resumesAt);
    sim.ClearLog();
    ASSERT_TRUE(Command(c.command));
    // Lets the second run do exactly one position, so its log is the start's reads followed by
    // that position's alone.
    ASSERT_TRUE(WaitFor([&] { return view->*c.next == resumesAt + 1 || view->operationState == Idle; }));
    view->StopOperation();
    EXPECT_EQ(PointsOf(Exchanges(sim)), c.readsOfNextRun);
    CloseViewAndModule();
  }
}

// An output current that is no number is read as an answer and kept out of
// the page: its read-only edit keeps the last number, and the page's own
// Quick Set takes the page as it stands.
TEST_F(Monitor, AnOutputCurrentThatIsNoNumberStaysOutOfThePage) {
  // Both values travel as ordinary replies; what is tested is how the view treats an answer that
  // has arrived but is not finite.
  for (const float notANumber : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(notANumber);
    tepsim::SimModule& sim = StartModule();
    sim.SetPointFloat(257, notANumber);
    OpenIdle();
    CPageAnalogOutputs& outputs = *view->analogOutputsPage;
    outputs.ao1Current = 4.25f;
    view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(&outputs)));
    guitest::ProcessPendingAndIdle();
    StartVariables();
    // Position 8 reads point 257, so reaching 9 means that the bad value has been taken in. With
    // the count of failures at 0, it was not treated as a failed read.
    ASSERT_TRUE(WaitForPosition(9));
    EXPECT_EQ(view->variablesMonitorFailures, 0);
    view->StopOperation();
    EXPECT_EQ(outputs.ao1Current, 4.25f);
    EXPECT_EQ(PageText(outputs, res::IDC_AO1_CURRENT), "4.25");

    sim.ClearLog();
    // Possible only after the stop, since the pages take no input during a run. A page holding
    // text that is no number would bring a box here instead of the single write to point 258.
    guitest::Click(outputs, res::IDC_AO1_QUICK_SET);
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(guitest::WritesOf(sim, 258).size(), 1u);
    CloseViewAndModule();
  }
}

// Starting a monitor takes the pages into the document first: an entry they
// refuse ends the start before any read, and what the user typed and the
// monitor does not read stays through its start and its Stop.
TEST_F(Monitor, StartingTakesThePagesFirst) {
  for (const int command : {res::ID_MONITOR, res::ID_MONITOR_HART}) {
    SCOPED_TRACE(command == res::ID_MONITOR ? "variables" : "HART");
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    const auto show = [this](wxWindow& page) {
      view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(&page)));
      guitest::ProcessPendingAndIdle();
    };
    CPageLinearisation& curve = *view->linearisationPage;
    show(curve);
    auto& grid = dynamic_cast<CQIIFloatGrid&>(*curve.FindWindow(res::IDC_CURVE_GRID));
    // This helper counts rows and columns from 0, while `GetCell` further down counts from 1: cell
    // (1, 0) here is `GetCell(2, 1)` there, and both mean entry 1 of the curve table.
    guitest::TypeInCell(grid, 1, 0, "12.5");
    guitest::TypeInCell(grid, 1, 1, "-0.25");
    const CurvePoint typed{12.5f, -0.25f};
    // Leaving the curve page with its entries typed puts them on a page that is not shown; the
    // start has to take them from there as well.
    show(*view->analogOutputsPage);
    auto& sourceLow = dynamic_cast<wxTextCtrl&>(*view->analogOutputsPage->FindWindow(res::IDC_AO1_SOURCE_LOW));
    sourceLow.SelectAll();
    guitest::Type(sourceLow, "abc");
    sim.ClearLog();
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));

    ASSERT_TRUE(Command(command));
    EXPECT_EQ(view->operationState, Idle);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Enter a number.");
    // The refusal comes before any traffic, so not even the status read goes out.
    EXPECT_TRUE(Exchanges(sim).empty());
    EXPECT_EQ(sourceLow.GetValue(), "abc");
    EXPECT_TRUE(hooks.closeEnabled);

    sourceLow.SelectAll();
    guitest::Type(sourceLow, "3");
    dialogs.Clear();
    ASSERT_TRUE(Command(command));
    ASSERT_NE(view->operationState, Idle);
    EXPECT_EQ(document.ao1SourceLow, 3.0f);
    // The curve typed before the refused start has survived it and reaches the document with this
    // second one.
    EXPECT_EQ(document.curveTable[1], typed);
    view->StopOperation();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(sourceLow.GetValue(), "3");
    show(curve);
    EXPECT_EQ(curve.table[1], typed);
    EXPECT_EQ(grid.GetCell(2, 1), 12.5f);
    EXPECT_EQ(grid.GetCell(2, 2), -0.25f);
    CloseViewAndModule();
  }
}

TEST_F(Monitor, RangeReadFailing) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  OneAttemptPerRead();
  const float scaledZero = document.scaledRanges[0];
  // One refusal is enough only because retries are off; a second attempt would succeed and the
  // monitor would start.
  FailReads(sim, 11, 1);
  // Point 27 is read right after the refused 11. A value 3 above the document's present one proves
  // that the later read was still made and stored.
  sim.SetPointFloat(27, scaledZero + 3.0f);
  sim.ClearLog();
  ASSERT_TRUE(Command(res::ID_MONITORING_MONITOR));
  // Every range is read all the same; the monitor does not start.
  EXPECT_EQ(PointsOf(Exchanges(sim)), Concatenated({kStatusReads, kTepInfoReads, kHartInfoReads, kRangeReads}));
  EXPECT_EQ(document.scaledRanges[0], scaledZero + 3.0f);
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(view->progressBar->GetValue(), 0);
  EXPECT_FALSE(view->IsTimerArmed());
  EXPECT_TRUE(hooks.closeEnabled);
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(view->hartPage->IsThisEnabled());
}

// No module answering: either monitor ends at the first read of its status,
// asking nothing more, with the error sound and one box that comes with the
// red LED, then idle with the LED red.
TEST_F(Monitor, NoModuleAnsweringEndsEitherMonitorAtItsFirstStatusRead) {
  for (const bool hart : {false, true}) {
    SCOPED_TRACE(hart ? "HART" : "variables");
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    // Taken away only after the view has opened and gone idle, so the silence meets the monitor's
    // own start and not the opening.
    ModuleAway();
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    // Runs the start and collects the LED shown as each box comes up, which settles the order: the
    // LED is red by the time the user reads the message, not just afterwards.
    const std::vector<int> ledAtBoxes = LedAtEachBox([&] {
      if (hart) {
        view->MonitorHart();
      } else {
        EXPECT_TRUE(Command(res::ID_MONITORING_MONITOR));
      }
    });

    EXPECT_EQ(PointsOf(Exchanges(sim)), Points{97});
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "The TEP did not answer");
    EXPECT_EQ(dialogs.Records()[0].caption, "Error");
    EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
    EXPECT_EQ(ledAtBoxes, std::vector<int>{res::IDC_LED_RED});
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, "IDLE");
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    EXPECT_FALSE(view->IsTimerArmed());
    EXPECT_TRUE(hooks.closeEnabled);
    EXPECT_TRUE(view->hartPage->IsThisEnabled());
    CloseViewAndModule();
  }
}

TEST_F(Monitor, HartMonitorStepsThroughTheInstrumentEvery200Ms) {
  tepsim::SimModule& sim = StartModule();
  sim.SetPointValue(1286, 0x80);
  sim.SetPointValue(1285, 0);
  sim.SetPointFloat(1, 12.5f);
  sim.SetPointValue(1297, 6);
  // With SV's unit 250 the HART text must be emptied; the marker put into `svText` below shows
  // that it really was.
  sim.SetPointValue(1298, 250);
  sim.SetPointFloat(3, 50.0f);
  sim.SetPointValue(1299, 57);
  sim.SetPointFloat(1296, 7.125f);
  OpenIdle();
  view->hartPage->svText = "before";
  sim.ClearLog();
  int ticks = 0;
  const BeforeEachTick count([&] { ++ticks; });

  ASSERT_TRUE(Command(res::ID_MONITOR_HART_2));
  EXPECT_EQ(view->operationState, MonitoringHart);
  EXPECT_FALSE(view->hartPage->IsThisEnabled());
  // The same double condition as for the variable monitor: seven ticks begun and the step back at
  // 0 after step 6.
  ASSERT_TRUE(WaitFor([&] { return ticks == 7 && view->hartMonitorStep == 0; }));
  view->StopOperation();
  EXPECT_TRUE(view->hartPage->IsThisEnabled());

  const std::vector<Exchange> exchanges = Exchanges(sim);
  Points expected = Concatenated({kStatusReads, kTepInfoReads, kHartInfoReads});
  const std::size_t firstTick = expected.size();
  for (const Points& step : kHartStepReads) expected.insert(expected.end(), step.begin(), step.end());
  EXPECT_EQ(PointsOf(exchanges), expected);
  const std::vector<double> gaps = TickGaps(exchanges, firstTick, kHartStepReads);
  ASSERT_EQ(gaps.size(), 7u);
  EXPECT_GE(gaps[0], 595.0);
  for (std::size_t i = 1; i < gaps.size(); ++i) {
    // Reading time does not count: step 1 makes ten reads, but a gap runs from the last reply of
    // one tick to the first request of the next.
    EXPECT_GE(gaps[i], 198.0) << "before step " << i;
    EXPECT_LT(gaps[i], 400.0) << "before step " << i;
  }

  const CPageHart& hart = *view->hartPage;
  EXPECT_EQ(hart.responseCodeText, "00");
  EXPECT_EQ(hart.deviceStatusHexText, "80");
  EXPECT_EQ(hart.deviceStatusText, "Device Malfunction\r\n");
  EXPECT_EQ(hart.pvText, "12.500 PSI  ");
  EXPECT_EQ(hart.svText, "");
  EXPECT_EQ(hart.tvText, "50.000 PCT  ");
  EXPECT_EQ(hart.loopCurrentText, "7.125 mA");
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_DEVICE_STATUS_HEX), "80");
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_LOOP_CURRENT), "7.125 mA");
}

TEST_F(Monitor, HartMonitorWaitsAtTheStatusWhileTheModuleReportsNoInstrument) {
  tepsim::ModuleConfig config;
  // This status word comes back from point 26, which the test later sets to 0 to let the monitor
  // go on.
  config.status = 0x0080;
  tepsim::SimModule& sim = StartModule(config);
  OpenIdle();
  CPageHart& hart = *view->hartPage;
  for (std::string* text : {&hart.pvText, &hart.svText, &hart.tvText, &hart.qvText, &hart.loopCurrentText}) {
    *text = "before";
  }
  int ticks = 0;
  const BeforeEachTick count([&] { ++ticks; });
  ASSERT_TRUE(Command(res::ID_MONITOR_HART));
  sim.ClearLog();
  ASSERT_TRUE(WaitFor([&] { return ticks == 3 && view->hartMonitorStep == 0; }));
  // Step 0 repeats its two status reads on each tick and does not advance, so nothing is asked of
  // the instrument while the word is set.
  EXPECT_EQ(PointsOf(Exchanges(sim)), Concatenated({kStatusReads, kStatusReads, kStatusReads}));
  for (const std::string* text :
       {&hart.pvText, &hart.svText, &hart.tvText, &hart.qvText, &hart.loopCurrentText, &hart.deviceStatusText}) {
    EXPECT_EQ(*text, "");
  }
  // The word clears: on at step 1.
  sim.SetPointValue(26, 0);
  // Step 2 is reached only after step 1 has made its reads, among them point 1285, which the
  // waiting ticks left alone.
  ASSERT_TRUE(WaitFor([&] { return view->hartMonitorStep == 2; }));
  view->StopOperation();
  const Points points = PointsOf(Exchanges(sim));
  EXPECT_EQ(CountOf(points, 1285), 1u);
}

TEST_F(Monitor, HartMonitorEndsAtItsFifthFailedStepInARow) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  OneAttemptPerRead();
  ASSERT_TRUE(Command(res::ID_MONITOR_HART));
  // From the first tick on every read fails; the status word stays clear.
  tepsim::Faults faults;
  faults.errorCode = kRefusedCode;
  // Set after the start, because the start's own reads would otherwise fail and no tick would ever
  // run. The long delay before the first tick leaves time for it.
  sim.SetFaults(faults);
  sim.ClearLog();
  ASSERT_TRUE(WaitForIdle());
  // Steps 1 to 5 make the five. The limit is one lower than for the variable monitor, which rides
  // out five and ends at the sixth.
  EXPECT_EQ(view->hartMonitorFailures, 5);
  // Steps 0 to 5 ran (step 0 is not counted); the next run goes on at step 6.
  EXPECT_EQ(view->hartMonitorStep, 6);
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(view->hartPage->IsThisEnabled());
}

TEST_F(Monitor, PagesTakeNoInputWhileAMonitorRunsAndStopGivesItBack) {
  for (const int command : {res::ID_MONITOR, res::ID_MONITOR_HART}) {
    SCOPED_TRACE(command == res::ID_MONITOR ? "variables" : "HART");
    StartModule();
    OpenIdle();
    ASSERT_TRUE(Command(command));
    ASSERT_NE(view->operationState, Idle);
    // Every page, as it is shown.
    for (std::size_t i = 0; i < view->propertySheet->GetPageCount(); ++i) {
      // Pages are brought up one by one during the run, so a page first shown after the monitor
      // started is checked as well as the one that was in front.
      view->propertySheet->SetSelection(i);
      guitest::ProcessPendingAndIdle();
      EXPECT_FALSE(view->propertySheet->GetPage(i)->IsThisEnabled()) << "page " << i;
    }
    view->StopOperation();
    wxWindow* shown = view->propertySheet->GetCurrentPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsThisEnabled());
    CloseViewAndModule();
  }
}

TEST_F(Monitor, StartedWhileBusyTheMonitorsRefuse) {
  const struct {
    const char* what;
    bool startUp;  // else while the variable monitor runs
    int command;
    bool refused;
  } cases[] = {
      {"variables at start-up", true, res::ID_MONITOR, true},
      {"variables while monitoring", false, res::ID_MONITORING_MONITOR, true},
      {"HART while monitoring", false, res::ID_MONITOR_HART, true},
      // The HART monitor takes the start-up upload's place.
      {"HART at start-up", true, res::ID_MONITOR_HART_2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    // `Open` without waiting for idle leaves the view in its start-up operation. The other cases
    // stop that first and then start the variable monitor to be busy with.
    Open();
    if (!c.startUp) {
      view->StopOperation();
      StartVariables();
    }
    // The busy state differs between the cases, so it is noted here to check that a refused
    // command leaves the running operation in place.
    const int stateBefore = view->operationState;
    dialogs.Clear();
    sounds.Clear();
    sim.ClearLog();
    if (c.refused) dialogs.Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(c.command));
    if (c.refused) {
      EXPECT_EQ(view->operationState, stateBefore);
      ASSERT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(dialogs.Records()[0].message, kRefusal);
      EXPECT_EQ(dialogs.Records()[0].caption, "Warning");
      EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      EXPECT_TRUE(Exchanges(sim).empty());
    } else {
      EXPECT_EQ(view->operationState, MonitoringHart);
      // Its first tick, not the upload, comes next.
      ASSERT_TRUE(WaitFor([&] { return view->hartMonitorStep == 1; }));
      EXPECT_EQ(view->operationState, MonitoringHart);
      // Neither the HART monitor's start nor its steps read point 11, so a request for it would
      // mean that the upload had run after all.
      EXPECT_EQ(CountOf(PointsOf(Exchanges(sim)), 11), 0u);
    }
    view->StopOperation();
    CloseViewAndModule();
  }
}

TEST_F(Monitor, TheHartMonitorsCommandFollowsTheIdleStateAndCarriesTheHartPagesHiddenButton) {
  StartModule();
  OpenIdle();
  wxWindow* button = view->hartPage->FindWindow(res::IDC_MONITOR_HART);
  ASSERT_NE(button, nullptr);
  // Asks the view directly, as the framework does when it refreshes a menu or toolbar item.
  // `ProcessWindowEventLocally` keeps the event from travelling on to parent windows, so the
  // answer is the view's own. The same call updates the hidden button, which is why the button is
  // checked after it.
  const auto commandEnabled = [this] {
    wxUpdateUIEvent event(res::ID_MONITOR_HART);
    view->ProcessWindowEventLocally(event);
    return event.GetEnabled();
  };
  EXPECT_TRUE(commandEnabled());
  EXPECT_TRUE(button->IsThisEnabled());
  StartVariables();
  EXPECT_FALSE(commandEnabled());
  // `IsThisEnabled` reads the button's own flag. `IsEnabled` would be false during a run simply
  // because the page around it is disabled, and would prove nothing about the button.
  EXPECT_FALSE(button->IsThisEnabled());
  // With another page shown the button is left as it was.
  view->StopOperation();
  view->propertySheet->SetSelection(1);
  // The command is available again, yet this query leaves the button disabled, because the HART
  // page is no longer the one shown.
  EXPECT_TRUE(commandEnabled());
  EXPECT_FALSE(button->IsThisEnabled());
  EXPECT_FALSE(button->IsShown());
}

}  // namespace
