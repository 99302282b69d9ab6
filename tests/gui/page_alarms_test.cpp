// The Alarms page in the view's sheet: its layout by relays, alarm types
// and monitoring, its data exchange with the delay edits' own exchange, the
// handlers that change the page, the checks made when an edit is left, the
// additional-status dialog its Edit buttons open, and its buttons reaching
// the module.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "device/point_map.h"
#include "document/configuration_doc.h"
#include "document/operation_state.h"
#include "pages/configuration_pages.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/wx_text.h"
#include "protocol/frame.h"
#include "resources/resource_ids.h"
#include "tests/gui/control_events.h"
#include "tests/gui/event_loop.h"
#include "tests/gui/page_fixture.h"
#include "tests/gui/sim_log.h"
#include "tests/gui/view_fixture.h"
#include "tools/tep-sim/sim_module.h"
#include "view/tep_configuration_view.h"

namespace {

using guitest::Answer;
using guitest::RequestsOf;

// The tests compare these texts whole with a box's message, so the line break is part of the
// match. The delay range 0-120 and the setting range -99999 to 99999 are the limits the checks on
// leaving an edit apply, both ends included.
constexpr const char* kDelayMessage = "Illegal alarm delay value\r\nMust be within 0-120 seconds";
constexpr const char* kTripPointMessage = "Illegal alarm trip point value\r\nMust be within -99999 to 99999";
constexpr const char* kDeadBandMessage = "Illegal alarm dead band value\r\nMust be within -99999 to 99999";
constexpr const char* kEnterNumber = "Enter a number.";

// An alarm mode byte carries its type in the low bits and High in bit 3, so the tests build modes
// by OR, such as kTrip | kHigh. The bits above them must survive a change of type.
constexpr BYTE kFieldDeviceFault = AlarmType::FieldDeviceFault;
constexpr BYTE kTrip = AlarmType::Trip;
constexpr BYTE kTepFault = AlarmType::TEPFault;
// A type value that matches none of the three radios, so a column with it has no type marked and
// keeps the layout it had.
constexpr BYTE kNoType = 3;
constexpr BYTE kHigh = AlarmMode::kHighAlarm;

// The controls of one column, as the page's layout treats them.
struct ColumnIds {
  // Enabled whenever the alarm has a relay, whatever its type. The type radios and the hidden
  // Latching box belong here too, so their enabling is checked even where showing is checked
  // elsewhere.
  std::vector<int> common;
  // Enabled only for a field-device fault alarm, but greyed rather than hidden for the other
  // types.
  std::vector<int> statusChecks;
  // Shown for a trip alarm and hidden for the other two types. When the alarm has no relay they
  // keep their last visibility and are only greyed.
  std::vector<int> tripControls;
  int tripFrame;
  int statusFrame;
  // Hidden in each layout tested here, unlike the trip and status frames.
  int wideFrame;
  // Shown only for a field-device fault alarm whose Additional Status is set. ExpectLayout checks
  // their visibility and not their enabling.
  std::vector<int> statusBitsEdit;
  std::vector<int> typeRadios;  // field-device fault, trip, TEP fault
  // High and Low are also listed in tripControls: there they are checked for showing and enabling,
  // here for which of the two is marked.
  int high;
  int low;
  int latching;
};

// The initialisers are positional, so their order must follow ColumnIds. Swapping two lists of the
// same type would still compile and would check the wrong rule on the wrong controls.
const ColumnIds kAlarm1{
    {res::IDC_ALARM1_GROUP, res::IDC_ALARM1_TYPE_FRAME, res::IDC_ALARM1_FIELD_DEVICE_FAULT, res::IDC_ALARM1_TRIP,
     res::IDC_ALARM1_TEP_FAULT, res::IDC_ALARM1_BOTTOM_FRAME, res::IDC_ALARM1_DELAY_LABEL, res::IDC_ALARM1_DELAY,
     res::IDC_ALARM1_FAIL_SAFE, res::IDC_ALARM1_LATCHING},
    {res::IDC_ALARM1_DEVICE_MALFUNCTION, res::IDC_ALARM1_CONFIG_CHANGED, res::IDC_ALARM1_COLD_START,
     res::IDC_ALARM1_ADDITIONAL_STATUS, res::IDC_ALARM1_OUTPUT_FIXED, res::IDC_ALARM1_PV_OUTPUT_SATURATED,
     res::IDC_ALARM1_NON_PV_OUT_OF_LIMITS, res::IDC_ALARM1_PV_OUT_OF_LIMITS},
    {res::IDC_ALARM1_SOURCE_LABEL, res::IDC_ALARM1_SOURCE, res::IDC_ALARM1_TRIP_POINT_LABEL, res::IDC_ALARM1_TRIP_POINT,
     res::IDC_ALARM1_DEAD_BAND_LABEL, res::IDC_ALARM1_DEAD_BAND, res::IDC_ALARM1_HIGH, res::IDC_ALARM1_LOW},
    res::IDC_ALARM1_TRIP_FRAME,
    res::IDC_ALARM1_STATUS_FRAME,
    res::IDC_ALARM1_WIDE_FRAME,
    {res::IDC_ALARM1_EDIT_STATUS_BITS, res::IDC_ALARM1_STATUS_BITS_LABEL},
    {res::IDC_ALARM1_FIELD_DEVICE_FAULT, res::IDC_ALARM1_TRIP, res::IDC_ALARM1_TEP_FAULT},
    res::IDC_ALARM1_HIGH,
    res::IDC_ALARM1_LOW,
    res::IDC_ALARM1_LATCHING,
};

// Mirrors kAlarm1 entry for entry, so that one ExpectLayout serves both columns.
const ColumnIds kAlarm2{
    {res::IDC_ALARM2_GROUP, res::IDC_ALARM2_TYPE_FRAME, res::IDC_ALARM2_FIELD_DEVICE_FAULT, res::IDC_ALARM2_TRIP,
     res::IDC_ALARM2_TEP_FAULT, res::IDC_ALARM2_BOTTOM_FRAME, res::IDC_ALARM2_DELAY_LABEL, res::IDC_ALARM2_DELAY,
     res::IDC_ALARM2_FAIL_SAFE, res::IDC_ALARM2_LATCHING},
    {res::IDC_ALARM2_DEVICE_MALFUNCTION, res::IDC_ALARM2_CONFIG_CHANGED, res::IDC_ALARM2_COLD_START,
     res::IDC_ALARM2_ADDITIONAL_STATUS, res::IDC_ALARM2_OUTPUT_FIXED, res::IDC_ALARM2_PV_OUTPUT_SATURATED,
     res::IDC_ALARM2_NON_PV_OUT_OF_LIMITS, res::IDC_ALARM2_PV_OUT_OF_LIMITS},
    {res::IDC_ALARM2_SOURCE_LABEL, res::IDC_ALARM2_SOURCE, res::IDC_ALARM2_TRIP_POINT_LABEL, res::IDC_ALARM2_TRIP_POINT,
     res::IDC_ALARM2_DEAD_BAND_LABEL, res::IDC_ALARM2_DEAD_BAND, res::IDC_ALARM2_HIGH, res::IDC_ALARM2_LOW},
    res::IDC_ALARM2_TRIP_FRAME,
    res::IDC_ALARM2_STATUS_FRAME,
    res::IDC_ALARM2_WIDE_FRAME,
    {res::IDC_ALARM2_EDIT_STATUS_BITS, res::IDC_ALARM2_STATUS_BITS_LABEL},
    {res::IDC_ALARM2_FIELD_DEVICE_FAULT, res::IDC_ALARM2_TRIP, res::IDC_ALARM2_TEP_FAULT},
    res::IDC_ALARM2_HIGH,
    res::IDC_ALARM2_LOW,
    res::IDC_ALARM2_LATCHING,
};

// How one column is laid out.
struct Layout {
  // False when the module gives this alarm no relay: Alarm 1 needs at least one, Alarm 2 needs
  // two.
  bool common;        // enabled
  bool statusChecks;  // enabled; always shown
  bool tripShown;     // trip controls and their frame
  // Kept apart from tripShown because the two can differ: an alarm without a relay that was laid
  // out as a trip alarm has its trip controls shown but disabled.
  bool tripEnabled;
  bool statusBitsEdit;  // the Edit button and its label shown
  // No control in typeRadios has the id 0, so 0 makes the check expect each of the three radios
  // unmarked.
  int typeRadio;        // the type radio marked, 0 for none
  bool high;            // High marked, else Low
};

// The fixture supplies the page, the view, the document and the logs of boxes and sounds. 0x20 is
// the same value the layout cases use for a module with two relays, so both columns can be
// enabled.
class AlarmsPage : public guitest::PageFixture<&CTEPConfigurationView::alarmsPage, 0x20> {
 protected:
  // `typed` into the edit, then the focus moves on from it to `next`, and
  // what the page does about it runs; the boxes meanwhile are answered OK.
  // Whatever held the focus gives it up before the typing, so that no other
  // edit's check comes in between.
  void EnterAndLeave(int edit, const std::string& typed, int next, int boxes) {
    Item<wxWindow>(next).SetFocus();
    // Leaving the previous edit may set off that edit's own check. It has to run here, before the
    // logs are cleared, or its box would be counted as the result of the edit under test.
    guitest::ProcessPendingAndIdle();
    dialogs.Clear();
    sounds.Clear();
    // The answers must be queued before the focus moves, since the boxes come up while Leave runs.
    for (int box = 0; box < boxes; ++box) dialogs.Expect(Answer::Button(IDOK));
    // ChangeValue sends no text event, so the page learns of the new text only when the edit is
    // left.
    Item<wxTextCtrl>(edit).ChangeValue(platform::wx::ToWx(typed));
    Leave(edit, next);
  }

