/*
 * Pins the exact strings the padding helpers return, above all for empty input and for text at or
 * over the asked width.
 */
#include "catalog/text_padding.h"

#include <gtest/gtest.h>

namespace katalox {
namespace {

TEST(TextPadding, DiskNumbers) {
  const std::pair<const char*, const char*> cases[] = {
      {"7", "0007"}, {"1234", "1234"}, {"12345", "12345"}, {"", "0000"}, {"-5", "00-5"}};
  for (const auto& [in, out] : cases) {
    std::string text = in;
    PadDiskNumber(text);
    EXPECT_EQ(text, out) << in;
  }
  EXPECT_EQ(DiskNumberText(5), "0005");
  EXPECT_EQ(DiskNumberText(32767), "32767");
}

TEST(TextPadding, PadLeftPadRightRemoveSpaces) {
  EXPECT_EQ(PadLeft("512", 7), "    512");
  EXPECT_EQ(PadLeft("1234567", 7), "1234567");
  EXPECT_EQ(PadLeft("12345678", 7), "12345678");
  // Results stop at 15 characters: width 20 gives 13 blanks and "ab", and 17 letters are cut to 15
  // even though width 3 needs no padding.
  EXPECT_EQ(PadLeft("ab", 20), std::string(13, ' ') + "ab");
  EXPECT_EQ(PadLeft("ABCDEFGHIJKLMNOPQ", 3), "ABCDEFGHIJKLMNO");

  EXPECT_EQ(PadRight("AB", 8), "AB      ");
  EXPECT_EQ(PadRight("ABCDEFGHIJ", 8), "ABCDEFGHIJ");
  EXPECT_EQ(PadRight("", 3), "   ");

  EXPECT_EQ(RemoveSpaces(" 1 2 3 ", 7), "123");
  // The count covers characters read, blanks included: the first four are "AB C", which leaves
  // "ABC".
  EXPECT_EQ(RemoveSpaces("AB CD EF", 4), "ABC");
  EXPECT_EQ(RemoveSpaces("", 8), "");
  EXPECT_EQ(RemoveSpaces("ABCDEFGHIJKLMNOPQRST", 20), "ABCDEFGHIJKLMNO");
}

}  // namespace
}  // namespace katalox
