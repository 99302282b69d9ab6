/*
 * Runs ValidateDocument on documents with values at and beyond their limits, and checks which
 * checks fail, in what order, which boxes appear and what the values become. Most of this is a
 * table: each case spoils a default document, lists the failed checks and inspects the corrected
 * fields, while the fixture records the boxes instead of showing them. A second validation must
 * then find nothing, so no correction may produce a value that another check refuses. The custom
 * curve check is tested apart, without a document, as it takes only a table and a row count.
 */
#include "document/validation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using Check = ValidationCheck;
using Doc = CTEPConfigurationDoc;

// Comparisons such as x < 0 or x > 21.6 are false for NaN, so a plain limit check would let it
// through; the cases using it require that it is refused.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The document's constructor writes the recent-file list, so each test has its
// own registry; every box is recorded.
class ValidationTest : public testing::Test {
 protected:
  // previous_ is the last member, so the handler is installed once doc and shown exist. Boxes
  // shown by the document's constructor are therefore not recorded here.
  ValidationTest()
      : previous_(platform::SetMessageBoxHandler([this](const platform::MessageBoxRequest& box) {
          shown.push_back(box);
          return IDOK;
        })) {}
  ~ValidationTest() override { platform::SetMessageBoxHandler(previous_); }

  // Validates and checks that every box was an "Error" box of the view.
  std::vector<Check> Validate() {
    // Each run starts with no boxes, so Texts() afterwards tells of the latest validation only.
    shown.clear();
    std::vector<Check> failed = ValidateDocument(doc, owner);
    for (const auto& box : shown) {
      EXPECT_EQ(box.owner, owner) << box.text;
      EXPECT_EQ(box.caption, "Error") << box.text;
      EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION) << box.text;
    }
    return failed;
  }

  // In the order shown, which the tests compare with the order of the failed checks.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : shown) texts.push_back(box.text);
    return texts;
  }

  // Must stay before doc: members are built in this order, and the document's constructor already
  // writes to the registry.
  testsupport::ScopedRegistryDir registry;
  Doc doc;
  int viewWindow = 0;
  // Any address that is not null will do as a window here. It is only handed to the validation and
  // compared with the owner of each box.
  HWND owner = &viewWindow;
  std::vector<platform::MessageBoxRequest> shown;

 private:
  platform::MessageBoxHandler previous_;
};

// One row of the table. setUp starts from the defaults, so it sets just the fields the case is
// about, and failed must list every check that trips, those without a box included.
struct Case {
  const char* name;
  std::function<void(Doc&)> setUp;
  std::vector<Check> failed;  // in order; each shows its box of kBoxTexts
  std::function<void(const Doc&)> expectCorrected;
};