  // Reads only the controls and never the page's members, so UpdateControls must have run since
  // the members were last changed. The id in each message tells which control of a list failed.
  void ExpectLayout(const ColumnIds& ids, const Layout& expected) const {
    for (const int id : ids.common) EXPECT_EQ(Enabled(id), expected.common) << "common " << id;
    for (const int id : ids.statusChecks) {
      EXPECT_EQ(Enabled(id), expected.statusChecks) << "status " << id;
      EXPECT_TRUE(Shown(id)) << "status " << id;
    }
    for (const int id : ids.tripControls) {
      EXPECT_EQ(Shown(id), expected.tripShown) << "trip " << id;
      // A hidden trip control is expected to be disabled as well. Hiding alone would not satisfy a
      // layout whose tripEnabled is false.
      EXPECT_EQ(Enabled(id), expected.tripEnabled) << "trip " << id;
    }
    EXPECT_EQ(Shown(ids.tripFrame), expected.tripShown);
    EXPECT_TRUE(Shown(ids.statusFrame));
    EXPECT_FALSE(Shown(ids.wideFrame));
    EXPECT_FALSE(Shown(ids.latching));
    for (const int id : ids.statusBitsEdit) EXPECT_EQ(Shown(id), expected.statusBitsEdit) << "edit " << id;
    for (const int id : ids.typeRadios) {
      // Compares each radio on its own, so a second marked radio fails just as a missing mark
      // does.
      EXPECT_EQ(Item<wxRadioButton>(id).GetValue(), id == expected.typeRadio) << "type radio " << id;
    }
    EXPECT_EQ(Item<wxRadioButton>(ids.high).GetValue(), expected.high);
    // Exactly one of High and Low has to be marked, even when the trip controls holding them are
    // hidden.
    EXPECT_EQ(Item<wxRadioButton>(ids.low).GetValue(), !expected.high);
  }
};

TEST_F(AlarmsPage, LayoutFollowsRelaysAndAlarmTypes) {
  // Every case starts from this layout, so what a case leaves alone shows:
  // Alarm 1 a field-device fault alarm with its Edit button, Alarm 2 a trip
  // alarm.
  const auto lay_out_start = [&] {
    // Setting the members alone changes nothing on screen. The UpdateControls call at the end
    // brings the controls into the starting layout, and the case's own call then works on top of
    // it.
    view->modelByte = 0x20;
    page->alarm1Mode = kFieldDeviceFault;
    page->alarm1AdditionalStatus = 1;
    page->alarm2Mode = kTrip;
    page->alarm2AdditionalStatus = 1;
    page->UpdateControls();
  };
  struct Case {
    const char* name;
    BYTE model;
    BYTE mode1;
    BOOL additional1;
    BYTE mode2;
    BOOL additional2;
    // Both buttons depend on there being any relay at all, not on the alarm types.
    bool buttons;  // Read and Quick Set enabled
    Layout alarm1;
    Layout alarm2;
  };
  const int fdf1 = res::IDC_ALARM1_FIELD_DEVICE_FAULT, trip1 = res::IDC_ALARM1_TRIP, tep1 = res::IDC_ALARM1_TEP_FAULT;
  const int fdf2 = res::IDC_ALARM2_FIELD_DEVICE_FAULT, trip2 = res::IDC_ALARM2_TRIP, tep2 = res::IDC_ALARM2_TEP_FAULT;
  // The relay count follows the high four bits of the model byte: 0x00 and 0x0F give none, 0x20
  // and 0x21 two, and 0x10, 0x30 and 0xF2 one. An alarm without a relay keeps the starting
  // visibility, but its radios still follow its mode: with 0x10 and a field-device fault mode,
  // Alarm 2 still shows its trip controls, greyed, while Field Device Fault is marked.
  const Case cases[] = {
      {"two relays: trip and field-device fault", 0x20, kTrip | kHigh, 0, kFieldDeviceFault, 0, true,
       {true, false, true, true, false, trip1, true}, {true, true, false, false, false, fdf2, false}},
      {"two relays: field-device fault with additional status and TEP fault", 0x21, kFieldDeviceFault, 1,
       kTepFault | kHigh, 1, true, {true, true, false, false, true, fdf1, false},
       {true, false, false, false, false, tep2, true}},
      {"two relays: TEP fault and trip", 0x20, kTepFault, 1, kTrip | kHigh, 1, true,
       {true, false, false, false, false, tep1, false}, {true, false, true, true, false, trip2, true}},
      {"two relays: type 3 marks no type and keeps the layout", 0x20, kNoType | kHigh, 0, kNoType, 0, true,
       {true, true, false, false, true, 0, true}, {true, false, true, true, false, 0, false}},
      {"no relay: all greyed, nothing hidden or shown", 0x00, kTrip, 0, kTepFault | kHigh, 0, false,
       {false, false, false, false, true, trip1, false}, {false, false, true, false, false, tep2, true}},
      {"no relay, whatever the output option", 0x0F, kFieldDeviceFault, 0, kFieldDeviceFault, 1, false,
       {false, false, false, false, true, fdf1, false}, {false, false, true, false, false, fdf2, false}},
      {"one relay: Alarm 2 greyed as it was laid out", 0x10, kTrip, 0, kFieldDeviceFault | kHigh, 1, true,
       {true, false, true, true, false, trip1, false}, {false, false, true, false, false, fdf2, true}},
      {"0x30 is one relay", 0x30, kTepFault, 0, kFieldDeviceFault, 1, true,
       {true, false, false, false, false, tep1, false}, {false, false, true, false, false, fdf2, false}},
      {"0xF2 is one relay", 0xF2, kFieldDeviceFault, 1, kTepFault, 0, true,
       {true, true, false, false, true, fdf1, false}, {false, false, true, false, false, tep2, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the layout left by the previous case would leak into the cases that keep what
    // was there, namely type 3 and the alarms without a relay.
    lay_out_start();
    view->modelByte = c.model;
    page->alarm1Mode = c.mode1;
    page->alarm1AdditionalStatus = c.additional1;
    page->alarm2Mode = c.mode2;
    page->alarm2AdditionalStatus = c.additional2;
    page->UpdateControls();
    // Even with no relay the page window stays enabled and its controls are greyed one by one.
    // Only monitoring disables the page as a whole.
    EXPECT_TRUE(page->IsEnabled());
    for (const int button : {res::IDC_ALARMS_READ, res::IDC_ALARMS_QUICK_SET}) {
      EXPECT_EQ(Enabled(button), c.buttons) << button;
      EXPECT_TRUE(Shown(button));
    }
    // Clear Alarms stays hidden whatever the model, so a click on it can only be simulated by
    // sending its command.
    EXPECT_FALSE(Shown(res::IDC_CLEAR_ALARMS));
    {
      SCOPED_TRACE("Alarm 1");
      ExpectLayout(kAlarm1, c.alarm1);
    }
    {
      SCOPED_TRACE("Alarm 2");
      ExpectLayout(kAlarm2, c.alarm2);
    }
  }
}

TEST_F(AlarmsPage, MonitoringDisablesThePage) {
  // Downloading and SettingAlarms are busy states too, yet they leave the page enabled, so the
  // rule is about the two monitoring states and not about being idle.
  for (const int state : {Idle, Downloading, MonitoringHart, MonitoringVariables, SettingAlarms}) {
    SCOPED_TRACE(state);
    view->operationState = state;
    // The page takes up a new operation state only when it is refreshed, so the state is set first
    // and UpdateControls called after it.
    page->UpdateControls();
    EXPECT_EQ(page->IsEnabled(), state != MonitoringHart && state != MonitoringVariables);
  }
}

using AlarmsPageFirstShown = guitest::ViewFixture;

TEST_F(AlarmsPageFirstShown, WhileMonitoringIsDisabledUntilTheMonitoringEnds) {
  OpenIdle();
  view->operationState = MonitoringVariables;
  // The monitoring state is set before the page is selected, so the page must pick it up on being
  // shown, with no explicit refresh from the test.
  view->propertySheet->SetSelection(static_cast<size_t>(view->propertySheet->FindPage(view->alarmsPage)));
  EXPECT_FALSE(view->alarmsPage->IsEnabled());
  // The end of monitoring refreshes the active page.
  view->operationState = Idle;
  view->UpdateViewFromDocument();
  EXPECT_TRUE(view->alarmsPage->IsEnabled());
}

TEST_F(AlarmsPage, EachMemberHasItsOwnControl) {
  // Pairs a check box with the member it exchanges. The member pointer lets one loop set and read
  // each member without naming it again.
  struct CheckRow {
    int id;
    BOOL AlarmsPageValues::*member;
  };
  const CheckRow checks[] = {
      {res::IDC_ALARM1_DEVICE_MALFUNCTION, &AlarmsPageValues::alarm1DeviceMalfunction},
      {res::IDC_ALARM1_FAIL_SAFE, &AlarmsPageValues::alarm1FailSafe},
      {res::IDC_ALARM1_CONFIG_CHANGED, &AlarmsPageValues::alarm1ConfigChanged},
      {res::IDC_ALARM1_COLD_START, &AlarmsPageValues::alarm1ColdStart},
      {res::IDC_ALARM1_ADDITIONAL_STATUS, &AlarmsPageValues::alarm1AdditionalStatus},
      {res::IDC_ALARM1_NON_PV_OUT_OF_LIMITS, &AlarmsPageValues::alarm1NonPvOutOfLimits},
      {res::IDC_ALARM1_PV_OUTPUT_SATURATED, &AlarmsPageValues::alarm1PvOutputSaturated},
      {res::IDC_ALARM1_PV_OUT_OF_LIMITS, &AlarmsPageValues::alarm1PvOutOfLimits},
      {res::IDC_ALARM1_LATCHING, &AlarmsPageValues::alarm1Latching},
      {res::IDC_ALARM1_OUTPUT_FIXED, &AlarmsPageValues::alarm1OutputFixed},
      {res::IDC_ALARM2_ADDITIONAL_STATUS, &AlarmsPageValues::alarm2AdditionalStatus},
      {res::IDC_ALARM2_COLD_START, &AlarmsPageValues::alarm2ColdStart},
      {res::IDC_ALARM2_CONFIG_CHANGED, &AlarmsPageValues::alarm2ConfigChanged},
      {res::IDC_ALARM2_DEVICE_MALFUNCTION, &AlarmsPageValues::alarm2DeviceMalfunction},
      {res::IDC_ALARM2_FAIL_SAFE, &AlarmsPageValues::alarm2FailSafe},
      {res::IDC_ALARM2_NON_PV_OUT_OF_LIMITS, &AlarmsPageValues::alarm2NonPvOutOfLimits},
      {res::IDC_ALARM2_PV_OUTPUT_SATURATED, &AlarmsPageValues::alarm2PvOutputSaturated},
      {res::IDC_ALARM2_PV_OUT_OF_LIMITS, &AlarmsPageValues::alarm2PvOutOfLimits},
      {res::IDC_ALARM2_LATCHING, &AlarmsPageValues::alarm2Latching},
      {res::IDC_ALARM2_OUTPUT_FIXED, &AlarmsPageValues::alarm2OutputFixed},
  };
  // One member set at a time: only its own box shows it, and only its own
  // box comes back into it.
  for (const CheckRow& set : checks) {
    // UpdateData(false) carries the members to the controls and UpdateData(true) carries the
    // controls back to the members. Each pass tests both directions with a single box ticked, so
    // two boxes swapped or bound to one member show up.
    SCOPED_TRACE(set.id);
    for (const CheckRow& row : checks) page->*row.member = row.id == set.id ? 1 : 0;
    ASSERT_TRUE(page->UpdateData(false));
    for (const CheckRow& row : checks) EXPECT_EQ(Item<wxCheckBox>(row.id).GetValue(), row.id == set.id) << row.id;
    // Every member is given the opposite of what its box shows. A member the exchange fails to
    // write back would therefore keep a wrong value and be caught below.
    for (const CheckRow& row : checks) page->*row.member = row.id == set.id ? 0 : 1;
    ASSERT_TRUE(page->UpdateData(true));
    for (const CheckRow& row : checks) EXPECT_EQ(page->*row.member, row.id == set.id ? 1 : 0) << row.id;
  }

  page->alarm1TripPoint = -99999.5f;
  page->alarm1Deadband = 0.125f;
  // Has seven significant digits, while the edit shows six: 1234567 comes out as 1.23457e+06. A
  // value such as -99999.5 has just six and is shown in full.
  page->alarm2TripPoint = 1234567.0f;
  page->alarm2Deadband = -2.5f;
  page->alarm1Source = VariableSource::ScaledTV;
  page->alarm2Source = VariableSource::CustomCurveVariable;
  page->alarm1Delay = 120;
  // Above the 120 seconds allowed, yet it is shown as it is and without a box. The exchange does
  // not apply the range; that is done when the edit is left.
  page->alarm2Delay = 255;
  ASSERT_TRUE(page->UpdateData(false));
  EXPECT_EQ(Text(res::IDC_ALARM1_TRIP_POINT), "-99999.5");
  EXPECT_EQ(Text(res::IDC_ALARM1_DEAD_BAND), "0.125");
  EXPECT_EQ(Text(res::IDC_ALARM2_TRIP_POINT), "1.23457e+06");
  EXPECT_EQ(Text(res::IDC_ALARM2_DEAD_BAND), "-2.5");
  EXPECT_EQ(Item<wxChoice>(res::IDC_ALARM1_SOURCE).GetStringSelection(), "Scaled TV");
  EXPECT_EQ(Item<wxChoice>(res::IDC_ALARM2_SOURCE).GetStringSelection(), "Custom Curve Variable");
  EXPECT_EQ(Text(res::IDC_ALARM1_DELAY), "120");
  EXPECT_EQ(Text(res::IDC_ALARM2_DELAY), "255");

  Item<wxTextCtrl>(res::IDC_ALARM1_TRIP_POINT).ChangeValue("99999");
  // The float edits take exponent notation and surrounding blanks: "1e2" is read as 100 and,
  // below, " 7 " as 7.
  Item<wxTextCtrl>(res::IDC_ALARM1_DEAD_BAND).ChangeValue("1e2");
  Item<wxTextCtrl>(res::IDC_ALARM2_TRIP_POINT).ChangeValue("-0.5");
  Item<wxTextCtrl>(res::IDC_ALARM2_DEAD_BAND).ChangeValue(" 7 ");
  // The list position is the source value itself, so position 0 reads back as PV and position 3 as
  // QV. SetSelection sends no event, so the page's handler for a choice does not run here.
  Item<wxChoice>(res::IDC_ALARM1_SOURCE).SetSelection(0);
  Item<wxChoice>(res::IDC_ALARM2_SOURCE).SetSelection(3);
  Item<wxTextCtrl>(res::IDC_ALARM1_DELAY).ChangeValue("0");
  Item<wxTextCtrl>(res::IDC_ALARM2_DELAY).ChangeValue("45");
  ASSERT_TRUE(page->UpdateData(true));
  EXPECT_EQ(page->alarm1TripPoint, 99999.0f);
  EXPECT_EQ(page->alarm1Deadband, 100.0f);
  EXPECT_EQ(page->alarm2TripPoint, -0.5f);
  EXPECT_EQ(page->alarm2Deadband, 7.0f);
  EXPECT_EQ(page->alarm1Source, VariableSource::PV);
  EXPECT_EQ(page->alarm2Source, VariableSource::QV);
  EXPECT_EQ(page->alarm1Delay, 0);
  EXPECT_EQ(page->alarm2Delay, 45);
  EXPECT_TRUE(dialogs.Records().empty());
}

// Unlike the delay edits, which replace bad text by 0 and carry on, a float edit that holds no
// number makes the whole exchange fail.
TEST_F(AlarmsPage, TripPointOrDeadBandThatIsNoNumberStopsTheExchange) {
  for (const int id : {res::IDC_ALARM1_TRIP_POINT, res::IDC_ALARM1_DEAD_BAND, res::IDC_ALARM2_TRIP_POINT,
                       res::IDC_ALARM2_DEAD_BAND}) {
    SCOPED_TRACE(id);
    page->alarm1Delay = 5;
    // Writes valid numbers into every edit again and so removes the "abc" of the previous round.
    // Only the edit under test is then at fault.
    ASSERT_TRUE(page->UpdateData(false));
    Item<wxTextCtrl>(id).ChangeValue("abc");
    // A valid delay that differs from the member's 5. If the exchange went on past the bad float,
    // the member would become 9.
    Item<wxTextCtrl>(res::IDC_ALARM1_DELAY).ChangeValue("9");
    ExpectExchangeRefused("Enter a number.");
    // The delays come after the floats and were not taken.
    EXPECT_EQ(page->alarm1Delay, 5);
  }
}

TEST_F(AlarmsPage, DelayEditsReadTheirNumberAsTyped) {
  struct Case {
    const char* typed;
    BYTE delay;
    bool refused;  // the delay's message, 0 and "0"
  };
  // Blanks and a sign may come first, and text after the digits is ignored, so " 12s" gives 12. A
  // number that does not fit a byte gives 255 and does not wrap: 300 is not taken as 44, nor -5 as
  // 251. Text without a leading number gives 0 with the message. 130 passes here because the limit
  // of 120 is not part of the exchange.
  const Case cases[] = {
      {"0", 0, false},     {"120", 120, false}, {"130", 130, false}, {"255", 255, false}, {" 12s", 12, false},
      {"+7", 7, false},    {"256", 255, false}, {"300", 255, false}, {"-5", 255, false},  {"s12", 0, true},
      {"abc", 0, true},    {"", 0, true},       {"-", 0, true},      {"99999999999999999999", 255, false},
  };
  const struct {
    int edit;
    BYTE AlarmsPageValues::*delay;
  } columns[] = {{res::IDC_ALARM1_DELAY, &AlarmsPageValues::alarm1Delay},
                 {res::IDC_ALARM2_DELAY, &AlarmsPageValues::alarm2Delay}};
  for (const auto& column : columns) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << column.edit << " '" << c.typed << "'");
      // No case expects 77, so a delay the exchange failed to write cannot pass for a result.
      page->*column.delay = 77;
      ASSERT_TRUE(page->UpdateData(false));
      Item<wxTextCtrl>(column.edit).ChangeValue(c.typed);
      // What follows the delay in the exchange is still taken.
      Item<wxTextCtrl>(res::IDC_ALARM2_DELAY).ChangeValue(column.edit == res::IDC_ALARM2_DELAY ? c.typed : "33");
      dialogs.Clear();
      sounds.Clear();
      if (c.refused) dialogs.Expect(Answer::Button(IDOK));
      // True even for refused text: the message is shown and 0 taken, but the exchange as a whole
      // succeeds.
      EXPECT_TRUE(page->UpdateData(true));
      EXPECT_EQ(page->*column.delay, c.delay);
      if (column.edit == res::IDC_ALARM1_DELAY) {
        EXPECT_EQ(page->alarm2Delay, 33);
      }
      ASSERT_EQ(dialogs.Records().size(), c.refused ? 1u : 0u);
      if (!c.refused) {
        EXPECT_TRUE(sounds.Played().empty());
        continue;
      }
      const guitest::DialogRecord& box = dialogs.Records()[0];
      EXPECT_EQ(box.message, kDelayMessage);
      EXPECT_EQ(box.caption, "Error");
      EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(sounds.Played(), std::vector<int>{platform::wx::kErrorSound});
      // The replacement 0 is written back into the edit at once, so the edit and the member agree
      // after the box, and the focus is put on that edit.
      EXPECT_EQ(Text(column.edit), "0");
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(column.edit));
    }
  }
}

