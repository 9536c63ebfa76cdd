#pragma once
// 8.3 names as the directory holds them (11 bytes, space padded), the search patterns that
// match them, and the old search-attribute rule.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace katalox::platform {

using Name11 = std::array<std::uint8_t, 11>;

// "*.TXT" -> "????????TXT": '*' fills the rest of its part with '?'; letters upper-cased;
// parts longer than 8 or 3 are cut, as the old system did.
Name11 PatternToName11(std::string_view pattern);
// '?' in the pattern matches any byte, padding included; letters compared without case.
bool MatchName11(const Name11& pattern, const std::uint8_t* name);
// All '?', as "*.*" gives: every name matches.
bool MatchesEveryName(const Name11& pattern);
// "NAME.EXT" (no dot without an extension); a volume label as its first 8 characters,
// "." and the rest when longer than 8.  A leading 05h stands for E5h.
std::string FormatName11(const std::uint8_t* name, bool label);
// The same, into out.
void FormatName11(const std::uint8_t* name, bool label, std::string& out);

// The search attribute asks for the volume label alone.
bool LabelSearch(int search_attr);
// Whether an entry with entry_attr is delivered to a search with search_attr (not for
// label-only searches).
bool AttributeMatches(int search_attr, std::uint8_t entry_attr);

// Byte accepted in a volume label (fsck.fat's rule).
bool LabelCharacterValid(std::uint8_t c);

}  // namespace katalox::platform
