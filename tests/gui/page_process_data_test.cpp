// The Scaling page in the view's sheet: which range edits the document's
// source selectors open, the page's state while monitoring, and its data
// exchange.
#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "tests/gui/page_fixture.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

// The range edits of each variable: zero, full, scaled zero, scaled full.
constexpr std::array<std::array<int, 4>, 4> kGroups = {{
    {res::IDC_PV_ZERO, res::IDC_PV_FULL, res::IDC_SCALED_PV_ZERO, res::IDC_SCALED_PV_FULL},
    {res::IDC_SV_ZERO, res::IDC_SV_FULL, res::IDC_SCALED_SV_ZERO, res::IDC_SCALED_SV_FULL},
    {res::IDC_TV_ZERO, res::IDC_TV_FULL, res::IDC_SCALED_TV_ZERO, res::IDC_SCALED_TV_FULL},
    {res::IDC_QV_ZERO, res::IDC_QV_FULL, res::IDC_SCALED_QV_ZERO, res::IDC_SCALED_QV_FULL},
}};
// These eight edits are only shown, never opened or closed by a selector. The first test expects
// them enabled in each of its cases, whatever happens to the range edits beside them.
constexpr int kValueEdits[] = {
    res::IDC_PV_VALUE, res::IDC_SCALED_PV_VALUE, res::IDC_SV_VALUE, res::IDC_SCALED_SV_VALUE,
    res::IDC_TV_VALUE, res::IDC_SCALED_TV_VALUE, res::IDC_QV_VALUE, res::IDC_SCALED_QV_VALUE,
};
// The bit of a group is its row in kGroups, since OpenGroups sets 1u << row: row 2 holds the TV
// edits and 1u << 2 is 4, TvGroup. Reordering kGroups means renumbering these values.
enum Group : unsigned { None = 0, PvGroup = 1, SvGroup = 2, TvGroup = 4, QvGroup = 8 };

// Ties an edit to the page member it is exchanged with. The pointer to member lets one loop run
// through the ranges with page->*field.member, instead of one block of checks per edit.
struct RangeField {
  int edit;
  float ProcessDataPageValues::*member;
};
// The position in this table picks the test value of an edit, by i modulo the number of values.
// With eight values, IDC_TV_ZERO at index 8 gets the first value again. The order is free
// otherwise, but each edit has to stand beside its own member.
constexpr RangeField kRanges[] = {
    {res::IDC_PV_ZERO, &ProcessDataPageValues::pvZero},
    {res::IDC_PV_FULL, &ProcessDataPageValues::pvFull},
    {res::IDC_SCALED_PV_ZERO, &ProcessDataPageValues::scaledPvZero},
    {res::IDC_SCALED_PV_FULL, &ProcessDataPageValues::scaledPvFull},
    {res::IDC_SV_ZERO, &ProcessDataPageValues::svZero},
    {res::IDC_SV_FULL, &ProcessDataPageValues::svFull},
    {res::IDC_SCALED_SV_ZERO, &ProcessDataPageValues::scaledSvZero},
    {res::IDC_SCALED_SV_FULL, &ProcessDataPageValues::scaledSvFull},
    {res::IDC_TV_ZERO, &ProcessDataPageValues::tvZero},
    {res::IDC_TV_FULL, &ProcessDataPageValues::tvFull},
    {res::IDC_SCALED_TV_ZERO, &ProcessDataPageValues::scaledTvZero},
    {res::IDC_SCALED_TV_FULL, &ProcessDataPageValues::scaledTvFull},
    {res::IDC_QV_ZERO, &ProcessDataPageValues::qvZero},
    {res::IDC_QV_FULL, &ProcessDataPageValues::qvFull},
    {res::IDC_SCALED_QV_ZERO, &ProcessDataPageValues::scaledQvZero},
    {res::IDC_SCALED_QV_FULL, &ProcessDataPageValues::scaledQvFull},
};

