// The module's points: number, wire width, what the module allows (read,
// write), from which software revision it exists, and its value at power-up.
// Multi-byte values travel big-endian; a byte array in its own order.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/frame.h"

namespace tepsim {

enum class ValueKind : std::uint8_t { U8, U16, U24, U32, Float, Bytes };

enum class Access : std::uint8_t { Read = 1, Write = 2, ReadWrite = 3 };

inline bool CanRead(Access access) { return (static_cast<unsigned>(access) & 1u) != 0; }
inline bool CanWrite(Access access) { return (static_cast<unsigned>(access) & 2u) != 0; }

// How the module comes by a point's value.
enum class Storage : std::uint8_t {
  Stored,   // a value the module keeps; a write replaces it
  Live,     // worked out at every read from the running process
  Command,  // a write is an action; the last value written is kept for the dump
  CurveRow  // points 19 and 20: x and y of the curve row selected through 24/25
};

struct PointInfo {
  std::uint16_t number = 0;
  ValueKind kind = ValueKind::U8;
  std::uint8_t width = 1;  // bytes on the wire
  Access access = Access::Read;
  Storage storage = Storage::Stored;
  // The point exists from this software revision (point 104) on; 0: always.
  std::uint16_t minFirmware = 0;
  std::string name;
  veld::Bytes initial;  // power-up value, wire form (width bytes)
};

// Every point of the module, ordered by number.
std::span<const PointInfo> PointTable();
// nullptr for a number the module does not know.
const PointInfo* FindPoint(std::uint16_t number);

// Point numbers the engine refers to by name.
namespace pt {
inline constexpr std::uint16_t kPv = 1;
inline constexpr std::uint16_t kCurveVariable = 9;
inline constexpr std::uint16_t kRangeFirst = 11;  // 11..18: zero/full of PV..QV
inline constexpr std::uint16_t kCurveX = 19;
inline constexpr std::uint16_t kCurveY = 20;
inline constexpr std::uint16_t kCurveCount = 21;
inline constexpr std::uint16_t kCurveControl = 22;
inline constexpr std::uint16_t kCommand = 23;
inline constexpr std::uint16_t kCurveStoreRow = 24;
inline constexpr std::uint16_t kCurveSelectRow = 25;
inline constexpr std::uint16_t kStatusWord = 26;
inline constexpr std::uint16_t kScaledRangeFirst = 27;  // 27..34
inline constexpr std::uint16_t kDeviceType = 97;
inline constexpr std::uint16_t kExtendedRevision = 103;
inline constexpr std::uint16_t kSoftwareRevision = 104;
inline constexpr std::uint16_t kProgrammedDate = 108;
inline constexpr std::uint16_t kModelByte = 110;
// Output n (1..3): (n << 8) + k.
inline constexpr std::uint16_t kOutCurrent = 1;
inline constexpr std::uint16_t kOutSource = 2;
inline constexpr std::uint16_t kOutSourceLow = 3;
inline constexpr std::uint16_t kOutSourceHigh = 4;
inline constexpr std::uint16_t kOutLow = 5;
inline constexpr std::uint16_t kOutHigh = 6;
inline constexpr std::uint16_t kOutTrim = 9;
inline constexpr std::uint16_t kOutTrimReset = 13;
inline constexpr std::uint16_t kFixCurrent = 266;
inline constexpr std::uint16_t kPassThrough = 784;
inline constexpr std::uint16_t kDacCommand = 785;
inline constexpr std::uint16_t kClearAlarms = 1047;
inline constexpr std::uint16_t kHartLoopCurrent = 1296;
inline constexpr std::uint16_t kHartPvUnit = 1297;  // 1297..1300
inline constexpr std::uint16_t kHartUpperRange = 1303;
inline constexpr std::uint16_t kHartLowerRange = 1304;
inline constexpr std::uint16_t kDisplaySources = 1793;
inline constexpr std::uint16_t kCustomLabel1 = 1794;
inline constexpr std::uint16_t kDecimalPlaces = 1795;
inline constexpr std::uint16_t kDisplayText = 1796;
inline constexpr std::uint16_t kDisplayFlags = 1797;
inline constexpr std::uint16_t kDisplayTest = 1798;
inline constexpr std::uint16_t kCustomLabel2 = 1799;

constexpr std::uint16_t Output(unsigned n, std::uint16_t k) {
  return static_cast<std::uint16_t>((n << 8) + k);
}
}  // namespace pt

// The values written to the command register, point 23.
namespace command {
inline constexpr std::uint8_t kNormal = 0;
inline constexpr std::uint8_t kConfigurationWrite = 1;
inline constexpr std::uint8_t kDefaultCalibration = 0x55;
inline constexpr std::uint8_t kDefaultConfiguration = 0xAA;
// Fix output n (1..3) at its low trim point, its upper trim point, or the
// current last written to point 266.
constexpr std::uint8_t FixLow(unsigned n) { return static_cast<std::uint8_t>(4 + 5 * (n - 1)); }
constexpr std::uint8_t FixUpper(unsigned n) { return static_cast<std::uint8_t>(5 + 5 * (n - 1)); }
constexpr std::uint8_t FixCurrent(unsigned n) { return static_cast<std::uint8_t>(6 + 5 * (n - 1)); }
}  // namespace command

// "Normal", "FixLowAO2", ... or "unknown".
std::string CommandName(std::uint8_t value);

}  // namespace tepsim
