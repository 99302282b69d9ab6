/*
 * Checks the copying of settings between a document and the values held by its seven pages, in
 * both directions. Bytes that pack several settings are split into separate page members and
 * joined again, so the tests look at single bits, narrowing and text length as well as a full
 * round trip. The last test follows the validation path: ValidateDocument corrects the document
 * and returns the failed checks, and CopyCorrectionsToPages uses that list to update only the
 * matching members. The fixture replaces the message box handler, so corrections that report to
 * the user do not wait for an answer.
 */
#include "document/page_exchange.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/message_box.h"
#include "tests/support/test_support.h"

namespace {

using Check = ValidationCheck;

// The seven pages' members, as the view holds them.
// Every document field the pages mirror.
auto Exchanged(const CTEPConfigurationDoc& d) {
  // The tuple holds references, so comparing two of them compares the live fields without copying,
  // and both documents must outlive it. A field missing from this list could be lost in the round
  // trip without failing the test, so a newly mirrored field belongs here too.
  return std::tie(d.hartPollingAddress, d.hartRetries, d.hartMode, d.hartMasterFlags, d.listenTimeout,
                  d.displaySources, d.customLabel1, d.customLabel2, d.displayFlags, d.decimalPlaces, d.curveControl,
                  d.curvePointCount, d.variableRanges, d.scaledRanges, d.ao1Source, d.ao1SourceLow, d.ao1SourceHigh,
                  d.ao1OutputLow, d.ao1OutputHigh, d.ao1FailMode, d.ao1HoldTime, d.ao2Source, d.ao2SourceLow,
                  d.ao2SourceHigh, d.ao2OutputLow, d.ao2OutputHigh, d.ao2FailMode, d.ao2HoldTime, d.ao3Source,
                  d.ao3SourceLow, d.ao3SourceHigh, d.ao3OutputLow, d.ao3OutputHigh, d.ao3FailMode, d.ao3HoldTime,
                  d.alarm1Mode, d.alarm1Source, d.alarm1TripPoint, d.alarm1Deadband, d.alarm1Delay,
                  d.alarm1FaultMask, d.alarm2Mode, d.alarm2Source, d.alarm2TripPoint, d.alarm2Deadband,
                  d.alarm2Delay, d.alarm2FaultMask, d.modbusAddress, d.modbusBaudIndex, d.modbusWordOrder,
                  d.modbusParity, d.modbusFailMode, d.modbusPresetValue, d.modbusAlwaysAcquire, d.curveTable);
}

// Owns one value set per page, so a test can set and read members directly.
struct Pages {
  HartPageValues hart;
  DisplayPageValues display;
  ProcessDataPageValues processData;
  AnalogOutputsPageValues analogOutputs;
  AlarmsPageValues alarms;
  LinearisationPageValues linearisation;
  ModbusPageValues modbus;
  // The result refers to these members: the copy functions get it as a temporary, and the tests
  // then read what was written from the members themselves. The order has to follow the members of
  // PageValues.
  PageValues Values() { return {hart, display, processData, analogOutputs, alarms, linearisation, modbus}; }
};

class PageExchange : public testing::Test {
 protected:
  // Members are initialised in declaration order, so boxes exists before the handler that appends
  // to it is installed.
  PageExchange()
      : previous_(platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
          boxes.push_back(box.text);
          return IDOK;
        })) {}
  // The old handler returns before boxes is destroyed, so no later box can reach a dead fixture.
  ~PageExchange() override { platform::SetMessageBoxHandler(previous_); }

  // A document whose every exchanged field differs from its default.
  void FillDocument() {
    doc.hartPollingAddress = 12;
    doc.hartRetries = 7;
    doc.hartMode = 3;
    doc.hartMasterFlags = 0x03;
    doc.listenTimeout = 17;
    // One nibble per source: the low one, 8, becomes source1 and the high one, 12, becomes
    // source2.
    doc.displaySources = 0xC8;
    doc.displayFlags = 0x13;
    doc.decimalPlaces = 2;
    // Five bytes fill the label and leave its terminator alone. The trailing blanks are part of
    // the value and must survive the copy.
    std::memcpy(doc.customLabel1.data(), "DEGC ", 5);
    std::memcpy(doc.customLabel2.data(), "KPA  ", 5);
    // Each index gets its own value, so a mix-up of neighbours shows: element 7 of the first array
    // is 8.5 and element 2 of the second is -60.75.
    for (std::size_t i = 0; i < 8; ++i) {
      doc.variableRanges[i] = 1.5f + static_cast<float>(i);
      doc.scaledRanges[i] = -20.25f * static_cast<float>(i + 1);
    }
    doc.ao1Source = 4;
    doc.ao1SourceLow = -5.0f;
    doc.ao1SourceHigh = 250.0f;
    doc.ao1OutputLow = 3.8f;
    doc.ao1OutputHigh = 20.5f;
    doc.ao1FailMode = 3;
    doc.ao1HoldTime = 45;
    doc.ao3Source = 8;
    doc.ao3OutputHigh = 12.0f;
    doc.ao3FailMode = 4;
    doc.ao3HoldTime = 2;
    doc.alarm1Mode = 0x8D;  // trip, high, latching, fail-safe
    doc.alarm1Source = 6;
    doc.alarm1TripPoint = 42.5f;
    doc.alarm1Deadband = 0.75f;
    doc.alarm1Delay = 90;
    // This mask and alarm 2's 0x5A are complements, so each bit is set for one alarm and clear for
    // the other, and swapped alarms or bits cannot go unnoticed.
    doc.alarm1FaultMask = 0xA5;
    doc.alarm2Mode = 0x02;
    doc.alarm2Source = 1;
    doc.alarm2FaultMask = 0x5A;
    // The top bit is the enable flag and the low bits hold the source, here 5.
    doc.curveControl = 0x85;
    doc.curvePointCount = 9;
    doc.curveTable[0] = {1.0f, 2.0f};
    doc.curveTable[127] = {-3.5f, 1e6f};
    doc.modbusAddress = 200;
    doc.modbusBaudIndex = 3;
    doc.modbusWordOrder = 0;
    doc.modbusParity = 2;
    doc.modbusFailMode = 1;
    doc.modbusPresetValue = 123.25f;
    doc.modbusAlwaysAcquire = 1;
  }

  // Declared before doc, so the scoped registry is in place while the document is constructed and
  // outlives it.
  testsupport::ScopedRegistryDir registry;
  CTEPConfigurationDoc doc;
  Pages pages;
  std::vector<std::string> boxes;

 private:
  platform::MessageBoxHandler previous_;
};

