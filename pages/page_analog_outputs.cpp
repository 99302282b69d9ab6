#include "pages/page_analog_outputs.h"

#include <wx/textctrl.h>

#include <array>
#include <charconv>
#include <span>
#include <string>

#include "document/configuration_doc.h"
#include "document/data_exchange.h"
#include "document/operation_state.h"
#include "framework/focus_checks.h"
#include "pages/dialog_ao_trim.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {

constexpr const char* kOutputRangeMessage = "The output range must be between 0.0 and 21.6";

// The output option, the model byte's low nibble.
constexpr BYTE kOutputOptionMask = 0x0F;
constexpr BYTE kThreeOutputs = 1;
constexpr BYTE kModbusAndOneOutput = 3;

// What an output range edit holds when its text is no number.
constexpr float kDefaultOutputLow = 4.0f;
constexpr float kDefaultOutputHigh = 20.0f;
constexpr float kLeastOutputRange = 0.0f;
constexpr float kMostOutputRange = 21.6f;

constexpr int kShortestHold = 1;
constexpr int kLongestHold = 60;

// Enabled and disabled together with their output (Output 1 is never).
constexpr int kOutput2Controls[] = {
    res::IDC_AO2_GROUP,        res::IDC_AO2_SOURCE_GROUP,         res::IDC_AO2_SOURCE,
    res::IDC_AO2_INPUT_RANGE_GROUP, res::IDC_AO2_SOURCE_LOW,      res::IDC_AO2_INPUT_TO,
    res::IDC_AO2_SOURCE_HIGH,  res::IDC_AO2_OUTPUT_RANGE_GROUP,   res::IDC_AO2_OUTPUT_LOW,
    res::IDC_AO2_OUTPUT_TO,    res::IDC_AO2_OUTPUT_HIGH,          res::IDC_AO2_FAIL_MODE_GROUP,
    res::IDC_AO2_FAIL_HIGH,    res::IDC_AO2_FAIL_LOW,             res::IDC_AO2_FAIL_HOLD_LAST,
    res::IDC_AO2_FAIL_HOLD_LAST_THEN_HIGH, res::IDC_AO2_FAIL_HOLD_LAST_THEN_LOW, res::IDC_AO2_HOLD_TIME_LABEL,
    res::IDC_AO2_CURRENT_GROUP, res::IDC_AO2_CURRENT,             res::IDC_AO2_QUICK_SET,
    res::IDC_AO2_TRIM};
constexpr int kOutput3Controls[] = {
    res::IDC_AO3_GROUP,        res::IDC_AO3_SOURCE_GROUP,         res::IDC_AO3_SOURCE,
    res::IDC_AO3_INPUT_RANGE_GROUP, res::IDC_AO3_SOURCE_LOW,      res::IDC_AO3_INPUT_TO,
    res::IDC_AO3_SOURCE_HIGH,  res::IDC_AO3_OUTPUT_RANGE_GROUP,   res::IDC_AO3_OUTPUT_LOW,
    res::IDC_AO3_OUTPUT_TO,    res::IDC_AO3_OUTPUT_HIGH,          res::IDC_AO3_FAIL_MODE_GROUP,
    res::IDC_AO3_FAIL_HIGH,    res::IDC_AO3_FAIL_LOW,             res::IDC_AO3_FAIL_HOLD_LAST,
    res::IDC_AO3_FAIL_HOLD_LAST_THEN_HIGH, res::IDC_AO3_FAIL_HOLD_LAST_THEN_LOW, res::IDC_AO3_HOLD_TIME_LABEL,
    res::IDC_AO3_CURRENT_GROUP, res::IDC_AO3_CURRENT,             res::IDC_AO3_QUICK_SET,
    res::IDC_AO3_TRIM};

