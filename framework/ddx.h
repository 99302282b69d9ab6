// The framework's data exchange between a window's controls and its members:
// UpdateData runs a window's exchange routine in one direction; the DDX_
// routines move one value, the DDV_ routines check the value last taken.
// A refused entry shows the framework's prompt, puts the focus back on its
// control and ends the exchange as failed.
#pragma once

#include <functional>
#include <string>

class wxWindow;

class CDataExchange {
 public:
  CDataExchange(wxWindow& window, bool saveAndValidate) : window_(window), m_bSaveAndValidate(saveAndValidate) {}

  // The control `id` of the window, remembered as the one a DDV_ check
  // refers to; throws when the window has none.
  wxWindow& PrepareCtrl(int id);
  // Shows `prompt` (the framework's box) and fails the exchange at the
  // control last prepared.
  [[noreturn]] void Fail(const std::string& prompt);
  wxWindow* LastControl() const { return lastControl_; }
  // In a save: `member` has just taken a control's value in place of
  // `previous`. Should a DDV_ check refuse it, the member gets `previous`
  // back, so a refused entry never reaches a member.
  template <typename T>
  void Took(T& member, T previous) {
    undoLast_ = [&member, previous = std::move(previous)] { member = previous; };
  }

 private:
  wxWindow& window_;
  wxWindow* lastControl_ = nullptr;
  std::function<void()> undoLast_;

 public:
  // True: from the controls into the members, with the checks.
  const bool m_bSaveAndValidate;
};

// Runs `doDataExchange`; false when an entry was refused.
bool UpdateData(wxWindow& window, bool saveAndValidate, const std::function<void(CDataExchange&)>& doDataExchange);

void DDX_Text(CDataExchange& dx, int id, std::string& value);
// A text with the program's line breaks, shown as the edit shows them
// (platform::wx::ToWxEditText); an edit still showing it reads back as the
// text it came from.
void DDX_ShownText(CDataExchange& dx, int id, std::string& value);
void DDX_Text(CDataExchange& dx, int id, unsigned char& value);  // "Enter an integer between 0 and 255."
void DDX_Text(CDataExchange& dx, int id, int& value);            // "Enter an integer."
void DDX_Text(CDataExchange& dx, int id, unsigned& value);       // "Enter a positive integer."
void DDX_Text(CDataExchange& dx, int id, float& value);          // "Enter a number."; shown "%.6g"
void DDX_Check(CDataExchange& dx, int id, int& value);
// The index of the selected item, -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);

// "Enter no more than %1 characters."; filling the edit limits it to that.
void DDV_MaxChars(CDataExchange& dx, const std::string& value, int count);
// "Enter an integer between %1 and %2."
void DDV_MinMaxUInt(CDataExchange& dx, unsigned value, unsigned minimum, unsigned maximum);
// "Enter a number between %1 and %2."
void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum);