TEST_F(AlarmsPage, TypeRadiosSetTheTypeAndLayOutTheColumn) {
  // Field-device fault with additional status: the Edit button in place of
  // the trip point; Trip brings the trip controls, and back again.
  page->alarm1Mode = kFieldDeviceFault | kHigh;
  page->alarm1AdditionalStatus = 1;
  page->alarm2Mode = kTepFault;
  page->UpdateControls();
  // UpdateControls marks the radios and arranges the columns, while UpdateData(false) fills the
  // edits, lists and check boxes from the members. Both are needed before the page matches its
  // members.
  page->UpdateData(false);
  ExpectLayout(kAlarm1, {true, true, false, false, true, res::IDC_ALARM1_FIELD_DEVICE_FAULT, true});

  Click(res::IDC_ALARM1_TRIP);
  // Only the type is replaced. High was set before the click and has to remain.
  EXPECT_EQ(page->alarm1Mode, kTrip | kHigh);
  ExpectLayout(kAlarm1, {true, false, true, true, false, res::IDC_ALARM1_TRIP, true});

  Click(res::IDC_ALARM1_FIELD_DEVICE_FAULT);
  EXPECT_EQ(page->alarm1Mode, kFieldDeviceFault | kHigh);
  ExpectLayout(kAlarm1, {true, true, false, false, true, res::IDC_ALARM1_FIELD_DEVICE_FAULT, true});

  // The other bits stay; Alarm 2 has radios of its own.
  page->alarm2Mode = 0xF0 | kFieldDeviceFault;
  // 0xF0 leaves bit 3 clear, so the column shows Low. After the click the four upper bits must
  // still be there: 0xF0 with TEP fault in place of field-device fault.
  page->UpdateControls();
  Click(res::IDC_ALARM2_TEP_FAULT);
  EXPECT_EQ(page->alarm2Mode, 0xF0 | kTepFault);
  // Alarm 1 still has the mode its own last click gave it, so Alarm 2's radio did not reach across
  // the columns.
  EXPECT_EQ(page->alarm1Mode, kFieldDeviceFault | kHigh);
  ExpectLayout(kAlarm2, {true, false, false, false, false, res::IDC_ALARM2_TEP_FAULT, false});
  Click(res::IDC_ALARM2_TRIP);
  EXPECT_EQ(page->alarm2Mode, 0xF0 | kTrip);
  ExpectLayout(kAlarm2, {true, false, true, true, false, res::IDC_ALARM2_TRIP, false});
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(AlarmsPage, HighAndLowSetBitThreeOnly) {
  page->alarm1Mode = kTrip | kHigh;
  page->alarm2Mode = kTrip;
  page->UpdateControls();
  // The clicks build on one another: each row gives both modes after its click, starting from
  // Alarm 1 High and Alarm 2 Low. The column that was not clicked must keep the mode of the row
  // before.
  const struct {
    int radio;
    BYTE mode1;
    BYTE mode2;
  } clicks[] = {
      {res::IDC_ALARM1_LOW, kTrip, kTrip},
      {res::IDC_ALARM2_HIGH, kTrip, kTrip | kHigh},
      {res::IDC_ALARM1_HIGH, kTrip | kHigh, kTrip | kHigh},
      {res::IDC_ALARM2_LOW, kTrip | kHigh, kTrip},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.radio);
    Click(click.radio);
    EXPECT_EQ(page->alarm1Mode, click.mode1);
    EXPECT_EQ(page->alarm2Mode, click.mode2);
  }
  // Neither refreshes the page: a type set meanwhile is not laid out.
  page->alarm1Mode = kTepFault | kHigh;
  // Going from High to Low clears bit 3 and leaves the TEP fault type in the member. The screen
  // still shows the trip layout, because this handler does not call for a new one; the next two
  // checks rest on that.
  Click(res::IDC_ALARM1_LOW);
  EXPECT_EQ(page->alarm1Mode, kTepFault);
  EXPECT_TRUE(Item<wxRadioButton>(res::IDC_ALARM1_TRIP).GetValue());
  EXPECT_TRUE(Shown(res::IDC_ALARM1_TRIP_POINT));
}

