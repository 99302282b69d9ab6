// The Analog Outputs page in the view's sheet: its columns by output option
// and fail mode, its data exchange with the output ranges' own exchange, the
// fail-mode radios, the source lists and the digits-only hold edits.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device/point_map.h"
#include "document/configuration_doc.h"
#include "pages/configuration_pages.h"
#include "pages/dialog_ao_trim.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "resources/resource_ids.h"
#include "protocol/frame.h"
#include "tests/gui/page_fixture.h"
#include "tests/gui/sim_log.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

// Two checks share this text: the exchange shows it when an output range edit holds no number, and
// leaving the edit shows it when the number is out of range.
constexpr const char* kRangeMessage = "The output range must be between 0.0 and 21.6";

// One output's controls as the page's enabling treats them.
struct OutputIds {
  std::vector<int> column;  // enabled and disabled with the output
  // Kept out of column because the hold edit needs two things: its output must be present and its
  // fail mode must be 3 or 4.
  int hold;
  // Fail mode m is the radio firstRadio + m, so the five radio ids of an output must stay
  // consecutive and in mode order.
  int firstRadio;
  int list;
  // Pointers to members let one loop run over values that the page and the document keep under a
  // separate name for each output.
  BYTE AnalogOutputsPageValues::*failMode;
  int AnalogOutputsPageValues::*source;
  // A BYTE in the document, while the page keeps the same source as an int for its list.
  BYTE CTEPConfigurationDoc::*documentSource;
};

// Output 1's own controls, which the page never disables.
const std::vector<int> kOutput1Controls = {
    res::IDC_AO1_GROUP,         res::IDC_AO1_SOURCE,        res::IDC_AO1_INPUT_RANGE_GROUP, res::IDC_AO1_SOURCE_LOW,
    res::IDC_AO1_SOURCE_HIGH,   res::IDC_AO1_OUTPUT_LOW,    res::IDC_AO1_OUTPUT_HIGH,       res::IDC_AO1_FAIL_HIGH,
    res::IDC_AO1_FAIL_HOLD_LAST_THEN_LOW, res::IDC_AO1_CURRENT, res::IDC_AO1_QUICK_SET,     res::IDC_AO1_TRIM};

// Looks up the one value per output that OutputIds has no pointer to. The index counts from 0, so
// 2 gives ao3HoldTime.
int AnalogOutputsPageValues::*AnalogOutputsHold(std::size_t output) {
  constexpr int AnalogOutputsPageValues::*kHolds[] = {&AnalogOutputsPageValues::ao1HoldTime,
                                                     &AnalogOutputsPageValues::ao2HoldTime,
                                                     &AnalogOutputsPageValues::ao3HoldTime};
  // The index is not checked; callers must pass 0 to 2.
  return kHolds[output];
}

// The order is part of the contract: entry n is output n + 1, and the tests use the same index for
// their own tables and for AnalogOutputsHold. Output 1 has an empty column because its controls do
// not follow the output option; kOutput1Controls covers them.
const OutputIds kOutputs[] = {
    {{}, res::IDC_AO1_HOLD_TIME, res::IDC_AO1_FAIL_HIGH, res::IDC_AO1_SOURCE, &AnalogOutputsPageValues::ao1FailMode,
     &AnalogOutputsPageValues::ao1Source, &CTEPConfigurationDoc::ao1Source},
    {{res::IDC_AO2_GROUP, res::IDC_AO2_SOURCE_GROUP, res::IDC_AO2_SOURCE, res::IDC_AO2_INPUT_RANGE_GROUP,
      res::IDC_AO2_SOURCE_LOW, res::IDC_AO2_INPUT_TO, res::IDC_AO2_SOURCE_HIGH, res::IDC_AO2_OUTPUT_RANGE_GROUP,
      res::IDC_AO2_OUTPUT_LOW, res::IDC_AO2_OUTPUT_TO, res::IDC_AO2_OUTPUT_HIGH, res::IDC_AO2_FAIL_MODE_GROUP,
      res::IDC_AO2_FAIL_HIGH, res::IDC_AO2_FAIL_LOW, res::IDC_AO2_FAIL_HOLD_LAST, res::IDC_AO2_FAIL_HOLD_LAST_THEN_HIGH,
      res::IDC_AO2_FAIL_HOLD_LAST_THEN_LOW, res::IDC_AO2_HOLD_TIME_LABEL, res::IDC_AO2_CURRENT_GROUP,
      res::IDC_AO2_CURRENT, res::IDC_AO2_QUICK_SET, res::IDC_AO2_TRIM},
     res::IDC_AO2_HOLD_TIME,
     res::IDC_AO2_FAIL_HIGH,
     res::IDC_AO2_SOURCE,
     &AnalogOutputsPageValues::ao2FailMode,
     &AnalogOutputsPageValues::ao2Source,
     &CTEPConfigurationDoc::ao2Source},
    {{res::IDC_AO3_GROUP, res::IDC_AO3_SOURCE_GROUP, res::IDC_AO3_SOURCE, res::IDC_AO3_INPUT_RANGE_GROUP,
      res::IDC_AO3_SOURCE_LOW, res::IDC_AO3_INPUT_TO, res::IDC_AO3_SOURCE_HIGH, res::IDC_AO3_OUTPUT_RANGE_GROUP,
      res::IDC_AO3_OUTPUT_LOW, res::IDC_AO3_OUTPUT_TO, res::IDC_AO3_OUTPUT_HIGH, res::IDC_AO3_FAIL_MODE_GROUP,
      res::IDC_AO3_FAIL_HIGH, res::IDC_AO3_FAIL_LOW, res::IDC_AO3_FAIL_HOLD_LAST, res::IDC_AO3_FAIL_HOLD_LAST_THEN_HIGH,
      res::IDC_AO3_FAIL_HOLD_LAST_THEN_LOW, res::IDC_AO3_HOLD_TIME_LABEL, res::IDC_AO3_CURRENT_GROUP,
      res::IDC_AO3_CURRENT, res::IDC_AO3_QUICK_SET, res::IDC_AO3_TRIM},
     res::IDC_AO3_HOLD_TIME,
     res::IDC_AO3_FAIL_HIGH,
     res::IDC_AO3_SOURCE,
     &AnalogOutputsPageValues::ao3FailMode,
     &AnalogOutputsPageValues::ao3Source,
     &CTEPConfigurationDoc::ao3Source},
};