// One output's controls and the members its handlers work on.
struct OutputColumn {
  std::span<const int> columnControls;
  int holdEdit;
  int firstFailModeRadio;  // High; the other modes follow by number
  int sourceList;
  BYTE AnalogOutputsPageValues::*failMode;
  int AnalogOutputsPageValues::*source;
  int AnalogOutputsPageValues::*holdTime;
  int lowEdit;
  int highEdit;
  float AnalogOutputsPageValues::*outputLow;
  float AnalogOutputsPageValues::*outputHigh;
  int quickSetButton;
  void (IPageHost::*quickSet)();
  int trimButton;
};

constexpr int kFailModes = 5;

const std::array<OutputColumn, 3> kOutputs = {{
    {{}, res::IDC_AO1_HOLD_TIME, res::IDC_AO1_FAIL_HIGH, res::IDC_AO1_SOURCE, &AnalogOutputsPageValues::ao1FailMode,
     &AnalogOutputsPageValues::ao1Source, &AnalogOutputsPageValues::ao1HoldTime, res::IDC_AO1_OUTPUT_LOW,
     res::IDC_AO1_OUTPUT_HIGH, &AnalogOutputsPageValues::ao1OutputLow, &AnalogOutputsPageValues::ao1OutputHigh,
     res::IDC_AO1_QUICK_SET, &IPageHost::QuickSetAO1, res::IDC_AO1_TRIM},
    {kOutput2Controls, res::IDC_AO2_HOLD_TIME, res::IDC_AO2_FAIL_HIGH, res::IDC_AO2_SOURCE,
     &AnalogOutputsPageValues::ao2FailMode, &AnalogOutputsPageValues::ao2Source, &AnalogOutputsPageValues::ao2HoldTime,
     res::IDC_AO2_OUTPUT_LOW, res::IDC_AO2_OUTPUT_HIGH, &AnalogOutputsPageValues::ao2OutputLow,
     &AnalogOutputsPageValues::ao2OutputHigh, res::IDC_AO2_QUICK_SET, &IPageHost::QuickSetAO2, res::IDC_AO2_TRIM},
    {kOutput3Controls, res::IDC_AO3_HOLD_TIME, res::IDC_AO3_FAIL_HIGH, res::IDC_AO3_SOURCE,
     &AnalogOutputsPageValues::ao3FailMode, &AnalogOutputsPageValues::ao3Source, &AnalogOutputsPageValues::ao3HoldTime,
     res::IDC_AO3_OUTPUT_LOW, res::IDC_AO3_OUTPUT_HIGH, &AnalogOutputsPageValues::ao3OutputLow,
     &AnalogOutputsPageValues::ao3OutputHigh, res::IDC_AO3_QUICK_SET, &IPageHost::QuickSetAO3, res::IDC_AO3_TRIM},
}};

static_assert(res::IDC_AO1_FAIL_HOLD_LAST_THEN_LOW == res::IDC_AO1_FAIL_HIGH + kFailModes - 1 &&
              res::IDC_AO2_FAIL_HOLD_LAST_THEN_LOW == res::IDC_AO2_FAIL_HIGH + kFailModes - 1 &&
              res::IDC_AO3_FAIL_HOLD_LAST_THEN_LOW == res::IDC_AO3_FAIL_HIGH + kFailModes - 1);

// Only the hold-last-then modes use the hold duration.
bool UsesHoldTime(BYTE failMode) {
  return failMode == OutputFailMode::HoldLastThenHigh || failMode == OutputFailMode::HoldLastThenLow;
}

