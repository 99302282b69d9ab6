#include "app/com_port_dialog.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <string>

#include "app/data_exchange.h"
#include "app/startup_rules.h"
#include "platform/ui/message_box.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

CDialogCOMPort::CDialogCOMPort(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_COM_PORT");
  portSpin = XRCCTRL(*this, "IDC_PORT_SPIN", wxSpinButton);
  portEdit = XRCCTRL(*this, "IDC_PORT", wxTextCtrl);
  Bind(wxEVT_INIT_DIALOG, &CDialogCOMPort::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CDialogCOMPort::OnOK, this, wxID_OK);
  portSpin->Bind(wxEVT_SPIN_UP, &CDialogCOMPort::OnDeltaposPortSpin, this);
  portSpin->Bind(wxEVT_SPIN_DOWN, &CDialogCOMPort::OnDeltaposPortSpin, this);
}

void CDialogCOMPort::ShowPort() { portEdit->ChangeValue(std::to_string(port)); }

void CDialogCOMPort::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  ShowPort();
  portEdit->SetMaxLength(3);
  portSpin->SetRange(1, 255);
}

void CDialogCOMPort::OnOK(wxCommandEvent&) {
  const std::string text = portEdit->GetValue().ToStdString();
  const auto parsed = ParseUnsignedEntry(text);
  std::string refusal;
  if (!parsed) {
    refusal = std::string(res::prompt::kParseUnsigned);
  } else if (*parsed < 1 || *parsed > 255) {
    refusal = FillPrompt(res::prompt::kParseIntRange, "1", "255");
  }
  if (!refusal.empty()) {
    // The framework's data exchange: the box, then the edit has the focus again.
    MessageBoxA(this, refusal.c_str(), std::string(res::LoadProgramString(res::IDS_APP_TITLE)).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    portEdit->SetFocus();
    portEdit->SelectAll();
    return;
  }
  port = *parsed;
  EndModal(wxID_OK);
}

void CDialogCOMPort::OnDeltaposPortSpin(wxSpinEvent& event) {
  port = StepComPort(port, event.GetEventType() == wxEVT_SPIN_UP ? +1 : -1);
  ShowPort();
  // The spin's own position plays no part: the step works on `port`.
  event.Veto();
}