TEST_F(AlarmsPage, AdditionalStatusShowsTheEditButton) {
  page->alarm1Mode = kFieldDeviceFault;
  page->alarm2Mode = kFieldDeviceFault;
  page->alarm1AdditionalStatus = 0;
  page->alarm2AdditionalStatus = 0;
  page->UpdateControls();
  // Both boxes start unticked to match the members, which the loop needs because each click only
  // toggles its box.
  page->UpdateData(false);
  const struct {
    int check;
    const ColumnIds& ids;
    BOOL AlarmsPageValues::*member;
  } columns[] = {{res::IDC_ALARM1_ADDITIONAL_STATUS, kAlarm1, &AlarmsPageValues::alarm1AdditionalStatus},
                 {res::IDC_ALARM2_ADDITIONAL_STATUS, kAlarm2, &AlarmsPageValues::alarm2AdditionalStatus}};
  for (const auto& column : columns) {
    SCOPED_TRACE(column.check);
    // Each click flips the box, so the sequence ticks, clears and ticks it again. The handler
    // takes the box into the member and shows or hides the Edit button and its label in the same
    // step, with no call to UpdateControls from the test.
    for (const bool checked : {true, false, true}) {
      Click(column.check);
      EXPECT_EQ(page->*column.member, checked ? 1 : 0);
      for (const int id : column.ids.statusBitsEdit) EXPECT_EQ(Shown(id), checked);
    }
  }
  // Alarm 1 was left ticked by its own round. Its Edit button must still be there after the clicks
  // in Alarm 2's column.
  EXPECT_TRUE(Shown(res::IDC_ALARM1_EDIT_STATUS_BITS));
  EXPECT_TRUE(dialogs.Records().empty());
}

