#include "document/config_file.h"

#include <gtest/gtest.h>

#include "document/configuration_doc.h"
#include "tests/unit/document/document_test_support.h"

namespace doctest {
namespace {

using ConfigFileTest = DocumentTest;

// Identity and curve are not in the file: a read must leave them alone.
void SetNonFileFields(CTEPConfigurationDoc& doc) {
  doc.deviceId = 0xABCDEF;
  doc.modelNumber.fill('m');
  doc.hardwareRevision = 0x0201;
  doc.firmwareRevision = 0x0309;
  doc.extendedSoftwareRevision = 0x030902;
  doc.programmedDate = {3, 4, 105};
  doc.curveTable.fill(CurvePoint{1.5f, -2.5f});
}

void ExpectNonFileFieldsKept(const CTEPConfigurationDoc& doc) {
  EXPECT_EQ(doc.deviceId, 0xABCDEFu);
  EXPECT_EQ(doc.modelNumber[0], 'm');
  EXPECT_EQ(doc.modelNumber[24], 'm');
  EXPECT_EQ(doc.hardwareRevision, 0x0201);
  EXPECT_EQ(doc.firmwareRevision, 0x0309);
  EXPECT_EQ(doc.extendedSoftwareRevision, 0x030902u);
  EXPECT_EQ(doc.programmedDate, (std::array<BYTE, 3>{3, 4, 105}));
  for (const CurvePoint& point : doc.curveTable) EXPECT_EQ(point, (CurvePoint{1.5f, -2.5f}));
}

TEST_F(ConfigFileTest, WritesTheRecordByteForByte) {
  CTEPConfigurationDoc doc;
  SetAllFields(doc);
  SetNonFileFields(doc);
  const Bytes record = RecordOf(doc);
  EXPECT_EQ(record.size(), kConfigRecordSize);
  EXPECT_EQ(record, Fixture("all_fields.cfg"));
}

TEST_F(ConfigFileTest, ReadsEveryLengthButTheLegacyOneAsTheCurrentRecord) {
  const Bytes current = Fixture("all_fields.cfg");
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"200 bytes", current},
      {"201 bytes", Concat(current, {0xEE})},
      {"4 KiB", Concat(current, Bytes(4096 - 200, 0x5A))},
      {"267 bytes", Concat(current, Bytes(67, 0x5A))},
      {"269 bytes", Concat(current, Bytes(69, 0x5A))},
      {"268 bytes, legacy", Fixture("all_fields_legacy.cfg")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTEPConfigurationDoc doc;
    SetNonFileFields(doc);
    Load(doc, c.file);
    EXPECT_EQ(RecordOf(doc), current);  // the writer is checked against the layout above
    ExpectNonFileFieldsKept(doc);
  }
}

TEST_F(ConfigFileTest, ExactlyTheLegacyLengthIsReadAsWordsWhateverItHolds) {
  // A current record padded to 268 bytes: its bytes taken two at a time.
  const Bytes current = Fixture("all_fields.cfg");
  CTEPConfigurationDoc doc;
  Load(doc, Concat(current, Bytes(68, 0)));
  EXPECT_EQ(doc.hartPollingAddress, current[0]);
  EXPECT_EQ(doc.hartRetries, current[2]);
  EXPECT_EQ(doc.hartMode, current[4]);
}

// A file that ends early: every value wholly before the end is read, every
// later field keeps its old value, and the reader reports the end of file.
TEST_F(ConfigFileTest, ShortFileReadsUpToTheLastWholeValue) {
  const Bytes file = Fixture("all_fields.cfg");
  const Bytes defaults = Fixture("defaults.cfg");
  struct Case {
    std::size_t length;
    std::size_t readUpTo;  // end of the last value that fits
  };
  const Case cases[] = {
      {1, 1},      // hartPollingAddress
      {12, 12},    // up to the first label
      {26, 25},    // the first float needs four bytes
      {150, 149},  // up to alarm1Delay; alarm1Deadband and later are kept
      {152, 149},
      {153, 153},
      {199, 199},  // all but modbusAlwaysAcquire
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    CTEPConfigurationDoc doc;
    SetNonFileFields(doc);
    try {
      Load(doc, Prefix(file, c.length));
      ADD_FAILURE() << "a short file was read as complete";
    } catch (const CArchiveException& error) {
      EXPECT_EQ(error.cause(), CArchiveException::endOfFile);
    }
    EXPECT_EQ(RecordOf(doc), Concat(Prefix(file, c.readUpTo), Suffix(defaults, c.readUpTo)));
    ExpectNonFileFieldsKept(doc);
  }
}

}  // namespace
}  // namespace doctest
