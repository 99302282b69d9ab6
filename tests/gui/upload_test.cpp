// The view's whole-configuration transfers and the module status steps, the
// real view against the simulated module through veld_com: the start-up
// upload, the menu upload and download on their timer chain, their failures,
// Stop, and the identity reads.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "document/globals.h"
#include "device/point_map.h"
#include "device/transfer_lists.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/before_each_tick.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/entry_values.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"
#include "pages/configuration_pages.h"
#include "document/document_texts.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::BeforeEachTick;
using guitest::DialogIcon;
using guitest::FieldValue;
using guitest::InsideBoxes;
using guitest::MakeDifferent;
using guitest::ModuleValue;
using guitest::PointsOf;
using guitest::Request;
using guitest::Requests;
using guitest::SentData;
using guitest::WholeList;
using namespace std::chrono_literals;
using tep::PointTableEntry;
using tep::PointType;
using Points = std::vector<std::uint16_t>;

constexpr auto kTransferTimeout = 30s;
constexpr const char* kUploadQuestion = "Please verify you wish to upload the TEPs configuration";
constexpr const char* kDownloadQuestion = "Please verify you wish to download\rthe configuration to the TEP";

Points PointsOf(const std::vector<PointTableEntry>& list) {
  Points points;
  for (const PointTableEntry& entry : list) points.push_back(entry.point);
  return points;
}

// The module's value of the entry's point as the field holds it.
// Runs `action` from the event loop every 2 ms while events are dispatched
// (inside point accesses too) until it returns true.
class Poll {
 public:
  explicit Poll(std::function<bool()> action) : action_(std::move(action)) {
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (action_()) timer_.Stop();
    });
    timer_.Start(2);
  }

 private:
  std::function<bool()> action_;
  wxTimer timer_;
};

class Transfer : public guitest::ModuleViewFixture {
 protected:
  bool WaitForIdle() {
    return guitest::WaitUntil([this] { return view->operationState == Idle; }, kTransferTimeout);
  }

  // Idle again with "IDLE", the progress back at 0, no tick pending and the
  // frame's Close back.
  void ExpectIdleEnd() const {
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, "IDLE");
    EXPECT_EQ(view->progressBar->GetValue(), 0);
    EXPECT_FALSE(view->IsTimerArmed());
    EXPECT_TRUE(hooks.closeEnabled);
  }
};

// What an edit of a page shows.
std::string PageText(wxWindow& page, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(page.FindWindow(id));
  return edit == nullptr ? "(no edit " + std::to_string(id) + ")" : edit->GetValue().utf8_string();
}

// The status and identity reads that open every upload.
Points OpeningReads(std::uint16_t firmware) {
  Points points{97, 26, 110, 106, 105, 104};
  if (firmware >= 0x309) points.push_back(103);
  for (const std::uint16_t point : {107, 108, 109, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308}) {
    points.push_back(point);
  }
  return points;
}

struct Revision {
  std::uint16_t firmware;
  std::size_t uploadEntries;
  std::size_t downloadEntries;
  std::uint16_t lastPoint;
};

void PrintTo(const Revision& revision, std::ostream* out) {
  *out << "software revision 0x" << std::hex << revision.firmware << std::dec << ", " << revision.uploadEntries
       << " entries up, " << revision.downloadEntries << " down";
}

class TransferByRevision : public Transfer, public ::testing::WithParamInterface<Revision> {};

std::string RevisionName(const ::testing::TestParamInfo<Revision>& revision) {
  char name[16];
  std::snprintf(name, sizeof name, "Firmware%03X", unsigned{revision.param.firmware});
  return name;
}

INSTANTIATE_TEST_SUITE_P(Revisions, TransferByRevision,
                         ::testing::Values(Revision{0x1FF, 64, 65, 782}, Revision{0x2FF, 68, 69, 1048},
                                           Revision{0x309, 71, 72, 1543}),
                         RevisionName);