// The same pairing for the live values, which the page keeps as text and not as numbers.
struct TextField {
  int edit;
  std::string ProcessDataPageValues::*member;
};
constexpr TextField kValueTexts[] = {
    {res::IDC_PV_VALUE, &ProcessDataPageValues::pvValueText},
    {res::IDC_SCALED_PV_VALUE, &ProcessDataPageValues::scaledPvValueText},
    {res::IDC_SV_VALUE, &ProcessDataPageValues::svValueText},
    {res::IDC_SCALED_SV_VALUE, &ProcessDataPageValues::scaledSvValueText},
    {res::IDC_TV_VALUE, &ProcessDataPageValues::tvValueText},
    {res::IDC_SCALED_TV_VALUE, &ProcessDataPageValues::scaledTvValueText},
    {res::IDC_QV_VALUE, &ProcessDataPageValues::qvValueText},
    {res::IDC_SCALED_QV_VALUE, &ProcessDataPageValues::scaledQvValueText},
};

// The template argument is a pointer to a member of the view, so the page under test is the one
// inside the view's sheet. The tests therefore share one document, view and page, and can change
// the document and watch the page follow.
class ScalingPage : public guitest::PageFixture<&CTEPConfigurationView::processDataPage> {
 protected:
  wxTextCtrl& Edit(int id) const { return Item<wxTextCtrl>(id); }

  // The groups whose four range edits are all enabled; a group with some
  // enabled and some not fails the test.
  unsigned OpenGroups() const {
    // IsThisEnabled asks for the control's own flag and leaves its parents out, so the answer is
    // about the edits alone and does not change when the whole page is disabled.
    unsigned open = None;
    for (std::size_t group = 0; group < kGroups.size(); ++group) {
      int enabled = 0;
      for (const int edit : kGroups[group]) enabled += Edit(edit).IsThisEnabled() ? 1 : 0;
      EXPECT_TRUE(enabled == 0 || enabled == 4) << "group " << group;
      if (enabled == 4) open |= 1u << group;
    }
    return open;
  }

  // No selector of the document on a scaled variable.
  void PlainSources() {
    // Sets all seven selectors, because the tests reuse one document and a scaled source left by
    // an earlier case would open a group the next case does not expect.
    document.alarm1Source = VariableSource::PV;
    document.alarm2Source = VariableSource::QV;
    // One byte holds both displays: display 1 in the low four bits, display 2 in the high four.
    document.displaySources = VariableSource::SV | (VariableSource::TV << 4);
    // Bit 0x80 is the curve's enable flag, and the source code sits in the bits below it.
    document.curveControl = 0x80 | VariableSource::PV;
    document.ao1Source = VariableSource::PV;
    document.ao2Source = VariableSource::SV;
    document.ao3Source = VariableSource::CustomCurveVariable;
  }

};

