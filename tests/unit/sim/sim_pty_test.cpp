// The simulator through a real pseudo-terminal, with raw frames as a host
// sends them.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/unit/sim/host_port.h"
#include "tools/tep-sim/pty_server.h"
#include "tools/tep-sim/sim_module.h"

namespace {

using namespace simtest;
using tepsim::Direction;
using tepsim::Faults;

// "2025-03-04 05:06:07.089 " at the start of the line.
bool HasTimeStamp(const std::string& line) {
  // A '0' in the shape stands for any digit; every other character must match as it is, the
  // closing space included. "2025-3-04 ..." fails at index 6, where a digit is due and '-' stands.
  // Text after the stamp is not looked at.
  const std::string_view shape = "0000-00-00 00:00:00.000 ";
  if (line.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = line[i] >= '0' && line[i] <= '9';
    if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
  }
  return true;
}

// Runs a simulated module behind a pseudo-terminal server and talks to it as a host through the
// slave path. server_ is declared last and so destroyed first, while the module it was built on
// and the clock that module reads still exist.
class SimOnPty : public ::testing::Test {
 protected:
  // May be called again within a test to begin anew with another configuration: faults, counters,
  // log and point values belong to the module and go with it.
  void Start(tepsim::ModuleConfig config = {}, std::chrono::milliseconds frameGap = 50ms) {
    // The old server goes before the module is replaced; otherwise it would go on serving an
    // object already destroyed.
    server_.reset();
    // The module takes its time from now_, not from the system clock. The value is atomic because
    // the module may read it while the test's own thread goes on.
    module_ = std::make_unique<tepsim::SimModule>(config, [this] { return now_.load(); });
    server_ = std::make_unique<tepsim::PtyServer>(*module_, tepsim::ServerOptions{std::nullopt, frameGap});
    server_->Start();
  }
  void SetUp() override { Start(); }

  veld::Bytes Send(const veld::Bytes& request) { return Exchange(server_->SlavePath(), request); }
  veld::Bytes Read(std::uint16_t point) { return Send(ReadRequest(point)); }
  veld::Bytes Write(std::uint16_t point, const veld::Bytes& data) { return Send(WriteRequest(point, data)); }

