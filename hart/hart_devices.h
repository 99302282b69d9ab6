// The HART device table: the known manufacturer identification codes and
// expanded device types with their names, and the lookups that show a code as
// a name. A code the table does not hold is shown in hexadecimal instead, so
// the lookups never fail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hart {

// One known device. All rows of one manufacturer carry the same code; the
// expanded device type is usually the manufacturer code in the high byte and
// the device type in the low byte, but not always, so nothing relies on that.
struct HartDeviceEntry {
  std::string_view manufacturerName;
  std::uint16_t manufacturerCode;
  std::string_view deviceName;
  std::uint16_t expandedDeviceType;
};

// Built from hart/data/hart_device_table.csv, in its order. Constant-
// initialised, so it is usable from any static initialiser and never changes.
extern const std::span<const HartDeviceEntry> HartDeviceTable;

// The name of the first row whose manufacturer code is `code`, else
// "Manufacturer: 0x%X" (e.g. "Manufacturer: 0x1A").
std::string GetHartManufacturerName(std::uint16_t code);

// The name of the first row whose expanded device type is
// manufacturer * 256 + deviceType (the row's manufacturer code plays no
// part), else "Device: 0x%X" with that key (e.g. "Device: 0x5").
std::string GetHartDeviceName(std::uint8_t manufacturer, std::uint8_t deviceType);

}  // namespace hart