TEST_F(ScalingPage, RangeEditsOpenWhileASelectorOfTheDocumentUsesTheirScaledVariable) {
  struct Case {
    const char* what;
    std::function<void(CTEPConfigurationDoc&)> select;
    unsigned open;
  };
  // Each case changes the plain document by one selector, except "several" and "other codes". The
  // expected groups thus name the selector that failed to count, or that counted for the wrong
  // variable.
  const Case cases[] = {
      {"no scaled source", [](CTEPConfigurationDoc&) {}, None},
      {"alarm 1", [](CTEPConfigurationDoc& d) { d.alarm1Source = VariableSource::ScaledPV; }, PvGroup},
      {"alarm 2", [](CTEPConfigurationDoc& d) { d.alarm2Source = VariableSource::ScaledQV; }, QvGroup},
      {"display 1", [](CTEPConfigurationDoc& d) { d.displaySources = VariableSource::ScaledSV; }, SvGroup},
      // Display 2 counts with "Toggle" off.
      {"display 2",
       [](CTEPConfigurationDoc& d) {
         d.displaySources = VariableSource::PV | (VariableSource::ScaledTV << 4);
         d.displayFlags = 0;
       },
       TvGroup},
      // The curve counts when disabled too.
      {"disabled curve", [](CTEPConfigurationDoc& d) { d.curveControl = VariableSource::ScaledPV; }, PvGroup},
      {"enabled curve", [](CTEPConfigurationDoc& d) { d.curveControl = 0x80 | VariableSource::ScaledQV; }, QvGroup},
      {"output 1", [](CTEPConfigurationDoc& d) { d.ao1Source = VariableSource::ScaledSV; }, SvGroup},
      {"output 2", [](CTEPConfigurationDoc& d) { d.ao2Source = VariableSource::ScaledTV; }, TvGroup},
      // Output 3 counts on a module without it.
      {"output 3", [](CTEPConfigurationDoc& d) { d.ao3Source = VariableSource::ScaledQV; }, QvGroup},
      {"several",
       [](CTEPConfigurationDoc& d) {
         d.alarm1Source = VariableSource::ScaledTV;
         d.ao3Source = VariableSource::ScaledPV;
         // Both displays show scaled SV. The group must come out open once, as with a single
         // selector: the result is a set of bits and not a count.
         d.displaySources = VariableSource::ScaledSV | (VariableSource::ScaledSV << 4);
       },
       PvGroup | SvGroup | TvGroup},
      {"other codes",
       [](CTEPConfigurationDoc& d) {
         // Codes that are not one of the four scaled variables open nothing, even in selectors
         // that can open a group with another code.
         d.alarm1Source = VariableSource::CustomCurveVariable;
         d.ao1Source = VariableSource::HartLoopCurrent;
         d.curveControl = 0x80 | 0x44;
       },
       None},
  };
  view->modelByte = 0x10;  // two outputs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlainSources();
    // The selection goes on top of the plain sources, so PlainSources has to run first. The page
    // takes notice of the document only at UpdateControls.
    c.select(document);
    page->UpdateControls();
    EXPECT_EQ(OpenGroups(), c.open);
    for (const int edit : kValueEdits) EXPECT_TRUE(Edit(edit).IsThisEnabled()) << edit;
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(ScalingPage, TakesNoInputWhileTheViewMonitors) {
  struct Case {
    int state;
    bool enabled;
  };
  // Idle comes again at the end to show that the page opens once more after monitoring, and not
  // only that it can be closed.
  for (const Case c : {Case{Idle, true}, Case{Downloading, true}, Case{MonitoringHart, false},
                       Case{MonitoringVariables, false}, Case{Idle, true}}) {
    SCOPED_TRACE(c.state);
    view->operationState = c.state;
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    // IsEnabled, unlike IsThisEnabled, counts the parents too. Disabling the page is therefore
    // enough to make its edits report disabled, without touching each of them.
    EXPECT_EQ(Edit(res::IDC_PV_VALUE).IsEnabled(), c.enabled);
  }
}

TEST_F(ScalingPage, ShowsTheLiveValuesTheViewFillsIn) {
  // The page takes no input in this state, yet the exchange has to work in it, as this is when
  // live values arrive.
  view->operationState = MonitoringVariables;
  int n = 0;
  // The texts run from "1.125" to "8.125". They all differ, so two edits swapped in the exchange
  // would show up.
  for (const TextField& field : kValueTexts) page->*field.member = std::to_string(++n) + ".125";
  page->UpdateControls();
  ASSERT_TRUE(page->UpdateData(false));
  n = 0;
  for (const TextField& field : kValueTexts) EXPECT_EQ(Text(field.edit), std::to_string(++n) + ".125") << field.edit;
  // Read-only, but exchanged both ways as they stand.
  Edit(res::IDC_SV_VALUE).ChangeValue("7.000");
  // UpdateData(true) moves the edits' text into the members, and UpdateData(false) moves the
  // members into the edits.
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->svValueText, "7.000");
}

