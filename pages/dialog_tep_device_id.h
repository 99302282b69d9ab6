// "TEP Device Identity and Revision Settings": the module's device ID,
// hardware revision, tag, model number and model type, which the view then
// writes to the module.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "platform/com/types.h"

class CDataExchange;

class CDialogTEPDeviceID : public wxDialog {
 public:
  explicit CDialogTEPDeviceID(wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }

  int deviceId = 0;           // 0 to 16777215
  short hwRevisionMajor = 1;  // 0 to 255
  short hwRevisionMinor = 0;  // 0 to 255
  std::string tag;            // at most 8 characters
  std::string modelNumber;    // at most 24 characters
  // The index of the list's item, which is the nibble's value. One that has
  // no item shows the list without a selection, and OK keeps it as it was.
  int alarmOption = -1;   // the model byte's high nibble
  int outputOption = -1;  // its low nibble
  // 1 once OK took every entry; Cancel, Esc and the close box leave 0.
  BYTE accepted = 0;

 private:
  void DoDataExchange(CDataExchange& dx);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
};
