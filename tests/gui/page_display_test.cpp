// The Display page in the view's sheet: what applies for each source and the
// toggle, the decimal places with their up-down control, the source lists
// with their scaling notice, the labels and the data exchange.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "document/configuration_doc.h"
#include "device/point_map.h"
#include "pages/configuration_pages.h"
#include "resources/resource_ids.h"
#include "tests/gui/page_fixture.h"
#include "document/operation_state.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;

using DisplayPage = guitest::PageFixture<&CTEPConfigurationView::displayPage>;

// Each case writes the page's members, calls UpdateControls and reads the controls back. Display
// 1's label follows source 1 alone. Display 2's list and check box follow the toggle alone, while
// its label needs both the toggle and a source below the currents.
TEST_F(DisplayPage, SourcesAndToggleDecideWhatApplies) {
  struct Case {
    // -1 stands for no source chosen. It equals wxNOT_FOUND, so the list's GetSelection can be
    // compared with it directly, and a label stays enabled for it just as for a process variable.
    int source1;
    BOOL toggle;
    int source2;
    bool label1;
    bool display2;  // display 2's list and its "Use Custom Label"
    bool label2;
  };
  const Case cases[] = {
      {-1, 0, -1, true, false, false},
      {VariableSource::CustomCurveVariable, 0, VariableSource::PV, true, false, false},
      {VariableSource::Output1Current, 0, VariableSource::PV, false, false, false},
      {VariableSource::HartLoopCurrent, 1, VariableSource::Output3Current, false, true, false},
      {VariableSource::ScaledQV, 1, VariableSource::CustomCurveVariable, true, true, true},
      {VariableSource::Output2Current, 1, -1, false, true, true},
      // With the toggle clear display 2 takes nothing, whatever its source.
      {VariableSource::PV, 0, VariableSource::CustomCurveVariable, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source1 << " " << c.toggle << " " << c.source2);
    page->source1 = c.source1;
    page->toggleDisplays = c.toggle;
    page->source2 = c.source2;
    page->UpdateControls();
    // Enabled reads the control's own flag (IsThisEnabled), so a disabled page would not show up
    // in these results.
    EXPECT_EQ(Enabled(res::IDC_CUSTOM_LABEL1), c.label1);
    EXPECT_EQ(Enabled(res::IDC_DISPLAY2_SOURCE), c.display2);
    EXPECT_EQ(Enabled(res::IDC_USE_CUSTOM_LABEL2), c.display2);
    EXPECT_EQ(Enabled(res::IDC_CUSTOM_LABEL2), c.label2);
    EXPECT_TRUE(Enabled(res::IDC_DISPLAY1_SOURCE));
    EXPECT_TRUE(Enabled(res::IDC_USE_CUSTOM_LABEL1));
    // UpdateControls also shows the members.
    EXPECT_EQ(Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).GetSelection(), c.source1);
    EXPECT_EQ(Item<wxCheckBox>(res::IDC_TOGGLE_DISPLAYS).GetValue(), c.toggle != 0);
  }
}

TEST_F(DisplayPage, ToggleTakesThePageAndEnablesDisplayTwo) {
  // The toggle must start clear and be shown so, since each click below flips the box: the first
  // round expects it set, the second clear again. Source SV is one that allows a label, which lets
  // label 2 follow the toggle.
  page->toggleDisplays = 0;
  page->source2 = VariableSource::SV;
  page->UpdateControls();
  auto& toggle = Item<wxCheckBox>(res::IDC_TOGGLE_DISPLAYS);
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    // A label typed meanwhile is taken with the click.
    Item<wxTextCtrl>(res::IDC_CUSTOM_LABEL1).ChangeValue(on ? "KPA" : "BAR");
    // ChangeValue sends no text event, so the label can reach customLabel1 here only through the
    // exchange that the click's handler makes.
    Click(res::IDC_TOGGLE_DISPLAYS);
    EXPECT_EQ(toggle.GetValue(), on);
    EXPECT_EQ(page->toggleDisplays, on ? 1 : 0);
    EXPECT_EQ(page->customLabel1, on ? "KPA" : "BAR");
    EXPECT_EQ(Enabled(res::IDC_DISPLAY2_SOURCE), on);
    EXPECT_EQ(Enabled(res::IDC_USE_CUSTOM_LABEL2), on);
    EXPECT_EQ(Enabled(res::IDC_CUSTOM_LABEL2), on);
  }
  EXPECT_TRUE(dialogs.Records().empty());
}