// The six output range edits, low ones first in each output.
struct RangeRow {
  int id;
  float AnalogOutputsPageValues::*member;
  // Picks the default expected for a text without a number: 4.0 for a low edit, 20.0 for a high
  // one.
  bool low;
};
// Output 3's high edit stands last, as it does in the exchange.
// OutputRangeEditsReadTheirNumberAsTyped uses that edit to show that the exchange went on past a
// refused one.
const RangeRow kRanges[] = {
    {res::IDC_AO1_OUTPUT_LOW, &AnalogOutputsPageValues::ao1OutputLow, true},
    {res::IDC_AO1_OUTPUT_HIGH, &AnalogOutputsPageValues::ao1OutputHigh, false},
    {res::IDC_AO2_OUTPUT_LOW, &AnalogOutputsPageValues::ao2OutputLow, true},
    {res::IDC_AO2_OUTPUT_HIGH, &AnalogOutputsPageValues::ao2OutputHigh, false},
    {res::IDC_AO3_OUTPUT_LOW, &AnalogOutputsPageValues::ao3OutputLow, true},
    {res::IDC_AO3_OUTPUT_HIGH, &AnalogOutputsPageValues::ao3OutputHigh, false},
};

class AnalogOutputsPage : public guitest::PageFixture<&CTEPConfigurationView::analogOutputsPage, 0x11> {
 protected:
  // The marked radios among the output's five fail modes.
  std::vector<int> MarkedFailMode(const OutputIds& output) const {
    // The result is a list, not a single id, so that no marked radio and two marked radios both
    // differ from the one expected.
    std::vector<int> radios;
    for (int id = output.firstRadio; id < output.firstRadio + 5; ++id) radios.push_back(id);
    return Marked(radios);
  }
};

// Each case sets the model byte and three fail modes, then calls UpdateControls once, which has to
// enable the columns, enable the hold edits and mark the radios.
TEST_F(AnalogOutputsPage, ColumnsFollowTheOutputOptionAndHoldEditsTheFailMode) {
  struct Case {
    // In these cases the low four bits decide the columns: 0x11, 0x01 and 0x21 give three outputs,
    // 0x13 and 0x23 give one, and 0x10, 0x20, 0x12 and 0x1F give two. The high four bits vary
    // without changing the result.
    BYTE model;
    BYTE failModes[3];
    bool columns[3];  // Output 2 and 3's controls enabled (Output 1 always)
    // True only where the column is enabled and the mode is 3 or 4. For model 0x10 with modes 3,
    // 4, 3 the third hold stays disabled although its mode is 3, because output 3 is not there.
    bool holds[3];
  };
  const Case cases[] = {
      // Two outputs.
      {0x10, {3, 4, 3}, {true, true, false}, {true, true, false}},
      {0x20, {0, 1, 4}, {true, true, false}, {false, false, false}},
      // Three outputs.
      {0x11, {2, 3, 4}, {true, true, true}, {false, true, true}},
      {0x01, {4, 0, 1}, {true, true, true}, {true, false, false}},
      {0x21, {1, 2, 3}, {true, true, true}, {false, false, true}},
      // MODBUS only, laid out as two outputs.
      {0x12, {3, 3, 3}, {true, true, false}, {true, true, false}},
      // MODBUS and one output: only Output 1.
      {0x13, {4, 3, 4}, {true, false, false}, {true, false, false}},
      {0x23, {0, 4, 3}, {true, false, false}, {false, false, false}},
      // Options the model does not name are two outputs.
      {0x1F, {3, 4, 4}, {true, true, false}, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << int{c.model});
    view->modelByte = c.model;
    // The modes are set for all three outputs, even those the model lacks, because the radios are
    // expected to be marked in a disabled column too.
    for (std::size_t output = 0; output < 3; ++output) page->*kOutputs[output].failMode = c.failModes[output];
    page->UpdateControls();
    EXPECT_TRUE(page->IsEnabled());
    for (const int id : kOutput1Controls) EXPECT_TRUE(Enabled(id)) << id;
    for (std::size_t output = 0; output < 3; ++output) {
      SCOPED_TRACE(testing::Message() << "output " << output + 1);
      const OutputIds& ids = kOutputs[output];
      // For output 1 the column is empty and this loop checks nothing; the loop over
      // kOutput1Controls has done it.
      for (const int id : ids.column) EXPECT_EQ(Enabled(id), c.columns[output]) << id;
      EXPECT_EQ(Enabled(ids.hold), c.holds[output]);
      EXPECT_EQ(MarkedFailMode(ids), std::vector<int>{ids.firstRadio + c.failModes[output]});
    }
  }

  // A fail mode outside 0..4 marks none and uses no hold.
  view->modelByte = 0x11;
  // Model 0x11 has an output 2, so the disabled hold edit below comes from the mode and not from
  // the column.
  page->ao2FailMode = 5;
  page->UpdateControls();
  EXPECT_EQ(MarkedFailMode(kOutputs[1]), std::vector<int>{});
  EXPECT_FALSE(Enabled(res::IDC_AO2_HOLD_TIME));
}

TEST_F(AnalogOutputsPage, MonitoringDisablesThePage) {
  // Only the two monitoring states disable the page; a running upload or the setting of output 2
  // leaves it enabled.
  for (const int state : {Idle, Uploading, MonitoringHart, MonitoringVariables, SettingAO2}) {
    SCOPED_TRACE(state);
    // The state belongs to the view, and the test lets the page follow it by calling
    // UpdateControls after the change.
    view->operationState = state;
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), state != MonitoringHart && state != MonitoringVariables);
  }
}

