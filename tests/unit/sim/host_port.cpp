/*
 * Opens a terminal device raw, writes whole requests and collects replies until enough bytes
 * arrive or the line goes quiet. Exchange runs one request over a port of its own: it reads a
 * single byte, takes the number of bytes to follow from it, then reads those, and the port closes
 * on return.
 */
#include "tests/unit/sim/host_port.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace simtest {

HostPort::HostPort(const std::string& path) {
  fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
  termios modes{};
  tcgetattr(fd_, &modes);
  cfmakeraw(&modes);
  tcsetattr(fd_, TCSANOW, &modes);
}

HostPort::~HostPort() { close(fd_); }

void HostPort::Write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd_, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) throw std::system_error(errno, std::generic_category(), "write");
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
}

veld::Bytes HostPort::Read(std::size_t count, std::chrono::milliseconds silence) {
  veld::Bytes bytes;
  while (bytes.size() < count) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(silence.count())) <= 0) break;
    std::uint8_t buffer[256];
    // Capped at what is still wanted, so bytes past `count` stay in the terminal for the next
    // Read; Exchange's one-byte read relies on this.
    const ssize_t got = read(fd_, buffer, std::min(sizeof buffer, count - bytes.size()));
    if (got <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return bytes;
}

veld::Bytes Exchange(const std::string& path, std::span<const std::uint8_t> request,
                     std::chrono::milliseconds firstByte) {
  HostPort port(path);
  port.Write(request);
  veld::Bytes reply = port.Read(1, firstByte);
  // An empty reply means silence; a zero first byte is returned alone.
  if (reply.empty() || reply[0] == 0) return reply;
  const veld::Bytes rest = port.Read(reply[0] & veld::kLenMask, 300ms);
  reply.insert(reply.end(), rest.begin(), rest.end());
  return reply;
}

}  // namespace simtest
