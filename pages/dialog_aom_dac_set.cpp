#include "pages/dialog_aom_dac_set.h"

#include <wx/xrc/xmlres.h>

#include <stdexcept>

#include "framework/ddx.h"
#include "resources/resource_ids.h"

CDialogAOMDACSet::CDialogAOMDACSet(wxWindow* parent) {
  if (!wxXmlResource::Get()->LoadDialog(this, parent, "IDD_AOM_CONTROL")) {
    throw std::runtime_error("dialog 157 does not load");
  }
  Bind(wxEVT_INIT_DIALOG, &CDialogAOMDACSet::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogAOMDACSet::OnPassThruOn, this, res::IDC_PASS_THRU_ON);
  Bind(wxEVT_BUTTON, &CDialogAOMDACSet::OnPassThruOff, this, res::IDC_PASS_THRU_OFF);
  Bind(wxEVT_BUTTON, &CDialogAOMDACSet::OnSetDAC, this, res::IDC_SET_DAC);
}

void CDialogAOMDACSet::DoDataExchange(CDataExchange& dx) { DDX_Text(dx, res::IDC_DAC_SET_POINT, dacSetPoint); }

void CDialogAOMDACSet::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  ::UpdateData(*this, false, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogAOMDACSet::OnPassThruOn(wxCommandEvent&) {
  if (view != nullptr) view->AOMControlOn();
}

void CDialogAOMDACSet::OnPassThruOff(wxCommandEvent&) {
  if (view != nullptr) view->AOMControlOff();
}

void CDialogAOMDACSet::OnSetDAC(wxCommandEvent&) {
  // After the prompt for a text that is no number, the previous set point
  // would go out as if it had been typed: nothing is sent.
  if (!::UpdateData(*this, true, [this](CDataExchange& dx) { DoDataExchange(dx); })) return;
  // A negative entry goes as its two's-complement pattern.
  if (view == nullptr) return;
  view->PageSetDacValue(static_cast<DWORD>(dacSetPoint));
  view->AOMSetDac();
}