TEST_P(TransferByRevision, StartUpUploadReadsTheRevisionsListIntoTheDocument) {
  const Revision revision = GetParam();
  tepsim::ModuleConfig config;
  config.firmware = revision.firmware;
  config.status = 0xC00C;
  tepsim::SimModule& sim = StartModule(config);
  const BYTE identity[] = {0x26, 0x05, 0x00, 0x01, 0x02, 3, 0x2F};
  sim.SetPointBytes(1301, identity);
  const bool checkedAtTheEnd = revision.firmware >= 0x200;
  // A listen time-out of 0 exists from 0x200 on; the checks correct it.
  if (checkedAtTheEnd) sim.SetPointValue(1311, 0);

  Open();
  const std::vector<PointTableEntry> whole = WholeList(document, false);
  for (const PointTableEntry& entry : whole) MakeDifferent(sim, entry);
  const std::vector<veld::Bytes> before = [&] {
    std::vector<veld::Bytes> values;
    for (const PointTableEntry& entry : whole) values.push_back(FieldValue(entry));
    return values;
  }();
  // What the bar shows as each step of the chain begins.
  std::vector<int> progress;
  const BeforeEachTick sampleProgress([&] {
    if (view->operationState == Uploading) progress.push_back(view->progressBar->GetValue());
  });
  std::optional<std::size_t> requestsAtCheck;
  const InsideBoxes noteChecks([&](const platform::MessageBoxRequest&) { requestsAtCheck = Requests(sim).size(); });
  if (checkedAtTheEnd) dialogs.Expect(Answer::Button(IDOK));

  StartUpTick();
  ASSERT_TRUE(WaitForIdle());
  ExpectIdleEnd();
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
  EXPECT_EQ(view->tepStatusText,
            "ERROR  Calibration Lost\r\r\nERROR  Configuration Lost\r\r\nNo HART communications\r\r\n"
            "HART device malfunction\r\r\n");
  // The LED keeps the last read's green.
  EXPECT_TRUE(ShownLed() == res::IDC_LED_BRIGHT_GREEN || ShownLed() == res::IDC_LED_DARK_GREEN);

  // The status and identity, then the list in its order; reads only.
  const std::vector<Request> requests = Requests(sim);
  Points expected = OpeningReads(revision.firmware);
  const Points listed = PointsOf(whole);
  expected.insert(expected.end(), listed.begin(), listed.begin() + static_cast<long>(revision.uploadEntries));
  EXPECT_EQ(PointsOf(requests), expected);
  EXPECT_EQ(expected.back(), revision.lastPoint);
  EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const Request& r) { return r.write; }));

  // Every listed field holds the module's value; the rest is untouched.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i) + ", point " + std::to_string(whole[i].point));
    if (whole[i].point == 1311 && checkedAtTheEnd) continue;
    if (i < revision.uploadEntries) {
      EXPECT_EQ(FieldValue(whole[i]), ModuleValue(sim, whole[i]));
    } else {
      EXPECT_EQ(FieldValue(whole[i]), before[i]);
    }
  }
  EXPECT_EQ(document.firmwareRevision, revision.firmware);
  EXPECT_EQ(view->modelByte, 0x21);
  EXPECT_EQ(document.deviceId, sim.PointValue(106));
  EXPECT_EQ(document.hardwareRevision, sim.PointValue(105));
  EXPECT_EQ(veld::Bytes(document.tag.begin(), document.tag.begin() + 8), *sim.PointBytes(107));
  EXPECT_EQ(veld::Bytes(document.modelNumber.begin(), document.modelNumber.begin() + 24), *sim.PointBytes(109));
  EXPECT_EQ(veld::Bytes(document.programmedDate.begin(), document.programmedDate.end()), *sim.PointBytes(108));
  if (revision.firmware >= 0x309) {
    EXPECT_EQ(document.extendedSoftwareRevision, sim.PointValue(103));
  }
  EXPECT_NE(view->hartPage->deviceInfoText.find("Device ID = 258\r\r\n"), std::string::npos)
      << view->hartPage->deviceInfoText;
  // The view shows the module's identity and tag.
  EXPECT_EQ(view->tepInfoText, TepInfoText(document, false));
  EXPECT_EQ(view->tagText, TagTextFromTag(document.tag));

  // The pages hold the module's values, and the shown page shows them.
  EXPECT_EQ(view->hartPage->pollingAddress, document.hartPollingAddress);
  EXPECT_EQ(view->hartPage->retries, document.hartRetries);
  EXPECT_EQ(view->alarmsPage->alarm2TripPoint, document.alarm2TripPoint);
  EXPECT_EQ(view->modbusPage->presetValue, document.modbusPresetValue);
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_ADDRESS), std::to_string(document.hartPollingAddress));
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_RETRIES), std::to_string(document.hartRetries));

  // The checks ran once every point was in; their corrections reach the page.
  if (checkedAtTheEnd) {
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, "Listen mode timeout is too low\rListen mode timeout set to 5 seconds");
    EXPECT_EQ(requestsAtCheck, requests.size());
    EXPECT_EQ(document.listenTimeout, 5);
    EXPECT_EQ(view->hartPage->listenTimeout, 5u);
    EXPECT_EQ(PageText(*view->hartPage, res::IDC_LISTEN_TIMEOUT), "5");
  } else {
    EXPECT_TRUE(dialogs.Records().empty());
  }

  // Progress: entry i of n shows i * 100 / n (the last one's stays until the
  // end), then 0.
  std::vector<int> steps;
  for (std::size_t i = 0; i < revision.uploadEntries; ++i) {
    steps.push_back(static_cast<int>(i * 100 / revision.uploadEntries));
  }
  steps.push_back(steps.back());
  EXPECT_EQ(progress, steps);
  EXPECT_EQ(view->progressBar->GetValue(), 0);
}

