// The view's quick sets and reads, the tag and the identity writes, the real
// view against the simulated module through veld_com, called as the pages
// and commands call them: the points each sends or reads, in their order by
// software revision, with the values and the progress they show; their
// refusal while a monitor runs; the tag's question; the identity dialog's
// seven writes; and, when the module does not answer or refuses, what is
// asked no more, what stays, and how the failure is told.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/point_map.h"
#include "device/transfer_lists.h"
#include "document/configuration_doc.h"
#include "framework/float_grid.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/entry_values.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::DialogIcon;
using guitest::FieldValue;
using guitest::MakeDifferent;
using guitest::ModuleValue;
using guitest::PointsOf;
using guitest::Request;
using guitest::Requests;
using guitest::SentData;
using guitest::WholeList;
using tep::PointTableEntry;
using tep::PointType;
using Points = std::vector<std::uint16_t>;
using Routine = void (CTEPConfigurationView::*)();

// veld_com asks again this often after a refusal.
constexpr int kLinkRetries = 3;

// The parts keep their order and their repeats, and an empty part adds nothing, so a sequence
// without an opening or a closing needs no special case in its caller.
Points Join(std::initializer_list<Points> parts) {
  Points joined;
  for (const Points& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Each refused point as often as the link tries it.
Points WithRetries(const Points& points, const std::set<std::uint16_t>& refused) {
  // A point in `refused` stands four times in a row, the first try and kLinkRetries more, before
  // the next point follows. With 1032 and 1048 refused, {1046, 1032, 1048} becomes one 1046, four
  // 1032 and four 1048, nine entries in all.
  Points tried;
  for (const std::uint16_t point : points) {
    tried.insert(tried.end(), refused.contains(point) ? 1 + kLinkRetries : 1, point);
  }
  return tried;
}

// The bytes are the characters alone, without a terminator or any padding. A caller that expects a
// padded field writes the spaces itself, as in "AB   ", or resizes the result.
veld::Bytes Text(std::string text) { return veld::Bytes(text.begin(), text.end()); }

// A missing window and one of another type both end in the exception, because dynamic_cast gives
// null for either. It throws because a function that returns a reference cannot use gtest's ASSERT
// macros, and a reference spares the callers a null check.
template <typename Control>
Control& In(wxWindow& window, int id) {
  auto* control = dynamic_cast<Control*>(window.FindWindow(id));
  if (control == nullptr) throw std::logic_error("no such control " + std::to_string(id));
  return *control;
}

// The status reads, then the identity, below software revision 0x309.
const Points kStatusReads = {97, 26, 110, 106, 105, 104, 107, 108, 109};
const Points kHartDeviceInfo = {1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308};
// Point 108 is also among kStatusReads, so a routine with both parts reads it early and writes it
// last. The checks tell the two apart by their place in the sequence, not by the point's number.
const Points kDateStamp = {108};

// The result points into `list`, so the list must outlive it and stay unchanged; the callers keep
// theirs in named locals for that reason. Null means that the list has no such point.
const PointTableEntry* Find(const std::vector<PointTableEntry>& list, std::uint16_t point) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const PointTableEntry& e) { return e.point == point; });
  return it == list.end() ? nullptr : &*it;
}

// The positions the bar shows while the operation's accesses wait, each
// once in turn: what a user sees. Sampled every 2 ms from the event loop,
// which every access runs while it waits for the module.
class ProgressSeen {
 public:
  // The handler holds `this`, so the object must stay where it was built; the tests build it in
  // place in an optional. Samples taken while the view is idle are dropped, which keeps the bar's
  // return to 0 at the end out of the list. Only a change from the last sample is added, so a bar
  // that never moves gives {0}.
  explicit ProgressSeen(CTEPConfigurationView& view) : view_(view) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (view_.operationState == Idle) return;
      const int position = view_.progressBar->GetValue();
      if (seen_.empty() || seen_.back() != position) seen_.push_back(position);
    });
    timer_.Start(2);
  }
  const std::vector<int>& Seen() const { return seen_; }

 private:
  // The view is only borrowed. The tests reset the sampler before CloseViewAndModule, since a
  // later tick would reach a view that is gone.
  CTEPConfigurationView& view_;
  wxTimer timer_;
  std::vector<int> seen_;
};

// The fixture starts a module and a view for one case at a time. A test that loops over cases
// pairs each StartWithDifferentDocument with a CloseViewAndModule at the end of the pass, so that
// no value, page or log entry carries over into the next case.
class QuickOperations : public guitest::ModuleViewFixture {
 protected:
  // The module at `firmware`; the view idle, its document made different
  // from the module and shown in the pages; the log, the boxes and the
  // sounds empty.
  tepsim::SimModule& StartWithDifferentDocument(std::uint16_t firmware) {
    tepsim::ModuleConfig config;
    config.firmware = firmware;
    tepsim::SimModule& sim = StartModule(config);
    OpenIdle();
    // The point list is built from the document, so the revision goes in first. The pages are
    // refreshed after the changes because the quick sets take what a page holds: a page with the
    // old values would put them back into the document. The log is cleared last, so that Requests
    // shows the tested routine's traffic alone.
    document.firmwareRevision = firmware;
    for (const PointTableEntry& entry : WholeList(document, false)) MakeDifferent(sim, entry);
    view->OnUpdate();
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    return sim;
  }

