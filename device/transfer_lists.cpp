/*
 * Builds the point lists for a whole transfer from one shared walk over the document, so that
 * upload and download cannot drift apart in order. The walk hands each field to a builder, which
 * turns it into a table entry, either pointing at the field or copying its value. Both lists are
 * first built at full length and then cut from the end to fit the document's firmwareRevision.
 * That works only while points of newer revisions stay behind those of older ones. The entries
 * hold addresses inside the document, so it must outlive the lists.
 */
#include "device/transfer_lists.h"

#include "document/configuration_doc.h"

namespace tep {
namespace {

// The tag travels in the download only, before the second custom label.
constexpr std::size_t kDownloadTagIndex = 60;

// Hands every configuration point of a transfer, in upload order, to the
// builder: Add(point, BYTE&), Add(point, float&) or, for a byte array,
// Add(point, type, first byte).
template <typename Builder>
void ForEachTransferPoint(CTEPConfigurationDoc& d, Builder& b) {
  using namespace point;
  // Indexes 0 to 7. The position of every call below counts: a point added or moved ahead of the
  // second custom label also shifts kDownloadTagIndex, and the lengths in UploadListLength must
  // follow.
  for (unsigned i = 0; i < 8; ++i) b.Add(VariableRange(i), d.variableRanges[i]);
  b.Add(kHartPollingAddress, d.hartPollingAddress);
  b.Add(kHartMode, d.hartMode);
  b.Add(kHartRetries, d.hartRetries);
  b.Add(kHartMasterFlags, d.hartMasterFlags);
  b.Add(kDisplaySources, d.displaySources);
  b.Add(AnalogOutput(1, kAoSource), d.ao1Source);
  b.Add(AnalogOutput(1, kAoSourceLow), d.ao1SourceLow);
  b.Add(AnalogOutput(1, kAoSourceHigh), d.ao1SourceHigh);
  b.Add(AnalogOutput(1, kAoOutputLow), d.ao1OutputLow);
  b.Add(AnalogOutput(1, kAoOutputHigh), d.ao1OutputHigh);
  b.Add(AnalogOutput(1, kAoFailMode), d.ao1FailMode);
  b.Add(AnalogOutput(2, kAoSource), d.ao2Source);
  b.Add(AnalogOutput(2, kAoSourceLow), d.ao2SourceLow);
  b.Add(AnalogOutput(2, kAoSourceHigh), d.ao2SourceHigh);
  b.Add(AnalogOutput(2, kAoOutputLow), d.ao2OutputLow);
  b.Add(AnalogOutput(2, kAoOutputHigh), d.ao2OutputHigh);
  b.Add(AnalogOutput(2, kAoFailMode), d.ao2FailMode);
  b.Add(Alarm(1, kAlarmMode), d.alarm1Mode);
  b.Add(Alarm(1, kAlarmSource), d.alarm1Source);
  b.Add(Alarm(1, kAlarmTripPoint), d.alarm1TripPoint);
  b.Add(Alarm(1, kAlarmDeadband), d.alarm1Deadband);
  b.Add(Alarm(1, kAlarmDelay), d.alarm1Delay);
  b.Add(Alarm(1, kAlarmFaultMask), d.alarm1FaultMask);
  b.Add(Alarm(2, kAlarmMode), d.alarm2Mode);
  b.Add(Alarm(2, kAlarmSource), d.alarm2Source);
  b.Add(Alarm(2, kAlarmTripPoint), d.alarm2TripPoint);
  b.Add(Alarm(2, kAlarmDeadband), d.alarm2Deadband);
  b.Add(Alarm(2, kAlarmDelay), d.alarm2Delay);
  b.Add(Alarm(2, kAlarmFaultMask), d.alarm2FaultMask);
  b.Add(kCurveControl, d.curveControl);
  b.Add(kCurvePointCount, d.curvePointCount);
  b.Add(kModbusAddress, d.modbusAddress);
  b.Add(kModbusBaudIndex, d.modbusBaudIndex);
  b.Add(kModbusWordOrder, d.modbusWordOrder);
  b.Add(kModbusParity, d.modbusParity);
  b.Add(kCustomLabel1, PointType::Bytes5, d.customLabel1.data());  // the text, not its NUL
  b.Add(kDisplayFlags, d.displayFlags);
  b.Add(kDecimalPlaces, d.decimalPlaces);
  b.Add(AnalogOutput(3, kAoSource), d.ao3Source);
  b.Add(AnalogOutput(3, kAoSourceLow), d.ao3SourceLow);
  b.Add(AnalogOutput(3, kAoSourceHigh), d.ao3SourceHigh);
  b.Add(AnalogOutput(3, kAoOutputLow), d.ao3OutputLow);
  b.Add(AnalogOutput(3, kAoOutputHigh), d.ao3OutputHigh);
  b.Add(AnalogOutput(3, kAoFailMode), d.ao3FailMode);
  for (unsigned i = 0; i < 8; ++i) b.Add(ScaledRange(i), d.scaledRanges[i]);
  // Index 60 of the upload list: 52 entries come before the scaled ranges, which add 8. In the
  // download the tag takes this index and the label moves to 61.
  b.Add(kCustomLabel2, PointType::Bytes5, d.customLabel2.data());
  b.Add(AnalogOutput(1, kAoHoldTime), d.ao1HoldTime);
  b.Add(AnalogOutput(2, kAoHoldTime), d.ao2HoldTime);
  // Index 63, the last entry that a revision below 0x200 takes, hence the length of 64.
  b.Add(AnalogOutput(3, kAoHoldTime), d.ao3HoldTime);
  // From 0x200 on.
  b.Add(kListenSlaveAddress, PointType::Bytes5, d.listenSlaveAddress.data());
  b.Add(kListenTimeout, d.listenTimeout);
  b.Add(Alarm(1, kAlarmStatusMask), PointType::Bytes6, d.alarm1StatusMask.data());
  b.Add(Alarm(2, kAlarmStatusMask), PointType::Bytes6, d.alarm2StatusMask.data());
  // From 0x300 on.
  b.Add(kModbusFailMode, d.modbusFailMode);
  b.Add(kModbusPresetValue, d.modbusPresetValue);
  b.Add(kModbusAlwaysAcquire, d.modbusAlwaysAcquire);
}

// Upload entries point at the fields that receive the values.
struct UploadBuilder {
  std::vector<PointTableEntry> list;
  // The non-const reference makes a field of another width, such as a WORD, fail to compile
  // instead of being filled through a wrong type.
  void Add(PointNumber number, BYTE& field) {
    list.push_back(PointTableEntry::WithAddress(number, PointType::U8, &field));
  }
  void Add(PointNumber number, float& field) {
    list.push_back(PointTableEntry::WithAddress(number, PointType::Float, &field));
  }
  void Add(PointNumber number, PointType type, void* bytes) {
    list.push_back(PointTableEntry::WithAddress(number, type, bytes));
  }
};

// Download entries carry numbers by value and byte arrays by address.
struct DownloadBuilder {
  std::vector<PointTableEntry> list;
  // The value is copied here, so a later change to the document does not reach a list already
  // built.
  void Add(PointNumber number, const BYTE& field) { list.push_back(PointTableEntry::WithByte(number, field)); }
  void Add(PointNumber number, const float& field) { list.push_back(PointTableEntry::WithFloat(number, field)); }
  void Add(PointNumber number, PointType type, void* bytes) {
    list.push_back(PointTableEntry::WithAddress(number, type, bytes));
  }
};

}  // namespace

// Tests the newer features from the oldest up. The four listen and mask points raise 64 to 68, and
// the three Modbus points raise 68 to 71.
std::size_t UploadListLength(std::uint16_t firmwareRevision) {
  if (!HasListenModeAndStatusMasks(firmwareRevision)) return 64;
  if (!HasModbusFailedSlave(firmwareRevision)) return 68;
  return kUploadListSize;
}

// The extra entry is the tag. Its index, 60, lies below even the shortest length, so no revision
// loses it.
std::size_t DownloadListLength(std::uint16_t firmwareRevision) { return UploadListLength(firmwareRevision) + 1; }

std::vector<PointTableEntry> BuildUploadList(CTEPConfigurationDoc& document) {
  UploadBuilder builder;
  builder.list.reserve(kUploadListSize);
  ForEachTransferPoint(document, builder);
  // Only ever shortens, since the walk has added all 71 entries; a revision of 0x200 keeps 68.
  builder.list.resize(UploadListLength(document.firmwareRevision));
  // A member of a local is not moved by a plain return, so the explicit move saves copying the
  // vector.
  return std::move(builder.list);
}

std::vector<PointTableEntry> BuildDownloadList(CTEPConfigurationDoc& document) {
  DownloadBuilder builder;
  // Room for the tag too, so the insertion below shifts entries without a reallocation.
  builder.list.reserve(kDownloadListSize);
  ForEachTransferPoint(document, builder);
  // Must come while index 60 is still the second custom label; the entries from there on move up
  // by one.
  builder.list.insert(builder.list.begin() + kDownloadTagIndex,
                      PointTableEntry::WithAddress(point::kTag, PointType::Bytes8, document.tag.data()));
  // Counts the tag already inserted: below 0x200, 65 entries remain, which are 60 points, the tag
  // and 4 more points.
  builder.list.resize(DownloadListLength(document.firmwareRevision));
  return std::move(builder.list);
}

}  // namespace tep