std::string FormatOutputRange(float value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// The output range edits' exchange, always with two decimals. A text
// without a number is answered with the range message and becomes 4.00 in
// a low edit, 20.00 in a high one; the exchange goes on.
void DDX_OutputRange(CDataExchange& dx, int id, float& value, bool low) {
  DDX_Lenient(dx, id, value, ScanLeadingNumber, FormatOutputRange,
              {kOutputRangeMessage, "Error", low ? kDefaultOutputLow : kDefaultOutputHigh}, LenientShow::Reformatted);
}

// The hold durations are integers to the page but bytes to the document and
// the module: one outside 0..255 is refused as the byte exchange refuses it,
// rather than going on as its low byte.
void DDX_HoldTime(CDataExchange& dx, int id, int& value) {
  DDX_Text(dx, id, value);
  if (dx.m_bSaveAndValidate && (value < 0 || value > 255)) dx.Fail(std::string(res::prompt::kParseByte));
}

// The hold edits take digits only as typed; keys that edit, move, copy or
// paste pass.
void AcceptDigitsOnly(wxKeyEvent& event) {
  const wxChar typed = event.GetUnicodeKey();
  const bool character = typed != WXK_NONE && typed >= WXK_SPACE && typed != WXK_DELETE;
  if (!character || (typed >= '0' && typed <= '9')) event.Skip();
}

}  // namespace

CPageAnalogOutputs::CPageAnalogOutputs(wxWindow* sheet)
    : CPropertyPage(sheet, "IDD_PAGE_ANALOG_OUTPUTS", kCaption) {
  for (std::size_t output = 0; output < kOutputs.size(); ++output) {
    const OutputColumn& ids = kOutputs[output];
    for (int mode = 0; mode < kFailModes; ++mode) {
      Bind(wxEVT_RADIOBUTTON, [this, output, mode](wxCommandEvent&) { OnFailMode(output, static_cast<BYTE>(mode)); },
           ids.firstFailModeRadio + mode);
    }
    Bind(wxEVT_CHOICE, [this, output](wxCommandEvent&) { OnSelchangeSource(output); }, ids.sourceList);
    Item<wxTextCtrl>(ids.holdEdit).Bind(wxEVT_CHAR, AcceptDigitsOnly);

    const float AnalogOutputsPageValues::*low = ids.outputLow;
    const float AnalogOutputsPageValues::*high = ids.outputHigh;
    const int lowEdit = ids.lowEdit;
    const int highEdit = ids.highEdit;
    BindFocusLossCheck(Item<wxWindow>(lowEdit), [this, lowEdit, low] { CheckOutputRange(lowEdit, this->*low); });
    BindFocusLossCheck(Item<wxWindow>(highEdit), [this, highEdit, high] { CheckOutputRange(highEdit, this->*high); });
    BindFocusLossCheck(Item<wxWindow>(ids.holdEdit), [this, output] { OnKillfocusHoldDuration(output); });

    // The view's operations take the page's values themselves and refuse
    // themselves while another runs.
    const auto quickSet = ids.quickSet;
    Bind(wxEVT_BUTTON, [this, quickSet](wxCommandEvent&) { (Host().*quickSet)(); }, ids.quickSetButton);
    const int channel = static_cast<int>(output) + 1;
    Bind(wxEVT_BUTTON, [this, channel](wxCommandEvent&) { OnTrimOutput(channel); }, ids.trimButton);
  }
}

void CPageAnalogOutputs::UpdateControls() {
  IPageHost& host = Host();
  const int state = host.PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);

  // MODBUS only (2) has no page in the sheet; it is laid out as two outputs.
  const BYTE option = host.PageModelByte() & kOutputOptionMask;
  EnableOutputColumn(2, option == kThreeOutputs);
  EnableOutputColumn(1, option != kModbusAndOneOutput);
  EnableOutputColumn(0, true);

  // A fail mode outside 0..4 marks none.
  for (const OutputColumn& ids : kOutputs) {
    CheckRadioButton(ids.firstFailModeRadio, ids.firstFailModeRadio + kFailModes - 1,
                     ids.firstFailModeRadio + this->*ids.failMode);
  }
}

