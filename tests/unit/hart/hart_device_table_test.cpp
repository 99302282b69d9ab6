// The compiled table against the list it is generated from, and the shape
// the lookups rely on: one answer per code.
#include "hart/hart_devices.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace hart {
namespace {

// A table entry and a line of the list are both turned into this type, so they can be compared
// directly. The defaulted operator compares all four fields.
struct Row {
  std::string manufacturerName;
  std::uint16_t manufacturerCode = 0;
  std::string deviceName;
  std::uint16_t expandedDeviceType = 0;
  bool operator==(const Row&) const = default;
};

Row RowOf(const HartDeviceEntry& entry) {
  return {std::string(entry.manufacturerName), entry.manufacturerCode,
          std::string(entry.deviceName), entry.expandedDeviceType};
}

std::string Describe(std::size_t index, const HartDeviceEntry& entry) {
  return "row " + std::to_string(index) + " \"" + std::string(entry.manufacturerName) + "\" \"" +
         std::string(entry.deviceName) + "\"";
}

// Reads one field at `pos` and the comma after it, if any.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t& pos) {
  // Gives nothing if the field does not open with a quote. On this path and all others pos stays
  // within the line, which the next reader relies on.
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string text;
  for (++pos; pos < line.size(); ++pos) {
    if (line[pos] != '"') {
      // A quote inside the text is written as two, so one that is followed by another stands for
      // itself, while a single one ends the field: "a ""b""" is read as a "b".
      text += line[pos];
    } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
      text += '"';
      ++pos;
    } else {
      ++pos;
      if (pos < line.size() && line[pos] == ',') ++pos;
      return text;
    }
  }
  // The line ended before the closing quote.
  return std::nullopt;
}

std::optional<std::uint16_t> ReadHex(std::string_view line, std::size_t& pos) {
  // substr throws if pos lies beyond the end, but pos can at most equal the length, and then the
  // empty text simply does not match.
  if (line.substr(pos, 2) != "0x") return std::nullopt;
  std::uint16_t value = 0;
  const char* first = line.data() + pos + 2;
  // from_chars does not accept a 0x prefix in base 16, so reading starts behind it. It stops at
  // the first character that is not a hex digit, which may be the comma.
  const auto [end, error] = std::from_chars(first, line.data() + line.size(), value, 16);
  // Exactly four digits are required: 0x26 is refused because only two were read, and 0x12345
  // because it does not fit into 16 bits.
  if (error != std::errc{} || end - first != 4) return std::nullopt;
  pos = static_cast<std::size_t>(end - line.data());
  if (pos < line.size() && line[pos] == ',') ++pos;
  return value;
}

// Reads the list independently of the generator. A line that cannot be read is reported as a
// failure and skipped, so one run shows all such lines.
std::vector<Row> ReadDeviceList(const char* path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot open " << path;
  std::vector<Row> rows;
  std::string line;
  std::getline(file, line);  // header
  for (int number = 2; std::getline(file, line); ++number) {
    // With CRLF line ends getline leaves the \r in place, and the test for the end of the line
    // below would fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t pos = 0;
    const auto manufacturerName = ReadQuoted(line, pos);
    const auto manufacturerCode = ReadHex(line, pos);
    const auto deviceName = ReadQuoted(line, pos);
    const auto expandedDeviceType = ReadHex(line, pos);
    // The four fields are read first and judged together, since a reader that fails leaves pos
    // usable for the next. The test of pos refuses text after the last field.
    if (!manufacturerName || !manufacturerCode || !deviceName || !expandedDeviceType ||
        pos != line.size()) {
      ADD_FAILURE() << path << ":" << number << ": cannot read " << line;
      continue;
    }
    rows.push_back({*manufacturerName, *manufacturerCode, *deviceName, *expandedDeviceType});
  }
  return rows;
}

TEST(HartDeviceTable, HoldsTheRowsOfTheDeviceListInItsOrder) {
  const std::vector<Row> listed = ReadDeviceList(HART_DEVICE_CSV);
  // Fatal, because the loop indexes the table with the length of the list.
  ASSERT_EQ(HartDeviceTable.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(RowOf(HartDeviceTable[i]), listed[i]) << Describe(i, HartDeviceTable[i]);
  }
}

TEST(HartDeviceTableShape, EachManufacturerIsOneGroupWithOneCodeOfItsOwn) {
  std::map<std::string_view, std::size_t> groupStart;
  std::map<std::uint16_t, std::string_view> nameOfCode;
  for (std::size_t i = 0; i < HartDeviceTable.size(); ++i) {
    const HartDeviceEntry& row = HartDeviceTable[i];
    EXPECT_NE(row.manufacturerCode, 0) << Describe(i, row);
    const bool startsGroup = i == 0 || row.manufacturerName != HartDeviceTable[i - 1].manufacturerName;
    if (startsGroup) {
      // emplace does not replace an existing entry. For the names A, A, B, A the fourth row starts
      // a group again, finds A recorded at row 0, and the test fails.
      const auto [earlier, isNew] = groupStart.emplace(row.manufacturerName, i);
      EXPECT_TRUE(isNew) << Describe(i, row) << ": group already began at row " << earlier->second;
    } else {
      EXPECT_EQ(row.manufacturerCode, HartDeviceTable[i - 1].manufacturerCode)
          << Describe(i, row) << ": second code in its group";
    }
    // Returns the entry already stored if the code was seen before, so the first name to use a
    // code owns it. For a new code the comparison below is with the row's own name and passes.
    const auto owner = nameOfCode.emplace(row.manufacturerCode, row.manufacturerName).first;
    EXPECT_EQ(owner->second, row.manufacturerName)
        << Describe(i, row) << ": code 0x" << std::hex << row.manufacturerCode
        << " already belongs to \"" << owner->second << "\"";
  }
}