  // Idle again with "IDLE", the bar at 0 and the frame's Close back.
  void ExpectIdleEnd() const {
    // The LED is left to the callers, since some routines end on green and others on yellow. All
    // the checks are EXPECTs, so one wrong end state does not hide the others.
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, "IDLE");
    EXPECT_EQ(view->progressBar->GetValue(), 0);
    EXPECT_FALSE(view->IsTimerArmed());
    EXPECT_TRUE(hooks.closeEnabled);
  }

  // A page that is not in the notebook gives wxNOT_FOUND and leaves the selection as it was, so
  // the caller has to check the result before it relies on the page being shown.
  int ShowPage(wxWindow* page) {
    const int index = view->propertySheet->FindPage(page);
    if (index != wxNOT_FOUND) view->propertySheet->SetSelection(static_cast<size_t>(index));
    return index;
  }
};

// One routine's expected traffic: opening, body, fromRevision200 and closing are joined in that
// order and compared as a whole. QuickSetHart, for example, makes 8 + 4 + 1 = 13 requests at 0x1FF
// and 8 + 4 + 2 + 1 = 15 at 0x200. The opening is always read; what follows it is all writes, or
// all reads when `reads` is set.
struct Sequence {
  const char* name;
  Routine routine;
  Points opening;  // the status or HART reads
  Points body;
  Points fromRevision200;                   // only when the module has them
  Points closing;                           // the date stamp
  std::set<std::uint16_t> refusedBelow200;  // asked for, but the module below 0x200 lacks them
  // Compared exactly with what ProgressSeen gathers, at both revisions. {0} stands for a routine
  // that leaves the bar at 0 throughout.
  std::vector<int> progress;
  bool keepsIndicator;  // the LED stays as the last access left it
  bool reads = false;   // the body reads; otherwise it writes
};

// clang-format off
const Sequence kSequences[] = {
    {"QuickSetHart", &CTEPConfigurationView::QuickSetHart, kHartDeviceInfo, {1281, 1283, 1282, 1284}, {1310, 1311},
     kDateStamp, {}, {0}, true},
    {"QuickReadHart", &CTEPConfigurationView::QuickReadHart, kStatusReads, {1281, 1283, 1282, 1284}, {}, {}, {},
     {0}, true, true},
    {"QuickSetDisplay", &CTEPConfigurationView::QuickSetDisplay, {}, {1793, 1795, 1794, 1799, 1797}, {}, kDateStamp,
     {}, {0}, true},
    {"QuickSetCustomLabel", &CTEPConfigurationView::QuickSetCustomLabel, {}, {1794, 1797}, {}, kDateStamp, {}, {0},
     true},
    {"TestDisplay", &CTEPConfigurationView::TestDisplay, {}, {1798}, {}, {}, {}, {0}, true},
    {"QuickSetAlarms", &CTEPConfigurationView::QuickSetAlarms, kStatusReads,
     {1025, 1026, 1027, 1028, 1029, 1030, 1041, 1042, 1043, 1044, 1045, 1046}, {1032, 1048}, kDateStamp, {},
     {0, 10, 20, 30, 40, 50, 60, 65, 70, 80, 90, 95, 100}, false},
    // The masks whatever the revision.
    {"QuickReadAlarms", &CTEPConfigurationView::QuickReadAlarms, kStatusReads,
     {1025, 1026, 1027, 1028, 1029, 1030, 1041, 1042, 1043, 1044, 1045, 1046, 1032, 1048}, {}, {}, {1032, 1048},
     {0, 10, 20, 30, 40, 50, 55, 60, 70, 80, 85, 90, 95, 100}, false, true},
    {"ClearAlarms", &CTEPConfigurationView::ClearAlarms, {}, {1047}, {}, {}, {}, {0}, false},
    {"SetCurveSource", &CTEPConfigurationView::SetCurveSource, kStatusReads, {22}, {}, kDateStamp, {}, {0}, false},
    // No position after the high current.
    {"QuickSetAO1", &CTEPConfigurationView::QuickSetAO1, kStatusReads, {258, 259, 260, 261, 262, 268, 270}, {}, {},
     {}, {0, 20, 40, 60, 80, 90}, false},
    {"QuickSetAO2", &CTEPConfigurationView::QuickSetAO2, kStatusReads, {514, 515, 516, 517, 518, 524, 526}, {}, {},
     {}, {0, 20, 40, 60, 80, 90, 95}, false},
    // The hold time before the fail mode.
    {"QuickSetAO3", &CTEPConfigurationView::QuickSetAO3, kStatusReads, {770, 771, 772, 773, 774, 782, 780}, {}, {},
     {}, {0, 20, 40, 60, 80, 90, 95}, false},
};
// clang-format on

