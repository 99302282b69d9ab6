/*
 * Runs the Alarms tab for two alarms through one set of handlers, which take a column index and
 * find that column's controls and members in a table. Entries travel between the controls and the
 * inherited page values through DoDataExchange, while the alarm type and direction live as bits of
 * a mode byte that the radio handlers change directly. UpdateControls reads the mode bytes and the
 * host's model byte to mark, enable and lay out the columns. Leaving an edit exchanges the whole
 * page and then checks that one value, and the buttons hand their work to the host.
 */
#include "pages/page_alarms.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "document/configuration_doc.h"
#include "document/data_exchange.h"
#include "document/operation_state.h"
#include "framework/focus_checks.h"
#include "resources/resource_ids.h"

namespace {

// Used twice: by the exchange when the text holds no number, and by the check on leaving the edit
// when the number is too large.
constexpr const char* kDelayMessage = "Illegal alarm delay value\r\nMust be within 0-120 seconds";
constexpr const char* kTripPointMessage = "Illegal alarm trip point value\r\nMust be within -99999 to 99999";
constexpr const char* kDeadBandMessage = "Illegal alarm dead band value\r\nMust be within -99999 to 99999";
// Has the type of the member it replaces. RefuseEntry deduces a single T from the member and the
// correction, so an int constant here would not compile against the BYTE delay.
constexpr BYTE kLongestDelay = 120;  // seconds
// Both limits are themselves accepted, since the checks use strict comparisons. They serve the
// trip point and the dead band alike.
constexpr float kLowestSetting = -99999.0f;
constexpr float kHighestSetting = 99999.0f;

// The relay option, the model byte's high nibble.
constexpr BYTE kRelayOptionMask = 0xF0;
constexpr BYTE kNoRelay = 0x00;
constexpr BYTE kTwoSpdtRelays = 0x20;

// One column's controls and the members its handlers work on.
struct AlarmColumn {
  // Enabled with the column, whatever its type.
  std::array<int, 10> common;
  // Enabled by ApplyTypeLayout only for the field device fault type.
  std::array<int, 8> statusChecks;
  // Shown and enabled only for the trip type. Labels are listed with their controls so that they
  // disappear together.
  std::array<int, 8> tripControls;
  int statusFrame;
  int wideFrame;
  int tripFrame;
  std::array<int, 2> statusBitsEdit;  // the Edit button and its label
  std::array<int, 3> typeRadios;      // by AlarmType
  int highRadio;
  int lowRadio;
  int additionalStatusCheck;
  int sourceList;
  int delayEdit;
  int tripPointEdit;
  int deadBandEdit;
  int editStatusBitsButton;
  // Pointers to members of the page's base class: this->*ids.mode reaches alarm1Mode or alarm2Mode
  // depending on the row, which lets one handler serve both columns.
  BYTE AlarmsPageValues::*mode;
  BOOL AlarmsPageValues::*additionalStatus;
  int AlarmsPageValues::*source;
  BYTE AlarmsPageValues::*delay;
  float AlarmsPageValues::*tripPoint;
  float AlarmsPageValues::*deadband;
  // One more than the row's index, because the host is given 1 or 2 while this page counts columns
  // from 0.
  int alarm;  // the view's number for the alarm
};

// Rows are filled by position, and most neighbouring fields share the type int, so two swapped IDs
// would still compile and connect a handler to the wrong control. A new field in AlarmColumn needs
// its value at the same place in both rows.
const std::array<AlarmColumn, 2> kColumns = {{
    {{res::IDC_ALARM1_GROUP, res::IDC_ALARM1_TYPE_FRAME, res::IDC_ALARM1_FIELD_DEVICE_FAULT, res::IDC_ALARM1_TRIP,
      res::IDC_ALARM1_TEP_FAULT, res::IDC_ALARM1_BOTTOM_FRAME, res::IDC_ALARM1_DELAY_LABEL, res::IDC_ALARM1_DELAY,
      res::IDC_ALARM1_FAIL_SAFE, res::IDC_ALARM1_LATCHING},
     {res::IDC_ALARM1_DEVICE_MALFUNCTION, res::IDC_ALARM1_CONFIG_CHANGED, res::IDC_ALARM1_COLD_START,
      res::IDC_ALARM1_ADDITIONAL_STATUS, res::IDC_ALARM1_OUTPUT_FIXED, res::IDC_ALARM1_PV_OUTPUT_SATURATED,
      res::IDC_ALARM1_NON_PV_OUT_OF_LIMITS, res::IDC_ALARM1_PV_OUT_OF_LIMITS},
     {res::IDC_ALARM1_SOURCE_LABEL, res::IDC_ALARM1_SOURCE, res::IDC_ALARM1_TRIP_POINT_LABEL,
      res::IDC_ALARM1_TRIP_POINT, res::IDC_ALARM1_DEAD_BAND_LABEL, res::IDC_ALARM1_DEAD_BAND, res::IDC_ALARM1_HIGH,
      res::IDC_ALARM1_LOW},
     res::IDC_ALARM1_STATUS_FRAME,
     res::IDC_ALARM1_WIDE_FRAME,
     res::IDC_ALARM1_TRIP_FRAME,
     {res::IDC_ALARM1_EDIT_STATUS_BITS, res::IDC_ALARM1_STATUS_BITS_LABEL},
     {res::IDC_ALARM1_FIELD_DEVICE_FAULT, res::IDC_ALARM1_TRIP, res::IDC_ALARM1_TEP_FAULT},
     res::IDC_ALARM1_HIGH,
     res::IDC_ALARM1_LOW,
     res::IDC_ALARM1_ADDITIONAL_STATUS,
     res::IDC_ALARM1_SOURCE,
     res::IDC_ALARM1_DELAY,
     res::IDC_ALARM1_TRIP_POINT,
     res::IDC_ALARM1_DEAD_BAND,
     res::IDC_ALARM1_EDIT_STATUS_BITS,
     &AlarmsPageValues::alarm1Mode,
     &AlarmsPageValues::alarm1AdditionalStatus,
     &AlarmsPageValues::alarm1Source,
     &AlarmsPageValues::alarm1Delay,
     &AlarmsPageValues::alarm1TripPoint,
     &AlarmsPageValues::alarm1Deadband,
     1},
    {{res::IDC_ALARM2_GROUP, res::IDC_ALARM2_TYPE_FRAME, res::IDC_ALARM2_FIELD_DEVICE_FAULT, res::IDC_ALARM2_TRIP,
      res::IDC_ALARM2_TEP_FAULT, res::IDC_ALARM2_BOTTOM_FRAME, res::IDC_ALARM2_DELAY_LABEL, res::IDC_ALARM2_DELAY,
      res::IDC_ALARM2_FAIL_SAFE, res::IDC_ALARM2_LATCHING},
     {res::IDC_ALARM2_DEVICE_MALFUNCTION, res::IDC_ALARM2_CONFIG_CHANGED, res::IDC_ALARM2_COLD_START,
      res::IDC_ALARM2_ADDITIONAL_STATUS, res::IDC_ALARM2_OUTPUT_FIXED, res::IDC_ALARM2_PV_OUTPUT_SATURATED,
      res::IDC_ALARM2_NON_PV_OUT_OF_LIMITS, res::IDC_ALARM2_PV_OUT_OF_LIMITS},
     {res::IDC_ALARM2_SOURCE_LABEL, res::IDC_ALARM2_SOURCE, res::IDC_ALARM2_TRIP_POINT_LABEL,
      res::IDC_ALARM2_TRIP_POINT, res::IDC_ALARM2_DEAD_BAND_LABEL, res::IDC_ALARM2_DEAD_BAND, res::IDC_ALARM2_HIGH,
      res::IDC_ALARM2_LOW},
     res::IDC_ALARM2_STATUS_FRAME,
     res::IDC_ALARM2_WIDE_FRAME,
     res::IDC_ALARM2_TRIP_FRAME,
     {res::IDC_ALARM2_EDIT_STATUS_BITS, res::IDC_ALARM2_STATUS_BITS_LABEL},
     {res::IDC_ALARM2_FIELD_DEVICE_FAULT, res::IDC_ALARM2_TRIP, res::IDC_ALARM2_TEP_FAULT},
     res::IDC_ALARM2_HIGH,
     res::IDC_ALARM2_LOW,
     res::IDC_ALARM2_ADDITIONAL_STATUS,
     res::IDC_ALARM2_SOURCE,
     res::IDC_ALARM2_DELAY,
     res::IDC_ALARM2_TRIP_POINT,
     res::IDC_ALARM2_DEAD_BAND,
     res::IDC_ALARM2_EDIT_STATUS_BITS,
     &AlarmsPageValues::alarm2Mode,
     &AlarmsPageValues::alarm2AdditionalStatus,
     &AlarmsPageValues::alarm2Source,
     &AlarmsPageValues::alarm2Delay,
     &AlarmsPageValues::alarm2TripPoint,
     &AlarmsPageValues::alarm2Deadband,
     2},
}};

// The radio marks go by number: a type's radio is the first plus the type,
// and High comes just before Low.
constexpr bool RadiosFollowEachOther(int first, int second, int third) {
  // Takes the IDs in type order: with a first ID of 100, only 101 and 102 pass.
  return second == first + 1 && third == first + 2;
}
// UpdateControls works out the radio to mark by adding the type to the first ID, so renumbered
// resources must stop the build here rather than mark the wrong button.
static_assert(RadiosFollowEachOther(res::IDC_ALARM1_FIELD_DEVICE_FAULT, res::IDC_ALARM1_TRIP, res::IDC_ALARM1_TEP_FAULT));
static_assert(RadiosFollowEachOther(res::IDC_ALARM2_FIELD_DEVICE_FAULT, res::IDC_ALARM2_TRIP, res::IDC_ALARM2_TEP_FAULT));
static_assert(res::IDC_ALARM1_LOW == res::IDC_ALARM1_HIGH + 1 && res::IDC_ALARM2_LOW == res::IDC_ALARM2_HIGH + 1);

// These belong to neither column: they are enabled when the model has a relay and greyed when it
// has none. The Clear button is not listed, so the relay option does not touch it.
constexpr int kReadButtons[] = {res::IDC_ALARMS_READ, res::IDC_ALARMS_QUICK_SET};

// The delay edits' exchange. A text without a number is answered with the
// delay's own message and becomes 0; the exchange goes on. A number outside
// 0..255 is held at 255 rather than wrapped into the byte (300 would pass
// as 44), so the delay check on leaving the edit still refuses it.
void DDX_AlarmDelay(CDataExchange& dx, int id, BYTE& delay) {
  // An empty optional means that no number was found, which brings up the message and the fallback
  // 0. A number out of range still counts as found: -5 and 300 both give 255, and 120 stays 120.
  const auto parse = [](std::string_view text) -> std::optional<BYTE> {
    const std::optional<long long> number = ScanLeadingInteger(text);
    if (!number) return std::nullopt;
    return *number >= 0 && *number <= 255 ? static_cast<BYTE>(*number) : BYTE{255};
  };
  DDX_Lenient(dx, id, delay, parse, [](BYTE value) { return std::to_string(value); },
              {kDelayMessage, "Error", 0}, LenientShow::AsTyped);
}

}  // namespace

