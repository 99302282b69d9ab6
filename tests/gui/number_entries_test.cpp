// Numbers the module must never get, the real view against the simulated
// module through veld_com: floats that are no number from a .cfg file or
// from the module, typed numbers no float or byte can hold, and a curve
// point count the exchange refused. What reached the module is read from
// its request log.
#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "device/point_map.h"
#include "device/transfer_lists.h"
#include "document/archive.h"
#include "document/configuration_doc.h"
#include "document/document.h"
#include "document/globals.h"
#include "pages/configuration_pages.h"
#include "platform/registry/registry.h"
#include "platform/serial/serial_port.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/dialog_recorder.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tests/support/test_support.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using namespace std::chrono_literals;

constexpr auto kTransferTimeout = 30s;
constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";
constexpr const char* kNumberPrompt = "Enter a number.";
constexpr const char* kBytePrompt = "Enter an integer between 0 and 255.";

constexpr std::uint32_t kNan = 0x7FC00000;
constexpr std::uint32_t kInfinity = 0x7F800000;
constexpr std::uint32_t kMinusInfinity = 0xFF800000;

// The floats written to each float point of the download, as the wire
// carries them (big-endian).
std::map<std::uint16_t, std::vector<float>> FloatWrites(const tepsim::SimModule& module,
                                                        CTEPConfigurationDoc& document) {
  std::set<std::uint16_t> floatPoints;
  for (const tep::PointTableEntry& entry : tep::BuildDownloadList(document)) {
    if (entry.type == tep::PointType::Float) floatPoints.insert(entry.point);
  }
  std::map<std::uint16_t, std::vector<float>> floats;
  for (const guitest::Request& write : guitest::Writes(module)) {
    if (floatPoints.count(write.point) == 0 || write.data.size() != 4) continue;
    const std::uint32_t bits = std::uint32_t{write.data[0]} << 24 | std::uint32_t{write.data[1]} << 16 |
                               std::uint32_t{write.data[2]} << 8 | write.data[3];
    floats[write.point].push_back(std::bit_cast<float>(bits));
  }
  return floats;
}

// The bytes written to one U8 point.
std::vector<int> ByteWrites(const tepsim::SimModule& module, std::uint16_t point) {
  std::vector<int> bytes;
  for (const guitest::Request& write : guitest::Writes(module)) {
    if (write.point == point && write.data.size() == 1) bytes.push_back(write.data[0]);
  }
  return bytes;
}

class NumberEntries : public guitest::ModuleViewFixture {
 protected:
  void SetUp() override {
    ModuleViewFixture::SetUp();
    if (HasFatalFailure()) return;
    StartModule();
    OpenIdle();
  }

  // The page shown, as a click on its tab shows it; false when the sheet
  // kept the page it had.
  bool ShowPage(wxWindow& page) {
    const int index = view->propertySheet->FindPage(&page);
    if (index == wxNOT_FOUND) return false;
    view->propertySheet->SetSelection(static_cast<size_t>(index));
    guitest::ProcessPendingAndIdle();
    return view->propertySheet->GetCurrentPage() == &page;
  }

  static wxTextCtrl& Edit(wxWindow& page, int id) { return dynamic_cast<wxTextCtrl&>(*page.FindWindow(id)); }
  static std::string Text(wxWindow& page, int id) { return Edit(page, id).GetValue().utf8_string(); }

  // The download confirmed, then `prompts` boxes answered with OK. True once
  // the view is idle again.
  bool Download(int prompts = 0) {
    dialogs.Expect(Answer::Button(IDYES));
    for (int i = 0; i < prompts; ++i) dialogs.Expect(Answer::Button(IDOK));
    EXPECT_TRUE(Command(res::ID_DOWNLOAD));
    return guitest::WaitUntil([this] { return view->operationState == Idle; }, kTransferTimeout);
  }

  // The record of a document with its defaults, with these floats' bits at
  // these offsets.
  static std::vector<BYTE> DefaultsWith(const std::map<std::size_t, std::uint32_t>& floats) {
    CTEPConfigurationDoc defaults;
    CMemFile file;
    CArchive ar(file, CArchive::store);
    defaults.Serialize(ar);
    std::vector<BYTE> record = file.Bytes();
    for (const auto& [offset, bits] : floats) {
      for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<BYTE>(bits >> (8 * i));
    }
    return record;
  }