// The stored byte is read as a signed char and limited from above to 4, which shows as "Auto". So
// 5 and 127 both become 4, whereas 128 reads as -128, is already below the limit and is shown as
// it is.
TEST_F(DisplayPage, DecimalPlacesFromTheDocument) {
  struct Case {
    BYTE stored;
    const char* text;
    signed char member;  // after the refresh
  };
  const Case cases[] = {
      {0, "0", 0},  {3, "3", 3},          {4, "Auto", 4},        {5, "Auto", 4},
      {127, "Auto", 4}, {128, "-128", -128}, {255, "-1", -1},
  };
  for (const Case& c : cases) {
    // Widened to int because a BYTE would be streamed as a character, not as a number; the
    // comparisons of signed char members below are widened for the same reason.
    SCOPED_TRACE(int{c.stored});
    document.decimalPlaces = c.stored;
    view->UpdateViewFromDocument();
    EXPECT_EQ(Text(res::IDC_DECIMAL_PLACES), c.text);
    EXPECT_EQ(int{page->decimalPlaces}, int{c.member});
  }
}

// A step adds or takes one and the result is held within 0 to 4. From 4 up it stays at 4, from 0
// down at 0. From -56 either direction gives a value still below zero (-55 or -57), which is
// brought to 0.
TEST_F(DisplayPage, SpinStepsTheDecimalPlacesWithinZeroToAuto) {
  struct Case {
    signed char start;
    bool up;
    signed char decimalPlaces;
    const char* text;
  };
  const Case cases[] = {
      {0, true, 1, "1"},   {1, false, 0, "0"},   {0, false, 0, "0"},  {3, true, 4, "Auto"},
      {4, true, 4, "Auto"}, {4, false, 3, "3"}, {-56, true, 0, "0"}, {-56, false, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.start} << (c.up ? " up" : " down"));
    page->decimalPlaces = c.start;
    page->UpdateControls();
    // Step also checks that the spin control refuses its own change and keeps its position, so the
    // count lives in page->decimalPlaces and not in the control.
    Step(res::IDC_DECIMAL_PLACES_SPIN, c.up);
    EXPECT_EQ(int{page->decimalPlaces}, int{c.decimalPlaces});
    EXPECT_EQ(Text(res::IDC_DECIMAL_PLACES), c.text);
  }
}

