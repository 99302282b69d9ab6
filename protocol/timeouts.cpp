#include "protocol/timeouts.h"

namespace veld {

namespace {

// The time-out base: 38400 / baud, the remainder dropped.
DWORD TimeoutBase(unsigned baud) { return baud == 0 ? 0 : 38400u / baud; }

}  // namespace

serial::CommTimeouts OpeningTimeouts(unsigned baud) {
  const DWORD q = TimeoutBase(baud);
  // At 9600 baud q is 4, which gives {19, 6, 5, 6, 15}.
  return {q + 15, q + 2, 5, q + 2, 15};
}

serial::CommTimeouts FirstByteTimeouts(unsigned baud, DWORD waitMs) {
  const DWORD q = TimeoutBase(baud);
  return {MAXDWORD, MAXDWORD, waitMs, q + 2, 15};
}

serial::CommTimeouts RestTimeouts(unsigned baud) {
  const DWORD q = TimeoutBase(baud);
  return {q + 40, q + 2, 5, q + 2, 15};
}

}  // namespace veld
