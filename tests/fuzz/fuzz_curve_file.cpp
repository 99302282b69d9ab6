// Arbitrary bytes as a custom-curve file. The reader is checked against a
// second reading written line by line with the C library's strtod and
// snprintf, and what it stored must write out as "%f" does and read back.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/curve_file.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool IsValueChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

struct Reference {
  tep::CurveLoadResult result = tep::CurveLoadResult::Loaded;
  std::size_t count = 0;
  tep::CurveTable table{};
};

// The longest run of value characters at `pos`; false when it is too long.
bool TakeField(std::string_view text, std::size_t& pos, std::string& field) {
  const std::size_t start = pos;
  while (pos < text.size() && IsValueChar(text[pos])) ++pos;
  field.assign(text.substr(start, pos - start));
  return field.size() <= tep::kCurveFieldMaxChars;
}

Reference ReadByLines(std::string_view text) {
  Reference ref;
  std::size_t pos = 0;
  std::string x;
  std::string y;
  while (ref.count < kCurveTableRows) {
    if (!TakeField(text, pos, x)) return {tep::CurveLoadResult::ReadError, ref.count, ref.table};
    if (pos == text.size()) return ref;
    if (text[pos++] != ',') return {tep::CurveLoadResult::ReadError, ref.count, ref.table};
    if (!TakeField(text, pos, y)) return {tep::CurveLoadResult::ReadError, ref.count, ref.table};
    if (pos == text.size()) return ref;
    const char end = text[pos++];
    if (end != '\r' && end != ',') return {tep::CurveLoadResult::ReadError, ref.count, ref.table};
    const std::size_t lineFeed = text.find('\n', pos);
    if (lineFeed == std::string_view::npos) return ref;
    ref.table[ref.count++] = {static_cast<float>(std::strtod(x.c_str(), nullptr)),
                              static_cast<float>(std::strtod(y.c_str(), nullptr))};
    pos = lineFeed + 1;
  }
  return ref;
}

std::string PrintfLines(const tep::CurveTable& table, std::size_t count) {
  std::string text;
  char line[128];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%f,%f\r\n", static_cast<double>(table[i].x), static_cast<double>(table[i].y));
    text += line;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  tep::CurveTable table{};
  std::uint8_t count = 200;
  const tep::CurveLoadResult result = tep::ReadCurveText(text, table, count);
  Require(count <= kCurveTableRows);

  const Reference ref = ReadByLines(text);
  Require(result == ref.result);
  Require(count == ref.count);
  for (std::size_t i = 0; i < kCurveTableRows; ++i) {
    Require(SameBits(table[i].x, ref.table[i].x) && SameBits(table[i].y, ref.table[i].y));
  }

  // Written out: "%f" exactly, and a file that reads back whole unless a
  // value's text outgrew 20 characters.
  const std::string written = tep::FormatCurveText(table, count);
  Require(written == PrintfLines(table, count));
  bool fits = true;
  for (std::size_t i = 0; i < count; ++i) {
    fits = fits && tep::FormatFixed6(table[i].x).size() <= tep::kCurveFieldMaxChars &&
           tep::FormatFixed6(table[i].y).size() <= tep::kCurveFieldMaxChars;
  }
  tep::CurveTable again{};
  std::uint8_t againCount = 0;
  const tep::CurveLoadResult reread = tep::ReadCurveText(written, again, againCount);
  if (fits) {
    Require(reread == tep::CurveLoadResult::Loaded && againCount == count);
  } else {
    Require(reread == tep::CurveLoadResult::ReadError && againCount < count);
  }
  return 0;
}
