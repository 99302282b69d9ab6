/*
 * Checks the label lookup for HART unit codes over the whole range of a byte. One test uses labels
 * written out in full, blanks included, for a few codes at the edges. The other expands a compact
 * table with ExpectedLabels, compares it code by code, then expects five blanks for the codes from
 * kHartUnitCount to 255.
 */
#include "hart/hart_units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hart {
namespace {

TEST(HartUnitLabel, EdgeCases) {
  struct Case {
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {0, "-"},
      {6, "PSI  "},  // trailing blanks are part of the label
      {32, "DEG C"},
      {156, "     "}, {157, "     "}, {158, "     "}, {159, "     "},
      {169, "PPB  "},
      {170, "     "},  // past the table
      {250, "     "},  // "not used"
      {255, "     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHartUnitLabel(static_cast<std::uint8_t>(c.code)), c.expected) << "code " << c.code;
  }
}

// Ten labels per line, codes 0-9 to 160-169, trailing blanks left off;
// an empty field is a label of five blanks.
constexpr std::string_view kLabelsByTens[] = {
    "-|INH2O|IN HG|FTH2O|MMH2O|MM HG|PSI|BAR|MBAR|G/CM2",
    "K/CM2|PA|KPA|TORR|ATM|FT3/M|GAL/M|L/M|GAL/M|M3/H",
    "FT/S|M/S|GAL/S|MGL/D|L/S|ML/D|FT3/S|FT3/D|M3/S|M3/D",
    "GAL/H|GAL/D|DEG C|DEG F|DEG R|KELVN|MV|OHMS|HZ|MA",
    "GAL|LITER|GAL|M3|FEET|METER|BBL|IN|CM|MM",
    "MIN|SEC|HOUR|DAY|CSTKS|CPOIS|US|PCT|VOLTS|PH",
    "GRAMS|KG|TON|LB|ST|LT|MS/CM|US/CM|N|NM",
    "G/S|G/M|G/H|KG/S|KG/M|KG/H|KG/D|T/M|T/H|T/D",
    "LB/S|LB/M|LB/H|LB/D|ST/M|ST/H|ST/D|LT/H|LT/D|DKTH",
    "SG|G/CM3|KG/M3|LB/GL|LB/CF|G/ML|KG/L|G/L|LB/I3|ST/Y3",
    "DEGTW|DEGBR|DEGBH|DEGBL|DEG A|PCT/W|PCT/V|DEGBA|PRF V|PRF W",
    "BU|Y3|FT3|IN3|IN/S|IN/M|FT/M|DEG/S|REV/S|RPM",
    "M/H|NM3/H|NL/H|FT3/M|BBL|OZ|FT-LB|KW|KWH|HP",
    "FT3/H|M3/M|BBL/S|BBL/M|BBL/H|BBL/D|GAL/H|IGL/S|L/H|PPM",
    "MC/H|MJ/H|BTU/H|DEG|RAD|INH2O|UG/L|UG/M3|PCT|PCT",
    "PCT|FT/16|CF/LB|PF|ML/L|UL/L||||",
    "PCTPL|PCTLE|MCAL|KOHMS|MJ|BTU|NM3|NL|FT3|PPB",
};

// Splits each row at its bars and appends the fields in order, so a label's index is its unit
// code: row 3, field 2 gives code 32, "DEG C".
std::vector<std::string> ExpectedLabels() {
  std::vector<std::string> labels;
  for (std::string_view line : kLabelsByTens) {
    for (std::size_t start = 0;;) {
      const std::size_t bar = line.find('|', start);
      // In the last field bar is npos, so the length is huge and substr cuts it to the rest of the
      // row. Testing for the end only afterwards keeps empty last fields, as in the row for codes
      // 150-159.
      labels.emplace_back(line.substr(start, bar - start));
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
  }
  // Starts at 1 because code 0 stays a single "-"; "PSI" at code 6 gains two blanks.
  for (std::size_t code = 1; code < labels.size(); ++code) labels[code].resize(5, ' ');
  return labels;
}

TEST(HartUnitLabel, EveryCodeOfTheTableHasItsFiveWideLabel) {
  const std::vector<std::string> expected = ExpectedLabels();
  ASSERT_EQ(expected.size(), kHartUnitCount);
  for (std::size_t code = 0; code < expected.size(); ++code) {
    EXPECT_EQ(GetHartUnitLabel(static_cast<std::uint8_t>(code)), expected[code]) << "code " << code;
  }
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = static_cast<int>(kHartUnitCount); code <= 255; ++code) {
    EXPECT_EQ(GetHartUnitLabel(static_cast<std::uint8_t>(code)), "     ") << "code " << code;
  }
}

}  // namespace
}  // namespace hart
