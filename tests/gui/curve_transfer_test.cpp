// The custom curve's transfers, the real view against the simulated module
// through veld_com: the rows each sends or reads with their order, pacing and
// response delays, the progress shown, the closing writes, the failures and
// what they leave behind, Stop, and the curve check before a download.
#include <gtest/gtest.h>

#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/timer.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/point_map.h"
#include "document/configuration_doc.h"
#include "pages/page_linearisation.h"
#include "platform/wx/sound_player.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using namespace std::chrono_literals;
using guitest::Points;
using guitest::Request;
using Clock = std::chrono::system_clock;

// A download writes kX and kY, then the row's index to kStore; an upload writes the index to
// kSelect, then reads kX and kY. Writing 1 to kCommand opens either transfer and writing 0 closes
// it.
constexpr std::uint16_t kX = 19, kY = 20, kCount = 21, kControl = 22, kCommand = 23, kStore = 24, kSelect = 25;
const std::set<std::uint16_t> kCurvePoints = {kX, kY, kCount, kControl, kCommand, kStore, kSelect};
constexpr BYTE kControlValue = 0x83;  // enabled, source 3
// The log's times are when a whole request had arrived: the line's and the
// scheduler's play either way, which a machine busy with the whole suite
// (under the sanitizers too) stretches to some 10 ms.
constexpr double kJitterMs = 10.0;

// The float's bit pattern as a 4-byte value, the form in which the X and Y writes are compared.
veld::Bytes FloatBytes(float value) { return veld::EncodeValue(std::bit_cast<std::uint32_t>(value), 4); }
veld::Bytes Byte(unsigned value) { return veld::Bytes{static_cast<std::uint8_t>(value)}; }
// The document's test curve: row 0 is (-3, 1), row 1 is (-0.5, 1.5). X rises by 2.5 a row, so any
// count from 2 up to the full table passes the curve check. The values are multiples of 0.5, which
// a float holds exactly, so the tests can compare them for equality.
CurvePoint Row(std::size_t row) {
  return {static_cast<float>(row) * 2.5f - 3.0f, static_cast<float>(row) * 0.5f + 1.0f};
}

// A request to one of the curve's points with the time it reached the module.
struct Timed {
  Request request;
  Clock::time_point time;
};

// Keeps the log's order and leaves out answers and requests to other points, so the tests can
// compare the whole sequence whatever else the view asks of the module.
std::vector<Timed> CurveRequests(const tepsim::SimModule& sim) {
  std::vector<Timed> found;
  for (const tepsim::LogEntry& entry : sim.Log()) {
    if (entry.direction != tepsim::Direction::In) continue;
    const std::optional<Request> request = guitest::RequestIn(entry);
    if (request && kCurvePoints.contains(request->point)) found.push_back({*request, entry.time});
  }
  return found;
}

Points PointsOf(const std::vector<Timed>& requests) {
  Points points;
  for (const Timed& timed : requests) points.push_back(timed.request.point);
  return points;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every value the progress bar shows, in order, sampled from the event loop
// (inside the accesses too).
class ProgressSeen {
 public:
  // The optional callback runs after each timed sample, so a test can wait for a certain progress
  // and act on it while the transfer is under way.
  explicit ProgressSeen(const CTEPConfigurationView& view, std::function<void()> each = {})
      : view_(view), each_(std::move(each)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      Sample();
      if (each_) each_();
    });
    // A value that comes and goes between two ticks is missed; the transfers hold theirs far
    // longer than 2 ms.
    timer_.Start(2);
  }
  // With the value shown now.
  const std::vector<int>& Seen() {
    // Catches a change made since the last tick, such as the bar's return to 0 at the end.
    Sample();
    return seen_;
  }

 private:
  const CTEPConfigurationView& view_;
  std::function<void()> each_;
  void Sample() {
    const int value = view_.progressBar->GetValue();
    // Stores changes, not samples: a value held for many ticks appears once, but one that comes
    // back later appears again.
    if (seen_.empty() || seen_.back() != value) seen_.push_back(value);
  }

  std::vector<int> seen_;
  wxTimer timer_;
};