TEST_F(QuickOperations, EachSendsOrReadsItsPointsInOrderByRevision) {
  for (const std::uint16_t firmware : {std::uint16_t{0x1FF}, std::uint16_t{0x200}}) {
    for (const Sequence& c : kSequences) {
      SCOPED_TRACE(std::string(c.name) + (firmware < 0x200 ? " at 0x1FF" : " at 0x200"));
      tepsim::SimModule& sim = StartWithDifferentDocument(firmware);
      const auto listenTimeoutBefore = document.listenTimeout;
      const auto listenAddressBefore = document.listenSlaveAddress;
      const bool gated = firmware >= 0x200;
      const bool refused = !gated && !c.refusedBelow200.empty();
      if (refused) dialogs.Expect(Answer::Button(IDOK));
      std::optional<ProgressSeen> progress(*view);

      (view->*c.routine)();

      const std::vector<int> seen = progress->Seen();
      progress.reset();
      ExpectIdleEnd();
      const int led = ShownLed();
      if (refused) {
        // The points the module lacks fail: the last one, read last, told
        // once, and the LED red.
        char told[96];
        std::snprintf(told, sizeof told,
                      "Message to VELD point 0x%04X returned with error: 0x3E - Point is not implemented",
                      unsigned{*c.refusedBelow200.rbegin()});
        ASSERT_EQ(dialogs.Records().size(), 1u);
        EXPECT_EQ(dialogs.Records()[0].message, told);
        EXPECT_EQ(dialogs.Records()[0].caption, "Error");
        EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
        EXPECT_EQ(led, res::IDC_LED_RED);
      } else if (c.keepsIndicator) {
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_TRUE(sounds.Played().empty());
        EXPECT_TRUE(led == res::IDC_LED_BRIGHT_GREEN || led == res::IDC_LED_DARK_GREEN) << led;
      } else {
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_TRUE(sounds.Played().empty());
        EXPECT_EQ(led, res::IDC_LED_YELLOW);
      }
      EXPECT_EQ(seen, c.progress);

      const Points expected = WithRetries(Join({c.opening, c.body, gated ? c.fromRevision200 : Points{}, c.closing}),
                                          gated ? std::set<std::uint16_t>{} : c.refusedBelow200);
      const std::vector<Request> requests = Requests(sim);
      ASSERT_EQ(PointsOf(requests), expected);

      // What went: the document's values as the operation left them. What
      // came: the module's values, in the document.
      const std::vector<PointTableEntry> sent = WholeList(document, true);
      const std::vector<PointTableEntry> received = WholeList(document, false);
      const std::size_t opening = c.opening.size();
      for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        SCOPED_TRACE("request " + std::to_string(i) + ", point " + std::to_string(request.point));
        EXPECT_EQ(request.write, i >= opening && !c.reads);
        if (i < opening) continue;
        if (request.write) {
          if (request.point == 108) {
            EXPECT_EQ(request.data, veld::Bytes(document.programmedDate.begin(), document.programmedDate.end()));
          } else if (request.point == 1798) {
            EXPECT_EQ(request.data, veld::Bytes{1});
          } else if (request.point == 1047) {
            EXPECT_EQ(request.data, veld::Bytes{255});
          } else {
            const PointTableEntry* entry = Find(sent, request.point);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(request.data, SentData(*entry));
          }
        } else if (sim.PointExists(request.point)) {
          const PointTableEntry* entry = Find(received, request.point);
          ASSERT_NE(entry, nullptr);
          EXPECT_EQ(FieldValue(*entry), ModuleValue(sim, *entry));
        }
      }
      // The listen settings are never read back.
      EXPECT_EQ(document.listenTimeout, listenTimeoutBefore);
      EXPECT_EQ(document.listenSlaveAddress, listenAddressBefore);

      CloseViewAndModule();
    }
  }
}

// What the shown page holds as typed goes out, not what the document had.
TEST_F(QuickOperations, QuickSetsTakeTheShownPageAsTyped) {
  struct Case {
    const char* what;
    Routine routine;
    // A function and not a pointer, because the table is built before any view exists and each
    // case opens a new one.
    wxWindow* (*page)(const CTEPConfigurationView&);
    int edit;
    const char* typed;
    std::uint16_t point;
    // The bytes as they go out, in the field's full width: the label "AB" is filled with spaces to
    // five characters, and 5.5 goes as the four bytes that encode its float bits, 0x40B00000.
    veld::Bytes sent;
  };
  // clang-format off
  const Case cases[] = {
      {"HART retries", &CTEPConfigurationView::QuickSetHart,
       [](const CTEPConfigurationView& v) -> wxWindow* { return v.hartPage; }, res::IDC_HART_RETRIES, "6", 1283, {6}},
      {"display 1's label", &CTEPConfigurationView::QuickSetDisplay,
       [](const CTEPConfigurationView& v) -> wxWindow* { return v.displayPage; }, res::IDC_CUSTOM_LABEL1, "AB", 1794,
       Text("AB   ")},
      {"alarm 1's delay", &CTEPConfigurationView::QuickSetAlarms,
       [](const CTEPConfigurationView& v) -> wxWindow* { return v.alarmsPage; }, res::IDC_ALARM1_DELAY, "7", 1029, {7}},
      {"output 1's low current", &CTEPConfigurationView::QuickSetAO1,
       [](const CTEPConfigurationView& v) -> wxWindow* { return v.analogOutputsPage; }, res::IDC_AO1_OUTPUT_LOW, "5.5",
       261, veld::EncodeValue(std::bit_cast<std::uint32_t>(5.5f), 4)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    wxWindow* page = c.page(*view);
    ASSERT_NE(ShowPage(page), wxNOT_FOUND);
    wxTextCtrl& edit = In<wxTextCtrl>(*page, c.edit);
    // ChangeValue sends no text event, so nothing tells the view about the edit. The typed value
    // can reach the module only if the routine takes it from the page itself.
    edit.ChangeValue(c.typed);

    (view->*c.routine)();

    ExpectIdleEnd();
    const std::vector<Request> requests = Requests(sim);
    // Reads of the same point are passed over, since only a write carries the typed value. The end
    // iterator is ruled out before it is dereferenced.
    const auto write =
        std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.write && r.point == c.point; });
    ASSERT_NE(write, requests.end());
    EXPECT_EQ(write->data, c.sent);
    CloseViewAndModule();
  }
}

struct Refusal {
  const char* name;
  Routine routine;
  const char* text;
};

