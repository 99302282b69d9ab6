/*
 * Describes the points of the simulated module, each with its number, kind, width, access, storage
 * and starting bytes, and looks them up. BuildTable fills a TableBuilder group by group, and Take
 * sorts the result by number, which the binary search in FindPoint depends on. The table is built
 * once, at the first use of PointTable, and does not change afterwards. CommandName stands apart
 * from it and turns a command value into a readable name.
 */
#include "tools/tep-sim/point_map.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tepsim {
namespace {

constexpr Access R = Access::Read;
constexpr Access W = Access::Write;
constexpr Access RW = Access::ReadWrite;

// The result has exactly the given width: "TT-101" at width 8 gets two trailing blanks, and a
// longer text is cut without notice.
veld::Bytes Text(std::string_view text, std::size_t width) {
  veld::Bytes bytes(width, ' ');
  std::copy_n(text.begin(), std::min(text.size(), width), bytes.begin());
  return bytes;
}

// Collects the points in any order. Each adding method turns its starting value into bytes of the
// point's width, so an entry's width and its data agree.
class TableBuilder {
 public:
  // The width follows from the kind, so a U24 gets 3 bytes. ValueKind::Bytes has no width of its
  // own and would get 0; such points must go through Array.
  void Number(std::uint16_t number, ValueKind kind, Access access, std::string name,
              std::uint32_t initial = 0, Storage storage = Storage::Stored, std::uint16_t minFirmware = 0) {
    const std::uint8_t width = WidthOf(kind);
    Add({number, kind, width, access, storage, minFirmware, std::move(name), veld::EncodeValue(initial, width)});
  }
  // The float's bit pattern is encoded like a 4-byte integer, so floats and U32 values share one
  // byte order.
  void Float(std::uint16_t number, Access access, std::string name, float initial = 0.0f,
             Storage storage = Storage::Stored, std::uint16_t minFirmware = 0) {
    Add({number, ValueKind::Float, 4, access, storage, minFirmware, std::move(name),
         veld::EncodeValue(veld::FloatBits(initial), 4)});
  }
  void Array(std::uint16_t number, std::uint8_t width, Access access, std::string name, veld::Bytes initial,
             Storage storage = Storage::Stored, std::uint16_t minFirmware = 0) {
    // Makes the data fit the width: shorter data is filled with zeros, so {} means all zeros, and
    // longer data is cut.
    initial.resize(width, 0);
    Add({number, ValueKind::Bytes, width, access, storage, minFirmware, std::move(name), std::move(initial)});
  }

  std::vector<PointInfo> Take() {
    // Each number must be added only once. The sort would keep duplicates side by side in no
    // certain order, and FindPoint could return only one of them.
    std::sort(points_.begin(), points_.end(),
              [](const PointInfo& a, const PointInfo& b) { return a.number < b.number; });
    // A member is not moved on return by itself, so without std::move the whole table would be
    // copied. The builder is used up afterwards.
    return std::move(points_);
  }

 private:
  static std::uint8_t WidthOf(ValueKind kind) {
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // at a kind added without a width.
    switch (kind) {
      case ValueKind::U8: return 1;
      case ValueKind::U16: return 2;
      case ValueKind::U24: return 3;
      case ValueKind::U32:
      case ValueKind::Float: return 4;
      case ValueKind::Bytes: break;
    }
    return 0;
  }
  void Add(PointInfo info) { points_.push_back(std::move(info)); }

