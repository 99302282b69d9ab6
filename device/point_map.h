// The module's points as the program uses them: their numbers, widths, which
// way the program moves them, and from which software revision they exist;
// the command register's values; and the entry type of the view's point lists.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tep {

using PointNumber = std::uint16_t;

// Point numbers. The high byte names a group: 0 process values, curve,
// command register, identity; 1..3 analog outputs; 4 alarms; 5 HART;
// 6 MODBUS; 7 local display.
namespace point {

inline constexpr PointNumber kPv = 1;  // 1..4: PV, SV, TV, QV
inline constexpr PointNumber kSv = 2;
inline constexpr PointNumber kTv = 3;
inline constexpr PointNumber kQv = 4;
inline constexpr PointNumber kScaledPv = 5;  // 5..8: the scaled variables
inline constexpr PointNumber kScaledSv = 6;
inline constexpr PointNumber kScaledTv = 7;
inline constexpr PointNumber kScaledQv = 8;
inline constexpr PointNumber kCurveVariable = 9;
// 11..18: zero and full of PV, SV, TV, QV; element i of variableRanges.
inline constexpr PointNumber kVariableRangeFirst = 11;
inline constexpr PointNumber kCurveX = 19;
inline constexpr PointNumber kCurveY = 20;
inline constexpr PointNumber kCurvePointCount = 21;
inline constexpr PointNumber kCurveControl = 22;
inline constexpr PointNumber kCommand = 23;  // takes a ModuleCommand
inline constexpr PointNumber kCurveStoreRow = 24;
inline constexpr PointNumber kCurveSelectRow = 25;
inline constexpr PointNumber kStatusWord = 26;
// 27..34: zero and full of the scaled variables; element i of scaledRanges.
inline constexpr PointNumber kScaledRangeFirst = 27;
inline constexpr PointNumber kDeviceType = 97;
inline constexpr PointNumber kExtendedSoftwareRevision = 103;
inline constexpr PointNumber kSoftwareRevision = 104;
inline constexpr PointNumber kHardwareRevision = 105;
inline constexpr PointNumber kDeviceId = 106;
inline constexpr PointNumber kTag = 107;
inline constexpr PointNumber kProgrammedDate = 108;
inline constexpr PointNumber kModelNumber = 109;
inline constexpr PointNumber kModelByte = 110;

constexpr PointNumber VariableRange(unsigned element) {
  return static_cast<PointNumber>(kVariableRangeFirst + element);
}
constexpr PointNumber ScaledRange(unsigned element) {
  return static_cast<PointNumber>(kScaledRangeFirst + element);
}

// Analog output n (1..3): point (n << 8) + k.
inline constexpr PointNumber kAoCurrent = 1;
inline constexpr PointNumber kAoSource = 2;
inline constexpr PointNumber kAoSourceLow = 3;
inline constexpr PointNumber kAoSourceHigh = 4;
inline constexpr PointNumber kAoOutputLow = 5;
inline constexpr PointNumber kAoOutputHigh = 6;
inline constexpr PointNumber kAoTrim = 9;
inline constexpr PointNumber kAoFailMode = 12;
inline constexpr PointNumber kAoTrimReset = 13;  // writing 0 resets the trim
inline constexpr PointNumber kAoHoldTime = 14;

constexpr PointNumber AnalogOutput(unsigned output, PointNumber k) {
  return static_cast<PointNumber>((output << 8) + k);
}

// The fix current of every output: the fix command names the output.
inline constexpr PointNumber kFixCurrent = 266;
inline constexpr PointNumber kOutputPassThrough = 784;
inline constexpr PointNumber kDacCommand = 785;  // an 8-byte VELD frame

// Alarm n (1 or 2): point 1024 + 16 * (n - 1) + k.
inline constexpr PointNumber kAlarmMode = 1;
inline constexpr PointNumber kAlarmSource = 2;
inline constexpr PointNumber kAlarmTripPoint = 3;
inline constexpr PointNumber kAlarmDeadband = 4;
inline constexpr PointNumber kAlarmDelay = 5;
inline constexpr PointNumber kAlarmFaultMask = 6;
inline constexpr PointNumber kAlarmStatusMask = 8;

constexpr PointNumber Alarm(unsigned alarm, PointNumber k) {
  return static_cast<PointNumber>(1024 + 16 * (alarm - 1) + k);
}

inline constexpr PointNumber kClearAlarms = 1047;  // writing 255 clears them

inline constexpr PointNumber kHartPollingAddress = 1281;
inline constexpr PointNumber kHartMode = 1282;
inline constexpr PointNumber kHartRetries = 1283;
inline constexpr PointNumber kHartMasterFlags = 1284;
inline constexpr PointNumber kHartResponseCode = 1285;
inline constexpr PointNumber kHartDeviceStatus = 1286;
inline constexpr PointNumber kHartLoopCurrent = 1296;
inline constexpr PointNumber kHartPvUnit = 1297;  // 1297..1300; 250: not in use
inline constexpr PointNumber kHartSvUnit = 1298;
inline constexpr PointNumber kHartTvUnit = 1299;
inline constexpr PointNumber kHartQvUnit = 1300;
inline constexpr PointNumber kHartIdentity = 1301;
inline constexpr PointNumber kHartTag = 1302;
inline constexpr PointNumber kHartPvUpperRange = 1303;
inline constexpr PointNumber kHartPvLowerRange = 1304;
inline constexpr PointNumber kHartPvRangeUnit = 1305;
inline constexpr PointNumber kHartSensorUpperLimit = 1306;
inline constexpr PointNumber kHartSensorLowerLimit = 1307;
inline constexpr PointNumber kHartSensorLimitUnit = 1308;
inline constexpr PointNumber kListenSlaveAddress = 1310;
inline constexpr PointNumber kListenTimeout = 1311;

inline constexpr PointNumber kModbusAddress = 1537;
inline constexpr PointNumber kModbusBaudIndex = 1538;
inline constexpr PointNumber kModbusWordOrder = 1539;
inline constexpr PointNumber kModbusParity = 1540;
inline constexpr PointNumber kModbusFailMode = 1541;
inline constexpr PointNumber kModbusPresetValue = 1542;
inline constexpr PointNumber kModbusAlwaysAcquire = 1543;

inline constexpr PointNumber kDisplaySources = 1793;
inline constexpr PointNumber kCustomLabel1 = 1794;
inline constexpr PointNumber kDecimalPlaces = 1795;
inline constexpr PointNumber kDisplayText = 1796;
inline constexpr PointNumber kDisplayFlags = 1797;
inline constexpr PointNumber kDisplayTest = 1798;  // writing 1 starts it
inline constexpr PointNumber kCustomLabel2 = 1799;

}  // namespace point