CPageAlarms::CPageAlarms(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_ALARMS", kCaption) {
  // The handlers capture the column index by value, because they run long after the loop variable
  // is gone. They look the row up again in the table, which lives as long as the program.
  for (std::size_t column = 0; column < kColumns.size(); ++column) {
    const AlarmColumn& ids = kColumns[column];
    for (const BYTE type : {AlarmType::FieldDeviceFault, AlarmType::Trip, AlarmType::TEPFault}) {
      // The type serves both as the index into the radios and as the value stored in the mode
      // byte, so typeRadios must stay in AlarmType order.
      Bind(wxEVT_RADIOBUTTON, [this, column, type](wxCommandEvent&) { OnAlarmType(column, type); },
           ids.typeRadios[type]);
    }
    Bind(wxEVT_RADIOBUTTON, [this, column](wxCommandEvent&) { OnDirection(column, true); }, ids.highRadio);
    Bind(wxEVT_RADIOBUTTON, [this, column](wxCommandEvent&) { OnDirection(column, false); }, ids.lowRadio);
    Bind(wxEVT_CHOICE, [this, column](wxCommandEvent&) { OnSelchangeSource(column); }, ids.sourceList);
    Bind(wxEVT_CHECKBOX, [this, column](wxCommandEvent&) { OnAdditionalStatus(column); }, ids.additionalStatusCheck);
    Bind(wxEVT_BUTTON, [this, column](wxCommandEvent&) { Host().EditAdditionalStatusBits(kColumns[column].alarm); },
         ids.editStatusBitsButton);
    // The three edits are checked when the focus leaves them, not at each keystroke, so a
    // half-typed number is not refused.
    BindFocusLossCheck(Item<wxWindow>(ids.delayEdit), [this, column] { OnKillfocusDelay(column); });
    BindFocusLossCheck(Item<wxWindow>(ids.tripPointEdit), [this, column] { OnKillfocusTripPoint(column); });
    BindFocusLossCheck(Item<wxWindow>(ids.deadBandEdit), [this, column] { OnKillfocusDeadBand(column); });
  }
  // The view's operations take the page's values themselves and refuse
  // themselves while another runs.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Host().QuickSetAlarms(); }, res::IDC_ALARMS_QUICK_SET);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Host().QuickReadAlarms(); }, res::IDC_ALARMS_READ);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Host().ClearAlarms(); }, res::IDC_CLEAR_ALARMS);
}

