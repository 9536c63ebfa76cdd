/*
 * Runs one table of texts through ParseInteger and checks its two answers apart: whether the text
 * is a number, and whether that number fits the asked width. A number that is too wide still gives
 * a value, its low bits read as signed.
 */
#include "common/integer_text.h"

#include <gtest/gtest.h>

namespace katalox {
namespace {

TEST(ParseInteger, ReadsTheNumberAndSaysWhetherItFits) {
  struct Case {
    const char* text;
    IntegerForm form;
    bool number;
    bool fits;
    std::int32_t value;
  };
  constexpr IntegerForm k16 = {.bits = 16};
  constexpr IntegerForm k32 = {.bits = 32};
  // Hexadecimal is held to the signed range too: $8000 is 32768, one past the top, so it does not
  // fit and reads as -32768.
  constexpr IntegerForm kHex16 = {.bits = 16, .dollar_hex = true};
  // 999999999999 is E8D4A50FFF in hexadecimal; its low 16 bits, 0FFF, give 4095. The 23 nines are
  // one less than a multiple of 65536, so their low bits are all ones: -1.
  const Case cases[] = {
      {"7", k16, true, true, 7},
      {"   -12", k16, true, true, -12},
      {"+0007", k16, true, true, 7},
      {"32767", k16, true, true, 32767},
      {"-32768", k16, true, true, -32768},
      {"32768", k16, true, false, -32768},  // too wide: the low 16 bits
      {"-32769", k16, true, false, 32767},
      {"65537", k16, true, false, 1},
      {"999999999999", k16, true, false, 4095},
      {"99999999999999999999999", k16, true, false, -1},  // past 64 bits as well
      {"2147483647", k32, true, true, 2147483647},
      {"-2147483648", k32, true, true, INT32_MIN},
      {"2147483648", k32, true, false, INT32_MIN},
      {"-2147483649", k32, true, false, INT32_MAX},
      {"$1F", kHex16, true, true, 31},
      {"-$10", kHex16, true, true, -16},
      {"$ffff", kHex16, true, false, -1},
      {"$8000", kHex16, true, false, -32768},
      {"$7FFF", kHex16, true, true, 32767},
      // not numbers
      {"", k16, false, false, 0},
      {"   ", k16, false, false, 0},
      {"-", k16, false, false, 0},
      {"+", k32, false, false, 0},
      {"$", kHex16, false, false, 0},
      {"-$", kHex16, false, false, 0},
      {"$1F", k16, false, false, 0},  // "$" only where asked for
      {"$1G", kHex16, false, false, 0},
      {"1A", kHex16, false, false, 0},  // hexadecimal digits only after "$"
      {"7 ", k16, false, false, 0},
      {"1 2", k16, false, false, 0},
      {"\t7", k16, false, false, 0},
      {"--7", k16, false, false, 0},
      {"$-7", kHex16, false, false, 0},
      {"99999x", k16, false, false, 0},
  };
  for (const Case& c : cases) {
    const ParsedInteger n = ParseInteger(c.text, c.form);
    EXPECT_EQ(n.number, c.number) << '"' << c.text << '"';
    EXPECT_EQ(n.fits, c.fits) << '"' << c.text << '"';
    // The 0 in the rejected rows only fills the table; it is not compared.
    if (c.number) {
      EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
    }
  }
}

}  // namespace
}  // namespace katalox
