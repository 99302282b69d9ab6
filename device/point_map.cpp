/*
 * Holds one table of the module's points and answers questions about it by number. BuildPointMap
 * lists the single points, adds the repeated groups for ranges, analog outputs and alarms by loop,
 * and sorts the whole. Map() keeps the result, and the public functions go through it: PointMap
 * gives the table as a span, DescribePoint finds an entry by binary search, and PointExists adds
 * the firmware test. A point without an entry here is unknown to the lookups.
 */
#include "device/point_map.h"

#include <algorithm>
#include <vector>

namespace tep {
namespace {

constexpr PointUse R = PointUse::Read;
constexpr PointUse W = PointUse::Write;
constexpr PointUse RW = PointUse::ReadWrite;

// These helpers tie a width to its byte count on the wire, so the two agree in the table. Leaving
// out the revision gives 0, which PointExists accepts for every module.
constexpr PointDescription U8(PointNumber number, PointUse use, std::uint16_t minFirmware = 0) {
  return {number, PointWidth::U8, 1, use, minFirmware};
}
constexpr PointDescription U16(PointNumber number, PointUse use) { return {number, PointWidth::U16, 2, use, 0}; }
constexpr PointDescription U24(PointNumber number, PointUse use) { return {number, PointWidth::U24, 3, use, 0}; }
constexpr PointDescription U32(PointNumber number, PointUse use, std::uint16_t minFirmware) {
  return {number, PointWidth::U32, 4, use, minFirmware};
}
constexpr PointDescription Float(PointNumber number, PointUse use, std::uint16_t minFirmware = 0) {
  return {number, PointWidth::Float, 4, use, minFirmware};
}
constexpr PointDescription Bytes(PointNumber number, std::uint8_t size, PointUse use, std::uint16_t minFirmware = 0) {
  return {number, PointWidth::Bytes, size, use, minFirmware};
}

// Entries may be written in any order, because the sort at the end puts them right.
std::vector<PointDescription> BuildPointMap() {
  using namespace point;
  constexpr std::uint16_t kListenFirmware = firmware::kListenModeAndStatusMasks;
  constexpr std::uint16_t kModbusFirmware = firmware::kModbusFailedSlave;

  std::vector<PointDescription> map = {
      Float(kPv, R), Float(kSv, R), Float(kTv, R), Float(kQv, R),
      Float(kScaledPv, R), Float(kScaledSv, R), Float(kScaledTv, R), Float(kScaledQv, R),
      Float(kCurveVariable, R),
      Float(kCurveX, RW), Float(kCurveY, RW),
      U8(kCurvePointCount, RW), U8(kCurveControl, RW), U8(kCommand, W),
      U8(kCurveStoreRow, W), U8(kCurveSelectRow, W),
      U16(kStatusWord, R),
      U16(kDeviceType, R),
      U32(kExtendedSoftwareRevision, R, firmware::kExtendedSoftwareRevision),
      U16(kSoftwareRevision, R), U16(kHardwareRevision, RW), U24(kDeviceId, RW),
      Bytes(kTag, 8, RW), Bytes(kProgrammedDate, 3, RW), Bytes(kModelNumber, 24, RW),
      U8(kModelByte, RW),

      // Output 1's k = 10 is the fix current of every output.
      Float(kFixCurrent, W), U8(kOutputPassThrough, W), Bytes(kDacCommand, 8, W),
      U8(kClearAlarms, W),

      U8(kHartPollingAddress, RW), U8(kHartMode, RW), U8(kHartRetries, RW), U8(kHartMasterFlags, RW),
      U8(kHartResponseCode, R), U8(kHartDeviceStatus, R),
      Float(kHartLoopCurrent, R),
      U8(kHartPvUnit, R), U8(kHartSvUnit, R), U8(kHartTvUnit, R), U8(kHartQvUnit, R),
      Bytes(kHartIdentity, 7, R), Bytes(kHartTag, 8, R),
      Float(kHartPvUpperRange, R), Float(kHartPvLowerRange, R), U8(kHartPvRangeUnit, R),
      Float(kHartSensorUpperLimit, R), Float(kHartSensorLowerLimit, R), U8(kHartSensorLimitUnit, R),
      Bytes(kListenSlaveAddress, 5, RW, kListenFirmware), U8(kListenTimeout, RW, kListenFirmware),

      U8(kModbusAddress, RW), U8(kModbusBaudIndex, RW), U8(kModbusWordOrder, RW), U8(kModbusParity, RW),
      U8(kModbusFailMode, RW, kModbusFirmware), Float(kModbusPresetValue, RW, kModbusFirmware),
      U8(kModbusAlwaysAcquire, RW, kModbusFirmware),

      U8(kDisplaySources, RW), Bytes(kCustomLabel1, 5, RW), U8(kDecimalPlaces, RW), Bytes(kDisplayText, 12, R),
      U8(kDisplayFlags, RW), U8(kDisplayTest, W), Bytes(kCustomLabel2, 5, RW),
  };
  // Elements 0 to 7 give points 11 to 18 and 27 to 34.
  for (unsigned element = 0; element < 8; ++element) {
    map.push_back(Float(VariableRange(element), RW));
    map.push_back(Float(ScaledRange(element), RW));
  }
  // The output number goes in the high byte: AnalogOutput(2, kAoSourceLow) is 512 + 3 = 515.
  // Offset 10 is not in the loop, as the single kFixCurrent entry above serves all three outputs.
  for (unsigned n = 1; n <= 3; ++n) {
    map.push_back(Float(AnalogOutput(n, kAoCurrent), R));
    map.push_back(U8(AnalogOutput(n, kAoSource), RW));
    map.push_back(Float(AnalogOutput(n, kAoSourceLow), RW));
    map.push_back(Float(AnalogOutput(n, kAoSourceHigh), RW));
    map.push_back(Float(AnalogOutput(n, kAoOutputLow), RW));
    map.push_back(Float(AnalogOutput(n, kAoOutputHigh), RW));
    map.push_back(Float(AnalogOutput(n, kAoTrim), W));
    map.push_back(U8(AnalogOutput(n, kAoFailMode), RW));
    map.push_back(U8(AnalogOutput(n, kAoTrimReset), W));
    map.push_back(U8(AnalogOutput(n, kAoHoldTime), RW));
  }
  // Alarms lie 16 apart, so the status masks are 1032 and 1048. Offset 7 is left out here; for
  // alarm 2 it is 1047, which is kClearAlarms in the list above.
  for (unsigned n = 1; n <= 2; ++n) {
    map.push_back(U8(Alarm(n, kAlarmMode), RW));
    map.push_back(U8(Alarm(n, kAlarmSource), RW));
    map.push_back(Float(Alarm(n, kAlarmTripPoint), RW));
    map.push_back(Float(Alarm(n, kAlarmDeadband), RW));
    map.push_back(U8(Alarm(n, kAlarmDelay), RW));
    map.push_back(U8(Alarm(n, kAlarmFaultMask), RW));
    map.push_back(Bytes(Alarm(n, kAlarmStatusMask), 6, RW, kListenFirmware));
  }
  // DescribePoint's binary search relies on this order; unsorted, it could miss points that are
  // present.
  std::sort(map.begin(), map.end(),
            [](const PointDescription& a, const PointDescription& b) { return a.number < b.number; });
  return map;
}

const std::vector<PointDescription>& Map() {
  // Built on the first call and never changed afterwards, so spans and pointers into it stay valid
  // while the program runs.
  static const std::vector<PointDescription> map = BuildPointMap();
  return map;
}

}  // namespace

std::span<const PointDescription> PointMap() { return Map(); }

const PointDescription* DescribePoint(PointNumber number) {
  const auto& map = Map();
  // lower_bound gives the first entry not below `number`, which need not be equal: 98 lands on 103
  // and so yields nullptr.
  const auto it = std::lower_bound(map.begin(), map.end(), number,
                                   [](const PointDescription& d, PointNumber n) { return d.number < n; });
  return it != map.end() && it->number == number ? &*it : nullptr;
}

bool PointExists(PointNumber number, std::uint16_t firmwareRevision) {
  const PointDescription* description = DescribePoint(number);
  // Point 1541 needs 0x300, so revision 0x2FF gives false; an unknown number gives false at any
  // revision.
  return description != nullptr && firmwareRevision >= description->minFirmware;
}

}  // namespace tep
