// "Select TEP Model": which variant of the module is attached, asked when no
// module answers.
#pragma once

#include <wx/dialog.h>

class CInitDlg : public wxDialog {
 public:
  // `currentModelByte` is what the caller holds now; Cancel leaves it.
  explicit CInitDlg(int currentModelByte = 0x10, wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }

  // After OK the low byte is a complete model byte: the output option in the
  // low nibble, the relay option in the high one. After Cancel or the close
  // box it is the caller's model byte.
  int model = 0;
  // The relay option already shifted into the high nibble.
  int relayOption = 0;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  int callersModelByte;
};