  std::atomic<double> now_{0.0};
  std::unique_ptr<tepsim::SimModule> module_;
  std::unique_ptr<tepsim::PtyServer> server_;
};

TEST_F(SimOnPty, ReadsAnswerWithThePointsValueBigEndian) {
  Start({.firmware = 0x0312, .model = 0x12, .status = 0x8004, .deviceType = 255});
  const struct {
    std::uint16_t point;
    veld::Bytes value;
  } cases[] = {
      {97, {0x00, 0xFF}},                                    // device type, U16
      {104, {0x03, 0x12}},                                   // software revision
      {103, {0x00, 0x03, 0x12, 0x01}},                       // major, minor, build 1
      {110, {0x12}},                                         // model byte
      {26, {0x80, 0x04}},                                    // status word
      {106, {0x01, 0x23, 0x45}},                             // device ID, U24
      {12, FloatBytes(100.0f)},                              // PV full
      {1301, {0x26, 0x06, 0x00, 0x12, 0x34, 0x05, 0x18}},  // HART identity, 7 bytes
      {1794, {'C', 'S', 'T', 'M', '1'}},                   // custom label 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.point), ValueReply(c.point, c.value)) << "point " << c.point;
  }
  const veld::Bytes model = Read(109);
  // LEN does not count itself: 2 bytes of point number, 24 of text and 1 of checksum make 27, so
  // the whole frame has 28.
  ASSERT_EQ(model.size(), 28u);  // LEN 27: header and 24 characters
  EXPECT_EQ(model[0], 27);
}

TEST_F(SimOnPty, WritesAnswerLen3WithoutDataAndTheValueReadsBack) {
  const struct {
    std::uint16_t point;
    veld::Bytes value;
  } cases[] = {
      {1281, {0x05}},
      {11, FloatBytes(-12.5f)},
      {105, {0x02, 0x05}},
      {106, {0xAB, 0xCD, 0xEF}},
      {107, {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' '}},
      {1032, {1, 2, 3, 4, 5, 6}},
      {1542, FloatBytes(3.25f)},
  };
  for (const auto& c : cases) {
    const veld::Bytes reply = Write(c.point, c.value);
    EXPECT_EQ(reply, WriteReply(c.point)) << "point " << c.point;
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(reply[0], 0x03) << "a write reply is never taken for the device error reply";
    EXPECT_EQ(veld::CheckFrame(reply), veld::VELD_OK);
    EXPECT_EQ(Read(c.point), ValueReply(c.point, c.value)) << "point " << c.point;
  }
  // A U8 write's reply would be 84 ... if the write flag were echoed.
  EXPECT_EQ(Write(23, {0x01}), (veld::Bytes{0x03, 0x00, 0x17, 0xE6}));
  // The write to point 23 just above left its value here. Its reply also shows the checksum rule:
  // 0x03 + 0x00 + 0x17 + 0xE6 = 0x100, so the bytes of a frame add up to 0 modulo 256.
  EXPECT_EQ(module_->CommandRegister(), 1);
}

TEST_F(SimOnPty, RefusalsAnswerTheDeviceErrorReplyAndChangeNothing) {
  veld::Bytes badChecksum = WriteRequest(1281, {0x07});
  badChecksum.back() ^= 0x5A;
  const struct {
    const char* what;
    veld::Bytes request;
    // The point number the error reply repeats. It is 0 for the frame {0x01, 0xFF}, which is too
    // short to name a point; its bytes add up to 0x100, so its length gets it refused, not its
    // checksum.
    std::uint16_t echoedPoint;
    std::uint8_t code;
  } cases[] = {
      {"unknown point", ReadRequest(9999), 9999, veld::VELD_POINT_NOT_IMPLEMENTED},
      {"unused fix current of output 2", WriteRequest(522, FloatBytes(1.0f)), 522, veld::VELD_POINT_NOT_IMPLEMENTED},
      {"write to read-only", WriteRequest(104, {0x01, 0x00}), 104, veld::VELD_POINT_READ_ONLY},
      {"read of write-only", ReadRequest(23), 23, veld::VELD_POINT_WRITE_ONLY},
      {"write of the wrong width", WriteRequest(1281, {0x07, 0x00}), 1281, veld::VELD_INVALID_DATA_FIELD},
      {"read carrying data", veld::BuildFrame(1281, false, veld::Bytes{0x07}), 1281, veld::VELD_INVALID_DATA_FIELD},
      {"bad checksum", badChecksum, 1281, veld::VELD_CHECKSUM_ERROR},
      {"LEN below 3", {0x01, 0xFF}, 0, veld::VELD_PARTIAL_MESSAGE},
      {"undefined command", WriteRequest(23, {0x77}), 23, veld::VELD_INVALID_DATA_FIELD},
      {"curve row beyond 127", WriteRequest(24, {128}), 24, veld::VELD_PARAMETER_TOO_LARGE},
      {"curve count beyond 128", WriteRequest(21, {129}), 21, veld::VELD_PARAMETER_TOO_LARGE},
      {"DAC bytes that are no frame", WriteRequest(785, veld::Bytes(8, 0x11)), 785, veld::VELD_INVALID_DATA_FIELD},
  };
  for (const auto& c : cases) {
    const veld::Bytes reply = Send(c.request);
    EXPECT_EQ(reply, ErrorReply(c.echoedPoint, c.code)) << c.what;
    EXPECT_EQ(veld::CheckFrame(reply), c.code) << c.what;
  }
  // These are the values the module started with. Points 1281, 104 and 21 and the command register
  // were each the target of a refused write above, so a value let through would show here.
  EXPECT_EQ(module_->PointValue(1281), 0u);
  EXPECT_EQ(module_->PointValue(104), 0x309u);
  EXPECT_EQ(module_->PointValue(21), 2u);
  EXPECT_EQ(module_->CommandRegister(), 0);
  // One module serves the whole table, so its counter ends at the number of cases, 12.
  EXPECT_EQ(module_->GetCounters().errorReplies, std::size(cases));
  EXPECT_EQ(module_->GetCounters().writes, 0u);
}

TEST_F(SimOnPty, FirmwareGatesHideThePointsOfLaterRevisions) {
  // Sorted by the revision that brings each point in, so that one number tells which exist: the
  // first 4 from 0x200, the next 3 from 0x300 and point 103 from 0x309. A new point has to go in
  // at its place in this order. Point 1311 is the fourth, hence the condition present >= 4 in the
  // write check.
  const std::uint16_t gated[] = {1032, 1048, 1310, 1311, 1541, 1542, 1543, 103};
  const struct {
    std::uint16_t firmware;
    std::size_t present;  // how many of `gated` exist, from the start
  } cases[] = {{0x1FF, 0}, {0x200, 4}, {0x2FF, 4}, {0x300, 7}, {0x308, 7}, {0x309, 8}, {0xFFFF, 8}};
  for (const auto& c : cases) {
    Start({.firmware = c.firmware});
    EXPECT_EQ(Read(104), ValueReply(104, veld::EncodeValue(c.firmware, 2)));
    for (std::size_t i = 0; i < std::size(gated); ++i) {
      const veld::Bytes reply = Read(gated[i]);
      if (i < c.present) {
        EXPECT_EQ(veld::CheckFrame(reply), veld::VELD_OK) << std::hex << c.firmware << " point " << std::dec << gated[i];
      } else {
        EXPECT_EQ(reply, ErrorReply(gated[i], veld::VELD_POINT_NOT_IMPLEMENTED))
            << std::hex << c.firmware << " point " << std::dec << gated[i];
      }
    }
    // Writes are gated alike.
    EXPECT_EQ(veld::CheckFrame(Write(1311, {9})), c.present >= 4 ? veld::VELD_OK : veld::VELD_POINT_NOT_IMPLEMENTED);
  }
}

TEST_F(SimOnPty, CurveRowsAreStoredThrough24AndFetchedThrough25) {
  const tepsim::CurveRow rows[] = {{-5.0f, 1.0f}, {10.0f, 250.5f}, {99999.0f, -99999.0f}};
  EXPECT_EQ(Write(23, {1}), WriteReply(23));
  // Points 19 and 20 hold the staged x and y; writing n to point 24 copies the pair into row n.
  // The row number must therefore come after both values.
  for (std::uint8_t n = 0; n < 3; ++n) {
    EXPECT_EQ(Write(19, FloatBytes(rows[n].x)), WriteReply(19));
    EXPECT_EQ(Write(20, FloatBytes(rows[n].y)), WriteReply(20));
    EXPECT_EQ(Write(24, {n}), WriteReply(24));
  }
  EXPECT_EQ(Write(21, {3}), WriteReply(21));
  // The staging points still hold row 2 when this loop begins, so it is the fetches of rows 0 and
  // 1 that show point 25 replacing what was staged.
  for (std::uint8_t n : {2, 0, 1}) {
    EXPECT_EQ(Write(25, {n}), WriteReply(25));
    EXPECT_EQ(Read(19), ValueReply(19, FloatBytes(rows[n].x))) << "row " << int{n};
    EXPECT_EQ(Read(20), ValueReply(20, FloatBytes(rows[n].y))) << "row " << int{n};
    EXPECT_EQ(module_->GetCurveRow(n).x, rows[n].x);
  }
  // Staged values alone store nothing: row 3 keeps its value until 24 names it.
  Write(19, FloatBytes(7.0f));
  EXPECT_EQ(module_->GetCurveRow(3).x, 0.0f);
  EXPECT_EQ(Read(21), ValueReply(21, {3}));
}

TEST_F(SimOnPty, FaultsShapeTheReplies) {
  // The full reply is 05 00 61 00 1D 7D. The corrupted one ends in 7E with everything else intact,
  // and the truncated one lacks that last byte.
  const veld::Bytes normal = ValueReply(97, {0x00, 0x1D});
  veld::Bytes corrupted = normal;
  corrupted.back() = static_cast<std::uint8_t>(corrupted.back() + 1);
  const veld::Bytes truncated(normal.begin(), normal.end() - 1);
  const struct {
    const char* what;
    Faults faults;
    std::vector<veld::Bytes> replies;  // to reads of point 97, in turn
  } cases[] = {
      {"none", {}, {normal}},
      {"silent", {.silent = true}, {{}}},
      {"error code", {.errorCode = 60}, {ErrorReply(97, 60), ErrorReply(97, 60)}},
      {"error code 0", {.errorCode = 0}, {ErrorReply(97, 0)}},
      {"error code for another point", {.errorCode = 60, .errorPoint = 104}, {normal}},
      {"error code for this point", {.errorCode = 21, .errorPoint = 97}, {ErrorReply(97, 21)}},
      {"error code for two requests",
       {.errorCode = 60, .errorCount = 2},
       {ErrorReply(97, 60), ErrorReply(97, 60), normal, normal}},
      {"corrupt every 2nd", {.corruptEvery = 2}, {normal, corrupted, normal, corrupted}},
      {"corrupt every one", {.corruptEvery = 1}, {corrupted, corrupted}},
      {"first byte zero", {.firstByteZero = true}, {{0x00}, {0x00}}},
      {"truncate", {.truncate = true}, {truncated}},
  };
  for (const auto& c : cases) {
    // Error counts and the corruption rhythm run over several replies, so each case starts on a
    // fresh module. With corruptEvery = 2, replies 1 and 3 are intact and 2 and 4 are corrupted.
    Start();
    module_->SetFaults(c.faults);
    for (std::size_t i = 0; i < c.replies.size(); ++i) {
      // Silence can be shown only by waiting out the limit, so the silent case gets a short one
      // and the others a generous one.
      const veld::Bytes reply = Exchange(server_->SlavePath(), ReadRequest(97), c.faults.silent ? 300ms : 2000ms);
      EXPECT_EQ(reply, c.replies[i]) << c.what << ", reply " << i;
    }
  }
  // The corrupted reply is one a host must refuse.
  EXPECT_EQ(veld::CheckFrame(corrupted), veld::VELD_LOCAL_CHECKSUM);
}

TEST_F(SimOnPty, DelayAndBaudAddToTheAnswerTime) {
  const struct {
    Faults faults;
    std::chrono::milliseconds atLeast;
  } cases[] = {
      {{.delayMs = 250}, 250ms},
      // 4 bytes in, 6 out, 10 bits each at 1200 baud: 83 ms.
      {{.baud = 1200}, 83ms},
  };
  for (const auto& c : cases) {
    module_->SetFaults(c.faults);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Read(97), ValueReply(97, {0x00, 0x1D}));
    EXPECT_GE(std::chrono::steady_clock::now() - start, c.atLeast);
  }
}

