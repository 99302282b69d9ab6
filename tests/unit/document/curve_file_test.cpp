// The custom-curve file: the reader's byte rules on files of real bytes, the
// writer's exact text, and numbers that stay in "C" form under any locale.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/curve_file.h"
#include "tests/unit/document/document_test_support.h"
#include "tests/support/test_support.h"

namespace {

using tep::CurveLoadResult;
using tep::CurveTable;

// What a row holds before a load: shows which rows the load wrote.
constexpr CurvePoint kUntouched{-7.0f, -7.0f};

// Fills the whole table with the marker row, so Check can tell a stored point from a row the load
// never reached. No case may use -7,-7 as real data, or a missed write would pass.
CurveTable UntouchedTable() {
  CurveTable table;
  table.fill(kUntouched);
  return table;
}

// Reads in binary so that carriage returns and line feeds come back as stored. A path that cannot
// be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so a load on
// the caller's next line sees the full text. Any old content is truncated, and a failed write is
// not reported here.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Lines(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// atof of a value as the reader stores it.
float F(double value) { return static_cast<float>(value); }

// One input and what the load must leave behind. The count is checked after a ReadError too, since
// points stored before the bad line stay. The points may be fewer than the count, and a trailing
// kUntouched shows that the row after the last stored one was left alone.
struct ReadCase {
  const char* name;
  std::string bytes;
  CurveLoadResult result;
  std::uint8_t count;
  std::vector<CurvePoint> points;  // the first rows after the load
};

// A point counts only once its line feed is reached: "3,4\r" at the end of a file is dropped
// without an error. The longest valid start of a field is its value, so "1.2.3" gives 1.2 and
// "--5" gives 0. The NulByte text needs its explicit length of 10, as a plain literal would end at
// the NUL.
const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"DefaultCurve", "0.000000,0.000000\r\n100.000000,100.000000\r\n", CurveLoadResult::Loaded, 2,
       {{0, 0}, {100, 100}, kUntouched}},
      {"EmptyFile", "", CurveLoadResult::Loaded, 0, {kUntouched}},
      {"LineFeedOnly", "1,2\n3,4\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"HeaderLine", "x,y\r\n1,2\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"ThirdFieldIgnored", "5,7,9\r\n", CurveLoadResult::Loaded, 1, {{5, 7}, kUntouched}},
      {"AnythingAfterCarriageReturnIgnored", "5,7\rjunk, 1\r\n8,9\r\n", CurveLoadResult::Loaded, 2,
       {{5, 7}, {8, 9}}},
      {"EmptyX", ",7\r\n", CurveLoadResult::Loaded, 1, {{0, 7}}},
      {"EmptyBoth", ",\r\n", CurveLoadResult::Loaded, 1, {{0, 0}}},
      {"LastLineWithoutLineFeed", "1,2\r\n3,4\r\n5,6", CurveLoadResult::Loaded, 2, {{1, 2}, {3, 4}, kUntouched}},
      {"LastLineEndsAtCarriageReturn", "1,2\r\n3,4\r", CurveLoadResult::Loaded, 1, {{1, 2}, kUntouched}},
      {"FileEndsInsideX", "1,2\r\n12", CurveLoadResult::Loaded, 1, {{1, 2}, kUntouched}},
      {"LongestLeadingNumber", "1.2.3,-\r\n-.5,.\r\n--5,5-3\r\n", CurveLoadResult::Loaded, 3,
       {{F(1.2), 0}, {F(-0.5), 0}, {0, 5}}},
      {"TwentyCharacters", "12345678901234567890,-1234567890.12345678\r\n", CurveLoadResult::Loaded, 1,
       {{F(12345678901234567890.0), F(-1234567890.12345678)}}},
      {"TwentyOneCharactersInX", "1,1\r\n123456789012345678901,0\r\n", CurveLoadResult::ReadError, 1,
       {{1, 1}, kUntouched}},
      {"TwentyOneCharactersInY", "0,123456789012345678901\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"ErrorKeepsEarlierPoints", "1,2\r\n3,4\r\n5 ,6\r\n7,8\r\n", CurveLoadResult::ReadError, 2,
       {{1, 2}, {3, 4}, kUntouched}},
      {"Blank", " 1,2\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"PlusSign", "+1,2\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"Exponent", "1e5,2\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"Quotes", "\"1\",2\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"CommaDecimal", "1,5;2,5\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"NulByte", std::string("1,2\r\n\0,1\r\n", 10), CurveLoadResult::ReadError, 1, {{1, 2}, kUntouched}},
      {"EmptyLine", "1,2\r\n\r\n3,4\r\n", CurveLoadResult::ReadError, 1, {{1, 2}, kUntouched}},
      {"LineFeedInY", "1,2\n\r\n", CurveLoadResult::ReadError, 0, {kUntouched}},
      {"HighBitByte", "1,2\r\n\xB5,1\r\n", CurveLoadResult::ReadError, 1, {{1, 2}}},
      {"NegativeValues", "-1.5,-0.25\r\n", CurveLoadResult::Loaded, 1, {{-1.5f, -0.25f}}},
      // The reader reads no line past the 128th, good or bad.
      {"TwoHundredLines", Lines("1,2\r\n", 128) + Lines("3,4\r\n", 72), CurveLoadResult::Loaded, 128, {{1, 2}}},
      {"GarbageAfter128Lines", Lines("1,2\r\n", 128) + "garbage\n", CurveLoadResult::Loaded, 128, {{1, 2}}},
      {"ErrorOnLine128", Lines("1,2\r\n", 127) + "x\r\n", CurveLoadResult::ReadError, 127, {{1, 2}}},
  };
  return cases;
}

