/*
 * Checks what a CTEPConfigurationDoc holds once it is built, reset, started as a new document or
 * loaded from a fixture. Stored fields are compared as bytes, through RecordOf and a fixture file,
 * while identity, labels and curve are checked by hand in a helper that two tests share. The tests
 * of paths and folders work below a test home folder, so the expected names are built from
 * home.Path().
 */
#include "document/configuration_doc.h"

#include <gtest/gtest.h>

#include <ctime>

#include "document/data_folders.h"
#include "document/recent_file_list.h"
#include "tests/unit/document/document_test_support.h"

namespace doctest {
namespace {

using ConfigurationDocTest = DocumentTest;

// Gives the date in local time, which near midnight can differ from the UTC date. localtime_r
// fills a struct of this function, not the C library's shared one.
std::array<BYTE, 3> Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return ProgrammedDateOf(local);
}

void ExpectIdentityAndCurveDefaults(const CTEPConfigurationDoc& doc) {
  EXPECT_EQ(doc.deviceId, 0u);
  // The length is given because a string built from the bare literal would stop at the NUL; eight
  // blanks and a zero byte are compared.
  EXPECT_EQ(std::string(doc.tag.data(), doc.tag.size()), std::string("        \0", 9));
  EXPECT_EQ(doc.modelNumber, decltype(doc.modelNumber){});
  EXPECT_EQ(doc.hardwareRevision, 0);
  EXPECT_EQ(doc.firmwareRevision, 0);
  EXPECT_EQ(doc.extendedSoftwareRevision, 0u);
  EXPECT_EQ(std::string(doc.customLabel1.data(), 6), std::string("CSTM1\0", 6));
  EXPECT_EQ(std::string(doc.customLabel2.data(), 6), std::string("CSTM2\0", 6));
  // Rows 0 and 1 form the straight line from 0 to 100. The rows after them must be zero again even
  // after the reset test has filled the table with 7 and 8.
  EXPECT_EQ(doc.curveTable[0], (CurvePoint{0.0f, 0.0f}));
  EXPECT_EQ(doc.curveTable[1], (CurvePoint{100.0f, 100.0f}));
  for (std::size_t row = 2; row < kCurveTableRows; ++row)
    EXPECT_EQ(doc.curveTable[row], (CurvePoint{0.0f, 0.0f})) << "row " << row;
}

TEST_F(ConfigurationDocTest, StartsWithTheDefaultsAndTodaysDate) {
  // The date is taken on both sides of the constructor, so a run that crosses midnight still
  // matches one of the two.
  const auto before = Today();
  CTEPConfigurationDoc doc;
  const auto after = Today();

  // Every field the file holds, against a record made from the layout.
  EXPECT_EQ(RecordOf(doc), Fixture("defaults.cfg"));
  ExpectIdentityAndCurveDefaults(doc);
  EXPECT_TRUE(doc.programmedDate == before || doc.programmedDate == after);
  EXPECT_EQ(doc.firmwareRevision, 0) << "the shortest point lists until the identity is read";
}

TEST_F(ConfigurationDocTest, InitDefaultsResetsEveryFieldButNotPathTitleOrFlag) {
  CTEPConfigurationDoc doc;
  SetAllFields(doc);
  doc.deviceId = 0x123456;
  doc.modelNumber.fill('M');
  doc.hardwareRevision = 0x0102;
  doc.firmwareRevision = 0x0309;
  doc.extendedSoftwareRevision = 0x030901;
  doc.programmedDate = {1, 1, 1};
  doc.curveTable.fill(CurvePoint{7.0f, 8.0f});
  doc.SetPathName("/somewhere/else.cfg", false);
  doc.SetModifiedFlag();

  doc.InitDefaults();

  EXPECT_EQ(RecordOf(doc), Fixture("defaults.cfg"));
  ExpectIdentityAndCurveDefaults(doc);
  EXPECT_EQ(doc.programmedDate, Today());
  EXPECT_EQ(doc.GetPathName(), "/somewhere/else.cfg");
  EXPECT_EQ(doc.GetTitle(), "else.cfg");
  EXPECT_TRUE(doc.IsModified());
}

// tm_year holds 2025 as 125 and 2156 as 256, which one byte cuts to 0. Months count from 0 in
// std::tm but from 1 in the bytes, so March goes in as 2 and comes out as 3.
TEST(ProgrammedDate, IsDayMonthAndEightBitsOfTheYearSince1900) {
  struct Case {
    int year, month, day;
    std::array<BYTE, 3> bytes;
  };
  const Case cases[] = {
      {2025, 3, 7, {7, 3, 125}},
      {1999, 12, 31, {31, 12, 99}},
      {2155, 12, 31, {31, 12, 255}},
      {2156, 1, 1, {1, 1, 0}},  // the year byte wraps
  };
  for (const auto& c : cases) {
    std::tm date{};
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    EXPECT_EQ(ProgrammedDateOf(date), c.bytes) << c.year;
  }
}

TEST_F(ConfigurationDocTest, EveryStartPutsTheUntitledPathFirstInTheRecentFiles) {
  const std::string untitled = (home.Path() / "My Quillon Industries Data/TEP/Untitled.cfg").string();
  RecentFileList earlier;
  // Add puts the newest name in front, so adding c, b, a gives the order a, b, c expected below.
  for (const char* name : {"/data/c.cfg", "/data/b.cfg", "/data/a.cfg"}) earlier.Add(name);
  reg::Store store;
  earlier.Save(store);

  // The second pass finds the untitled path already stored; it must end up in front without a
  // duplicate, so four names are expected both times.
  for (int start = 0; start < 2; ++start) {
    auto doc = CTEPConfigurationDoc::CreateObject();
    EXPECT_EQ(doc->GetPathName(), untitled);
    EXPECT_EQ(doc->GetTitle(), "Untitled.cfg");
    EXPECT_EQ(RecentFileNames(),
              (std::vector<std::string>{untitled, "/data/a.cfg", "/data/b.cfg", "/data/c.cfg"}));

    // The template's new-document step: untitled, without a path, unmodified.
    ASSERT_TRUE(NewDocumentFile(*doc));
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(RecordOf(*doc), Fixture("defaults.cfg"));
  }
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(untitled)) << "the file is named, not made";
}

