#include "app/com_port_dialog.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "document/startup_rules.h"
#include "framework/ddx.h"
#include "platform/wx/spin_stepper.h"
#include "resources/resource_ids.h"

CDialogCOMPort::CDialogCOMPort(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_COM_PORT");
  portSpin = XRCCTRL(*this, "IDC_PORT_SPIN", wxSpinButton);
  portEdit = XRCCTRL(*this, "IDC_PORT", wxTextCtrl);
  Bind(wxEVT_INIT_DIALOG, &CDialogCOMPort::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogCOMPort::OnOK, this, wxID_OK);
  // Steps from `port`, within 1 to 255, with both arrows always working.
  platform::wx::BindStepper(*portSpin, [this](int step) { OnDeltaposPortSpin(step); });
}

void CDialogCOMPort::DoDataExchange(CDataExchange& dx) {
  // A refused number never reaches `port`: a 0 closed with Escape would
  // otherwise leave the program on port 0, where every access is refused.
  DDX_Text(dx, res::IDC_PORT, port);
  DDV_MinMaxUInt(dx, port, 1, 255);
}

void CDialogCOMPort::ShowPort() {
  UpdateData(*this, false, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogCOMPort::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  ShowPort();
  portEdit->SetMaxLength(3);
}

void CDialogCOMPort::OnOK(wxCommandEvent&) {
  // A refused entry keeps the dialog open with the framework's prompt.
  if (!UpdateData(*this, true, [this](CDataExchange& dx) { DoDataExchange(dx); })) return;
  EndModal(wxID_OK);
}

void CDialogCOMPort::OnDeltaposPortSpin(int step) {
  port = StepComPort(port, step);
  ShowPort();
}