// Runs each case once through a file and once through memory, with the same checks, so the two
// ways in must agree on result, count and rows.
class CurveFileRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  void Check(CurveLoadResult result, std::uint8_t count, const CurveTable& table) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(count, c.count);
    // Only the listed rows are compared: TwoHundredLines stores 128 points but lists one. The
    // comparison is exact, which is why values with no exact float form go through F.
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(table[i].x, c.points[i].x) << "row " << i;
      EXPECT_EQ(table[i].y, c.points[i].y) << "row " << i;
    }
    // Nothing past the stored points is written.
    for (std::size_t i = count; i < table.size(); ++i) {
      // The loop starts at the count the load returned, not the expected one. ASSERT leaves at the
      // first wrong row, so one fault does not print a message for every row after it.
      ASSERT_EQ(table[i].x, kUntouched.x) << "row " << i;
      ASSERT_EQ(table[i].y, kUntouched.y) << "row " << i;
    }
  }
};

TEST_P(CurveFileRead, FromFile) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "curve.csv";
  WriteBytes(path, GetParam().bytes);
  CurveTable table = UntouchedTable();
  // No case expects 99, so the load must set the count itself, even to 0 for an empty file or an
  // error on the first line.
  std::uint8_t count = 99;
  const CurveLoadResult result = tep::LoadCurveFile(path, table, count);
  Check(result, count, table);
}

TEST_P(CurveFileRead, FromMemory) {
  CurveTable table = UntouchedTable();
  std::uint8_t count = 99;
  const CurveLoadResult result = tep::ReadCurveText(GetParam().bytes, table, count);
  Check(result, count, table);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CurveFileRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A file longer than one read buffer, with its bad byte past the first one.
TEST(CurveFileLoad, ErrorPastTheFirstBuffer) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "long.csv";
  // The long run sits in the ignored third field, where the limit of 20 characters does not apply.
  // The first line takes 10006 bytes, the second 5 and the third 10006, so the bad "x" is at
  // offset 20017.
  const std::string longTail(10000, '9');
  WriteBytes(path, "1,2," + longTail + "\r\n3,4\r\n" + "5,6," + longTail + "\r\n" + "x\r\n");
  CurveTable table = UntouchedTable();
  std::uint8_t count = 0;
  EXPECT_EQ(tep::LoadCurveFile(path, table, count), CurveLoadResult::ReadError);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(table[2].x, 5.0f);
  EXPECT_EQ(table[3].x, kUntouched.x);
}

// Unlike a ReadError, which reports the points read so far, CannotOpen must not touch the count or
// the table: 42 stays 42.
TEST(CurveFileLoad, UnopenableLeavesTableAndCount) {
  testsupport::TempDir dir;
  // A plain blocking open of a pipe with no writer would hang the test, so the load has to refuse
  // it without waiting.
  const testsupport::UnwrittenPipe pipe(dir.Path() / "fifo.csv");
  for (const auto& path : {dir.Path() / "missing.csv", dir.Path(), pipe.Path()}) {
    CurveTable table = UntouchedTable();
    std::uint8_t count = 42;
    EXPECT_EQ(tep::LoadCurveFile(path, table, count), CurveLoadResult::CannotOpen) << path;
    EXPECT_EQ(count, 42);
    EXPECT_EQ(table[0].x, kUntouched.x);
  }
}