void CPageAnalogOutputs::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, res::IDC_AO1_SOURCE_LOW, ao1SourceLow);
  DDX_Text(dx, res::IDC_AO1_SOURCE_HIGH, ao1SourceHigh);
  DDX_Text(dx, res::IDC_AO2_SOURCE_LOW, ao2SourceLow);
  DDX_Text(dx, res::IDC_AO2_SOURCE_HIGH, ao2SourceHigh);
  DDX_Text(dx, res::IDC_AO3_SOURCE_LOW, ao3SourceLow);
  DDX_Text(dx, res::IDC_AO3_SOURCE_HIGH, ao3SourceHigh);
  DDX_Text(dx, res::IDC_AO1_CURRENT, ao1Current);
  DDX_Text(dx, res::IDC_AO2_CURRENT, ao2Current);
  DDX_Text(dx, res::IDC_AO3_CURRENT, ao3Current);
  DDX_CBIndex(dx, res::IDC_AO1_SOURCE, ao1Source);
  DDX_CBIndex(dx, res::IDC_AO2_SOURCE, ao2Source);
  DDX_CBIndex(dx, res::IDC_AO3_SOURCE, ao3Source);
  DDX_HoldTime(dx, res::IDC_AO1_HOLD_TIME, ao1HoldTime);
  DDX_HoldTime(dx, res::IDC_AO2_HOLD_TIME, ao2HoldTime);
  DDX_HoldTime(dx, res::IDC_AO3_HOLD_TIME, ao3HoldTime);
  DDX_OutputRange(dx, res::IDC_AO1_OUTPUT_LOW, ao1OutputLow, true);
  DDX_OutputRange(dx, res::IDC_AO1_OUTPUT_HIGH, ao1OutputHigh, false);
  DDX_OutputRange(dx, res::IDC_AO2_OUTPUT_LOW, ao2OutputLow, true);
  DDX_OutputRange(dx, res::IDC_AO2_OUTPUT_HIGH, ao2OutputHigh, false);
  DDX_OutputRange(dx, res::IDC_AO3_OUTPUT_LOW, ao3OutputLow, true);
  DDX_OutputRange(dx, res::IDC_AO3_OUTPUT_HIGH, ao3OutputHigh, false);
}

void CPageAnalogOutputs::EnableOutputColumn(std::size_t output, bool enable) {
  const OutputColumn& ids = kOutputs[output];
  for (const int id : ids.columnControls) EnableItem(id, enable);
  EnableItem(ids.holdEdit, enable && UsesHoldTime(this->*ids.failMode));
}

void CPageAnalogOutputs::OnFailMode(std::size_t output, BYTE mode) {
  this->*kOutputs[output].failMode = mode;
  UpdateControls();
}

void CPageAnalogOutputs::OnSelchangeSource(std::size_t output) {
  UpdateData(true);
  NoticeIfScaled(this->*kOutputs[output].source);
  Host().PageUpdateDocumentFromView();
}

// The exchange runs first and rewrites the range edits with two decimals;
// an entry it refused leaves the member as it was.
void CPageAnalogOutputs::CheckOutputRange(int edit, const float& value) {
  UpdateData(true);
  if (value >= kLeastOutputRange && value <= kMostOutputRange) return;
  ShowCheckBox(*this, kOutputRangeMessage, "Error", true);
  // Not into a page the user has left meanwhile.
  wxWindow& control = Item<wxWindow>(edit);
  if (control.IsShownOnScreen()) control.SetFocus();
}

void CPageAnalogOutputs::OnKillfocusHoldDuration(std::size_t output) {
  const OutputColumn& ids = kOutputs[output];
  UpdateData(true);
  int& hold = this->*ids.holdTime;
  if (hold >= kShortestHold && hold <= kLongestHold) return;
  ShowCheckBox(*this, "Output hold duration out of range (1 to 60 seconds)", "Warning", false);
  hold = kShortestHold;
  UpdateData(false);
  wxWindow& control = Item<wxWindow>(ids.holdEdit);
  if (control.IsShownOnScreen()) control.SetFocus();
}

void CPageAnalogOutputs::OnTrimOutput(int channel) {
  CDialogAOTrim dialog;
  dialog.channel = channel;
  dialog.view = &Host();
  dialog.DoModal();
}
