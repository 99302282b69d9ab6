#include "document/config_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// The four bytes of a float with these bits written at `offset`.
Bytes WithFloatBits(Bytes record, std::size_t offset, std::uint32_t bits) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<BYTE>(bits >> (8 * i));
  return record;
}

TEST_F(ConfigFileTest, AFloatThatIsNoNumberKeepsItsFieldAndTheFileIsRefused) {
  constexpr std::uint32_t kNan = 0x7FC00000;
  constexpr std::uint32_t kNegativeNan = 0xFFC00001;
  constexpr std::uint32_t kSignallingNan = 0x7F800001;
  constexpr std::uint32_t kInfinity = 0x7F800000;
  constexpr std::uint32_t kMinusInfinity = 0xFF800000;
  const Bytes current = Fixture("all_fields.cfg");
  const Bytes legacy = Fixture("all_fields_legacy.cfg");
  const Bytes defaults = Fixture("defaults.cfg");
  struct Bad {
    std::size_t offset;  // in the current record
    std::size_t legacyOffset;
    std::uint32_t bits;
  };
  struct Case {
    const char* name;
    bool legacy;
    std::vector<Bad> bad;
  };
  const Case cases[] = {
      {"NaN in PV zero, the first float", false, {{25, 50, kNan}}},
      {"+inf in scaled QV full", false, {{85, 110, kInfinity}}},
      {"-inf in the alarm 1 trip point", false, {{153, 190, kMinusInfinity}}},
      {"a negative NaN in the preset, the last float", false, {{195, 262, kNegativeNan}}},
      {"a signalling NaN in output 3's high current", false, {{140, 172, kSignallingNan}}},
      {"two of them", false, {{90, 116, kInfinity}, {165, 206, kNan}}},
      {"legacy: NaN in the alarm 1 trip point", true, {{153, 190, kNan}}},
      {"legacy: -inf in output 2's low current", true, {{117, 146, kMinusInfinity}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = c.legacy ? legacy : current;
    Bytes expected = current;
    for (const Bad& bad : c.bad) {
      file = WithFloatBits(file, c.legacy ? bad.legacyOffset : bad.offset, bad.bits);
      // The field keeps its old value, the default here.
      for (std::size_t i = 0; i < 4; ++i) expected[bad.offset + i] = defaults[bad.offset + i];
    }
    CTEPConfigurationDoc doc;
    SetNonFileFields(doc);
    try {
      Load(doc, file);
      ADD_FAILURE() << "a float that is no number was read";
    } catch (const CArchiveException& error) {
      EXPECT_EQ(error.cause(), CArchiveException::badValue);
    }
    // Every other value of the record was read.
    EXPECT_EQ(RecordOf(doc), expected);
    EXPECT_EQ(doc.tag[kTagLength], '\0');
    ExpectNonFileFieldsKept(doc);
  }
}

TEST_F(ConfigFileTest, EveryFiniteFloatIsRead) {
  // The largest floats and the smallest: numbers a field can hold.
  const std::uint32_t kept[] = {
      0x7F7FFFFF, 0xFF7FFFFF,  // the largest and the lowest
      0x7F7FC99E, 0xFF7FC99E,  // 3.4e38 and -3.4e38
      0x00000001, 0x80000000,  // the smallest above 0, and -0
  };
  for (const std::uint32_t bits : kept) {
    SCOPED_TRACE(bits);
    const Bytes file = WithFloatBits(Fixture("all_fields.cfg"), 25, bits);
    CTEPConfigurationDoc doc;
    Load(doc, file);
    EXPECT_EQ(RecordOf(doc), file);
  }
}

}  // namespace
}  // namespace doctest
