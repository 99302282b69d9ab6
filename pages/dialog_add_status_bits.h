// "Additional HART Status Alarm Bits Settings": which bits of the field
// instrument's six additional-status bytes an alarm trips on.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <cstddef>

class CDataExchange;
class wxKeyEvent;

class CDialogAddStatusBits : public wxDialog {
 public:
  explicit CDialogAddStatusBits(wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }

  // Element n * 8 + (7 - b), 0 or 1, is bit b of additional-status byte n:
  // each row of boxes runs from bit 7 down to bit 0.
  static constexpr std::size_t kBytes = 6;
  static constexpr std::size_t BitIndex(std::size_t byte, unsigned bit) { return byte * 8 + (7 - bit); }
  std::array<int, kBytes * 8> bitChecks{};

 private:
  void DoDataExchange(CDataExchange& dx);
  bool UpdateData(bool saveAndValidate);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnOK(wxCommandEvent& event);
  void SetAll(int checked);
  // The dialog has no Cancel button, yet Esc and the close box end it as
  // Cancel would: without taking the boxes.
  void OnCharHook(wxKeyEvent& event);
  void OnClose(wxCloseEvent& event);
};