// A round trip through the exchange: distinct member values are written to the controls, then new
// texts are read back. If two members were bound to each other's controls, both directions would
// show the wrong number.
TEST_F(AnalogOutputsPage, EachMemberHasItsOwnControl) {
  struct FloatRow {
    int id;
    float AnalogOutputsPageValues::*member;
  };
  // These nine are shown in short form, such as -1.5, while the ranges in kRanges are shown with
  // two decimals.
  const FloatRow floats[] = {
      {res::IDC_AO1_SOURCE_LOW, &AnalogOutputsPageValues::ao1SourceLow},
      {res::IDC_AO1_SOURCE_HIGH, &AnalogOutputsPageValues::ao1SourceHigh},
      {res::IDC_AO2_SOURCE_LOW, &AnalogOutputsPageValues::ao2SourceLow},
      {res::IDC_AO2_SOURCE_HIGH, &AnalogOutputsPageValues::ao2SourceHigh},
      {res::IDC_AO3_SOURCE_LOW, &AnalogOutputsPageValues::ao3SourceLow},
      {res::IDC_AO3_SOURCE_HIGH, &AnalogOutputsPageValues::ao3SourceHigh},
      {res::IDC_AO1_CURRENT, &AnalogOutputsPageValues::ao1Current},
      {res::IDC_AO2_CURRENT, &AnalogOutputsPageValues::ao2Current},
      {res::IDC_AO3_CURRENT, &AnalogOutputsPageValues::ao3Current},
  };
  struct IntRow {
    int id;
    int AnalogOutputsPageValues::*member;
  };
  const IntRow holds[] = {
      {res::IDC_AO1_HOLD_TIME, &AnalogOutputsPageValues::ao1HoldTime},
      {res::IDC_AO2_HOLD_TIME, &AnalogOutputsPageValues::ao2HoldTime},
      {res::IDC_AO3_HOLD_TIME, &AnalogOutputsPageValues::ao3HoldTime},
  };
  // Values no two rows share.
  for (std::size_t i = 0; i < std::size(floats); ++i) page->*floats[i].member = -1.5f + 10.0f * static_cast<float>(i);
  for (std::size_t i = 0; i < std::size(holds); ++i) page->*holds[i].member = 10 + static_cast<int>(i);
  // Gives 0.126, 1.126 and so on up to 5.126, whose third decimal makes the rounding visible:
  // 0.126 has to appear as 0.13.
  for (std::size_t i = 0; i < std::size(kRanges); ++i) page->*kRanges[i].member = 0.126f + static_cast<float>(i);
  // The member is the index of the list entry, so 4, 5 and 6 have to select Scaled PV, Scaled SV
  // and Scaled TV.
  for (std::size_t i = 0; i < std::size(kOutputs); ++i) page->*kOutputs[i].source = 4 + static_cast<int>(i);
  // UpdateData(false) carries the members to the controls, and UpdateData(true) reads the controls
  // back into the members.
  ASSERT_TRUE(page->UpdateData(false));
  // Steps of 10 from -1.5. These values are exact in binary, so the texts carry no rounding
  // digits.
  const char* shownFloats[] = {"-1.5", "8.5", "18.5", "28.5", "38.5", "48.5", "58.5", "68.5", "78.5"};
  for (std::size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(Text(floats[i].id), shownFloats[i]) << floats[i].id;
  for (std::size_t i = 0; i < std::size(holds); ++i) EXPECT_EQ(Text(holds[i].id), std::to_string(10 + i));
  // Two decimals, rounded.
  const char* shownRanges[] = {"0.13", "1.13", "2.13", "3.13", "4.13", "5.13"};
  for (std::size_t i = 0; i < std::size(kRanges); ++i) EXPECT_EQ(Text(kRanges[i].id), shownRanges[i]) << kRanges[i].id;
  const char* shownSources[] = {"Scaled PV", "Scaled SV", "Scaled TV"};
  for (std::size_t i = 0; i < std::size(kOutputs); ++i) {
    EXPECT_EQ(Item<wxChoice>(kOutputs[i].list).GetStringSelection(), shownSources[i]);
  }

  // ChangeValue and SetSelection send no events of their own, so the members are expected to
  // change through the UpdateData(true) that follows.
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    Item<wxTextCtrl>(floats[i].id).ChangeValue(std::to_string(100 + i));
  }
  for (std::size_t i = 0; i < std::size(holds); ++i) Item<wxTextCtrl>(holds[i].id).ChangeValue(std::to_string(50 + i));
  // Types 4, 6 and so on up to 14, which are numbers within the output range, so no message is
  // expected.
  for (std::size_t i = 0; i < std::size(kRanges); ++i) {
    Item<wxTextCtrl>(kRanges[i].id).ChangeValue(std::to_string(4 + 2 * i));
  }
  for (std::size_t i = 0; i < std::size(kOutputs); ++i) Item<wxChoice>(kOutputs[i].list).SetSelection(8 - static_cast<int>(i));
  ASSERT_TRUE(page->UpdateData(true));
  for (std::size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(page->*floats[i].member, 100.0f + i) << floats[i].id;
  for (std::size_t i = 0; i < std::size(holds); ++i) EXPECT_EQ(page->*holds[i].member, 50 + static_cast<int>(i));
  for (std::size_t i = 0; i < std::size(kRanges); ++i) {
    EXPECT_EQ(page->*kRanges[i].member, 4.0f + 2.0f * i) << kRanges[i].id;
    // Leaving the edit shows the range as the exchange took it.
    EXPECT_EQ(Text(kRanges[i].id), std::to_string(4 + 2 * i) + ".00");
  }
  for (std::size_t i = 0; i < std::size(kOutputs); ++i) EXPECT_EQ(page->*kOutputs[i].source, 8 - static_cast<int>(i));
  EXPECT_TRUE(dialogs.Records().empty());
  EXPECT_TRUE(sounds.Played().empty());
}

// The exchange takes the number at the start of the text and does not check it against the range;
// that happens when the edit is left. Only a text that yields no finite float brings the message
// and the default.
TEST_F(AnalogOutputsPage, OutputRangeEditsReadTheirNumberAsTyped) {
  struct Case {
    const char* typed;
    std::optional<float> value;  // nullopt: the range message and the default
    const char* shown;           // for a number
  };
  // Leading blanks are skipped and reading stops at the first character that does not fit, so "
  // 12.345mA" gives 12.345 and "3,5" gives 3. The text 1e39 is beyond the largest float, about
  // 3.4e38, and counts as no number. 21.7 and -0.1 are taken although they are out of range.
  const Case cases[] = {
      {"4", 4.0f, "4.00"},          {"21.6", 21.6f, "21.60"},   {" 12.345mA", 12.345f, "12.35"},
      {"-0.1", -0.1f, "-0.10"},     {"+.5", 0.5f, "0.50"},      {"1e1", 10.0f, "10.00"},
      {"21.7", 21.7f, "21.70"},     {"3,5", 3.0f, "3.00"},      {"abc", std::nullopt, ""},
      {"", std::nullopt, ""},       {".", std::nullopt, ""},    {"-", std::nullopt, ""},
      {"nan", std::nullopt, ""},    {"inf", std::nullopt, ""},  {"1e39", std::nullopt, ""},
  };
  for (const RangeRow& row : kRanges) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << row.id << " '" << c.typed << "'");
      // 7 is neither a default nor a typed value, so whatever the member holds afterwards must
      // have come from this exchange.
      page->*row.member = 7.0f;
      // Set after the line above so that the last edit starts at 19 even when it is the row under
      // test. In the other rows the change from 19 to 18 proves that it was read.
      page->ao3OutputHigh = 19.0f;
      ASSERT_TRUE(page->UpdateData(false));
      Item<wxTextCtrl>(row.id).ChangeValue(c.typed);
      if (row.id != res::IDC_AO3_OUTPUT_HIGH) Item<wxTextCtrl>(res::IDC_AO3_OUTPUT_HIGH).ChangeValue("18");
      dialogs.Clear();
      sounds.Clear();
      // The answer has to be queued before UpdateData, because the box opens inside that call.
      if (!c.value) dialogs.Expect(Answer::Button(IDOK));
      // The exchange never fails here and goes on to the last edit.
      EXPECT_TRUE(page->UpdateData(true));
      if (row.id != res::IDC_AO3_OUTPUT_HIGH) {
        EXPECT_EQ(page->ao3OutputHigh, 18.0f);
      }
      if (c.value) {
        EXPECT_EQ(page->*row.member, *c.value);
        EXPECT_EQ(Text(row.id), c.shown);
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_TRUE(sounds.Played().empty());
        continue;
      }
      // A refused text does not keep the old 7.0: the default replaces it in both the member and
      // the edit.
      EXPECT_EQ(page->*row.member, row.low ? 4.0f : 20.0f);
      EXPECT_EQ(Text(row.id), row.low ? "4.00" : "20.00");
      // ASSERT rather than EXPECT: with no record, the lines below would index an empty list.
      ASSERT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(dialogs.Records()[0].message, kRangeMessage);
      EXPECT_EQ(dialogs.Records()[0].caption, "Error");
      EXPECT_EQ(dialogs.Records()[0].boxType, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      // The focus ends in the edit that was refused, even though the exchange read further edits
      // after it.
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(row.id));
    }
  }
}