// Software revisions (point 104, compared as whole unsigned words) from which
// points exist.
namespace firmware {
inline constexpr std::uint16_t kListenModeAndStatusMasks = 0x200;  // 1032, 1048, 1310, 1311
inline constexpr std::uint16_t kModbusFailedSlave = 0x300;         // 1541, 1542, 1543
inline constexpr std::uint16_t kExtendedSoftwareRevision = 0x309;  // 103
}  // namespace firmware

constexpr bool HasListenModeAndStatusMasks(std::uint16_t revision) {
  return revision >= firmware::kListenModeAndStatusMasks;
}
constexpr bool HasModbusFailedSlave(std::uint16_t revision) { return revision >= firmware::kModbusFailedSlave; }
constexpr bool HasExtendedSoftwareRevision(std::uint16_t revision) {
  return revision >= firmware::kExtendedSoftwareRevision;
}

// The values written to the command register, point 23.
enum class ModuleCommand : std::uint8_t {
  Normal = 0,              // ends a configuration transfer; unfixes an output
  ConfigurationWrite = 1,  // starts one
  FixLowAO1 = 4,
  FixUpperAO1 = 5,
  FixCurrentAO1 = 6,  // at the current last written to point 266
  FixLowAO2 = 9,
  FixUpperAO2 = 10,
  FixCurrentAO2 = 11,
  FixLowAO3 = 14,
  FixUpperAO3 = 15,
  FixCurrentAO3 = 16,
  DefaultCalibration = 0x55,
  DefaultConfiguration = 0xAA,
};

