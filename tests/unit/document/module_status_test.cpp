/*
 * Checks how raw status words, HART replies and measured values are turned into the text shown to
 * the user. Most tests run a table of inputs against complete strings, so the order of messages
 * and the exact line ends are part of what is checked. Where a name or unit label comes from the
 * hart lookup functions, the expected text calls them too, and separate literal checks pin down
 * some of the results.
 */
#include "document/module_status.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "hart/hart_devices.h"
#include "hart/hart_units.h"

namespace {

TEST(ModuleStatus, OnlyTheTwoTepDeviceTypesAreAccepted) {
  struct Case {
    std::uint16_t type;
    bool tep;
  };
  // The whole 16-bit value has to match: 0x11D has 29 in its low byte and 0xFF00 has 255 in its
  // high byte, yet both are refused.
  const Case cases[] = {{29, true}, {255, true}, {30, false}, {28, false}, {0, false}, {0x11D, false}, {0xFF00, false}};
  for (const Case& c : cases) EXPECT_EQ(IsTepDeviceType(c.type), c.tep) << c.type;
}

TEST(ModuleStatus, StatusWordText) {
  struct Case {
    std::uint16_t word;
    std::string text;
  };
  // The low byte alone decides between "TEP OK" and the error lines, so 0xC000 reads OK and still
  // adds two HART lines. Bits 8 to 13 add nothing, as 0x3F00 shows. Bit 15 gives the missing
  // communications line and bit 14 the malfunction line, always after the errors.
  const Case cases[] = {
      {0x0000, "TEP OK\r\r\n"},
      // Calibration comes before configuration.
      {0x000C, "ERROR  Calibration Lost\r\r\nERROR  Configuration Lost\r\r\n"},
      {0xC000, "TEP OK\r\r\nNo HART communications\r\r\nHART device malfunction\r\r\n"},
      {0x3F00, "TEP OK\r\r\n"},
      {0x0001, "ERROR  Hardware Fail\r\r\n"},
      {0x4080, "ERROR  Configuration Bad\r\r\nHART device malfunction\r\r\n"},
      {0x80FF,
       "ERROR  Hardware Fail\r\r\nERROR  EEPROM Fail\r\r\nERROR  Calibration Lost\r\r\n"
       "ERROR  Configuration Lost\r\r\nERROR  EEPROM Blank\r\r\nERROR  Value Out of Range\r\r\n"
       "ERROR  Division by Zero\r\r\nERROR  Configuration Bad\r\r\nNo HART communications\r\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusWordText(c.word), c.text) << std::hex << c.word;
}

TEST(ModuleStatus, HartDeviceStatusText) {
  struct Case {
    std::uint8_t responseCode;
    std::uint8_t deviceStatus;
    std::string text;
  };
  // Response codes 32 and 64 replace the status bits altogether, so 32 with 0xFF is still only
  // busy. Otherwise the set bits are listed from bit 7 down: 0x84 gives bit 7, then bit 2. "Device
  // OK" needs both bytes zero. Lines here end in \r\n, not the \r\r\n of the status word.
  const Case cases[] = {
      {0, 0x00, "Device OK"},
      {0, 0x84, "Device Malfunction\r\nAnalog Output #1 Saturated\r\n"},
      {32, 0x00, "Device Busy"},
      {32, 0xFF, "Device Busy"},
      {64, 0x10, "Cmd not supported"},
      // A communication error with no status bit: nothing to say.
      {0x80, 0x00, ""},
      {0x80, 0x01, "PV Out Of Limits\r\n"},
      {0, 0xFF,
       "Device Malfunction\r\nConfiguration Changed\r\nCold Start\r\nMore status available\r\n"
       "Analog Output #1 Fixed\r\nAnalog Output #1 Saturated\r\nNon PV Out Of Limits\r\nPV Out Of Limits\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HartDeviceStatusText(c.responseCode, c.deviceStatus), c.text)
        << int{c.responseCode} << " " << int{c.deviceStatus};
  }
}

TEST(ModuleStatus, HartRangeTextShowsLowerFirstWithTwoDecimals) {
  EXPECT_EQ(HartRangeText(4.0f, 20.0f, 39), "4.00 to 20.00 " + hart::GetHartUnitLabel(39));
  EXPECT_EQ(HartRangeText(4.0f, 20.0f, 39), "4.00 to 20.00 MA   ");
  EXPECT_EQ(HartRangeText(-12.345f, 1500.0f, 250), "-12.35 to 1500.00      ");
  // As printf rounds: the float's exact value, ties to even.
  EXPECT_EQ(HartRangeText(0.125f, -0.0f, 0), "0.12 to -0.00 -");
  // Neither decimal is exact in a float: 0.005f is stored just below 0.005 and 2.675f just below
  // 2.675, so both round down.
  EXPECT_EQ(HartRangeText(0.005f, 2.675f, 0), "0.00 to 2.67 -");
}

// The parameter type accepts only literals of eight characters plus the terminator, so a tag of
// the wrong length does not compile. Only the eight are copied, embedded NULs included.
HartTag Tag(const char (&characters)[9]) {
  HartTag tag{};
  std::copy(characters, characters + 8, tag.begin());
  return tag;
}

TEST(ModuleStatus, HartDeviceInfoText) {
  // The table entry packs the manufacturer in the high byte and the device type in the low byte.
  // Taking the codes from a real entry guarantees a device with a known name.
  const hart::HartDeviceEntry& known = hart::HartDeviceTable[0];
  const auto manufacturer = static_cast<std::uint8_t>(known.expandedDeviceType >> 8);
  const auto deviceType = static_cast<std::uint8_t>(known.expandedDeviceType);
  struct Case {
    const char* what;
    HartIdentity identity;
    HartTag tag;
    std::string id;
    std::string tagLine;
    std::string revisions;
  };
  // Identity bytes 2 to 4 form the device ID, so 00 01 02 gives 258. Byte 5 is the software
  // revision, and byte 6 shifted right by three is the hardware revision: 0x2F gives 5, and 0x07
  // gives 0.
  const Case cases[] = {
      {"device ID big-endian, hardware revision in bits 3-7", {manufacturer, deviceType, 0x00, 0x01, 0x02, 7, 0x2F},
       Tag("ABC\0\0\0\0\0"), "258", "ABC", "Software Rev. : 7\r\r\nHardware Rev. : 5\r\r\n"},
      {"a tag of eight characters, no NUL", {0x1A, 0x05, 0xFF, 0xFF, 0xFF, 255, 0xFF}, Tag("PT-10102"), "16777215",
       "PT-10102", "Software Rev. : 255\r\r\nHardware Rev. : 31\r\r\n"},
      {"nothing after the first NUL", {0, 0, 0, 0, 0, 0, 0x07}, Tag("\0BCDEFGH"), "0", "",
       "Software Rev. : 0\r\r\nHardware Rev. : 0\r\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = hart::GetHartManufacturerName(c.identity[0]) + "\r\r\n" +
                                 hart::GetHartDeviceName(c.identity[0], c.identity[1]) + "\r\r\n" + "Device ID = " +
                                 c.id + "\r\r\n\r\n" + "Tag : " + c.tagLine + "\r\r\n\r\r\n" + c.revisions;
    EXPECT_EQ(HartDeviceInfoText(c.identity, c.tag), expected);
  }
  // The names come from the device table; an unknown code shows in hex.
  EXPECT_EQ(HartDeviceInfoText({manufacturer, deviceType, 0, 0, 1, 0, 0}, Tag("\0\0\0\0\0\0\0\0"))
                .rfind(std::string(hart::GetHartManufacturerName(manufacturer)) + "\r\r\n" +
                           std::string(known.deviceName) + "\r\r\n",
                       0),
            0u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // text begins with this string.
  EXPECT_EQ(HartDeviceInfoText({0xFD, 0x05, 0, 0, 1, 0, 0}, Tag("\0\0\0\0\0\0\0\0")).rfind(
                "Manufacturer: 0xFD\r\r\nDevice: 0xFD05\r\r\nDevice ID = 1\r\r\n\r\n", 0),
            0u);
}

TEST(ModuleStatus, DisplayTextIsCutAtItsNulAndTwelveBytes) {
  // The string_view cases give their length of 12 explicitly, because a plain literal would stop
  // at its embedded NUL.
  const auto bytes = [](std::string_view text) { return std::vector<std::uint8_t>(text.begin(), text.end()); };
  // After the cut, the first line holds up to seven characters from the front and the second up to
  // five from the back. Twelve characters split cleanly into 7 and 5, while shorter text overlaps:
  // ABCDEF gives ABCDEF and BCDEF.
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* shown;
  } cases[] = {
      {"more than 12 bytes without a NUL", bytes("ABCDEFGHIJKLMNOP"), "ABCDEFG\r\r\nHIJKL"},
      {"a short read without a NUL", bytes("ABCDEF"), "ABCDEF\r\r\nBCDEF"},
      {"a NUL first", bytes(std::string_view("\0BCDEFGHIJKL", 12)), "\r\r\n"},
      {"two characters", bytes(std::string_view("AB\0DEFGHIJKL", 12)), "AB\r\r\nAB"},
      {"nothing read", {}, "\r\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DisplayedDataText(c.bytes), c.shown);
  }
}

TEST(ModuleStatus, MonitoredValuesInTheCLocaleWithTheirUnit) {
  EXPECT_EQ(FixedText(-1.25f, 2), "-1.25");
  EXPECT_EQ(FixedText(3.0f, 3), "3.000");
  // The largest float has 39 digits before the point; with the point and three decimals that makes
  // 43 characters, so no fixed short buffer may cut it.
  EXPECT_EQ(FixedText(std::numeric_limits<float>::max(), 3).size(), 43u);
  EXPECT_EQ(ValueWithUnitText(12.5f, 39), "12.500 " + hart::GetHartUnitLabel(39));
}

}  // namespace
