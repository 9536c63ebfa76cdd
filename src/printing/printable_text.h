#pragma once
// Catalogue text as it may go to the printer: shown, never obeyed.

#include <string>
#include <string_view>

namespace katalox {

// What a control byte prints as.
inline constexpr char kControlStandIn = '?';

// Appends the text with every byte below 20h, and 7Fh, made kControlStandIn, one byte for
// one so that the columns of a report stay where they are; every other byte as it is.
void AppendPrintable(std::string& out, std::string_view text);
// The same, as a text of its own.
std::string PrintableText(std::string_view text);

}  // namespace katalox
