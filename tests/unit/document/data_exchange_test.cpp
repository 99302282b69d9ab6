#include "document/data_exchange.h"

#include <gtest/gtest.h>

namespace {

TEST(DataExchange, UnsignedEntriesAsTheFrameworkReadsThem) {
  struct Case {
    const char* text;
    std::optional<unsigned> value;
  };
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
  const Case numbers[] = {
      {"21.6", 21.6}, {" -0.5 ", -0.5}, {"+3", 3.0}, {"1e3", 1000.0}, {".25", 0.25},  {"0", 0.0},
      {"1,5", {}},    {"abc", {}},      {"", {}},    {"inf", {}},     {"nan", {}},    {"1.2.3", {}},
  };
  for (const auto& c : numbers) EXPECT_EQ(ParseNumberEntry(c.text), c.value) << '"' << c.text << '"';

  EXPECT_EQ(FormatNumberEntry(100.0), "100");
  EXPECT_EQ(FormatNumberEntry(0.1), "0.1");
  EXPECT_EQ(FormatNumberEntry(static_cast<float>(21.6)), "21.6");
  EXPECT_EQ(FormatNumberEntry(1234567.0), "1.23457e+06");
  EXPECT_EQ(FormatNumberEntry(-0.000125), "-0.000125");
}

TEST(DataExchange, PromptsTakeTheirArguments) {
  EXPECT_EQ(FillPrompt("Enter an integer between %1 and %2.", "1", "255"), "Enter an integer between 1 and 255.");
  EXPECT_EQ(FillPrompt("%1 was not found.", "/tmp/a.cfg"), "/tmp/a.cfg was not found.");
  EXPECT_EQ(FillPrompt("100%", "x"), "100%");
}

}  // namespace