const Refusal kRefusals[] = {
    {"QuickSetHart", &CTEPConfigurationView::QuickSetHart, "Must be idle before monitoring"},
    {"QuickReadHart", &CTEPConfigurationView::QuickReadHart, "Must be idle before monitoring"},
    {"QuickSetDisplay", &CTEPConfigurationView::QuickSetDisplay, "Must be idle before monitoring"},
    {"QuickSetCustomLabel", &CTEPConfigurationView::QuickSetCustomLabel, "Must be idle before monitoring"},
    {"TestDisplay", &CTEPConfigurationView::TestDisplay, "Must be idle before monitoring"},
    {"QuickSetAlarms", &CTEPConfigurationView::QuickSetAlarms, "Must be idle before setting mode"},
    {"QuickReadAlarms", &CTEPConfigurationView::QuickReadAlarms, "Must be idle before setting mode"},
    {"ClearAlarms", &CTEPConfigurationView::ClearAlarms, "Must be idle before monitoring"},
    {"SetCurveSource", &CTEPConfigurationView::SetCurveSource, "Must be idle before setting mode"},
    {"QuickSetAO1", &CTEPConfigurationView::QuickSetAO1, "Must be idle before monitoring"},
    {"QuickSetAO2", &CTEPConfigurationView::QuickSetAO2, "Must be idle"},
    {"QuickSetAO3", &CTEPConfigurationView::QuickSetAO3, "Must be idle"},
    {"OnQuickSetTag", &CTEPConfigurationView::OnQuickSetTag, "Must be idle"},
    {"OnSetTEPId", &CTEPConfigurationView::OnSetTEPId, "Must be idle"},
};

// Each refuses while a monitor runs: the error sound and its box, nothing
// written, and the monitor goes on.
TEST_F(QuickOperations, RefusedWhileAMonitorRuns) {
  struct Monitor {
    const char* name;
    Routine start;
    int state;
  };
  const Monitor monitors[] = {
      {"variable monitor", &CTEPConfigurationView::MonitorVariables, MonitoringVariables},
      {"HART monitor", &CTEPConfigurationView::MonitorHart, MonitoringHart},
  };
  for (const Monitor& monitor : monitors) {
    SCOPED_TRACE(monitor.name);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    (view->*monitor.start)();
    ASSERT_EQ(view->operationState, monitor.state);
    for (const Refusal& c : kRefusals) {
      SCOPED_TRACE(c.name);
      // The same monitor runs on through all the refusals, so the records, sounds and log are
      // emptied for each one. The answer is queued before the call because the box opens, and must
      // be closed, inside it.
      dialogs.Clear();
      sounds.Clear();
      dialogs.Expect(Answer::Button(IDOK));
      sim.ClearLog();

      (view->*c.routine)();

      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      // Exactly one box also shows that OnQuickSetTag and OnSetTEPId refuse before they put up
      // their own question or dialog.
      ASSERT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(dialogs.Records()[0].message, c.text);
      EXPECT_EQ(dialogs.Records()[0].caption, "Warning");
      EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);
      const std::vector<Request> requests = Requests(sim);
      // The log need not be empty: the monitor's own reads may fall into it. Only a write would
      // come from the refused routine.
      EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const Request& r) { return r.write; }));
      EXPECT_EQ(view->operationState, monitor.state);
      EXPECT_TRUE(view->IsTimerArmed());
      EXPECT_FALSE(hooks.closeEnabled);
    }
    view->StopOperation();
    CloseViewAndModule();
  }
}

// The commands reach their routines, each known by its refusal; the quick
// sets and the tag are offered only while idle, the identity always.
TEST_F(QuickOperations, CommandsReachTheirRoutines) {
  struct Case {
    int id;
    const char* refusal;
    // False means that the view has no update handler that enables or disables the command, so
    // `offered` gives nullopt both while idle and during the monitor.
    bool offeredOnlyWhileIdle;
  };
  const Case cases[] = {
      {res::ID_QUICK_SET_HART, "Must be idle before monitoring", true},
      {res::ID_QUICK_SET_DISPLAY, "Must be idle before monitoring", true},
      {res::ID_QUICK_SET_ALARMS, "Must be idle before setting mode", true},
      {res::ID_QUICK_SET_TAG, "Must be idle", true},
      {res::ID_SET_TEP_ID, "Must be idle", false},
      {res::ID_SET_TEP_ID_2, "Must be idle", false},
  };
  StartWithDifferentDocument(0x200);
  // Whether the command's update handler offers it; nullopt: it has none.
  const auto offered = [this](int id) -> std::optional<bool> {
    // The event is handled by the view alone. Normal processing would pass it on to the parent
    // windows, and a handler there could answer in the view's place. GetSetEnabled is false when a
    // handler ran but never called Enable, which also counts as no answer.
    wxUpdateUIEvent update(id);
    update.SetEventObject(view);
    if (!view->ProcessWindowEventLocally(update) || !update.GetSetEnabled()) return std::nullopt;
    return update.GetEnabled();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(offered(c.id), c.offeredOnlyWhileIdle ? std::optional(true) : std::nullopt);
  }
  view->MonitorVariables();
  ASSERT_EQ(view->operationState, MonitoringVariables);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(offered(c.id), c.offeredOnlyWhileIdle ? std::optional(false) : std::nullopt);
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(c.id));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, c.refusal);
  }
  view->StopOperation();
}