TEST_F(AlarmsPage, SourceChoiceNoticesScaledVariablesAndUpdatesTheDocument) {
  // Trip alarms, which show their source lists.
  page->alarm1Mode = kTrip;
  page->alarm2Mode = kTrip;
  page->UpdateControls();
  const struct {
    int list;
    BYTE CTEPConfigurationDoc::*field;
  } columns[] = {{res::IDC_ALARM1_SOURCE, &CTEPConfigurationDoc::alarm1Source},
                 {res::IDC_ALARM2_SOURCE, &CTEPConfigurationDoc::alarm2Source}};
  for (const auto& column : columns) {
    // Runs through the list by position, which works because the source values are consecutive and
    // equal to the list positions.
    for (int source = VariableSource::PV; source <= VariableSource::CustomCurveVariable; ++source) {
      SCOPED_TRACE(testing::Message() << column.list << " source " << source);
      // The scaled sources form one unbroken range. Only these bring up the notice; the custom
      // curve source lies outside the range and gets none.
      const bool scaled = source >= VariableSource::ScaledPV && source <= VariableSource::ScaledQV;
      dialogs.Clear();
      sounds.Clear();
      if (scaled) dialogs.Expect(Answer::Button(IDOK));
      // Another change on the page goes to the document with it.
      Item<wxTextCtrl>(res::IDC_ALARM1_TRIP_POINT).ChangeValue(std::to_string(source));
      Select(column.list, source);
      // The document is updated for scaled and unscaled sources alike; the notice informs but does
      // not hold the choice back.
      EXPECT_EQ(document.*column.field, source);
      EXPECT_EQ(document.alarm1TripPoint, static_cast<float>(source));
      ASSERT_EQ(dialogs.Records().size(), scaled ? 1u : 0u);
      // The scaling notice comes without a sound, unlike the range errors, which play the error
      // sound.
      EXPECT_TRUE(sounds.Played().empty());
      if (!scaled) continue;
      ExpectScalingNotice(dialogs.Records()[0]);
    }
  }
}

