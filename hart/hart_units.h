// HART engineering-unit labels: the short label shown after a variable's
// value, for the unit codes of the HART common tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace hart {

inline constexpr std::size_t kHartUnitCount = 170;  // codes 0 to 169

struct HartUnitEntry {
  // Five characters padded with blanks ("PSI  "); "-" for code 0, five blanks
  // for the codes without a label.
  char label[6];
  char shortName[16];
  char description[38];
};

// Indexed by unit code.
extern const std::array<HartUnitEntry, kHartUnitCount> HartUnitTable;

// The label of `unitCode`, trailing blanks included; five blanks for a code
// past the table (250, "not used", among them).
std::string GetHartUnitLabel(std::uint8_t unitCode);

}  // namespace hart
