/*
 * Converts between byte strings and wxString along two routes: UTF-8 for the program's own texts,
 * and Windows-1252 through one table for the rest. CharacterOf looks a byte up in kHighControls
 * and AnsiByteOf searches the same table backwards, so a changed entry changes both directions
 * together. ToWx joins the routes by falling back to the table.
 */
#include "platform/wx/wx_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::wx {

namespace {

// Windows-1252's 0x80..0x9F; the rest of its bytes are the characters of
// the same numbers.
// clang-format off
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};
// clang-format on

wxUniChar CharacterOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return wxUniChar(static_cast<unsigned>(kHighControls[byte - 0x80u]));
  return wxUniChar(static_cast<unsigned>(byte));
}

}  // namespace

wxString ToWx(std::string_view text) {
  if (text.empty()) return {};
  // FromUTF8 gives an empty string for invalid bytes; as text is not empty here, an empty result
  // means failure. A lone 0xE9 thus becomes U+00E9.
  const wxString converted = wxString::FromUTF8(text.data(), text.size());
  return converted.empty() ? AnsiToWx(text) : converted;
}

std::string FromWx(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

wxString AnsiToWx(std::string_view bytes) {
  wxString text;
  text.reserve(bytes.size());
  for (const char byte : bytes) text += CharacterOf(static_cast<unsigned char>(byte));
  return text;
}

std::optional<char> AnsiByteOf(wxUniChar c) {
  const auto code = static_cast<std::uint32_t>(c.GetValue());
  // U+0080 is not passed through: the table gives 0x80 to U+20AC, so only that character maps back
  // to it.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  const auto* found = std::find_if(kHighControls.begin(), kHighControls.end(),
                                   [code](char16_t high) { return std::uint32_t{high} == code; });
  if (found == kHighControls.end()) return std::nullopt;
  return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

std::optional<std::string> WxToAnsi(const wxString& text) {
  std::string bytes;
  bytes.reserve(text.length());
  for (const wxUniChar c : text) {
    const std::optional<char> byte = AnsiByteOf(c);
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

wxString ToWxEditText(std::string_view text) {
  std::string shown(text);
  // Both "\r\n" and "\r\r\n" end up as a single "\n".
  std::erase(shown, '\r');
  return AnsiToWx(shown);
}

}  // namespace platform::wx
