/*
 * Moves configuration values between the document and the page structs, splitting packed bytes on
 * the way to the pages and packing them again on the way back. Alarms, analog outputs and process
 * ranges go through constant tables of member pointers, so both directions share one pairing of
 * fields. The correction copy picks entries from the same tables by index, which makes their order
 * matter. Nothing here checks a range or keeps state between calls: apart from narrowing, label
 * padding and bit packing, a value arrives as the other side held it.
 */
#include "document/page_exchange.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the value modulo 256: a list index of -1 is stored as 255, and 256 would become 0.
constexpr BYTE LowByte(int value) { return static_cast<BYTE>(value & 0xFF); }
constexpr BYTE LowByte(unsigned value) { return static_cast<BYTE>(value & 0xFF); }
// Gives exactly 0 or 1, as the pages' BOOL members expect, not the masked bit itself.
constexpr BOOL Bit(BYTE value, int bit) { return (value >> bit) & 1; }
// The inverse of Bit for one flag: BitIf(true, 7) is 0x80, and a false flag gives 0. The results
// can be joined because each call sets a different bit.
constexpr BYTE BitIf(bool set, int bit) { return set ? static_cast<BYTE>(1u << bit) : BYTE{0}; }

using Doc = CTEPConfigurationDoc;
using Alarms = AlarmsPageValues;
using Outputs = AnalogOutputsPageValues;
using Scaling = ProcessDataPageValues;

// One alarm's document fields and the page members that mirror them.
struct AlarmMap {
  // The table below fills these members by position. Several neighbours have the same type, such
  // as tripPoint and deadband, so swapping two of them here without swapping the table entries
  // still compiles and silently exchanges the values.
  BYTE Doc::*mode;
  BYTE Doc::*source;
  float Doc::*tripPoint;
  float Doc::*deadband;
  BYTE Doc::*delay;
  BYTE Doc::*faultMask;
  BYTE Alarms::*pageMode;  // bits 0, 1 and 3 of the mode byte
  BOOL Alarms::*latching;  // bit 2
  BOOL Alarms::*failSafe;  // bit 7
  int Alarms::*pageSource;
  float Alarms::*pageTripPoint;
  float Alarms::*pageDeadband;
  BYTE Alarms::*pageDelay;
  std::array<BOOL Alarms::*, 8> faultBits;  // fault-mask bits 7 to 0
};

// Entry 0 is alarm 1 and entry 1 is alarm 2; CopyCorrectionsToPages relies on that. In each list
// of fault members the position is 7 minus the bit number: device malfunction comes first and is
// bit 7 (0x80), output fixed is bit 3 (0x08), and PV out of limits comes last and is bit 0.
constexpr std::array<AlarmMap, 2> kAlarms = {{
    {&Doc::alarm1Mode, &Doc::alarm1Source, &Doc::alarm1TripPoint, &Doc::alarm1Deadband, &Doc::alarm1Delay,
     &Doc::alarm1FaultMask, &Alarms::alarm1Mode, &Alarms::alarm1Latching, &Alarms::alarm1FailSafe,
     &Alarms::alarm1Source, &Alarms::alarm1TripPoint, &Alarms::alarm1Deadband, &Alarms::alarm1Delay,
     {&Alarms::alarm1DeviceMalfunction, &Alarms::alarm1ConfigChanged, &Alarms::alarm1ColdStart,
      &Alarms::alarm1AdditionalStatus, &Alarms::alarm1OutputFixed, &Alarms::alarm1PvOutputSaturated,
      &Alarms::alarm1NonPvOutOfLimits, &Alarms::alarm1PvOutOfLimits}},
    {&Doc::alarm2Mode, &Doc::alarm2Source, &Doc::alarm2TripPoint, &Doc::alarm2Deadband, &Doc::alarm2Delay,
     &Doc::alarm2FaultMask, &Alarms::alarm2Mode, &Alarms::alarm2Latching, &Alarms::alarm2FailSafe,
     &Alarms::alarm2Source, &Alarms::alarm2TripPoint, &Alarms::alarm2Deadband, &Alarms::alarm2Delay,
     {&Alarms::alarm2DeviceMalfunction, &Alarms::alarm2ConfigChanged, &Alarms::alarm2ColdStart,
      &Alarms::alarm2AdditionalStatus, &Alarms::alarm2OutputFixed, &Alarms::alarm2PvOutputSaturated,
      &Alarms::alarm2NonPvOutOfLimits, &Alarms::alarm2PvOutOfLimits}},
}};