TEST_F(QuickOperations, TagGoesOnlyOnceConfirmed) {
  struct Case {
    const char* what;
    int answer;
  };
  const Case cases[] = {{"No", IDNO}, {"Yes", IDYES}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    const auto tagBefore = document.tag;
    const auto retriesBefore = document.hartRetries;
    In<wxTextCtrl>(*view, res::IDC_TAG).ChangeValue("XY");
    // This edit has nothing to do with the tag. It shows whether the pages were taken into the
    // document: after Yes the document holds 9, although only point 107 is written, and after No
    // it keeps its old value.
    In<wxTextCtrl>(*view->hartPage, res::IDC_HART_RETRIES).ChangeValue("9");
    dialogs.Expect(Answer::Button(c.answer));

    EXPECT_TRUE(Command(res::ID_QUICK_SET_TAG));

    ExpectIdleEnd();
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Please verify you wish to set the TEPs tag");
    EXPECT_EQ(dialogs.Records()[0].caption, "Confirm");
    EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Question);
    EXPECT_TRUE(sounds.Played().empty());
    const std::vector<Request> requests = Requests(sim);
    if (c.answer == IDNO) {
      // Not even the document was refreshed.
      EXPECT_TRUE(requests.empty());
      EXPECT_EQ(document.tag, tagBefore);
      EXPECT_EQ(document.hartRetries, retriesBefore);
      EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_TRUE(requests[0].write);
      EXPECT_EQ(requests[0].point, 107);
      // The tag goes out filled with spaces to eight characters and stands so in the document,
      // while the view's tagText holds it without them.
      EXPECT_EQ(requests[0].data, Text("XY      "));
      EXPECT_EQ(std::string(document.tag.data(), 8), "XY      ");
      EXPECT_EQ(document.hartRetries, 9);
      EXPECT_EQ(view->tagText, "XY");
      EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
    }
    CloseViewAndModule();
  }
}

// The identity dialog as a user fills it in.
struct IdentityEntries {
  int alarm = -1;  // the item chosen; -1: the list left alone
  int output = -1;
};

// `look` runs before the first edit, so it sees the dialog as it opened. Both arguments are
// captured by value because the answer runs only when the dialog appears, after this function has
// returned. The OK click comes last, as it ends the dialog.
Answer FillIdentityDialog(IdentityEntries entries, std::function<void(wxDialog&)> look = {}) {
  return Answer::Run([entries, look](wxDialog& dialog) {
    if (look) look(dialog);
    const auto edit = [&](int id, const char* text) { In<wxTextCtrl>(dialog, id).ChangeValue(text); };
    // 1193046 is 0x123456, so the three bytes sent for the device ID all differ and a wrong byte
    // order would show.
    edit(res::IDC_TEP_DEVICE_ID, "1193046");
    edit(res::IDC_HW_REVISION_MAJOR, "2");
    edit(res::IDC_HW_REVISION_MINOR, "5");
    edit(res::IDC_TEP_TAG, "AB");
    edit(res::IDC_MODEL_NUMBER, "TEP-X");
    if (entries.alarm >= 0) {
      guitest::Select(In<wxChoice>(dialog, res::IDC_ALARM_OPTION), entries.alarm);
    }
    if (entries.output >= 0) {
      guitest::Select(In<wxChoice>(dialog, res::IDC_OUTPUT_OPTION), entries.output);
    }
    guitest::Click(dialog, wxID_OK);
  });
}

TEST_F(QuickOperations, IdentityWritesSevenPointsAndReportsAFailure) {
  struct Case {
    const char* what;
    BYTE modelBefore;
    IdentityEntries entries;
    std::optional<std::uint16_t> refused;  // the module refuses writes to it
    BYTE modelWritten;
  };
  const Case cases[] = {
      {"MODBUS, no alarms", 0x21, {0, 2}, std::nullopt, 0x02},
      {"device ID refused", 0x21, {}, 106, 0x21},
      {"model byte refused", 0x21, {}, 110, 0x21},
      {"command register refused, both times", 0x21, {}, 23, 0x21},
      // A nibble the list has no item for stays as it was: no 0xF.
      {"alarm nibble 3, the list left alone", 0x31, {}, std::nullopt, 0x31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    view->modelByte = c.modelBefore;
    view->OnUpdate();
    if (c.refused) {
      tepsim::Faults faults;
      faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
      faults.errorPoint = *c.refused;
      sim.SetFaults(faults);
    }
    document.deviceId = 0x000777;
    document.hardwareRevision = 0x0103;
    std::memcpy(document.tag.data(), "OLD-TAG ", 8);
    int alarmShown = -2;
    dialogs.Expect(FillIdentityDialog(c.entries, [&](wxDialog& dialog) {
      alarmShown = In<wxChoice>(dialog, res::IDC_ALARM_OPTION).GetSelection();
      EXPECT_EQ(In<wxTextCtrl>(dialog, res::IDC_TEP_DEVICE_ID).GetValue(), "1911");
      EXPECT_EQ(In<wxTextCtrl>(dialog, res::IDC_TEP_TAG).GetValue(), "OLD-TAG ");
    }));
    if (c.refused) dialogs.Expect(Answer::Button(IDOK));
    std::optional<ProgressSeen> progress(*view);

    EXPECT_TRUE(Command(res::ID_SET_TEP_ID));

    const std::vector<int> seen = progress->Seen();
    progress.reset();
    ExpectIdleEnd();
    EXPECT_EQ(ShownLed(), c.refused ? res::IDC_LED_RED : res::IDC_LED_YELLOW);
    EXPECT_EQ(alarmShown, c.modelBefore >> 4 <= 2 ? c.modelBefore >> 4 : wxNOT_FOUND);

    // Every write is tried, the register framing them; a refused one as
    // often as the link tries it.
    veld::Bytes model = Text("TEP-X");
    model.resize(24, ' ');
    const std::vector<Request> writes{{true, 23, {1}},
                                      {true, 106, {0x12, 0x34, 0x56}},
                                      {true, 107, Text("AB      ")},
                                      {true, 105, {0x02, 0x05}},
                                      {true, 109, model},
                                      {true, 110, {c.modelWritten}},
                                      {true, 23, {0}}};
    std::vector<Request> expected;
    for (const Request& write : writes) {
      expected.insert(expected.end(), write.point == c.refused ? 1 + kLinkRetries : 1, write);
    }
    const std::vector<Request> requests = Requests(sim);
    ASSERT_EQ(requests.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i));
      EXPECT_TRUE(requests[i].write);
      EXPECT_EQ(requests[i].point, expected[i].point);
      EXPECT_EQ(requests[i].data, expected[i].data);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 40, 60, 80, 90}));

    // The new identity stays in the document and the view, taken or not.
    EXPECT_EQ(document.deviceId, 0x123456u);
    EXPECT_EQ(document.hardwareRevision, 0x0205);
    EXPECT_EQ(std::string(document.tag.data(), 8), "AB      ");
    EXPECT_EQ(std::string(document.modelNumber.data(), 24), std::string(model.begin(), model.end()));
    EXPECT_EQ(view->modelByte, c.modelWritten);
    EXPECT_EQ(view->tagText, "AB");
    const bool modbus = (c.modelWritten & 0x0F) == 2;
    EXPECT_EQ(view->propertySheet->FindPage(view->modbusPage) != wxNOT_FOUND, modbus);
    EXPECT_EQ(view->propertySheet->FindPage(view->analogOutputsPage) != wxNOT_FOUND, !modbus);

    if (c.refused) {
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      ASSERT_EQ(dialogs.Records().size(), 2u);
      EXPECT_EQ(dialogs.Records()[1].message, "Failed to write TEP ID");
      EXPECT_EQ(dialogs.Records()[1].caption, "Error");
      EXPECT_EQ(dialogs.Records()[1].icon, DialogIcon::Warning);
    } else {
      EXPECT_TRUE(sounds.Played().empty());
      EXPECT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(sim.PointValue(110), c.modelWritten);
      EXPECT_EQ(sim.PointValue(106), 0x123456u);
    }
    CloseViewAndModule();
  }
}