  std::vector<PointInfo> points_;
};

std::vector<PointInfo> BuildTable() {
  TableBuilder t;
  constexpr auto U8 = ValueKind::U8;
  constexpr auto U16 = ValueKind::U16;
  constexpr auto U24 = ValueKind::U24;
  constexpr auto U32 = ValueKind::U32;
  constexpr auto kLive = Storage::Live;
  constexpr auto kCommand = Storage::Command;

  // Group 0: process values, ranges, curve, command register, status, identity.
  const char* const variables[] = {"PV", "SV", "TV", "QV"};
  // Each variable takes one number from each of the first two runs and a pair from each range
  // block. For TV, i is 2: value 3, scaled value 7, zero and full 15 and 16, scaled zero and full
  // 31 and 32. The steps of 2 keep the pairs of neighbouring variables apart.
  for (unsigned i = 0; i < 4; ++i) {
    t.Float(static_cast<std::uint16_t>(1 + i), R, variables[i], 0.0f, kLive);
    t.Float(static_cast<std::uint16_t>(5 + i), R, std::string("Scaled ") + variables[i], 0.0f, kLive);
    t.Float(static_cast<std::uint16_t>(11 + 2 * i), RW, std::string(variables[i]) + " zero", 0.0f);
    t.Float(static_cast<std::uint16_t>(12 + 2 * i), RW, std::string(variables[i]) + " full", 100.0f);
    t.Float(static_cast<std::uint16_t>(27 + 2 * i), RW, std::string("Scaled ") + variables[i] + " zero", 0.0f);
    t.Float(static_cast<std::uint16_t>(28 + 2 * i), RW, std::string("Scaled ") + variables[i] + " full", 100.0f);
  }
  t.Float(pt::kCurveVariable, R, "Custom curve variable", 0.0f, kLive);
  // One x point and one y point serve the whole curve; the write-only row points below choose the
  // row to store or to read.
  t.Float(pt::kCurveX, RW, "Curve row x", 0.0f, Storage::CurveRow);
  t.Float(pt::kCurveY, RW, "Curve row y", 0.0f, Storage::CurveRow);
  t.Number(pt::kCurveCount, U8, RW, "Curve point count", 2);
  t.Number(pt::kCurveControl, U8, RW, "Curve control", 0);
  t.Number(pt::kCommand, U8, W, "Command register", command::kNormal, kCommand);
  t.Number(pt::kCurveStoreRow, U8, W, "Curve row to store", 0, kCommand);
  t.Number(pt::kCurveSelectRow, U8, W, "Curve row to read", 0, kCommand);
  t.Number(pt::kStatusWord, U16, R, "Status word", 0);
  t.Number(pt::kDeviceType, U16, R, "Device type", 29);
  // Without its last byte 0x030901 is 0x0309, the same as the software revision below, so change
  // the two together. The last argument makes that revision the lowest one that has this point.
  t.Number(pt::kExtendedRevision, U32, R, "Extended software revision", 0x030901, Storage::Stored, 0x309);
  t.Number(pt::kSoftwareRevision, U16, R, "Software revision", 0x309);
  t.Number(105, U16, RW, "Hardware revision", 0x0102);
  t.Number(106, U24, RW, "Device ID", 0x012345);
  t.Array(107, 8, RW, "Tag", Text("TEP-SIM", 8));
  t.Array(pt::kProgrammedDate, 3, RW, "Programmed date", {1, 1, 124});
  t.Array(109, 24, RW, "Model number", Text("TEP SIMULATED MODULE", 24));
  t.Number(pt::kModelByte, U8, RW, "Model byte", 0x21);

  // Groups 1 to 3: analog outputs.
  for (unsigned n = 1; n <= 3; ++n) {
    // The loop variable both names the output and selects its block of numbers, so the three
    // outputs get the same set of points.
    const std::string ao = "AO" + std::to_string(n) + " ";
    t.Float(pt::Output(n, pt::kOutCurrent), R, ao + "current (mA)", 0.0f, kLive);
    // The outputs start on different sources: 0 for AO1, 1 for AO2 and 2 for AO3.
    t.Number(pt::Output(n, pt::kOutSource), U8, RW, ao + "source", n - 1);
    t.Float(pt::Output(n, pt::kOutSourceLow), RW, ao + "source low", 0.0f);
    t.Float(pt::Output(n, pt::kOutSourceHigh), RW, ao + "source high", 100.0f);
    t.Float(pt::Output(n, pt::kOutLow), RW, ao + "output low (mA)", 4.0f);
    t.Float(pt::Output(n, pt::kOutHigh), RW, ao + "output high (mA)", 20.0f);
    t.Float(pt::Output(n, pt::kOutTrim), W, ao + "trim, measured (mA)", 0.0f, kCommand);
    t.Number(pt::Output(n, 12), U8, RW, ao + "fail mode", 0);
    t.Number(pt::Output(n, pt::kOutTrimReset), U8, W, ao + "trim reset", 0, kCommand);
    t.Number(pt::Output(n, 14), U8, RW, ao + "hold-last duration (s)", 1);
  }
  // One fix current serves every output: the fix command names the output.
  t.Float(pt::kFixCurrent, W, "Fix current (mA)", 0.0f, kCommand);
  t.Number(pt::kPassThrough, U8, W, "Output module pass-through", 0, kCommand);
  t.Array(pt::kDacCommand, 8, W, "Output module DAC frame", {}, kCommand);

  // Group 4: alarms.
  for (unsigned n = 1; n <= 2; ++n) {
    // Alarm blocks are 16 numbers apart: the trip point (k = 3) is 1027 for alarm 1 and 1043 for
    // alarm 2. Offset 7 is not used by this loop.
    const auto point = [n](unsigned k) { return static_cast<std::uint16_t>(1024 + 16 * (n - 1) + k); };
    const std::string alarm = "Alarm " + std::to_string(n) + " ";
    t.Number(point(1), U8, RW, alarm + "mode", n == 1 ? 0x88 : 0x89);
    t.Number(point(2), U8, RW, alarm + "source", 0);
    t.Float(point(3), RW, alarm + "trip point", 50.0f);
    t.Float(point(4), RW, alarm + "dead band", 0.0f);
    t.Number(point(5), U8, RW, alarm + "delay (s)", 0);
    t.Number(point(6), U8, RW, alarm + "fault mask", 0x80);
    // Six zero bytes to start with, and present only from firmware 0x200 on, unlike the other
    // points of the alarm.
    t.Array(point(8), 6, RW, alarm + "additional-status mask", {}, Storage::Stored, 0x200);
  }
  t.Number(pt::kClearAlarms, U8, W, "Clear alarms", 0, kCommand);

  // Group 5: HART master settings and what the module read from the instrument.
  t.Number(1281, U8, RW, "HART polling address", 0);
  t.Number(1282, U8, RW, "HART mode", 0);
  t.Number(1283, U8, RW, "HART retries", 1);
  t.Number(1284, U8, RW, "HART master flags", 0);
  t.Number(1285, U8, R, "HART response code", 0);
  t.Number(1286, U8, R, "HART device status", 0);
  t.Float(pt::kHartLoopCurrent, R, "HART loop current (mA)", 0.0f, kLive);
  t.Number(1297, U8, R, "PV unit code", 32);   // degrees Celsius
  t.Number(1298, U8, R, "SV unit code", 32);
  t.Number(1299, U8, R, "TV unit code", 57);   // percent
  t.Number(1300, U8, R, "QV unit code", 250);  // not in use
  // Manufacturer, device type, device ID (3 bytes), software revision,
  // hardware revision in bits 3-7.
  t.Array(1301, 7, R, "HART identity", {0x26, 0x06, 0x00, 0x12, 0x34, 5, 3 << 3});
  t.Array(1302, 8, R, "HART tag", Text("TT-101", 8));
  // The starting range of 0 to 200 lies inside the sensor limits of -50 to 400 below, and both
  // carry unit code 32. Keep them consistent when changing one.
  t.Float(pt::kHartUpperRange, R, "PV upper range", 200.0f);
  t.Float(pt::kHartLowerRange, R, "PV lower range", 0.0f);
  t.Number(1305, U8, R, "PV range unit code", 32);
  t.Float(1306, R, "Sensor upper limit", 400.0f);
  t.Float(1307, R, "Sensor lower limit", -50.0f);
  t.Number(1308, U8, R, "Sensor limit unit code", 32);
  t.Array(1310, 5, RW, "Listen slave address", {}, Storage::Stored, 0x200);
  t.Number(1311, U8, RW, "Listen time-out (s)", 5, Storage::Stored, 0x200);

  // Group 6: MODBUS.
  t.Number(1537, U8, RW, "MODBUS address", 1);
  t.Number(1538, U8, RW, "MODBUS baud index", 5);
  t.Number(1539, U8, RW, "MODBUS word order", 1);
  t.Number(1540, U8, RW, "MODBUS parity", 0);
  // This point and the next two need firmware 0x300; the four above have no minimum.
  t.Number(1541, U8, RW, "MODBUS fail mode", 0, Storage::Stored, 0x300);
  t.Float(1542, RW, "MODBUS preset value", 0.0f, Storage::Stored, 0x300);
  t.Number(1543, U8, RW, "MODBUS always acquire", 0, Storage::Stored, 0x300);

  // Group 7: local display.
  t.Number(pt::kDisplaySources, U8, RW, "Display sources", 0);
  // The text fills the 5 bytes exactly, so there is no padding, and no terminating zero is stored.
  t.Array(pt::kCustomLabel1, 5, RW, "Custom label 1", Text("CSTM1", 5));
  t.Number(pt::kDecimalPlaces, U8, RW, "Decimal places", 4);
  t.Array(pt::kDisplayText, 12, R, "Displayed text", {}, kLive);
  t.Number(pt::kDisplayFlags, U8, RW, "Display flags", 0);
  t.Number(pt::kDisplayTest, U8, W, "Display test", 0, kCommand);
  t.Array(pt::kCustomLabel2, 5, RW, "Custom label 2", Text("CSTM2", 5));

  return t.Take();
}

}  // namespace

