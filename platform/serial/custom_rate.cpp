/*
 * Both functions go through the kernel's termios2 record: setting reads it, swaps only the rate
 * fields and writes it back, so framing and flow control chosen earlier through termios survive.
 */
#include "platform/serial/custom_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace serial {

int SetCustomRate(int fd, unsigned rate) {
  termios2 settings{};
  if (ioctl(fd, TCGETS2, &settings) != 0) return errno;
  settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  settings.c_ispeed = rate;
  settings.c_ospeed = rate;
  if (ioctl(fd, TCSETS2, &settings) != 0) return errno;
  return 0;
}

std::optional<unsigned> CustomRate(int fd) {
  termios2 settings{};
  if (ioctl(fd, TCGETS2, &settings) != 0) return std::nullopt;
  // Without BOTHER the line runs at a standard speed constant.
  if ((settings.c_cflag & CBAUD) != BOTHER) return std::nullopt;
  return settings.c_ospeed;
}

}  // namespace serial
