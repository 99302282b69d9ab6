// veld_com on the wire: reads and writes of every width against the simulated
// module, the retries, the module's and the line's faults, the port's use.
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/com/runtime.h"
#include "protocol/frame.h"
#include "tests/support/test_support.h"
#include "tests/unit/veld_com/veld_com_fixture.h"

namespace veldtest {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(VeldCom, FreshObjectRefusesEveryAccessWithUnknown) {
  unsigned char u8 = 7, code = 7, size = 4;
  unsigned short u16 = 7;
  unsigned int u32 = 7;
  float f = 7.0f;
  unsigned char* bytes = nullptr;
  unsigned char payload[2] = {1, 2};
  EXPECT_EQ(veld->ReadU8(97, &u8, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(u8, 0);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(veld->ReadU16(97, &u16, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(u16, 0);
  EXPECT_EQ(veld->ReadU24(97, &u32, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->ReadU32(97, &u32, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(u32, 0u);
  EXPECT_EQ(veld->ReadFloat(97, &f, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(veld->ReadBytes(97, &size, &bytes, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(size, 0);
  ASSERT_NE(bytes, nullptr);
  CoTaskMemFree(bytes);
  EXPECT_EQ(veld->WriteU8(23, 1, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->WriteU16(23, 1, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->WriteU24(23, 1, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->WriteU32(23, 1, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->WriteFloat(23, 1.0f, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->WriteBytes(23, 2, payload, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(veld->Check(), VELD_E_UNKNOWN);
  // Port set, rate not: still unknown, and nothing reached the module.
  veld->put_port(kSimPort);
  EXPECT_EQ(veld->ReadU8(97, &u8, &code), VELD_E_UNKNOWN);
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(VeldCom, ReadsAndWritesEveryWidth) {
  Configure(*veld);
  unsigned char code = 99;
  unsigned char u8 = 0;
  unsigned short u16 = 0;
  unsigned int u32 = 0;
  float f = 0.0f;

  // Points of each width, read as the module holds them, then written and read back.
  EXPECT_EQ(veld->ReadU16(104, &u16, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(u16, 0x309);
  EXPECT_EQ(veld->ReadU32(103, &u32, &code), S_OK);
  EXPECT_EQ(u32, 0x030901u);

  EXPECT_EQ(veld->WriteU8(110, 0x12, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(veld->ReadU8(110, &u8, &code), S_OK);
  EXPECT_EQ(u8, 0x12);

  EXPECT_EQ(veld->WriteU16(105, 0xBEEF, &code), S_OK);
  EXPECT_EQ(veld->ReadU16(105, &u16, &code), S_OK);
  EXPECT_EQ(u16, 0xBEEF);

  // Only the low 24 bits travel.
  EXPECT_EQ(veld->WriteU24(106, 0xFF123456, &code), S_OK);
  EXPECT_EQ(module.PointValue(106), 0x123456u);
  EXPECT_EQ(veld->ReadU24(106, &u32, &code), S_OK);
  EXPECT_EQ(u32, 0x123456u);

  EXPECT_EQ(veld->WriteFloat(11, 100.0f, &code), S_OK);
  EXPECT_EQ(module.PointFloat(11), 100.0f);
  EXPECT_EQ(veld->ReadFloat(11, &f, &code), S_OK);
  EXPECT_EQ(f, 100.0f);

  unsigned char tag[8] = {'T', 'E', 'P', '-', '0', '0', '4', '2'};
  EXPECT_EQ(veld->WriteBytes(107, sizeof tag, tag, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  unsigned char size = sizeof tag;
  unsigned char* read = nullptr;
  EXPECT_EQ(veld->ReadBytes(107, &size, &read, &code), S_OK);
  ASSERT_EQ(size, sizeof tag);
  EXPECT_EQ(std::memcmp(read, tag, sizeof tag), 0);
  CoTaskMemFree(read);

  // The frames on the wire are the protocol's, one per access.
  const auto log = module.Log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().bytes, (veld::Bytes{0x03, 0x00, 0x68, 0x95}));
  EXPECT_EQ(Requests(), 12u);
}

TEST_F(VeldCom, ByteArraysFollowTheBufferContract) {
  Configure(*veld);
  unsigned char code = 99;
  // Size 0 on entry: the exchange still happens, but no data comes back.
  unsigned char size = 0;
  unsigned char* data = nullptr;
  EXPECT_EQ(veld->ReadBytes(109, &size, &data, &code), S_OK);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(code, veld::VELD_OK);
  ASSERT_NE(data, nullptr);
  CoTaskMemFree(data);
  EXPECT_EQ(Requests(), 1u);

  // Size is no limit: a 24-byte payload asked with 8 comes back whole.
  size = 8;
  EXPECT_EQ(veld->ReadBytes(109, &size, &data, &code), S_OK);
  ASSERT_EQ(size, 24);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 24), "TEP SIMULATED MODULE    ");
  CoTaskMemFree(data);

  // A module error gives the code, size 0 and a buffer to free.
  size = 8;
  EXPECT_EQ(veld->ReadBytes(0x7777, &size, &data, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_POINT_NOT_IMPLEMENTED);
  EXPECT_EQ(size, 0);
  CoTaskMemFree(data);

  // Too long to send: refused, nothing on the wire.
  const auto before = Requests();
  unsigned char big[125] = {};
  EXPECT_EQ(veld->WriteBytes(785, 125, big, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_PAYLOAD_TOO_BIG);
  veld->put_tunnel(0x0102);
  EXPECT_EQ(veld->WriteBytes(785, 124, big, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_TUNNEL_TOO_LONG);
  EXPECT_EQ(Requests(), before);
}

TEST_F(VeldCom, RetriesRepeatTheWholeExchange) {
  struct Case {
    const char* what;
    tepsim::Faults faults;
    unsigned char retries;
    unsigned char code;
    std::uint64_t requests;
  };
  tepsim::Faults silent;
  silent.silent = true;
  tepsim::Faults deviceCode;
  deviceCode.errorCode = veld::VELD_POINT_WRITE_ONLY;
  tepsim::Faults zero;
  zero.firstByteZero = true;
  tepsim::Faults truncated;
  truncated.truncate = true;
  tepsim::Faults corrupt;
  corrupt.corruptEvery = 1;
  const Case cases[] = {
      {"silent module, 3 retries", silent, 3, veld::VELD_NO_DATA, 4},
      {"silent module, no retry", silent, 0, veld::VELD_NO_DATA, 1},
      {"device code 60", deviceCode, 2, veld::VELD_POINT_WRITE_ONLY, 3},
      {"first byte 0", zero, 0, veld::VELD_NO_DATA, 1},
      {"reply cut short", truncated, 1, veld::VELD_LOCAL_PARTIAL_MESSAGE, 2},
      {"bad checksum", corrupt, 0, veld::VELD_LOCAL_CHECKSUM, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetFaults(c.faults);
    Configure(*veld, c.retries);
    const auto before = Requests();
    unsigned char value = 99, code = 0;
    const auto start = Clock::now();
    EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
    const auto took = Clock::now() - start;
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Requests() - before, c.requests);
    // Each pause between attempts is 500 ms.
    EXPECT_GE(took, std::chrono::milliseconds(500 * c.retries));
  }
}

TEST_F(VeldCom, ModuleErrorsOnlyForOnePoint) {
  tepsim::Faults faults;
  faults.errorCode = 0xC0;
  faults.errorPoint = 110;
  SetFaults(faults);
  Configure(*veld);
  unsigned char value = 0, code = 0;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, 0xC0);
  unsigned short u16 = 0;
  EXPECT_EQ(veld->ReadU16(104, &u16, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  // A read of the wrong width is a payload mismatch, value 0.
  unsigned int u32 = 5;
  EXPECT_EQ(veld->ReadU32(104, &u32, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_PAYLOAD_TOO_BIG);
  EXPECT_EQ(u32, 0u);
}

TEST_F(VeldCom, ExclusiveUseKeepsThePortUntilSwitchedOff) {
  Configure(*veld);
  auto other = Create();
  ASSERT_TRUE(other);
  Configure(*other);

  // Not exclusive: the port is free again after every access.
  unsigned char value = 0, code = 0;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(other->Check(), S_OK);

  veld->put_exclusive(1);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(veld->Check(), S_OK);
  EXPECT_EQ(other->Check(), VELD_E_OPEN_PORT);
  EXPECT_EQ(other->ReadU8(110, &value, &code), VELD_E_OPEN_PORT);

  // Setting the same rate again keeps the port; switching exclusive off frees it.
  veld->put_baud(19200);
  EXPECT_EQ(other->Check(), VELD_E_OPEN_PORT);
  veld->put_exclusive(0);
  EXPECT_EQ(other->Check(), S_OK);

  // Another rate or port closes it too.
  veld->put_exclusive(1);
  EXPECT_EQ(veld->Check(), S_OK);
  veld->put_baud(9600);
  EXPECT_EQ(other->Check(), S_OK);
  EXPECT_EQ(veld->Check(), S_OK);
  veld->put_port(kSimPort + 1);
  EXPECT_EQ(other->Check(), S_OK);
}

TEST_F(VeldCom, MissingAndBusyPortsHaveTheirOwnFailures) {
  Configure(*veld);
  unsigned char value = 9, code = 9;
  MapComPort(9, (dir.Path() / "no-such-device").string());
  veld->put_port(9);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), VELD_E_NO_PORT);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(code, veld::VELD_OK);
  veld->put_port(240);  // /dev/ttyS239 is on no machine
  EXPECT_EQ(veld->Check(), VELD_E_NO_PORT);

  // Another process holds the module's port.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    serial::SerialPort held;
    const char answer = held.Open(kSimPort) == ERROR_SUCCESS ? 'y' : 'n';
    (void)!write(ready[1], &answer, 1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  veld->put_port(kSimPort);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), VELD_E_OPEN_PORT);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
}

// The mappings are read at every open: a hive damaged meanwhile fails with
// the registry's own code, and one mended by hand is used again.
TEST_F(VeldCom, DamagedPortMappingsFailWithTheRegistrysCodeUntilMended) {
  Configure(*veld);
  const auto file = reg::Store().HiveFile(reg::Hive::LocalMachine);
  std::ostringstream mapped;
  mapped << std::ifstream(file).rdbuf();
  std::ofstream(file, std::ios::app) << "[HARDWARE\\DEVICEMAP\n";
  unsigned char value = 9, code = 9;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), VELD_E_REGISTRY);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(veld->Check(), VELD_E_REGISTRY);
  std::ofstream(file, std::ios::trunc) << mapped.str();
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
}

TEST_F(VeldCom, TunnelledRequestsTravelInsideWritesToTheTunnelPoint) {
  Configure(*veld);
  veld->put_tunnel(kTunnelPoint);
  unsigned char value = 0, code = 99;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(value, 0x21);
  EXPECT_EQ(module.Log().front().bytes, (veld::Bytes{0x87, 0x7F, 0x00, 0x03, 0x00, 0x6E, 0x8F, 0xFA}));

  unsigned short u16 = 0;
  EXPECT_EQ(veld->WriteU16(105, 0x0203, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(veld->ReadU16(105, &u16, &code), S_OK);
  EXPECT_EQ(u16, 0x0203);

  // Only the inner frame is checked: a bad outer checksum still succeeds.
  tepsim::Faults faults;
  faults.corruptEvery = 1;
  SetFaults(faults);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(value, 0x21);

  // The inner module's own codes come through unchanged, those above 128 too.
  faults = {};
  faults.errorCode = 0xC0;
  faults.errorPoint = 110;
  SetFaults(faults);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, 0xC0);
  EXPECT_EQ(value, 0);
  faults.errorCode = veld::VELD_POINT_WRITE_ONLY;
  SetFaults(faults);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_POINT_WRITE_ONLY);

  // A point that is no tunnel answers with an error reply, which holds no
  // inner frame.
  SetFaults({});
  veld->put_tunnel(0x7E00);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_TUNNEL_PARTIAL_MESSAGE);
}

// A module that answers each request 560 ms late, past the response delay
// and the first byte's wait: its answer reaches the port while a later
// request waits for its own. Two points of one width, read in turn, then
// again once the module answers at once.
struct LateCase {
  const char* what;
  unsigned char retries;
  unsigned short tunnel;
};

void PrintTo(const LateCase& c, std::ostream* out) { *out << c.what; }

class LateModule : public VeldCom, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateModule, EveryReadGivesItsOwnPointsValue) {
  constexpr unsigned short kDeviceType = 97, kStatus = 26;
  constexpr unsigned short kDeviceTypeValue = 29, kStatusValue = 0x1234;
  module.SetPointValue(kStatus, kStatusValue);
  Configure(*veld, GetParam().retries);
  veld->put_tunnel(GetParam().tunnel);
  tepsim::Faults late;
  late.delayMs = 560;
  SetFaults(late);

  const auto read = [this](unsigned short point) {
    unsigned short value = 0;
    unsigned char code = 99;
    EXPECT_EQ(veld->ReadU16(point, &value, &code), S_OK);
    return std::pair(code, value);
  };
  const std::pair<unsigned short, unsigned short> points[] = {{kDeviceType, kDeviceTypeValue},
                                                              {kStatus, kStatusValue}};
  for (const auto& [point, value] : points) {
    SCOPED_TRACE(point);
    const auto [code, got] = read(point);
    if (code == veld::VELD_OK) {
      EXPECT_EQ(got, value);
    } else {
      EXPECT_EQ(code, veld::VELD_NO_DATA);
    }
  }
  // The late answers still on their way come first and are passed over.
  SetFaults({});
  for (const auto& [point, value] : points) {
    SCOPED_TRACE(point);
    EXPECT_EQ(read(point), std::pair(veld::VELD_OK, value));
  }
}

INSTANTIATE_TEST_SUITE_P(VeldCom, LateModule,
                         ::testing::Values(LateCase{"NoRetry", 0, 0}, LateCase{"OneRetry", 1, 0},
                                           LateCase{"Tunnel", 0, kTunnelPoint}),
                         [](const ::testing::TestParamInfo<LateCase>& c) { return std::string(c.param.what); });

// An answer that came after its exchange gave up waits in the port's input
// (exclusive use keeps the port open); the next request does not take it,
// even when it names the same point.
TEST_F(VeldCom, AnswerArrivedAfterItsExchangeIsNotTakenByTheNext) {
  Configure(*veld);
  veld->put_exclusive(1);
  module.SetPointValue(26, 0x1234);
  tepsim::Faults late;
  late.delayMs = 560;
  SetFaults(late);
  unsigned short value = 0;
  unsigned char code = 99;
  EXPECT_EQ(veld->ReadU16(26, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_NO_DATA);
  // Once written the late answer is in the port's input, ahead of the next request.
  const auto written = [this] { return module.GetCounters().repliesWritten; };
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (written() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(written(), 1u);

  module.SetPointValue(26, 0x0042);
  SetFaults({});
  EXPECT_EQ(veld->ReadU16(26, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(value, 0x0042);
}

// A module on a pseudo-terminal of its own that, once asked, sends an answer
// for another point every 100 ms, as a line full of late answers would, until
// it has sent kFrames or goes.
class StreamingModule {
 public:
  static constexpr int kFrames = 30;

  explicit StreamingModule(veld::VeldFrame frame) : frame_(std::move(frame)) {
    testsupport::PseudoTerminalMaster terminal = testsupport::OpenPseudoTerminal();
    master_ = terminal.fd;
    slavePath_ = std::move(terminal.slavePath);
    // Held open so that the master sees no hang-up before the port is opened.
    keeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (keeper_ < 0) throw std::runtime_error("cannot open " + slavePath_);
    thread_ = std::thread([this] { Run(); });
  }
  ~StreamingModule() {
    stopping_ = true;
    thread_.join();
    close(keeper_);
    close(master_);
  }
  StreamingModule(const StreamingModule&) = delete;
  StreamingModule& operator=(const StreamingModule&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int Sent() const { return sent_; }

 private:
  void Run() {
    pollfd request{master_, POLLIN, 0};
    while (poll(&request, 1, 10) <= 0) {
      if (stopping_) return;
    }
    while (!stopping_ && sent_ < kFrames) {
      if (write(master_, frame_.data(), frame_.size()) != static_cast<ssize_t>(frame_.size())) return;
      ++sent_;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  veld::VeldFrame frame_;
  int master_ = -1;
  int keeper_ = -1;
  std::string slavePath_;
  std::atomic<int> sent_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Answers that keep coming for another point do not stretch an access: it
// ends without data once the first byte's wait is over, while they still
// come (about six of them by then; a wait begun afresh after each would last
// as long as the stream).
TEST_F(VeldCom, AStreamOfOtherPointsAnswersEndsTheAccessWithinTheFirstBytesWait) {
  const std::uint8_t deviceType[] = {0x00, 0x1D};
  StreamingModule peer(veld::BuildFrame(97, false, deviceType));
  constexpr unsigned char kPeerPort = 5;
  MapComPort(kPeerPort, peer.SlavePath());
  Configure(*veld);
  veld->put_port(kPeerPort);
  unsigned char value = 9, code = 0;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  const int sent = peer.Sent();
  EXPECT_EQ(code, veld::VELD_NO_DATA);
  EXPECT_EQ(value, 0);
  EXPECT_GE(sent, 2);
  EXPECT_LT(sent, StreamingModule::kFrames / 2);
}

struct TickCount {
  int ticks = 0;
};

gboolean CountTick(gpointer data) {
  ++static_cast<TickCount*>(data)->ticks;
  return G_SOURCE_CONTINUE;
}

TEST_F(VeldCom, CallersTimersRunWhileAnExchangeWaits) {
  Configure(*veld);
  veld->put_responseDelay(150);
  TickCount count;
  const guint id = g_timeout_add(10, CountTick, &count);
  unsigned char value = 0, code = 0;
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  g_source_remove(id);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_GE(count.ticks, 3);
}

struct ServerKiller {
  std::unique_ptr<tepsim::PtyServer>* server;
};

gboolean KillServer(gpointer data) {
  static_cast<ServerKiller*>(data)->server->reset();
  return G_SOURCE_REMOVE;
}

TEST_F(VeldCom, LineGoneInTheMiddleFailsWithItsErrorAndRecovers) {
  Configure(*veld);
  veld->put_responseDelay(200);
  // The module's side of the line goes away during the response delay.
  ServerKiller killer{&server};
  g_timeout_add(30, KillServer, &killer);
  unsigned char value = 9, code = 9;
  const auto start = Clock::now();
  const HRESULT hr = veld->ReadU8(110, &value, &code);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(FAILED(hr));
  EXPECT_TRUE(IsVeldWin32Error(hr)) << std::hex << hr;
  EXPECT_EQ(VeldWin32ErrorCode(hr), static_cast<DWORD>(EIO));
  EXPECT_EQ(value, 0);
  ASSERT_FALSE(server);

  // While the line is gone the port is missing; once it is back, all is well.
  veld->put_responseDelay(20);
  EXPECT_EQ(veld->ReadU8(110, &value, &code), VELD_E_NO_PORT);
  StartModule();
  EXPECT_EQ(veld->ReadU8(110, &value, &code), S_OK);
  EXPECT_EQ(code, veld::VELD_OK);
  EXPECT_EQ(value, 0x21);
}

}  // namespace
}  // namespace veldtest
