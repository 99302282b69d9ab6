// "Output Trimming": fixes one analog output at its low or upper point or at
// a given current, trims it against the loop current measured there, resets
// its trimming and releases it, through the view's output operations.
#pragma once

#include <wx/dialog.h>

class CDataExchange;
class IPageHost;
class wxInitDialogEvent;

class CDialogAOTrim : public wxDialog {
 public:
  static constexpr int kNoChannel = 255;

  explicit CDialogAOTrim(wxWindow* parent = nullptr);

  int DoModal() { return ShowModal(); }
  bool UpdateData(bool saveAndValidate);

  float measuredCurrent = 0.0f;  // mA
  float fixCurrent = 0.0f;       // mA, 0 to 21 in the edit
  // Output 1 to 3, set with `view` before DoModal; kNoChannel for none.
  int channel = kNoChannel;
  IPageHost* view = nullptr;
  // What the output was last left as: kNotFixed or one of the fixed states.
  // A button changes it only once its command has reached the module.
  int trimState = kNotFixed;

  static constexpr int kNotFixed = 0;
  static constexpr int kFixedAtUpperPoint = 3;
  static constexpr int kFixedAtLowPoint = 4;
  static constexpr int kFixedAtCurrent = 5;

 private:
  void DoDataExchange(CDataExchange& dx);
  void OnInitDialog(wxInitDialogEvent& event);
  void OnFixLowPoint();
  void OnFixUpperPoint();
  void OnUnfixOutput();
  void OnTrim();
  void OnFixOutput();
  void OnResetTrim();
  // The channel's mode command of `kind` (0 low point, 1 upper point, 2 at
  // a current) to the module; false when it was not written, or with the
  // no-channel box for a channel outside 1 to 3.
  bool FixChannel(int kind);
};