TEST_P(TransferByRevision, DownloadWritesTheDocumentBetweenTheCommandWrites) {
  const Revision revision = GetParam();
  tepsim::ModuleConfig config;
  config.firmware = revision.firmware;
  tepsim::SimModule& sim = StartModule(config);
  OpenIdle();
  // Edited: values the module does not hold yet.
  document.firmwareRevision = revision.firmware;
  for (const PointTableEntry& entry : WholeList(document, false)) MakeDifferent(sim, entry);
  view->OnUpdate();
  view->tagText = "AB";
  view->UpdateData(false);
  // Typed into the shown page, and left on a page no longer shown.
  auto* retries = dynamic_cast<wxTextCtrl*>(view->hartPage->FindWindow(res::IDC_HART_RETRIES));
  ASSERT_NE(retries, nullptr);
  const unsigned typedRetries = document.hartRetries == 7 ? 6 : 7;
  retries->ChangeValue(std::to_string(typedRetries));
  view->displayPage->customLabel1 = "ABC";
  sim.ClearLog();

  dialogs.Expect(Answer::Button(IDYES));
  EXPECT_TRUE(Command(res::ID_DOWNLOAD));
  EXPECT_TRUE(view->IsTimerArmed());
  ASSERT_TRUE(WaitForIdle());
  ExpectIdleEnd();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kDownloadQuestion);
  EXPECT_EQ(dialogs.Records()[0].caption, "Confirm");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Question);
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
  EXPECT_EQ(sim.CommandRegister(), 0);

  // The tag from the view, blank-padded; today's date; the pages' values.
  EXPECT_EQ(std::string(document.tag.data(), 8), "AB      ");
  EXPECT_EQ(sim.PointValue(tep::point::kHartRetries), typedRetries);
  EXPECT_EQ(*sim.PointBytes(tep::point::kCustomLabel1), (veld::Bytes{'A', 'B', 'C', ' ', ' '}));
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::array<BYTE, 3> date = ProgrammedDateOf(today);
  EXPECT_EQ(document.programmedDate, date);

  const std::vector<PointTableEntry> list = tep::BuildDownloadList(document);
  ASSERT_EQ(list.size(), revision.downloadEntries);
  EXPECT_EQ(list.back().point, revision.lastPoint);
  std::vector<Request> expected{{true, 108, veld::Bytes(date.begin(), date.end())}, {true, 23, {1}}};
  for (const PointTableEntry& entry : list) expected.push_back({true, entry.point, SentData(entry)});
  expected.push_back({true, 23, {0}});
  const std::vector<Request> requests = Requests(sim);
  ASSERT_EQ(requests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("write " + std::to_string(i) + ", point " + std::to_string(expected[i].point));
    EXPECT_EQ(requests[i].write, expected[i].write);
    EXPECT_EQ(requests[i].point, expected[i].point);
    EXPECT_EQ(requests[i].data, expected[i].data);
  }
  EXPECT_EQ(*sim.PointBytes(107), veld::Bytes({'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}));
}

TEST_F(Transfer, StatusReadFailures) {
  struct Case {
    const char* what;
    bool startUp;
    bool silent;
    std::uint16_t deviceType;
    int led;
    std::string status;
    BYTE model;
  };
  const Case cases[] = {
      {"start-up, no module: the user's model", true, true, 29, res::IDC_LED_RED, "IDLE", 0x13},
      {"start-up, another device: the model dialog too, cancelled", true, false, 30, res::IDC_LED_RED, "IDLE", 0x10},
      {"menu upload, no module", false, true, 29, res::IDC_LED_RED, "Upload Failed", 0x10},
      // The LED shows the device type's read, which succeeded.
      {"menu upload, another device", false, false, 30, res::IDC_LED_BRIGHT_GREEN, "Upload Failed", 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::ModuleConfig config;
    config.deviceType = c.deviceType;
    tepsim::SimModule& sim = StartModule(config);
    tepsim::Faults faults;
    faults.silent = c.silent;
    sim.SetFaults(faults);
    Open();
    view->link.SetRetries(0);  // one attempt of the silent read
    const BYTE pollingAddressBefore = document.hartPollingAddress;
    const auto rangesBefore = document.variableRanges;
    const auto tagBefore = document.tag;
    const WORD firmwareBefore = document.firmwareRevision;
    dialogs.Clear();
    sounds.Clear();
    if (!c.startUp) dialogs.Expect(Answer::Button(IDYES));
    if (!c.silent) dialogs.Expect(Answer::Button(IDOK));
    if (c.startUp) {
      dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
        if (c.silent) {
          guitest::Click(dialog, res::IDC_MODBUS_ONE_ANALOG_OUTPUT);
          guitest::Click(dialog, res::IDC_ONE_DPDT_RELAY);
          guitest::Click(dialog, wxID_OK);
        } else {
          guitest::Click(dialog, wxID_CANCEL);
        }
      }));
      StartUpTick();
    } else {
      view->StopOperation();
      EXPECT_TRUE(Command(res::ID_TRANSFER_UPLOAD));
    }

    EXPECT_EQ(view->operationState, Idle);
    EXPECT_EQ(view->programStatusText, c.status);
    EXPECT_EQ(ShownLed(), c.led);
    EXPECT_EQ(view->modelByte, c.model);
    EXPECT_FALSE(view->IsTimerArmed());
    EXPECT_TRUE(hooks.closeEnabled);
    EXPECT_TRUE(sounds.Played().empty());
    // Nothing further was asked, and the document is as it was.
    EXPECT_EQ(PointsOf(Requests(sim)), Points{97});
    EXPECT_EQ(document.hartPollingAddress, pollingAddressBefore);
    EXPECT_EQ(document.variableRanges, rangesBefore);
    EXPECT_EQ(document.tag, tagBefore);
    EXPECT_EQ(document.firmwareRevision, firmwareBefore);
    // The question or the model dialog, and the refusal of another device.
    const auto& records = dialogs.Records();
    ASSERT_EQ(records.size(), 1u + (c.silent ? 0u : 1u));
    std::size_t next = 0;
    if (!c.startUp) {
      EXPECT_EQ(records[next++].message, kUploadQuestion);
    }
    if (!c.silent) {
      EXPECT_EQ(records[next].message, "The attached device is not a TEP");
      EXPECT_EQ(records[next].caption, "Error");
      EXPECT_EQ(records[next++].icon, DialogIcon::Warning);
    }
    if (c.startUp) {
      EXPECT_EQ(records[next].caption, "Select TEP Model");
    }

    CloseViewAndModule();
  }
}

