// Arbitrary bytes as they arrive on the line: the first byte, then the rest
// as far as LEN asks for them, assembled and checked as the receiver does,
// with the tunnel off and on.
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/frame.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void ReceiveOne(std::span<const std::uint8_t> line, std::uint16_t tunnel) {
  const std::uint8_t first = line[0];
  const std::size_t len = first & veld::kLenMask;
  const auto rest = line.subspan(1, std::min(len, line.size() - 1));
  veld::VeldFrame response;
  const veld::VeldCode code = veld::AssembleResponse(first, rest, tunnel, response);
  Require(response.size() <= veld::kMaxFrameSize);
  if (first == 0) {
    Require(code == veld::VELD_NO_DATA);
    return;
  }
  if (rest.size() < len) {
    Require(code == veld::VELD_LOCAL_PARTIAL_MESSAGE);
    return;
  }
  Require(response.size() == len + 1);
  if (code == veld::VELD_OK) Require(veld::ExtractPayload(response, tunnel).size() <= veld::kMaxData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> line(data, size);
  ReceiveOne(line, 0);
  ReceiveOne(line, 0x0102);
  return 0;
}