// One analog output's document fields and page members.
struct OutputMap {
  // Filled by position like AlarmMap. The four document floats and the four page floats must stay
  // in matching order, since the compiler cannot tell a source limit from an output limit.
  BYTE Doc::*source;
  float Doc::*sourceLow;
  float Doc::*sourceHigh;
  float Doc::*outputLow;
  float Doc::*outputHigh;
  BYTE Doc::*failMode;
  BYTE Doc::*holdTime;
  int Outputs::*pageSource;
  float Outputs::*pageSourceLow;
  float Outputs::*pageSourceHigh;
  float Outputs::*pageOutputLow;
  float Outputs::*pageOutputHigh;
  BYTE Outputs::*pageFailMode;
  int Outputs::*pageHoldTime;
};

// The index is the output number minus 1, which the correction copy computes from the check. A new
// entry must keep that order.
constexpr std::array<OutputMap, 3> kOutputs = {{
    {&Doc::ao1Source, &Doc::ao1SourceLow, &Doc::ao1SourceHigh, &Doc::ao1OutputLow, &Doc::ao1OutputHigh,
     &Doc::ao1FailMode, &Doc::ao1HoldTime, &Outputs::ao1Source, &Outputs::ao1SourceLow, &Outputs::ao1SourceHigh,
     &Outputs::ao1OutputLow, &Outputs::ao1OutputHigh, &Outputs::ao1FailMode, &Outputs::ao1HoldTime},
    {&Doc::ao2Source, &Doc::ao2SourceLow, &Doc::ao2SourceHigh, &Doc::ao2OutputLow, &Doc::ao2OutputHigh,
     &Doc::ao2FailMode, &Doc::ao2HoldTime, &Outputs::ao2Source, &Outputs::ao2SourceLow, &Outputs::ao2SourceHigh,
     &Outputs::ao2OutputLow, &Outputs::ao2OutputHigh, &Outputs::ao2FailMode, &Outputs::ao2HoldTime},
    {&Doc::ao3Source, &Doc::ao3SourceLow, &Doc::ao3SourceHigh, &Doc::ao3OutputLow, &Doc::ao3OutputHigh,
     &Doc::ao3FailMode, &Doc::ao3HoldTime, &Outputs::ao3Source, &Outputs::ao3SourceLow, &Outputs::ao3SourceHigh,
     &Outputs::ao3OutputLow, &Outputs::ao3OutputHigh, &Outputs::ao3FailMode, &Outputs::ao3HoldTime},
}};

// The Scaling page's members in the order of the document's range arrays.
constexpr std::array<float Scaling::*, 8> kVariableRanges = {&Scaling::pvZero, &Scaling::pvFull, &Scaling::svZero,
                                                             &Scaling::svFull, &Scaling::tvZero, &Scaling::tvFull,
                                                             &Scaling::qvZero, &Scaling::qvFull};
// Same layout as kVariableRanges: the zero end at an even index and the full end right after it,
// so PV is 0 and 1, SV 2 and 3, TV 4 and 5, QV 6 and 7. The correction copy depends on this
// pairing.
constexpr std::array<float Scaling::*, 8> kScaledRanges = {
    &Scaling::scaledPvZero, &Scaling::scaledPvFull, &Scaling::scaledSvZero, &Scaling::scaledSvFull,
    &Scaling::scaledTvZero, &Scaling::scaledTvFull, &Scaling::scaledQvZero, &Scaling::scaledQvFull};

// Splits the packed mode byte over three page members. A mode of 0x8E gives pageMode 0x0A (0x8E &
// 0x0B), latching 1 from bit 2 and fail-safe 1 from bit 7. Bits 4 to 6 have no page member, so
// they are not carried back to the document.
void AlarmToPage(const Doc& doc, const AlarmMap& map, Alarms& page) {
  const BYTE mode = doc.*map.mode;
  page.*map.pageMode = mode & 0x0B;
  page.*map.latching = Bit(mode, 2);
  page.*map.failSafe = Bit(mode, 7);
  page.*map.pageSource = doc.*map.source;
  page.*map.pageTripPoint = doc.*map.tripPoint;
  page.*map.pageDeadband = doc.*map.deadband;
  page.*map.pageDelay = doc.*map.delay;
  // Index i takes bit 7 - i, matching the order of faultBits: a mask of 0x81 sets the first and
  // the last member and clears the six between.
  for (int i = 0; i < 8; ++i) page.*map.faultBits[static_cast<std::size_t>(i)] = Bit(doc.*map.faultMask, 7 - i);
}

