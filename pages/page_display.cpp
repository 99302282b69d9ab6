#include "pages/page_display.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "view/operation_state.h"

namespace {

constexpr int kLabelLength = static_cast<int>(kCustomLabelLength);

// A label of at most five characters; one refused as too long leaves the
// member as it was.
void DDX_Label(CDataExchange& dx, int id, std::string& label) {
  std::string text = label;
  DDX_Text(dx, id, text);
  DDV_MaxChars(dx, text, kLabelLength);
  label = text;
}

// Output currents and the loop current show their own unit, never a label.
bool ShowsCustomLabel(int source) {
  return source < VariableSource::Output1Current || source > VariableSource::HartLoopCurrent;
}

}  // namespace

CPageDisplay::CPageDisplay(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_DISPLAY", kCaption) {
  Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSource(source1); });
  Item<wxChoice>(res::IDC_DISPLAY2_SOURCE).Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSource(source2); });
  Item<wxCheckBox>(res::IDC_TOGGLE_DISPLAYS).Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnToggle(); });

  auto& spin = Item<wxSpinButton>(res::IDC_DECIMAL_PLACES_SPIN);
  // The arrows step decimalPlaces. The spin's own position stays between its
  // limits, where neither arrow is greyed out.
  spin.SetRange(-1, 1);
  spin.SetValue(0);
  spin.Bind(wxEVT_SPIN_UP, &CPageDisplay::OnDeltaposDecimals, this);
  spin.Bind(wxEVT_SPIN_DOWN, &CPageDisplay::OnDeltaposDecimals, this);
  Item<wxTextCtrl>(res::IDC_DECIMAL_PLACES).Bind(wxEVT_KEY_DOWN, &CPageDisplay::OnBuddyKeyDown, this);
}

void CPageDisplay::UpdateControls() {
  const int state = Host().PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);

  EnableItem(res::IDC_CUSTOM_LABEL1, ShowsCustomLabel(source1));
  EnableItem(res::IDC_DISPLAY2_SOURCE, toggleDisplays != 0);
  EnableItem(res::IDC_USE_CUSTOM_LABEL2, toggleDisplays != 0);
  EnableItem(res::IDC_CUSTOM_LABEL2, toggleDisplays != 0 && ShowsCustomLabel(source2));

  if (decimalPlaces >= static_cast<signed char>(kDecimalPlacesAuto)) {
    decimalPlacesText = "Auto";
    decimalPlaces = static_cast<signed char>(kDecimalPlacesAuto);
  } else {
    decimalPlacesText = std::to_string(decimalPlaces);
  }
  UpdateData(false);
}

bool CPageDisplay::OnSetActive() {
  UpdateControls();
  return CPropertyPage::OnSetActive();
}

void CPageDisplay::DoDataExchange(CDataExchange& dx) {
  DDX_Label(dx, res::IDC_CUSTOM_LABEL1, customLabel1);
  DDX_CBIndex(dx, res::IDC_DISPLAY1_SOURCE, source1);
  DDX_Check(dx, res::IDC_USE_CUSTOM_LABEL1, useCustomLabel1);
  DDX_Check(dx, res::IDC_TOGGLE_DISPLAYS, toggleDisplays);
  DDX_CBIndex(dx, res::IDC_DISPLAY2_SOURCE, source2);
  DDX_Text(dx, res::IDC_DECIMAL_PLACES, decimalPlacesText);
  DDX_Label(dx, res::IDC_CUSTOM_LABEL2, customLabel2);
  DDX_Check(dx, res::IDC_USE_CUSTOM_LABEL2, useCustomLabel2);
}

void CPageDisplay::StepDecimalPlaces(int step) {
  UpdateData(true);
  // A value from the document may be negative: the next step starts at 0.
  decimalPlaces = static_cast<signed char>(std::clamp(decimalPlaces + step, 0, int{kDecimalPlacesAuto}));
  UpdateControls();
}

void CPageDisplay::OnDeltaposDecimals(wxSpinEvent& event) {
  StepDecimalPlaces(event.GetEventType() == wxEVT_SPIN_UP ? +1 : -1);
  // The spin's own position plays no part: the step works on decimalPlaces.
  event.Veto();
}

void CPageDisplay::OnBuddyKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
      StepDecimalPlaces(+1);
      break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      StepDecimalPlaces(-1);
      break;
    default:
      event.Skip();
  }
}

void CPageDisplay::OnToggle() {
  UpdateData(true);
  UpdateControls();
}

void CPageDisplay::OnSelchangeSource(const int& source) {
  UpdateData(true);
  if (source >= 0 && VariableSource::IsScaled(static_cast<BYTE>(source))) {
    MessageBoxA(this, "Ensure that you set the scaling values", "Scaling", MB_OK | MB_ICONINFORMATION);
  }
  Host().PageUpdateDocumentFromView();
  UpdateControls();
}
