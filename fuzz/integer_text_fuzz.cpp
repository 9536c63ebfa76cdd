// Feeds arbitrary text to the whole-number reading under dks.cfg, the printer set-up and the
// entry form: a number is read as a plain reading of the same text reads it, at every width
// and in every form the program asks for.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/integer_text.h"

using namespace katalox;

namespace {

enum class Plain { kNotANumber, kTooLong, kValue };

// The text's number read the plain way, when it has at most 15 digits: 64 bits then hold it.
Plain PlainValue(std::string_view text, bool dollar_hex, std::int64_t& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int base = 10;
  if (dollar_hex && i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  const std::string_view digits = text.substr(i);
  if (digits.empty()) return Plain::kNotANumber;
  value = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return Plain::kNotANumber;
    if (digits.size() <= 15) value = value * base + d;
  }
  if (digits.size() > 15) return Plain::kTooLong;
  if (negative) value = -value;
  return Plain::kValue;
}

void CheckNumber(std::string_view text, IntegerForm form) {
  const ParsedInteger n = ParseInteger(text, form);
  std::int64_t plain = 0;
  switch (PlainValue(text, form.dollar_hex, plain)) {
    case Plain::kNotANumber:
      if (n.number) std::abort();
      return;
    case Plain::kTooLong:
      if (!n.number) std::abort();
      return;
    case Plain::kValue:
      break;
  }
  const std::int64_t least = -(std::int64_t{1} << (form.bits - 1));
  const std::int64_t span = std::int64_t{1} << form.bits;
  const bool fits = plain >= least && plain < -least;
  std::int64_t low = plain % span;
  if (low < least) low += span;
  if (low >= -least) low -= span;
  if (!n.number || n.fits != fits || n.value != low) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckNumber(text, {.bits = 16});
  CheckNumber(text, {.bits = 32});
  CheckNumber(text, {.bits = 16, .dollar_hex = true});
  return 0;
}
