// Arbitrary bytes as a received response, checked and unpacked with the
// tunnel off and on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/frame.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckOne(std::span<const std::uint8_t> response, std::uint16_t tunnel) {
  const veld::VeldCode code = veld::CheckResponse(response, tunnel);
  const veld::Bytes payload = veld::ExtractPayload(response, tunnel);
  const std::size_t overhead = tunnel == 0 ? 4 : 8;
  Require(payload.size() <= (response.size() > overhead ? response.size() - overhead : 0));
  if (code != veld::VELD_OK) return;

  // The frame that passed is exactly the one its parts make.
  const auto checked = tunnel == 0 ? response : response.subspan(3, response.size() - 4);
  Require(payload.size() <= veld::kMaxData);
  Require(checked.size() == payload.size() + 4);
  if (checked[0] != veld::kDeviceErrorReply) {
    const auto point = static_cast<std::uint16_t>((checked[1] << 8) | checked[2]);
    const veld::VeldFrame rebuilt = veld::BuildFrame(point, (checked[0] & veld::kWriteFlag) != 0, payload);
    Require(std::ranges::equal(rebuilt, checked));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> response(data, size);
  CheckOne(response, 0);
  CheckOne(response, 0x0102);

  // Through a tunnel, a failed inner frame never comes back as a success.
  if (size >= 5 && veld::CheckFrame(response.subspan(3, size - 4)) != veld::VELD_OK) {
    Require(veld::CheckResponse(response, 0x0102) != veld::VELD_OK);
  }
  return 0;
}
