/*
 * Puts the Windows serial calls on one termios descriptor, fd_, which is -1 while the object is
 * closed. Open locks the device and puts it in raw mode; calls that need the port answer
 * ERROR_INVALID_HANDLE until that has succeeded. Rate, framing and flow control live in the driver
 * and are read back from it, while time-outs, the event mask and the remaining DCB members are
 * kept in the object. ReadFile and WriteFile turn the stored time-outs into steady-clock deadlines
 * and sleep in WaitFor before each system call.
 */
#include "platform/serial/serial_port.h"

#include "platform/serial/custom_rate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "platform/registry/registry.h"

namespace serial {
namespace {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

struct RateSpeed {
  DWORD rate;
  speed_t speed;
};

// termios names a rate by a B constant, which on Linux is a code and not the number itself, so
// both directions go through this table. A rate without a row takes the termios2 path in
// SetCommState and GetCommState.
constexpr std::array kRates{
    RateSpeed{50, B50},           RateSpeed{75, B75},           RateSpeed{110, B110},
    RateSpeed{134, B134},         RateSpeed{150, B150},         RateSpeed{200, B200},
    RateSpeed{300, B300},         RateSpeed{600, B600},         RateSpeed{1200, B1200},
    RateSpeed{1800, B1800},       RateSpeed{2400, B2400},       RateSpeed{4800, B4800},
    RateSpeed{9600, B9600},       RateSpeed{19200, B19200},     RateSpeed{38400, B38400},
    RateSpeed{57600, B57600},     RateSpeed{115200, B115200},   RateSpeed{230400, B230400},
    RateSpeed{460800, B460800},   RateSpeed{500000, B500000},   RateSpeed{576000, B576000},
    RateSpeed{921600, B921600},   RateSpeed{1000000, B1000000}, RateSpeed{1152000, B1152000},
    RateSpeed{1500000, B1500000}, RateSpeed{2000000, B2000000}, RateSpeed{2500000, B2500000},
    RateSpeed{3000000, B3000000}, RateSpeed{3500000, B3500000}, RateSpeed{4000000, B4000000},
};

std::optional<speed_t> SpeedOf(DWORD rate) {
  for (const auto& row : kRates) {
    if (row.rate == rate) return row.speed;
  }
  return std::nullopt;
}

// 0 stands for "no row". GetCommState relies on that to ask CustomRate next, so no row may have
// the rate 0.
DWORD RateOf(speed_t speed) {
  for (const auto& row : kRates) {
    if (row.speed == speed) return row.rate;
  }
  return 0;
}

// Errors of reads, writes and line controls. A line whose other side has hung
// up answers with EIO (or an end of file, see ReadFile).
DWORD Win32ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOTTY:
      return ERROR_INVALID_FUNCTION;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
      return ERROR_DEVICE_NOT_CONNECTED;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// multiplier x count + constant, held below the point where a time on the
// steady clock would overflow (decades away, so "for ever" to a caller).
std::chrono::milliseconds TotalTimeout(DWORD multiplier, std::size_t count, DWORD constant) {
  // 2^40 ms is about 34 years. The test divides instead of multiplying, so the product cannot
  // overflow: with a multiplier of 0xFFFFFFFF the quotient is 256, and a count of 1000 is
  // therefore cut to the limit without being multiplied.
  constexpr unsigned long long kLongest = 1ULL << 40;
  const unsigned long long perByte = multiplier;
  const unsigned long long variable = perByte != 0 && count > kLongest / perByte ? kLongest : perByte * count;
  const unsigned long long total = std::min(kLongest, variable + constant);
  return std::chrono::milliseconds(static_cast<long long>(total));
}

// No value means no limit, which is how Windows reads a multiplier and constant that are both 0.
// With multiplier 2, 10 bytes and constant 50 the deadline is 70 ms after `start`, for the whole
// call and not for each byte.
Deadline TotalDeadline(Clock::time_point start, DWORD multiplier, std::size_t count, DWORD constant) {
  if (multiplier == 0 && constant == 0) return std::nullopt;
  return start + TotalTimeout(multiplier, count, constant);
}

// A missing deadline counts as later than any other, so the result is missing only when both are.
Deadline Earlier(Deadline a, Deadline b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

enum class Wait { Ready, TimedOut, Failed };

// Sleeps in poll until the line is ready for `events`, has hung up or the
// deadline has passed. A passed deadline still polls once, so that what is
// already there is taken. Rounds up: a deadline never turns into a string of
// zero-length polls.
Wait WaitFor(int fd, short events, Deadline deadline, int& errorNumber) {
  for (;;) {
    int timeoutMs = -1;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      // -1 makes poll wait without limit. A longer wait than an int can hold is cut to about 24
      // days and continued by the next round; 0.4 ms left has been rounded up to 1.
      timeoutMs = left <= 0 ? 0 : left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(left);
    }
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, timeoutMs);
    if (ready < 0) {
      // A signal only restarts the wait. The time left is worked out again from the fixed
      // deadline, so repeated signals do not lengthen it.
      if (errno == EINTR) continue;
      errorNumber = errno;
      return Wait::Failed;
    }
    if (ready == 0) {
      // Only a poll with zero time-out proves that the deadline has passed. After any other the
      // loop measures again, which also covers waits that were cut to the int limit.
      if (timeoutMs == 0) return Wait::TimedOut;
      continue;
    }
    if ((entry.revents & POLLNVAL) != 0) {
      errorNumber = EBADF;
      return Wait::Failed;
    }
    // POLLHUP and POLLERR come without the asked event: the read or write
    // that follows fetches what is left or reports the hang-up.
    return Wait::Ready;
  }
}

// Line controls that a pseudo-terminal does not have are not an error.
DWORD ModemLine(int fd, unsigned long request, int line) {
  // TIOCMBIS raises and TIOCMBIC drops just the lines named in the mask, leaving the others alone.
  // The request takes the mask by address.
  if (ioctl(fd, request, &line) == 0) return ERROR_SUCCESS;
  if (errno == ENOTTY || errno == EINVAL) return ERROR_SUCCESS;
  return Win32ErrorFromErrno(errno);
}

}  // namespace