TEST_F(ScalingPage, ExchangesTheRangesWithSixSignificantDigits) {
  struct Shown {
    float value;
    const char* text;
  };
  // The numbers cover both notations of a six digit format. 1234567 has seven digits, so it is
  // rounded and shown as 1.23457e+06, while 100 loses its trailing zeros and 0.1f hides its binary
  // error.
  const Shown shown[] = {{0.1f, "0.1"}, {100.0f, "100"}, {-2.5f, "-2.5"}, {1234567.0f, "1.23457e+06"},
                         {0.0f, "0"},   {21.6f, "21.6"}, {-0.001f, "-0.001"}, {1e-7f, "1e-07"}};
  for (std::size_t i = 0; i < std::size(kRanges); ++i) page->*kRanges[i].member = shown[i % std::size(shown)].value;
  ASSERT_TRUE(page->UpdateData(false));
  for (std::size_t i = 0; i < std::size(kRanges); ++i) {
    EXPECT_EQ(Text(kRanges[i].edit), shown[i % std::size(shown)].text) << kRanges[i].edit;
  }

  // Each edit into its own member.
  for (std::size_t i = 0; i < std::size(kRanges); ++i) Edit(kRanges[i].edit).ChangeValue(std::to_string(i) + ".5");
  ASSERT_TRUE(page->UpdateData(true));
  for (std::size_t i = 0; i < std::size(kRanges); ++i) {
    // The edit at index 3 was given "3.5". Numbers ending in .5 of this size are exact in a float,
    // so an exact comparison is right here.
    EXPECT_EQ(page->*kRanges[i].member, static_cast<float>(i) + 0.5f) << kRanges[i].edit;
  }

  // Text that is no number in any one of them: the prompt, and its member
  // keeps its value.
  for (const RangeField& field : kRanges) {
    SCOPED_TRACE(field.edit);
    // Writes valid text back into the edits first. Otherwise the "abc" of the previous turn would
    // still be there and could be the one refused.
    ASSERT_TRUE(page->UpdateData(false));
    const float before = page->*field.member;
    Edit(field.edit).ChangeValue("abc");
    ExpectExchangeRefused("Enter a number.");
    EXPECT_EQ(page->*field.member, before);
  }
}

TEST_F(ScalingPage, WhatItsClosedEditsShowIsTakenBackAndNoBigNumberIsTaken) {
  // Every range closed: the user cannot change what they show.
  PlainSources();
  page->UpdateControls();
  // The rest of the test is about edits the user cannot reach, so it stops here if one of the
  // groups is open.
  ASSERT_EQ(OpenGroups(), None);
  // At six digits the largest float is shown as 3.40282e+38, just below its true value of about
  // 3.4028235e38, so the text can still be read back into a float. The smallest denormal and
  // negative zero test the other end.
  const float extremes[] = {std::numeric_limits<float>::max(),        std::numeric_limits<float>::lowest(),
                            3.4e38f,                                  -3.4e38f,
                            std::numeric_limits<float>::denorm_min(), -0.0f};
  for (std::size_t i = 0; i < std::size(kRanges); ++i) page->*kRanges[i].member = extremes[i % std::size(extremes)];
  ASSERT_TRUE(page->UpdateData(false));
  // Shown, taken back, shown again: the same texts, and no prompt to leave.
  std::vector<std::string> shown;
  for (const RangeField& field : kRanges) shown.push_back(Text(field.edit));
  ASSERT_TRUE(page->UpdateData(true));
  ASSERT_TRUE(page->UpdateData(false));
  // The texts are compared and not the members, because a number shortened to six digits need not
  // come back as the same float. It only has to be shown the same way again.
  for (std::size_t i = 0; i < std::size(kRanges); ++i) EXPECT_EQ(Text(kRanges[i].edit), shown[i]);
  EXPECT_TRUE(dialogs.Records().empty());

  // Typed numbers no float can hold are refused; their members stay.
  document.ao1Source = VariableSource::ScaledPV;
  // Opens the PV ranges, since from here on the test stands for a user typing into them.
  page->UpdateControls();
  // 3.5e38 lies only just above the float limit and the other two far beyond it, on either side of
  // zero.
  for (const char* typed : {"1e40", "-1e39", "3.5e38"}) {
    SCOPED_TRACE(typed);
    page->pvZero = 1.5f;
    ASSERT_TRUE(page->UpdateData(false));
    Edit(res::IDC_PV_ZERO).ChangeValue(typed);
    ExpectExchangeRefused("Enter a number.");
    EXPECT_EQ(page->pvZero, 1.5f);
  }
}