// Unlike the output ranges, the source ranges and the hold times make UpdateData fail at the first
// bad entry. The second prompt for holds is about the limits of a byte, 0 to 255, not the 1 to 60
// seconds checked on leaving the edit.
TEST_F(AnalogOutputsPage, OtherEntriesThatAreNoNumberStopTheExchange) {
  const struct {
    int id;
    const char* typed;
    const char* prompt;
  } cases[] = {
      {res::IDC_AO1_SOURCE_LOW, "abc", "Enter a number."},
      {res::IDC_AO3_SOURCE_HIGH, "", "Enter a number."},
      {res::IDC_AO2_HOLD_TIME, "", "Enter an integer."},
      {res::IDC_AO3_HOLD_TIME, "99999999999", "Enter an integer."},
      // A byte to the module: no low byte of a larger number goes on.
      {res::IDC_AO1_HOLD_TIME, "300", "Enter an integer between 0 and 255."},
      {res::IDC_AO2_HOLD_TIME, "-1", "Enter an integer between 0 and 255."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // This member is the witness: 5 is typed into its edit below, and it must still be 4 after the
    // refusal.
    page->ao1OutputLow = 4.0f;
    page->ao1HoldTime = page->ao2HoldTime = 7;
    ASSERT_TRUE(page->UpdateData(false));
    Item<wxTextCtrl>(c.id).ChangeValue(c.typed);
    Item<wxTextCtrl>(res::IDC_AO1_OUTPUT_LOW).ChangeValue("5");
    // The fixture's helper runs the exchange and checks that it stops with this prompt.
    ExpectExchangeRefused(c.prompt);
    // The output ranges come last and were not taken; a refused hold keeps
    // its member.
    EXPECT_EQ(page->ao1OutputLow, 4.0f);
    EXPECT_EQ(page->ao1HoldTime, 7);
    EXPECT_EQ(page->ao2HoldTime, 7);
  }
}

TEST_F(AnalogOutputsPage, FailModeRadiosSetTheModeAndTheHoldEdit) {
  for (const OutputIds& output : kOutputs) {
    // The order switches the hold edit on, off, on and off again before ending on 2, so both
    // directions of the change are seen for each output.
    for (const BYTE mode : {3, 0, 4, 1, 2}) {
      SCOPED_TRACE(testing::Message() << output.firstRadio << " mode " << int{mode});
      Click(output.firstRadio + mode);
      EXPECT_EQ(page->*output.failMode, mode);
      EXPECT_EQ(MarkedFailMode(output), std::vector<int>{output.firstRadio + mode});
      // The test does not call UpdateControls here; the click alone has to bring the hold edit
      // into line with the mode.
      EXPECT_EQ(Enabled(output.hold), mode == 3 || mode == 4);
    }
  }
  EXPECT_EQ(page->ao1FailMode, 2);
  EXPECT_EQ(page->ao2FailMode, 2);
  EXPECT_TRUE(dialogs.Records().empty());
}

// Choosing a source has to reach the document at once, and a scaled variable also has to bring one
// notice about scaling.
TEST_F(AnalogOutputsPage, SourceChoiceNoticesScaledVariablesAndUpdatesTheDocument) {
  for (const OutputIds& output : kOutputs) {
    // The source values are consecutive and equal the list's indexes, so the counter serves both
    // as the selection and as the value expected in the document.
    for (int source = VariableSource::PV; source <= VariableSource::CustomCurveVariable; ++source) {
      SCOPED_TRACE(testing::Message() << output.list << " source " << source);
      const bool scaled = source >= VariableSource::ScaledPV && source <= VariableSource::ScaledQV;
      dialogs.Clear();
      sounds.Clear();
      if (scaled) dialogs.Expect(Answer::Button(IDOK));
      // An edit that has nothing to do with the list gets a new number for each source. Finding it
      // in the document below shows that a selection takes over the page's edits and not just the
      // source.
      Item<wxTextCtrl>(res::IDC_AO1_SOURCE_HIGH).ChangeValue(std::to_string(100 + source));
      Select(output.list, source);
      EXPECT_EQ(document.*output.documentSource, source);
      EXPECT_EQ(document.ao1SourceHigh, 100.0f + source);
      ASSERT_EQ(dialogs.Records().size(), scaled ? 1u : 0u);
      // The notice comes without the error sound, unlike the output range message.
      EXPECT_TRUE(sounds.Played().empty());
      if (!scaled) continue;
      ExpectScalingNotice(dialogs.Records()[0]);
    }
  }
}

TEST_F(AnalogOutputsPage, HoldEditsTakeDigitsOnlyAsTyped) {
  for (const OutputIds& output : kOutputs) {
    SCOPED_TRACE(output.hold);
    // Mode 3 uses the hold time, which enables the edit so that it can receive keys.
    page->*output.failMode = 3;
    page->UpdateControls();
    Item<wxTextCtrl>(output.hold).ChangeValue("");
    // The letter, the sign, the point and the blank are dropped as they are typed, leaving 125.
    Type(output.hold, "1a-2. 5");
    EXPECT_EQ(Text(output.hold), "125");
    // Editing keys must pass the digit filter: Backspace turns 125 into 12, Left puts the caret
    // before the 2, and the 7 goes in there, giving 172.
    Press(output.hold, WXK_BACK);
    Press(output.hold, WXK_LEFT);
    Type(output.hold, "7");
    EXPECT_EQ(Text(output.hold), "172");
  }
}

// Leaving the edit runs the exchange first and then checks the number against 0.0 to 21.6, both
// ends included. A number out of range is reported but kept, whereas a text without a number is
// replaced by the default.
TEST_F(AnalogOutputsPage, LeavingAnOutputRangeEditChecksItsRange) {
  struct Case {
    const char* typed;
    bool box;          // the range message on leaving
    float value;       // what the member holds after
    const char* shown;
  };
  const Case cases[] = {
      {"21.6", false, 21.6f, "21.60"}, {"0", false, 0.0f, "0.00"},  {"4", false, 4.0f, "4.00"},
      {"21.7", true, 21.7f, "21.70"},  {"-0.1", true, -0.1f, "-0.10"},
  };
  for (const RangeRow& row : kRanges) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << row.id << " '" << c.typed << "'");
      // Earlier cases leave 21.7 or -0.1 behind. Resetting all six members means that a box can
      // only come from the edit under test.
      for (const RangeRow& each : kRanges) page->*each.member = 7.0f;
      ASSERT_TRUE(page->UpdateData(false));
      // A case with a box ends with the focus in the row's own edit, so each case starts from
      // another control to keep the focus checks meaningful.
      Item<wxTextCtrl>(res::IDC_AO1_SOURCE_LOW).SetFocus();
      Item<wxTextCtrl>(row.id).ChangeValue(c.typed);
      dialogs.Clear();
      sounds.Clear();
      if (c.box) dialogs.Expect(Answer::Button(IDOK));
      Leave(row.id, res::IDC_AO1_SOURCE_LOW);
      EXPECT_EQ(page->*row.member, c.value);
      // The value is kept for the user to mend.
      EXPECT_EQ(Text(row.id), c.shown);
      if (!c.box) {
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_TRUE(sounds.Played().empty());
        // Without a box the focus stays where the user moved it; with one it goes back to the edit
        // that needs correcting.
        EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_AO1_SOURCE_LOW));
        continue;
      }
      ASSERT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(dialogs.Records()[0].message, kRangeMessage);
      EXPECT_EQ(dialogs.Records()[0].caption, "Error");
      EXPECT_EQ(dialogs.Records()[0].boxType, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(row.id));
    }
  }
}

