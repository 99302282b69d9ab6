/*
 * Pins down two text helpers: one turns an entry into an unsigned number or nothing, the other
 * puts arguments into the numbered places of a prompt.
 */
#include "app/data_exchange.h"

#include <gtest/gtest.h>

namespace {

TEST(DataExchange, UnsignedEntriesAsTheFrameworkReadsThem) {
  struct Case {
    const char* text;
    std::optional<unsigned> value;
  };
  // 4294967295 is the largest 32-bit value; one more gives nothing instead of wrapping to 0.
  const Case cases[] = {
      {"7", 7u},          {" 42 ", 42u},       {"0", 0u},       {"4294967295", 4294967295u},
      {"4294967296", {}}, {"", {}},            {"  ", {}},      {"-1", {}},
      {"+1", {}},         {"12a", {}},         {"1 2", {}},     {"0x10", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseUnsignedEntry(c.text), c.value) << '"' << c.text << '"';
}

TEST(DataExchange, PromptsTakeTheirArguments) {
  EXPECT_EQ(FillPrompt("Enter an integer between %1 and %2.", "1", "255"), "Enter an integer between 1 and 255.");
  EXPECT_EQ(FillPrompt("%1 was not found.", "/tmp/a.cfg"), "/tmp/a.cfg was not found.");
  // A percent sign without a digit stays as text.
  EXPECT_EQ(FillPrompt("100%", "x"), "100%");
}

}  // namespace
