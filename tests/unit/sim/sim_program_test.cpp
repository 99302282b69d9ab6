// The tep-sim program as a person runs it, and its COM port mapping.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/registry/registry.h"
#include "tests/support/test_support.h"
#include "tests/unit/sim/host_port.h"
#include "tools/tep-sim/com_mapping.h"

namespace {

using namespace simtest;
using reg::Hive;
using tepsim::kSerialCommKey;

// Gives an empty string for a file that doesn't exist yet, which the wait for the program's first
// output relies on.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SimComMapping, WritesTheMappingAndRemovesItOnlyWhileItIsOurs) {
  testsupport::ScopedRegistryDir registry;
  reg::Store store;
  {
    // The mapping lives as long as this object; leaving the block removes the value.
    tepsim::ComMapping mapping(4, "/dev/pts/9");
    EXPECT_EQ(store.GetString(Hive::LocalMachine, kSerialCommKey, "COM4"), "/dev/pts/9");
  }
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kSerialCommKey, "COM4"), std::nullopt);
  {
    tepsim::ComMapping mapping(4, "/dev/pts/9");
    // Another owner takes COM4 while the mapping is alive. Its destructor must then leave the new
    // value alone.
    store.SetValue(Hive::LocalMachine, kSerialCommKey, "COM4", std::string("/dev/ttyUSB0"));
  }
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kSerialCommKey, "COM4"), "/dev/ttyUSB0");
  // 0 and 256 lie just outside the accepted numbers, 1 to 255.
  EXPECT_THROW(tepsim::ComMapping(0, "/dev/pts/9"), std::invalid_argument);
  EXPECT_THROW(tepsim::ComMapping(256, "/dev/pts/9"), std::invalid_argument);
}

TEST(SimProgram, ServesOnItsLinkAndComPortAndDumpsTheStateAtSigterm) {
  testsupport::ScopedRegistryDir registry;
  testsupport::TempDir dir;
  const auto link = dir.Path() / "ttyTEP";
  const auto log = dir.Path() / "frames.log";
  const auto output = dir.Path() / "stdout.txt";

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    execl(TEP_SIM_PROGRAM, "tep-sim", "--link", link.c_str(), "--com", "7", "--log", log.c_str(), "--firmware",
          "1ff", "--status", "80", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child without running the exit handlers or
    // flushing the stdio buffers it copied from the test process.
    _exit(127);
  }
  const reg::Store store;
  // Any output counts as the sign that the program is ready, so it must have its link and COM
  // value in place before it prints. After ten seconds the test goes on and the checks below fail.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (ReadText(output).empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);

  // The COM port names the link given on the command line, not the /dev/pts path behind it.
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kSerialCommKey, "COM7"), link.string());
  // The command line values come back high byte first: 1ff as 01 FF, status 80 as 00 80. Point
  // 1310 doesn't exist in revision 0x1FF, so reading it gets an error reply.
  EXPECT_EQ(Exchange(link.string(), ReadRequest(104)), ValueReply(104, {0x01, 0xFF}));
  EXPECT_EQ(Exchange(link.string(), ReadRequest(26)), ValueReply(26, {0x00, 0x80}));
  EXPECT_EQ(Exchange(link.string(), ReadRequest(1310)), ErrorReply(1310, veld::VELD_POINT_NOT_IMPLEMENTED));

  ASSERT_EQ(kill(pid, SIGTERM), 0);
  int status = 0;
  // Waiting for the exit comes before reading the output, since the state is dumped only after the
  // signal.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string text = ReadText(output);
  EXPECT_EQ(text.rfind("tep-sim: module on /dev/pts/", 0), 0u) << text;
  EXPECT_NE(text.find("software revision 0x01FF"), std::string::npos);
  // The refused read of 1310 counts as a request and an error reply, but not among the reads.
  EXPECT_NE(text.find("requests 3: 2 reads, 0 writes, 1 error replies"), std::string::npos);
  EXPECT_NE(text.find("  110  Model byte"), std::string::npos);

  std::istringstream lines(ReadText(log));
  int count = 0;
  for (std::string line; std::getline(lines, line);) ++count;
  // Three exchanges, with one line for each request and one for each reply.
  EXPECT_EQ(count, 6);
  // symlink_status looks at the link itself; exists(link) would follow it and also report false
  // for a leftover link whose target is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_EQ(store.GetString(Hive::LocalMachine, kSerialCommKey, "COM7"), std::nullopt);
}

TEST(SimProgram, ExplainsABadCommandLine) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    execl(TEP_SIM_PROGRAM, "tep-sim", "--com", "x", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  // 2 is the program's own refusal; 127 would mean that it never started.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