// Character-code order, except that a name extending another whole name
// comes first ("Foxboro Eckardt" before "Foxboro").
bool GroupComesBefore(std::string_view earlier, std::string_view later) {
  // Both prefix tests are needed: this one puts the longer name first, the next one refuses the
  // reverse. Equal names are not before each other, as the sizes do not differ.
  if (earlier.starts_with(later)) return earlier.size() > later.size();
  if (later.starts_with(earlier)) return false;
  return earlier < later;
}

TEST(HartDeviceTableShape, GroupsStandInNameOrderWithExtendedNamesFirst) {
  ASSERT_TRUE(GroupComesBefore("Foxboro Eckardt", "Foxboro"));
  // The shorter name need not end at a word boundary: being the start of the longer one is enough.
  ASSERT_TRUE(GroupComesBefore("Fujian Wide Plus Precision Instruments", "Fuji"));
  ASSERT_TRUE(GroupComesBefore("Zeta", "abc"));      // upper case first

  // Index of the first row of the group before the current one. It is empty until row 0 has been
  // seen, which has nothing to be compared with.
  std::optional<std::size_t> previousGroup;
  for (std::size_t i = 0; i < HartDeviceTable.size(); ++i) {
    const std::string_view name = HartDeviceTable[i].manufacturerName;
    if (previousGroup && name == HartDeviceTable[*previousGroup].manufacturerName) continue;
    if (previousGroup) {
      EXPECT_TRUE(GroupComesBefore(HartDeviceTable[*previousGroup].manufacturerName, name))
          << Describe(i, HartDeviceTable[i]) << " follows \""
          << HartDeviceTable[*previousGroup].manufacturerName << "\"";
    }
    previousGroup = i;
  }
}

// Looks at the expanded device type alone, as the device name lookup does, so a repeat under
// another manufacturer counts as well.
TEST(HartDeviceTableShape, NoExpandedDeviceTypeTwiceButTheThreeStoredCopies) {
  const std::vector<std::uint16_t> storedTwice = {0x1729, 0x1750, 0xCC80};
  std::map<std::uint16_t, std::size_t> firstRow;
  std::vector<std::uint16_t> copies;
  for (std::size_t i = 0; i < HartDeviceTable.size(); ++i) {
    const HartDeviceEntry& row = HartDeviceTable[i];
    const auto [first, isNew] = firstRow.emplace(row.expandedDeviceType, i);
    if (isNew) continue;
    copies.push_back(row.expandedDeviceType);
    // firstRow keeps the first position, so a third copy fails here: its first row is i - 2 and
    // not i - 1. A repeat cannot occur at row 0, so i - 1 is a valid index.
    EXPECT_EQ(first->second, i - 1) << Describe(i, row) << ": not directly after its first row";
    EXPECT_EQ(RowOf(row), RowOf(HartDeviceTable[i - 1])) << Describe(i, row) << ": not an exact copy";
  }
  // The copies are gathered in table order, so the expected list has to be in that order too. A
  // copy that is no longer in the table also fails here.
  EXPECT_EQ(copies, storedTwice);
}

TEST(HartDeviceTableShape, TellingRowsArePresent) {
  struct Telling {
    Row row;
    bool storedTwice;
  };
  const Telling telling[] = {
      {{"Rosemount", 0x0026, "1151", 0x2603}, false},
      {{"ABB", 0x0005, "2600T 266 Pressure", 0x1A07}, false},
      {{"APM", 0x6004, "3DLevelScanner S", 0xE086}, false},
      {{"Honeywell", 0x0017, "XNX", 0x1729}, true},
      {{"Honeywell", 0x0017, "TWM9000", 0x1750}, true},
      {{"Tecfluid S.A.", 0x00CC, "CH420L", 0xCC80}, true},
  };
  for (const Telling& t : telling) {
    int found = 0;
    // Counts full matches on all four fields, so a row with the right code but another name is not
    // found. The count has to be exact: 1 normally, 2 for the stored copies.
    for (const HartDeviceEntry& entry : HartDeviceTable) found += RowOf(entry) == t.row ? 1 : 0;
    EXPECT_EQ(found, t.storedTwice ? 2 : 1) << t.row.manufacturerName << " " << t.row.deviceName;
  }
}

}  // namespace
}  // namespace hart
