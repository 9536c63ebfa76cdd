/*
 * Checks that case conversion changes only the Latin letters of ASCII and that comparison without
 * case looks at whole texts, lengths included.
 */
#include "common/ascii_case.h"

#include <gtest/gtest.h>

namespace katalox {
namespace {

TEST(AsciiCase, TouchesOnlyLatinLetters) {
  EXPECT_EQ(UpperCaseText("abc xyz-\x84\x81 ABC@[`{"), "ABC XYZ-\x84\x81 ABC@[`{");
  EXPECT_EQ(LowerCaseText("ABC XYZ-\x8E\x9A abc@[`{"), "abc xyz-\x8E\x9A abc@[`{");
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<std::uint8_t>(c);
    const bool lower = c >= 'a' && c <= 'z';
    EXPECT_EQ(ToUpperAscii(byte), lower ? c - 32 : c) << c;
    // A plain char may be signed, so the result goes back to uint8_t before the comparison;
    // otherwise bytes from 128 up could show as negative numbers.
    EXPECT_EQ(static_cast<std::uint8_t>(ToUpperAscii(static_cast<char>(byte))), ToUpperAscii(byte));
  }
}

TEST(AsciiCase, EqualNoCaseComparesWholeTexts) {
  EXPECT_TRUE(EqualNoCase("VQMkx.dbs", "vqmKX.DBS"));
  EXPECT_TRUE(EqualNoCase("", ""));
  EXPECT_FALSE(EqualNoCase("dks.cfg", "dks.cf"));
  EXPECT_FALSE(EqualNoCase("\x84", "\x8E"));  // CP437 ä and Ä are not ASCII letters
  EXPECT_FALSE(EqualNoCase("@", "`"));        // one bit apart, but no letters
}

}  // namespace
}  // namespace katalox