class CurveTransfer : public guitest::ModuleViewFixture {
 protected:
  // The module, the view idle with a curve of `count` rows in its document
  // and pages; the log, boxes and sounds empty.
  tepsim::SimModule& Start(BYTE count) {
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    document.curvePointCount = count;
    document.curveControl = kControlValue;
    // Fills the whole table, not just the first `count` rows, so a test can tell whether a row
    // past the count was touched.
    for (std::size_t row = 0; row < kCurveTableRows; ++row) document.curveTable[row] = Row(row);
    // Brings the document's curve into the pages; the check before a download reads the page's
    // table.
    view->OnUpdate();
    // Drops what opening the view may have left, so the tests count what the transfer itself sent,
    // showed and played.
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    return sim;
  }

  // True as soon as the state is Idle, so it belongs after the call that starts the transfer;
  // false when the timeout passes first.
  bool WaitForIdle(std::chrono::seconds timeout = 30s) {
    return guitest::WaitUntil([this] { return view->operationState == Idle; }, timeout);
  }

  // Success, failure, Stop and a refused curve must all leave the view like this, ready for the
  // next operation.
  void ExpectIdleEnd() const {
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, "IDLE");
    EXPECT_EQ(view->progressBar->GetValue(), 0);
    EXPECT_FALSE(view->IsTimerArmed());
    EXPECT_TRUE(hooks.closeEnabled);
  }

  void ExpectOneBox(const std::string& text) const {
    // The assertion leaves just this helper, not the test; it keeps the lines below from reading a
    // record that does not exist.
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, text);
    EXPECT_EQ(dialogs.Records()[0].caption, "Error");
    EXPECT_EQ(dialogs.Records()[0].icon, guitest::DialogIcon::Warning);
  }

  // An upload that fails: it ends idle with its box and the error sound.
  // The curve's points it asked for.
  // The failure box comes with the red LED, and the LED stays red, whatever
  // the row's other accesses showed.
  Points UploadThatFails(const tepsim::SimModule& sim) {
    dialogs.Expect(guitest::Answer::Button(IDOK));
    const std::vector<int> ledAtBoxes = LedAtEachBox([&] {
      view->UploadCurve();
      EXPECT_TRUE(WaitForIdle());
    });
    ExpectIdleEnd();
    ExpectOneBox("Table upload failure!");
    EXPECT_EQ(ledAtBoxes, std::vector<int>{res::IDC_LED_RED});
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    return PointsOf(CurveRequests(sim));
  }
};

// The points in the order a download writes them. Two rows with the closing writes make 1 + 2 * 3
// + 3 = 10 entries; without them the list ends at the last row's store, as after Stop.
Points DownloadPoints(std::size_t rows, bool closing) {
  Points points{kCommand};
  for (std::size_t row = 0; row < rows; ++row) points.insert(points.end(), {kX, kY, kStore});
  if (closing) points.insert(points.end(), {kCommand, kCount, kControl});
  return points;
}

