/*
 * Moves values between a window's controls and its members, in the direction given by
 * m_bSaveAndValidate. UpdateData hands one CDataExchange to the window's routine; there each DDX_
 * call makes its control the current one through PrepareCtrl, and a DDV_ call checks the value
 * just taken, so it has to follow its own DDX_ call directly. A refusal ends in Fail, which throws
 * ExchangeFailed; UpdateData turns that into false. Members taken before the refused one keep
 * their new values.
 */
#include "framework/ddx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "document/data_exchange.h"
#include "framework/focus_checks.h"
#include "platform/ui/message_box.h"
#include "platform/wx/sound_player.h"
#include "platform/wx/upper_case_edit.h"
#include "platform/wx/wx_text.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

namespace {

// Ends an exchange whose entry was refused; its box has been shown.
struct ExchangeFailed {};

// A missing control or one of another class throws std::logic_error, which UpdateData does not
// catch, so a wrong id is never mistaken for a refused entry.
wxTextCtrl& TextControl(CDataExchange& dx, int id) {
  auto* edit = dynamic_cast<wxTextCtrl*>(&dx.PrepareCtrl(id));
  if (edit == nullptr) throw std::logic_error("control " + std::to_string(id) + " is no edit");
  return *edit;
}

// The edit's text as the members hold texts, one byte a character; none
// when a character has no byte.
std::optional<std::string> TextOf(wxTextCtrl& edit) { return platform::wx::WxToAnsi(edit.GetValue()); }

void Show(wxTextCtrl& edit, const std::string& text) { platform::wx::ShowText(edit, platform::wx::AnsiToWx(text)); }

// A text edit's entry, or the exchange fails at it.
std::string TextOrFail(CDataExchange& dx, wxTextCtrl& edit) {
  std::optional<std::string> text = TextOf(edit);
  // Fail does not return, so the dereference below is reached only with a text.
  if (!text) dx.Fail(std::string(res::prompt::kNotInCodePage));
  return std::move(*text);
}

// One value through an edit: shown with `format`, read back with `parse`; an
// entry `parse` refuses fails with `prompt`.
template <typename T, typename Parse, typename Format>
void ExchangeText(CDataExchange& dx, int id, T& value, Parse parse, Format format, std::string_view prompt) {
  wxTextCtrl& edit = TextControl(dx, id);
  if (!dx.m_bSaveAndValidate) {
    Show(edit, format(value));
    return;
  }
  // A character without a byte is no digit either.
  const std::optional<std::string> text = TextOf(edit);
  const auto parsed = text ? parse(*text) : std::nullopt;
  if (!parsed) {
    // A read-only edit shows what the program gave it, whatever the module
    // sent; the user can mend nothing there, so it refuses nothing.
    if (!edit.IsEditable()) return;
    dx.Fail(std::string(prompt));
  }
  // The exchange stores the new value and yields the old one for Took. With a member of 5, an
  // entry of 300 and a later check for 1 to 247, the member is 300 until the check fails, and then
  // 5 again.
  dx.Took(value, std::exchange(value, static_cast<T>(*parsed)));
}

}  // namespace

wxWindow& CDataExchange::PrepareCtrl(int id) {
  wxWindow* control = window_.FindWindow(id);
  if (control == nullptr) throw std::logic_error("the window has no control " + std::to_string(id));
  lastControl_ = control;
  // Drops the undo of the control before; otherwise a failure here would roll back a member whose
  // entry was accepted.
  undoLast_ = nullptr;
  return *control;
}

void ShowPrompt(wxWindow& owner, std::string_view prompt) {
  const std::string caption(res::LoadProgramString(res::IDS_APP_TITLE));
  MessageBoxA(&owner, std::string(prompt).c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CDataExchange::Fail(const std::string& prompt) {
  // The member is restored before the box opens, so code that runs while the box is up finds the
  // old value. The undo is empty when the text itself was refused, as nothing was stored then.
  if (undoLast_) undoLast_();
  ShowPrompt(window_, prompt);
  if (lastControl_ != nullptr) {
    lastControl_->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(lastControl_)) edit->SelectAll();
  }
  // Unwinds the window's whole exchange routine, so the controls after this one are not read.
  throw ExchangeFailed{};
}

bool UpdateData(wxWindow& window, bool saveAndValidate, const std::function<void(CDataExchange&)>& doDataExchange) {
  // The focus moves an exchange brings about (its prompt, the focus back on
  // a refused entry) are none of the user's.
  const ExchangeLockout lockout;
  CDataExchange dx(window, saveAndValidate);
  try {
    doDataExchange(dx);
  } catch (const ExchangeFailed&) {
    // Only a refused entry ends here; other exceptions pass on to the caller, and the lockout is
    // released either way.
    return false;
  }
  return true;
}

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
  wxTextCtrl& edit = TextControl(dx, id);
  if (dx.m_bSaveAndValidate) {
    // TextOrFail runs before the member is written, so a text with no byte form leaves the old
    // value in place.
    dx.Took(value, std::exchange(value, TextOrFail(dx, edit)));
  } else {
    Show(edit, value);
  }
}

