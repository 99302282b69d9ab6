/*
 * Holds the table of unit texts and looks a unit's label up in it by position: the unit code is
 * the row index, so no row stores its own code and the order of the rows gives each its meaning.
 * The table is a compile-time constant, which lets a check of the label widths run during the
 * build; the lookup then only has to guard the index. Inserting or removing a row in the middle
 * would give the codes after it a neighbour's label, so a new unit belongs at the row of its code.
 */
#include "hart/hart_units.h"

#include <string_view>

namespace hart {

// Short names and descriptions: HART Common Tables (Table 2), Copyright 2024
// Battelle Energy Alliance, LLC, BSD-3-Clause; see
// hart/data/LICENSE-common-tables.txt. They are kept as published (upper case,
// some symbols misread there, e.g. "INH20"); a description longer than the
// field is left out. Nothing displays them.
// clang-format off
constexpr std::array<HartUnitEntry, kHartUnitCount> HartUnitTable = {{
    {"-", "", ""},  // 0
    {"INH2O", "INH20", "INCHES OF WATER AT 68 F 20 C"},  // 1
    {"IN HG", "INHG", "INCHES OF MERCURY AT 0 C"},  // 2
    {"FTH2O", "FTH20", "FEET OF WATER AT 68 F 20 C"},  // 3
    {"MMH2O", "MMH20", "MILLIMETERS OF WATER AT 68 F 20 C"},  // 4
    {"MM HG", "MMHG", "MILLIMETERS OF MERCURY AT 0 C"},  // 5
    {"PSI  ", "PSI", "POUNDS PER SQUARE INCH"},  // 6
    {"BAR  ", "BAR", "BARS"},  // 7
    {"MBAR ", "MBAR", "MILLIBARS"},  // 8
    {"G/CM2", "GLCM2", "GRAMS PER SQUARE CENTIMETER"},  // 9
    {"K/CM2", "KGLTM2", "KILOGRAMS PER SQUARE CENTIMETER"},  // 10
    {"PA   ", "PA", "PASCALS"},  // 11
    {"KPA  ", "KPA", "KILOPASCALS"},  // 12
    {"TORR ", "TORR", "TORR"},  // 13
    {"ATM  ", "ATM", "ATMOSPHERES"},  // 14
    {"FT3/M", "MIN", "CUBIC FEET PER MINUTE"},  // 15
    {"GAL/M", "GALMIN", "GALLONS PER MINUTE"},  // 16
    {"L/M  ", "VMIN", "LITERS PER MINUTE"},  // 17
    {"GAL/M", "GALUKMIN", "IMPERIAL GALLONS PER MINUTE"},  // 18
    {"M3/H ", "MH", "CUBIC METER PER HOUR"},  // 19
    {"FT/S ", "FTS", "FEET PER SECOND"},  // 20
    {"M/S  ", "MS", "METERS PER SECOND"},  // 21
    {"GAL/S", "GALS", "GALLONS PER SECOND"},  // 22
    {"MGL/D", "MGALD", "MILLION GALLONS PER DAY"},  // 23
    {"L/S  ", "LS", "LITERS PER SECOND"},  // 24
    {"ML/D ", "MID", "MILLION LITERS PER DAY"},  // 25
    {"FT3/S", "TLS", "CUBIC FEET PER SECOND"},  // 26
    {"FT3/D", "RD", "CUBIC FEET PER DAY"},  // 27
    {"M3/S ", "MS", "CUBIC METERS PER SECOND"},  // 28
    {"M3/D ", "MD", "CUBIC METERS PER DAY"},  // 29
    {"GAL/H", "GAL UKH", "IMPERIAL GALLONS PER HOUR"},  // 30
    {"GAL/D", "GAL UKD", "IMPERIAL GALLONS PER DAY"},  // 31
    {"DEG C", "C", "DEGREES CELSIUS"},  // 32
    {"DEG F", "F", "DEGREES FAHRENHEIT"},  // 33
    {"DEG R", "R", "DEGREES RANKINE"},  // 34
    {"KELVN", "K", "KELVIN"},  // 35
    {"MV   ", "MV", "MILLIVOLTS"},  // 36
    {"OHMS ", "Q", "OHMS"},  // 37
    {"HZ   ", "HZ", "HERTZ"},  // 38
    {"MA   ", "MA", "MILLIAMPERES"},  // 39
    {"GAL  ", "GAL", "GALLONS"},  // 40
    {"LITER", "", "LITERS"},  // 41
    {"GAL  ", "GAL UK", "IMPERIAL GALLONS"},  // 42
    {"M3   ", "M3", "CUBIC METERS"},  // 43
    {"FEET ", "FT", "FEET"},  // 44
    {"METER", "M", "METERS"},  // 45
    {"BBL  ", "BBL", "BARRELS"},  // 46
    {"IN   ", "IN", "INCHES"},  // 47
    {"CM   ", "CM", "CENTIMETERS"},  // 48
    {"MM   ", "MM", "MILLIMETERS"},  // 49
    {"MIN  ", "MIN", "MINUTES"},  // 50
    {"SEC  ", "S", "SECONDS"},  // 51
    {"HOUR ", "H", "HOURS"},  // 52
    {"DAY  ", "D", "DAYS"},  // 53
    {"CSTKS", "CST", "CENTISTOKES"},  // 54
    {"CPOIS", "CP", "CENTIPOISE"},  // 55
    {"US   ", "USS", "MICROSIEMENS"},  // 56
    {"PCT  ", "", "PERCENT"},  // 57
    {"VOLTS", "V", "VOLTS"},  // 58
    {"PH   ", "PH", ""},  // 59
    {"GRAMS", "G", "GRAMS"},  // 60
    {"KG   ", "KG", "KILOGRAMS"},  // 61
    {"TON  ", "T", "METRIC TONS"},  // 62
    {"LB   ", "IB", "POUNDS"},  // 63
    {"ST   ", "TON", "SHORT TONS"},  // 64
    {"LT   ", "TON UK", "LONG TONS"},  // 65
    {"MS/CM", "MSCM", "MILLI SIEMENS PER CENTIMETER"},  // 66
    {"US/CM", "USCM", "MICRO SIEMENS PER CENTIMETER"},  // 67
    {"N    ", "N", "NEWTON"},  // 68
    {"NM   ", "J", "JOULE"},  // 69
    {"G/S  ", "GS", "GRAMS PER SECOND"},  // 70
    {"G/M  ", "GMIN", "GRAMS PER MINUTE"},  // 71
    {"G/H  ", "GH", "GRAMS PER HOUR"},  // 72
    {"KG/S ", "KGS", "KILOGRAMS PER SECOND"},  // 73
    {"KG/M ", "KGMIN", "KILOGRAMS PER MINUTE"},  // 74
    {"KG/H ", "KGH", "KILOGRAMS PER HOUR"},  // 75
    {"KG/D ", "KGD", "KILOGRAMS PER DAY"},  // 76
    {"T/M  ", "TMIN", "METRIC TONS PER MINUTE"},  // 77
    {"T/H  ", "TH", "METRIC TONS PER HOUR"},  // 78
    {"T/D  ", "TD", "METRIC TONS PER DAY"},  // 79
    {"LB/S ", "IBS", "POUNDS PER SECOND"},  // 80
    {"LB/M ", "IBMIN", "POUNDS PER MINUTE"},  // 81
    {"LB/H ", "IBH", "POUNDS PER HOUR"},  // 82
    {"LB/D ", "IBD", "POUNDS PER DAY"},  // 83
    {"ST/M ", "TONMIN", "SHORT TONS PER MINUTE"},  // 84
    {"ST/H ", "TONH", "SHORT TONS PER HOUR"},  // 85
    {"ST/D ", "TOND", "SHORT TONS PER DAY"},  // 86
    {"LT/H ", "TON UKH", "LONG TONS PER HOUR"},  // 87
    {"LT/D ", "TON UKD", "LONG TONS PER DAY"},  // 88
    {"DKTH ", "DTH", "DEKA THERM"},  // 89
    {"SG   ", "SG", "SPECIFIC GRAVITY UNITS"},  // 90
    {"G/CM3", "GM3", "GRAMS PER CUBIC CENTIMETER"},  // 91
    {"KG/M3", "KGLM3", "KILOGRAMS PER CUBIC METER"},  // 92
    {"LB/GL", "IBGAL", "POUNDS PER GALLON"},  // 93
    {"LB/CF", "IBFT", "POUNDS PER CUBIC FOOT"},  // 94
    {"G/ML ", "GML", "GRAMS PER MILLILITER"},  // 95
    {"KG/L ", "KGL", "KILOGRAMS PER LITER"},  // 96
    {"G/L  ", "GL", "GRAMS PER LITER"},  // 97
    {"LB/I3", "IBIN", "POUNDS PER CUBIC INCH"},  // 98
    {"ST/Y3", "TONYD3", "SHORT TONS PER CUBIC YARD"},  // 99
    {"DEGTW", "TW", "DEGREES TWADDELL"},  // 100
    {"DEGBR", "BX", "DEGREES BRIX"},  // 101
    {"DEGBH", "B", "DEGREES BAUME HEAVY"},  // 102
    {"DEGBL", "BE LIGHT", "DEGREES BAUME LIGHT"},  // 103
    {"DEG A", "DEGREES API", "DEGREES API"},  // 104
    {"PCT/W", "", "PERCENT SOLIDS PER WEIGHT"},  // 105
    {"PCT/V", "", "PERCENT SOLIDS PER VOLUME"},  // 106
    {"DEGBA", "BG", "DEGREES BALLING"},  // 107
    {"PRF V", "PROOFVOL", "PROOF PER VOLUME"},  // 108
    {"PRF W", "PROOFMASS", "PROOF PER MASS"},  // 109
    {"BU   ", "BU", "BUSHELS"},  // 110
    {"Y3   ", "YD3", "CUBIC YARDS"},  // 111
    {"FT3  ", "FT3", "CUBIC FEET"},  // 112
    {"IN3  ", "IN3", "CUBIC INCHES"},  // 113
    {"IN/S ", "INS", "INCHES PER SECOND"},  // 114
    {"IN/M ", "INMIN", "INCHES PER MINUTE"},  // 115
    {"FT/M ", "FTMIN", "FEET PER MINUTE"},  // 116
    {"DEG/S", "S", "DEGREES PER SECOND"},  // 117
    {"REV/S", "RPS", "REVOLUTIONS PER SECOND"},  // 118
    {"RPM  ", "RPM", "REVOLUTIONS PER MINUTE"},  // 119
    {"M/H  ", "MH", "METERS PER HOUR"},  // 120
    {"NM3/H", "NMH", "NORMAL CUBIC METER PER HOUR"},  // 121
    {"NL/H ", "NIH", "NORMAL LITER PER HOUR"},  // 122
    {"FT3/M", "SCFMIN", "STANDARD CUBIC FEET PER MINUTE"},  // 123
    {"BBL  ", "BBL US", ""},  // 124
    {"OZ   ", "OZ", "OUNCE"},  // 125
    {"FT-LB", "FTLBF", "FOOT POUND FORCE"},  // 126
    {"KW   ", "KW", "KILOWATT"},  // 127
    {"KWH  ", "KWH", "KILO WATT HOUR"},  // 128
    {"HP   ", "HP", "HORSEPOWER"},  // 129
    {"FT3/H", "FT3H", "CUBIC FEET PER HOUR"},  // 130
    {"M3/M ", "M3MIN", "CUBIC METERS PER MINUTE"},  // 131
    {"BBL/S", "BBLS", "BARRELS PER SECOND"},  // 132
    {"BBL/M", "BBLMIN", "BARRELS PER MINUTE"},  // 133
    {"BBL/H", "BBLH", "BARRELS PER HOUR"},  // 134
    {"BBL/D", "BBLD", "BARRELS PER DAY"},  // 135
    {"GAL/H", "GALH", "GALLONS PER HOUR"},  // 136
    {"IGL/S", "GAL UKS", "IMPERIAL GALLONS PER SECOND"},  // 137
    {"L/H  ", "IH", "LITERS PER HOUR"},  // 138
    {"PPM  ", "PPM", "PARTS PER MILLION"},  // 139
    {"MC/H ", "MCALTHH", "MEGA CALORIE PER HOUR"},  // 140
    {"MJ/H ", "MJH", "MEGA JOULE PER HOUR"},  // 141
    {"BTU/H", "BTUH", "BRITISH THERMAL UNIT IT PER HOUR"},  // 142
    {"DEG  ", "", "DEGREES"},  // 143
    {"RAD  ", "RAD", "RADIAN"},  // 144
    {"INH2O", "INH20 60 F", "INCHES OF WATER AT 60 F"},  // 145
    {"UG/L ", "UAL", "MICROGRAMS PER LITER"},  // 146
    {"UG/M3", "PGM", "MICROGRAMS PER CUBIC METER"},  // 147
    {"PCT  ", "", "PERCENT CONSISTENCY"},  // 148
    {"PCT  ", "VOL", "VOLUME PERCENT"},  // 149
    {"PCT  ", "", "PERCENT STEAM QUALITY"},  // 150
    {"FT/16", "FT 16", "FEETIN SIXTEENTHS"},  // 151
    {"CF/LB", "B", "CUBIC FEET PER POUND"},  // 152
    {"PF   ", "PF", "PICOFARADS"},  // 153
    {"ML/L ", "MIL", "MILLILITERS PER LITER"},  // 154
    {"UL/L ", "PIN", "MICROLITERS PER LITER"},  // 155
    {"     ", "DB", "DECIBEL"},  // 156
    {"     ", "", ""},  // 157
    {"     ", "", ""},  // 158
    {"     ", "", ""},  // 159
    {"PCTPL", "P", "PERCENT PLATO"},  // 160
    {"PCTLE", "LEL", "PERCENT LOWER EXPLOSION LEVEL"},  // 161
    {"MCAL ", "MCALTH", "MEGA CALORIE"},  // 162
    {"KOHMS", "KQ", "KILO OHMS"},  // 163
    {"MJ   ", "MJ", "MEGA JOULE"},  // 164
    {"BTU  ", "BTU", "BRITISH THERMAL UNIT"},  // 165
    {"NM3  ", "NM3", "NORMAL CUBIC METER"},  // 166
    {"NL   ", "NI", "NORMAL LITER"},  // 167
    {"FT3  ", "SCF", "STANDARD CUBIC FEET"},  // 168
    {"PPB  ", "PPB", "PARTS PER BILLION"},  // 169
}};
// clang-format on

namespace {

// A label that is not five wide would shift every column it is shown in.
constexpr bool EveryLabelFiveWide() {
  // Row 0 is the one exception to the width: its label is the single character "-", so it is
  // compared whole and kept out of the loop below. The view is built from the char array as a
  // pointer, so its length runs up to the terminating zero and does not include it.
  if (std::string_view(HartUnitTable[0].label) != "-") return false;
  // Starts at 1, behind the row just checked, and goes by the table's own size, so rows added when
  // kHartUnitCount grows are checked too. With 170 rows the last code looked at is 169.
  for (std::size_t code = 1; code < HartUnitTable.size(); ++code) {
    // Padding blanks count: "PSI  " measures 5, while "PSI" would measure 3 and fail. The array of
    // six chars already makes the compiler refuse a literal of six or more characters, so what
    // this catches is a label too short. It also catches a missing row: the array is filled up
    // with empty entries at its end, whose label measures 0. Two labelled rows exchanged pass
    // unnoticed, because only widths are compared.
    if (std::string_view(HartUnitTable[code].label).size() != 5) return false;
  }
  return true;
}
// Evaluated while compiling, so a label of the wrong width stops the build and the check costs
// nothing at run time. This needs the table's constexpr definition above it in the same source
// file: the extern declaration in the header gives no values to a constant expression.
static_assert(EveryLabelFiveWide());

}  // namespace

// The result is a string of its own, so a caller may change or extend it without touching the
// table. It does not identify the unit: codes 15 and 123 both give "FT3/M", and 57, 148, 149 and
// 150 all give "PCT  ", so a label cannot be turned back into a code.
std::string GetHartUnitLabel(std::uint8_t unitCode) {
  // An unsigned byte reaches 255 but the table ends at 169, so 170 to 255 must be turned away
  // before the index is used. The five blanks keep the column width and equal the labels of codes
  // 156 to 159, so a caller cannot tell a code past the table from those.
  if (unitCode >= HartUnitTable.size()) return "     ";
  // The char array is copied up to its terminating zero, so the blanks stay: code 7 gives "BAR  ",
  // five characters. Code 0 gives just "-", one character, which a caller lining up columns has to
  // allow for.
  return HartUnitTable[unitCode].label;
}

}  // namespace hart