TEST_F(Transfer, ReadFailingHalfWayKeepsWhatWasRead) {
  tepsim::SimModule& sim = StartModule();
  Open();
  const std::vector<PointTableEntry> whole = WholeList(document, false);
  for (const PointTableEntry& entry : whole) MakeDifferent(sim, entry);
  std::vector<veld::Bytes> before;
  for (const PointTableEntry& entry : whole) before.push_back(FieldValue(entry));
  // Entry 33, alarm 2's trip point, a float.
  constexpr std::size_t kFailing = 33;
  ASSERT_EQ(whole[kFailing].point, 1043);
  tepsim::Faults faults;
  faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
  faults.errorPoint = whole[kFailing].point;
  sim.SetFaults(faults);
  dialogs.Expect(Answer::Button(IDOK));
  const BYTE addressBefore = document.hartPollingAddress;
  const BYTE retriesBefore = document.hartRetries;

  StartUpTick();
  ASSERT_TRUE(WaitForIdle());
  ExpectIdleEnd();
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Upload failure!");
  // The document has the points read; the pages keep the document as the
  // identity reads before the chain showed it.
  EXPECT_NE(document.hartPollingAddress, addressBefore);
  EXPECT_EQ(view->hartPage->pollingAddress, addressBefore);
  EXPECT_EQ(view->hartPage->retries, retriesBefore);
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_ADDRESS), std::to_string(addressBefore));
  EXPECT_EQ(dialogs.Records()[0].caption, "Error");
  EXPECT_EQ(dialogs.Records()[0].icon, DialogIcon::Warning);

  // The failing point was the last one asked for (with the link's retries).
  const Points points = PointsOf(Requests(sim));
  EXPECT_EQ(points.back(), 1043);
  EXPECT_EQ(std::count(points.begin(), points.end(), 1043), 4);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    if (i < kFailing) {
      EXPECT_EQ(FieldValue(whole[i]), ModuleValue(sim, whole[i]));
    } else if (i > kFailing) {
      EXPECT_EQ(FieldValue(whole[i]), before[i]);
    }
  }
  // What the failed read delivered.
  EXPECT_EQ(document.alarm2TripPoint, 0.0f);
}