// Packs what AlarmToPage split: 0x0A + 0x04 + 0x80 is 0x8E again. The sum equals a bitwise OR only
// while pageMode has bits 2 and 7 clear, as the mask in AlarmToPage leaves it.
void AlarmToDocument(const Alarms& page, const AlarmMap& map, Doc& doc) {
  doc.*map.mode =
      static_cast<BYTE>(page.*map.pageMode + BitIf(page.*map.latching != 0, 2) + BitIf(page.*map.failSafe != 0, 7));
  doc.*map.source = LowByte(page.*map.pageSource);
  doc.*map.tripPoint = page.*map.pageTripPoint;
  doc.*map.deadband = page.*map.pageDeadband;
  doc.*map.delay = page.*map.pageDelay;
  BYTE mask = 0;
  // Any non-zero BOOL counts as set. The mask starts at 0, so a cleared check box also clears its
  // bit in the document.
  for (int i = 0; i < 8; ++i) mask |= BitIf(page.*map.faultBits[static_cast<std::size_t>(i)] != 0, 7 - i);
  doc.*map.faultMask = mask;
}

// A plain member by member copy; the source and hold time widen from a byte to int, so they arrive
// as 0 to 255.
void OutputToPage(const Doc& doc, const OutputMap& map, Outputs& page) {
  page.*map.pageSource = doc.*map.source;
  page.*map.pageSourceLow = doc.*map.sourceLow;
  page.*map.pageSourceHigh = doc.*map.sourceHigh;
  page.*map.pageOutputLow = doc.*map.outputLow;
  page.*map.pageOutputHigh = doc.*map.outputHigh;
  page.*map.pageFailMode = doc.*map.failMode;
  page.*map.pageHoldTime = doc.*map.holdTime;
}

// Only the source and hold time are narrowed. A hold time within 1 to 60 passes unchanged, while a
// source of -1 is stored as 255.
void OutputToDocument(const Outputs& page, const OutputMap& map, Doc& doc) {
  doc.*map.source = LowByte(page.*map.pageSource);
  doc.*map.sourceLow = page.*map.pageSourceLow;
  doc.*map.sourceHigh = page.*map.pageSourceHigh;
  doc.*map.outputLow = page.*map.pageOutputLow;
  doc.*map.outputHigh = page.*map.pageOutputHigh;
  doc.*map.failMode = page.*map.pageFailMode;
  doc.*map.holdTime = LowByte(page.*map.pageHoldTime);
}

}  // namespace

// The scan stops at width, so a field filled to its last character needs no NUL inside it.
// Trailing blanks are kept as part of the text.
std::string LabelText(const char* field, std::size_t width) {
  return std::string(field, strnlen(field, width));
}

// Writes exactly width bytes. With a width of 5, "AB" is stored as "AB" and three blanks, and
// "ABCDEFG" as "ABCDE". LabelText then returns the blanks too, so a short label comes back longer
// than it was typed.
void StoreLabel(const std::string& text, char* field, std::size_t width) {
  std::string padded = text.substr(0, std::min(text.size(), width));
  padded.resize(width, ' ');
  std::memcpy(field, padded.data(), width);
}

// Overwrites the configuration members only. Texts and readings that do not come from the
// document, such as pvText or ao1Current, keep their values.
void CopyDocumentToPages(const CTEPConfigurationDoc& doc, const PageValues& pages) {
  // PageValues holds references, so the pages can be written although the struct itself is const.
  HartPageValues& hart = pages.hart;
  hart.pollingAddress = doc.hartPollingAddress;
  hart.retries = doc.hartRetries;
  hart.mode = doc.hartMode;
  hart.masterMode = static_cast<BYTE>(Bit(doc.hartMasterFlags, 0));
  hart.autoClearStatus = Bit(doc.hartMasterFlags, 1);
  hart.listenTimeout = doc.listenTimeout;

  DisplayPageValues& display = pages.display;
  // The low nibble is the first display's source and the high nibble the second's: 0x53 gives
  // source1 3 and source2 5.
  display.source1 = doc.displaySources & 0x0F;
  display.source2 = doc.displaySources >> 4;
  display.useCustomLabel1 = Bit(doc.displayFlags, 0);
  display.toggleDisplays = Bit(doc.displayFlags, 1);
  display.useCustomLabel2 = Bit(doc.displayFlags, 4);
  // The signed page member keeps the bit pattern: a byte of 255 shows as -1, and the cast in
  // CopyPagesToDocument turns it back into 255.
  display.decimalPlaces = static_cast<signed char>(doc.decimalPlaces);
  display.customLabel1 = LabelText(doc.customLabel1.data(), kCustomLabelLength);
  display.customLabel2 = LabelText(doc.customLabel2.data(), kCustomLabelLength);

  for (std::size_t i = 0; i < 8; ++i) {
    pages.processData.*kVariableRanges[i] = doc.variableRanges[i];
    pages.processData.*kScaledRanges[i] = doc.scaledRanges[i];
  }

  for (const OutputMap& output : kOutputs) OutputToPage(doc, output, pages.analogOutputs);
  for (const AlarmMap& alarm : kAlarms) AlarmToPage(doc, alarm, pages.alarms);

  LinearisationPageValues& curve = pages.linearisation;
  // Bit 7 is the enable flag and the other seven bits are the source: 0x83 is source 3 with the
  // curve enabled.
  curve.curveSource = doc.curveControl & 0x7F;
  curve.pointCount = doc.curvePointCount;
  curve.curveEnabled = Bit(doc.curveControl, 7);
  // Copies the whole array, including rows beyond pointCount, so lowering the count does not lose
  // the later points.
  curve.table = doc.curveTable;

  ModbusPageValues& modbus = pages.modbus;
  modbus.address = doc.modbusAddress;
  modbus.baudIndex = doc.modbusBaudIndex;
  // Only bit 0 reaches the page, which knows two word orders; a stored 3 arrives as 1.
  modbus.wordOrder = doc.modbusWordOrder & 1;
  modbus.parity = doc.modbusParity;
  modbus.failMode = doc.modbusFailMode;
  modbus.presetValue = doc.modbusPresetValue;
  modbus.alwaysAcquire = doc.modbusAlwaysAcquire;
}

