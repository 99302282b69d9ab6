/*
 * Converts ids to and from their braced text by fixed character positions. FormatGuid writes the
 * fields from left to right with leading zeros kept; ParseGuid checks length, braces and hyphens
 * first and only then reads digits, because ReadHex does no bounds checking. CLSIDFromString wraps
 * the parser for callers that expect an HRESULT and an output argument.
 */
#include "platform/com/guid.h"

#include <array>
#include <cstddef>

namespace com {
namespace {

// 32 hex digits, 4 hyphens and 2 braces.
constexpr std::size_t kGuidTextLength = 38;
// Offsets of the hyphens in the braced form.
constexpr std::array<std::size_t, 4> kHyphens{9, 14, 19, 24};

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Minus one cannot be a digit's value, so ReadHex can test for it by sign.
  return -1;
}

// Reads `digits` hex digits at `pos`; nullopt when any is not a hex digit.
std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t pos, std::size_t digits) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int digit = HexDigitValue(text[pos + i]);
    if (digit < 0) return std::nullopt;
    // Each digit moves the earlier ones up four bits: "1F" gives 1, then 0x10 | 0xF = 31. Eight
    // digits fill the 32 bits, so `digits` must not exceed 8.
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

std::string FormatGuid(REFGUID guid) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(kGuidTextLength);
  const auto append = [&text](std::uint32_t value, int digits) {
    // Starts at the highest digit, so small values are padded: 0x0A with two digits gives '0' at
    // shift 4, then 'A' at shift 0.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      text.push_back(kDigits[(value >> shift) & 0xFu]);
    }
  };
  text.push_back('{');
  append(guid.Data1, 8);
  text.push_back('-');
  append(guid.Data2, 4);
  text.push_back('-');
  append(guid.Data3, 4);
  text.push_back('-');
  append(guid.Data4[0], 2);
  append(guid.Data4[1], 2);
  text.push_back('-');
  for (std::size_t i = 2; i < 8; ++i) append(guid.Data4[i], 2);
  text.push_back('}');
  return text;
}

std::optional<GUID> ParseGuid(std::string_view text) {
  // The length test must come first: front and back need a non-empty text, and every offset used
  // below relies on 38 characters.
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}') {
    return std::nullopt;
  }
  for (std::size_t pos : kHyphens) {
    if (text[pos] != '-') return std::nullopt;
  }
  const auto data1 = ReadHex(text, 1, 8);
  const auto data2 = ReadHex(text, 10, 4);
  const auto data3 = ReadHex(text, 15, 4);
  if (!data1 || !data2 || !data3) return std::nullopt;

  // The narrowing loses nothing, as four hex digits fit in 16 bits.
  GUID guid{*data1, static_cast<std::uint16_t>(*data2), static_cast<std::uint16_t>(*data3), {}};
  // Data4: two bytes before the last hyphen, six after it.
  constexpr std::array<std::size_t, 8> kByteOffsets{20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < kByteOffsets.size(); ++i) {
    const auto byte = ReadHex(text, kByteOffsets[i], 2);
    if (!byte) return std::nullopt;
    guid.Data4[i] = static_cast<std::uint8_t>(*byte);
  }
  return guid;
}

}  // namespace com

HRESULT CLSIDFromString(const char* text, CLSID* clsid) {
  if (text == nullptr || clsid == nullptr) return E_INVALIDARG;
  const auto parsed = com::ParseGuid(text);
  *clsid = parsed.value_or(GUID_NULL);
  // A malformed text has already overwritten *clsid with GUID_NULL by now, whereas a null argument
  // returns earlier and writes nothing.
  return parsed ? S_OK : CO_E_CLASSSTRING;
}