// The box of each check; the baud rate is corrected without one.
const std::map<Check, std::string> kBoxTexts = {
    {Check::ListenTimeoutTooLow, "Listen mode timeout is too low\rListen mode timeout set to 5 seconds"},
    {Check::ListenTimeoutTooHigh, "Listen mode timeout is too high\rListen mode timeout set to 5 seconds"},
    {Check::Alarm1Source, "Alarm 1 source, illegal setting\rAlarm 1 source set to PV"},
    {Check::Alarm1Mode, "Alarm 1 mode, illegal setting\rAlarm 1 mode set to fault alarm"},
    {Check::Alarm1Delay, "Alarm 1 delay above 120 seconds\rAlarm 1 delay set to 0 seconds"},
    {Check::Alarm2Source, "Alarm 2 source, illegal setting\rAlarm 2 source set to PV"},
    {Check::Alarm2Mode, "Alarm 2 mode, illegal setting\rAlarm 2 mode set to fault alarm"},
    {Check::Alarm2Delay, "Alarm 2 delay above 120 seconds\rAlarm 2 delay set to 0 seconds"},
    {Check::Ao1OutputLow, "Analog output 1 lower current too low\rAnalog output current set to minimum"},
    {Check::Ao2OutputLow, "Analog output 2 lower current too low\rAnalog output current set to minimum"},
    {Check::Ao3OutputLow, "Analog output 3 lower current too low\rAnalog output current set to minimum"},
    {Check::Ao1OutputHigh, "Analog output 1 upper current too high\rAnalog output current set to maximum"},
    {Check::Ao2OutputHigh, "Analog output 2 upper current too high\rAnalog output current set to maximum"},
    {Check::Ao3OutputHigh, "Analog output 3 upper current too high\rAnalog output current set to maximum"},
    {Check::Ao1Span, "Analog output 1 minimum span exceeded\rAnalog output range set to min span"},
    {Check::Ao2Span, "Analog output 2 minimum span exceeded\rAnalog output range set to min span"},
    {Check::Ao3Span, "Analog output 3 minimum span exceeded\rAnalog output range set to min span"},
    {Check::Ao1HoldTime,
     "Analog output 1 hold duration out of range (1 to 60 seconds)\rAnalog output hold duration set to 1 seconds"},
    {Check::Ao2HoldTime,
     "Analog output 2 hold duration out of range (1 to 60 seconds)\rAnalog output hold duration set to 1 seconds"},
    {Check::Ao3HoldTime,
     "Analog output 3 hold duration out of range (1 to 60 seconds)\rAnalog output hold duration set to 1 seconds"},
    {Check::PvRange, "PV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::ScaledPvRange, "Scaled PV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::SvRange, "SV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::ScaledSvRange, "Scaled SV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::TvRange, "TV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::ScaledTvRange, "Scaled TV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::QvRange, "QV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::ScaledQvRange, "Scaled QV Zero and Full cannot be equal\rValues set to defaults"},
    {Check::ModbusAddress, "MODBUS address > 247, set to 1"},
};

// Turns the expected checks into the expected boxes, keeping their order. A check that is not in
// the map adds nothing: ModbusAddress followed by ModbusBaudIndex gives a single text.
std::vector<std::string> BoxesOf(const std::vector<Check>& failed) {
  std::vector<std::string> texts;
  for (Check check : failed)
    if (auto it = kBoxTexts.find(check); it != kBoxTexts.end()) texts.push_back(it->second);
  return texts;
}

const Case kCases[] = {
    {"defaults pass", [](Doc&) {}, {}, [](const Doc& d) { EXPECT_EQ(d.listenTimeout, 5); }},
    {"values on the limits pass",
     [](Doc& d) {
       // The highest value accepted; the case with 31 below is refused.
       d.listenTimeout = 30;
       d.alarm1Source = d.alarm2Source = VariableSource::CustomCurveVariable;
       // The type is in the low two bits: 0x8E ends in binary 10, type 2, and passes, while 0x8F
       // in a later case ends in 11, type 3, and is refused.
       d.alarm1Mode = 0x8E;  // TEP fault with every other bit
       d.alarm1Delay = d.alarm2Delay = 120;
       // A span of exactly 1 mA is allowed, here at the lower end of the range and on output 2 at
       // the upper end.
       d.ao1OutputLow = 0.0f;
       d.ao1OutputHigh = 1.0f;
       d.ao2OutputLow = 20.6f;
       d.ao2OutputHigh = 21.6f;
       // The span check therefore has to allow for rounding; a strict comparison with 1 would
       // change these two values.
       d.ao3OutputLow = 0.04f;  // a span of 1 mA that comes out a float step short
       d.ao3OutputHigh = 1.04f;
       d.ao1HoldTime = 60;
       d.variableRanges[1] = 1e-30f;  // a tiny range is not an empty one
       d.modbusAddress = 247;
       d.modbusBaudIndex = 6;
     },
     {},
     [](const Doc& d) {
       EXPECT_EQ(d.listenTimeout, 30);
       EXPECT_EQ(d.alarm1Mode, 0x8E);
       EXPECT_EQ(d.ao2OutputHigh, 21.6f);
       EXPECT_EQ(d.ao3OutputLow, 0.04f);
       EXPECT_EQ(d.ao3OutputHigh, 1.04f);
       EXPECT_EQ(d.variableRanges[1], 1e-30f);
       EXPECT_EQ(d.modbusBaudIndex, 6);
     }},
    {"listen timeout 0 becomes 5", [](Doc& d) { d.listenTimeout = 0; }, {Check::ListenTimeoutTooLow},
     [](const Doc& d) { EXPECT_EQ(d.listenTimeout, 5); }},
    {"listen timeout 31 becomes 5", [](Doc& d) { d.listenTimeout = 31; }, {Check::ListenTimeoutTooHigh},
     [](const Doc& d) { EXPECT_EQ(d.listenTimeout, 5); }},
    {"21.7 mA becomes 21.6", [](Doc& d) { d.ao1OutputHigh = 21.7f; }, {Check::Ao1OutputHigh},
     [](const Doc& d) {
       EXPECT_EQ(d.ao1OutputHigh, 21.6f);
       // The low current keeps its default: correcting one limit leaves the other alone while the
       // span is wide enough.
       EXPECT_EQ(d.ao1OutputLow, 4.0f);
     }},
    {"span 5.0 to 5.5 moves the low value down",
     [](Doc& d) {
       // The span is 0.5 mA. The high value stays and the low one becomes 5.5 - 1.0 = 4.5.
       d.ao2OutputLow = 5.0f;
       d.ao2OutputHigh = 5.5f;
     },
     {Check::Ao2Span},
     [](const Doc& d) {
       EXPECT_EQ(d.ao2OutputLow, 4.5f);
       EXPECT_EQ(d.ao2OutputHigh, 5.5f);
     }},
    {"span 0.5 to 1.0 moves the high value up",
     [](Doc& d) {
       // The span is 0.5 mA again, but with a low value this close to 0 it is the high one that
       // moves, to 0.5 + 1.0 = 1.5.
       d.ao3OutputLow = 0.5f;
       d.ao3OutputHigh = 1.0f;
     },
     {Check::Ao3Span},
     [](const Doc& d) {
       EXPECT_EQ(d.ao3OutputLow, 0.5f);
       EXPECT_EQ(d.ao3OutputHigh, 1.5f);
     }},
    {"NaN currents count as out of range",
     [](Doc& d) {
       // A NaN gets the limit of its own side, 0 for a low current and 21.6 for a high one. The
       // spans are wide after that, so no span check follows.
       d.ao1OutputLow = kNaN;
       d.ao3OutputHigh = kNaN;
     },
     {Check::Ao1OutputLow, Check::Ao3OutputHigh},
     [](const Doc& d) {
       EXPECT_EQ(d.ao1OutputLow, 0.0f);
       EXPECT_EQ(d.ao3OutputHigh, 21.6f);
     }},
    {"illegal alarm modes clear the whole mode byte",
     [](Doc& d) {
       // The byte becomes 0 as a whole: the flag bits set beside the illegal type are lost too,
       // not just the type.
       d.alarm1Mode = 0x8F;  // type 3, latching, high, fail-safe
       d.alarm2Mode = 0x03;
     },
     {Check::Alarm1Mode, Check::Alarm2Mode},
     [](const Doc& d) {
       EXPECT_EQ(d.alarm1Mode, 0);
       EXPECT_EQ(d.alarm2Mode, 0);
     }},
    {"alarm source 9 and delay 121",
     [](Doc& d) {
       d.alarm1Source = 9;
       d.alarm2Delay = 121;
     },
     {Check::Alarm1Source, Check::Alarm2Delay},
     [](const Doc& d) {
       EXPECT_EQ(d.alarm1Source, VariableSource::PV);
       EXPECT_EQ(d.alarm2Delay, 0);
     }},
    {"hold durations 0 and 61 become 1",
     [](Doc& d) {
       // One value just below the range of 1 to 60 and one just above; both go to 1, not to the
       // nearer limit.
       d.ao2HoldTime = 0;
       d.ao3HoldTime = 61;
     },
     {Check::Ao2HoldTime, Check::Ao3HoldTime},
     [](const Doc& d) {
       EXPECT_EQ(d.ao2HoldTime, 1);
       EXPECT_EQ(d.ao3HoldTime, 1);
     }},
    {"equal zero and full go back to 0 and 100",
     [](Doc& d) {
       // The arrays hold pairs, zero at the even index and full at the odd one: 0 and 1 for PV, 2
       // and 3 for SV, 6 and 7 for QV. Equal values fail whatever they are, so 0 and 0 is refused
       // like 50 and 50.
       d.scaledRanges[0] = d.scaledRanges[1] = 0.0f;
       d.variableRanges[2] = d.variableRanges[3] = 50.0f;
       d.scaledRanges[6] = d.scaledRanges[7] = -7.5f;
     },
     {Check::ScaledPvRange, Check::SvRange, Check::ScaledQvRange},
     [](const Doc& d) {
       EXPECT_EQ(d.scaledRanges[0], 0.0f);
       EXPECT_EQ(d.scaledRanges[1], 100.0f);
       EXPECT_EQ(d.variableRanges[2], 0.0f);
       EXPECT_EQ(d.variableRanges[3], 100.0f);
       EXPECT_EQ(d.scaledRanges[6], 0.0f);
       EXPECT_EQ(d.scaledRanges[7], 100.0f);
     }},
    {"MODBUS address 248 with a box, an unselected baud rate without",
     [](Doc& d) {
       // 248 is the first address refused. The baud index is corrected to 5 silently, so this case
       // expects two failed checks but one box.
       d.modbusAddress = 248;
       d.modbusBaudIndex = 255;
     },
     {Check::ModbusAddress, Check::ModbusBaudIndex},
     [](const Doc& d) {
       EXPECT_EQ(d.modbusAddress, 1);
       EXPECT_EQ(d.modbusBaudIndex, 5);
     }},
    {"several at once, one box each in order",
     [](Doc& d) {
       // The order of the expected list matters. The alarms are checked one after the other, but
       // the outputs check by check: all low currents, then all high ones, then the spans. A span
       // is thus judged on values that are already clamped.
       d.listenTimeout = 0;
       d.alarm1Source = d.alarm2Source = 200;
       d.alarm1Mode = d.alarm2Mode = 0xFF;
       d.alarm1Delay = d.alarm2Delay = 255;
       d.ao1OutputLow = -3.0f;  // clamped to 0, then too close to 0.25
       d.ao1OutputHigh = 0.25f;
       d.ao2OutputLow = 21.0f;  // 30 clamped to 21.6, then too close to 21
       d.ao2OutputHigh = 30.0f;
       d.ao3OutputLow = -1.0f;  // both clamped: wide enough then
       d.ao3OutputHigh = 22.0f;
       d.ao1HoldTime = d.ao2HoldTime = d.ao3HoldTime = 0;
       // All eight pairs become equal, so every range check fails, the plain one before the scaled
       // one for each variable.
       d.variableRanges.fill(1.0f);
       d.scaledRanges.fill(2.0f);
       d.modbusAddress = 255;
       d.modbusBaudIndex = 7;
     },
     {Check::ListenTimeoutTooLow, Check::Alarm1Source,  Check::Alarm1Mode,    Check::Alarm1Delay,
      Check::Alarm2Source,        Check::Alarm2Mode,    Check::Alarm2Delay,   Check::Ao1OutputLow,
      Check::Ao3OutputLow,        Check::Ao2OutputHigh, Check::Ao3OutputHigh, Check::Ao1Span,
      Check::Ao2Span,             Check::Ao1HoldTime,   Check::Ao2HoldTime,   Check::Ao3HoldTime,
      Check::PvRange,             Check::ScaledPvRange, Check::SvRange,       Check::ScaledSvRange,
      Check::TvRange,             Check::ScaledTvRange, Check::QvRange,       Check::ScaledQvRange,
      Check::ModbusAddress,       Check::ModbusBaudIndex},
     [](const Doc& d) {
       EXPECT_EQ(d.listenTimeout, 5);  // only the "too low" box
       EXPECT_EQ(d.alarm1Source, 0);
       EXPECT_EQ(d.alarm2Mode, 0);
       EXPECT_EQ(d.alarm1Delay, 0);
       EXPECT_EQ(d.ao1OutputLow, 0.0f);
       EXPECT_EQ(d.ao1OutputHigh, 1.0f);
       // The high value was clamped from 30 to 21.6, which leaves a span of 0.6 above 21; the low
       // value then goes down to 20.6.
       EXPECT_EQ(d.ao2OutputLow, 21.6f - 1.0f);
       EXPECT_EQ(d.ao2OutputHigh, 21.6f);
       EXPECT_EQ(d.ao3OutputLow, 0.0f);
       EXPECT_EQ(d.ao3OutputHigh, 21.6f);
       EXPECT_EQ(d.ao3HoldTime, 1);
       for (std::size_t i = 0; i < 8; ++i) {
         const float expected = i % 2 == 0 ? 0.0f : 100.0f;
         EXPECT_EQ(d.variableRanges[i], expected) << i;
         EXPECT_EQ(d.scaledRanges[i], expected) << i;
       }
       EXPECT_EQ(d.modbusAddress, 1);
       EXPECT_EQ(d.modbusBaudIndex, 5);
     }},
};

TEST_F(ValidationTest, EachValueOutOfRangeIsReportedAndCorrected) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // One document serves all cases, so the values of the previous case have to be cleared first.
    doc.InitDefaults();
    c.setUp(doc);
    // Validate must come before Texts, which reads the boxes it recorded.
    EXPECT_EQ(Validate(), c.failed);
    EXPECT_EQ(Texts(), BoxesOf(c.failed));
    c.expectCorrected(doc);
    // The corrections themselves pass.
    EXPECT_TRUE(Validate().empty());
    // Validate alone does not cover this, since it returns the failed checks and not the boxes.
    EXPECT_TRUE(shown.empty());
  }
}