// The up-down control's arrow keys work in its buddy edit too; other keys
// go on to the edit.
TEST_F(DisplayPage, ArrowKeysInTheBuddyEditStepTheDecimalPlaces) {
  struct Case {
    int key;
    signed char decimalPlaces;  // from 2
    // What Press returns: false where the page used the key for a step, true where the key went on
    // to the edit.
    bool passedOn;
  };
  const Case cases[] = {
      {WXK_UP, 3, false},        {WXK_NUMPAD_UP, 3, false}, {WXK_DOWN, 1, false},
      {WXK_NUMPAD_DOWN, 1, false}, {WXK_TAB, 2, true},      {'5', 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Set back to 2 for each key so that steps do not add up. From 2 one step either way stays
    // among the plain digits, clear of 4 and its "Auto".
    page->decimalPlaces = 2;
    page->UpdateControls();
    EXPECT_EQ(Press(res::IDC_DECIMAL_PLACES, c.key), c.passedOn);
    EXPECT_EQ(int{page->decimalPlaces}, int{c.decimalPlaces});
    // std::to_string promotes the signed char to int, so 3 gives "3" and not the character with
    // code 3.
    EXPECT_EQ(Text(res::IDC_DECIMAL_PLACES), std::to_string(c.decimalPlaces));
  }
}

// Choosing a source in a list runs two things in order: the scaling notice, if the source is a
// scaled one, then the document taking the pages. The order is read from the recorded boxes, the
// notice at index 0 and the document's error last.
TEST_F(DisplayPage, ScaledSourceShowsTheNoticeBeforeTheDocumentTakesThePages) {
  struct Case {
    int list;
    int source;
    bool notice;
  };
  const Case cases[] = {
      {res::IDC_DISPLAY1_SOURCE, VariableSource::ScaledTV, true},
      {res::IDC_DISPLAY2_SOURCE, VariableSource::ScaledPV, true},
      {res::IDC_DISPLAY1_SOURCE, VariableSource::PV, false},
      {res::IDC_DISPLAY2_SOURCE, VariableSource::ScaledQV, true},
      {res::IDC_DISPLAY1_SOURCE, VariableSource::Output1Current, false},
      {res::IDC_DISPLAY2_SOURCE, VariableSource::HartLoopCurrent, false},
      {res::IDC_DISPLAY1_SOURCE, VariableSource::CustomCurveVariable, false},
  };
  page->source1 = VariableSource::SV;
  page->source2 = VariableSource::SV;
  // Display 2's list is disabled while the toggle is clear, and half of the cases below turn on
  // choosing from it.
  page->toggleDisplays = 1;
  page->UpdateControls();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.list << " " << c.source);
    // A time-out the document's checks correct: their box tells when the
    // document took the pages.
    view->hartPage->listenTimeout = 0;
    dialogs.Clear();
    // Answers are queued in the order the boxes come up, so the notice's goes first. The error's
    // is needed in every round, because the time-out is set to zero again each time.
    if (c.notice) dialogs.Expect(Answer::Button(IDOK));
    dialogs.Expect(Answer::Button(IDOK));
    Select(c.list, c.source);
    const auto& records = dialogs.Records();
    // Must be an ASSERT: the lines after it index into the records and would read past the end if
    // a box were missing.
    ASSERT_EQ(records.size(), c.notice ? 2u : 1u);
    if (c.notice) ExpectScalingNotice(records[0]);
    EXPECT_EQ(records.back().caption, "Error");
    const bool first = c.list == res::IDC_DISPLAY1_SOURCE;
    EXPECT_EQ(first ? page->source1 : page->source2, c.source);
    // Both displays share one value in the document, display 1 in the low four bits and display 2
    // above them. For example 0x52 would hold source 2 for display 1 and 5 for display 2.
    EXPECT_EQ(first ? document.displaySources & 0x0F : document.displaySources >> 4, c.source);
    // This leans on the numeric order of the sources: those that may carry a custom label lie
    // below Output1Current, the currents from it upwards.
    EXPECT_EQ(Enabled(first ? res::IDC_CUSTOM_LABEL1 : res::IDC_CUSTOM_LABEL2),
              c.source < VariableSource::Output1Current);
  }
}

// Covers both directions: UpdateControls carries the members to the controls, then
// UpdateData(true) carries changed controls back to the members.
TEST_F(DisplayPage, ExchangesLabelsSourcesFlagsAndPrecision) {
  page->customLabel1 = "DEGC";
  page->source1 = VariableSource::CustomCurveVariable;
  page->useCustomLabel1 = 1;
  page->toggleDisplays = 1;
  page->source2 = -1;
  page->customLabel2 = "";
  page->useCustomLabel2 = 0;
  page->decimalPlaces = 2;
  page->UpdateControls();
  EXPECT_EQ(Text(res::IDC_CUSTOM_LABEL1), "DEGC");
  EXPECT_EQ(Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).GetSelection(), VariableSource::CustomCurveVariable);
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_USE_CUSTOM_LABEL1).GetValue());
  EXPECT_TRUE(Item<wxCheckBox>(res::IDC_TOGGLE_DISPLAYS).GetValue());
  EXPECT_EQ(Item<wxChoice>(res::IDC_DISPLAY2_SOURCE).GetSelection(), wxNOT_FOUND);
  EXPECT_EQ(Text(res::IDC_CUSTOM_LABEL2), "");
  EXPECT_FALSE(Item<wxCheckBox>(res::IDC_USE_CUSTOM_LABEL2).GetValue());
  EXPECT_EQ(Text(res::IDC_DECIMAL_PLACES), "2");

  // None of these setters sends a command event, so no handler of the page runs and the members
  // keep their old values until UpdateData is called.
  Item<wxTextCtrl>(res::IDC_CUSTOM_LABEL1).ChangeValue("KPA");
  Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).SetSelection(VariableSource::Output2Current);
  Item<wxCheckBox>(res::IDC_USE_CUSTOM_LABEL1).SetValue(false);
  Item<wxChoice>(res::IDC_DISPLAY2_SOURCE).SetSelection(VariableSource::ScaledSV);
  Item<wxTextCtrl>(res::IDC_CUSTOM_LABEL2).ChangeValue("M3/H");
  Item<wxCheckBox>(res::IDC_USE_CUSTOM_LABEL2).SetValue(true);
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->customLabel1, "KPA");
  EXPECT_EQ(page->source1, VariableSource::Output2Current);
  EXPECT_EQ(page->useCustomLabel1, 0);
  // The toggle's box was not touched in between, so the exchange reads back the value shown
  // before.
  EXPECT_EQ(page->toggleDisplays, 1);
  EXPECT_EQ(page->source2, VariableSource::ScaledSV);
  EXPECT_EQ(page->customLabel2, "M3/H");
  EXPECT_EQ(page->useCustomLabel2, 1);
  // The exchange takes the edit's text into a string member of its own, apart from the numeric
  // decimalPlaces that the spin control steps.
  EXPECT_EQ(page->decimalPlacesText, "2");
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(DisplayPage, LabelsTakeFiveUpperCaseCharacters) {
  for (const int id : {res::IDC_CUSTOM_LABEL1, res::IDC_CUSTOM_LABEL2}) {
    SCOPED_TRACE(id);
    // With the toggle clear label 2 would be disabled, whatever its source.
    page->toggleDisplays = 1;
    page->UpdateControls();
    auto& edit = Item<wxTextCtrl>(id);
    // Emptied first, since characters already there would count towards the limit of five. Of
    // "psigage" the first five are taken and turned to upper case, giving "PSIGA"; the final "g"
    // and "e" are dropped.
    edit.ChangeValue("");
    // Typed one key after the other; the sixth is refused.
    guitest::Type(edit, "psigage");
    EXPECT_EQ(Text(id), "PSIGA");
    ASSERT_TRUE(page->UpdateData(true));
    EXPECT_EQ(id == res::IDC_CUSTOM_LABEL1 ? page->customLabel1 : page->customLabel2, "PSIGA");
  }
}

