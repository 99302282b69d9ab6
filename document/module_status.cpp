/*
 * Turns raw status bits, measured values and identity bytes into display texts for the module and
 * its HART device. The status functions share AppendSetBits, which walks a table of bits and
 * texts, so the order of a table decides the order of the lines. The value and range functions
 * share FixedText, which does not depend on the locale. Nothing is kept between calls.
 */
#include "document/module_status.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "hart/hart_devices.h"
#include "hart/hart_units.h"

namespace {

constexpr std::uint16_t kTepDeviceType = 29;
constexpr std::uint16_t kTepDeviceTypeAlternative = 255;

// Bits are numbered from 0, the least significant.
struct BitText {
  unsigned bit;
  std::string_view text;
};

// In the order they are listed.
constexpr BitText kErrorBits[] = {
    {0, "ERROR  Hardware Fail\r\r\n"},      {1, "ERROR  EEPROM Fail\r\r\n"},
    {3, "ERROR  Calibration Lost\r\r\n"},   {2, "ERROR  Configuration Lost\r\r\n"},
    {4, "ERROR  EEPROM Blank\r\r\n"},       {5, "ERROR  Value Out of Range\r\r\n"},
    {6, "ERROR  Division by Zero\r\r\n"},   {7, "ERROR  Configuration Bad\r\r\n"},
};
constexpr std::string_view kTepOk = "TEP OK\r\r\n";
constexpr BitText kHartBits[] = {
    {15, "No HART communications\r\r\n"},
    {14, "HART device malfunction\r\r\n"},
};

// The field device status byte as the HART standard defines it, bit 7 first.
constexpr BitText kDeviceStatusBits[] = {
    {7, "Device Malfunction\r\n"},       {6, "Configuration Changed\r\n"},
    {5, "Cold Start\r\n"},               {4, "More status available\r\n"},
    {3, "Analog Output #1 Fixed\r\n"},   {2, "Analog Output #1 Saturated\r\n"},
    {1, "Non PV Out Of Limits\r\n"},     {0, "PV Out Of Limits\r\n"},
};

bool IsSet(unsigned value, unsigned bit) { return ((value >> bit) & 1u) != 0; }

template <std::size_t N>
void AppendSetBits(std::string& text, unsigned value, const BitText (&table)[N]) {
  // Set bits without an entry in the table add no text.
  for (const BitText& entry : table) {
    if (IsSet(value, entry.bit)) text += entry.text;
  }
}

constexpr std::size_t kDisplayHead = 7;
constexpr std::size_t kDisplayTail = 5;

}  // namespace

std::string FixedText(float value, int decimals) {
  char digits[64];
  // The largest float has 39 digits before the point, so with sign, point and three decimals it
  // needs 44 of the 64 characters. A result that did not fit would give an empty text.
  const auto result = std::to_chars(std::begin(digits), std::end(digits), static_cast<double>(value),
                                    std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(digits, result.ptr) : std::string();
}

std::string ValueWithUnitText(float value, std::uint8_t unitCode) {
  return FixedText(value, 3) + ' ' + hart::GetHartUnitLabel(unitCode);
}

std::string DisplayedDataText(std::span<const std::uint8_t> bytes) {
  // The text ends at the first zero byte, at kDisplayTextBytes or at the end of the input,
  // whichever comes first.
  const auto end = std::find(bytes.begin(), bytes.begin() + std::min(bytes.size(), kDisplayTextBytes), 0);
  const std::string text(bytes.begin(), end);
  // The limit keeps the subtraction below from wrapping when the text has fewer than five
  // characters. Twelve characters split exactly: "1234567ABCDE" becomes "1234567" and "ABCDE".
  const std::size_t tail = std::min(text.size(), kDisplayTail);
  return text.substr(0, kDisplayHead) + "\r\r\n" + text.substr(text.size() - tail);
}

bool IsTepDeviceType(std::uint16_t deviceType) {
  return deviceType == kTepDeviceType || deviceType == kTepDeviceTypeAlternative;
}

std::string StatusWordText(std::uint16_t statusWord) {
  std::string text;
  AppendSetBits(text, statusWord, kErrorBits);
  // Only the low byte decides this line, so 0x8000 gives "TEP OK" followed by "No HART
  // communications".
  if ((statusWord & 0xFFu) == 0) text += kTepOk;
  AppendSetBits(text, statusWord, kHartBits);
  return text;
}

std::string HartDeviceStatusText(std::uint8_t responseCode, std::uint8_t deviceStatus) {
  if (responseCode == 0 && deviceStatus == 0) return "Device OK";
  // These two response codes outrank the status byte: a busy device reads "Device Busy" whatever
  // status bits it sets.
  if (responseCode == kHartResponseBusy) return "Device Busy";
  if (responseCode == kHartResponseCommandNotImplemented) return "Cmd not supported";
  std::string text;
  AppendSetBits(text, deviceStatus, kDeviceStatusBits);
  return text;
}

std::string HartRangeText(float lower, float upper, std::uint8_t unitCode) {
  return FixedText(lower, 2) + " to " + FixedText(upper, 2) + " " + hart::GetHartUnitLabel(unitCode);
}

std::string HartDeviceInfoText(const HartIdentity& identity, const HartTag& tag) {
  // Three bytes, highest first: 1, 2, 3 give 65536 + 512 + 3 = 66051.
  const unsigned deviceId = identity[2] * 65536u + identity[3] * 256u + identity[4];
  // A tag without a NUL is taken to the end of its array.
  const auto tagEnd = std::find(tag.begin(), tag.end(), '\0');
  std::string text;
  text += hart::GetHartManufacturerName(identity[0]) + "\r\r\n";
  text += hart::GetHartDeviceName(identity[0], identity[1]) + "\r\r\n";
  text += "Device ID = " + std::to_string(deviceId) + "\r\r\n\r\n";
  text += "Tag : " + std::string(tag.begin(), tagEnd) + "\r\r\n\r\r\n";
  text += "Software Rev. : " + std::to_string(identity[5]) + "\r\r\n";
  // The low three bits of this byte are not part of the revision: 43 shows as 5.
  text += "Hardware Rev. : " + std::to_string(identity[6] >> 3) + "\r\r\n";
  return text;
}