// The span check lowers the low current to high - 1 mA only while that stays
// at or above 0; below it the output gets the lowest span instead.
TEST_F(ValidationTest, SpanCorrectionNeverLeavesANegativeLowCurrent) {
  // With 0.99 the low value would become -0.01, so the output gets 0 to 1 instead. A high value of
  // -4 trips no check of its own, as high currents are tested only against the maximum; the span
  // check is what catches it.
  for (float high : {0.99f, 0.5f, 0.0f, -4.0f}) {
    SCOPED_TRACE(high);
    doc.InitDefaults();
    doc.ao2OutputLow = 3.0f;
    doc.ao2OutputHigh = high;
    EXPECT_EQ(Validate(), std::vector<Check>{Check::Ao2Span});
    EXPECT_EQ(Texts(), BoxesOf({Check::Ao2Span}));
    EXPECT_EQ(doc.ao2OutputLow, 0.0f);
    EXPECT_EQ(doc.ao2OutputHigh, 1.0f);
  }
  // A high value of exactly 1.0 still moves the low value, to 0.0.
  doc.InitDefaults();
  // 1.0 - 1.0 is 0.0, which is not below 0, so the ordinary correction still applies and the high
  // value stays as it is.
  doc.ao2OutputLow = 3.0f;
  doc.ao2OutputHigh = 1.0f;
  EXPECT_EQ(Validate(), std::vector<Check>{Check::Ao2Span});
  EXPECT_EQ(doc.ao2OutputLow, 0.0f);
  EXPECT_EQ(doc.ao2OutputHigh, 1.0f);
}