TEST_F(CurveTransfer, DownloadSendsEachRowPerTickThenTheCountAndControl) {
  // Two rows are the fewest that the curve check accepts, and 128 fill the table.
  for (const BYTE count : {BYTE{2}, BYTE{128}}) {
    SCOPED_TRACE("count " + std::to_string(count));
    tepsim::SimModule& sim = Start(count);
    // Optional, so that it can be ended before the view whose bar it reads is closed.
    std::optional<ProgressSeen> progress(*view);

    view->DownloadCurve();
    // A row takes at least 640 ms: 20 after X, 20 after Y and 600 from its store to the next row.
    // 128 rows thus need some 82 s of the 138 s allowed.
    ASSERT_TRUE(WaitForIdle(std::chrono::seconds(10 + count)));

    const std::vector<int> seen = progress->Seen();
    progress.reset();
    ExpectIdleEnd();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
    if (count == 2) {
      // With two rows each one is worth 50, and the bar drops back to 0 when the transfer ends.
      EXPECT_EQ(seen, (std::vector<int>{0, 50, 100, 0}));
    }

    const std::vector<Timed> requests = CurveRequests(sim);
    // Asserted because the indexing below needs exactly this number and order of requests.
    ASSERT_EQ(PointsOf(requests), DownloadPoints(count, true));
    for (const Timed& t : requests) EXPECT_TRUE(t.request.write) << t.request.point;
    EXPECT_EQ(requests.front().request.data, Byte(1));
    for (std::size_t row = 0; row < count; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      // Request 0 is the opening command, so row n starts at 1 + 3n. Row 1 starts at request 4,
      // and its r[-1] is request 3, the store of row 0.
      const Timed* r = &requests[1 + 3 * row];
      EXPECT_EQ(r[0].request.data, FloatBytes(Row(row).x));
      EXPECT_EQ(r[1].request.data, FloatBytes(Row(row).y));
      EXPECT_EQ(r[2].request.data, Byte(static_cast<unsigned>(row)));
      // The value writes wait 20 ms for their answer, the row's store 100.
      EXPECT_GE(Ms(r[0].time, r[1].time), 20.0 - kJitterMs);
      // The upper limit of 90 ms shows that the 100 ms delay of the previous row's store is no
      // longer in force.
      EXPECT_LT(Ms(r[0].time, r[1].time), 100.0 - kJitterMs);
      EXPECT_GE(Ms(r[1].time, r[2].time), 20.0 - kJitterMs);
      EXPECT_LT(Ms(r[1].time, r[2].time), 100.0 - kJitterMs);
      // 600 ms to the first row, 500 ms after each row's store is answered.
      const Clock::time_point before = row == 0 ? requests[0].time : r[-1].time;
      // Times are taken when requests arrive, so the gap after a store holds both its 100 ms wait
      // and the 500 ms pause: 600 ms, or 590 with the jitter allowed for.
      EXPECT_GE(Ms(before, r[0].time), (row == 0 ? 600.0 : 100.0 + 500.0) - kJitterMs);
      EXPECT_LT(Ms(before, r[0].time), 750.0);
    }
    // For two rows these are requests 7, 8 and 9, the last of the ten.
    const Timed* closing = &requests[1 + 3 * count];
    EXPECT_EQ(closing[0].request.data, Byte(0));
    EXPECT_EQ(closing[1].request.data, Byte(count));
    EXPECT_EQ(closing[2].request.data, Byte(kControlValue));
    // The delay is back at 20 ms for the closing writes.
    EXPECT_LT(Ms(closing[0].time, closing[1].time), 100.0 - kJitterMs);
    // The log proves what was sent; the simulated module's own state proves that it was taken.
    EXPECT_EQ(sim.CommandRegister(), 0);
    EXPECT_EQ(sim.PointValue(kCount), count);
    for (std::size_t row = 0; row < count; ++row) {
      EXPECT_EQ(sim.GetCurveRow(row).x, Row(row).x);
      EXPECT_EQ(sim.GetCurveRow(row).y, Row(row).y);
    }
    // Start opens a new module and view in each round, so this round's pair has to go first.
    CloseViewAndModule();
  }
}

TEST_F(CurveTransfer, FailedRowOrStopLeavesTheRegisterAtConfigurationWrite) {
  // The third row's store refused (every try of it), or Stop, once the
  // second row is stored (progress 50 of 4 rows).
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "Stop" : "failing row");
    tepsim::SimModule& sim = Start(4);
    // A failing row ends in a message box whose answer must be queued beforehand; Stop shows no
    // box.
    if (!stop) dialogs.Expect(guitest::Answer::Button(IDOK));
    bool acted = false;
    ProgressSeen watch(*view, [&] {
      // Of four rows each is worth 25, so 50 means that two are stored. The flag keeps later ticks
      // from acting again while the bar still shows 50.
      if (acted || view->progressBar->GetValue() != 50) return;
      acted = true;
      if (stop) {
        view->StopOperation();
        return;
      }
      // The fault covers the store alone, so the third row's X and Y still get through before the
      // transfer fails.
      tepsim::Faults faults;
      faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
      faults.errorPoint = kStore;
      sim.SetFaults(faults);
    });

    view->DownloadCurve();
    ASSERT_TRUE(WaitForIdle());
    // Time for a row that should not come.
    guitest::WaitUntil([] { return false; }, 1200ms);

    ExpectIdleEnd();
    // Taken after a wait of 1200 ms, longer than the 750 ms allowed before a row, so a row sent in
    // spite of the end would be in this list.
    const Points sent = PointsOf(CurveRequests(sim));
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kCount), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kControl), 0);
    // The one write is the opening 1. A closing 0 would be a second, and the register below would
    // no longer read 1.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kCommand), 1);
    EXPECT_EQ(sim.CommandRegister(), 1);
    if (stop) {
      EXPECT_EQ(sent, DownloadPoints(2, false));
      EXPECT_TRUE(dialogs.Records().empty());
      EXPECT_TRUE(sounds.Played().empty());
    } else {
      // Row 2's three writes, the store with the link's retries.
      EXPECT_EQ(std::count(sent.begin(), sent.end(), kX), 3);
      EXPECT_EQ(std::count(sent.begin(), sent.end(), kY), 3);
      ExpectOneBox("Table download failure!");
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    }
    sim.SetFaults({});
    CloseViewAndModule();
  }
}