TEST_F(AlarmsPage, Screenshot) {
  page->alarm1Mode = kFieldDeviceFault;
  page->alarm1DeviceMalfunction = 1;
  page->alarm1AdditionalStatus = 1;
  page->alarm1FailSafe = 1;
  page->alarm1Delay = 10;
  page->alarm2Mode = kTrip | kHigh;
  page->alarm2Source = VariableSource::ScaledPV;
  page->alarm2TripPoint = 75.5f;
  page->alarm2Deadband = 1.25f;
  page->alarm2Delay = 120;
  // The two alarms have different types, so one picture holds both arrangements: the Edit button
  // in Alarm 1's column and the trip controls in Alarm 2's.
  page->UpdateControls();
  page->UpdateData(false);
  EXPECT_FALSE(guitest::SaveScreenshot(*page, "page_alarms").empty());
}

// What leaving an edit with a text comes to.
struct LeftEdit {
  const char* typed;
  // A float for delays as well, so one table type serves all six edits. Each byte value is exact
  // as a float, so comparing with == holds.
  float value;          // the member afterwards
  const char* box;      // the one box shown, nullptr for none
  // Differs from the typed text when a value was corrected. A trip point or dead band that is no
  // number stays in the edit as typed.
  const char* shown;    // the edit's text afterwards
};

TEST_F(AlarmsPage, LeavingAnEditChecksItsValue) {
  // Trip alarms, which show their trip points and dead bands.
  page->alarm1Mode = kTrip;
  page->alarm2Mode = kTrip;
  page->UpdateControls();

  // clang-format off
  const LeftEdit delays[] = {
      {"0", 0, nullptr, "0"},
      {"120", 120, nullptr, "120"},
      {"121", 120, kDelayMessage, "120"},
      {"255", 120, kDelayMessage, "120"},
      {"300", 120, kDelayMessage, "120"},  // not 44, which would pass
      {"256", 120, kDelayMessage, "120"},  // not 0
      {"-5", 120, kDelayMessage, "120"},
      {"abc", 0, kDelayMessage, "0"},      // the exchange's own answer; 0 then passes
  };
  // Both limits belong to the range, and a value beyond one is set to the nearer limit, so
  // -99999.5 becomes -99999. For "abc" the exchange leaves the member at the 5 it held, which
  // passes the check, so the prompt is the only box.
  const LeftEdit tripPoints[] = {
      {"-99999", -99999, nullptr, "-99999"},
      {"99999", 99999, nullptr, "99999"},
      {"0.5", 0.5f, nullptr, "0.5"},
      {"-99999.5", -99999, kTripPointMessage, "-99999"},
      {"99999.5", 99999, kTripPointMessage, "99999"},
      {"-1e9", -99999, kTripPointMessage, "-99999"},
      {"3e7", 99999, kTripPointMessage, "99999"},
      {"abc", 5, kEnterNumber, "abc"},  // refused by the exchange: the value held before is checked
  };
  const LeftEdit deadBands[] = {
      {"-99999", -99999, nullptr, "-99999"},
      {"99999", 99999, nullptr, "99999"},
      {"-99999.5", -99999, kDeadBandMessage, "-99999"},
      {"99999.5", 99999, kDeadBandMessage, "99999"},
      {"-3e7", -99999, kDeadBandMessage, "-99999"},
      {"1e9", 99999, kDeadBandMessage, "99999"},
      {"abc", 5, kEnterNumber, "abc"},
  };
  // clang-format on
  const auto delay = [](BYTE AlarmsPageValues::*member) {
    return [member](const CPageAlarms& alarms) { return static_cast<float>(alarms.*member); };
  };
  const auto setting = [](float AlarmsPageValues::*member) {
    return [member](const CPageAlarms& alarms) { return alarms.*member; };
  };
  const struct {
    int edit;
    // Another edit of the page that holds a valid value. It gets the focus before the typing and
    // again when the edit under test is left.
    int next;  // where the focus goes
    std::function<float(const CPageAlarms&)> member;
    // A view of one of the three arrays above, not a copy, so those arrays have to outlive the
    // table.
    std::span<const LeftEdit> cases;
  } edits[] = {
      {res::IDC_ALARM1_DELAY, res::IDC_ALARM2_DELAY, delay(&AlarmsPageValues::alarm1Delay), delays},
      {res::IDC_ALARM2_DELAY, res::IDC_ALARM1_DELAY, delay(&AlarmsPageValues::alarm2Delay), delays},
      {res::IDC_ALARM1_TRIP_POINT, res::IDC_ALARM1_DEAD_BAND, setting(&AlarmsPageValues::alarm1TripPoint), tripPoints},
      {res::IDC_ALARM2_TRIP_POINT, res::IDC_ALARM2_DEAD_BAND, setting(&AlarmsPageValues::alarm2TripPoint), tripPoints},
      {res::IDC_ALARM1_DEAD_BAND, res::IDC_ALARM1_TRIP_POINT, setting(&AlarmsPageValues::alarm1Deadband), deadBands},
      {res::IDC_ALARM2_DEAD_BAND, res::IDC_ALARM2_TRIP_POINT, setting(&AlarmsPageValues::alarm2Deadband), deadBands},
  };
  for (const auto& edit : edits) {
    for (const LeftEdit& c : edit.cases) {
      SCOPED_TRACE(testing::Message() << edit.edit << " '" << c.typed << "'");
      // Sets all six values to 5, which is in range for each edit, and the exchange below writes
      // them to the screen. This also clears an "abc" left by the case before.
      page->alarm1Delay = page->alarm2Delay = 5;
      page->alarm1TripPoint = page->alarm2TripPoint = 5.0f;
      page->alarm1Deadband = page->alarm2Deadband = 5.0f;
      ASSERT_TRUE(page->UpdateData(false));
      EnterAndLeave(edit.edit, c.typed, edit.next, c.box == nullptr ? 0 : 1);

      EXPECT_EQ(edit.member(*page), c.value);
      EXPECT_EQ(Text(edit.edit), c.shown);
      ASSERT_EQ(dialogs.Records().size(), c.box == nullptr ? 0u : 1u);
      if (c.box == nullptr) {
        EXPECT_TRUE(sounds.Played().empty());
        // With nothing to object to, the focus stays where it was moved.
        EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(edit.next));
        continue;
      }
      const guitest::DialogRecord& box = dialogs.Records()[0];
      // Compares the text and not the pointer. The left side must not be null, which holds because
      // the cases without a box have already gone on to the next round.
      const bool prompt = c.box == std::string(kEnterNumber);
      EXPECT_EQ(box.message, c.box);
      // The prompt for a missing number carries the application's title and no sound, while the
      // range errors are captioned "Error" and play the error sound.
      EXPECT_EQ(box.caption, prompt ? "TEP Configuration" : "Error");
      EXPECT_EQ(box.boxType, MB_OK | MB_ICONEXCLAMATION);
      EXPECT_EQ(sounds.Played(), prompt ? std::vector<int>{} : std::vector<int>{platform::wx::kErrorSound});
      // After a message the focus returns to the edit at fault, although it had already moved on
      // to the next one.
      EXPECT_EQ(wxWindow::FindFocus(), page->FindWindow(edit.edit));
    }
  }
}

