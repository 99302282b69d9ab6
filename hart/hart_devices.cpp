/*
 * Turns numeric codes into names by a linear search of the device table, falling back to the code
 * in hexadecimal.
 */
#include "hart/hart_devices.h"

#include <algorithm>
#include <cstdio>

namespace hart {
namespace {

std::string HexFallback(const char* prefix, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, "%s0x%X", prefix, value);
  return text;
}

}  // namespace

std::string GetHartManufacturerName(std::uint16_t code) {
  const auto row = std::ranges::find(HartDeviceTable, code, &HartDeviceEntry::manufacturerCode);
  if (row == HartDeviceTable.end()) return HexFallback("Manufacturer: ", code);
  return std::string(row->manufacturerName);
}

std::string GetHartDeviceName(std::uint8_t manufacturer, std::uint8_t deviceType) {
  // The manufacturer fills the high byte: 0x1A and 0x05 give 0x1A05. The largest key is 0xFFFF, so
  // the cast loses nothing.
  const auto key = static_cast<std::uint16_t>(manufacturer << 8 | deviceType);
  const auto row = std::ranges::find(HartDeviceTable, key, &HartDeviceEntry::expandedDeviceType);
  if (row == HartDeviceTable.end()) return HexFallback("Device: ", key);
  return std::string(row->deviceName);
}

}  // namespace hart
