/*
 * Asks which module variant is attached and answers with one model byte. While the dialog is open,
 * a click on a radio button stores that button's value in one of two members. OK merges the two,
 * while Cancel and the close box put the caller's byte back.
 */
#include "pages/init_dlg.h"

#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include "resources/resource_ids.h"

namespace {

struct Choice {
  int id;
  int CInitDlg::* member;
  int value;
};

const Choice kChoices[] = {
    {res::IDC_TWO_ANALOG_OUTPUTS, &CInitDlg::model, 0},
    {res::IDC_THREE_ANALOG_OUTPUTS, &CInitDlg::model, 1},
    {res::IDC_MODBUS, &CInitDlg::model, 2},
    {res::IDC_MODBUS_ONE_ANALOG_OUTPUT, &CInitDlg::model, 3},
    {res::IDC_ONE_DPDT_RELAY, &CInitDlg::relayOption, 0x10},
    {res::IDC_NO_RELAYS, &CInitDlg::relayOption, 0x00},
    {res::IDC_TWO_SPDT_RELAYS, &CInitDlg::relayOption, 0x20},
};

}  // namespace

CInitDlg::CInitDlg(int currentModelByte, wxWindow* parent) : callersModelByte(currentModelByte) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_SELECT_MODEL");
  Bind(wxEVT_INIT_DIALOG, &CInitDlg::OnInitDialog, this);
  Bind(wxEVT_BUTTON, &CInitDlg::OnOK, this, wxID_OK);
  Bind(wxEVT_BUTTON, &CInitDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CInitDlg::OnClose, this);
  // Each handler keeps its own copy of the table row, because it runs long after this loop has
  // ended.
  for (const Choice& choice : kChoices) {
    Bind(
        wxEVT_RADIOBUTTON, [this, choice](wxCommandEvent&) { this->*choice.member = choice.value; }, choice.id);
  }
}

void CInitDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  // Marking a button with SetValue sends no radio event, so the members are given the matching
  // values here.
  model = 0;
  relayOption = 0x20;
  XRCCTRL(*this, "IDC_TWO_ANALOG_OUTPUTS", wxRadioButton)->SetValue(true);
  XRCCTRL(*this, "IDC_TWO_SPDT_RELAYS", wxRadioButton)->SetValue(true);
}

void CInitDlg::OnOK(wxCommandEvent&) {
  // Three outputs with two SPDT relays give 0x01 | 0x20 = 0x21.
  model |= relayOption;
  EndModal(wxID_OK);
}

void CInitDlg::OnCancel(wxCommandEvent&) {
  model = callersModelByte;
  EndModal(wxID_CANCEL);
}

void CInitDlg::OnClose(wxCloseEvent&) {
  model = callersModelByte;
  EndModal(wxID_CANCEL);
}