void CPageAlarms::UpdateControls() {
  IPageHost& host = Host();
  const int state = host.PageOperationState();
  // Only the page as a whole is switched here. The marks and the layout below are still brought up
  // to date during monitoring, so they are right when the page is enabled again.
  Enable(state != MonitoringHart && state != MonitoringVariables);

  for (const AlarmColumn& ids : kColumns) {
    // The marks come before the relay test, because that test can return early and a greyed column
    // should still show its stored type and direction.
    const BYTE mode = this->*ids.mode;
    // Type 3 names no type and marks none of the three.
    CheckRadioButton(ids.typeRadios.front(), ids.typeRadios.back(), ids.typeRadios.front() + (mode & AlarmMode::kTypeMask));
    // One bit decides between the two: set marks High, clear marks Low, so one of them is always
    // marked.
    CheckRadioButton(ids.highRadio, ids.lowRadio, (mode & AlarmMode::kHighAlarm) != 0 ? ids.highRadio : ids.lowRadio);
  }

  // The low nibble holds the output option and must not affect the comparison: 0x21 gives 0x20,
  // two SPDT relays, and 0x01 gives 0x00, no relay.
  const BYTE relays = host.PageModelByte() & kRelayOptionMask;
  if (relays == kNoRelay) {
    for (const AlarmColumn& ids : kColumns) {
      EnableItems(ids.common, false);
      EnableItems(ids.statusChecks, false);
      EnableItems(ids.tripControls, false);
    }
    EnableItems(kReadButtons, false);
    // ApplyTypeLayout must not run after this, since it would enable the status checks or trip
    // controls again. What is shown or hidden stays as the last layout left it.
    return;
  }
  const AlarmColumn& alarm2 = kColumns[1];
  EnableItems(kColumns[0].common, true);
  // Alarm 2 needs a relay of its own, so any option other than two SPDT relays leaves it greyed,
  // 0x10 for example.
  EnableItems(alarm2.common, relays == kTwoSpdtRelays);
  EnableItems(kReadButtons, true);
  // Sets the controls that depend on the alarm type, which the common list above does not cover.
  ApplyTypeLayout(0);
  if (relays == kTwoSpdtRelays) {
    ApplyTypeLayout(1);
  } else {
    // One relay: Alarm 2 is greyed as it was laid out.
    EnableItems(alarm2.statusChecks, false);
    EnableItems(alarm2.tripControls, false);
  }
}

