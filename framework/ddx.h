// The framework's data exchange between a window's controls and its members:
// UpdateData runs a window's exchange routine in one direction; the DDX_
// routines move one value, the DDV_ routines check the value last taken.
// A refused entry shows the framework's prompt, puts the focus back on its
// control and ends the exchange as failed; a lenient entry (DDX_Lenient)
// answers with a box of its own and lets the exchange go on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The framework's box for a refused entry: `prompt`, owned by `owner`, with
// the program's title as its caption.
void ShowPrompt(wxWindow& owner, std::string_view prompt);

// Runs `doDataExchange`; false when an entry was refused.
bool UpdateData(wxWindow& window, bool saveAndValidate, const std::function<void(CDataExchange&)>& doDataExchange);

// Texts are held as the module and the files hold them, one byte a
// character (platform::wx::AnsiToWx); an entry with a character that has no
// byte there is refused with "Enter only Western European characters.".
void DDX_Text(CDataExchange& dx, int id, std::string& value);
// A text with the program's line breaks, shown as the edit shows them
// (platform::wx::ToWxEditText); an edit still showing it reads back as the
// text it came from.
void DDX_ShownText(CDataExchange& dx, int id, std::string& value);
// A read-only edit's text that is no number is the program's, not an
// entry: a save leaves its member as it is and goes on.
void DDX_Text(CDataExchange& dx, int id, unsigned char& value);  // "Enter an integer between 0 and 255."
void DDX_Text(CDataExchange& dx, int id, int& value);            // "Enter an integer."
void DDX_Text(CDataExchange& dx, int id, unsigned& value);       // "Enter a positive integer."
void DDX_Text(CDataExchange& dx, int id, float& value);          // "Enter a number."; shown "%.6g"
void DDX_Check(CDataExchange& dx, int id, int& value);
// The index of the selected item, -1 for none.
void DDX_CBIndex(CDataExchange& dx, int id, int& index);

// How a lenient entry that `parse` could not read is answered: the error
// sound, a box with `message` and `caption`, then `fallback` in the member
// and in the edit, and the focus back on the edit.
template <typename T>
struct LenientRefusal {
  const char* message;
  const char* caption;
  T fallback;
};

// What a lenient edit shows once its entry was read.
enum class LenientShow {
  AsTyped,      // the text as it was typed
  Reformatted,  // the member, through `format`
};

namespace ddx_detail {
// DDX_Lenient apart from the member's type: `take` reads the text into the
// member, false when it could not; `fallBack` puts the fallback there.
void ExchangeLeniently(CDataExchange& dx, int id, const std::function<std::string()>& shown,
                       const std::function<bool(std::string_view)>& take, const std::function<void()>& fallBack,
                       const char* message, const char* caption, LenientShow show);
}  // namespace ddx_detail

// An edit of the pages' own rules, not the framework's: shown with
// `format`; read back with `parse` (text -> std::optional<T>), which may take
// what it can of a text. A text it refuses is answered by `refusal`; the
// exchange goes on and does not fail.
template <typename T, typename Parse, typename Format>
void DDX_Lenient(CDataExchange& dx, int id, T& value, Parse parse, Format format, const LenientRefusal<T>& refusal,
                 LenientShow show) {
  ddx_detail::ExchangeLeniently(
      dx, id, [&] { return format(value); },
      [&](std::string_view text) {
        const std::optional<T> parsed = parse(text);
        if (parsed) value = *parsed;
        return parsed.has_value();
      },
      [&] { value = refusal.fallback; }, refusal.message, refusal.caption, show);
}

// "Enter no more than %1 characters."; filling the edit limits it to that.
void DDV_MaxChars(CDataExchange& dx, const std::string& value, int count);
// "Enter an integer between %1 and %2."
void DDV_MinMaxUInt(CDataExchange& dx, unsigned value, unsigned minimum, unsigned maximum);
// "Enter a number between %1 and %2."
void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum);
