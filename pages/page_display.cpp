/*
 * Keeps the display settings inherited from DisplayPageValues and the page's controls in step.
 * Handlers that depend on fresh entries first pull the controls into the members with
 * UpdateData(true), then act or call UpdateControls, which derives the enabling and the decimal
 * places text and pushes everything back. That order matters, because the push overwrites an entry
 * not yet taken. Work on the module or the document goes through Host().
 */
#include "pages/page_display.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>

#include "platform/ui/message_box.h"
#include "platform/wx/spin_stepper.h"
#include "resources/resource_ids.h"
#include "document/operation_state.h"

namespace {

constexpr int kLabelLength = static_cast<int>(kCustomLabelLength);

// A label of at most five characters.
void DDX_Label(CDataExchange& dx, int id, std::string& label) {
  DDX_Text(dx, id, label);
  DDV_MaxChars(dx, label, kLabelLength);
}

// Output currents and the loop current show their own unit, never a label.
bool ShowsCustomLabel(int source) {
  // Both ends of the range count as currents, so the test relies on these source values lying next
  // to each other.
  return source < VariableSource::Output1Current || source > VariableSource::HartLoopCurrent;
}

}  // namespace

CPageDisplay::CPageDisplay(wxWindow* sheet) : CPropertyPage(sheet, "IDD_PAGE_DISPLAY", kCaption) {
  Item<wxChoice>(res::IDC_DISPLAY1_SOURCE).Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSource(source1); });
  Item<wxChoice>(res::IDC_DISPLAY2_SOURCE).Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSource(source2); });
  Item<wxCheckBox>(res::IDC_TOGGLE_DISPLAYS).Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnToggle(); });

  platform::wx::BindStepper(Item<wxSpinButton>(res::IDC_DECIMAL_PLACES_SPIN),
                            [this](int step) { StepDecimalPlaces(step); });
  Item<wxTextCtrl>(res::IDC_DECIMAL_PLACES).Bind(wxEVT_KEY_DOWN, &CPageDisplay::OnBuddyKeyDown, this);

  // The view takes the pages' values into the document itself.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Host().QuickSetDisplay(); }, res::IDC_DISPLAY_QUICK_SET);
  // The Test button stays hidden, as the template has it.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnTest(); }, res::IDC_TEST_DISPLAY);
  // A command that no control of the template sends.
  for (const auto& type : {wxEVT_MENU, wxEVT_BUTTON}) {
    Bind(
        type, [this](wxCommandEvent&) { OnQuickSetCustomLabel(); }, res::IDC_QUICK_SET_CUSTOM_LABEL);
  }
}

void CPageDisplay::UpdateControls() {
  const int state = Host().PageOperationState();
  Enable(state != MonitoringHart && state != MonitoringVariables);

  EnableItem(res::IDC_CUSTOM_LABEL1, ShowsCustomLabel(source1));
  // Disabled controls still take part in the exchange, so display 2 keeps its settings while the
  // displays do not toggle.
  EnableItem(res::IDC_DISPLAY2_SOURCE, toggleDisplays != 0);
  EnableItem(res::IDC_USE_CUSTOM_LABEL2, toggleDisplays != 0);
  EnableItem(res::IDC_CUSTOM_LABEL2, toggleDisplays != 0 && ShowsCustomLabel(source2));

  // decimalPlaces is the value that counts and the text is derived from it: anything at or above
  // kDecimalPlacesAuto becomes exactly that, so a later step down starts from there.
  if (decimalPlaces >= static_cast<signed char>(kDecimalPlacesAuto)) {
    decimalPlacesText = "Auto";
    decimalPlaces = static_cast<signed char>(kDecimalPlacesAuto);
  } else {
    decimalPlacesText = std::to_string(decimalPlaces);
  }
  UpdateData(false);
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
  // Takes pending label entries first, since UpdateControls rewrites the edits from the members.
  UpdateData(true);
  // A value from the document may be negative: the next step starts at 0.
  decimalPlaces = static_cast<signed char>(std::clamp(decimalPlaces + step, 0, int{kDecimalPlacesAuto}));
  UpdateControls();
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
      // Lets the edit handle other keys itself; without it typing would be swallowed. The arrows
      // end here.
      event.Skip();
  }
}

void CPageDisplay::OnToggle() {
  // The new check mark must reach toggleDisplays before UpdateControls tests it and writes it
  // back.
  UpdateData(true);
  UpdateControls();
}

void CPageDisplay::OnSelchangeSource(const int& source) {
  // `source` refers to source1 or source2 itself, so after this exchange it holds the new choice;
  // a copy would still hold the old one.
  UpdateData(true);
  NoticeIfScaled(source);
  Host().PageUpdateDocumentFromView();
  UpdateControls();
}

void CPageDisplay::OnQuickSetCustomLabel() {
  if (UpdateData(true)) Host().QuickSetCustomLabel();
}

void CPageDisplay::OnTest() {
  if (UpdateData(true)) Host().TestDisplay();
}