TEST(CurveFileSave, DefaultCurveTextAndRoundTrip) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "default.csv";
  CurveTable table{};
  table[1] = {100.0f, 100.0f};
  // An empty optional means the save worked; otherwise it holds the message for the user.
  ASSERT_EQ(tep::SaveCurveFile(path, table, 2), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "0.000000,0.000000\r\n100.000000,100.000000\r\n");

  CurveTable loaded = UntouchedTable();
  std::uint8_t count = 0;
  ASSERT_EQ(tep::LoadCurveFile(path, loaded, count), CurveLoadResult::Loaded);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(loaded[0].x, 0.0f);
  EXPECT_EQ(loaded[1].y, 100.0f);
}

TEST(CurveFileSave, RowCountsBeyondTheTableStopAt128) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "full.csv";
  CurveTable table{};
  // Every row is different, so the last line of the text tells which row was written last.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = {static_cast<float>(i), -static_cast<float>(i)};
  // A count of 0 gives an empty file. 128, 129 and 255 must all give 128 lines ending with row
  // 127, with no read past the table.
  for (const std::size_t count : {0u, 1u, 128u, 129u, 255u}) {
    ASSERT_EQ(tep::SaveCurveFile(path, table, count), std::nullopt);
    const std::string text = ReadBytes(path);
    const std::size_t lines = std::min<std::size_t>(count, 128);
    std::size_t lineFeeds = 0;
    for (const char c : text) lineFeeds += c == '\n' ? 1 : 0;
    EXPECT_EQ(lineFeeds, lines) << count;
    if (lines == 128) {
      EXPECT_TRUE(text.ends_with("127.000000,-127.000000\r\n"));
    }
  }
}

TEST(CurveFileSave, ReplacesALongerFile) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "old.csv";
  // The old file has 250 bytes and the new text 20, so any of the old tail left behind would show
  // in the comparison.
  WriteBytes(path, Lines("1,2\r\n", 50));
  CurveTable table{};
  table[0] = {1.5f, -2.25f};
  ASSERT_EQ(tep::SaveCurveFile(path, table, 1), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "1.500000,-2.250000\r\n");
}

// A failed save names the file, and leaves the old file, or none, behind.
TEST(CurveFileSave, FailuresNameTheFileAndLeaveItAsItWas) {
  testsupport::TempDir dir;
  const CurveTable table{};
  const auto missing = dir.Path() / "no" / "such" / "folder.csv";
  EXPECT_EQ(tep::SaveCurveFile(missing, table, 2), missing.string() + " contains an invalid path.");
  EXPECT_EQ(tep::SaveCurveFile(dir.Path(), table, 2), "Access to " + dir.Path().string() + " was denied.");
  // A device is no file to replace.
  EXPECT_EQ(tep::SaveCurveFile("/dev/full", table, 2), "Access to /dev/full was denied.");
  // Checks that the refused save did not put a regular file in the device's place, which a user
  // with rights to /dev could do.
  EXPECT_FALSE(std::filesystem::is_regular_file("/dev/full"));

  doctest::FullDisk disk;
  const auto old = disk.Folder() / "old.csv";
  const auto fresh = disk.Folder() / "new.csv";
  // The old file must be written before the disk is filled, as there is no room for it afterwards.
  WriteBytes(old, "1,2\r\n");
  disk.Fill();
  for (const auto& path : {old, fresh}) {
    EXPECT_EQ(tep::SaveCurveFile(path, table, 100), "Disk full while accessing " + path.string() + ".");
  }
  EXPECT_EQ(ReadBytes(old), "1,2\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(disk.Folder())) {
    // Any other entry, such as a partial new.csv or a leftover temporary file, fails the test.
    EXPECT_TRUE(entry.path() == old || entry.path().filename() == ".filler") << entry.path();
  }
}

