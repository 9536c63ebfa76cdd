// The matcher under --find: where in an entry a text is looked for, and where not.

#include "lookup/text_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace katalox::lookup {
namespace {

CatalogEntry Entry(std::string_view listing, std::string_view label, std::string_view comment) {
  CatalogEntry e;
  e.DiskNumber = 1;
  std::string cells(listing);
  cells.resize(kListingTextCells, ' ');
  e.Listing.assign(cells);
  e.VolumeLabel.assign(label);
  e.Comment.assign(comment);
  return e;
}

TEST(EntryMatcher, FindsEachTextInOneFieldAndNeverAcrossTwo) {
  const CatalogEntry readme =
      Entry("README  .TXT     512  01/05/92   1:07p", "UTILS", "caf\x82 notes");
  struct Case {
    std::vector<std::string> texts;  // as given, folded here
    bool found;
  };
  const Case cases[] = {
      {{"readme"}, true},          {{"E.TXT"}, true},  // only in the name as NAME.EXT
      {{"ME  .TXT"}, true},                            // only in the listing
      {{"P UTILS"}, false},                            // the listing's end and the label's start
      {{"UTILSCAF"}, false},                           // the label's end and the comment's start
      {{"CAF\x90 N"}, true},                           // é as É, in the comment
      {{"utils", "notes"}, true},                      // each in a field of its own
      {{"utils", "games"}, false}, {{""}, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> folded;
    for (const std::string& t : c.texts) folded.push_back(FoldCase(t));
    EntryMatcher matcher(folded);
    EXPECT_EQ(matcher.Matches(readme), c.found) << c.texts.front();
  }
}

}  // namespace
}  // namespace katalox::lookup
