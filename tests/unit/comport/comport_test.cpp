// tep-comport maps COM ports to devices where veld_com looks them up.
#include <gtest/gtest.h>

#include "platform/serial/serial_port.h"
#include "tests/support/run_process.h"
#include "tests/support/test_support.h"

namespace {

// The tool's path goes first as argv[0], then the arguments. Each call is a run of its own, so
// what one run leaves for the next is in the registry.
testsupport::ProcessResult ComPort(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TEP_COMPORT_TOOL};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::RunProcess(argv);
}

TEST(ComPortTool, MapsListsAndRemoves) {
  testsupport::ScopedRegistryDir registry;
  auto result = ComPort({"3", "/dev/ttyUSB0"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, "COM3 is /dev/ttyUSB0\n");
  EXPECT_EQ(serial::ComPortPath(3), "/dev/ttyUSB0");
  EXPECT_EQ(ComPort({"COM12", "/dev/serial/by-id/adapter"}).exitStatus, 0);

  result = ComPort({});
  EXPECT_EQ(result.exitStatus, 0);
  // Port 3 stands before port 12, where a plain text sort would put COM12 first.
  EXPECT_EQ(result.out, "COM3\t/dev/ttyUSB0\nCOM12\t/dev/serial/by-id/adapter\n");

  result = ComPort({"-d", "3"});
  EXPECT_EQ(result.exitStatus, 0);
  // Without a mapping the port falls back to the default device, numbered one lower: COM3 is
  // ttyS2.
  EXPECT_EQ(result.out, "COM3 is /dev/ttyS2\n");
  EXPECT_EQ(serial::ComPortPath(3), "/dev/ttyS2");
}

TEST(ComPortTool, RefusesWhatIsNoPort) {
  testsupport::ScopedRegistryDir registry;
  // nullptr pads the shorter rows and is skipped below. The rows are bad port numbers, -d without
  // a port, and one argument too many.
  const char* const cases[][3] = {
      {"0", "/dev/ttyUSB0", nullptr}, {"256", "/dev/ttyUSB0", nullptr}, {"x", "/dev/ttyUSB0", nullptr},
      {"-d", nullptr, nullptr},       {"1", "2", "3"},
  };
  for (const auto& words : cases) {
    std::vector<std::string> args;
    for (const char* word : words) {
      if (word != nullptr) args.emplace_back(word);
    }
    const auto result = ComPort(args);
    EXPECT_EQ(result.exitStatus, 2) << words[0];
    EXPECT_NE(result.err.find("usage:"), std::string::npos);
  }
  // An empty list shows that no refused call stored a mapping.
  EXPECT_EQ(ComPort({}).out, "");
}

}  // namespace