TEST_F(CurveTransfer, UploadReadsTheRowsTheModuleReports) {
  struct Case {
    unsigned reported;
    std::size_t rows;  // read and kept
  };
  // A reported 0 reads no rows and still ends as a success; a reported 200 is cut to the 128 rows
  // the table holds.
  for (const Case c : {Case{5, 5}, Case{0, 0}, Case{200, 128}}) {
    SCOPED_TRACE("reported " + std::to_string(c.reported));
    tepsim::SimModule& sim = Start(3);
    // X differs from Row's in each row, so a row the upload failed to take over would show.
    const auto theModules = [](std::size_t row) {
      return CurvePoint{static_cast<float>(row) + 0.25f, 100.0f - static_cast<float>(row)};
    };
    for (std::size_t row = 0; row < tepsim::kCurveRows; ++row) {
      sim.SetCurveRow(row, {theModules(row).x, theModules(row).y});
    }
    sim.SetPointValue(kCount, c.reported);
    sim.SetPointValue(kControl, 0x85);

    view->UploadCurve();
    ASSERT_TRUE(WaitForIdle(90s));

    ExpectIdleEnd();
    EXPECT_TRUE(dialogs.Records().empty());
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
    const std::vector<Timed> requests = CurveRequests(sim);
    // The count has to come before the rows, since it decides how many are selected and read.
    Points expected{kCommand, kCount, kControl};
    for (std::size_t row = 0; row < c.rows; ++row) expected.insert(expected.end(), {kSelect, kX, kY});
    expected.push_back(kCommand);
    ASSERT_EQ(PointsOf(requests), expected);
    EXPECT_EQ(requests.front().request.data, Byte(1));
    EXPECT_EQ(requests.back().request.data, Byte(0));
    for (std::size_t row = 0; row < c.rows; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      // Three requests come before the first row, so row n starts at 3 + 3n: row 1 at request 6.
      const Timed* r = &requests[3 + 3 * row];
      EXPECT_EQ(r[0].request.data, Byte(static_cast<unsigned>(row)));
      // Selecting a row waits 100 ms for its answer, each value read 20.
      EXPECT_GE(Ms(r[0].time, r[1].time), 100.0 - kJitterMs);
      EXPECT_GE(Ms(r[1].time, r[2].time), 20.0 - kJitterMs);
      EXPECT_LT(Ms(r[1].time, r[2].time), 100.0 - kJitterMs);
      EXPECT_EQ(document.curveTable[row], theModules(row));
    }
    // After five rows, row 5 must still be the document's own (9.5, 3.5). With 128 rows read there
    // is no row left to look at.
    if (c.rows < kCurveTableRows) {
      EXPECT_EQ(document.curveTable[c.rows], Row(c.rows)) << "a row past the count";
    }
    // The document gets the number of rows kept, so 128 where the module reported 200.
    EXPECT_EQ(document.curvePointCount, static_cast<BYTE>(c.rows));
    EXPECT_EQ(document.curveControl, 0x85);
    EXPECT_EQ(view->linearisationPage->pointCount, static_cast<BYTE>(c.rows));
    CloseViewAndModule();
  }
}