// A text without a number gets the exchange's box and its default, which is
// in range: no second box.
TEST_F(AnalogOutputsPage, LeavingAnOutputRangeEditWithNoNumberShowsItsDefault) {
  for (const RangeRow& row : kRanges) {
    SCOPED_TRACE(row.id);
    ASSERT_TRUE(page->UpdateData(false));
    Item<wxTextCtrl>(row.id).ChangeValue("abc");
    dialogs.Clear();
    sounds.Clear();
    // One answer is queued and one record is expected: after the exchange has put in 4.0 or 20.0,
    // the range check on leaving finds nothing to report.
    dialogs.Expect(Answer::Button(IDOK));
    Leave(row.id, res::IDC_AO1_SOURCE_LOW);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].message, kRangeMessage);
    EXPECT_EQ(page->*row.member, row.low ? 4.0f : 20.0f);
    EXPECT_EQ(Text(row.id), row.low ? "4.00" : "20.00");
    EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(row.id));
  }
}

// A hold time outside 1 to 60 is replaced by 1 with a warning, unlike an output range, whose
// number is kept.
TEST_F(AnalogOutputsPage, LeavingAHoldEditChecksItsOwnOutput) {
  const struct {
    const char* typed;
    // The value after leaving. 60 stays and 61 becomes 1; 255 is small enough for the exchange's
    // byte limit and is stopped only by this check.
    int held;
  } cases[] = {{"0", 1}, {"1", 1}, {"60", 60}, {"61", 1}, {"255", 1}};
  for (std::size_t output = 0; output < 3; ++output) {
    const OutputIds& ids = kOutputs[output];
    page->*ids.failMode = 3;
    page->UpdateControls();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "output " << output + 1 << " '" << c.typed << "'");
      page->ao1HoldTime = page->ao2HoldTime = page->ao3HoldTime = 30;
      ASSERT_TRUE(page->UpdateData(false));
      // Another output's duration out of range is not this edit's concern.
      const int other = kOutputs[(output + 1) % 3].hold;
      // Output 3 wraps round to output 1. If the check looked at every output, this 0 would bring
      // a box even for the typed 1 and 60.
      Item<wxTextCtrl>(other).ChangeValue("0");
      Item<wxTextCtrl>(ids.hold).ChangeValue(c.typed);
      // A box is expected exactly when the value is changed: "61" is held as 1, so there is one,
      // while "1" is held as 1, so there is none.
      const bool box = c.held != std::stoi(c.typed);
      dialogs.Clear();
      sounds.Clear();
      if (box) dialogs.Expect(Answer::Button(IDOK));
      Leave(ids.hold, res::IDC_AO1_SOURCE_LOW);
      EXPECT_EQ(page->*AnalogOutputsHold(output), c.held);
      EXPECT_EQ(Text(ids.hold), std::to_string(c.held));
      // The hold warning makes no error sound, even in the cases with a box.
      EXPECT_TRUE(sounds.Played().empty());
      if (!box) {
        EXPECT_TRUE(dialogs.Records().empty());
        EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(res::IDC_AO1_SOURCE_LOW));
        continue;
      }
      ASSERT_EQ(dialogs.Records().size(), 1u);
      EXPECT_EQ(dialogs.Records()[0].message, "Output hold duration out of range (1 to 60 seconds)");
      EXPECT_EQ(dialogs.Records()[0].caption, "Warning");
      EXPECT_EQ(dialogs.Records()[0].boxType, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(ids.hold));
    }
  }
}