TEST_F(PageExchange, DocumentIntoThePagesAndBackIsTheSame) {
  FillDocument();
  CopyDocumentToPages(doc, pages.Values());

  EXPECT_EQ(pages.hart.pollingAddress, 12u);
  EXPECT_EQ(pages.hart.mode, 3);
  EXPECT_EQ(pages.hart.masterMode, 1);
  EXPECT_EQ(pages.hart.autoClearStatus, 1);
  EXPECT_EQ(pages.display.source1, 8);
  EXPECT_EQ(pages.display.source2, 12);
  EXPECT_EQ(pages.display.useCustomLabel1, 1);
  EXPECT_EQ(pages.display.toggleDisplays, 1);
  EXPECT_EQ(pages.display.useCustomLabel2, 1);
  EXPECT_EQ(pages.display.customLabel2, "KPA  ");
  EXPECT_EQ(pages.processData.qvFull, 8.5f);
  EXPECT_EQ(pages.processData.scaledSvZero, -60.75f);
  EXPECT_EQ(pages.analogOutputs.ao1HoldTime, 45);
  EXPECT_EQ(pages.analogOutputs.ao3FailMode, 4);
  // 0x8D splits into 0x09, which stays in the mode member, and the two bits of 0x84, which become
  // the latching and fail-safe flags.
  EXPECT_EQ(pages.alarms.alarm1Mode, 0x09);
  EXPECT_EQ(pages.alarms.alarm1Latching, 1);
  EXPECT_EQ(pages.alarms.alarm1FailSafe, 1);
  // 0xA5: bits 7, 5, 2 and 0.
  EXPECT_EQ(pages.alarms.alarm1DeviceMalfunction, 1);
  EXPECT_EQ(pages.alarms.alarm1ConfigChanged, 0);
  EXPECT_EQ(pages.alarms.alarm1ColdStart, 1);
  EXPECT_EQ(pages.alarms.alarm1OutputFixed, 0);
  EXPECT_EQ(pages.alarms.alarm1PvOutputSaturated, 1);
  EXPECT_EQ(pages.alarms.alarm1PvOutOfLimits, 1);
  EXPECT_EQ(pages.linearisation.curveSource, 5);
  EXPECT_EQ(pages.linearisation.curveEnabled, 1);
  EXPECT_EQ(pages.linearisation.table[127].y, 1e6f);
  EXPECT_EQ(pages.modbus.wordOrder, 0);
  EXPECT_EQ(pages.modbus.presetValue, 123.25f);

  // The target is a fresh document, so a field that the copy back misses keeps its default and can
  // be told from the filled one.
  CTEPConfigurationDoc back;
  CopyPagesToDocument(pages.Values(), back);
  EXPECT_TRUE(Exchanged(back) == Exchanged(doc));
}