TEST_F(SimOnPty, LogsEveryFrameAndDropsAPartialFrameAfterSilence) {
  testsupport::TempDir dir;
  const auto logFile = dir.Path() / "frames.log";
  module_->SetLogFile(logFile);
  Read(110);
  Write(1281, {0x03});
  {
    // Half a frame, then silence beyond the gap; the host has gone.
    HostPort port(server_->SlavePath());
    port.Write(std::vector<std::uint8_t>{0x03, 0x00});
    // Four times the 50 ms gap set by SetUp's Start, so the half frame is dropped before the next
    // one begins. Without the pause the bytes that follow would be taken for its remainder.
    std::this_thread::sleep_for(200ms);
    // The line is in step again for the next frame.
    port.Write(ReadRequest(110));
    EXPECT_EQ(port.Read(5, 2000ms), ValueReply(110, {0x21}));
  }
  const std::vector<std::pair<Direction, veld::Bytes>> expected = {
      {Direction::In, ReadRequest(110)},          {Direction::Out, ValueReply(110, {0x21})},
      {Direction::In, WriteRequest(1281, {0x03})}, {Direction::Out, WriteReply(1281)},
      {Direction::InDropped, {0x03, 0x00}},       {Direction::In, ReadRequest(110)},
      {Direction::Out, ValueReply(110, {0x21})},
  };
  const auto log = module_->Log();
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].direction, expected[i].first) << i;
    EXPECT_EQ(log[i].bytes, expected[i].second) << i;
  }
  EXPECT_EQ(module_->GetCounters().droppedPartials, 1u);

  std::ifstream in(logFile);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), expected.size());
  for (const auto& line : lines) EXPECT_TRUE(HasTimeStamp(line)) << line;
  // The spaces matter: "in-dropped" does not contain " in ".
  EXPECT_NE(lines[0].find(" in "), std::string::npos);
  // The frame closes the line in hex: LEN 3, point 0x006E = 110, and checksum 0x8F, as 0x03 + 0x6E
  // + 0x8F = 0x100.
  EXPECT_TRUE(lines[0].ends_with(" 03 00 6E 8F")) << lines[0];
  EXPECT_TRUE(lines[1].ends_with(" 04 00 6E 21 6D")) << lines[1];
  EXPECT_NE(lines[4].find("in-dropped"), std::string::npos);
}