// The page asks for the copy into the document that its scaled sources make,
// while the rows come in: the upload still ends with the module's curve.
TEST_F(CurveTransfer, UploadEndsWithTheModulesCurveWhenThePageAsksForACopyMeanwhile) {
  tepsim::SimModule& sim = Start(3);
  const auto theModules = [](std::size_t row) {
    return CurvePoint{static_cast<float>(row) * 3.0f, 50.0f - static_cast<float>(row)};
  };
  for (std::size_t row = 0; row < 6; ++row) sim.SetCurveRow(row, {theModules(row).x, theModules(row).y});
  sim.SetPointValue(kCount, 6);
  sim.SetPointValue(kControl, 0x81);
  view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(view->linearisationPage)));
  dialogs.Expect(guitest::Answer::Button(IDOK));
  bool clicked = false;
  // Once two of the six rows are in.
  ProgressSeen watch(*view, [&] {
    if (clicked || view->progressBar->GetValue() < 33) return;
    clicked = true;
    guitest::Click(*view->linearisationPage, res::IDC_CURVE_SOURCE_SCALED_TV);
  });

  view->UploadCurve();
  ASSERT_TRUE(WaitForIdle());

  ASSERT_TRUE(clicked);
  ExpectIdleEnd();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Ensure that you set the scaling values");
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
  const Points sent = PointsOf(CurveRequests(sim));
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kSelect), 6);
  EXPECT_EQ(document.curvePointCount, 6);
  EXPECT_EQ(document.curveControl, 0x81);
  for (std::size_t row = 0; row < 6; ++row) EXPECT_EQ(document.curveTable[row], theModules(row)) << "row " << row;
  EXPECT_EQ(view->linearisationPage->pointCount, 6);
  EXPECT_EQ(view->linearisationPage->curveSource, 1);
}