// A page's source list asks for the copy into the document while the points
// come in: the upload still ends with the module's values.
TEST_F(Transfer, UploadEndsWithTheModulesValuesWhenAPageAsksForACopyMeanwhile) {
  tepsim::ModuleConfig config;
  config.firmware = 0x309;
  tepsim::SimModule& sim = StartModule(config);
  OpenIdle();
  const std::vector<PointTableEntry> whole = WholeList(document, false);
  for (const PointTableEntry& entry : whole) MakeDifferent(sim, entry);
  // The pages show the altered document: the upload takes them first.
  view->OnUpdate();
  view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(view->alarmsPage)));
  auto* source = dynamic_cast<wxChoice*>(view->alarmsPage->FindWindow(res::IDC_ALARM1_SOURCE));
  ASSERT_NE(source, nullptr);
  dialogs.Expect(Answer::Button(IDYES)).Expect(Answer::Button(IDOK));
  // Once the alarms' points are in.
  bool selected = false;
  const Poll select([&] {
    if (view->operationState != Uploading || view->uploadIndex < 40) return false;
    guitest::Select(*source, VariableSource::ScaledPV);
    selected = true;
    return true;
  });

  EXPECT_TRUE(Command(res::ID_UPLOAD));
  ASSERT_TRUE(WaitForIdle());

  ASSERT_TRUE(selected);
  ExpectIdleEnd();
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, "Ensure that you set the scaling values");
  EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
  for (const PointTableEntry& entry : whole) {
    SCOPED_TRACE("point " + std::to_string(entry.point));
    EXPECT_EQ(FieldValue(entry), ModuleValue(sim, entry));
  }
  EXPECT_EQ(view->alarmsPage->alarm1Source, int{document.alarm1Source});
}

// Stop while a step's point access waits: the chain ends there, whatever
// the access brings back.
TEST_F(Transfer, StopDuringAnAccessEndsTheChain) {
  struct Case {
    const char* what;
    int command;
    int state;
    const int CTEPConfigurationView::* index;
    std::size_t requestsBefore;  // the status and identity reads; the date and the register
    bool accessFails;            // the stopped access fails: still no failure box or sound
  };
  const Case cases[] = {
      {"upload", res::ID_UPLOAD, Uploading, &CTEPConfigurationView::uploadIndex, OpeningReads(0x309).size(), false},
      {"upload, the read fails", res::ID_UPLOAD, Uploading, &CTEPConfigurationView::uploadIndex,
       OpeningReads(0x309).size(), true},
      {"download", res::ID_DOWNLOAD, Downloading, &CTEPConfigurationView::downloadIndex, 2, false},
      {"download, the write fails", res::ID_DOWNLOAD, Downloading, &CTEPConfigurationView::downloadIndex, 2, true},
  };
  constexpr int kStoppedEntry = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    document.firmwareRevision = 0x309;
    const std::vector<PointTableEntry> whole = WholeList(document, false);
    for (const PointTableEntry& entry : whole) MakeDifferent(sim, entry);
    // Shown in the pages, which both transfers take into the document first.
    view->OnUpdate();
    const std::vector<PointTableEntry> list = c.command == res::ID_UPLOAD ? whole : tep::BuildDownloadList(document);
    sim.ClearLog();
    if (c.accessFails) {
      tepsim::Faults faults;
      faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
      faults.errorPoint = list[kStoppedEntry].point;
      sim.SetFaults(faults);
    }
    // Inside the entry's step the timer waits to be armed again: only its
    // access dispatches events then.
    std::optional<int> stateAtStop;
    std::optional<int> progressAtStop;
    const Poll stop([&] {
      if (view->*c.index != kStoppedEntry || view->IsTimerArmed() || view->operationState != c.state) return false;
      progressAtStop = view->progressBar->GetValue();
      view->StopOperation();
      stateAtStop = view->operationState;
      return true;
    });
    dialogs.Clear();
    sounds.Clear();
    dialogs.Expect(Answer::Button(IDYES));
    EXPECT_TRUE(Command(c.command));
    ASSERT_TRUE(WaitForIdle());
    ASSERT_TRUE(stateAtStop.has_value());
    // Stop waited for the access to return, with the bar part filled.
    EXPECT_EQ(*stateAtStop, c.state);
    EXPECT_EQ(*progressAtStop, kStoppedEntry * 100 / static_cast<int>(list.size()));
    guitest::RunEventLoopFor(300ms);

    ExpectIdleEnd();
    EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
    // The stopped access with its retries, and nothing after it.
    const Points points = PointsOf(Requests(sim));
    const std::size_t attempts = c.accessFails ? 4 : 1;
    EXPECT_EQ(points.size(), c.requestsBefore + kStoppedEntry + attempts);
    EXPECT_EQ(points.back(), list[kStoppedEntry].point);
    EXPECT_TRUE(sounds.Played().empty());
    EXPECT_EQ(dialogs.Records().size(), 1u);
    if (c.command == res::ID_UPLOAD && !c.accessFails) {
      // The entry whose read was under way when Stop came is in; no later one.
      EXPECT_EQ(FieldValue(list[kStoppedEntry]), ModuleValue(sim, list[kStoppedEntry]));
      EXPECT_NE(FieldValue(list[kStoppedEntry + 1]), ModuleValue(sim, list[kStoppedEntry + 1]));
    } else if (c.command == res::ID_DOWNLOAD) {
      EXPECT_EQ(sim.CommandRegister(), 1);
    }

    CloseViewAndModule();
  }
}

