/*
 * Checks GUID parsing and formatting, and the equality that both sets of tests lean on. Each text
 * in the parse table goes through com::ParseGuid and through CLSIDFromString, which must agree on
 * what is valid. The format tests then send GUIDs to text and back, so the two directions are held
 * to the same form. Null arguments have an error code of their own, apart from the one for bad
 * text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

namespace {

// Mixes letters and digits, so that changes of case show. In text the first two bytes of the last
// field make the fourth group, ABCD, and the other six make the final group.
constexpr GUID kSample{0x0123ABCD, 0x45EF, 0x6789, {0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89}};

struct ParseCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  std::string text;
  std::optional<GUID> expected;
};

class GuidParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GuidParse, AcceptsOnlyTheBracedForm) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(com::ParseGuid(c.text), c.expected);

  // Starts as a real id, so a refused text has to be seen to reset it to GUID_NULL.
  CLSID clsid = kSample;
  EXPECT_EQ(CLSIDFromString(c.text.c_str(), &clsid), c.expected ? S_OK : CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, c.expected.value_or(GUID_NULL));
}

// Sign, Blank and HexPrefix keep the full 38 characters and would get past strtoul, which takes a
// leading plus, blank or 0x. HyphenMoved has the right length too, so counting characters is not
// enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuidParse,
    ::testing::Values(
        ParseCase{"Upper", "{0123ABCD-45EF-6789-ABCD-EF0123456789}", kSample},
        ParseCase{"Lower", "{0123abcd-45ef-6789-abcd-ef0123456789}", kSample},
        ParseCase{"Mixed", "{0123aBcD-45Ef-6789-AbCd-eF0123456789}", kSample},
        ParseCase{"Empty", "", std::nullopt},
        ParseCase{"NoBraces", "0123ABCD-45EF-6789-ABCD-EF0123456789", std::nullopt},
        ParseCase{"NoClosingBrace", "{0123ABCD-45EF-6789-ABCD-EF0123456789", std::nullopt},
        ParseCase{"NoOpeningBrace", "0123ABCD-45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"ParenthesesForBraces", "(0123ABCD-45EF-6789-ABCD-EF0123456789)", std::nullopt},
        ParseCase{"OneDigitShort", "{0123ABCD-45EF-6789-ABCD-EF012345678}", std::nullopt},
        ParseCase{"OneDigitLong", "{0123ABCD-45EF-6789-ABCD-EF01234567890}", std::nullopt},
        ParseCase{"TrailingBlank", "{0123ABCD-45EF-6789-ABCD-EF0123456789} ", std::nullopt},
        ParseCase{"NotHex", "{0123ABCG-45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"NotHexInLastGroup", "{0123ABCD-45EF-6789-ABCD-EF012345678Z}", std::nullopt},
        ParseCase{"Sign", "{+123ABCD-45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"Blank", "{ 123ABCD-45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"HexPrefix", "{0x23ABCD-45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"HyphenMoved", "{0123ABC-D45EF-6789-ABCD-EF0123456789}", std::nullopt},
        ParseCase{"NoHyphens", "{0123ABCD045EF0678900ABCD0EF0123456789}", std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

TEST(GuidFormat, IsUppercaseInBracesAndParsesBack) {
  EXPECT_EQ(com::FormatGuid(kSample), "{0123ABCD-45EF-6789-ABCD-EF0123456789}");
  EXPECT_EQ(com::FormatGuid(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(com::FormatGuid(IID_IClassFactory), "{00000001-0000-0000-C000-000000000046}");
  // Every digit is F, the largest value that each field can hold.
  const GUID allBits{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  for (const GUID& guid : {kSample, GUID_NULL, allBits, IID_IClassFactory}) {
    EXPECT_EQ(com::ParseGuid(com::FormatGuid(guid)), guid);
  }
}

TEST(GuidFormat, EveryFieldTakesPartInEquality) {
  // With exactly 16 bytes the fields leave no padding, so the loop below reaches nothing but real
  // fields.
  EXPECT_EQ(sizeof(GUID), 16u);
  for (int byte = 0; byte < 16; ++byte) {
    // A fresh copy each round, so just one bit differs from kSample.
    GUID changed = kSample;
    reinterpret_cast<unsigned char*>(&changed)[byte] ^= 0x01;
    EXPECT_NE(changed, kSample) << "byte " << byte;
  }
}

TEST(GuidFormat, NullArgumentsAreRefused) {
  CLSID clsid{};
  // A null text is E_INVALIDARG, whereas an empty text, as in the table above, is
  // CO_E_CLASSSTRING.
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString("{0123ABCD-45EF-6789-ABCD-EF0123456789}", nullptr), E_INVALIDARG);
}

}  // namespace