void CopyPagesToDocument(const PageValues& pages, CTEPConfigurationDoc& doc) {
  const HartPageValues& hart = pages.hart;
  doc.hartPollingAddress = LowByte(hart.pollingAddress);
  doc.hartRetries = LowByte(hart.retries);
  doc.hartMode = hart.mode;
  // The sum needs masterMode to be 0 or 1: secondary with auto-clear gives 1 + 2 = 3. A larger
  // mode would run into the bit of the auto-clear flag.
  doc.hartMasterFlags = static_cast<BYTE>(hart.masterMode + BitIf(hart.autoClearStatus != 0, 1));
  doc.listenTimeout = LowByte(hart.listenTimeout);

  const DisplayPageValues& display = pages.display;
  // Each source keeps to its own nibble: a list without a selection (-1)
  // must not reach the other display's source.
  doc.displaySources = static_cast<BYTE>((display.source1 & 0x0F) | (display.source2 & 0x0F) << 4);
  // The label flags count only a value of exactly 1, the toggle any non-zero value. All three at 1
  // give 0x01 | 0x02 | 0x10 = 0x13.
  doc.displayFlags = static_cast<BYTE>(BitIf(display.useCustomLabel1 == 1, 0) |
                                       BitIf(display.toggleDisplays != 0, 1) | BitIf(display.useCustomLabel2 == 1, 4));
  doc.decimalPlaces = static_cast<BYTE>(display.decimalPlaces);
  StoreLabel(display.customLabel1, doc.customLabel1.data(), kCustomLabelLength);
  StoreLabel(display.customLabel2, doc.customLabel2.data(), kCustomLabelLength);

  for (std::size_t i = 0; i < 8; ++i) {
    doc.variableRanges[i] = pages.processData.*kVariableRanges[i];
    doc.scaledRanges[i] = pages.processData.*kScaledRanges[i];
  }

  for (const OutputMap& output : kOutputs) OutputToDocument(pages.analogOutputs, output, doc);
  for (const AlarmMap& alarm : kAlarms) AlarmToDocument(pages.alarms, alarm, doc);

  const LinearisationPageValues& curve = pages.linearisation;
  // Source 3 with the curve enabled is 3 + 128 = 0x83. The source must stay below 128, or it would
  // collide with the enable bit.
  doc.curveControl = static_cast<BYTE>(curve.curveSource + BitIf(curve.curveEnabled != 0, 7));
  doc.curvePointCount = curve.pointCount;
  doc.curveTable = curve.table;

  const ModbusPageValues& modbus = pages.modbus;
  doc.modbusAddress = modbus.address;
  doc.modbusBaudIndex = LowByte(modbus.baudIndex);
  doc.modbusWordOrder = modbus.wordOrder;
  doc.modbusParity = LowByte(modbus.parity);
  doc.modbusFailMode = modbus.failMode;
  doc.modbusPresetValue = modbus.presetValue;
  doc.modbusAlwaysAcquire = LowByte(modbus.alwaysAcquire);
}

