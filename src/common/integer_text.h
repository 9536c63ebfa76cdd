#pragma once
// A whole number read from text as the run time's conversion reads it: blanks before it, an
// optional "+" or "-", the digits, and nothing after them.  What a number too wide for its
// place means is each caller's own rule, so the reading only says whether it fits.

#include <cstdint>
#include <string_view>

#include "common/ascii_case.h"

namespace katalox {

struct IntegerForm {
  int bits = 32;            // the signed width the value is to fit, 2 to 32
  bool dollar_hex = false;  // "$" after the sign makes the digits hexadecimal
};

struct ParsedInteger {
  bool number = false;     // the text is such a number (not empty, not a lone sign)
  bool fits = false;       // its value lies within the signed range of the bits asked for
  std::int32_t value = 0;  // the value when it fits; otherwise its low bits, signed
};

namespace integer_text_detail {

constexpr int DigitValue(char c, int base) {
  const char up = ToUpperAscii(c);
  const int v = up >= '0' && up <= '9' ? up - '0' : up >= 'A' && up <= 'F' ? up - 'A' + 10 : -1;
  return v < base ? v : -1;
}

}  // namespace integer_text_detail

constexpr ParsedInteger ParseInteger(std::string_view text, IntegerForm form = {}) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (form.dollar_hex && i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return {};
  // -limit is the least value that fits, limit - 1 the greatest.
  const std::uint64_t limit = std::uint64_t{1} << (form.bits - 1);
  // Unsigned arithmetic wraps, which keeps the low bits right however long the number is;
  // the magnitude stops growing once it is too large to fit, so it cannot overflow.
  std::uint64_t wrapped = 0;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int d = integer_text_detail::DigitValue(text[i], base);
    if (d < 0) return {};
    wrapped = wrapped * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (magnitude <= limit) {
      magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
  }
  if (negative) wrapped = 0 - wrapped;
  const std::uint64_t low = wrapped & ((limit << 1) - 1);
  const std::int64_t value =
      low >= limit ? static_cast<std::int64_t>(low) - static_cast<std::int64_t>(limit << 1)
                   : static_cast<std::int64_t>(low);
  return {true, negative ? magnitude <= limit : magnitude < limit,
          static_cast<std::int32_t>(value)};
}

}  // namespace katalox
