// The texts the view builds from the module's status and from what the module
// knows of the HART field instrument, apart from their windows. Lines end as
// the view's and the HART page's multi-line edits break them: "\r\r\n" (a
// soft break) in the view's boxes, "\r\n" in the device-status text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Whether a device of this type (point 97) is a TEP: 29, or 255.
bool IsTepDeviceType(std::uint16_t deviceType);

// The "TEP Device Status" text of a status word (point 26): one line per
// error bit of the low byte (bit 3 before bit 2), "TEP OK" when the low byte
// is 0, then the HART bits 15 and 14. Bits 8 to 13 show nothing.
std::string StatusWordText(std::uint16_t statusWord);

// HART response code 32: the instrument is busy; 64: it does not know the
// command.
inline constexpr std::uint8_t kHartResponseBusy = 32;
inline constexpr std::uint8_t kHartResponseCommandNotImplemented = 64;

// The HART page's device status: "Device OK" for response code and status 0,
// "Device Busy", "Cmd not supported", otherwise one line per set bit of the
// field device status byte, bit 7 first (empty when none is set).
std::string HartDeviceStatusText(std::uint8_t responseCode, std::uint8_t deviceStatus);

// "4.00 to 20.00 MA   ": lower, upper, the unit's label; whatever the
// process's locale.
std::string HartRangeText(float lower, float upper, std::uint8_t unitCode);

// printf's "%.<decimals>f" of the "C" locale, whatever the process's locale.
std::string FixedText(float value, int decimals);

// A monitored value with its unit's label: "%.3f %s".
std::string ValueWithUnitText(float value, std::uint8_t unitCode);

// The module's display text (point 1796) as the view's box shows it: the text up to
// its first NUL, at most 12 characters; its first 7, a soft line break, its
// last 5. A text of fewer than 5 characters shows all of it on the second
// line, and none is read from before its start.
inline constexpr std::size_t kDisplayTextBytes = 12;
std::string DisplayedDataText(std::span<const std::uint8_t> bytes);

// Point 1301: manufacturer code, device type, device ID (3 bytes, most
// significant first), software revision, hardware revision in bits 3-7.
using HartIdentity = std::array<std::uint8_t, 7>;
// Point 1302: up to 8 characters, NUL-padded when shorter.
using HartTag = std::array<char, 8>;

// The HART page's device information: manufacturer and device names, device
// ID, tag, software and hardware revisions.
std::string HartDeviceInfoText(const HartIdentity& identity, const HartTag& tag);