  static void WriteFile(const std::filesystem::path& path, const std::vector<BYTE>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(NumberEntries, AFileWithFloatsThatAreNoNumberIsRefusedAndNoPageBecomesATrap) {
  // NaN as PV zero, +inf as PV full, -inf as scaled PV zero, NaN as alarm
  // 1's trip point.
  const std::filesystem::path path = dir.Path() / "not-numbers.cfg";
  WriteFile(path, DefaultsWith({{25, kNan}, {29, kInfinity}, {57, kMinusInfinity}, {153, kNan}}));
  // Values of the document before the file, none of them a default.
  document.variableRanges[0] = -5.5f;
  document.variableRanges[1] = 250.0f;
  document.scaledRanges[0] = 1.25f;
  document.alarm1TripPoint = 42.0f;
  view->OnUpdate();

  dialogs.Expect(Answer::Button(IDOK));
  EXPECT_FALSE(OpenDocumentFile(document, path.string()));
  view->OnUpdate();  // the frame's UpdateAllViews
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kUnexpectedFileFormat);
  EXPECT_EQ(document.variableRanges[0], -5.5f);
  EXPECT_EQ(document.variableRanges[1], 250.0f);
  EXPECT_EQ(document.scaledRanges[0], 1.25f);
  EXPECT_EQ(document.alarm1TripPoint, 42.0f);

  // The Scaling page's PV edits are disabled (no source uses Scaled PV) and
  // hold numbers; every tab can be left again without a word.
  CPageProcessData& scaling = *view->processDataPage;
  ASSERT_TRUE(ShowPage(scaling));
  EXPECT_FALSE(Edit(scaling, res::IDC_PV_ZERO).IsThisEnabled());
  EXPECT_EQ(Text(scaling, res::IDC_PV_ZERO), "-5.5");
  EXPECT_EQ(Text(scaling, res::IDC_PV_FULL), "250");
  EXPECT_EQ(Text(scaling, res::IDC_SCALED_PV_ZERO), "1.25");
  EXPECT_TRUE(ShowPage(*view->alarmsPage));
  EXPECT_EQ(Text(*view->alarmsPage, res::IDC_ALARM1_TRIP_POINT), "42");
  EXPECT_TRUE(ShowPage(*view->hartPage));
  EXPECT_TRUE(ShowPage(scaling));
  EXPECT_EQ(dialogs.Records().size(), 1u);

  // What the module gets: numbers, the document's.
  module->ClearLog();
  ASSERT_TRUE(Download());
  EXPECT_EQ(dialogs.Records().size(), 2u);  // the confirmation only
  const auto floats = FloatWrites(*module, document);
  EXPECT_FALSE(floats.empty());
  for (const auto& [point, values] : floats) {
    for (const float value : values) EXPECT_TRUE(std::isfinite(value)) << "point " << point << ": " << value;
  }
  EXPECT_EQ(floats.at(tep::point::VariableRange(0)), std::vector<float>{-5.5f});
  EXPECT_EQ(floats.at(tep::point::VariableRange(1)), std::vector<float>{250.0f});
  EXPECT_EQ(floats.at(tep::point::ScaledRange(0)), std::vector<float>{1.25f});
  EXPECT_EQ(floats.at(tep::point::Alarm(1, tep::point::kAlarmTripPoint)), std::vector<float>{42.0f});
}

TEST_F(NumberEntries, AnUploadKeepsFloatsThatAreNoNumberOutOfTheDocument) {
  const std::uint16_t pvFull = tep::point::VariableRange(1);
  const std::uint16_t trip = tep::point::Alarm(2, tep::point::kAlarmTripPoint);
  module->SetPointFloat(pvFull, std::bit_cast<float>(kNan));
  module->SetPointFloat(trip, std::bit_cast<float>(kMinusInfinity));
  module->SetPointFloat(tep::point::VariableRange(0), 7.5f);
  document.variableRanges[1] = 250.0f;
  document.alarm2TripPoint = 42.0f;
  view->OnUpdate();

  dialogs.Expect(Answer::Button(IDYES));
  EXPECT_TRUE(Command(res::ID_UPLOAD));
  ASSERT_TRUE(guitest::WaitUntil([this] { return view->operationState == Idle; }, kTransferTimeout));

  // The upload went to its end: no failure, the numbers read, the rest kept.
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(view->programStatusText, "IDLE");
  EXPECT_EQ(document.variableRanges[0], 7.5f);
  EXPECT_EQ(document.variableRanges[1], 250.0f);
  EXPECT_EQ(document.alarm2TripPoint, 42.0f);
  EXPECT_EQ(view->processDataPage->pvFull, 250.0f);
  EXPECT_EQ(view->alarmsPage->alarm2TripPoint, 42.0f);
}

TEST_F(NumberEntries, TypedNumbersNoFloatOrByteHoldsAreRefusedAndNeverSent) {
  struct Case {
    const char* name;
    std::function<CPropertyPage*()> page;
    int edit;
    const char* typed;
    const char* prompt;
    std::uint16_t point;
    bool isFloat;
  };
  // Alarm 1 a trip alarm, so that its trip point and dead band take input.
  document.alarm1Mode = 0x89;
  document.alarm1TripPoint = 12.5f;
  document.alarm1Deadband = 0.25f;
  document.ao1SourceLow = -3.0f;
  document.hartPollingAddress = 9;
  view->OnUpdate();
  const Case cases[] = {
      {"an input range of 1e40", [this] { return view->analogOutputsPage; }, res::IDC_AO1_SOURCE_LOW, "1e40",
       kNumberPrompt, tep::point::AnalogOutput(1, tep::point::kAoSourceLow), true},
      {"a trip point of -1e39", [this] { return view->alarmsPage; }, res::IDC_ALARM1_TRIP_POINT, "-1e39", kNumberPrompt,
       tep::point::Alarm(1, tep::point::kAlarmTripPoint), true},
      {"a dead band of 1e40", [this] { return view->alarmsPage; }, res::IDC_ALARM1_DEAD_BAND, "1e40", kNumberPrompt,
       tep::point::Alarm(1, tep::point::kAlarmDeadband), true},
      {"a HART address of 999", [this] { return view->hartPage; }, res::IDC_HART_ADDRESS, "999", kBytePrompt,
       tep::point::kHartPollingAddress, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.Clear();
    CPropertyPage& shown = *c.page();
    ASSERT_TRUE(ShowPage(shown));
    const std::string before = Text(shown, c.edit);
    Edit(shown, c.edit).ChangeValue("");
    guitest::Type(Edit(shown, c.edit), c.typed);
    module->ClearLog();
    ASSERT_TRUE(Download(1));  // the prompt at the download's exchange
    ASSERT_GE(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[1].message, c.prompt);
    if (c.isFloat) {
      const auto floats = FloatWrites(*module, document);
      for (const auto& [point, values] : floats) {
        for (const float value : values) EXPECT_TRUE(std::isfinite(value)) << "point " << point;
      }
      // Sent at all, the point got the number the edit showed before.
      if (floats.count(c.point) != 0) {
        EXPECT_EQ(floats.at(c.point), std::vector<float>{std::stof(before)});
      }
    } else {
      for (const int value : ByteWrites(*module, c.point)) EXPECT_EQ(std::to_string(value), before);
    }
    // The edit shows no other number than the one it had: the typed entry
    // or the old value.
    const std::string after = Text(shown, c.edit);
    EXPECT_TRUE(after == c.typed || after == before) << after;
    if (HasFailure()) return;
    // Mended, for the next case to leave the page.
    Edit(shown, c.edit).ChangeValue(before);
  }
}

TEST_F(NumberEntries, ARefusedCurvePointCountNeverBecomesAnotherNumber) {
  document.curvePointCount = 7;
  view->OnUpdate();
  CPageLinearisation& curve = *view->linearisationPage;
  ASSERT_TRUE(ShowPage(curve));
  ASSERT_EQ(Text(curve, res::IDC_POINT_COUNT), "7");

  // 5 and 50 are counts; 500 is none, and is refused once.
  dialogs.Expect(Answer::Button(IDOK));
  Edit(curve, res::IDC_POINT_COUNT).ChangeValue("");
  guitest::Type(Edit(curve, res::IDC_POINT_COUNT), "500");
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kBytePrompt);
  EXPECT_EQ(curve.pointCount, 7);

  module->ClearLog();
  ASSERT_TRUE(Download(1));  // the prompt again, at the download's exchange
  // Never 50: the count the page had, or nothing when the download stopped.
  for (const int count : ByteWrites(*module, tep::point::kCurvePointCount)) EXPECT_EQ(count, 7);
  const std::string shown = Text(curve, res::IDC_POINT_COUNT);
  EXPECT_TRUE(shown == "500" || shown == "7") << shown;
  EXPECT_NE(document.curvePointCount, 50);
}

}  // namespace