TEST_F(QuickOperations, IdentityCancelledWritesNothing) {
  tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
  view->modelByte = 0x21;
  const auto tagBefore = document.tag;
  const DWORD idBefore = document.deviceId;
  dialogs.Expect(Answer::Run([](wxDialog& dialog) {
    // An entry is changed before Cancel, so a dialog whose values were taken all the same would
    // show in the document's device ID.
    In<wxTextCtrl>(dialog, res::IDC_TEP_DEVICE_ID).ChangeValue("5");
    guitest::Click(dialog, wxID_CANCEL);
  }));

  EXPECT_TRUE(Command(res::ID_SET_TEP_ID_2));

  EXPECT_EQ(dialogs.Records().size(), 1u);
  EXPECT_TRUE(Requests(sim).empty());
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_TRUE(hooks.closeEnabled);
  EXPECT_EQ(document.deviceId, idBefore);
  EXPECT_EQ(document.tag, tagBefore);
  EXPECT_EQ(view->modelByte, 0x21);
}

// A monitor started while the module is away leaves the software revision as
// it was: once the module is back, the HART quick set of a listen to a
// specified slave sends the listen settings too.
TEST_F(QuickOperations, AfterAMonitorWithTheModuleAwayTheHartQuickSetSendsTheListenSettings) {
  tepsim::SimModule& sim = StartWithDifferentDocument(0x309);
  document.hartMode = HartMode::ListenSpecifiedSlave;
  view->OnUpdate();
  ModuleAway();
  dialogs.Expect(Answer::Button(IDOK));
  view->MonitorVariables();
  ASSERT_EQ(view->operationState, Idle);
  EXPECT_EQ(document.firmwareRevision, 0x309);

  sim.SetFaults({});
  sim.ClearLog();
  view->QuickSetHart();
  const std::vector<Request> writes = guitest::Writes(sim);
  EXPECT_EQ(PointsOf(writes), (Points{1281, 1283, 1282, 1284, 1310, 1311, 108}));
  ASSERT_EQ(writes.size(), 7u);
  EXPECT_EQ(writes[2].data, veld::Bytes{HartMode::ListenSpecifiedSlave});
  EXPECT_EQ(writes[4].data, veld::Bytes(document.listenSlaveAddress.begin(), document.listenSlaveAddress.end()));
  EXPECT_EQ(writes[5].data, veld::Bytes{document.listenTimeout});
}