// Bits the pages do not hold are dropped on the way back; the ones they
// hold survive, the alarms' latching bit included.
TEST_F(PageExchange, FlagBytesKeepTheBitsThePagesHold) {
  struct Case {
    BYTE masterFlags, displayFlags, alarmMode;
    BYTE masterFlagsBack, displayFlagsBack, alarmModeBack;
  };
  // The first row sets every bit and shows which survive: 0x03, 0x13 and 0x8F. The second sets
  // exactly the other bits and must come back as zero. The last two set single kept bits, so that
  // exchanged flags would show.
  const Case cases[] = {
      {0xFF, 0xFF, 0xFF, 0x03, 0x13, 0x8F},
      {0xFC, 0xEC, 0x70, 0x00, 0x00, 0x00},
      {0x02, 0x02, 0x04, 0x02, 0x02, 0x04},
      {0x01, 0x10, 0x80, 0x01, 0x10, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.masterFlags} << " " << int{c.displayFlags} << " "
                                    << int{c.alarmMode});
    doc.hartMasterFlags = c.masterFlags;
    doc.displayFlags = c.displayFlags;
    doc.alarm2Mode = c.alarmMode;
    // Copying back into the same document also proves that the byte is rebuilt from the pages and
    // not merged with its old bits.
    CopyDocumentToPages(doc, pages.Values());
    CopyPagesToDocument(pages.Values(), doc);
    EXPECT_EQ(doc.hartMasterFlags, c.masterFlagsBack);
    EXPECT_EQ(doc.displayFlags, c.displayFlagsBack);
    EXPECT_EQ(doc.alarm2Mode, c.alarmModeBack);
  }
}

TEST_F(PageExchange, PageValuesBecomeDocumentBytes) {
  // A list without a selection gives its byte 255, except the display
  // sources, which keep to their nibbles.
  pages.display.source1 = -1;
  // Only four bits of the -1 are kept, giving 0x0F for the first source. With 3 in the high nibble
  // the byte is 0x3F.
  pages.display.source2 = 3;
  pages.alarms.alarm1Source = -1;
  pages.analogOutputs.ao2Source = -1;
  pages.modbus.baudIndex = -1;
  pages.modbus.parity = -1;
  pages.hart.pollingAddress = 0x140;  // the low byte
  // Narrowing keeps the value modulo 256, so 300 becomes 44.
  pages.analogOutputs.ao1HoldTime = 300;
  // Flags that are not exactly 1 still count for the toggle, not for the labels.
  pages.display.useCustomLabel1 = 2;
  // The first label's flag of 2 is ignored while this 2 counts. Together with the second label's
  // flag the byte becomes 0x12, with bit 0 clear.
  pages.display.toggleDisplays = 2;
  pages.display.useCustomLabel2 = 1;
  pages.display.customLabel1 = "X";
  // A label is fitted to five characters: "X" is padded with blanks and this one is cut to
  // "TOOLO".
  pages.display.customLabel2 = "TOOLONG";
  pages.linearisation.curveSource = 7;
  pages.linearisation.curveEnabled = 1;
  CopyPagesToDocument(pages.Values(), doc);
  EXPECT_EQ(doc.displaySources, 0x3F);
  EXPECT_EQ(doc.alarm1Source, 255);
  EXPECT_EQ(doc.ao2Source, 255);
  EXPECT_EQ(doc.modbusBaudIndex, 255);
  EXPECT_EQ(doc.modbusParity, 255);
  EXPECT_EQ(doc.hartPollingAddress, 0x40);
  EXPECT_EQ(doc.ao1HoldTime, 44);
  EXPECT_EQ(doc.displayFlags, 0x12);
  EXPECT_EQ(std::string(doc.customLabel1.data()), "X    ");
  EXPECT_EQ(std::string(doc.customLabel2.data()), "TOOLO");
  EXPECT_EQ(doc.curveControl, 0x87);

  // A label field without its NUL shows its five characters only.
  std::memcpy(doc.customLabel1.data(), "ABCDE", 6);
  // Text after an early NUL is not shown, so the page gets "AB" and the C and D are left out.
  doc.customLabel2 = {'A', 'B', '\0', 'C', 'D', '\0'};
  CopyDocumentToPages(doc, pages.Values());
  EXPECT_EQ(pages.display.customLabel1, "ABCDE");
  EXPECT_EQ(pages.display.customLabel2, "AB");
}

