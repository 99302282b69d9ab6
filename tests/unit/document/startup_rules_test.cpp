/*
 * Pins down small rules for start-up and the COM port menu: spotting the engineering switch in a
 * command line, turning a stored port into a usable one, labelling and checking the menu items,
 * stepping the port and writing the version. The tests pass plain values and share no state, so
 * their order does not matter.
 */
#include "document/startup_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineeringSwitch, TwoCharactersAnywhereCaseSensitive) {
  struct Case {
    const char* commandLine;
    bool engineering;
  };
  const Case cases[] = {
      {"-e", true},
      {"  -e  ", true},
      {"my-eq.cfg", true},
      {"/home/x/site-east.cfg", true},
      {"-E", false},
      {"", false},
      {"   ", false},
      {"file.cfg", false},
      {"- e", false},
  };
  for (const auto& c : cases) EXPECT_EQ(HasEngineeringSwitch(c.commandLine), c.engineering) << c.commandLine;
}

TEST(ProfilePort, ZeroAndOutOfRangeAreOne) {
  EXPECT_EQ(PortFromProfile(std::nullopt), 1);
  EXPECT_EQ(PortFromProfile(0u), 1);
  EXPECT_EQ(PortFromProfile(1u), 1);
  EXPECT_EQ(PortFromProfile(3u), 3);
  EXPECT_EQ(PortFromProfile(255u), 255);
  EXPECT_EQ(PortFromProfile(256u), 1);
  EXPECT_EQ(PortFromProfile(300u), 1);
  EXPECT_EQ(PortFromProfile(0xFFFFFFFFu), 1);
}

TEST(ComMenu, MarksAndLastItemFollowThePort) {
  EXPECT_EQ(ComSpecifyItemText(1), "COM X");
  EXPECT_EQ(ComSpecifyItemText(4), "COM X");
  EXPECT_EQ(ComSpecifyItemText(7), "COM 7 (specify)");
  EXPECT_EQ(ComSpecifyItemText(255), "COM 255 (specify)");
  // A low port checks its own item, at index port - 1; port 7 has none and checks the fifth, whose
  // text then names it.
  EXPECT_EQ(ComMenuChecks(3), (std::array<bool, 5>{false, false, true, false, false}));
  EXPECT_EQ(ComMenuChecks(1), (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_EQ(ComMenuChecks(7), (std::array<bool, 5>{false, false, false, false, true}));
}

TEST(ComPortSpin, StepsFromTheHeldValueAndWrapsToTheEnd) {
  struct Case {
    unsigned port;
    int delta;
    unsigned result;
  };
  // A result outside 1 to 255 becomes 255 on a step up and 1 on a step down: 300 - 1 is 299, hence
  // 1.
  const Case cases[] = {
      {3, +1, 4}, {3, -1, 2}, {255, +1, 255}, {1, -1, 1}, {0, -1, 1}, {0, +1, 1}, {300, +1, 255}, {300, -1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(StepComPort(c.port, c.delta), c.result) << c.port << " " << c.delta;
}

TEST(AboutVersion, BuildHasTwoDigits) {
  EXPECT_EQ(VersionText(3, 5, 8), "Version: 3.5.08\n");
  // Two digits are a minimum, so 123 is not cut.
  EXPECT_EQ(VersionText(1, 0, 123), "Version: 1.0.123\n");
}

}  // namespace
