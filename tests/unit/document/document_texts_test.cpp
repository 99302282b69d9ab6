/*
 * Checks the text made from a document's identity fields and the conversion between an
 * eight-character tag field and its displayed form. The cases go past valid input to impossible
 * months, blank tags and overlong text, where the result must still have a fixed shape. Expected
 * strings are written out in full, so spacing and the \r\r\n line ends count.
 */
#include "document/document_texts.h"

#include <gtest/gtest.h>

#include "document/configuration_doc.h"
#include "tests/support/test_support.h"

namespace {

TEST(DocumentTexts, MonthsAndTheirBlanks) {
  EXPECT_EQ(MonthAbbreviation(1), "Jan");
  EXPECT_EQ(MonthAbbreviation(12), "Dec");
  EXPECT_EQ(MonthAbbreviation(0), "   ");
  EXPECT_EQ(MonthAbbreviation(13), "   ");
  EXPECT_EQ(MonthAbbreviation(255), "   ");
}

TEST(DocumentTexts, DeviceInfoInBothModes) {
  testsupport::ScopedRegistryDir registry;
  auto doc = CTEPConfigurationDoc::CreateObject();
  doc->deviceId = 0x012345;
  doc->hardwareRevision = 0x0102;
  doc->firmwareRevision = 0x0309;
  doc->extendedSoftwareRevision = 0x030907;
  // The bytes are day, month and years since 1900, so 124 gives 2024.
  doc->programmedDate = {5, 11, 124};
  EXPECT_EQ(TepInfoText(*doc, false), "Device ID: 74565\r\r\nHW Rev: 1.2\r\r\nSW Rev: 3.9\r\r\nProg Date: 5 Nov 2024");
  EXPECT_EQ(TepInfoText(*doc, true), "Device ID: 74565\r\r\nHW Rev: 1.2\r\r\nSW Rev: 3.9.07\r\r\nProg Date: 5 Nov 2024");
  // Month 13 becomes three blanks between the two separating spaces, hence five spaces after the
  // 0, and 255 gives 2155.
  doc->programmedDate = {0, 13, 255};
  EXPECT_EQ(TepInfoText(*doc, false), "Device ID: 74565\r\r\nHW Rev: 1.2\r\r\nSW Rev: 3.9\r\r\nProg Date: 0     2155");
}

TEST(DocumentTexts, TagBothWays) {
  struct Case {
    std::array<char, 9> tag;
    const char* shown;
  };
  // Trailing blanks are dropped and a NUL ends the text early, but a wholly blank tag still shows
  // one space, not an empty string.
  const Case cases[] = {
      {{'T', 'T', '-', '1', '0', '1', ' ', ' ', '\0'}, "TT-101"},
      {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'}, " "},
      {{'A', 'B', '\0', 'C', 'D', ' ', ' ', ' ', '\0'}, "AB"},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '\0'}, "12345678"},
  };
  for (const auto& c : cases) EXPECT_EQ(TagTextFromTag(c.tag), c.shown);

  std::array<char, 9> tag{};
  tag[8] = '\0';
  // Short text is padded with blanks to eight characters and longer text is cut there. The ninth
  // byte stays NUL in both cases.
  TagFromTagText("PT-7", tag);
  EXPECT_EQ(std::string(tag.data(), 8), "PT-7    ");
  EXPECT_EQ(tag[8], '\0');
  TagFromTagText("TOO-LONG-TAG", tag);
  EXPECT_EQ(std::string(tag.data(), 8), "TOO-LONG");
  EXPECT_EQ(tag[8], '\0');
}

}  // namespace
