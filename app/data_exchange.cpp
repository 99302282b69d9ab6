/*
 * Reads a typed number and builds the prompt that refuses one, working on plain text without
 * windows.
 */
#include "app/data_exchange.h"

#include <charconv>

std::optional<unsigned> ParseUnsignedEntry(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t");
  const std::string_view digits = text.substr(first, last - first + 1);
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" leaves `end` short of the
  // text; 4294967296 overflows and sets `error`.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '+' ||
      digits.front() == '-') {
    return std::nullopt;
  }
  return value;
}

std::string FillPrompt(std::string_view prompt, std::string_view first, std::string_view second) {
  std::string text;
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    // Any other percent sign, a closing one included, is copied as it stands.
    if (prompt[i] == '%' && i + 1 < prompt.size() && (prompt[i + 1] == '1' || prompt[i + 1] == '2')) {
      text += prompt[i + 1] == '1' ? first : second;
      ++i;
    } else {
      text += prompt[i];
    }
  }
  return text;
}
