/*
 * Turns typed text into numbers and numbers into text without consulting the locale. The Parse
 * functions trim the entry and accept it only when all the rest is one number, while the Scan
 * functions take a number from the front and ignore what follows. Refused input comes back as an
 * empty optional, so 0 remains an ordinary result. The functions share no state.
 */
#include "document/data_exchange.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The blanks "%d" and "%f" pass over.
constexpr std::string_view kLeadingBlanks = " \t\r\n\v\f";

// The entry without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  // Only spaces and tabs are cut, so a line break around the number stays and makes the strict
  // parsers refuse the entry. The result is a view into the caller's text, empty when there is
  // nothing but blanks.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<unsigned> ParseUnsignedEntry(std::string_view text) {
  const std::string_view digits = Trimmed(text);
  if (digits.empty()) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops without an error at the first character it cannot use, so the end must be
  // checked too: "12a" yields 12 but leaves end at the 'a'.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '+' ||
      digits.front() == '-') {
    return std::nullopt;
  }
  return value;
}

std::optional<unsigned char> ParseByteEntry(std::string_view text) {
  const auto value = ParseUnsignedEntry(text);
  // The range is tested before the cast, which would otherwise wrap 256 to 0.
  if (!value || *value > 255) return std::nullopt;
  return static_cast<unsigned char>(*value);
}

std::optional<int> ParseIntEntry(std::string_view text) {
  std::string_view number = Trimmed(text);
  // from_chars knows a minus but no plus, so one leading plus is taken off here. A lone "+" leaves
  // nothing and is refused.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.empty() || number.front() == '+') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseNumberEntry(std::string_view text) {
  std::string_view number = Trimmed(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.empty() || number.front() == '+') return std::nullopt;
  double value = 0;
  // This also reads "inf" and "nan", which the isfinite test below turns away. 1e39 fits a double
  // but lies above the largest float, about 3.4e38, and is refused as well.
  const auto [end, error] =
      std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  // The members are floats: a number no float can hold would become an
  // infinity on the way in.
  if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return value;
}

std::optional<long long> ScanLeadingInteger(std::string_view text) {
  constexpr long long kLargest = 1'000'000'000'000LL;
  std::size_t at = text.find_first_not_of(kLeadingBlanks);
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  // The sign may have been the last character, so the length is tested before the digit. "-" and
  // "- 5" are no numbers.
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // The test comes before the digit is added, so the value can reach 9,999,999,999,999 at most.
    // Further digits are passed over without changing it.
    if (value < kLargest) value = value * 10 + (text[at] - '0');
  }
  return negative ? -value : value;
}

std::optional<float> ScanLeadingNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(kLeadingBlanks);
  if (at == std::string_view::npos) return std::nullopt;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  const auto isDigit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  // A digit or a point and a digit must come, which also keeps out the
  // "inf" and "nan" that from_chars would read.
  if (!isDigit(at) && !(at < text.size() && text[at] == '.' && isDigit(at + 1))) return std::nullopt;
  double value = 0;
  // Reading starts after the sign, which is put back at the end: "-2.5 mm" reads 2.5 here and
  // returns -2.5.
  const auto [end, error] =
      std::from_chars(text.data() + at, text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(negative ? -value : value);
}

std::string FormatNumberEntry(double value) {
  char text[64];
  // 1234567 shows as "1.23457e+06", and a float's 0.1 as "0.1" without the digits its conversion
  // to double brings.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string FillPrompt(std::string_view prompt, std::string_view first, std::string_view second) {
  std::string text;
  for (std::size_t i = 0; i < prompt.size(); ++i) {
    if (prompt[i] == '%' && i + 1 < prompt.size() && (prompt[i + 1] == '1' || prompt[i + 1] == '2')) {
      // Inserted text is not scanned again, so a "%2" inside `first` stays as it is.
      text += prompt[i + 1] == '1' ? first : second;
      ++i;
    } else {
      text += prompt[i];
    }
  }
  return text;
}