std::span<const PointInfo> PointTable() {
  // A local static is initialised once even when several threads arrive together. It lives until
  // the program ends, so the returned span and the pointers from FindPoint stay valid.
  static const std::vector<PointInfo> table = BuildTable();
  return table;
}

const PointInfo* FindPoint(std::uint16_t number) {
  const auto table = PointTable();
  // The search stops at the first number not below the one wanted. For a number missing from the
  // table that is the next higher point or the end, hence the check for equality before returning
  // it; a missing point gives nullptr.
  const auto it = std::lower_bound(table.begin(), table.end(), number,
                                   [](const PointInfo& info, std::uint16_t n) { return info.number < n; });
  return it != table.end() && it->number == number ? &*it : nullptr;
}

std::string CommandName(std::uint8_t value) {
  // Commands that concern no single output are matched first; the fix commands depend on the
  // output number and are tried in the loop below.
  switch (value) {
    case command::kNormal: return "Normal";
    case command::kConfigurationWrite: return "ConfigurationWrite";
    case command::kDefaultCalibration: return "DefaultCalibration";
    case command::kDefaultConfiguration: return "DefaultConfiguration";
    default: break;
  }
  // Computes the three fix commands of each output and compares them with the value, so a match
  // for output 2 gives a name such as "FixLowAO2". A value that matches nothing ends as "unknown".
  for (unsigned n = 1; n <= 3; ++n) {
    const std::string ao = "AO" + std::to_string(n);
    if (value == command::FixLow(n)) return "FixLow" + ao;
    if (value == command::FixUpper(n)) return "FixUpper" + ao;
    if (value == command::FixCurrent(n)) return "FixCurrent" + ao;
  }
  return "unknown";
}

}  // namespace tepsim
