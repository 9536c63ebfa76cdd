#pragma once
// Printer code texts as the user types them ("27,66,3", "#27,#64") turned into the bytes
// that go to the printer.

#include <string>
#include <string_view>

namespace katalox {

inline constexpr std::size_t kEscapeBytesMax = 15;

// Comma-separated decimal numbers, each taken modulo 256, one "#" before a number stepped
// over.  Nothing is rejected: any character other than a comma counts as a digit worth its
// code minus 48, an empty field or a lone "#" gives 0, a trailing comma adds nothing.  At
// most 15 bytes.
std::string EscapeBytes(std::string_view text);

}  // namespace katalox
