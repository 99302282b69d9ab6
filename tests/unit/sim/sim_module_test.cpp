// The simulated module's behaviour, driven in-process.
#include "tools/tep-sim/sim_module.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/unit/sim/host_port.h"

namespace {

using namespace simtest;
using tepsim::SimModule;

// Runs the module without a terminal: frames go straight into HandleFrame, and time is whatever
// now_ holds, so a test moves the clock by assigning it.
class SimModuleTest : public ::testing::Test {
 protected:
  // A write as the host sends it; the module's verdict.
  veld::VeldCode Write(std::uint16_t point, const veld::Bytes& data) {
    // The code comes out of the reply frame, so a refused write shows up here as the module's own
    // error code and not as an exception.
    return veld::CheckFrame(module_.HandleFrame(WriteRequest(point, data)));
  }
  veld::VeldCode WriteU8(std::uint16_t point, std::uint8_t value) { return Write(point, {value}); }
  float ReadFloat(std::uint16_t point) {
    const veld::Bytes reply = module_.HandleFrame(ReadRequest(point));
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so can't be
    // used in a function that returns float.
    EXPECT_EQ(veld::CheckFrame(reply), veld::VELD_OK) << "point " << point;
    return veld::FloatFromBits(veld::DecodeValue(veld::ExtractPayload(reply, 0)));
  }

