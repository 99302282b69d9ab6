// The simulator under the real serial layer, which opens and closes the port
// for every exchange and holds it exclusively (flock, TIOCEXCL) meanwhile.
#include <gtest/gtest.h>

#include "platform/serial/serial_port.h"
#include "tests/support/test_support.h"
#include "tests/unit/sim/host_port.h"
#include "tools/tep-sim/com_mapping.h"
#include "tools/tep-sim/pty_server.h"

namespace {

using namespace simtest;
using serial::CommTimeouts;
using serial::SerialPort;

constexpr unsigned kCom = 5;

// One exchange the way the protocol runs it at 19200 baud.
veld::Bytes Transact(SerialPort& port, const veld::Bytes& request) {
  serial::Dcb dcb;
  EXPECT_EQ(port.GetCommState(dcb), ERROR_SUCCESS);
  dcb.BaudRate = 19200;
  dcb.ByteSize = 8;
  dcb.Parity = serial::NOPARITY;
  dcb.StopBits = serial::ONESTOPBIT;
  dcb.fBinary = 1;
  dcb.fDtrControl = serial::DTR_CONTROL_DISABLE;
  dcb.fRtsControl = serial::RTS_CONTROL_ENABLE;
  EXPECT_EQ(port.SetCommState(dcb), ERROR_SUCCESS);
  EXPECT_EQ(port.SetCommMask(serial::EV_TXEMPTY), ERROR_SUCCESS);
  for (std::uint8_t byte : request) {
    DWORD written = 0;
    EXPECT_EQ(port.WriteFile(std::span(&byte, 1), written), ERROR_SUCCESS);
  }
  DWORD events = 0;
  port.WaitCommEvent(events);

  // The two MAXDWORD values make the read return with the first byte to arrive and give up after
  // 500 ms, in which case got is 0.
  EXPECT_EQ(port.SetCommTimeouts({MAXDWORD, MAXDWORD, 500, 4, 15}), ERROR_SUCCESS);
  veld::Bytes reply(1);
  DWORD got = 0;
  EXPECT_EQ(port.ReadFile(reply, got), ERROR_SUCCESS);
  if (got == 0) return {};
  // The first byte gives the length of the rest: for a read of point 97 it is 5, so the reply has
  // 6 bytes.
  reply.resize((reply[0] & veld::kLenMask) + 1u);
  // For the 5 bytes left of that reply the total limit is 5 * 4 + 5 = 25 ms.
  EXPECT_EQ(port.SetCommTimeouts({42, 4, 5, 4, 15}), ERROR_SUCCESS);
  EXPECT_EQ(port.ReadFile(std::span(reply).subspan(1), got), ERROR_SUCCESS);
  // Cut to what arrived, so a short reply stays short and fails the comparison instead of being
  // padded with zeros.
  reply.resize(1 + got);
  return reply;
}

TEST(SimWithSerialLayer, AnswersEveryExchangeAcrossOpensAndLeavesExclusivityToTheHost) {
  testsupport::ScopedRegistryDir registry;
  tepsim::SimModule module;
  tepsim::PtyServer server(module);
  server.Start();
  tepsim::ComMapping mapping(kCom, server.SlavePath());
  EXPECT_EQ(serial::ComPortPath(kCom), server.SlavePath());

  for (int i = 0; i < 3; ++i) {
    // Lives for one round, so the port is closed before the next open; a port still held would
    // answer that open with ERROR_ACCESS_DENIED, as it does for the second one below.
    SerialPort port;
    ASSERT_EQ(port.Open(kCom), ERROR_SUCCESS) << i;
    EXPECT_EQ(Transact(port, ReadRequest(97)), ValueReply(97, {0x00, 0x1D})) << i;
    EXPECT_EQ(Transact(port, WriteRequest(1281, {static_cast<std::uint8_t>(i)})), WriteReply(1281)) << i;
    SerialPort second;
    EXPECT_EQ(second.Open(kCom), ERROR_ACCESS_DENIED) << "the host holds the port, not the simulator";
  }
  EXPECT_EQ(module.PointValue(1281), 2u);
}

}  // namespace