void DDX_ShownText(CDataExchange& dx, int id, std::string& value) {
  wxTextCtrl& edit = TextControl(dx, id);
  const wxString shown = platform::wx::ToWxEditText(value);
  if (!dx.m_bSaveAndValidate) {
    if (edit.GetValue() != shown) platform::wx::ShowText(edit, shown);
    return;
  }
  // An edit that still shows the member's text is not read back, which keeps the member's own line
  // breaks.
  if (edit.GetValue() != shown) dx.Took(value, std::exchange(value, TextOrFail(dx, edit)));
}

void DDX_Text(CDataExchange& dx, int id, unsigned char& value) {
  ExchangeText(dx, id, value, ParseByteEntry, [](unsigned char v) { return std::to_string(v); },
               res::prompt::kParseByte);
}

void DDX_Text(CDataExchange& dx, int id, int& value) {
  ExchangeText(dx, id, value, ParseIntEntry, [](int v) { return std::to_string(v); }, res::prompt::kParseInt);
}

void DDX_Text(CDataExchange& dx, int id, unsigned& value) {
  ExchangeText(dx, id, value, ParseUnsignedEntry, [](unsigned v) { return std::to_string(v); },
               res::prompt::kParseUnsigned);
}

void DDX_Text(CDataExchange& dx, int id, float& value) {
  ExchangeText(dx, id, value, ParseNumberEntry, [](float v) { return FormatNumberEntry(v); },
               res::prompt::kParseReal);
}

// Neither Fail nor Took is called here: the routine after this call goes on, and a DDV_ check that
// refuses the value would have no earlier one to restore.
void ddx_detail::ExchangeLeniently(CDataExchange& dx, int id, const std::function<std::string()>& shown,
                                   const std::function<bool(std::string_view)>& take,
                                   const std::function<void()>& fallBack, const char* message, const char* caption,
                                   LenientShow show) {
  wxTextCtrl& edit = TextControl(dx, id);
  if (!dx.m_bSaveAndValidate) {
    Show(edit, shown());
    return;
  }
  const std::optional<std::string> text = TextOf(edit);
  // `take` writes the member itself when it succeeds. A character with no byte form is answered
  // like an unreadable number.
  if (text && take(*text)) {
    if (show == LenientShow::Reformatted) Show(edit, shown());
    return;
  }
  platform::PlaySoundResource(platform::wx::kErrorSound);
  MessageBoxA(&edit, message, caption, MB_OK | MB_ICONEXCLAMATION);
  // The fallback goes into the member first, because `shown` formats whatever the member holds.
  fallBack();
  Show(edit, shown());
  edit.SetFocus();
}

void DDX_Check(CDataExchange& dx, int id, int& value) {
  auto* box = dynamic_cast<wxCheckBox*>(&dx.PrepareCtrl(id));
  if (box == nullptr) throw std::logic_error("control " + std::to_string(id) + " is no check box");
  if (dx.m_bSaveAndValidate) {
    value = box->GetValue() ? 1 : 0;
  } else {
    box->SetValue(value != 0);
  }
}

void DDX_CBIndex(CDataExchange& dx, int id, int& index) {
  // wxItemContainer is not a wxWindow but a base that wxChoice and wxComboBox share, so this
  // sideways cast serves both.
  auto* list = dynamic_cast<wxItemContainer*>(&dx.PrepareCtrl(id));
  if (list == nullptr) throw std::logic_error("control " + std::to_string(id) + " is no list");
  if (dx.m_bSaveAndValidate) {
    index = list->GetSelection();
  } else {
    // An index the list lacks shows no selection: with 3 items, 0 to 2 select and -1 or 3 clear.
    // Saving a list with nothing selected gives -1.
    list->SetSelection(index >= 0 && static_cast<unsigned>(index) < list->GetCount() ? index : wxNOT_FOUND);
  }
}

void DDV_MaxChars(CDataExchange& dx, const std::string& value, int count) {
  if (!dx.m_bSaveAndValidate) {
    // Relies on the last prepared control being the edit of `value`; after another DDX_ call the
    // limit would land on the wrong control.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(dx.LastControl())) edit->SetMaxLength(static_cast<unsigned long>(count));
    return;
  }
  // Texts hold one byte a character, so the size is the character count. With a count of 8, 8
  // characters pass and 9 are refused.
  if (value.size() > static_cast<std::size_t>(count)) {
    dx.Fail(FillPrompt(res::prompt::kStringTooLong, std::to_string(count)));
  }
}

void DDV_MinMaxUInt(CDataExchange& dx, unsigned value, unsigned minimum, unsigned maximum) {
  if (dx.m_bSaveAndValidate && (value < minimum || value > maximum)) {
    dx.Fail(FillPrompt(res::prompt::kParseIntRange, std::to_string(minimum), std::to_string(maximum)));
  }
}

void DDV_MinMaxFloat(CDataExchange& dx, float value, float minimum, float maximum) {
  // Written as a negated range test so that NaN is refused too: both comparisons are false for it,
  // and `value < minimum || value > maximum` would let it through.
  if (dx.m_bSaveAndValidate && !(value >= minimum && value <= maximum)) {
    dx.Fail(FillPrompt(res::prompt::kParseRealRange, FormatNumberEntry(minimum), FormatNumberEntry(maximum)));
  }
}
