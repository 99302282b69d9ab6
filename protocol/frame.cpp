#include "protocol/frame.h"

#include <algorithm>
#include <bit>

namespace veld {
namespace {

// The byte that brings the sum to a multiple of 256: 03 01 02 adds up to 6 and gives FA. A sum of
// 0 gives 0x100, which the cast turns into 0.
std::uint8_t NegatedSum(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t byte : bytes) sum += byte;
  return static_cast<std::uint8_t>(0x100u - (sum & 0xFFu));
}

// Reads byte 0, so callers rule out an empty frame first.
std::size_t LenOf(std::span<const std::uint8_t> frame) { return frame[0] & kLenMask; }

// The verdict of CheckFrame, and whether it is the module's own code, which
// the tunnel check must not offset.
struct FrameVerdict {
  VeldCode code;
  bool fromModule;
};

FrameVerdict Verdict(std::span<const std::uint8_t> frame) {
  if (frame.empty()) return {VELD_LOCAL_PARTIAL_MESSAGE, false};
  const std::size_t len = LenOf(frame);
  if (frame.size() > len + 1) return {VELD_LOCAL_OVERRUN, false};
  if (frame.size() < len + 1) return {VELD_LOCAL_PARTIAL_MESSAGE, false};
  if (len < kHeaderSize) return {VELD_LOCAL_PARTIAL_MESSAGE, false};
  if (!VerifyChecksum(frame)) return {VELD_LOCAL_CHECKSUM, false};
  // The length checks have fixed the size at 5 here (0x84 holds LEN 4), so frame[3], the first
  // byte after the point, exists.
  if (frame[0] == kDeviceErrorReply) return {frame[3], true};
  return {VELD_OK, false};
}

// Outer header (3 bytes) and outer checksum around the inner frame.
constexpr std::size_t kTunnelOverhead = kHeaderSize + 1;
// Moves 0x81 .. 0x83 to 0xC1 .. 0xC3, a step of 0x40.
constexpr VeldCode kTunnelOffset = VELD_TUNNEL_OVERRUN - VELD_LOCAL_OVERRUN;

std::span<const std::uint8_t> InnerFrame(std::span<const std::uint8_t> response) {
  if (response.size() < kTunnelOverhead) return {};
  return response.subspan(kHeaderSize, response.size() - kTunnelOverhead);
}

// Bytes 3 .. size-2: the data between the point and the checksum.
std::span<const std::uint8_t> FrameData(std::span<const std::uint8_t> frame) {
  if (frame.size() < kHeaderSize + 1) return {};
  return frame.subspan(kHeaderSize, frame.size() - kHeaderSize - 1);
}

}  // namespace

VeldFrame BuildFrame(std::uint16_t point, bool write, std::span<const std::uint8_t> data) {
  VeldFrame frame;
  frame.reserve(data.size() + kHeaderSize + 1);
  const auto lengthFlags = static_cast<std::uint8_t>((kHeaderSize + data.size()) & 0xFFu);
  frame.push_back(write ? static_cast<std::uint8_t>(lengthFlags | kWriteFlag) : lengthFlags);
  frame.push_back(static_cast<std::uint8_t>(point >> 8));
  frame.push_back(static_cast<std::uint8_t>(point & 0xFFu));
  frame.insert(frame.end(), data.begin(), data.end());
  frame.push_back(NegatedSum(frame));
  return frame;
}

VeldFrame BuildRequest(std::uint16_t point, bool write, std::span<const std::uint8_t> data, std::uint16_t tunnelPoint,
                       VeldCode& code) {
  code = VELD_OK;
  if (tunnelPoint == 0) {
    if (data.size() > kMaxData) {
      code = VELD_PAYLOAD_TOO_BIG;
      return {};
    }
    return BuildFrame(point, write, data);
  }
  // The inner frame adds 4 bytes and has to fit in the outer frame's data. 120 bytes pass; 121 to
  // 123 pass here but fail the next test (121 + 4 = 125 > 124); 124 and more stop here.
  if (data.size() + kTunnelOverhead > kMaxLen) {
    code = VELD_TUNNEL_TOO_LONG;
    return {};
  }
  const VeldFrame inner = BuildFrame(point, write, data);
  if (inner.size() > kMaxData) {
    code = VELD_PAYLOAD_TOO_BIG;
    return {};
  }
  // The outer frame is a write even for a read; the inner one keeps the real flag.
  return BuildFrame(tunnelPoint, true, inner);
}

std::uint8_t Checksum(std::span<const std::uint8_t> frame) {
  if (frame.empty()) return NegatedSum(frame);
  return NegatedSum(frame.first(std::min(LenOf(frame), frame.size())));
}

bool VerifyChecksum(std::span<const std::uint8_t> frame) {
  if (frame.empty()) return false;
  const std::size_t len = LenOf(frame);
  return len < frame.size() && frame[len] == Checksum(frame);
}

VeldCode CheckFrame(std::span<const std::uint8_t> frame) { return Verdict(frame).code; }

VeldCode CheckResponse(std::span<const std::uint8_t> response, std::uint16_t tunnelPoint) {
  if (tunnelPoint == 0) return CheckFrame(response);
  // Four bytes or fewer hold no inner frame.
  if (response.size() <= kTunnelOverhead) return VELD_TUNNEL_PARTIAL_MESSAGE;
  const FrameVerdict inner = Verdict(InnerFrame(response));
  if (inner.fromModule || inner.code == VELD_OK) return inner.code;
  return static_cast<VeldCode>(inner.code + kTunnelOffset);
}

bool AnswersRequest(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response,
                    std::uint16_t tunnelPoint) {
  const auto asked = tunnelPoint == 0 ? request : InnerFrame(request);
  const auto answer = tunnelPoint == 0 ? response : InnerFrame(response);
  const FrameVerdict verdict = Verdict(answer);
  if (verdict.code != VELD_OK && !verdict.fromModule) return true;
  return asked.size() >= kHeaderSize && answer[1] == asked[1] && answer[2] == asked[2];
}

Bytes ExtractPayload(std::span<const std::uint8_t> response, std::uint16_t tunnelPoint) {
  const auto payload = tunnelPoint == 0 ? FrameData(response) : FrameData(InnerFrame(response));
  return Bytes(payload.begin(), payload.end());
}

Bytes EncodeValue(std::uint32_t value, unsigned width) {
  Bytes bytes;
  for (unsigned i = width; i > 0; --i) {
    const unsigned shift = 8 * (i - 1);
    // Shifting a 32-bit value by 32 or more is undefined, so a width above 4 gets leading zeros.
    bytes.push_back(shift < 32 ? static_cast<std::uint8_t>((value >> shift) & 0xFFu) : 0);
  }
  return bytes;
}

std::uint32_t DecodeValue(std::span<const std::uint8_t> payload) {
  std::uint32_t value = 0;
  // Bytes 01 02 give 0x0102; an empty payload gives 0, and past four bytes only the last four
  // remain.
  for (std::uint8_t byte : payload) value = (value << 8) | byte;
  return value;
}

std::uint32_t FloatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

VeldCode AssembleResponse(std::uint8_t first, std::span<const std::uint8_t> rest, std::uint16_t tunnelPoint,
                          VeldFrame& response) {
  response.clear();
  if (first == 0) return VELD_NO_DATA;
  const std::size_t len = first & kLenMask;
  response.push_back(first);
  response.insert(response.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(len, rest.size())));
  // Reported before the tunnel is considered, so a short reply gets the local code there too.
  if (rest.size() < len) return VELD_LOCAL_PARTIAL_MESSAGE;
  return CheckResponse(response, tunnelPoint);
}

}  // namespace veld
