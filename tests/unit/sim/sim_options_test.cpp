// The command line of tep-sim.
#include "tools/tep-sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tepsim::OptionError;
using tepsim::ParseOptions;

TEST(SimOptions, TakesEveryOptionInBothSpellings) {
  // Options come both as "--name value" and "--name=value". Firmware, model and status are read as
  // hexadecimal with or without 0x, so "8080" is 0x8080. Device type and tunnel point are decimal,
  // 32512 being 0x7F00, while the error point accepts hexadecimal when it has the 0x prefix: 0x68
  // is 104.
  const auto options = ParseOptions({"--link", "/tmp/ttyTEP", "--com=3", "--firmware", "1ff", "--model=0x12",
                                     "--status", "8080", "--device-type", "255", "--baud=19200", "--delay-ms", "40",
                                     "--error-code", "60", "--error-point=0x68", "--corrupt-every", "3", "--silent",
                                     "--first-byte-zero", "--truncate", "--log", "frames.log", "--tunnel-point", "32512"});
  EXPECT_EQ(options.link, std::filesystem::path("/tmp/ttyTEP"));
  EXPECT_EQ(options.com, 3u);
  EXPECT_EQ(options.module.firmware, 0x1FF);
  EXPECT_EQ(options.module.model, 0x12);
  EXPECT_EQ(options.module.status, 0x8080);
  EXPECT_EQ(options.module.deviceType, 255);
  EXPECT_EQ(options.module.tunnelPoint, 0x7F00);
  EXPECT_EQ(options.faults.baud, 19200u);
  EXPECT_EQ(options.faults.delayMs, 40u);
  EXPECT_EQ(options.faults.errorCode, 60);
  EXPECT_EQ(options.faults.errorPoint, 104);
  EXPECT_EQ(options.faults.corruptEvery, 3u);
  EXPECT_TRUE(options.faults.silent);
  EXPECT_TRUE(options.faults.firstByteZero);
  EXPECT_TRUE(options.faults.truncate);
  EXPECT_EQ(options.logFile, std::filesystem::path("frames.log"));
  EXPECT_FALSE(options.help);

  // An empty command line is valid and yields the defaults; com stays unset, which differs from
  // any port number since 0 is refused.
  const auto defaults = ParseOptions({});
  EXPECT_EQ(defaults.module.firmware, 0x309);
  EXPECT_EQ(defaults.module.deviceType, 29);
  EXPECT_EQ(defaults.module.tunnelPoint, 0);
  EXPECT_FALSE(defaults.com);
  EXPECT_TRUE(ParseOptions({"--help"}).help);
}

TEST(SimOptions, RefusesWhatItCannotUseWithAMessageNamingTheOption) {
  // Each message is compared whole, so changing a limit or the wording in the parser means
  // changing the row here. Numbers must be used up to their last character: "2x" is refused, not
  // read as 2. An empty value, as in "--com=", counts as a missing one. "--error-point 5" is
  // refused although 5 is a usable number, because it has no meaning without an error code.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--com"}, "--com needs a value"},
      {{"--com="}, "--com needs a value"},
      {{"--com", "0"}, "--com needs a number from 1 to 255, not '0'"},
      {{"--com", "256"}, "--com needs a number from 1 to 255, not '256'"},
      {{"--firmware", "xyz"}, "--firmware needs a hexadecimal number from 0 to FFFF, not 'xyz'"},
      {{"--firmware", "10000"}, "--firmware needs a hexadecimal number from 0 to FFFF, not '10000'"},
      {{"--model", "-1"}, "--model needs a hexadecimal number from 0 to FF, not '-1'"},
      {{"--device-type", "2x"}, "--device-type needs a number from 0 to 65535, not '2x'"},
      {{"--baud", "0"}, "--baud needs a number from 1 to 4000000, not '0'"},
      {{"--corrupt-every", "0"}, "--corrupt-every needs a number from 1 to 1000000, not '0'"},
      {{"--error-code", "300"}, "--error-code needs a number from 0 to 255, not '300'"},
      {{"--error-point", "5"}, "--error-point needs --error-code"},
      {{"--silent=yes"}, "--silent takes no value"},
  };
  for (const auto& c : cases) {
    try {
      ParseOptions(c.args);
      // Reached only when nothing was thrown. ADD_FAILURE records the failure and lets the
      // remaining cases run.
      ADD_FAILURE() << "accepted " << c.args.front();
    } catch (const OptionError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(SimOptions, HelpNamesEveryOptionAndTheWriteReply) {
  const std::string help = tepsim::HelpText();
  // Kept by hand: an option added to the program but not to this list goes unchecked.
  for (const char* option : {"--link", "--com", "--firmware", "--model", "--status", "--device-type", "--tunnel-point", "--baud",
                             "--delay-ms", "--silent", "--error-code", "--error-point", "--corrupt-every",
                             "--first-byte-zero", "--truncate", "--log", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // 03 counts the bytes after it, two for the point and one for the checksum, so a write is
  // answered without data.
  EXPECT_NE(help.find("03 <point> <checksum>"), std::string::npos);
  EXPECT_NE(help.find("standard output"), std::string::npos);
}

}  // namespace
