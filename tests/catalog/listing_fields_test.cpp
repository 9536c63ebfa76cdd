// Reading a listing back into its parts: a scanned file's fixed columns, and the listings a
// typed entry puts together, whose long name or size or short date moves what follows.

#include "catalog/listing_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/directory_line.h"
#include "support/directory_lines.h"

namespace katalox {
namespace {

// One listing and what splitting it must give. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct SplitCase {
  const char* name;
  std::string listing;
  // A part the listing lacks is expected as an empty string, not as blanks.
  const char* parts[5];  // name, extension, size, date, time
};

class SplitListingCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitListingCases, GivesBackEachPart) {
  const ListingFields f = SplitListing(GetParam().listing);
  const auto& want = GetParam().parts;
  EXPECT_EQ(f.name, want[0]);
  EXPECT_EQ(f.extension, want[1]);
  EXPECT_EQ(f.size, want[2]);
  EXPECT_EQ(f.date, want[3]);
  EXPECT_EQ(f.time, want[4]);
}

// A listing as the entry form puts it together.
std::string Typed(const std::string& name, const std::string& ext, const std::string& size,
                  const std::string& date, const std::string& time) {
  // Neither helper cuts: a text longer than its width is returned whole and pushes everything
  // after it to the right.
  const auto pad_left = [](const std::string& t, std::size_t w) {
    return t.size() < w ? std::string(w - t.size(), ' ') + t : t;
  };
  const auto pad_right = [](const std::string& t, std::size_t w) {
    return t.size() < w ? t + std::string(w - t.size(), ' ') : t;
  };
  // With every part within its width and an 8-character date this gives 8 + 1 + 3 + 1 + 7 + 2 + 8
  // + 2 + 6 = 38 characters, the columns of a scanned listing. A size of 8 digits makes it 39, and
  // the date 1/5/92 moves the time two columns left.
  return pad_right(name, 8) + "." + pad_right(ext, 3) + " " + pad_left(size, 7) + "  " + date +
         "  " + pad_left(time, 6);
}

// A scanned file of 12345678 bytes: its size pushes the date and time one column right.
std::string ScannedLarge() {
  DirectoryEntryInfo file;
  file.name = "BIG.ZIP";
  file.size = 12345678;
  // Packed as years since 1980, month and day: 11, 12 and 31 stand for 12/31/91. The time below
  // packs hour 23 and minute 59, shown as 11:59p.
  file.date = static_cast<std::uint16_t>((11 << 9) | (12 << 5) | 31);
  file.time = static_cast<std::uint16_t>((23 << 11) | (59 << 5));
  return ListingFromDirectoryLine(testing::DirectoryLineText(file));
}

// The cases rule out splitting by fixed columns alone. In "ABCDEFGH.I.TXT" the ninth column holds
// a point that belongs to the name, and the later one divides; in "README  XTXT" no point divides,
// so the whole of it is the name. Where the size or date is missing, the parts that remain must
// still land in their own fields: with no date, 12:00a is the time.
INSTANTIATE_TEST_SUITE_P(
    Listings, SplitListingCases,
    ::testing::Values(
        SplitCase{"Scanned",
                  "README  .TXT     512  01/05/92   1:07p",
                  {"README", "TXT", "512", "01/05/92", "1:07p"}},
        SplitCase{"ScannedLargerThanItsColumn",
                  ScannedLarge(),
                  {"BIG", "ZIP", "12345678", "12/31/91", "11:59p"}},
        SplitCase{"ChangedWithItsTrailingBlank",
                  Typed("A", "", "1234", "01/05/92", "12:00a") + " ",
                  {"A", "", "1234", "01/05/92", "12:00a"}},
        SplitCase{"TypedLongName",
                  Typed("NINELETTR", "TXT", "123", "01/05/92", "1:05p"),
                  {"NINELETTR", "TXT", "123", "01/05/92", "1:05p"}},
        SplitCase{"TypedLongSize",
                  Typed("BIG", "ZIP", "12345678", "12/31/91", "11:59p"),
                  {"BIG", "ZIP", "12345678", "12/31/91", "11:59p"}},
        SplitCase{"TypedShortDate",
                  Typed("DOC", "TXT", "123", "1/5/92", "1:05p"),
                  {"DOC", "TXT", "123", "1/5/92", "1:05p"}},
        SplitCase{"TypedWithoutSizeOrDate", Typed("X", "", "", "", ""), {"X", "", "", "", ""}},
        SplitCase{
            "TypedWithoutDate", Typed("X", "C", "7", "", "12:00a"), {"X", "C", "7", "", "12:00a"}},
        SplitCase{"TypedWithoutSize",
                  Typed("X", "C", "", "1/5/92", "1:05p"),
                  {"X", "C", "", "1/5/92", "1:05p"}},
        SplitCase{"PointsInTheName",
                  Typed("A.B", "TXT", "1", "01/05/92", "1:05p"),
                  {"A.B", "TXT", "1", "01/05/92", "1:05p"}},
        SplitCase{"PointsInALongName",
                  Typed("ABCDEFGH.I", "TXT", "1", "01/05/92", "1:05p"),
                  {"ABCDEFGH.I", "TXT", "1", "01/05/92", "1:05p"}},
        SplitCase{"NameAndExtensionOnly", "README  .TXT", {"README", "TXT", "", "", ""}},
        SplitCase{"NoPointAtAll",
                  "README  XTXT     512  01/05/92   1:07p",
                  {"README  XTXT", "", "512", "01/05/92", "1:07p"}},
        SplitCase{"Empty", "", {"", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace katalox
