// The custom-curve file: one point per line, "x,y" and CR LF, values in "%f"
// form, no header, at most 128 lines. Numbers are written and read in the "C"
// form (a '.' for the decimal point) whatever the process's locale, so a file
// saved under any locale loads under any other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "document/configuration_doc.h"

namespace tep {

// The document's table of 128 points; the page keeps one of the same type.
using CurveTable = std::array<CurvePoint, kCurveTableRows>;
static_assert(std::is_same_v<CurveTable, decltype(CTEPConfigurationDoc::curveTable)>);

// The longest value the reader takes; a longer one is a read error.
inline constexpr std::size_t kCurveFieldMaxChars = 20;

// The number of table rows a count may step through: a count from a file, the
// module or an edit can be anything up to 255.
constexpr std::size_t CurveRowsInUse(std::size_t count) {
  return count < kCurveTableRows ? count : kCurveTableRows;
}

enum class CurveLoadResult {
  Loaded,      // every complete line up to 128 was stored; also a short file
  CannotOpen,  // nothing touched: neither the table nor the count
  ReadError,   // a bad byte or an over-long value; the points before it stay
};

// Reads the file into table[0..count-1]. Once the file is open, count starts
// at 0 and rises with every line ended by a line feed; the rows after the last
// stored point keep their values. Reading stops at 128 points, at a read error
// and at the end of the file (an unterminated last line is dropped silently).
CurveLoadResult LoadCurveFile(const std::filesystem::path& path, CurveTable& table, std::uint8_t& count);

// The same reading rules over bytes already in memory.
CurveLoadResult ReadCurveText(std::string_view bytes, CurveTable& table, std::uint8_t& count);

// Writes rows 0..count-1 (no more than 128) as "%f,%f\r\n" lines through
// SaveFile, as the configuration is saved. Nothing when it was saved, else
// the file-error message naming the file.
std::optional<std::string> SaveCurveFile(const std::filesystem::path& path, const CurveTable& table, std::size_t count);

// The text SaveCurveFile writes.
std::string FormatCurveText(const CurveTable& table, std::size_t count);

// "%f" of the "C" locale: fixed notation, six decimals ("-1.500000", "nan").
std::string FormatFixed6(double value);

}  // namespace tep
