#pragma once
// The small text operations of the entry form and the lists.

#include <cstdint>
#include <string>
#include <string_view>

namespace katalox {

// Prefixes "0" until the text has at least 4 characters: "5" -> "0005", "12345" unchanged.
void PadDiskNumber(std::string& text);
// The disk number as shown in lists and reports.
std::string DiskNumberText(std::int16_t number);

// Prefixes spaces up to width; the result holds at most 15 characters, so the text stays
// whole and right-aligned in 15 columns when width is larger.
std::string PadLeft(std::string_view text, int width);
// Appends spaces up to width; a longer text is unchanged.
std::string PadRight(std::string_view text, int width);
// The characters among the first limit of text that are not spaces, at most 15.
std::string RemoveSpaces(std::string_view text, int limit);

}  // namespace katalox