// The same list serves both directions: controls into members when saving, members into controls
// otherwise. The mode bytes are absent, because OnAlarmType and OnDirection write them at the
// click and UpdateControls shows them. A new entry on the page needs its line here, or it is
// neither shown nor taken.
void CPageAlarms::DoDataExchange(CDataExchange& dx) {
  DDX_Check(dx, res::IDC_ALARM1_DEVICE_MALFUNCTION, alarm1DeviceMalfunction);
  DDX_Check(dx, res::IDC_ALARM1_FAIL_SAFE, alarm1FailSafe);
  DDX_Check(dx, res::IDC_ALARM1_CONFIG_CHANGED, alarm1ConfigChanged);
  DDX_Check(dx, res::IDC_ALARM1_COLD_START, alarm1ColdStart);
  DDX_Check(dx, res::IDC_ALARM1_ADDITIONAL_STATUS, alarm1AdditionalStatus);
  DDX_Check(dx, res::IDC_ALARM1_NON_PV_OUT_OF_LIMITS, alarm1NonPvOutOfLimits);
  DDX_Check(dx, res::IDC_ALARM1_PV_OUTPUT_SATURATED, alarm1PvOutputSaturated);
  DDX_Check(dx, res::IDC_ALARM1_PV_OUT_OF_LIMITS, alarm1PvOutOfLimits);
  DDX_Check(dx, res::IDC_ALARM2_ADDITIONAL_STATUS, alarm2AdditionalStatus);
  DDX_Check(dx, res::IDC_ALARM2_COLD_START, alarm2ColdStart);
  DDX_Check(dx, res::IDC_ALARM2_CONFIG_CHANGED, alarm2ConfigChanged);
  DDX_Check(dx, res::IDC_ALARM2_DEVICE_MALFUNCTION, alarm2DeviceMalfunction);
  DDX_Check(dx, res::IDC_ALARM2_FAIL_SAFE, alarm2FailSafe);
  DDX_Check(dx, res::IDC_ALARM2_NON_PV_OUT_OF_LIMITS, alarm2NonPvOutOfLimits);
  DDX_Check(dx, res::IDC_ALARM2_PV_OUTPUT_SATURATED, alarm2PvOutputSaturated);
  DDX_Check(dx, res::IDC_ALARM2_PV_OUT_OF_LIMITS, alarm2PvOutOfLimits);
  DDX_Text(dx, res::IDC_ALARM1_DEAD_BAND, alarm1Deadband);
  DDX_Text(dx, res::IDC_ALARM1_TRIP_POINT, alarm1TripPoint);
  DDX_Text(dx, res::IDC_ALARM2_DEAD_BAND, alarm2Deadband);
  DDX_Text(dx, res::IDC_ALARM2_TRIP_POINT, alarm2TripPoint);
  // The member is the position of the selected item, so the order of the list's items is part of
  // the stored value's meaning.
  DDX_CBIndex(dx, res::IDC_ALARM1_SOURCE, alarm1Source);
  DDX_Check(dx, res::IDC_ALARM1_LATCHING, alarm1Latching);
  DDX_Check(dx, res::IDC_ALARM2_LATCHING, alarm2Latching);
  DDX_CBIndex(dx, res::IDC_ALARM2_SOURCE, alarm2Source);
  DDX_Check(dx, res::IDC_ALARM1_OUTPUT_FIXED, alarm1OutputFixed);
  DDX_Check(dx, res::IDC_ALARM2_OUTPUT_FIXED, alarm2OutputFixed);
  DDX_AlarmDelay(dx, res::IDC_ALARM1_DELAY, alarm1Delay);
  DDX_AlarmDelay(dx, res::IDC_ALARM2_DELAY, alarm2Delay);
}