// A read of the status or identity that fails leaves its member, and what
// the view shows of it, as the module last gave it: the one refused read is
// told once, and the operation goes on.
TEST_F(QuickOperations, AFailedStatusOrIdentityReadLeavesItsMember) {
  struct Case {
    const char* what;
    std::uint16_t refused;
    Routine routine;
    std::function<bool(const CTEPConfigurationView&, const CTEPConfigurationDoc&)> kept;
  };
  const Case cases[] = {
      {"software revision", 104, &CTEPConfigurationView::QuickReadHart,
       [](const CTEPConfigurationView&, const CTEPConfigurationDoc& doc) { return doc.firmwareRevision == 0x200; }},
      {"model byte", 110, &CTEPConfigurationView::QuickSetAlarms,
       [](const CTEPConfigurationView& v, const CTEPConfigurationDoc&) { return v.modelByte == 0x21; }},
      {"PV upper range", 1303, &CTEPConfigurationView::QuickSetHart,
       [](const CTEPConfigurationView& v, const CTEPConfigurationDoc&) {
         return v.pvUpperRange == 20.0f && v.hartPage->sensorRangeText.find("to 20.00") != std::string::npos;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    view->link.SetRetries(0);
    view->modelByte = 0x21;
    view->pvUpperRange = 20.0f;
    tepsim::Faults faults;
    faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
    faults.errorPoint = c.refused;
    sim.SetFaults(faults);
    dialogs.Expect(Answer::Button(IDOK));

    (view->*c.routine)();

    EXPECT_TRUE(c.kept(*view, document));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_NE(dialogs.Records()[0].message.find("returned with error: 0x02 - Invalid data field"), std::string::npos);
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    CloseViewAndModule();
  }
}

// A range or limit of the instrument that the module gives as no number
// leaves the last one in the HART page's texts, as a failed read does.
TEST_F(QuickOperations, AHartRangeThatIsNoNumberKeepsItsText) {
  for (const float notANumber : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(notANumber);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    view->pvUpperRange = 20.0f;
    view->sensorLowerLimit = -5.0f;
    sim.SetPointFloat(1303, notANumber);
    sim.SetPointFloat(1307, notANumber);

    view->QuickSetHart();

    EXPECT_EQ(view->pvUpperRange, 20.0f);
    EXPECT_EQ(view->sensorLowerLimit, -5.0f);
    EXPECT_NE(view->hartPage->sensorRangeText.find("to 20.00"), std::string::npos) << view->hartPage->sensorRangeText;
    EXPECT_EQ(view->hartPage->sensorLimitsText.rfind("-5.00 to", 0), 0u) << view->hartPage->sensorLimitsText;
    EXPECT_TRUE(dialogs.Records().empty());
    CloseViewAndModule();
  }
}

// With no module answering, an operation that reads the status first ends at
// that read and sends nothing; one without asks for each of its points in
// vain. Either tells its failure once, with the error sound, in a box that
// comes with the red LED, and ends idle with the LED red.
TEST_F(QuickOperations, NoModuleAnsweringIsToldOnceAndNothingFollowsAFailedStatusRead) {
  struct Case {
    const char* what;
    std::function<void(CTEPConfigurationView&)> start;
    Points asked;
    bool question = false;
  };
  const Points kStatus = {97};
  // clang-format off
  const Case cases[] = {
      {"QuickReadHart", [](CTEPConfigurationView& v) { v.QuickReadHart(); }, kStatus},
      {"QuickSetAlarms", [](CTEPConfigurationView& v) { v.QuickSetAlarms(); }, kStatus},
      {"QuickReadAlarms", [](CTEPConfigurationView& v) { v.QuickReadAlarms(); }, kStatus},
      {"SetCurveSource", [](CTEPConfigurationView& v) { v.SetCurveSource(); }, kStatus},
      {"QuickSetAO2", [](CTEPConfigurationView& v) { v.QuickSetAO2(); }, kStatus},
      // The date stamp comes before the status.
      {"SetMode", [](CTEPConfigurationView& v) { v.SetMode(); }, {108, 97}},
      {"default configuration", [](CTEPConfigurationView& v) { v.OnDefaultConfiguration(); }, {108, 97}, true},
      {"ResetTrim", [](CTEPConfigurationView& v) { v.PageSetAoChannel(1); v.ResetTrim(); }, kStatus},
      {"QuickSetHart", [](CTEPConfigurationView& v) { v.QuickSetHart(); },
       Join({kHartDeviceInfo, {1281, 1283, 1282, 1284, 1310, 1311}, kDateStamp})},
      {"QuickSetDisplay", [](CTEPConfigurationView& v) { v.QuickSetDisplay(); }, {1793, 1795, 1794, 1799, 1797, 108}},
      {"ClearAlarms", [](CTEPConfigurationView& v) { v.ClearAlarms(); }, {1047}},
      {"TrimAO", [](CTEPConfigurationView& v) { v.PageSetAoChannel(3); v.TrimAO(); }, {777}},
      {"FixAO", [](CTEPConfigurationView& v) { v.PageSetAoChannel(1); v.FixAO(); }, {266}},
      {"AOMControlOn", [](CTEPConfigurationView& v) { v.AOMControlOn(); }, {784}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    ModuleAway();
    if (c.question) dialogs.Expect(Answer::Button(IDYES));
    dialogs.Expect(Answer::Button(IDOK));
    const std::vector<int> ledAtBoxes = LedAtEachBox([&] { c.start(*view); });

    EXPECT_EQ(PointsOf(Requests(sim)), c.asked);
    const std::vector<guitest::DialogRecord>& records = dialogs.Records();
    ASSERT_EQ(records.size(), c.question ? 2u : 1u);
    EXPECT_EQ(records.back().message, "The TEP did not answer");
    EXPECT_EQ(records.back().caption, "Error");
    EXPECT_EQ(records.back().icon, DialogIcon::Warning);
    ASSERT_FALSE(ledAtBoxes.empty());
    EXPECT_EQ(ledAtBoxes.back(), res::IDC_LED_RED);
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, "IDLE");
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    EXPECT_TRUE(hooks.closeEnabled);
    CloseViewAndModule();
  }
}

// The module's port gone: the link's box for the failed access comes with
// the red LED, and tells the failure; the operation adds no box of its own.
TEST_F(QuickOperations, TheLinksBoxComesWithTheRedLed) {
  for (const bool statusFirst : {false, true}) {
    SCOPED_TRACE(statusFirst ? "QuickSetAO1" : "TrimAO");
    StartWithDifferentDocument(0x200);
    server.reset();
    dialogs.Expect(Answer::Button(IDOK));
    const std::vector<int> ledAtBoxes = LedAtEachBox([&] {
      if (statusFirst) {
        view->QuickSetAO1();
      } else {
        view->PageSetAoChannel(1);
        view->TrimAO();
      }
    });
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message.rfind("The VELD COM call failed", 0), 0u) << dialogs.Records()[0].message;
    EXPECT_EQ(ledAtBoxes, std::vector<int>{res::IDC_LED_RED});
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    CloseViewAndModule();
  }
}

// A refused write followed by accesses that succeed: the operation's own box
// for the failure still comes with the red LED, and the LED ends red.
TEST_F(QuickOperations, AFailureToldAtTheEndComesWithTheRedLed) {
  tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
  view->link.SetRetries(0);
  tepsim::Faults faults;
  faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
  faults.errorPoint = 258;
  sim.SetFaults(faults);
  dialogs.Expect(Answer::Button(IDOK));

  const std::vector<int> ledAtBoxes = LedAtEachBox([&] { view->QuickSetAO1(); });

  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_NE(dialogs.Records()[0].message.find("returned with error: 0x02"), std::string::npos);
  EXPECT_EQ(ledAtBoxes, std::vector<int>{res::IDC_LED_RED});
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  // The writes after the refused one went through.
  EXPECT_EQ(guitest::Writes(sim).size(), 7u);
}

// Stop while one of the accesses waits: that access ends, nothing after it
// reaches the module, no failure is told for the writes left out, and the
// document keeps the programmed date the status reads brought.
TEST_F(QuickOperations, StopDuringAnAccessEndsTheOperation) {
  struct Case {
    const char* what;
    std::function<void(CTEPConfigurationView&)> start;
    std::size_t stoppedAt;  // the request in flight when Stop comes, counted from 1
    bool identity;
  };
  const Case cases[] = {
      {"alarms, at trip point 1", [](CTEPConfigurationView& v) { v.QuickSetAlarms(); }, kStatusReads.size() + 3, false},
      {"output 3, at its high current", [](CTEPConfigurationView& v) { v.QuickSetAO3(); }, kStatusReads.size() + 5,
       false},
      {"identity, at the tag", [](CTEPConfigurationView& v) { v.OnSetTEPId(); }, 3, true},
      {"curve source, at its control", [](CTEPConfigurationView& v) { v.SetCurveSource(); }, kStatusReads.size() + 1,
       false},
  };
  const std::array<BYTE, 3> moduleDate = {1, 1, 124};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartWithDifferentDocument(0x200);
    sim.SetPointBytes(tep::point::kProgrammedDate, moduleDate);
    document.programmedDate = moduleDate;
    if (c.identity) dialogs.Expect(FillIdentityDialog({}));
    std::optional<std::size_t> inFlight;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (inFlight || view->operationState == Idle) return;
      const std::size_t asked = Requests(sim).size();
      if (asked < c.stoppedAt) return;
      inFlight = asked;
      view->StopOperation();
    });
    stop.Start(2);

    c.start(*view);

    stop.Stop();
    ASSERT_EQ(inFlight, c.stoppedAt);
    EXPECT_EQ(Requests(sim).size(), c.stoppedAt);
    ExpectIdleEnd();
    EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
    EXPECT_TRUE(sounds.Played().empty());
    EXPECT_EQ(dialogs.Records().size(), c.identity ? 1u : 0u);
    EXPECT_EQ(document.programmedDate, moduleDate);
    CloseViewAndModule();
  }
}