// A check takes every entry of the page, but tests only its own edit; its
// correction shows while the other edits show what was taken.
TEST_F(AlarmsPage, ACheckTakesThePageAndCorrectsOnlyItsEdit) {
  page->alarm1Mode = kTrip;
  page->alarm2Mode = kTrip;
  page->alarm2FailSafe = 0;
  page->UpdateControls();
  ASSERT_TRUE(page->UpdateData(false));
  // This trip point and the delay of 200 below are both out of range, but their edits are not the
  // one being left, so neither may bring up a box or be corrected.
  Item<wxTextCtrl>(res::IDC_ALARM2_TRIP_POINT).ChangeValue("-1e6");
  Item<wxTextCtrl>(res::IDC_ALARM2_DELAY).ChangeValue("200");
  Item<wxCheckBox>(res::IDC_ALARM2_FAIL_SAFE).SetValue(true);
  // 130 is above the limit, so this brings one box and a correction to 120. The one queued answer
  // is for that box alone.
  EnterAndLeave(res::IDC_ALARM1_DELAY, "130", res::IDC_ALARM1_TRIP_POINT, 1);
  ASSERT_EQ(dialogs.Records().size(), 1u);
  EXPECT_EQ(dialogs.Records()[0].message, kDelayMessage);
  EXPECT_EQ(page->alarm1Delay, 120);
  EXPECT_EQ(page->alarm2TripPoint, -1e6f);
  EXPECT_EQ(page->alarm2Delay, 200);
  EXPECT_EQ(page->alarm2FailSafe, 1);
  EXPECT_EQ(Text(res::IDC_ALARM1_DELAY), "120");
  // The text typed was "-1e6". The changed form shows that the edit was written again from the
  // member when the correction was put on the screen.
  EXPECT_EQ(Text(res::IDC_ALARM2_TRIP_POINT), "-1e+06");
  EXPECT_EQ(Text(res::IDC_ALARM2_DELAY), "200");
}

// The boxes of the status-bits dialog, element i being box 1318 + i.
std::array<bool, 48> BoxesOf(wxDialog& dialog) {
  // Relies on the 48 boxes having consecutive ids, row after row, starting from bit 7 of byte 0.
  std::array<bool, 48> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(res::IDC_STATUS_BYTE0_BIT7 + static_cast<int>(i)));
    // Throws because an ASSERT macro can only be used in a function returning void. The message
    // gives the position of the box, not its id.
    if (box == nullptr) throw std::invalid_argument("the dialog has no box " + std::to_string(i));
    boxes[i] = box->GetValue();
  }
  return boxes;
}

// The boxes a mask ticks: bit b of byte n is box n * 8 + (7 - b).
std::array<bool, 48> BoxesFor(const std::array<BYTE, 6>& mask) {
  std::array<bool, 48> boxes{};
  for (std::size_t n = 0; n < mask.size(); ++n) {
    // The bits run from right to left within a row: bit 3 of byte 2 is box 2 * 8 + 4 = 20, which
    // has the id 1318 + 20 = 1338.
    for (unsigned b = 0; b < 8; ++b) boxes[n * 8 + (7 - b)] = ((mask[n] >> b) & 1) != 0;
  }
  return boxes;
}

// Esc as GTK reports it, to the box that holds the focus.
void PressEscape(wxDialog& dialog) {
  // The first box stands for the focused one; the focus itself is not moved. The dialog must
  // contain this box, as the pointer is used without a check.
  wxWindow& focused = *dialog.FindWindow(res::IDC_STATUS_BYTE0_BIT7);
  // A char hook event travels up from the control to its parents, so sending it to a box lets the
  // dialog handle the key as it would a real one.
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.SetEventObject(&focused);
  key.m_keyCode = WXK_ESCAPE;
  focused.ProcessWindowEvent(key);
}

