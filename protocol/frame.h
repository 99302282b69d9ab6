// VELD frames: building requests, checking responses and taking their payload
// out. Every function takes the bytes as they are and never reads outside
// them, whatever they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veld {

// Byte 0 (LEN and the write flag), the point (big-endian), the data, the
// checksum: LEN + 1 bytes in all.
using VeldFrame = std::vector<std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

// The one-byte result of a point access. Values 1 .. 255 that come from a
// device error reply are the module's own and pass through unchanged.
using VeldCode = std::uint8_t;

inline constexpr VeldCode VELD_OK = 0;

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

inline constexpr VeldCode VELD_LOCAL_OVERRUN = 129;
inline constexpr VeldCode VELD_LOCAL_CHECKSUM = 130;
inline constexpr VeldCode VELD_LOCAL_PARTIAL_MESSAGE = 131;
inline constexpr VeldCode VELD_LOCAL_FRAMING = 132;
inline constexpr VeldCode VELD_LOCAL_PORT_ERROR = 133;
inline constexpr VeldCode VELD_LOCAL_TIMEOUT = 134;
inline constexpr VeldCode VELD_NO_DATA = 135;
inline constexpr VeldCode VELD_PAYLOAD_TOO_BIG = 136;
inline constexpr VeldCode VELD_PAYLOAD_SHORT = 137;
inline constexpr VeldCode VELD_PAYLOAD_OVERSIZE = 138;
inline constexpr VeldCode VELD_TUNNEL_OVERRUN = 193;
inline constexpr VeldCode VELD_TUNNEL_CHECKSUM = 194;
inline constexpr VeldCode VELD_TUNNEL_PARTIAL_MESSAGE = 195;
inline constexpr VeldCode VELD_TUNNEL_TOO_LONG = 200;

inline constexpr std::uint8_t kWriteFlag = 0x80;
inline constexpr std::uint8_t kLenMask = 0x7F;
// Byte 0 of a device error reply: LEN 4 with bit 7 set.
inline constexpr std::uint8_t kDeviceErrorReply = 0x84;
inline constexpr std::size_t kHeaderSize = 3;
inline constexpr std::size_t kMaxLen = 127;
inline constexpr std::size_t kMaxData = kMaxLen - kHeaderSize;
inline constexpr std::size_t kMaxFrameSize = kMaxLen + 1;

// The frame for `data`, with no checks: data longer than kMaxData does not fit
// the LEN field and gives a frame that CheckFrame rejects.
VeldFrame BuildFrame(std::uint16_t point, bool write, std::span<const std::uint8_t> data);

// The request to send, tunnelled through write frames to `tunnelPoint` when it
// is not 0. `code` is set to VELD_OK, or on refusal to VELD_TUNNEL_TOO_LONG or
// VELD_PAYLOAD_TOO_BIG, in which case the frame is empty.
VeldFrame BuildRequest(std::uint16_t point, bool write, std::span<const std::uint8_t> data, std::uint16_t tunnelPoint,
                       VeldCode& code);

// The two's complement of the sum of bytes 0 .. LEN-1 (LEN from byte 0), over
// as many of them as the frame holds.
std::uint8_t Checksum(std::span<const std::uint8_t> frame);
// Byte LEN is there and equals Checksum.
bool VerifyChecksum(std::span<const std::uint8_t> frame);

// VELD_OK, a frame-check code (0x81 .. 0x83) or a device error reply's code.
VeldCode CheckFrame(std::span<const std::uint8_t> frame);

// The verdict on a received response. Through a tunnel only the inner frame
// is checked; its frame-check codes come back as 0xC1 .. 0xC3, while a code
// from the module's own error reply passes through unchanged.
VeldCode CheckResponse(std::span<const std::uint8_t> response, std::uint16_t tunnelPoint);

// The payload of a response that passed CheckResponse with VELD_OK (through a
// tunnel: the inner frame's data). For any other bytes the result is some
// range inside them, possibly empty.
Bytes ExtractPayload(std::span<const std::uint8_t> response, std::uint16_t tunnelPoint);

// The response as the receiver assembles it: the first byte read, then what
// the read of the rest brought (the reader asks for LEN bytes, LEN taken from
// the first byte). VELD_NO_DATA for a first byte of 0; a reply shorter than
// its LEN is a partial message, never left to the checksum; otherwise the
// verdict of CheckResponse.
VeldCode AssembleResponse(std::uint8_t first, std::span<const std::uint8_t> rest, std::uint16_t tunnelPoint,
                          VeldFrame& response);

// Values on the wire: the low `width` (0 .. 4) bytes of `value`, most
// significant first; and a payload of up to 4 bytes read back the same way.
Bytes EncodeValue(std::uint32_t value, unsigned width);
std::uint32_t DecodeValue(std::span<const std::uint8_t> payload);
// A float travels as its IEEE-754 single-precision bit pattern.
std::uint32_t FloatBits(float value);
float FloatFromBits(std::uint32_t bits);

}  // namespace veld