std::string ComPortPath(unsigned comNumber) {
  if (comNumber == 0) return {};
  const std::string name = "COM" + std::to_string(comNumber);
  // A mapping wins over the built-in rule and is returned as stored. Without one, COM3 becomes
  // /dev/ttyS2, because ttyS numbers start at 0.
  if (auto mapped = reg::Store().GetString(reg::Hive::LocalMachine, kSerialCommKey, name)) {
    return *mapped;
  }
  return "/dev/ttyS" + std::to_string(comNumber - 1);
}

DWORD OpenErrorFromErrno(int error) {
  switch (error) {
    // A ttyS node without a UART behind it, or a pseudo-terminal whose master
    // has gone, is no port either.
    case ENOENT:
    // These differ from the general table, where EIO, for example, means a device that was lost.
    // While opening, it means that there is no port to be had.
    case ENXIO:
    case ENODEV:
    case EIO:
    case ENOTTY:
      return ERROR_FILE_NOT_FOUND;
    // flock answers EWOULDBLOCK when another opener holds the lock, and a device under TIOCEXCL
    // answers EBUSY. Both reach the caller as a port in use.
    case EWOULDBLOCK:
    case EBUSY:
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    default:
      return Win32ErrorFromErrno(error);
  }
}

SerialPort::~SerialPort() { Close(); }

// The member initialisers have already set fd_ to -1, so the Close inside the assignment finds
// nothing to close.
SerialPort::SerialPort(SerialPort&& other) noexcept { *this = std::move(other); }

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    Close();
    // Taking the descriptor and leaving -1 behind keeps a single owner; otherwise both destructors
    // would close the same number. The other members are plain copies and stay in `other`.
    fd_ = std::exchange(other.fd_, -1);
    timeouts_ = other.timeouts_;
    eventMask_ = other.eventMask_;
    dtrControl_ = other.dtrControl_;
    rtsControl_ = other.rtsControl_;
    txContinueOnXoff_ = other.txContinueOnXoff_;
    errorChar_ = other.errorChar_;
    abortOnError_ = other.abortOnError_;
    lastErrno_ = other.lastErrno_;
  }
  return *this;
}

