// The host's side of the simulator's terminal, the way a serial layer uses
// it: open the slave raw, send a request, read the reply by its LEN, close.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/frame.h"

namespace simtest {

using namespace std::chrono_literals;

class HostPort {
 public:
  explicit HostPort(const std::string& path);
  ~HostPort();
  HostPort(const HostPort&) = delete;
  HostPort& operator=(const HostPort&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  // Up to `count` bytes; stops early after `silence` without a byte.
  veld::Bytes Read(std::size_t count, std::chrono::milliseconds silence);

 private:
  int fd_ = -1;
};

// One exchange on a fresh open of the port: the first byte within
// `firstByte`, then the LEN bytes it announces (fewer if they stop coming).
veld::Bytes Exchange(const std::string& path, std::span<const std::uint8_t> request,
                     std::chrono::milliseconds firstByte = 2000ms);

inline veld::Bytes ReadRequest(std::uint16_t point) { return veld::BuildFrame(point, false, {}); }
inline veld::Bytes WriteRequest(std::uint16_t point, const veld::Bytes& data) {
  return veld::BuildFrame(point, true, data);
}
inline veld::Bytes FloatBytes(float value) { return veld::EncodeValue(veld::FloatBits(value), 4); }
// The module's replies: a read with its value, a write, a device error.
inline veld::Bytes ValueReply(std::uint16_t point, const veld::Bytes& value) {
  return veld::BuildFrame(point, false, value);
}
inline veld::Bytes WriteReply(std::uint16_t point) { return veld::BuildFrame(point, false, {}); }
inline veld::Bytes ErrorReply(std::uint16_t point, std::uint8_t code) {
  const std::uint8_t data[] = {code};
  return veld::BuildFrame(point, true, data);
}

}  // namespace simtest