// The exchange runs in a fixed order and stops at the first entry refused, keeping what it took
// before. Label 1 comes ahead of both lists, so its refusal leaves both sources at PV. Label 2
// comes after them, so by then they already hold Output 1 Current and SV.
TEST_F(DisplayPage, LabelPastItsLimitStopsTheExchangeWithThePrompt) {
  struct Case {
    int edit;
    int source1;  // the members after the exchange
    int source2;
  };
  // The list shows Output 1 Current and SV: a label refused before a list
  // leaves the member it would have set.
  const Case cases[] = {
      {res::IDC_CUSTOM_LABEL1, VariableSource::PV, VariableSource::PV},
      {res::IDC_CUSTOM_LABEL2, VariableSource::Output1Current, VariableSource::SV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    page->customLabel1 = "A";
    page->customLabel2 = "B";
    page->source1 = VariableSource::PV;
    page->source2 = VariableSource::PV;
    page->toggleDisplays = 1;
    page->useCustomLabel2 = 0;
    page->UpdateControls();
    // The controls are made to differ from the members just shown, so that each member tells
    // whether the exchange got as far as its control.
    Item<wxCheckBox>(res::IDC_USE_CUSTOM_LABEL2).SetValue(true);
    Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).SetSelection(VariableSource::Output1Current);
    Item<wxChoice>(res::IDC_DISPLAY2_SOURCE).SetSelection(VariableSource::SV);
    auto& edit = Item<wxTextCtrl>(c.edit);
    // As if it got past the edit's limit: GTK would drop the whole text.
    edit.SetMaxLength(0);
    // Six characters, one more than the exchange allows.
    edit.ChangeValue("SIXSIX");
    ExpectExchangeRefused("Enter no more than 5 characters.");
    EXPECT_EQ(page->customLabel1, "A");
    EXPECT_EQ(page->customLabel2, "B");
    EXPECT_EQ(page->source1, c.source1);
    EXPECT_EQ(page->source2, c.source2);
    // The check box after the last label is never reached.
    EXPECT_EQ(page->useCustomLabel2, 0);
  }
}

TEST_F(DisplayPage, OnlyTheMonitorsDisableThePage) {
  struct Case {
    int state;
    bool enabled;
  };
  const Case cases[] = {
      {MonitoringVariables, false}, {Idle, true},      {MonitoringHart, false},  {Uploading, true},
      {SettingMode, true},          {StartUp, true},   {kOtherOperation, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    view->operationState = c.state;
    // UpdateControls reads the view's operation state anew, so a changed state has no effect on
    // the page before this call.
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), c.enabled);
    // IsEnabled also takes the parents into account, unlike the fixture's Enabled, so the list
    // reports disabled simply because its page is.
    EXPECT_EQ(page->FindWindow(res::IDC_DISPLAY1_SOURCE)->IsEnabled(), c.enabled);
  }
  // The last case leaves kOtherOperation in the view; the idle state it was opened with is put
  // back before the fixture tears it down.
  view->operationState = Idle;
}

