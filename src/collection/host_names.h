#pragma once
// The names of the host's files as katalox --add uses them: in the order people number
// things, printed so that nothing in them acts on a terminal, and as a comment's cells.
// Any bytes may come: a file name is whatever its maker wrote.

#include <optional>
#include <string>
#include <string_view>

namespace katalox::collection {

// Runs of digits by their value ("disk2" before "disk10"), the rest byte by byte; names
// equal but for leading zeros still in one order.
bool NaturalLess(std::string_view a, std::string_view b);

// UTF-8 kept, a control character or a byte that is no UTF-8 shown as "?".
std::string PrintableName(std::string_view name);

// The name (UTF-8) as CP437 cells, for a comment (which keeps the first 40): a character
// CP437 lacks, a control character or a byte that is no UTF-8 as "?".
std::string CommentCells(std::string_view name);
// The same for a text the user typed: none when any of it cannot be shown.
std::optional<std::string> CommentCellsExactly(std::string_view text);

}  // namespace katalox::collection
