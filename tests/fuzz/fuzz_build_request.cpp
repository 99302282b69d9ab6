// Arbitrary requests: point, tunnel, write flag and data from the input. What
// is built must be refused exactly when it cannot fit, and otherwise read
// back as the same data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/frame.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const auto point = static_cast<std::uint16_t>((data[0] << 8) | data[1]);
  const auto tunnel = static_cast<std::uint16_t>((data[2] << 8) | data[3]);
  const bool write = (data[4] & 1) != 0;
  const std::span<const std::uint8_t> value(data + 5, size - 5);

  veld::VeldCode code = 0xEE;
  const veld::VeldFrame request = veld::BuildRequest(point, write, value, tunnel, code);

  const std::size_t fits = tunnel == 0 ? veld::kMaxData : veld::kMaxData - 4;
  if (tunnel != 0 && value.size() + 4 > veld::kMaxLen) {
    Require(code == veld::VELD_TUNNEL_TOO_LONG && request.empty());
    return 0;
  }
  if (value.size() > fits) {
    Require(code == veld::VELD_PAYLOAD_TOO_BIG && request.empty());
    return 0;
  }
  Require(code == veld::VELD_OK);
  Require(request.size() == value.size() + (tunnel == 0 ? 4 : 8));
  Require(veld::VerifyChecksum(request));

  // A request checked as a response: it passes, unless its checked frame has
  // the shape of a device error reply, whose code is its one data byte.
  const auto checked = tunnel == 0 ? std::span<const std::uint8_t>(request)
                                   : std::span<const std::uint8_t>(request).subspan(3, request.size() - 4);
  const veld::VeldCode verdict = veld::CheckResponse(request, tunnel);
  Require(verdict == (checked[0] == veld::kDeviceErrorReply ? checked[3] : veld::VELD_OK));
  Require(std::ranges::equal(veld::ExtractPayload(request, tunnel), value));
  return 0;
}