TEST_F(ScalingPage, TheCurveRadiosOpenScaledRangesAtOnceAndPlainOnesAtTheNextUpdate) {
  PlainSources();
  view->UpdateViewFromDocument();
  CPageLinearisation* curvePage = view->linearisationPage;

  ShowPage(*curvePage);
  // The answer has to be waiting before the click, because the message box comes up while the
  // click is still being handled.
  dialogs.Expect(Answer::Button(IDOK));
  guitest::Click(*curvePage, res::IDC_CURVE_SOURCE_SCALED_QV);
  ShowPage(*page);
  EXPECT_EQ(OpenGroups(), QvGroup);

  // A plain source leaves the document, and so the QV ranges, as they were.
  ShowPage(*curvePage);
  // No answer is prepared for this click: a plain source asks nothing. The count of one record at
  // the end confirms it.
  guitest::Click(*curvePage, res::IDC_CURVE_SOURCE_QV);
  ShowPage(*page);
  EXPECT_EQ(OpenGroups(), QvGroup);
  // This carries the plain radio into the document. No selector then uses scaled QV, and the
  // ranges close without a further call from the test.
  view->UpdateDocumentFromView();
  EXPECT_EQ(OpenGroups(), None);
  EXPECT_EQ(dialogs.Records().size(), 1u);
}

TEST_F(ScalingPage, Screenshot) {
  PlainSources();
  document.alarm1Source = VariableSource::ScaledPV;
  document.ao2Source = VariableSource::ScaledTV;
  document.variableRanges = {4.0f, 20.0f, 0.0f, 100.0f, -40.0f, 85.0f, 0.0f, 1000.0f};
  document.scaledRanges = {0.0f, 100.0f, 0.0f, 100.0f, 0.0f, 1.5f, 0.0f, 100.0f};
  view->UpdateViewFromDocument();
  // The live texts are members of the page and no part of the document, so they are set after the
  // view was filled and need an UpdateData(false) of their own to be seen.
  page->pvValueText = "12.345";
  page->scaledPvValueText = "52.16";
  ASSERT_TRUE(page->UpdateData(false));
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_scaling").empty());
}

// The monitor command, which no control sends, starts the variable monitor
// and takes nothing of the page itself.
using ScalingPageCommands = guitest::HostedPageFixture<CPageProcessData>;

TEST_F(ScalingPageCommands, MonitorCommandStartsTheVariableMonitor) {
  // A command can arrive as a menu event or as a button event. Clearing the recorded calls in each
  // turn proves that either kind starts the monitor exactly once.
  for (const wxEventType type : {wxEventType(wxEVT_MENU), wxEventType(wxEVT_BUTTON)}) {
    host->calls.clear();
    // An exchange would refuse this text with a prompt. That no dialog is recorded shows that the
    // command leaves the edits alone.
    dynamic_cast<wxTextCtrl&>(*page->FindWindow(res::IDC_PV_ZERO)).ChangeValue("abc");
    Send(type, res::IDC_MONITOR_VARIABLES);
    EXPECT_EQ(host->calls, std::vector<std::string>{"MonitorVariables"});
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

}  // namespace