// The buttons start the view's operations and leave the rest to them.
using AnalogOutputsPageButtons = guitest::HostedPageFixture<CPageAnalogOutputs>;

// The host records the operations asked of it. The buttons are clicked while a download is marked
// as running and while an edit holds no number; the call still has to go out, which leaves checks
// of that kind to the operation.
TEST_F(AnalogOutputsPageButtons, QuickSetButtonsStartTheirOutputsOperation) {
  // With three outputs the quick set buttons of outputs 2 and 3 are enabled and can be clicked.
  host->modelByte = 0x11;
  host->operationState = Downloading;
  page->UpdateControls();
  Edit(res::IDC_AO1_SOURCE_LOW).ChangeValue("abc");
  const struct {
    int button;
    const char* operation;
  } cases[] = {{res::IDC_AO1_QUICK_SET, "QuickSetAO1"},
               {res::IDC_AO2_QUICK_SET, "QuickSetAO2"},
               {res::IDC_AO3_QUICK_SET, "QuickSetAO3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    host->calls.clear();
    Click(c.button);
    EXPECT_EQ(host->calls, std::vector<std::string>{c.operation});
  }
  // No "Enter a number." for the text abc: the button does not run the page's exchange before its
  // call.
  EXPECT_TRUE(dialogs.Records().empty());
}

// One step of the user's in the trimming dialog: a text into an edit, or a
// click (no text).
struct TrimStep {
  int id;
  // Null means a click. An empty string would still be typed, as an empty text.
  const char* typed = nullptr;
};

struct TrimCase {
  const char* what;
  int channel;
  std::vector<TrimStep> steps;
  std::vector<std::string> calls;    // what the view was asked, in order
  std::vector<std::string> boxes;    // the boxes' texts, in order
  // The dialog's state just before it closes: 4 after a fix at the low point, 3 after the upper
  // point, 5 after a fix at a typed current, and 0 when no fix holds.
  int trimState;
  bool errorSound = false;
};

// Each case opens the dialog with its output's Trim button, plays the steps inside it and compares
// what the host recorded. The record mixes values being set and operations being called, so it
// also fixes their order: a value must be in place before the operation that uses it.
TEST_F(AnalogOutputsPageButtons, TrimmingDialogDrivesTheOutputOperations) {
  constexpr int kTrimButtons[] = {res::IDC_AO1_TRIM, res::IDC_AO2_TRIM, res::IDC_AO3_TRIM};
  constexpr const char* kMustFix = "You must fix the output current first";
  // Expected for 20.5, which the edit accepts because its limit is 21, but which is above the 20
  // allowed for a fix. 21.5 never gets that far: the exchange refuses it with its own prompt.
  constexpr const char* kUnable = "Unable to fix output at current specified";
  // The mode command depends on both the output and the kind of fix: output 1 uses 4 at the low
  // point, 5 at the upper point and 6 at a typed current, while output 3 uses 15 and 16 for the
  // last two. The value 19.97 goes through std::to_string as a float because its nearest float
  // prints as 19.969999.
  const TrimCase cases[] = {
      {"trim before a fix", 2, {{res::IDC_MEASURED_CURRENT, "4.02"}, {res::IDC_TRIM}}, {}, {kMustFix}, 0},
      {"fix at the low point, then trim",
       2,
       {{res::IDC_FIX_LOW_POINT}, {res::IDC_MEASURED_CURRENT, "4.02"}, {res::IDC_TRIM}},
       {"modeCommand=9", "SetMode", "aoChannel=2", "trimValue=4.020000", "TrimAO"},
       {},
       4},
      {"fix at the upper point, then trim",
       3,
       {{res::IDC_FIX_UPPER_POINT}, {res::IDC_MEASURED_CURRENT, "19.97"}, {res::IDC_TRIM}},
       {"modeCommand=15", "SetMode", "aoChannel=3", "trimValue=" + std::to_string(19.97f), "TrimAO"},
       {},
       3},
      {"low and upper point of output 1", 1, {{res::IDC_FIX_LOW_POINT}, {res::IDC_FIX_UPPER_POINT}},
       {"modeCommand=4", "SetMode", "modeCommand=5", "SetMode"}, {}, 3},
      {"the current before the command that fixes at it",
       3,
       {{res::IDC_FIX_CURRENT, "20"}, {res::IDC_FIX_OUTPUT}},
       {"fixValue=20.000000", "aoChannel=3", "FixAO", "modeCommand=16", "SetMode"},
       {},
       5},
      {"fix at 0 on output 1, then trim",
       1,
       {{res::IDC_FIX_CURRENT, "0"}, {res::IDC_FIX_OUTPUT}, {res::IDC_MEASURED_CURRENT, "0.01"}, {res::IDC_TRIM}},
       {"fixValue=0.000000", "aoChannel=1", "FixAO", "modeCommand=6", "SetMode", "aoChannel=1", "trimValue=0.010000",
        "TrimAO"},
       {},
       5},
      {"a current above 20", 2, {{res::IDC_FIX_CURRENT, "20.5"}, {res::IDC_FIX_OUTPUT}}, {}, {kUnable}, 0, true},
      {"a current below 0", 2, {{res::IDC_FIX_CURRENT, "-0.5"}, {res::IDC_FIX_OUTPUT}}, {},
       {"Enter a number between 0 and 21."}, 0},
      {"unfix releases the output and trimming is refused again",
       2,
       {{res::IDC_FIX_LOW_POINT}, {res::IDC_UNFIX_OUTPUT}, {res::IDC_TRIM}},
       {"modeCommand=9", "SetMode", "modeCommand=0", "SetMode"},
       {kMustFix},
       0},
      {"the fix-current utility's unfix", 3,
       {{res::IDC_FIX_CURRENT, "12"}, {res::IDC_FIX_OUTPUT}, {res::IDC_UNFIX_OUTPUT_AT_CURRENT}},
       {"fixValue=12.000000", "aoChannel=3", "FixAO", "modeCommand=16", "SetMode", "modeCommand=0", "SetMode"}, {}, 0},
      {"reset leaves the fix as it is", 2, {{res::IDC_FIX_LOW_POINT}, {res::IDC_RESET_TRIM}},
       {"modeCommand=9", "SetMode", "aoChannel=2", "ResetTrim"}, {}, 4},
      // The framework's prompt, then nothing sent: the member still holds
      // what was there before.
      {"a measured current that is no number",
       2,
       {{res::IDC_FIX_LOW_POINT}, {res::IDC_MEASURED_CURRENT, "abc"}, {res::IDC_TRIM}},
       {"modeCommand=9", "SetMode"},
       {"Enter a number."},
       4},
      {"a fix current that is no number", 2, {{res::IDC_FIX_CURRENT, "abc"}, {res::IDC_FIX_OUTPUT}}, {},
       {"Enter a number."}, 0},
      {"a fix current above the edit's limit",
       2,
       {{res::IDC_FIX_CURRENT, "21.5"}, {res::IDC_FIX_OUTPUT}},
       {},
       {"Enter a number between 0 and 21."},
       0},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.what);
    host->modelByte = 0x11;
    page->UpdateControls();
    host->calls.clear();
    dialogs.Clear();
    sounds.Clear();
    // Neither start value is expected by a case, so the checks fail if the dialog never ran the
    // steps.
    int trimState = -1;
    int channel = 0;
    // Answers are used in the order in which windows open, so the dialog's own answer is queued
    // before those of the boxes that its steps bring up.
    dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
      // A cast to a reference throws if another dialog opened, instead of giving a null pointer.
      auto& trim = dynamic_cast<CDialogAOTrim&>(dialog);
      channel = trim.channel;
      for (const TrimStep& step : c.steps) {
        if (step.typed == nullptr) {
          guitest::Click(dialog, step.id);
        } else {
          // Sends no event; the dialog takes the text when a later step clicks one of its buttons.
          dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(step.id)).ChangeValue(step.typed);
        }
      }
      trimState = trim.trimState;
      // The click on the Trim button returns only once the modal dialog has ended, so the steps
      // have to close it themselves.
      dialog.EndModal(wxID_CANCEL);
    }));
    for (std::size_t i = 0; i < c.boxes.size(); ++i) dialogs.Expect(Answer::Button(IDOK));
    Click(kTrimButtons[c.channel - 1]);
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(host->calls, c.calls);
    EXPECT_EQ(trimState, c.trimState);
    // Record 0 is the dialog and the boxes follow it, hence the offset of 1 here and in the loop
    // below.
    ASSERT_EQ(dialogs.Records().size(), 1 + c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) EXPECT_EQ(dialogs.Records()[1 + i].message, c.boxes[i]);
    EXPECT_EQ(sounds.Played(), c.errorSound ? std::vector<int>{platform::wx::kErrorSound} : std::vector<int>{});
  }
}