TEST_F(ValidationTest, EveryCorrectionComesAfterItsOwnBox) {
  // A handler that reads the document sees each value still wrong while its
  // box shows and the earlier ones already corrected.
  std::vector<std::pair<BYTE, BYTE>> seen;
  // Replaces the fixture's recording handler for this one call. That handler is put back below, so
  // the fixture's destructor finds the state it expects.
  const auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest&) {
    seen.emplace_back(doc.listenTimeout, doc.alarm1Source);
    return IDOK;
  });
  // These have to be the only two bad values in the fresh document, as any other box would add an
  // entry to seen.
  doc.listenTimeout = 0;
  doc.alarm1Source = 9;
  ValidateDocument(doc, owner);
  platform::SetMessageBoxHandler(previous);
  // The listen box sees 0 and 9. The alarm box sees the timeout already at 5 and the source still
  // at 9, which is corrected only after that box.
  EXPECT_EQ(seen, (std::vector<std::pair<BYTE, BYTE>>{{0, 9}, {5, 9}}));
}

// Which of the curve's two boxes refuses it: too few rows whatever they hold,
// otherwise a value out of range or no number, or an x that does not rise.
TEST(CustomCurveCheck, NamesWhyACurveMayNotGo) {
  struct Curve {
    const char* what;
    // Passed apart from the rows, because the table has a fixed size and cannot tell how many of
    // its rows are in use.
    std::size_t count;
    std::vector<CurvePoint> rows;
    CurveFault fault;
  };
  // clang-format off
  const Curve cases[] = {
      {"two good rows", 2, {{0, 0}, {1, 5}}, CurveFault::None},
      {"no rows", 0, {}, CurveFault::TooFewPoints},
      {"one row, out of range too", 1, {{1e9f, 0}}, CurveFault::TooFewPoints},
      {"x repeated", 2, {{1, 0}, {1, 0}}, CurveFault::BadValues},
      {"y no number", 2, {{0, 0}, {1, kNaN}}, CurveFault::BadValues},
      {"x no number", 2, {{kNaN, 0}, {1, 0}}, CurveFault::BadValues},
  };
  // clang-format on
  for (const Curve& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows past count stay at 0, 0. For the two good rows, x would fall from 1 back to 0 there, so
    // the check has to stop at count.
    std::array<CurvePoint, kCurveTableRows> table{};
    std::copy(c.rows.begin(), c.rows.end(), table.begin());
    // One row with x = 1e9 breaks both rules and must give TooFewPoints: the count is judged
    // before the values.
    EXPECT_EQ(CheckCustomCurve(table, c.count), c.fault);
  }
  EXPECT_EQ(CurveFaultText(CurveFault::TooFewPoints), "The custom curve needs at least 2 points.");
  EXPECT_TRUE(CurveFaultText(CurveFault::BadValues).starts_with("The custom curve is 'bad'"));
  // No fault has no text, so the text alone tells a caller whether there is something to show.
  EXPECT_TRUE(CurveFaultText(CurveFault::None).empty());
}

}  // namespace
