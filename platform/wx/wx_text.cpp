#include "platform/wx/wx_text.h"

namespace platform::wx {

wxString ToWx(std::string_view text) {
  if (text.empty()) return {};
  wxString converted = wxString::FromUTF8(text.data(), text.size());
  if (converted.empty()) converted = wxString(text.data(), wxConvISO8859_1, text.size());
  return converted;
}

std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}


wxString ToWxEditText(std::string_view text) {
  std::string shown(text);
  std::erase(shown, '\r');
  return ToWx(shown);
}

}  // namespace platform::wx