// Touches only members named by a check in the list, so an empty list changes nothing and other
// entries on the pages stay as they are. A check listed twice just copies the same value again.
void CopyCorrectionsToPages(const CTEPConfigurationDoc& doc, const std::vector<ValidationCheck>& corrected,
                            const PageValues& pages) {
  // The distance between two enumerators serves as a table index, so the order of ValidationCheck
  // matters here: moving or inserting a value within one of the groups below would select the
  // wrong output or range.
  const auto offset = [](ValidationCheck check, ValidationCheck first) {
    return static_cast<std::size_t>(static_cast<int>(check) - static_cast<int>(first));
  };
  for (const ValidationCheck check : corrected) {
    switch (check) {
      case ValidationCheck::ListenTimeoutTooLow:
      case ValidationCheck::ListenTimeoutTooHigh:
        pages.hart.listenTimeout = doc.listenTimeout;
        break;
      case ValidationCheck::Alarm1Source:
      case ValidationCheck::Alarm2Source: {
        const AlarmMap& alarm = kAlarms[check == ValidationCheck::Alarm1Source ? 0 : 1];
        pages.alarms.*alarm.pageSource = doc.*alarm.source;
        break;
      }
      case ValidationCheck::Alarm1Mode:
      case ValidationCheck::Alarm2Mode: {
        // Only the type member: the page's latching and fail-safe flags stay.
        const AlarmMap& alarm = kAlarms[check == ValidationCheck::Alarm1Mode ? 0 : 1];
        pages.alarms.*alarm.pageMode = doc.*alarm.mode;
        break;
      }
      case ValidationCheck::Alarm1Delay:
      case ValidationCheck::Alarm2Delay: {
        const AlarmMap& alarm = kAlarms[check == ValidationCheck::Alarm1Delay ? 0 : 1];
        pages.alarms.*alarm.pageDelay = doc.*alarm.delay;
        break;
      }
      // The remainder by 3 of the distance from Ao1OutputLow selects the output, whichever of the
      // three rules applied. A distance of 7, for example, gives 7 % 3 = 1, the entry for AO2.
      case ValidationCheck::Ao1OutputLow:
      case ValidationCheck::Ao2OutputLow:
      case ValidationCheck::Ao3OutputLow:
      case ValidationCheck::Ao1OutputHigh:
      case ValidationCheck::Ao2OutputHigh:
      case ValidationCheck::Ao3OutputHigh:
      case ValidationCheck::Ao1Span:
      case ValidationCheck::Ao2Span:
      case ValidationCheck::Ao3Span: {
        // The span rule may move either end, so both ends go.
        const OutputMap& output = kOutputs[offset(check, ValidationCheck::Ao1OutputLow) % 3];
        pages.analogOutputs.*output.pageOutputLow = doc.*output.outputLow;
        pages.analogOutputs.*output.pageOutputHigh = doc.*output.outputHigh;
        break;
      }
      case ValidationCheck::Ao1HoldTime:
      case ValidationCheck::Ao2HoldTime:
      case ValidationCheck::Ao3HoldTime: {
        // No remainder is taken here, so the three hold-time checks must be consecutive to stay
        // within the three entries of kOutputs.
        const OutputMap& output = kOutputs[offset(check, ValidationCheck::Ao1HoldTime)];
        pages.analogOutputs.*output.pageHoldTime = doc.*output.holdTime;
        break;
      }
      case ValidationCheck::PvRange:
      case ValidationCheck::ScaledPvRange:
      case ValidationCheck::SvRange:
      case ValidationCheck::ScaledSvRange:
      case ValidationCheck::TvRange:
      case ValidationCheck::ScaledTvRange:
      case ValidationCheck::QvRange:
      case ValidationCheck::ScaledQvRange: {
        // Variable and scaled ranges take turns, PV first.
        const std::size_t pair = offset(check, ValidationCheck::PvRange);
        // Integer division drops the variable-or-scaled part: distance 3 gives zero = 2 and
        // isScaled true, which selects scaledSvZero and, at index 3, scaledSvFull. Distance 2
        // selects the same indexes in the variable ranges.
        const std::size_t zero = pair / 2 * 2;
        const bool isScaled = pair % 2 == 1;
        const auto& ranges = isScaled ? doc.scaledRanges : doc.variableRanges;
        const auto& members = isScaled ? kScaledRanges : kVariableRanges;
        pages.processData.*members[zero] = ranges[zero];
        pages.processData.*members[zero + 1] = ranges[zero + 1];
        break;
      }
      case ValidationCheck::ModbusAddress:
        pages.modbus.address = doc.modbusAddress;
        break;
      case ValidationCheck::ModbusBaudIndex:
        pages.modbus.baudIndex = doc.modbusBaudIndex;
        break;
    }
  }
}