TEST_F(Transfer, WriteFailureLeavesTheCommandRegisterAtConfigurationWrite) {
  struct Case {
    const char* what;
    std::optional<std::size_t> failingEntry;  // none: the closing write of Normal fails
  };
  const Case cases[] = {{"the 10th write", 9}, {"the closing write", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    document.firmwareRevision = 0x309;
    for (const PointTableEntry& entry : WholeList(document, false)) MakeDifferent(sim, entry);
    view->OnUpdate();
    const std::vector<PointTableEntry> list = tep::BuildDownloadList(document);
    sim.ClearLog();
    tepsim::Faults faults;
    faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
    std::optional<Poll> failLater;
    if (c.failingEntry) {
      faults.errorPoint = list[*c.failingEntry].point;
      sim.SetFaults(faults);
    } else {
      // Once the first write to the register has gone, the register refuses.
      faults.errorPoint = tep::point::kCommand;
      failLater.emplace([&] {
        if (view->downloadIndex == 0) return false;
        sim.SetFaults(faults);
        return true;
      });
    }
    dialogs.Clear();
    sounds.Clear();
    dialogs.Expect(Answer::Button(IDYES)).Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(res::ID_TRANSFER_DOWNLOAD));
    ASSERT_TRUE(WaitForIdle());

    ExpectIdleEnd();
    EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].message, "Download failure!");
    EXPECT_EQ(dialogs.Records()[1].caption, "Error");
    EXPECT_EQ(dialogs.Records()[1].icon, DialogIcon::Warning);
    EXPECT_EQ(sim.CommandRegister(), 1);
    const Points points = PointsOf(Requests(sim));
    const std::size_t written = c.failingEntry.value_or(list.size());
    // Date, register, the entries before the failing one, then the failing
    // write with its retries.
    Points expected{108, 23};
    for (std::size_t i = 0; i < written; ++i) expected.push_back(list[i].point);
    const std::uint16_t failing = c.failingEntry ? list[*c.failingEntry].point : tep::point::kCommand;
    expected.insert(expected.end(), 4, failing);
    EXPECT_EQ(points, expected);
    // The document as the download took it from the pages.
    const std::vector<PointTableEntry> sent = tep::BuildDownloadList(document);
    for (std::size_t i = 0; i < written; ++i) {
      if (sent[i].type == PointType::U8) {
        EXPECT_EQ(sim.PointValue(sent[i].point), sent[i].ByteValue()) << i << " point " << sent[i].point;
      }
    }

    CloseViewAndModule();
  }
}

// Stop and another operation inside the failure box: the failed step leaves
// the new operation alone.
TEST_F(Transfer, OperationStartedDuringTheFailureBoxKeepsItsState) {
  tepsim::SimModule& sim = StartModule();
  tepsim::Faults faults;
  faults.errorCode = veld::VELD_INVALID_DATA_FIELD;
  faults.errorPoint = 11;  // the upload's first entry
  sim.SetFaults(faults);
  Open();
  bool started = false;
  const InsideBoxes replace([&](const platform::MessageBoxRequest& box) {
    if (box.text != "Upload failure!") return;
    view->StopOperation();
    started = view->BeginOperation(SettingMode);
  });
  dialogs.Expect(Answer::Button(IDOK));
  StartUpTick();
  ASSERT_TRUE(guitest::WaitUntil([&] { return started; }, kTransferTimeout));
  guitest::RunEventLoopFor(100ms);
  EXPECT_EQ(view->operationState, SettingMode);
  EXPECT_EQ(view->programStatusText, "Setting Mode");
  EXPECT_FALSE(hooks.closeEnabled);
  EXPECT_FALSE(view->IsTimerArmed());
  view->EndOperation();
}

TEST_F(Transfer, ConfirmationsAnsweredNoAndRefusalsWhileBusy) {
  tepsim::SimModule& sim = StartModule();
  Open();
  // Start-up counts as busy for a download.
  dialogs.Expect(Answer::Button(IDOK));
  view->OnDownload();
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, "Must be idle before downloading");
  EXPECT_EQ(dialogs.Records()[0].caption, "Warning");
  EXPECT_EQ(view->operationState, StartUp);
  view->StopOperation();
  ASSERT_TRUE(view->BeginOperation(MonitoringVariables));
  dialogs.Expect(Answer::Button(IDOK));
  view->OnUpload();
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].message, "Must be idle before uploading");
  EXPECT_EQ(view->operationState, MonitoringVariables);
  EXPECT_EQ(sounds.Played(), std::vector<int>(2, platform::wx::kErrorSound));
  view->EndOperation();

  struct Case {
    int command;
    const char* question;
  };
  const Case cases[] = {
      {res::ID_UPLOAD, kUploadQuestion},
      {res::ID_TRANSFER_UPLOAD, kUploadQuestion},
      {res::ID_DOWNLOAD, kDownloadQuestion},
      {res::ID_TRANSFER_DOWNLOAD, kDownloadQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(res::ResourceNameOf(c.command));
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDNO));
    EXPECT_TRUE(Command(c.command));
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, c.question);
    EXPECT_EQ(dialogs.Records()[0].caption, "Confirm");
    EXPECT_EQ(dialogs.Records()[0].boxType, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(view->operationState, Idle);
    EXPECT_TRUE(hooks.closeEnabled);
    EXPECT_FALSE(view->IsTimerArmed());
  }
  EXPECT_TRUE(Requests(sim).empty());
}