void CPageAlarms::EnableItems(std::span<const int> ids, bool enable) {
  for (const int id : ids) EnableItem(id, enable);
}

void CPageAlarms::ApplyTypeLayout(std::size_t column) {
  const AlarmColumn& ids = kColumns[column];
  // The other bits, such as the direction, are masked off, or a high alarm could be taken for an
  // unknown type.
  const BYTE type = (this->*ids.mode) & AlarmMode::kTypeMask;
  // Type 3 names no type: the column stays as it was laid out.
  if (type > AlarmType::TEPFault) return;
  const bool fieldDeviceFault = type == AlarmType::FieldDeviceFault;
  const bool trip = type == AlarmType::Trip;
  // The status check boxes are only ever greyed, never hidden.
  EnableItems(ids.statusChecks, fieldDeviceFault);
  // The same flag both shows and enables, so changing to another type hides these controls and
  // also takes them out of use.
  for (const int id : ids.tripControls) {
    ShowItem(id, trip);
    EnableItem(id, trip);
  }
  ShowItem(ids.statusFrame, true);
  ShowItem(ids.wideFrame, false);
  ShowItem(ids.tripFrame, trip);
  // The Edit button takes the place of the trip point and dead band.
  ShowStatusBitsEdit(column, fieldDeviceFault && this->*ids.additionalStatus != 0);
}

// Changes visibility only. Callers decide when the button belongs there: ApplyTypeLayout from the
// type and the check box, OnAdditionalStatus from the check box alone.
void CPageAlarms::ShowStatusBitsEdit(std::size_t column, bool show) {
  for (const int id : kColumns[column].statusBitsEdit) ShowItem(id, show);
}

