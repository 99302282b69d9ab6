/*
 * Checks how entry text becomes numbers and back. The Parse functions take the whole text, blanks
 * at the ends aside, or refuse it with an empty optional, while the Scan functions take the
 * longest leading number and ignore what follows. FormatNumberEntry and ParseNumberEntry are also
 * run as a pair, since a value shown in an edit must be accepted when it is read back.
 */
#include "document/data_exchange.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

TEST(DataExchange, UnsignedEntriesAsTheFrameworkReadsThem) {
  struct Case {
    const char* text;
    std::optional<unsigned> value;
  };
  // 4294967295 is the largest 32-bit unsigned value, and one more is refused instead of wrapping
  // to 0. A sign is refused too, even a plus, which ParseIntEntry accepts.
  const Case cases[] = {
      {"7", 7u},          {" 42 ", 42u},       {"0", 0u},       {"4294967295", 4294967295u},
      {"4294967296", {}}, {"", {}},            {"  ", {}},      {"-1", {}},
      {"+1", {}},         {"12a", {}},         {"1 2", {}},     {"0x10", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUnsignedEntry(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataExchange, BytesIntegersAndNumbers) {
  EXPECT_EQ(ParseByteEntry("255"), 255);
  EXPECT_FALSE(ParseByteEntry("256"));
  EXPECT_FALSE(ParseByteEntry("-1"));
  EXPECT_EQ(ParseIntEntry(" -12 "), -12);
  EXPECT_EQ(ParseIntEntry("+7"), 7);
  for (const char* bad : {"", "-", "1.5", "++1", "2147483648", "x"}) EXPECT_FALSE(ParseIntEntry(bad)) << bad;

  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The limit is that of a float, about 3.4028e38, though the result is a double: 3.5e38 is
  // refused, while 1e-50, too small for a float, comes back as the double 1e-50.
  const Case numbers[] = {
      {"21.6", 21.6}, {" -0.5 ", -0.5}, {"+3", 3.0}, {"1e3", 1000.0}, {".25", 0.25},  {"0", 0.0},
      {"1,5", {}},    {"abc", {}},      {"", {}},    {"inf", {}},     {"nan", {}},    {"1.2.3", {}},
      // What a float can hold, and what it cannot.
      {"3.4e38", 3.4e38}, {"-3.40282e+38", -3.40282e38}, {"1e-50", 1e-50},
      {"1e40", {}},       {"-1e39", {}},                 {"3.5e38", {}},  {"1e400", {}},
  };
  for (const auto& c : numbers) EXPECT_EQ(ParseNumberEntry(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(FormatNumberEntry(100.0), "100");
  EXPECT_EQ(FormatNumberEntry(0.1), "0.1");
  // The float nearest 21.6 widens to about 21.6000004; six significant digits hide the difference.
  // 1234567 has seven digits and so turns to exponent form.
  EXPECT_EQ(FormatNumberEntry(static_cast<float>(21.6)), "21.6");
  EXPECT_EQ(FormatNumberEntry(1234567.0), "1.23457e+06");
  EXPECT_EQ(FormatNumberEntry(-0.000125), "-0.000125");
}

TEST(DataExchange, EveryFloatAnEditShowsIsTakenBack) {
  // A number the program shows in an edit is one its exchange reads again,
  // the extremes of the float range included.
  const float shown[] = {
      std::numeric_limits<float>::max(),        std::numeric_limits<float>::lowest(), 3.4e38f, -3.4e38f,
      std::numeric_limits<float>::min(),        std::numeric_limits<float>::denorm_min(),
      -std::numeric_limits<float>::denorm_min(), -0.0f, 0.0f, 21.6f, 123456789.0f, -99999.5f,
  };
  // The largest float is shown as 3.40282e+38, rounded down, so it stays in range. 123456789 is
  // shown as 1.23457e+08, so the value of the text, not the original, is what must return.
  for (const float value : shown) {
    const std::string text = FormatNumberEntry(value);
    SCOPED_TRACE(text);
    const std::optional<double> taken = ParseNumberEntry(text);
    ASSERT_TRUE(taken);
    // Six digits: what comes back is the shown number, as a float.
    EXPECT_EQ(static_cast<float>(*taken), static_cast<float>(std::stod(text)));
  }
}

TEST(DataExchange, LenientScanReadsTheLeadingInteger) {
  struct Case {
    const char* text;
    std::optional<long long> value;
  };
  // Reading stops at the first character that does not fit: 0x1F gives 0 and 1.9 gives 1. A sign
  // needs a digit right after it, so a minus, a blank and a 5 give no value.
  const Case cases[] = {
      {"0", 0},           {"120", 120},          {" \t\r\n\v\f42", 42}, {"+7", 7},
      {"-5", -5},         {"007", 7},            {"12s", 12},            {"12 34", 12},
      {"1.9", 1},         {"0x1F", 0},           {"999999999999", 999999999999LL},
      {"", {}},           {" \t", {}},           {"-", {}},              {"+", {}},
      {"- 5", {}},        {"+-5", {}},           {"s12", {}},            {".5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanLeadingInteger(c.text), c.value) << '"' << c.text << '"';

  // A run of digits far beyond a long long stays large, of its sign.
  const std::string digits(40, '9');
  const auto huge = ScanLeadingInteger(digits);
  ASSERT_TRUE(huge);
  // No exact cap is fixed here: the result must be at least 10 to the 12th, change just its sign
  // for a minus and stay the same with one more digit.
  EXPECT_GE(*huge, 1'000'000'000'000LL);
  EXPECT_EQ(ScanLeadingInteger("-" + digits), -*huge);
  EXPECT_EQ(ScanLeadingInteger(digits + "1"), huge);
}

TEST(DataExchange, LenientScanReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // An unfinished exponent is dropped, so 1e+ gives 1. Underflow gives 0 but overflow gives no
  // value: compare 1e-50 with 1e40.
  const Case cases[] = {
      {"4", 4.0f},          {"21.6", 21.6f},       {" 12.345mA", 12.345f}, {"\n\t-0.1", -0.1f},
      {".5", 0.5f},         {"+.5", 0.5f},         {"-.5", -0.5f},         {"5.", 5.0f},
      {"1e3", 1000.0f},     {"2.5E-1", 0.25f},     {"1e", 1.0f},           {"1e+", 1.0f},
      {"3,5", 3.0f},        {"1.2.3", 1.2f},       {"0x10", 0.0f},         {"3.4e38", 3.4e38f},
      {"1e-50", 0.0f},      {"", {}},              {"  ", {}},             {".", {}},
      {"-", {}},            {"+-1", {}},           {"- 1", {}},            {"e5", {}},
      {"abc", {}},          {"nan", {}},           {"inf", {}},            {"-infinity", {}},
      {"3.5e38", {}},       {"1e40", {}},          {"-1e40", {}},          {"1e400", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ScanLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataExchange, PromptsTakeTheirArguments) {
  EXPECT_EQ(FillPrompt("Enter an integer between %1 and %2.", "1", "255"), "Enter an integer between 1 and 255.");
  EXPECT_EQ(FillPrompt("%1 was not found.", "/tmp/a.cfg"), "/tmp/a.cfg was not found.");
  // A percent sign without a number after it is left as it is.
  EXPECT_EQ(FillPrompt("100%", "x"), "100%");
}

}  // namespace