// Each operation that shows the document in the pages again takes them into
// it first: rows typed into the curve's grid, which none of them reads, stay
// as typed.
TEST_F(QuickOperations, OperationsThatShowTheDocumentAgainKeepTypedRows) {
  struct Case {
    const char* what;
    std::function<void(CTEPConfigurationView&)> start;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {"HART quick read", [](CTEPConfigurationView& v) { v.QuickReadHart(); }, std::nullopt},
      {"alarms quick read", [](CTEPConfigurationView& v) { v.QuickReadAlarms(); }, std::nullopt},
      {"mode", [](CTEPConfigurationView& v) { v.SetMode(); }, std::nullopt},
      {"trim reset", [](CTEPConfigurationView& v) {
         v.PageSetAoChannel(1);
         v.ResetTrim();
       }, std::nullopt},
      {"identity", [](CTEPConfigurationView& v) { v.OnSetTEPId(); }, FillIdentityDialog({})},
      {"upload", [](CTEPConfigurationView& v) { v.OnUpload(); }, Answer::Button(IDYES)},
  };
  const CurvePoint typed{12.5f, -0.25f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartModule();
    OpenIdle();
    CPageLinearisation& curve = *view->linearisationPage;
    view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(&curve)));
    guitest::ProcessPendingAndIdle();
    auto& grid = In<CQIIFloatGrid>(curve, res::IDC_CURVE_GRID);
    guitest::TypeInCell(grid, 1, 0, "12.5");
    guitest::TypeInCell(grid, 1, 1, "-0.25");
    dialogs.Clear();
    if (c.answer) dialogs.Expect(*c.answer);

    c.start(*view);
    ASSERT_TRUE(guitest::WaitUntil([this] { return view->operationState == Idle; }, std::chrono::seconds(30)));
    EXPECT_EQ(dialogs.Records().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(document.curveTable[1], typed);
    EXPECT_EQ(curve.table[1], typed);
    EXPECT_EQ(grid.GetCell(2, 1), 12.5f);
    EXPECT_EQ(grid.GetCell(2, 2), -0.25f);
    CloseViewAndModule();
  }
}

}  // namespace