void CPageAlarms::OnAlarmType(std::size_t column, BYTE type) {
  BYTE& mode = this->*kColumns[column].mode;
  // Clears the old type before putting in the new one, because a plain OR would mix them: type 1
  // with 2 would become 3, which names no type. The direction and the remaining bits are kept.
  mode = static_cast<BYTE>((mode & ~AlarmMode::kTypeMask) | type);
  // Lays the column out for its new type. No exchange takes place, so text typed into the edits
  // stays as it is.
  UpdateControls();
}

void CPageAlarms::OnDirection(std::size_t column, bool high) {
  BYTE& mode = this->*kColumns[column].mode;
  // Touches the direction bit only. The column's layout does not depend on it, so UpdateControls
  // is not called.
  mode = static_cast<BYTE>(high ? mode | AlarmMode::kHighAlarm : mode & ~AlarmMode::kHighAlarm);
}

void CPageAlarms::OnSelchangeSource(std::size_t column) {
  // The members still hold the previous selection until this exchange, and both steps below work
  // from the members: the notice needs the new source, and the document is updated from the view's
  // values.
  UpdateData(true);
  NoticeIfScaled(this->*kColumns[column].source);
  Host().PageUpdateDocumentFromView();
}

void CPageAlarms::OnAdditionalStatus(std::size_t column) {
  UpdateData(true);
  // The type needs no test here, because ApplyTypeLayout enables this check box only for the field
  // device fault type, the one in which the Edit button may appear.
  ShowStatusBitsEdit(column, this->*kColumns[column].additionalStatus != 0);
}

// Each check takes the whole page first; an entry the exchange refuses
// leaves its member as it was, and the check goes on with that.
void CPageAlarms::OnKillfocusDelay(std::size_t column) {
  const AlarmColumn& ids = kColumns[column];
  UpdateData(true);
  BYTE& delay = this->*ids.delay;
  // A BYTE cannot be negative, so the upper limit is enough. An entry of 150 brings up the message
  // and becomes 120; 300 arrives as 255 and ends at 120 too. Text without a number has already
  // been answered by the exchange and passes here as 0.
  if (delay > kLongestDelay) RefuseEntry(ids.delayEdit, kDelayMessage, delay, kLongestDelay);
}

// The lower bound first, then the upper one on the value as it then stands.
void CPageAlarms::OnKillfocusTripPoint(std::size_t column) {
  const AlarmColumn& ids = kColumns[column];
  UpdateData(true);
  // A reference, so that a correction made by the first test is what the second one sees: -100000
  // becomes -99999, which is not above the upper limit, and one message appears instead of two.
  float& tripPoint = this->*ids.tripPoint;
  if (tripPoint < kLowestSetting) RefuseEntry(ids.tripPointEdit, kTripPointMessage, tripPoint, kLowestSetting);
  if (tripPoint > kHighestSetting) RefuseEntry(ids.tripPointEdit, kTripPointMessage, tripPoint, kHighestSetting);
}

void CPageAlarms::OnKillfocusDeadBand(std::size_t column) {
  const AlarmColumn& ids = kColumns[column];
  UpdateData(true);
  // Negative dead bands are accepted down to the same lower limit as trip points: -5 passes, while
  // 100000 is set to 99999.
  float& deadband = this->*ids.deadband;
  if (deadband < kLowestSetting) RefuseEntry(ids.deadBandEdit, kDeadBandMessage, deadband, kLowestSetting);
  if (deadband > kHighestSetting) RefuseEntry(ids.deadBandEdit, kDeadBandMessage, deadband, kHighestSetting);
}

// Defined in this source file because its callers are all here; the delay uses it with BYTE, the
// trip point and dead band with float.
template <typename T>
void CPageAlarms::RefuseEntry(int edit, const char* text, T& member, T corrected) {
  ShowCheckBox(*this, text, "Error", true);
  // The member must be corrected before the exchange below, which writes members into controls and
  // would otherwise show the refused value again. That exchange rewrites the whole page, so
  // callers first take the other entries with UpdateData(true).
  member = corrected;
  UpdateData(false);
  // Not into a page the user has left meanwhile.
  wxWindow& control = Item<wxWindow>(edit);
  if (control.IsShownOnScreen()) control.SetFocus();
}
