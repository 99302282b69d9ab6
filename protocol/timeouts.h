// The serial time-outs of the three stages of an exchange, from the rate.
#pragma once

#include "platform/serial/serial_port.h"

namespace veld {

serial::CommTimeouts OpeningTimeouts(unsigned baud);
// The longest wait for a response's first byte.
inline constexpr DWORD kFirstByteWaitMs = 500;
// A read returns as soon as one byte is there, or after `waitMs` with none.
serial::CommTimeouts FirstByteTimeouts(unsigned baud, DWORD waitMs = kFirstByteWaitMs);
serial::CommTimeouts RestTimeouts(unsigned baud);

}  // namespace veld