TEST_F(AlarmsPage, EditButtonsEditTheAdditionalStatusMasks) {
  // Field-device fault alarms with Additional Status, which show the Edit
  // buttons.
  page->alarm1Mode = kFieldDeviceFault;
  page->alarm2Mode = kFieldDeviceFault;
  page->alarm1AdditionalStatus = 1;
  page->alarm2AdditionalStatus = 1;
  page->UpdateControls();
  page->UpdateData(false);

  using Mask = std::array<BYTE, 6>;
  // The two masks differ from each other and from row to row, so a button that opens the other
  // alarm's mask, or a dialog that mixes up its rows, shows the wrong boxes.
  const Mask loaded1 = {0x80, 0x01, 0x00, 0x3C, 0x00, 0xA5};
  const Mask loaded2 = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  // Box 1338 is bit 3 of byte 2.
  constexpr int kByte2Bit3 = 1338;
  struct Case {
    const char* name;
    int button;
    // The click on the Edit button returns only when the dialog is over, so each action must
    // finish with OK, Esc or the close box.
    std::function<void(wxDialog&)> act;  // ends the dialog
    Mask mask1;                          // the masks afterwards
    Mask mask2;
  };
  // Single ticks reach the mask only through OK. Select All and Clear All change the mask at once,
  // so leaving by Esc or the close box afterwards still leaves 0xFF or 0 in all six bytes. In each
  // case the other alarm's mask stays as loaded.
  const Case cases[] = {
      {"OK takes the boxes as ticked", res::IDC_ALARM1_EDIT_STATUS_BITS,
       [&](wxDialog& dialog) {
         const std::array<bool, 48> shown = BoxesOf(dialog);
         for (std::size_t i = 0; i < shown.size(); ++i) {
           const int id = res::IDC_STATUS_BYTE0_BIT7 + static_cast<int>(i);
           // Clicks just the boxes whose state differs from the one wanted, which is all clear
           // except box 1338. What remains is bit 3 of byte 2, hence 0x08 in the third byte.
           if (shown[i] != (id == kByte2Bit3)) guitest::Click(dialog, id);
         }
         guitest::Click(dialog, wxID_OK);
       },
       {0x00, 0x00, 0x08, 0x00, 0x00, 0x00}, loaded2},
      {"Esc leaves the ticked boxes out", res::IDC_ALARM2_EDIT_STATUS_BITS,
       [&](wxDialog& dialog) {
         // Three boxes from the first, third and last rows are toggled. None of them may show in
         // the mask after Esc.
         guitest::Click(dialog, res::IDC_STATUS_BYTE0_BIT7);
         guitest::Click(dialog, kByte2Bit3);
         guitest::Click(dialog, res::IDC_STATUS_BYTE5_BIT0);
         PressEscape(dialog);
       },
       loaded1, loaded2},
      {"Select All, then Esc", res::IDC_ALARM1_EDIT_STATUS_BITS,
       [&](wxDialog& dialog) {
         guitest::Click(dialog, res::IDC_SELECT_ALL);
         EXPECT_EQ(BoxesOf(dialog), BoxesFor({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
         PressEscape(dialog);
       },
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, loaded2},
      {"Clear All, then the close box", res::IDC_ALARM2_EDIT_STATUS_BITS,
       [&](wxDialog& dialog) {
         guitest::Click(dialog, res::IDC_CLEAR_ALL);
         EXPECT_EQ(BoxesOf(dialog), BoxesFor({}));
         dialog.Close();
       },
       loaded1, {}},
      {"Select All, one box cleared, OK", res::IDC_ALARM2_EDIT_STATUS_BITS,
       [&](wxDialog& dialog) {
         guitest::Click(dialog, res::IDC_SELECT_ALL);
         // Clears bit 3 of byte 2 after everything was set, so OK has to give 0xF7 there and 0xFF
         // in the other bytes.
         guitest::Click(dialog, kByte2Bit3);
         guitest::Click(dialog, wxID_OK);
       },
       loaded1, {0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The masks live in the document and the cases change them, so both are loaded afresh before
    // each one.
    document.alarm1StatusMask = loaded1;
    document.alarm2StatusMask = loaded2;
    const Mask& shownMask = c.button == res::IDC_ALARM1_EDIT_STATUS_BITS ? loaded1 : loaded2;
    dialogs.Clear();
    // Set from inside the dialog's answer. Without it a button that opened nothing would skip the
    // checks in there without notice.
    bool ran = false;
    const Answer answer = Answer::Run([&](wxDialog& dialog) {
      ran = true;
      // The alarm's own mask, bit 7 at the left of each row.
      EXPECT_EQ(BoxesOf(dialog), BoxesFor(shownMask));
      c.act(dialog);
    });
    // The comparison of addresses picks out the first case, whose dialog is also saved as a
    // picture. It depends on the loop taking each case by reference; a copy would never match.
    dialogs.Expect(&c == &cases[0] ? answer.Screenshot("dialog_add_status_bits") : answer);
    Click(c.button);
    ASSERT_TRUE(ran);
    ASSERT_EQ(dialogs.Records().size(), 1u);
    EXPECT_EQ(dialogs.Records()[0].caption, "Additional HART Status Alarm Bits Settings");
    EXPECT_EQ(document.alarm1StatusMask, c.mask1);
    EXPECT_EQ(document.alarm2StatusMask, c.mask2);
  }
  EXPECT_TRUE(sounds.Played().empty());
}

using AlarmsPageButtons = guitest::HostedPageFixture<CPageAlarms>;

// Each button starts its operation and leaves the idle check and the taking
// of the entries to it, so a busy view still hears of it.
TEST_F(AlarmsPageButtons, EachButtonStartsItsOperation) {
  host->modelByte = 0x20;
  // A busy state on purpose: the calls must reach the host all the same, because turning a request
  // down is left to the operation.
  host->operationState = SettingAlarms;
  // Field-device fault with Additional Status is the combination that shows the Edit buttons,
  // which the loop goes on to click.
  page->alarm1Mode = kFieldDeviceFault;
  page->alarm2Mode = kFieldDeviceFault;
  page->alarm1AdditionalStatus = 1;
  page->alarm2AdditionalStatus = 1;
  page->UpdateControls();
  const struct {
    int button;
    const char* call;
  } buttons[] = {
      {res::IDC_ALARMS_QUICK_SET, "QuickSetAlarms"},
      {res::IDC_ALARMS_READ, "QuickReadAlarms"},
      {res::IDC_ALARM1_EDIT_STATUS_BITS, "EditAdditionalStatusBits(1)"},
      {res::IDC_ALARM2_EDIT_STATUS_BITS, "EditAdditionalStatusBits(2)"},
  };
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.call);
    host->calls.clear();
    Click(button.button);
    // Compares the whole list, so a second call or a call for the other alarm fails too. The
    // number in the recorded text is the alarm's own.
    EXPECT_EQ(host->calls, std::vector<std::string>{button.call});
  }
  // Hidden, so only its command reaches the page.
  host->calls.clear();
  Send(wxEVT_BUTTON, res::IDC_CLEAR_ALARMS);
  EXPECT_EQ(host->calls, std::vector<std::string>{"ClearAlarms"});
  EXPECT_TRUE(dialogs.Records().empty());
}

// Read, Quick Set and the hidden Clear Alarms against the simulated module.
class AlarmsPageOnModule : public guitest::ModuleViewFixture {
 protected:
  void ShowAlarmsPage() {
    // Looks the page up by its window, so the tests do not depend on the order of the tabs.
    const int index = view->propertySheet->FindPage(view->alarmsPage);
    // A failed ASSERT leaves only this helper and not the calling test, but it does keep an index
    // of -1 from being converted to a page number.
    ASSERT_NE(index, wxNOT_FOUND);
    view->propertySheet->SetSelection(static_cast<size_t>(index));
    guitest::ProcessPendingAndIdle();
  }
  // The id must belong to a control of the page, since the result of the search is used without a
  // check.
  wxWindow& Control(int id) const { return *view->alarmsPage->FindWindow(id); }
};

TEST_F(AlarmsPageOnModule, ButtonsReachTheModule) {
  tepsim::SimModule& sim = StartModule();
  OpenIdle();
  view->modelByte = 0x20;
  // The model byte is set after the view has opened, so the refresh is needed for the page to
  // enable its buttons for two relays.
  view->UpdateViewFromDocument();
  ShowAlarmsPage();
  const std::uint16_t delay1 = tep::point::Alarm(1, tep::point::kAlarmDelay);

  // Quick Set sends the page's values as they stand.
  auto& delayEdit = dynamic_cast<wxTextCtrl&>(Control(res::IDC_ALARM1_DELAY));
  // Goes into the edit only; the member is not touched. The write seen below can carry 45 only if
  // Quick Set takes the page's entries first.
  delayEdit.ChangeValue("45");
  sim.ClearLog();
  guitest::Click(*view->alarmsPage, res::IDC_ALARMS_QUICK_SET);
  // The last argument selects writes when true and reads when false. Exactly one write of the
  // delay is expected, with the single byte 45.
  EXPECT_EQ(RequestsOf(sim, delay1, true), std::vector<veld::Bytes>{{45}});
  EXPECT_EQ(view->operationState, Idle);

  // Read brings the module's back into the page.
  sim.SetPointValue(delay1, 77);
  sim.ClearLog();
  guitest::Click(*view->alarmsPage, res::IDC_ALARMS_READ);
  EXPECT_EQ(RequestsOf(sim, delay1, false).size(), 1u);
  // Reading must not send the page's delay back to the module, which would overwrite the value
  // about to be fetched.
  EXPECT_TRUE(RequestsOf(sim, delay1, true).empty());
  EXPECT_EQ(view->alarmsPage->alarm1Delay, 77);
  // The edit is checked as well as the member: the value has to reach the screen and not stop at
  // the page's data.
  EXPECT_EQ(delayEdit.GetValue(), "77");

  // Clear Alarms is hidden; its click comes as the button would send it.
  sim.ClearLog();
  wxWindow& clear = Control(res::IDC_CLEAR_ALARMS);
  ASSERT_FALSE(clear.IsShown());
  wxCommandEvent click(wxEVT_BUTTON, res::IDC_CLEAR_ALARMS);
  click.SetEventObject(&clear);
  // Handled before the call returns, so the module's log can be read straight after it.
  clear.ProcessWindowEvent(click);
  EXPECT_EQ(RequestsOf(sim, tep::point::kClearAlarms, true), std::vector<veld::Bytes>{{0xFF}});
  // Counted by the simulated module itself, so the write was not only received but also acted on,
  // and once only.
  EXPECT_EQ(sim.AlarmClears(), 1u);
  // The message after << is evaluated only if the expectation fails, and then there is at least
  // one record, so index 0 exists.
  EXPECT_TRUE(dialogs.Records().empty()) << dialogs.Records()[0].message;
}

}  // namespace
