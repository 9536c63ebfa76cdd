#include "printing/escape_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace katalox {
namespace {

TEST(EscapeBytes, TurnsCodeTextsIntoBytes) {
  struct Case {
    std::string text;
    std::string bytes;
  };
  const Case cases[] = {
      {"27,64", {27, 64}},
      {"300", {44}},                      // modulo 256
      {"27,,15", {27, 0, 15}},            // an empty field is a 0
      {"", {}},                           // no bytes at all
      {"#27,#66,#3", {27, 66, 3}},        // the start-up form
      {"27,66,3", {27, 66, 3}},           // the same bytes without "#"
      {"27,", {27}},                      // a trailing comma adds nothing
      {"#", std::string(1, '\0')},        // a lone "#" is a 0
      {",", std::string(1, '\0')},        //
      {"##5", {static_cast<char>(131)}},  // one "#" only: (65523 * 10 + 5) mod 65536 mod 256
      {"A", {17}},                        // any character counts as a digit
      {"65536,65537", {0, 1}},            // the 16-bit wrap
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},  // at most 15 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeBytes(c.text), c.bytes) << '"' << c.text << '"';
}

}  // namespace
}  // namespace katalox
