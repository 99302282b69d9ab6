// The serial time-outs of the three stages of an exchange, from the rate.
#pragma once

#include "platform/serial/serial_port.h"

namespace veld {

serial::CommTimeouts OpeningTimeouts(unsigned baud);
// A read returns as soon as one byte is there, or after 500 ms with none.
serial::CommTimeouts FirstByteTimeouts(unsigned baud);
serial::CommTimeouts RestTimeouts(unsigned baud);

}  // namespace veld
