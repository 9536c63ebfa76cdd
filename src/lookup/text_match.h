#pragma once
// Finding texts in catalogue entries without regard to case.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_entry.h"

namespace katalox::lookup {

// CP437 text in one case: a-z as A-Z, and the accented letters CP437 has in both cases
// (é as É, ü as Ü, ...).  Other bytes stay.
std::string FoldCase(std::string_view cp437);

// Whether every one of the folded texts occurs in an entry's file name ("NAME.EXT"), its
// listing, its volume label or its comment; each text may be found in a different one.
// An empty text occurs everywhere.  It folds into buffers of its own, so that a search
// over a whole catalogue allocates nothing.
class EntryMatcher {
 public:
  explicit EntryMatcher(std::vector<std::string> folded_texts);
  bool Matches(const CatalogEntry& entry);

 private:
  std::vector<std::string> texts_;
  // The folded fields of the entry at hand, with zero bytes behind: "NAME.EXT"; listing,
  // volume label and comment.  A typed name may be longer than 8, but name, point and
  // extension lie within the listing.
  std::array<char, kListingTextCells + 1> name_{};
  std::array<char, kListingTextCells + 1 + 15 + 1 + 40> fields_{};
};

}  // namespace katalox::lookup