// A row the module holds with a value that is no number is no row to keep:
// the upload fails there as at a failed read, and the row keeps both its
// values.
TEST_F(CurveTransfer, UploadOfARowThatIsNoNumberFails) {
  struct Case {
    const char* what;
    tepsim::CurveRow row1;
  };
  const Case cases[] = {
      {"x not a number", {std::numeric_limits<float>::quiet_NaN(), 7.0f}},
      {"y infinite", {7.0f, -std::numeric_limits<float>::infinity()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = Start(3);
    for (std::size_t row = 0; row < 4; ++row) sim.SetCurveRow(row, {100.0f + static_cast<float>(row), 1.0f});
    sim.SetCurveRow(1, c.row1);
    sim.SetPointValue(kCount, 4);

    const Points sent = UploadThatFails(sim);

    // No row after it is asked for, and the register stays at ConfigurationWrite.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kSelect), 2);
    EXPECT_EQ(guitest::WritesOf(sim, kCommand), std::vector<veld::Bytes>{Byte(1)});
    EXPECT_EQ(sim.CommandRegister(), 1);
    EXPECT_EQ(document.curveTable[0], (CurvePoint{100.0f, 1.0f}));
    EXPECT_EQ(document.curveTable[1], Row(1));
    EXPECT_EQ(document.curveTable[2], Row(2));
    CloseViewAndModule();
  }
}

// After the status reads the program status names the transfer again, for
// as long as its rows travel.
TEST_F(CurveTransfer, ProgramStatusNamesTheTransferWhileTheRowsTravel) {
  struct Case {
    const char* status;
    void (CTEPConfigurationView::*start)();
  };
  for (const Case c : {Case{"Downloading Table", &CTEPConfigurationView::DownloadCurve},
                       Case{"Uploading Table", &CTEPConfigurationView::UploadCurve}}) {
    SCOPED_TRACE(c.status);
    tepsim::SimModule& sim = Start(3);
    sim.SetPointValue(kCount, 3);
    std::set<std::string> shown;
    ProgressSeen watch(*view, [&] {
      if (view->operationState != Idle && view->progressBar->GetValue() > 0) shown.insert(view->programStatusText);
    });

    (view->*c.start)();
    ASSERT_TRUE(WaitForIdle());

    ExpectIdleEnd();
    EXPECT_EQ(shown, std::set<std::string>{c.status});
    CloseViewAndModule();
  }
}

TEST_F(CurveTransfer, UploadWhoseCountOrControlReadFailsKeepsTheDocumentsCurve) {
  for (const std::uint16_t failing : {kCount, kControl}) {
    SCOPED_TRACE("point " + std::to_string(failing));
    tepsim::SimModule& sim = Start(3);
    sim.SetPointValue(kCount, 5);
    tepsim::Faults faults;
    faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
    faults.errorPoint = failing;
    sim.SetFaults(faults);
    const auto table = document.curveTable;

    const Points sent = UploadThatFails(sim);

    EXPECT_EQ(std::count(sent.begin(), sent.end(), kSelect), 0);
    EXPECT_EQ(guitest::WritesOf(sim, kCommand), (std::vector<veld::Bytes>{Byte(1), Byte(0)}));
    EXPECT_EQ(sim.CommandRegister(), 0);
    EXPECT_EQ(document.curvePointCount, 3);
    EXPECT_EQ(document.curveControl, kControlValue);
    EXPECT_EQ(document.curveTable, table);
    EXPECT_EQ(view->linearisationPage->pointCount, 3);
    sim.SetFaults({});
    CloseViewAndModule();
  }
}

TEST_F(CurveTransfer, ValidateCustomCurveRefusesWhatTheModuleMustNotGet) {
  struct Case {
    const char* what;
    BYTE count;
    // Replaces the start of a table that is good in itself. A float holds 99999.5 exactly, so the
    // cases past the bound miss it by just a half.
    std::vector<CurvePoint> rows;
    // 0 accepts the curve, -1 refuses it.
    int result;
  };
  // clang-format off
  const Case cases[] = {
      {"x repeated", 3, {{0, 0}, {10, 0}, {10, 0}}, -1},
      {"x falling", 3, {{0, 0}, {10, 0}, {5, 0}}, -1},
      {"both bounds", 3, {{0, 0}, {10, 0}, {99999, -99999}}, 0},
      {"x past the bound", 3, {{0, 0}, {10, 0}, {99999.5f, 0}}, -1},
      {"y past the bound", 2, {{0, 0}, {10, -99999.5f}}, -1},
      {"first x below the bound", 2, {{-99999.5f, 0}, {10, 0}}, -1},
      {"first x far below the rest", 2, {{-99999, 0}, {10, 0}}, 0},
      {"a bad row past the count", 5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {-1, 1e9f}}, 0},
      {"one row", 1, {{0, 0}, {1, 0}}, -1},
      {"no rows", 0, {{0, 0}, {1, 0}}, -1},
      {"a count past the table, every row good", 200, {}, 0},
  };
  // clang-format on
  Start(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& table = view->linearisationPage->table;
    // X runs 0, 1, 2 and so on, so the case's own rows or its count must be what makes a curve
    // bad. With a count of 5 the bad row 5 lies past the rows 0 to 4 that are checked.
    for (std::size_t row = 0; row < table.size(); ++row) table[row] = {static_cast<float>(row), 0.0f};
    std::copy(c.rows.begin(), c.rows.end(), table.begin());
    // The rows go into the page's table but the count into the document, as the check takes them
    // from there. No OnUpdate comes between, since it would bring the document's rows back into
    // the page.
    document.curvePointCount = c.count;
    EXPECT_EQ(view->ValidateCustomCurve(), c.result);
  }
}

// Refused with its box while the view is still idle: it never shows the
// transfer's status nor marks the frame busy.
TEST_F(CurveTransfer, BadCurveIsNotSent) {
  struct Case {
    BYTE count;
    const char* box;
  };
  const Case cases[] = {
      {3,
       "The custom curve is 'bad', re-edit the curve before downloading\n   X - values must increment,\n"
       "   X and Y - values must be within the range -99999 to 99999"},
      {1, "The custom curve needs at least 2 points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    tepsim::SimModule& sim = Start(c.count);
    document.curveTable[1] = {10, 0};
    document.curveTable[2] = {10, 0};
    view->OnUpdate();
    dialogs.Expect(guitest::Answer::Button(IDOK));

    view->DownloadCurve();
    ASSERT_TRUE(WaitForIdle());

    ExpectIdleEnd();
    ExpectOneBox(c.box);
    EXPECT_TRUE(hooks.calls.empty()) << hooks.calls.front();
    EXPECT_TRUE(sounds.Played().empty());
    EXPECT_TRUE(CurveRequests(sim).empty());
    EXPECT_TRUE(guitest::Writes(sim).empty());
    CloseViewAndModule();
  }
}

}  // namespace
