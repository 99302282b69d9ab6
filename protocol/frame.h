// VELD frames: building requests, checking responses and taking their payload
// out. Every function takes the bytes as they are and never reads outside
// them, whatever they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/veld_codes.h"

namespace veld {

// Byte 0 (LEN and the write flag), the point (big-endian), the data, the
// checksum: LEN + 1 bytes in all.
using VeldFrame = std::vector<std::uint8_t>;
using Bytes = std::vector<std::uint8_t>;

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

// Whether `response` can be the answer to `request`. Only a frame that
// passes the frame check (a device error reply too) and names another point
// is not: it answers an earlier request. Through a tunnel the inner frames'
// points are compared; a damaged frame is left to CheckResponse's verdict.
bool AnswersRequest(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response,
                    std::uint16_t tunnelPoint);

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
