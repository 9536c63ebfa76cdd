/*
 * Turns typed text into a signed 16-bit number through ParseInteger, refused text becoming 0.
 */
#include "browser/run_time_integer.h"

#include "common/integer_text.h"

namespace katalox {

std::int16_t RunTimeInteger(std::string_view text) {
  const ParsedInteger n = ParseInteger(text, {.bits = 16, .dollar_hex = true});
  // "$FFFF" comes out as -1.
  return n.number ? static_cast<std::int16_t>(n.value) : std::int16_t{0};
}

}  // namespace katalox