// An entry of the shown page refused at the start of a download: nothing
// reaches the module or the document, the view is idle, and the page keeps
// what was typed, the refused entry with the focus in it. Mended, the next
// download sends what was typed.
TEST_F(Transfer, RefusedEntryEndsTheDownloadBeforeAnyWrite) {
  using PageOf = CPropertyPage* (*)(const CTEPConfigurationView&);
  const PageOf analogOutputs = [](const CTEPConfigurationView& v) -> CPropertyPage* { return v.analogOutputsPage; };
  const PageOf hart = [](const CTEPConfigurationView& v) -> CPropertyPage* { return v.hartPage; };
  const PageOf display = [](const CTEPConfigurationView& v) -> CPropertyPage* { return v.displayPage; };
  struct Case {
    const char* what;
    PageOf page;
    int refused;
    const char* refusedText;
    const char* prompt;  // nullptr: whichever prompt of the framework's
    int other;           // another edit of the page, typed too
    const char* otherText;
    const char* mendedText;
    std::function<void(const tepsim::SimModule&)> expectSent;
  };
  const Case cases[] = {
      {"no number in an input range", analogOutputs, res::IDC_AO1_SOURCE_LOW, "abc", "Enter a number.",
       res::IDC_AO1_SOURCE_HIGH, "77", "12",
       [](const tepsim::SimModule& sim) {
         EXPECT_EQ(sim.PointFloat(tep::point::AnalogOutput(1, tep::point::kAoSourceLow)), 12.0f);
         EXPECT_EQ(sim.PointFloat(tep::point::AnalogOutput(1, tep::point::kAoSourceHigh)), 77.0f);
       }},
      {"negative retries", hart, res::IDC_HART_RETRIES, "-1", nullptr, res::IDC_HART_ADDRESS, "7", "2",
       [](const tepsim::SimModule& sim) {
         EXPECT_EQ(sim.PointValue(tep::point::kHartPollingAddress), 7u);
         EXPECT_EQ(sim.PointValue(tep::point::kHartRetries), 2u);
       }},
      {"a custom label too long", display, res::IDC_CUSTOM_LABEL1, "SIXSIX", "Enter no more than 5 characters.",
       res::IDC_CUSTOM_LABEL2, "XY", "ABC",
       [](const tepsim::SimModule& sim) {
         EXPECT_EQ(*sim.PointBytes(tep::point::kCustomLabel1), (veld::Bytes{'A', 'B', 'C', ' ', ' '}));
         EXPECT_EQ(*sim.PointBytes(tep::point::kCustomLabel2), (veld::Bytes{'X', 'Y', ' ', ' ', ' '}));
       }},
  };
  // What a download would send of the document, value by value.
  const auto sendable = [this] {
    std::vector<veld::Bytes> values;
    for (const PointTableEntry& entry : tep::BuildDownloadList(document)) values.push_back(SentData(entry));
    values.emplace_back(document.programmedDate.begin(), document.programmedDate.end());
    return values;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tepsim::SimModule& sim = StartModule();
    OpenIdle();
    document.firmwareRevision = 0x309;
    document.displayFlags |= 0x02;  // both displays, so that the second label is open
    view->OnUpdate();
    CPropertyPage* shown = c.page(*view);
    view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(shown)));
    guitest::ProcessPendingAndIdle();
    auto& refused = dynamic_cast<wxTextCtrl&>(*shown->FindWindow(c.refused));
    auto& other = dynamic_cast<wxTextCtrl&>(*shown->FindWindow(c.other));
    // Whatever the edit's own limit, as if the text got past it.
    refused.SetMaxLength(0);
    refused.SelectAll();
    guitest::Type(refused, c.refusedText);
    other.SelectAll();
    guitest::Type(other, c.otherText);
    const std::vector<veld::Bytes> before = sendable();
    sim.ClearLog();
    dialogs.Clear();
    sounds.Clear();
    dialogs.Expect(Answer::Button(IDYES)).Expect(Answer::Button(IDOK));

    EXPECT_TRUE(Command(res::ID_DOWNLOAD));
    // Before the display's own focus events, which follow whichever test's
    // window is active.
    EXPECT_EQ(wxWindow::FindFocus(), &refused);
    // Past the time of a download's first write.
    guitest::RunEventLoopFor(800ms);
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[0].message, kDownloadQuestion);
    if (c.prompt != nullptr) {
      EXPECT_EQ(dialogs.Records()[1].message, c.prompt);
    }
    EXPECT_EQ(dialogs.Records()[1].caption, "TEP Configuration");
    EXPECT_TRUE(Requests(sim).empty());
    EXPECT_EQ(sendable(), before);
    EXPECT_TRUE(sounds.Played().empty());
    ExpectIdleEnd();
    EXPECT_EQ(ShownLed(), res::IDC_LED_YELLOW);
    EXPECT_EQ(view->propertySheet->GetCurrentPage(), shown);
    EXPECT_EQ(refused.GetValue().utf8_string(), c.refusedText);
    EXPECT_EQ(other.GetValue().utf8_string(), c.otherText);

    refused.SelectAll();
    guitest::Type(refused, c.mendedText);
    dialogs.Clear();
    dialogs.Expect(Answer::Button(IDYES));
    EXPECT_TRUE(Command(res::ID_DOWNLOAD));
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kSuccessSound});
    c.expectSent(sim);

    CloseViewAndModule();
  }
}

