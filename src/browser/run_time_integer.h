#pragma once
// Text to integer the way the run time's standard conversion reads a typed number.

#include <cstdint>
#include <string_view>

namespace katalox {

// Leading blanks, an optional "+" or "-", then decimal digits or "$" and hexadecimal digits,
// and nothing after them; anything else gives 0.  The result is the low 16 bits, signed.
std::int16_t RunTimeInteger(std::string_view text);

}  // namespace katalox