TEST_F(AnalogOutputsPageButtons, RefusedFixCurrentShowsFourMilliamps) {
  std::string shown;
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    auto& edit = dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_FIX_CURRENT));
    edit.ChangeValue("20.5");
    guitest::Click(dialog, res::IDC_FIX_OUTPUT);
    // Read after the click has returned, when the box has been answered and the dialog has
    // replaced the refused 20.5.
    shown = platform::wx::FromWx(edit.GetValue());
    dialog.EndModal(wxID_CANCEL);
  }));
  dialogs.Expect(Answer::Button(IDOK));
  Click(res::IDC_AO1_TRIM);
  EXPECT_EQ(shown, "4");
  ASSERT_EQ(dialogs.Records().size(), 2u);
  EXPECT_EQ(dialogs.Records()[1].caption, "Error");
  EXPECT_EQ(dialogs.Records()[1].boxType, MB_OK | MB_ICONEXCLAMATION);
}

// The dialog is built here without the page, so nothing gives it a channel. Opening it and both
// fixes are then reported, and no mode command reaches the host.
TEST_F(AnalogOutputsPageButtons, TrimmingDialogWithoutAChannelSendsNoFix) {
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    guitest::Click(dialog, res::IDC_FIX_LOW_POINT);
    guitest::Click(dialog, res::IDC_FIX_UPPER_POINT);
    dialog.EndModal(wxID_CANCEL);
  }));
  // One box on opening, one for each fix.
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  CDialogAOTrim dialog;
  // The host is attached so that any operation the dialog did start would be recorded.
  dialog.view = host;
  dialog.DoModal();
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(dialog.trimState, CDialogAOTrim::kNotFixed);
  std::vector<std::string> messages;
  for (const auto& record : dialogs.Records()) messages.push_back(record.message);
  // Counted by text because the records also include the dialog itself.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "No analog output channel specified"), 3);
  EXPECT_EQ(sounds.Played(), std::vector<int>(3, platform::wx::kErrorSound));
}