DWORD SerialPort::Open(unsigned comNumber) {
  // The old port goes first, even if the new one then fails to open. This also lets the same COM
  // number be opened again, since the object's own lock would otherwise refuse it.
  Close();
  std::string path;
  // ComPortPath can throw, but callers of Open expect a code. bad_alloc is itself a
  // std::exception, so its handler has to stand before the general one.
  try {
    path = ComPortPath(comNumber);
  } catch (const reg::RegistryError&) {
    return ERROR_BADDB;
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (const std::exception&) {
    return ERROR_GEN_FAILURE;
  }
  if (path.empty()) return ERROR_FILE_NOT_FOUND;

  // Without O_NONBLOCK the open of a line without carrier would wait for it.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return OpenErrorFromErrno(errno);
  // The local descriptor is not yet in fd_, so each failure from here on must close it. errno is
  // passed as an argument and thus read before close can change it.
  auto fail = [fd](int error) {
    close(fd);
    return OpenErrorFromErrno(error);
  };
  if (!isatty(fd)) return fail(ENOTTY);
  // flock keeps out every other opener, root included; TIOCEXCL keeps out
  // programs that do not take the lock.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(errno);
  if (ioctl(fd, TIOCEXCL) != 0) return fail(errno);
  const int flags = fcntl(fd, F_GETFL);
  // O_NONBLOCK was wanted for the open alone. From here on reads and writes may block, which is
  // why they are made only after WaitFor has reported the line ready.
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(errno);

  // A Windows port is always binary: no line editing, echo or translation.
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return fail(errno);
  const speed_t speed = cfgetospeed(&settings);
  cfmakeraw(&settings);
  // CREAD turns the receiver on. CLOCAL makes the driver ignore the carrier signal, so a cable
  // without it works and its loss does not count as a hang-up.
  settings.c_cflag |= CREAD | CLOCAL;
  cfsetspeed(&settings, speed);
  if (tcsetattr(fd, TCSANOW, &settings) != 0) return fail(errno);

  *this = SerialPort();
  fd_ = fd;
  return ERROR_SUCCESS;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  // Exclusive mode belongs to the terminal and not to this descriptor, so it is lifted while the
  // descriptor is still valid. Closing gives up the flock. A second call returns at the first
  // test.
  ioctl(fd_, TIOCNXCL);
  close(fd_);
  fd_ = -1;
}

DWORD SerialPort::GetCommState(Dcb& dcb) const {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) return Win32ErrorFromErrno(errno);

  dcb.BaudRate = RateOf(cfgetospeed(&settings));
  // A rate found neither in the table nor by CustomRate is reported as 0, which SetCommState would
  // refuse if the DCB were handed back.
  if (dcb.BaudRate == 0) dcb.BaudRate = CustomRate(fd_).value_or(0);
  switch (settings.c_cflag & CSIZE) {
    case CS5:
      dcb.ByteSize = 5;
      break;
    case CS6:
      dcb.ByteSize = 6;
      break;
    case CS7:
      dcb.ByteSize = 7;
      break;
    default:
      dcb.ByteSize = 8;
      break;
  }
  if ((settings.c_cflag & PARENB) == 0) {
    dcb.Parity = NOPARITY;
  } else if ((settings.c_cflag & CMSPAR) != 0) {
    dcb.Parity = (settings.c_cflag & PARODD) != 0 ? MARKPARITY : SPACEPARITY;
  } else {
    dcb.Parity = (settings.c_cflag & PARODD) != 0 ? ODDPARITY : EVENPARITY;
  }
  if ((settings.c_cflag & CSTOPB) == 0) {
    dcb.StopBits = ONESTOPBIT;
  } else {
    // termios has one bit for "more than one stop bit". ByteSize decides how it reads, so it must
    // be filled in before this point.
    dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
  }
  const bool hardwareFlow = (settings.c_cflag & CRTSCTS) != 0;
  dcb.fBinary = 1;
  dcb.fParity = (settings.c_iflag & INPCK) != 0 ? 1 : 0;
  dcb.fOutxCtsFlow = hardwareFlow ? 1 : 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDtrControl = dtrControl_;
  dcb.fDsrSensitivity = 0;
  dcb.fTXContinueOnXoff = txContinueOnXoff_;
  dcb.fOutX = (settings.c_iflag & IXON) != 0 ? 1 : 0;
  dcb.fInX = (settings.c_iflag & IXOFF) != 0 ? 1 : 0;
  dcb.fErrorChar = errorChar_;
  dcb.fNull = 0;
  // CRTSCTS in the driver outranks the stored value. The stored DTR and RTS values are those of
  // the last accepted DCB; EscapeCommFunction moves the lines without changing them.
  dcb.fRtsControl = hardwareFlow ? RTS_CONTROL_HANDSHAKE : rtsControl_;
  dcb.fAbortOnError = abortOnError_;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SetCommState(const Dcb& dcb) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;

  if (dcb.BaudRate == 0) return ERROR_INVALID_PARAMETER;
  // A rate without a speed constant is set through termios2 once the rest is.
  const bool customRate = !SpeedOf(dcb.BaudRate);
  // cfsetspeed needs some valid constant, so a custom rate such as 128000 goes in as B38400 first
  // and is replaced by SetCustomRate below. `speed` therefore has a value in both cases.
  const std::optional<speed_t> speed = customRate ? B38400 : SpeedOf(dcb.BaudRate);
  if (dcb.fBinary == 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
      dcb.StopBits > TWOSTOPBITS || dcb.fDtrControl > DTR_CONTROL_HANDSHAKE || dcb.fRtsControl > RTS_CONTROL_TOGGLE) {
    return ERROR_INVALID_PARAMETER;
  }
  // As on Windows: 1.5 stop bits only with 5 data bits, 2 never with 5.
  const bool fiveBits = dcb.ByteSize == 5;
  if ((dcb.StopBits == ONE5STOPBITS && !fiveBits) || (dcb.StopBits == TWOSTOPBITS && fiveBits)) {
    return ERROR_INVALID_PARAMETER;
  }
  // CRTSCTS couples CTS output flow control with RTS handshaking; DSR flow,
  // DTR handshaking, RTS toggling and null stripping have no termios form.
  const bool hardwareFlow = dcb.fOutxCtsFlow != 0;
  // CTS flow and RTS handshaking must be asked for together or not at all: fOutxCtsFlow 1 with
  // RTS_CONTROL_ENABLE is refused, since CRTSCTS would switch on both.
  if (hardwareFlow != (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) || dcb.fOutxDsrFlow != 0 || dcb.fDsrSensitivity != 0 ||
      dcb.fDtrControl == DTR_CONTROL_HANDSHAKE || dcb.fRtsControl == RTS_CONTROL_TOGGLE || dcb.fNull != 0) {
    return ERROR_NOT_SUPPORTED;
  }

  termios settings{};
  if (tcgetattr(fd_, &settings) != 0) return Win32ErrorFromErrno(errno);
  cfmakeraw(&settings);
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
  if (dcb.fOutX != 0) settings.c_iflag |= IXON;
  if (dcb.fInX != 0) settings.c_iflag |= IXOFF;
  if (dcb.fParity != 0) settings.c_iflag |= INPCK;

  // Every framing bit is cleared before the new ones are set. Otherwise going from mark to even
  // parity would leave CMSPAR and PARODD standing.
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  settings.c_cflag |= CREAD | CLOCAL;
  constexpr std::array<tcflag_t, 4> kSizes{CS5, CS6, CS7, CS8};
  // The range test above keeps the index within 0 to 3; 7 data bits give index 2 and so CS7.
  settings.c_cflag |= kSizes[dcb.ByteSize - 5u];
  switch (dcb.Parity) {
    case ODDPARITY:
      settings.c_cflag |= PARENB | PARODD;
      break;
    case EVENPARITY:
      settings.c_cflag |= PARENB;
      break;
    case MARKPARITY:
      settings.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case SPACEPARITY:
      settings.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  if (dcb.StopBits != ONESTOPBIT) settings.c_cflag |= CSTOPB;
  if (hardwareFlow) settings.c_cflag |= CRTSCTS;
  if (cfsetspeed(&settings, *speed) != 0) return ERROR_INVALID_PARAMETER;

  // Taken before the first change to the line, so that a refused rate or framing can be undone
  // with it.
  termios before{};
  if (tcgetattr(fd_, &before) != 0) return Win32ErrorFromErrno(errno);
  if (tcsetattr(fd_, TCSANOW, &settings) != 0) return Win32ErrorFromErrno(errno);
  // tcsetattr succeeds when any part was taken: the driver may have kept
  // its old rate or framing.
  if (customRate && SetCustomRate(fd_, dcb.BaudRate) != 0) {
    tcsetattr(fd_, TCSANOW, &before);
    return ERROR_INVALID_PARAMETER;
  }
  termios applied{};
  if (tcgetattr(fd_, &applied) != 0) return Win32ErrorFromErrno(errno);
  constexpr tcflag_t kChecked = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
  // An empty CustomRate compares unequal to any rate, so a custom rate that cannot be read back
  // counts as not taken.
  const bool rateTaken = customRate ? CustomRate(fd_) == dcb.BaudRate : cfgetospeed(&applied) == *speed;
  if (!rateTaken || (applied.c_cflag & kChecked) != (settings.c_cflag & kChecked)) {
    tcsetattr(fd_, TCSANOW, &before);
    return ERROR_NOT_SUPPORTED;
  }

  if (dcb.fDtrControl != DTR_CONTROL_HANDSHAKE) {
    const DWORD error = ModemLine(fd_, dcb.fDtrControl == DTR_CONTROL_ENABLE ? TIOCMBIS : TIOCMBIC, TIOCM_DTR);
    if (error != ERROR_SUCCESS) return error;
  }
  // Under handshaking the driver moves RTS itself, so it is left alone here.
  if (dcb.fRtsControl != RTS_CONTROL_HANDSHAKE) {
    const DWORD error = ModemLine(fd_, dcb.fRtsControl == RTS_CONTROL_ENABLE ? TIOCMBIS : TIOCMBIC, TIOCM_RTS);
    if (error != ERROR_SUCCESS) return error;
  }
  // Stored only after every step has succeeded, so GetCommState does not report values from a
  // refused DCB.
  dtrControl_ = dcb.fDtrControl;
  rtsControl_ = dcb.fRtsControl;
  txContinueOnXoff_ = dcb.fTXContinueOnXoff;
  errorChar_ = dcb.fErrorChar;
  abortOnError_ = dcb.fAbortOnError;
  return ERROR_SUCCESS;
}

DWORD SerialPort::GetCommTimeouts(CommTimeouts& timeouts) const {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  timeouts = timeouts_;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SetCommTimeouts(const CommTimeouts& timeouts) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  timeouts_ = timeouts;
  return ERROR_SUCCESS;
}

DWORD SerialPort::EscapeCommFunction(DWORD function) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  switch (function) {
    case SETRTS:
      return ModemLine(fd_, TIOCMBIS, TIOCM_RTS);
    case CLRRTS:
      return ModemLine(fd_, TIOCMBIC, TIOCM_RTS);
    case SETDTR:
      return ModemLine(fd_, TIOCMBIS, TIOCM_DTR);
    case CLRDTR:
      return ModemLine(fd_, TIOCMBIC, TIOCM_DTR);
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

DWORD SerialPort::GetCommMask(DWORD& mask) const {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  mask = eventMask_;
  return ERROR_SUCCESS;
}

DWORD SerialPort::SetCommMask(DWORD mask) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  // A mask of 0 is accepted and switches waiting off: WaitCommEvent then refuses at once.
  if ((mask & ~EV_TXEMPTY) != 0) return ERROR_NOT_SUPPORTED;
  eventMask_ = mask;
  return ERROR_SUCCESS;
}

DWORD SerialPort::WaitCommEvent(DWORD& events) {
  events = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  // Nothing else could ever end the wait.
  if ((eventMask_ & EV_TXEMPTY) == 0) return ERROR_INVALID_PARAMETER;
  // tcdrain blocks until the output has been sent, and the time-outs do not apply to it. A signal
  // interrupts it without ending the wait, hence the loop.
  while (tcdrain(fd_) != 0) {
    if (errno != EINTR) return Win32ErrorFromErrno(errno);
  }
  events = EV_TXEMPTY;
  return ERROR_SUCCESS;
}

DWORD SerialPort::PurgeComm(DWORD flags) {
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  // Any flag besides PURGE_RXCLEAR refuses the whole call before anything is flushed. Flags of 0
  // succeed and do nothing.
  if ((flags & ~PURGE_RXCLEAR) != 0) return ERROR_NOT_SUPPORTED;
  if ((flags & PURGE_RXCLEAR) != 0 && tcflush(fd_, TCIFLUSH) != 0) return Win32ErrorFromErrno(errno);
  return ERROR_SUCCESS;
}

DWORD SerialPort::Failed(int errorNumber) {
  // Kept for LastErrno because the Win32 code is coarser: EIO and ENODEV, for one, give the same
  // code. A success or a closed handle does not reset it.
  lastErrno_ = errorNumber;
  return Win32ErrorFromErrno(errorNumber);
}

DWORD SerialPort::WriteFile(std::span<const BYTE> bytes, DWORD& written) {
  written = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  const Deadline deadline = TotalDeadline(Clock::now(), timeouts_.WriteTotalTimeoutMultiplier, bytes.size(),
                                          timeouts_.WriteTotalTimeoutConstant);
  // One byte per system call once poll has seen room for one: a larger write
  // could block past the deadline when the line has room for fewer.
  while (written < bytes.size()) {
    int errorNumber = 0;
    switch (WaitFor(fd_, POLLOUT, deadline, errorNumber)) {
      case Wait::TimedOut:
        // Running out of time is a success, as on Windows. The caller has to compare `written`
        // with the size to notice it.
        return ERROR_SUCCESS;
      case Wait::Failed:
        return Failed(errorNumber);
      case Wait::Ready:
        break;
    }
    const ssize_t count = write(fd_, &bytes[written], 1);
    if (count > 0) {
      // Only a byte the system took advances the count. EINTR and EAGAIN go round again with the
      // same byte and the same deadline.
      ++written;
    } else if (count < 0 && errno != EINTR && errno != EAGAIN) {
      return Failed(errno);
    }
  }
  return ERROR_SUCCESS;
}

DWORD SerialPort::ReadFile(std::span<BYTE> buffer, DWORD& read) {
  read = 0;
  if (fd_ < 0) return ERROR_INVALID_HANDLE;
  // An empty buffer succeeds at once, without looking at the line.
  if (buffer.empty()) return ERROR_SUCCESS;

  const CommTimeouts& t = timeouts_;
  const auto start = Clock::now();
  const bool intervalOff = t.ReadIntervalTimeout == MAXDWORD;
  // An interval of MAXDWORD selects the special modes only with the totals tested here. With
  // multiplier 0 and constant 100 neither applies: there is no interval limit, and the read ends
  // when the buffer is full or after 100 ms.
  const bool returnAtOnce = intervalOff && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0;
  const bool returnOnFirstByte = intervalOff && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
                                 t.ReadTotalTimeoutConstant > 0 && t.ReadTotalTimeoutConstant < MAXDWORD;

  Deadline total;
  if (returnAtOnce) {
    // A deadline that has already passed makes WaitFor poll once without sleeping, so waiting
    // bytes are still collected.
    total = start;
  } else if (returnOnFirstByte) {
    // The multiplier is MAXDWORD here as a marker, so only the constant counts.
    total = start + std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
  } else {
    total = TotalDeadline(start, t.ReadTotalTimeoutMultiplier, buffer.size(), t.ReadTotalTimeoutConstant);
  }
  const bool useInterval = t.ReadIntervalTimeout != 0 && !intervalOff;
  const auto interval = std::chrono::milliseconds(t.ReadIntervalTimeout);
  Clock::time_point lastByte{};

  while (read < buffer.size()) {
    Deadline deadline = total;
    // The interval runs from the latest arrival, so it cannot end a read that has received
    // nothing. With a total of 120 ms, an interval of 20 ms and a byte at 30 ms, the next wait
    // ends at 50 ms.
    if (read > 0 && useInterval) deadline = Earlier(deadline, lastByte + interval);
    int errorNumber = 0;
    const Wait wait = WaitFor(fd_, POLLIN, deadline, errorNumber);
    // A time-out is a success with however many bytes have come, possibly none.
    if (wait == Wait::TimedOut) break;
    if (wait == Wait::Failed) return Failed(errorNumber);

    // The parameter `read` hides the system call, hence the `::`. One call may bring several
    // bytes, up to the room left in the buffer.
    const ssize_t count = ::read(fd_, &buffer[read], buffer.size() - read);
    if (count > 0) {
      read += static_cast<DWORD>(count);
      lastByte = Clock::now();
      // Both modes are satisfied by the first bytes; going on would wait for a full buffer or the
      // deadline.
      if (returnAtOnce || returnOnFirstByte) break;
    } else if (count == 0) {
      // With VMIN 1 a terminal reads nothing only when it has hung up.
      return Failed(EIO);
    } else if (errno != EINTR && errno != EAGAIN) {
      // Bytes received earlier in the call stay in the buffer and in `read`, although the result
      // is an error.
      return Failed(errno);
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace serial
