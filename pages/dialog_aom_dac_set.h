// "AOM Control": the output module's pass-through mode and its DAC set
// point. Each button is one operation of the view; the dialog stays open.
#pragma once

#include <wx/dialog.h>

#include "platform/com/types.h"

class CDataExchange;

// What the dialog asks of the view, which sits above the pages.
class IAomControl {
 public:
  virtual void AOMControlOn() = 0;
  virtual void AOMControlOff() = 0;
  // The set point that AOMSetDac sends.
  virtual void PageSetDacValue(DWORD value) = 0;
  virtual void AOMSetDac() = 0;

 protected:
  ~IAomControl() = default;
};

class CDialogAOMDACSet : public wxDialog {
 public:
  explicit CDialogAOMDACSet(wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }

  int dacSetPoint = 0;
  IAomControl* view = nullptr;

 private:
  void DoDataExchange(CDataExchange& dx);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnPassThruOn(wxCommandEvent& event);
  void OnPassThruOff(wxCommandEvent& event);
  void OnSetDAC(wxCommandEvent& event);
};
