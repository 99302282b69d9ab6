// The serial port as the Windows communications API presents it, on termios.
// Every call returns ERROR_SUCCESS or the Win32 error code that the same call
// would leave in GetLastError on Windows.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/com/types.h"

namespace serial {

// Where COM ports are mapped to device paths: the string value "COMn" of this
// key under HKEY_LOCAL_MACHINE names the device of COM n.
inline constexpr std::string_view kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

// The device path of COM n: its registry mapping when there is one, else
// /dev/ttyS(n-1). Empty for COM 0, which does not exist. Throws
// reg::RegistryError when the registry cannot be read.
std::string ComPortPath(unsigned comNumber);

// The Win32 error of a failed open, flock or exclusive-mode request.
DWORD OpenErrorFromErrno(int error);

inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;

inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

inline constexpr DWORD DTR_CONTROL_DISABLE = 0;
inline constexpr DWORD DTR_CONTROL_ENABLE = 1;
inline constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;

inline constexpr DWORD RTS_CONTROL_DISABLE = 0;
inline constexpr DWORD RTS_CONTROL_ENABLE = 1;
inline constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
inline constexpr DWORD RTS_CONTROL_TOGGLE = 3;

// EscapeCommFunction.
inline constexpr DWORD SETRTS = 3;
inline constexpr DWORD CLRRTS = 4;
inline constexpr DWORD SETDTR = 5;
inline constexpr DWORD CLRDTR = 6;

// The one event this port can wait for: the transmit buffer has drained.
inline constexpr DWORD EV_TXEMPTY = 0x0004;

// PurgeComm: what has arrived and not been read.
inline constexpr DWORD PURGE_RXCLEAR = 0x0008;

// The device control block, with the members the protocol sets. A DCB of
// zeros with the wanted members filled in is what SetCommState expects.
struct Dcb {
  DWORD BaudRate = 0;
  BYTE ByteSize = 0;
  BYTE Parity = 0;
  BYTE StopBits = 0;
  DWORD fBinary = 0;
  DWORD fParity = 0;
  DWORD fOutxCtsFlow = 0;
  DWORD fOutxDsrFlow = 0;
  DWORD fDtrControl = 0;
  DWORD fDsrSensitivity = 0;
  DWORD fTXContinueOnXoff = 0;
  DWORD fOutX = 0;
  DWORD fInX = 0;
  DWORD fErrorChar = 0;
  DWORD fNull = 0;
  DWORD fRtsControl = 0;
  DWORD fAbortOnError = 0;
};

// Read and write time-outs in milliseconds, with the meaning Windows gives
// them. Reads: the total deadline is multiplier x requested bytes + constant
// (none when both are 0); the interval is the longest gap allowed after the
// first byte has arrived (none when 0). Interval MAXDWORD with both totals 0
// returns at once with what is there; interval and multiplier MAXDWORD with a
// constant N (0 < N < MAXDWORD) return as soon as at least one byte is there,
// or with none after N ms. Writes: the total deadline alone, the same way.
struct CommTimeouts {
  DWORD ReadIntervalTimeout = 0;
  DWORD ReadTotalTimeoutMultiplier = 0;
  DWORD ReadTotalTimeoutConstant = 0;
  DWORD WriteTotalTimeoutMultiplier = 0;
  DWORD WriteTotalTimeoutConstant = 0;

  bool operator==(const CommTimeouts&) const = default;
};

// An open serial port, opened for exclusive use; closed with the object.
// A port on a closed object answers every call with ERROR_INVALID_HANDLE.
class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device of COM n (closing any port held before). A missing
  // device gives ERROR_FILE_NOT_FOUND, a port in use ERROR_ACCESS_DENIED, a
  // registry whose mappings cannot be read ERROR_BADDB.
  // The port starts in binary mode with the time-outs all 0.
  DWORD Open(unsigned comNumber);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  DWORD GetCommState(Dcb& dcb) const;
  // Raw mode with the DCB's rate, framing and flow control. A rate the line
  // cannot run at, and settings termios has no counterpart for, are refused
  // and leave the line as it was.
  DWORD SetCommState(const Dcb& dcb);

  DWORD GetCommTimeouts(CommTimeouts& timeouts) const;
  DWORD SetCommTimeouts(const CommTimeouts& timeouts);

  // SETRTS, CLRRTS, SETDTR, CLRDTR. A line without modem control lines
  // (a pseudo-terminal) accepts them and does nothing.
  DWORD EscapeCommFunction(DWORD function);

  DWORD GetCommMask(DWORD& mask) const;
  DWORD SetCommMask(DWORD mask);
  // With EV_TXEMPTY in the mask: returns once every byte written has left.
  DWORD WaitCommEvent(DWORD& events);

  // PURGE_RXCLEAR throws away what has arrived and not been read.
  DWORD PurgeComm(DWORD flags);

  // Writes the bytes in order until all are written or the write deadline
  // passes; `written` says how many went.
  DWORD WriteFile(std::span<const BYTE> bytes, DWORD& written);
  // Reads up to buffer.size() bytes within the read time-outs; `read` says
  // how many came. A line whose other side has gone gives an error.
  DWORD ReadFile(std::span<BYTE> buffer, DWORD& read);

  // The system's error number (errno) behind the last failed ReadFile or
  // WriteFile; a line that has hung up gives EIO.
  int LastErrno() const { return lastErrno_; }

 private:
  DWORD Failed(int errorNumber);

  int fd_ = -1;
  int lastErrno_ = 0;
  CommTimeouts timeouts_;
  DWORD eventMask_ = 0;
  // The DCB members termios does not hold, as last set.
  DWORD dtrControl_ = DTR_CONTROL_ENABLE;
  DWORD rtsControl_ = RTS_CONTROL_ENABLE;
  DWORD txContinueOnXoff_ = 0;
  DWORD errorChar_ = 0;
  DWORD abortOnError_ = 0;
};

}  // namespace serial