// Through the real view to the module: the current first, then the command
// that fixes output 2 at it.
using AnalogOutputsPageOnModule = guitest::ModulePageFixture<&CTEPConfigurationView::analogOutputsPage>;

// The same dialog as above, now followed down to the bytes: the simulated module's log has to show
// the current written before the command.
TEST_F(AnalogOutputsPageOnModule, FixingOutput2WritesTheCurrentThenTheCommand) {
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_FIX_CURRENT)).ChangeValue("12");
    guitest::Click(dialog, res::IDC_FIX_OUTPUT);
    dialog.EndModal(wxID_CANCEL);
  }));
  Click(res::IDC_AO2_TRIM);
  std::vector<guitest::Request> writes;
  for (const guitest::Request& write : guitest::Writes(*sim)) {
    // Other writes may accompany the fix, so only the two points whose order matters are kept.
    if (write.point == tep::point::kFixCurrent || write.point == tep::point::kCommand) writes.push_back(write);
  }
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].point, tep::point::kFixCurrent);
  // The current travels as the four bytes of its float.
  EXPECT_EQ(writes[0].data, veld::EncodeValue(veld::FloatBits(12.0f), 4));
  EXPECT_EQ(writes[1].point, tep::point::kCommand);
  // Command 11 fixes output 2 at the typed current, as 6 does for output 1 and 16 for output 3.
  EXPECT_EQ(writes[1].data, veld::Bytes{11});
  EXPECT_EQ(view->operationState, Idle);
  // The single record is the dialog itself, so the fix went through without a box.
  EXPECT_EQ(dialogs.Records().size(), 1u);
}

// With no module answering, a fix that did not reach the module leaves the
// output unfixed: Trim is refused after it, and a current the module did not
// take is followed by no command. Each failure is told once.
TEST_F(AnalogOutputsPageOnModule, AFixTheModuleDidNotTakeLeavesTheOutputUnfixed) {
  ModuleAway();
  int trimState = -1;
  dialogs.Expect(Answer::Run([&](wxDialog& dialog) {
    // Three clicks, three boxes: the fix at the upper point gets no answer, Trim is refused
    // because nothing is fixed, and the fix at 12 fails when its current is written.
    guitest::Click(dialog, res::IDC_FIX_UPPER_POINT);
    guitest::Click(dialog, res::IDC_TRIM);
    dynamic_cast<wxTextCtrl&>(*dialog.FindWindow(res::IDC_FIX_CURRENT)).ChangeValue("12");
    guitest::Click(dialog, res::IDC_FIX_OUTPUT);
    trimState = dynamic_cast<CDialogAOTrim&>(dialog).trimState;
    dialog.EndModal(wxID_CANCEL);
  }));
  dialogs.Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK)).Expect(Answer::Button(IDOK));
  Click(res::IDC_AO2_TRIM);

  EXPECT_EQ(trimState, CDialogAOTrim::kNotFixed);
  // The date stamp and the status of the fix; the current, with no command
  // after it.
  EXPECT_EQ(guitest::PointsOf(guitest::Requests(*sim)),
            (guitest::Points{tep::point::kProgrammedDate, tep::point::kDeviceType, tep::point::kFixCurrent}));
  std::vector<std::string> messages;
  // Starts at 1 to skip the dialog's own record.
  for (std::size_t i = 1; i < dialogs.Records().size(); ++i) messages.push_back(dialogs.Records()[i].message);
  EXPECT_EQ(messages, (std::vector<std::string>{"The TEP did not answer", "You must fix the output current first",
                                                "The TEP did not answer"}));
  // A failed operation must still bring the view back to Idle, or it would stay marked as busy.
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_EQ(ShownLed(), res::IDC_LED_RED);
}

TEST_F(AnalogOutputsPage, Screenshot) {
  page->ao1Source = VariableSource::PV;
  page->ao1SourceLow = 0.0f;
  page->ao1SourceHigh = 100.0f;
  page->ao1OutputLow = 4.0f;
  page->ao1OutputHigh = 20.0f;
  page->ao1FailMode = OutputFailMode::HoldLastThenHigh;
  page->ao1HoldTime = 10;
  page->ao1Current = 12.3456f;
  page->ao2Source = VariableSource::ScaledSV;
  page->ao2SourceHigh = 250.0f;
  page->ao2FailMode = OutputFailMode::Low;
  page->ao3Source = VariableSource::CustomCurveVariable;
  page->ao3FailMode = OutputFailMode::HoldLastThenLow;
  // Both calls are needed: UpdateControls marks the radios and enables the columns, while
  // UpdateData(false) fills in the edits and the lists.
  page->UpdateControls();
  page->UpdateData(false);
  // Checks only that the helper returned a result for the image; its contents are not compared
  // here.
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_analog_outputs").empty());
}

}  // namespace