  // Declared before module_ so that it is initialised first; the module's clock lambda reads it
  // through `this`.
  double now_ = 0.0;
  SimModule module_{{}, [this] { return now_; }};
};

TEST_F(SimModuleTest, LiveValuesChangeOverTime) {
  const std::uint16_t live[] = {1, 2, 3, 5, 257, 513, 769, 1296};
  std::vector<float> before;
  for (std::uint16_t point : live) before.push_back(ReadFloat(point));
  const auto display = module_.PointBytes(1796);
  now_ = 7.0;
  for (std::size_t i = 0; i < std::size(live); ++i) EXPECT_NE(ReadFloat(live[i]), before[i]) << live[i];
  EXPECT_NE(module_.PointBytes(1796), display);
}

TEST_F(SimModuleTest, DerivedValuesFollowTheRangesSourcesAndCurve) {
  // Held, PV no longer follows the clock, so the figures below are exact until ReleasePoint.
  module_.SetPointFloat(1, 25.0f);  // PV held
  // Scaled PV maps PV zero..full (0..100) onto 0..1000.
  ASSERT_EQ(Write(28, FloatBytes(1000.0f)), veld::VELD_OK);
  // 25 is a quarter of 0..100, giving 250 of 1000 here and 4 + 0.25 * 16 = 8 mA on output 1.
  EXPECT_FLOAT_EQ(ReadFloat(5), 250.0f);
  // Output 1 maps PV 0..100 onto 4..20 mA; output 2 follows Scaled PV over 0..500.
  EXPECT_FLOAT_EQ(ReadFloat(257), 8.0f);
  ASSERT_EQ(WriteU8(514, 4), veld::VELD_OK);
  ASSERT_EQ(Write(516, FloatBytes(500.0f)), veld::VELD_OK);
  // Scaled PV is 250, half of 0..500, so the output is 4 + 0.5 * 16 = 12 mA.
  EXPECT_FLOAT_EQ(ReadFloat(513), 12.0f);
  // Beyond the source range the output stays at the end of its range.
  module_.SetPointFloat(1, 150.0f);
  // PV 150 would give 28 mA on the 0..100 range; the output stops at 20. On 0..200 the same PV
  // gives 4 + 0.75 * 16 = 16 mA.
  EXPECT_FLOAT_EQ(ReadFloat(257), 20.0f);
  // The instrument's loop current over its own range, 0..200.
  EXPECT_FLOAT_EQ(ReadFloat(1296), 16.0f);

  // The curve, enabled on PV: rows (0, 0), (100, 1000), (200, 1500).
  module_.SetCurveRow(1, {100.0f, 1000.0f});
  module_.SetCurveRow(2, {200.0f, 1500.0f});
  ASSERT_EQ(WriteU8(21, 3), veld::VELD_OK);
  // The rows and the write to point 21 are not enough: the curve's result stays 0 until point 22
  // gets 0x80.
  EXPECT_FLOAT_EQ(ReadFloat(9), 0.0f) << "disabled";
  ASSERT_EQ(WriteU8(22, 0x80), veld::VELD_OK);
  // PV is still 150, halfway between rows 1 and 2, so the result is halfway between 1000 and 1500.
  EXPECT_FLOAT_EQ(ReadFloat(9), 1250.0f);
  module_.SetPointFloat(1, 500.0f);
  EXPECT_FLOAT_EQ(ReadFloat(9), 1500.0f) << "beyond the last row";

  // Display 1 shows PV with two decimals and its name; then the custom label.
  module_.SetPointFloat(1, 25.0f);
  ASSERT_EQ(WriteU8(1795, 2), veld::VELD_OK);
  const auto text = [this] {
    const veld::Bytes bytes = module_.PointBytes(1796).value();
    return std::string(bytes.begin(), bytes.end());
  };
  // Twelve characters: the value right-aligned in seven, then a label padded to five.
  EXPECT_EQ(text(), "  25.00PV   ");
  ASSERT_EQ(WriteU8(1797, 0x01), veld::VELD_OK);
  EXPECT_EQ(text(), "  25.00CSTM1");
  // An output set to follow another output is held to PV: no loop.
  ASSERT_EQ(WriteU8(258, 9), veld::VELD_OK);
  EXPECT_FLOAT_EQ(ReadFloat(257), 8.0f);

  module_.ReleasePoint(1);
  // A PV that was still held would read 25 at this time too.
  now_ = 3.0;
  EXPECT_NE(ReadFloat(1), 25.0f);
}

TEST_F(SimModuleTest, CommandRegisterFixesTrimsAndRestoresDefaults) {
  using namespace tepsim::command;
  ASSERT_EQ(Write(266, FloatBytes(12.0f)), veld::VELD_OK);
  // Point 266 has to be written first: it carries the current that FixCurrent applies, here 12 mA
  // to output 2, while output 1 stays unfixed.
  ASSERT_EQ(WriteU8(23, FixCurrent(2)), veld::VELD_OK);
  EXPECT_FLOAT_EQ(ReadFloat(513), 12.0f);
  EXPECT_EQ(module_.FixedCurrent(1), std::nullopt);
  ASSERT_EQ(WriteU8(23, FixLow(3)), veld::VELD_OK);
  EXPECT_FLOAT_EQ(ReadFloat(769), 4.0f);
  ASSERT_EQ(WriteU8(23, FixUpper(1)), veld::VELD_OK);
  EXPECT_FLOAT_EQ(ReadFloat(257), 20.0f);

  // Trim while fixed at 20 mA, measured 19.97: the module corrects by 0.03.
  ASSERT_EQ(Write(265, FloatBytes(19.97f)), veld::VELD_OK);
  // Depends on FixUpper(1) above, which supplies the 20 that 19.97 is subtracted from. The
  // tolerance absorbs float rounding in that subtraction.
  EXPECT_NEAR(module_.TrimCorrection(1), 0.03f, 1e-4f);
  // A 1 is refused here; the 0 that follows is accepted and clears the correction.
  ASSERT_EQ(WriteU8(269, 1), veld::VELD_INVALID_DATA_FIELD);
  ASSERT_EQ(WriteU8(269, 0), veld::VELD_OK);
  EXPECT_EQ(module_.TrimCorrection(1), 0.0f);

  ASSERT_EQ(WriteU8(23, kNormal), veld::VELD_OK);
  // At this point all three outputs were fixed, at 20, 12 and 4 mA, and one kNormal frees them
  // together.
  for (unsigned n = 1; n <= 3; ++n) EXPECT_EQ(module_.FixedCurrent(n), std::nullopt) << n;

  // Default configuration: the configuration returns, the identity stays.
  ASSERT_EQ(WriteU8(1281, 7), veld::VELD_OK);
  ASSERT_EQ(Write(107, {'K', 'E', 'E', 'P', ' ', ' ', ' ', ' '}), veld::VELD_OK);
  module_.SetCurveRow(5, {1.0f, 2.0f});
  ASSERT_EQ(WriteU8(23, kDefaultConfiguration), veld::VELD_OK);
  EXPECT_EQ(module_.PointValue(1281), 0u);
  EXPECT_EQ(module_.PointBytes(107), (veld::Bytes{'K', 'E', 'E', 'P', ' ', ' ', ' ', ' '}));
  EXPECT_EQ(module_.GetCurveRow(5).x, 0.0f);
  // The register keeps the last command written, even after the defaults have been restored.
  EXPECT_EQ(module_.CommandRegister(), kDefaultConfiguration);

  // Output module: pass-through and the DAC frame 87 55 00 01 02 03 04 1A.
  ASSERT_EQ(WriteU8(784, 1), veld::VELD_OK);
  EXPECT_TRUE(module_.PassThrough());
  ASSERT_EQ(Write(785, {0x87, 0x55, 0x00, 0x01, 0x02, 0x03, 0x04, 0x1A}), veld::VELD_OK);
  EXPECT_EQ(module_.LastDacValue(), 0x01020304u);
  // The eight bytes of the accepted frame add up to 0x100, zero in the low byte; with 0x1B the sum
  // is 0x101 and the write is refused. The DAC value from the earlier frame must survive that.
  ASSERT_EQ(Write(785, {0x87, 0x55, 0x00, 0x01, 0x02, 0x03, 0x04, 0x1B}), veld::VELD_INVALID_DATA_FIELD);
  EXPECT_EQ(module_.LastDacValue(), 0x01020304u);

  ASSERT_EQ(WriteU8(1047, 255), veld::VELD_OK);
  ASSERT_EQ(WriteU8(1798, 1), veld::VELD_OK);
  EXPECT_EQ(module_.AlarmClears(), 1u);
  EXPECT_EQ(module_.DisplayTests(), 1u);
}

TEST_F(SimModuleTest, TestAccessSetsPointsWhateverTheirRights) {
  module_.SetPointValue(104, 0x1FF);  // read-only over the line
  EXPECT_FALSE(module_.PointExists(1310));
  EXPECT_EQ(veld::CheckFrame(module_.HandleFrame(ReadRequest(1310))), veld::VELD_POINT_NOT_IMPLEMENTED);
  // 0x200 is the first revision tried that has point 1310; one below it, the point is reported as
  // not implemented.
  module_.SetPointValue(104, 0x200);
  EXPECT_TRUE(module_.PointExists(1310));
  EXPECT_THROW(module_.SetPointValue(9999, 1), std::invalid_argument);
  // Point 107 holds eight bytes, so seven are refused rather than padded. Being text, it has no
  // numeric value to return either, hence the throw from PointValue.
  EXPECT_THROW(module_.SetPointBytes(107, veld::Bytes(7, 'x')), std::invalid_argument);
  EXPECT_THROW(module_.PointValue(107), std::invalid_argument);
  // Asking for the bytes of an unknown point gives nullopt, whereas setting its value throws.
  EXPECT_EQ(module_.PointBytes(9999), std::nullopt);
}

TEST_F(SimModuleTest, DumpListsEveryPointWithItsValue) {
  // An old revision, so that the dump also has points to mark as absent from it. Setting a value
  // this way is not a request: the dump counts just the write and the read below.
  module_.SetPointValue(104, 0x1FF);
  ASSERT_EQ(WriteU8(23, 1), veld::VELD_OK);
  module_.HandleFrame(ReadRequest(97));
  std::ostringstream out;
  module_.DumpState(out);
  const std::string dump = out.str();
  for (const tepsim::PointInfo& info : tepsim::PointTable()) {
    char head[16];
    // The newline and the fixed-width number tie the match to the start of a line, so a number or
    // name elsewhere in the dump can't satisfy it.
    std::snprintf(head, sizeof head, "\n%5u  ", info.number);
    EXPECT_NE(dump.find(head + info.name), std::string::npos) << info.number;
  }
  EXPECT_NE(dump.find("command register 0x01 (ConfigurationWrite)"), std::string::npos);
  EXPECT_NE(dump.find("requests 2: 1 reads, 1 writes"), std::string::npos);
  EXPECT_NE(dump.find("(not in software revision 0x01FF)"), std::string::npos);
  EXPECT_NE(dump.find("   97  Device type                        U16    R       0x001D (29)"), std::string::npos);
  // No row was set in this test, so this is the curve the module starts with.
  EXPECT_NE(dump.find("  row   1: x 100, y 100"), std::string::npos);
}

}  // namespace
