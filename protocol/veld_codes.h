// The one-byte VELD result codes, by name: what every point access of
// veld_com reports and what its clients compare against. Shared by the
// server and its clients, so it needs nothing but the standard library.
#pragma once

#include <cstdint>

namespace veld {

// The one-byte result of a point access. Values 1 .. 255 that come from a
// device error reply are the module's own and pass through unchanged.
using VeldCode = std::uint8_t;

inline constexpr VeldCode VELD_OK = 0;

// The module's, carried by its error reply.
inline constexpr VeldCode VELD_INVALID_DATA_FIELD = 2;
inline constexpr VeldCode VELD_FUNCTION_NOT_ALLOWED = 3;
inline constexpr VeldCode VELD_PROCESS_TOO_HIGH = 8;
inline constexpr VeldCode VELD_PROCESS_TOO_LOW = 9;
inline constexpr VeldCode VELD_PARAMETER_TOO_SMALL = 12;
inline constexpr VeldCode VELD_PARAMETER_TOO_LARGE = 13;
inline constexpr VeldCode VELD_PARTIAL_MESSAGE = 18;
inline constexpr VeldCode VELD_CHECKSUM_ERROR = 19;
inline constexpr VeldCode VELD_OVERRUN = 21;
inline constexpr VeldCode VELD_FRAMING = 23;
inline constexpr VeldCode VELD_OVERFLOW = 24;
inline constexpr VeldCode VELD_POINT_WRITE_ONLY = 60;
inline constexpr VeldCode VELD_POINT_READ_ONLY = 61;
inline constexpr VeldCode VELD_POINT_NOT_IMPLEMENTED = 62;
inline constexpr VeldCode VELD_METHOD_NOT_IMPLEMENTED = 63;
inline constexpr VeldCode VELD_RAM_ROM_CHECKSUM = 64;

// Found on this side of the line, by veld_com.
inline constexpr VeldCode VELD_LOCAL_OVERRUN = 129;
inline constexpr VeldCode VELD_LOCAL_CHECKSUM = 130;
inline constexpr VeldCode VELD_LOCAL_PARTIAL_MESSAGE = 131;
inline constexpr VeldCode VELD_LOCAL_FRAMING = 132;
inline constexpr VeldCode VELD_LOCAL_PORT_ERROR = 133;
inline constexpr VeldCode VELD_LOCAL_TIMEOUT = 134;
inline constexpr VeldCode VELD_NO_DATA = 135;
inline constexpr VeldCode VELD_PAYLOAD_TOO_BIG = 136;
// Added by the program's link for byte arrays, never by veld_com.
inline constexpr VeldCode VELD_PAYLOAD_SHORT = 137;     // fewer bytes than asked
inline constexpr VeldCode VELD_PAYLOAD_OVERSIZE = 138;  // more bytes than the buffer holds

// The frame checks of a tunnelled response's inner frame: the local ones
// plus 64. And a request too long to be tunnelled.
inline constexpr VeldCode VELD_TUNNEL_OVERRUN = 193;
inline constexpr VeldCode VELD_TUNNEL_CHECKSUM = 194;
inline constexpr VeldCode VELD_TUNNEL_PARTIAL_MESSAGE = 195;
inline constexpr VeldCode VELD_TUNNEL_TOO_LONG = 200;

}  // namespace veld
