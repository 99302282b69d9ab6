#include "pages/dialog_ao_trim.h"

#include <wx/xrc/xmlres.h>

#include <stdexcept>

#include "framework/ddx.h"
#include "framework/focus_checks.h"
#include "framework/page_host.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"

namespace {

constexpr const char* kNoChannelMessage = "No analog output channel specified";

// The command register's values: output n's fixes are 5 * n - 1 (low point),
// 5 * n (upper point) and 5 * n + 1 (at a current); 0 releases every output.
constexpr BYTE kUnfix = 0;
BYTE FixCommand(int channel, int kind) { return static_cast<BYTE>(5 * channel - 1 + kind); }
constexpr int kFixLow = 0;
constexpr int kFixUpper = 1;
constexpr int kFixAtCurrent = 2;

constexpr float kMostFixCurrent = 21.0f;    // what the edit takes
constexpr float kMostFixedCurrent = 20.0f;  // what the module is fixed at
constexpr float kFixCurrentAfterRefusal = 4.0f;

}  // namespace

CDialogAOTrim::CDialogAOTrim(wxWindow* parent) {
  if (!wxXmlResource::Get()->LoadDialog(this, parent, "IDD_AO_TRIM")) {
    throw std::runtime_error("dialog template IDD_AO_TRIM does not load");
  }
  Bind(wxEVT_INIT_DIALOG, &CDialogAOTrim::OnInitDialog, this);
  const auto on = [this](int id, void (CDialogAOTrim::*handler)()) {
    Bind(
        wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, id);
  };
  on(res::IDC_FIX_LOW_POINT, &CDialogAOTrim::OnFixLowPoint);
  on(res::IDC_FIX_UPPER_POINT, &CDialogAOTrim::OnFixUpperPoint);
  on(res::IDC_UNFIX_OUTPUT, &CDialogAOTrim::OnUnfixOutput);
  on(res::IDC_UNFIX_OUTPUT_AT_CURRENT, &CDialogAOTrim::OnUnfixOutput);
  on(res::IDC_TRIM, &CDialogAOTrim::OnTrim);
  on(res::IDC_FIX_OUTPUT, &CDialogAOTrim::OnFixOutput);
  on(res::IDC_RESET_TRIM, &CDialogAOTrim::OnResetTrim);
}

bool CDialogAOTrim::UpdateData(bool saveAndValidate) {
  return ::UpdateData(*this, saveAndValidate, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogAOTrim::DoDataExchange(CDataExchange& dx) {
  DDX_Text(dx, res::IDC_MEASURED_CURRENT, measuredCurrent);
  DDX_Text(dx, res::IDC_FIX_CURRENT, fixCurrent);
  DDV_MinMaxFloat(dx, fixCurrent, 0.0f, kMostFixCurrent);
}

void CDialogAOTrim::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  UpdateData(false);
  if (channel == kNoChannel) ShowCheckBox(*this, kNoChannelMessage, "Error", true);
  trimState = kNotFixed;
}

bool CDialogAOTrim::FixChannel(int kind) {
  if (channel < 1 || channel > 3) {
    ShowCheckBox(*this, kNoChannelMessage, "Error", true);
    return false;
  }
  view->PageSetModeCommand(FixCommand(channel, kind));
  view->SetMode();
  return view->PageCommandWritten();
}

void CDialogAOTrim::OnFixLowPoint() {
  if (FixChannel(kFixLow)) trimState = kFixedAtLowPoint;
}

void CDialogAOTrim::OnFixUpperPoint() {
  if (FixChannel(kFixUpper)) trimState = kFixedAtUpperPoint;
}

void CDialogAOTrim::OnUnfixOutput() {
  view->PageSetModeCommand(kUnfix);
  view->SetMode();
  if (view->PageCommandWritten()) trimState = kNotFixed;
}

// An entry the exchange refused sends nothing: the member still holds what
// was there before, and a stale current taken as the trim point would spoil
// the output's calibration.
void CDialogAOTrim::OnTrim() {
  if (trimState == kNotFixed) {
    ShowCheckBox(*this, "You must fix the output current first", "Warning", false);
    return;
  }
  if (!UpdateData(true)) return;
  view->PageSetAoChannel(static_cast<short>(channel));
  view->PageSetTrimValue(measuredCurrent);
  view->TrimAO();
}

// The current goes to the module before the command that fixes the output
// at it.
void CDialogAOTrim::OnFixOutput() {
  if (!UpdateData(true)) return;
  if (fixCurrent < 0.0f || fixCurrent > kMostFixedCurrent) {
    ShowCheckBox(*this, "Unable to fix output at current specified", "Error", true);
    fixCurrent = kFixCurrentAfterRefusal;
    UpdateData(false);
    return;
  }
  view->PageSetFixValue(fixCurrent);
  view->PageSetAoChannel(static_cast<short>(channel));
  view->FixAO();
  // No command for a current the module did not take.
  if (channel >= 1 && channel <= 3 && !view->PageCommandWritten()) return;
  if (FixChannel(kFixAtCurrent)) trimState = kFixedAtCurrent;
}

void CDialogAOTrim::OnResetTrim() {
  view->PageSetAoChannel(static_cast<short>(channel));
  view->ResetTrim();
}
