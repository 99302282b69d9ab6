#include "hart/hart_devices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hart {
namespace {

TEST(HartManufacturerName, KnownCodesGiveTheirNameAndOthersAHexText) {
  struct Case {
    std::uint16_t code;
    const char* expected;
  };
  const Case cases[] = {
      {0x0026, "Rosemount"},
      {0x0005, "ABB"},
      {0x6004, "APM"},  // 16-bit codes are found when all 16 bits are passed
      {0x0004, "Analog Devices"},  // what a caller passing one byte of 0x6004 gets
      {0x0000, "Manufacturer: 0x0"},
      {0x001A, "Manufacturer: 0x1A"},  // ABB files its 0x1Axx devices under 0x0005
      {0x0058, "Manufacturer: 0x58"},
      {0xFFFF, "Manufacturer: 0xFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHartManufacturerName(c.code), c.expected) << "code 0x" << std::hex << c.code;
  }
}

TEST(HartDeviceName, KeyIsManufacturerByteThenDeviceTypeAgainstTheExpandedTypeAlone) {
  struct Case {
    std::uint8_t manufacturer;
    std::uint8_t deviceType;
    const char* expected;
  };
  const Case cases[] = {
      {0x26, 0x03, "1151"},
      {0x1A, 0x07, "2600T 266 Pressure"},  // row carries manufacturer code 0x0005
      {0xE0, 0x86, "3DLevelScanner S"},    // row of a 16-bit manufacturer code
      {0x17, 0x29, "XNX"},                 // stored twice: same answer
      {0x17, 0x50, "TWM9000"},
      {0xCC, 0x80, "CH420L"},
      {0x00, 0x05, "Device: 0x5"},  // no leading zeros in the key
      {0x00, 0x00, "Device: 0x0"},
      {0x01, 0x00, "Device: 0x100"},
      {0x00, 0xAB, "Device: 0xAB"},
      {0xFF, 0xFF, "Device: 0xFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetHartDeviceName(c.manufacturer, c.deviceType), c.expected)
        << "manufacturer 0x" << std::hex << int{c.manufacturer} << ", device type 0x"
        << int{c.deviceType};
  }
}

// Every row is reachable through both lookups, whatever its position and
// whether or not its expanded device type starts with its own code.
TEST(HartLookups, EveryRowIsFoundByItsCodes) {
  for (std::size_t row = 0; row < HartDeviceTable.size(); ++row) {
    const HartDeviceEntry& entry = HartDeviceTable[row];
    SCOPED_TRACE("row " + std::to_string(row) + " \"" + std::string(entry.manufacturerName) +
                 "\" \"" + std::string(entry.deviceName) + "\"");
    EXPECT_EQ(GetHartManufacturerName(entry.manufacturerCode), entry.manufacturerName);
    EXPECT_EQ(GetHartDeviceName(static_cast<std::uint8_t>(entry.expandedDeviceType >> 8),
                                static_cast<std::uint8_t>(entry.expandedDeviceType & 0xFF)),
              entry.deviceName);
  }
}

}  // namespace
}  // namespace hart
