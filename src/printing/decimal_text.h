#pragma once
// Decimal text to a number as the run time's conversion takes it: blanks before it, an
// optional sign, digits, and nothing after them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace katalox {

// Nothing when the text is not such a number (an empty text included) or does not fit in
// 32 bits.
std::optional<std::int32_t> DecimalValue(std::string_view text);

}  // namespace katalox