TEST_F(SimOnPty, APartialFrameWaitingBehindASlowAnswerIsKept) {
  Start({}, 200ms);
  // The answer takes twice the frame gap. If that time counted as silence on the line, the 2 bytes
  // waiting behind the first request would be dropped and the rest of their frame would arrive
  // without a beginning.
  module_->SetFaults({.delayMs = 400});
  HostPort port(server_->SlavePath());
  // The first request and the start of the next one arrive together.
  veld::Bytes bytes = ReadRequest(97);
  const veld::Bytes next = ReadRequest(110);
  bytes.insert(bytes.end(), next.begin(), next.begin() + 2);
  port.Write(bytes);
  EXPECT_EQ(port.Read(6, 3000ms), ValueReply(97, {0x00, 0x1D}));
  // The silence while the module answered was its own, not the host's.
  port.Write(std::span(next).subspan(2));
  EXPECT_EQ(port.Read(5, 3000ms), ValueReply(110, {0x21}));
  EXPECT_EQ(module_->GetCounters().droppedPartials, 0u);
}

TEST_F(SimOnPty, AReplyNoOneWaitsForIsLostNotLeftForTheNextOpener) {
  module_->SetFaults({.delayMs = 150});
  {
    HostPort port(server_->SlavePath());
    port.Write(ReadRequest(97));
  }  // closed before the answer
  // The reply is lost some time after the port is closed, so the test polls for it. The deadline
  // turns a missing count into a failed check instead of an endless loop.
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (module_->GetCounters().lostReplies == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(module_->GetCounters().lostReplies, 1u);
  module_->SetFaults({});
  // The next exchange sees its own reply first, not the stale one.
  EXPECT_EQ(Read(110), ValueReply(110, {0x21}));
  EXPECT_EQ(module_->Log().back().direction, Direction::Out);
}

TEST_F(SimOnPty, ServesManyOpensAndStopsPromptlyWhileWaiting) {
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Read(97), ValueReply(97, {0x00, 0x1D})) << i;
  EXPECT_EQ(module_->GetCounters().reads, 20u);
  // Stop cuts a long answer delay short.
  module_->SetFaults({.delayMs = 60000});
  {
    HostPort port(server_->SlavePath());
    port.Write(ReadRequest(97));
    // Gives the server time to take up the request, so that Stop finds it inside the delay and not
    // idle.
    std::this_thread::sleep_for(50ms);
  }
  const auto start = std::chrono::steady_clock::now();
  server_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST(SimLink, PointsAtTheTerminalAndGoesWithTheServer) {
  testsupport::TempDir dir;
  const auto link = dir.Path() / "ttyTEP";
  std::filesystem::create_symlink("/nonexistent", link);  // an old link is replaced
  tepsim::SimModule module;
  {
    tepsim::PtyServer server(module, {link});
    server.Start();
    EXPECT_EQ(std::filesystem::read_symlink(link), server.SlavePath());
    EXPECT_EQ(server.PortPath(), link.string());
    EXPECT_EQ(Exchange(link.string(), ReadRequest(97)), ValueReply(97, {0x00, 0x1D}));
  }
  // symlink_status looks at the link itself. Following the link would report false for one left
  // dangling as well, and the check would pass without the link being gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));

  const auto file = dir.Path() / "plain";
  std::ofstream(file) << "not a link";
  // A plain file in the link's place is refused by the constructor, before any Start, and is still
  // there afterwards.
  EXPECT_THROW(tepsim::PtyServer(module, {file}), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

}  // namespace