TEST_F(Transfer, IdentityReads) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  const BYTE identity[] = {0x26, 0x05, 0x00, 0x01, 0x02, 9, 0x2F};
  sim.SetPointBytes(1301, identity);
  const BYTE tag[] = {'A', 'B', 'C', 0, 0, 0, 0, 0};
  sim.SetPointBytes(1302, tag);
  sim.SetPointFloat(1303, 20.0f);
  sim.SetPointFloat(1304, 4.0f);
  sim.SetPointValue(1305, 39);
  sim.SetPointFloat(1306, 250.0f);
  sim.SetPointFloat(1307, -50.0f);
  sim.SetPointValue(1308, 32);

  ASSERT_TRUE(view->BeginOperation(kOtherOperation));
  view->ReadHartDeviceInfo();
  EXPECT_EQ(view->programStatusText, "Reading Device Info");
  EXPECT_EQ(view->hartPage->sensorRangeText, HartRangeText(4.0f, 20.0f, 39));
  EXPECT_EQ(view->hartPage->sensorLimitsText, HartRangeText(-50.0f, 250.0f, 32));
  const std::string info =
      HartDeviceInfoText({0x26, 0x05, 0x00, 0x01, 0x02, 9, 0x2F}, {'A', 'B', 'C', 0, 0, 0, 0, 0});
  EXPECT_EQ(view->hartPage->deviceInfoText, info);
  // The HART page is the one shown: its edits show the texts at once, each
  // line break as one.
  std::string shown = info;
  std::erase(shown, '\r');
  EXPECT_EQ(PageText(*view->hartPage, res::IDC_HART_DEVICE_INFO), shown);
  view->hartResponseCode = 0;
  view->hartDeviceStatus = 0x84;
  view->DecodeHartDeviceStatus();
  EXPECT_EQ(view->hartPage->deviceStatusText, "Device Malfunction\r\nAnalog Output #1 Saturated\r\n");
  view->EndOperation();

  // The extended revision exists from 0x309 on; below, the field keeps its
  // value.
  for (const std::uint16_t firmware : {std::uint16_t{0x308}, std::uint16_t{0x309}}) {
    SCOPED_TRACE(firmware);
    sim.SetPointValue(104, firmware);
    sim.SetPointValue(110, 0x13);
    sim.ClearLog();
    document.extendedSoftwareRevision = 0xABCDEF;
    ASSERT_TRUE(view->BeginOperation(kOtherOperation));
    view->ReadTEPInfo();
    EXPECT_EQ(view->programStatusText, "Reading TEP Info");
    EXPECT_EQ(view->link.GetResponseDelay(), 10);
    view->EndOperation();
    Points expected{110, 106, 105, 104};
    if (firmware >= 0x309) expected.push_back(103);
    expected.insert(expected.end(), {107, 108, 109});
    EXPECT_EQ(PointsOf(Requests(sim)), expected);
    EXPECT_EQ(document.firmwareRevision, firmware);
    EXPECT_EQ(document.extendedSoftwareRevision, firmware >= 0x309 ? sim.PointValue(103) : 0xABCDEFu);
    EXPECT_EQ(view->modelByte, 0x13);
    // The pages follow the new model: Analog Outputs, then MODBUS.
    EXPECT_EQ(view->propertySheet->GetPageCount(), 7u);
  }
}

}  // namespace