// A value whose "%f" text exceeds 20 characters is saved, and a load of that
// file stops at its line.
TEST(CurveFileSave, OverlongValueStopsALaterLoad) {
  testsupport::TempDir dir;
  const auto path = dir.Path() / "big.csv";
  CurveTable table{};
  table[0] = {1e12f, 1.0f};   // "999999995904.000000": 19 characters
  table[1] = {-1e12f, 1.0f};  // 20 characters with the sign
  table[2] = {1e13f, 1.0f};   // "9999999827968.000000": 20 characters
  table[3] = {-1e13f, 1.0f};  // 21 characters
  ASSERT_EQ(tep::SaveCurveFile(path, table, 4), std::nullopt);
  CurveTable loaded = UntouchedTable();
  std::uint8_t count = 0;
  EXPECT_EQ(tep::LoadCurveFile(path, loaded, count), CurveLoadResult::ReadError);
  // The first three rows have at most 20 characters a value and load. The fourth has 21, so the
  // load stops there with three points kept.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(loaded[2].x, 1e13f);
}

// The writer's values are exactly what "%f" prints in the "C" locale.
TEST(CurveFileFormat, MatchesPrintfInTheCLocale) {
  // Passing nullptr only asks for the locale. The expected texts come from snprintf, whose decimal
  // point follows LC_NUMERIC, so they are right only in "C".
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // Covers signed zeros, values that round to zero but keep their sign (-4e-7f prints
  // "-0.000000"), both ends of the float range, infinities and NaNs of both signs. 16777217.0f is
  // stored as 16777216, the nearest float.
  const float values[] = {0.0f,    -0.0f,   1.5f,    -1.5f,     0.1f,     123456.789f, 1e-7f,  -4e-7f, 5e-7f,
                          2.5e-6f, 1e13f,   -1e12f,  16777217.0f, FLT_MAX, -FLT_MAX,   FLT_MIN, 0.0000005f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (const float value : values) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", static_cast<double>(value));
    EXPECT_EQ(tep::FormatFixed6(value), expected) << value;
  }
  // Spread over many magnitudes, where rounding at the sixth decimal differs.
  for (int i = 0; i < 20000; ++i) {
    // The fraction is below 1, the exponent runs from -30 to 29 and odd i are negative. For i = 1
    // this is -(7919/10007) * 2^-29, about -1.47e-9, which prints "-0.000000". The largest
    // product, 19999 * 7919, still fits an int.
    const float value = std::ldexp(static_cast<float>(i * 7919 % 10007) / 10007.0f, i % 60 - 30) * (i % 2 ? -1 : 1);
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", static_cast<double>(value));
    ASSERT_EQ(tep::FormatFixed6(value), expected) << value;
  }
}

// GTK sets the user's locale at start-up; with a comma for the decimal point
// the file must still say "1.500000", and "1.5" must still read as 1.5.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override { TEP_SKIP_WITHOUT_COMMA_LOCALE(locale_); }

 private:
  // As a member it is built before SetUp runs and lasts until the test body is done, so both the
  // save and the load run under it.
  doctest::ScopedCommaLocale locale_;
};

TEST_F(CommaLocale, FileUsesPointsBothWays) {
  char printed[32];
  std::snprintf(printed, sizeof printed, "%f", 1.5);
  // Without a decimal comma in force, the checks below would pass even for code that follows the
  // locale.
  ASSERT_STREQ(printed, "1,500000") << "the locale in force does not use a decimal comma";

  testsupport::TempDir dir;
  const auto path = dir.Path() / "curve.csv";
  CurveTable table{};
  table[0] = {1.5f, -2.25f};
  table[1] = {100.125f, 0.5f};
  ASSERT_EQ(tep::SaveCurveFile(path, table, 2), std::nullopt);
  EXPECT_EQ(ReadBytes(path), "1.500000,-2.250000\r\n100.125000,0.500000\r\n");

  // Written by hand so that reading is tested apart from the writer. A parser that follows the
  // locale would stop at the point and read "1.5" as 1. The values are exact in binary, so they
  // can be compared with no tolerance.
  WriteBytes(path, "1.5,2.75\r\n-0.125,3\r\n");
  CurveTable loaded = UntouchedTable();
  std::uint8_t count = 0;
  ASSERT_EQ(tep::LoadCurveFile(path, loaded, count), CurveLoadResult::Loaded);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(loaded[0].x, 1.5f);
  EXPECT_EQ(loaded[0].y, 2.75f);
  EXPECT_EQ(loaded[1].x, -0.125f);
}

}  // namespace