// Each correction of the document's checks reaches the member that mirrors
// its field, and only that.
TEST_F(PageExchange, CorrectionsReachTheirMembers) {
  // The pages are filled before the document is spoiled, so they still hold the earlier values and
  // a changed member can only come from a correction.
  CopyDocumentToPages(doc, pages.Values());
  doc.listenTimeout = 0;
  doc.alarm1Mode = 0x87;  // type 3, latching, fail-safe
  doc.alarm2Delay = 121;
  // Both spans are 0.5 wide and are corrected to 1.0 from different ends: 5.0 to 5.5 becomes 4.5
  // to 5.5, while 0.5 to 1.0 becomes 0.5 to 1.5.
  doc.ao1OutputLow = 5.0f;
  doc.ao1OutputHigh = 5.5f;
  doc.ao2OutputLow = 0.5f;
  doc.ao2OutputHigh = 1.0f;
  doc.ao3OutputHigh = 21.7f;
  doc.ao3HoldTime = 0;
  // Equal ends make an empty range, which is replaced by 0 to 100.
  doc.scaledRanges[2] = doc.scaledRanges[3] = 7.0f;
  doc.modbusAddress = 248;
  doc.modbusBaudIndex = 7;
  // What the pages hold of the fields no check touches stays theirs.
  pages.alarms.alarm1Latching = 1;
  // This differs from the document on purpose: a copy of all fields, instead of the corrected
  // ones, would overwrite the 33.
  pages.processData.pvZero = 33.0f;

  // Validation changes the document in place and lists the failed checks in the order they ran,
  // which is not the order of the assignments above.
  const std::vector<Check> failed = ValidateDocument(doc, nullptr);
  EXPECT_EQ(failed, (std::vector<Check>{Check::ListenTimeoutTooLow, Check::Alarm1Mode, Check::Alarm2Delay,
                                        Check::Ao3OutputHigh, Check::Ao1Span, Check::Ao2Span, Check::Ao3HoldTime,
                                        Check::ScaledSvRange, Check::ModbusAddress, Check::ModbusBaudIndex}));
  EXPECT_EQ(boxes.size(), failed.size() - 1);  // the baud index is corrected without a box
  // This has to follow ValidateDocument, because it takes the corrected values from the document
  // and the choice of members from the list.
  CopyCorrectionsToPages(doc, failed, pages.Values());

  EXPECT_EQ(pages.hart.listenTimeout, 5u);
  EXPECT_EQ(pages.alarms.alarm1Mode, 0);
  EXPECT_EQ(pages.alarms.alarm1Latching, 1);
  EXPECT_EQ(pages.alarms.alarm2Delay, 0);
  EXPECT_EQ(pages.analogOutputs.ao1OutputLow, 4.5f);
  EXPECT_EQ(pages.analogOutputs.ao1OutputHigh, 5.5f);
  EXPECT_EQ(pages.analogOutputs.ao2OutputLow, 0.5f);
  EXPECT_EQ(pages.analogOutputs.ao2OutputHigh, 1.5f);
  EXPECT_EQ(pages.analogOutputs.ao3OutputHigh, 21.6f);
  EXPECT_EQ(pages.analogOutputs.ao3HoldTime, 1);
  EXPECT_EQ(pages.processData.scaledSvZero, 0.0f);
  EXPECT_EQ(pages.processData.scaledSvFull, 100.0f);
  EXPECT_EQ(pages.processData.pvZero, 33.0f);
  EXPECT_EQ(pages.modbus.address, 1);
  EXPECT_EQ(pages.modbus.baudIndex, 5);
}

}  // namespace
