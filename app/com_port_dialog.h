// "COM Port Selection": the serial port number, 1 to 255, typed or stepped.
#pragma once

#include <wx/dialog.h>

class CDataExchange;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CDialogCOMPort : public wxDialog {
 public:
  explicit CDialogCOMPort(wxWindow* parent = nullptr);

  // Shows the dialog; OK takes the edit's number once it is valid (the
  // framework's prompts keep the dialog open otherwise). The result is not
  // needed: `port` holds the number however the dialog closed.
  int DoModal() { return ShowModal(); }

  unsigned port = 0;

 private:
  // The port through edit 1386, within 1..255.
  void DoDataExchange(CDataExchange& dx);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnDeltaposPortSpin(int step);
  // The edit shows `port`.
  void ShowPort();

  wxSpinButton* portSpin = nullptr;
  wxTextCtrl* portEdit = nullptr;
};