// The fix commands of output n (1..3).
constexpr ModuleCommand FixLowCommand(unsigned output) { return static_cast<ModuleCommand>(4 + 5 * (output - 1)); }
constexpr ModuleCommand FixUpperCommand(unsigned output) { return static_cast<ModuleCommand>(5 + 5 * (output - 1)); }
constexpr ModuleCommand FixCurrentCommand(unsigned output) {
  return static_cast<ModuleCommand>(6 + 5 * (output - 1));
}

// How a point's value travels, and which way the program moves it.
enum class PointWidth : std::uint8_t { U8, U16, U24, U32, Float, Bytes };
enum class PointUse : std::uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

constexpr bool ProgramReads(PointUse use) { return (static_cast<unsigned>(use) & 1u) != 0; }
constexpr bool ProgramWrites(PointUse use) { return (static_cast<unsigned>(use) & 2u) != 0; }

struct PointDescription {
  PointNumber number;
  PointWidth width;
  std::uint8_t size;  // bytes on the wire: 1, 2, 3, 4 or the array's length
  PointUse use;
  std::uint16_t minFirmware;  // 0: every revision
};

// Every point the program reads or writes, ordered by number.
std::span<const PointDescription> PointMap();
// nullptr for a number the program never uses.
const PointDescription* DescribePoint(PointNumber number);
// Whether a module of this software revision has the point (false for a
// number the program never uses).
bool PointExists(PointNumber number, std::uint16_t firmwareRevision);

// The type of an entry of the upload and download lists.
enum class PointType : std::uint16_t {
  U8 = 0,
  Float = 1,
  Bytes5 = 3,
  Bytes6 = 4,
  Bytes8 = 5,
};

constexpr bool IsByteArray(PointType type) {
  return type == PointType::Bytes5 || type == PointType::Bytes6 || type == PointType::Bytes8;
}

// Bytes on the wire: 1, 4, 5, 6, 8.
constexpr std::size_t PointTypeSize(PointType type) {
  switch (type) {
    case PointType::U8: return 1;
    case PointType::Float: return 4;
    case PointType::Bytes5: return 5;
    case PointType::Bytes6: return 6;
    case PointType::Bytes8: return 8;
  }
  return 0;
}

// One entry of a point list. `value` holds a document field's address in
// upload entries and in byte-array download entries, so it is as wide as a
// pointer; a U8 download entry holds its byte in the low 8 bits, a Float one
// the float's 32 bits.
struct PointTableEntry {
  PointNumber point = 0;
  PointType type = PointType::U8;
  std::uintptr_t value = 0;

  static PointTableEntry WithAddress(PointNumber number, PointType type, void* field) {
    return {number, type, reinterpret_cast<std::uintptr_t>(field)};
  }
  static constexpr PointTableEntry WithByte(PointNumber number, std::uint8_t byte) {
    return {number, PointType::U8, byte};
  }
  static constexpr PointTableEntry WithFloat(PointNumber number, float floatValue) {
    return {number, PointType::Float, std::bit_cast<std::uint32_t>(floatValue)};
  }

  void* Address() const { return reinterpret_cast<void*>(value); }
  constexpr std::uint8_t ByteValue() const { return static_cast<std::uint8_t>(value); }
  constexpr float FloatValue() const { return std::bit_cast<float>(static_cast<std::uint32_t>(value)); }
};
static_assert(sizeof(std::uintptr_t) >= sizeof(void*), "a point list entry must hold an address");

}  // namespace tep
