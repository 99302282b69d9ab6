#include "app/com_port_dialog.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/startup_rules.h"
#include "pages/ddx.h"
#include "resources/resource_ids.h"

CDialogCOMPort::CDialogCOMPort(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_COM_PORT");
  portSpin = XRCCTRL(*this, "IDC_PORT_SPIN", wxSpinButton);
  portEdit = XRCCTRL(*this, "IDC_PORT", wxTextCtrl);
  Bind(wxEVT_INIT_DIALOG, &CDialogCOMPort::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogCOMPort::OnOK, this, wxID_OK);
  portSpin->Bind(wxEVT_SPIN_UP, &CDialogCOMPort::OnDeltaposPortSpin, this);
  portSpin->Bind(wxEVT_SPIN_DOWN, &CDialogCOMPort::OnDeltaposPortSpin, this);
}

void CDialogCOMPort::DoDataExchange(CDataExchange& dx) {
  // Taken only once it is in range: a refused 0 closed with Escape would
  // otherwise leave the program on port 0, where every access is refused.
  unsigned typed = port;
  DDX_Text(dx, res::IDC_PORT, typed);
  DDV_MinMaxUInt(dx, typed, 1, 255);
  port = typed;
}

void CDialogCOMPort::ShowPort() {
  UpdateData(*this, false, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CDialogCOMPort::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  ShowPort();
  portEdit->SetMaxLength(3);
  portSpin->SetRange(1, 255);
}

void CDialogCOMPort::OnOK(wxCommandEvent&) {
  // A refused entry keeps the dialog open with the framework's prompt.
  if (!UpdateData(*this, true, [this](CDataExchange& dx) { DoDataExchange(dx); })) return;
  EndModal(wxID_OK);
}

void CDialogCOMPort::OnDeltaposPortSpin(wxSpinEvent& event) {
  port = StepComPort(port, event.GetEventType() == wxEVT_SPIN_UP ? +1 : -1);
  ShowPort();
  // The spin's own position plays no part: the step works on `port`.
  event.Veto();
}
