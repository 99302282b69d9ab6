// "HART Slave Device Long Format Address Settings": the long address of the
// slave the module listens to, as manufacturer, device type and device ID,
// with the names the HART device table gives the first two.
#pragma once

#include <wx/dialog.h>

#include <string>

class CDataExchange;
class wxInitDialogEvent;

class DialogHARTLongAddr : public wxDialog {
 public:
  // The largest device ID: the address holds it in three bytes.
  static constexpr unsigned kLastDeviceId = 0xFFFFFF;

  explicit DialogHARTLongAddr(wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }
  // false: the members into the controls; true: the edits into the members,
  // each within what the address holds. False when an entry was refused.
  bool UpdateData(bool saveAndValidate);

  // Set by the caller before DoModal and read afterwards, whichever button
  // closed the dialog: Cancel leaves what the edits held when they were
  // last left.
  unsigned deviceType = 0;      // 0 to 255
  unsigned manufacturerId = 0;  // 0 to 255
  std::string manufacturerName;
  std::string deviceTypeName;
  int deviceId = 0;  // 0 to kLastDeviceId

 private:
  void DoDataExchange(CDataExchange& dx);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
  // Leaving the manufacturer or the device type edit takes all three edits
  // and names what is then held.
  void OnKillfocusManufacturerId();
  void OnKillfocusDeviceTypeId();
  void NameTheCodes();
};