// Sources are set through the members and not chosen in the lists, so the scaled one brings up no
// notice that would need an answer. Display 2 shows a current, which leaves its label disabled
// beside the enabled one of display 1, and 4 shows as "Auto".
TEST_F(DisplayPage, Screenshot) {
  page->source1 = VariableSource::ScaledPV;
  page->customLabel1 = "KPA";
  page->useCustomLabel1 = 1;
  page->toggleDisplays = 1;
  page->source2 = VariableSource::Output1Current;
  page->decimalPlaces = 4;
  page->UpdateControls();
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_display").empty());
}

// The page's buttons and commands start the view's operations. Quick Set
// leaves the entries to the view; the label command and the hidden Test take
// them first, and an entry refused there starts nothing.
using DisplayPageButtons = guitest::HostedPageFixture<CPageDisplay>;

TEST_F(DisplayPageButtons, EachStartsItsOperation) {
  Edit(res::IDC_CUSTOM_LABEL1).ChangeValue("FLOW");
  Click(res::IDC_DISPLAY_QUICK_SET);
  // The whole list is compared, so this also proves that the page did not ask the host to update
  // the document first.
  EXPECT_EQ(host->calls, std::vector<std::string>{"QuickSetDisplay"});
  // Five spaces are what the member held before the click: the typed "FLOW" is still in the edit
  // and has not been taken.
  EXPECT_EQ(page->customLabel1, "     ");

  struct Case {
    wxEventType type;
    int id;
    const char* operation;
  };
  const Case cases[] = {
      {wxEVT_MENU, res::IDC_QUICK_SET_CUSTOM_LABEL, "QuickSetCustomLabel"},
      {wxEVT_BUTTON, res::IDC_QUICK_SET_CUSTOM_LABEL, "QuickSetCustomLabel"},
      {wxEVT_BUTTON, res::IDC_TEST_DISPLAY, "TestDisplay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Blanked again so that "FLOW" found afterwards was taken in this round.
    page->customLabel1 = "     ";
    Edit(res::IDC_CUSTOM_LABEL1).ChangeValue("FLOW");
    host->calls.clear();
    // Sent as an event and not clicked, because the label command also arrives from a menu and the
    // Test button is hidden.
    Send(c.type, c.id);
    EXPECT_EQ(host->calls, std::vector<std::string>{c.operation});
    EXPECT_EQ(page->customLabel1, "FLOW");

    // A character the module's texts have no byte for.
    Edit(res::IDC_CUSTOM_LABEL1).ChangeValue(wxString::FromUTF8("\xD0\x96"));
    host->calls.clear();
    dialogs.Expect(Answer::Button(IDOK));
    Send(c.type, c.id);
    EXPECT_TRUE(host->calls.empty());
    ASSERT_FALSE(dialogs.Records().empty());
    // The recorder is not cleared between rounds, so the latest box is the last record.
    EXPECT_EQ(dialogs.Records().back().message, "Enter only Western European characters.");
    // The refused character leaves the member at the value taken by the first half of the round.
    EXPECT_EQ(page->customLabel1, "FLOW");
  }
  EXPECT_FALSE(page->FindWindow(res::IDC_TEST_DISPLAY)->IsShown());
}

// Quick Set through the real view: the label typed on the page reaches the
// module.
using DisplayPageOnModule = guitest::ModulePageFixture<&CTEPConfigurationView::displayPage>;

TEST_F(DisplayPageOnModule, QuickSetSendsTheLabelTyped) {
  Edit(res::IDC_CUSTOM_LABEL1).ChangeValue("FLOW");
  Click(res::IDC_DISPLAY_QUICK_SET);
  // Exactly one write is expected, since the fixture empties the module's log after opening. The
  // four letters go out padded with a space to the label's five bytes.
  EXPECT_EQ(guitest::WritesOf(*sim, tep::point::kCustomLabel1),
            std::vector<veld::Bytes>{(veld::Bytes{'F', 'L', 'O', 'W', ' '})});
  // By the time the click returns the operation has run to its end and the view is idle again.
  EXPECT_EQ(view->operationState, Idle);
  EXPECT_TRUE(dialogs.Records().empty());
}

}  // namespace
