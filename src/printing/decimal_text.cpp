/*
 * Wraps ParseInteger, folding its two failure flags into one empty optional.
 */
#include "printing/decimal_text.h"

#include "common/integer_text.h"

namespace katalox {

std::optional<std::int32_t> DecimalValue(std::string_view text) {
  const ParsedInteger n = ParseInteger(text, {.bits = 32});
  // Callers cannot tell overflow from malformed text.
  if (!n.number || !n.fits) return std::nullopt;
  return n.value;
}

}  // namespace katalox