TEST_F(ConfigurationDocTest, DataFoldersAreMadeUnderTheHomeFolder) {
  const auto tep = home.Path() / "My Quillon Industries Data" / "TEP";
  EXPECT_EQ(UntitledConfigPath(), tep / "Untitled.cfg");
  CreateDataFolders();
  EXPECT_TRUE(std::filesystem::is_directory(tep));
  CreateDataFolders();  // folders that exist are passed over
  EXPECT_TRUE(std::filesystem::is_directory(tep));

  // A folder that cannot be made is passed over too.
  testsupport::TempDir otherHome;
  testsupport::ScopedEnv otherHomeEnv("HOME", otherHome.Path().string());
  // A plain file takes the place of the data folder, so the TEP folder below it cannot be created.
  WriteFileBytes(DataFolder(), {});
  EXPECT_NO_THROW(CreateDataFolders());
  EXPECT_FALSE(std::filesystem::is_directory(TepDataFolder()));
}

// Every other writer moves only the text bytes; the terminators must hold.
TEST_F(ConfigurationDocTest, ReadersKeepTheLabelTerminatorsAndEndTheTagWithNul) {
  for (const char* fixture : {"all_fields.cfg", "all_fields_legacy.cfg"}) {
    SCOPED_TRACE(fixture);
    CTEPConfigurationDoc doc;
    EXPECT_EQ(doc.customLabel1[5], '\0');
    EXPECT_EQ(doc.tag[8], '\0');
    // Two marks tell the bytes apart: the load must overwrite the X with NUL but leave the Y, as a
    // label's text in the file is five bytes long.
    doc.tag[8] = 'X';
    doc.customLabel2[5] = 'Y';

    Load(doc, Fixture(fixture));

    EXPECT_EQ(std::string(doc.customLabel1.data()), "LBL1A");
    EXPECT_EQ(doc.customLabel2[5], 'Y') << "the sixth byte is not the file's";
    EXPECT_EQ(std::string(doc.tag.data(), 9), std::string("TAG-1234\0", 9));
  }
}

}  // namespace
}  // namespace doctest
