#include "catalog/directory_line.h"

#include <gtest/gtest.h>

#include "support/directory_lines.h"

namespace katalox {
namespace {

constexpr std::uint16_t Date(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr std::uint16_t Time(int hour, int minute, int second = 0) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

struct LineCase {
  DirectoryEntryInfo file;
  const char* line;
};

TEST(MakeDirectoryLine, PutsEachFieldInItsColumns) {
  const LineCase cases[] = {
      // README without extension, 512 bytes, 5 January 1992 13:07
      {{"README", 0x20, 512, Date(1992, 1, 5), Time(13, 7)},
       "README  .         512  01/05/92   1:07p "},
      {{"AUTOEXEC.BAT", 0x20, 1, Date(1980, 12, 31), Time(0, 30)},
       "AUTOEXEC.BAT        1  12/31/80  12:30a "},
      {{"A.C", 0, 0, Date(2001, 10, 9), Time(12, 0)}, "A       .C          0  10/09/01  12:00p "},
      // the columns hold 8 digits: a longer size is split by the date inserted after it
      {{"X.TXT", 0, 4294967295u, Date(2099, 2, 3), Time(23, 59, 58)},
       "X       .TXT  42949672902/03/995 11:59p "},
      // an 8-digit size fills columns 15 to 22 and the date still starts at 24
      {{"BIG.DAT", 0, 12345678, Date(1995, 6, 7), Time(9, 5)},
       "BIG     .DAT  12345678 06/07/95   9:05a "},
      // a name part longer than its 12 columns pushes its last character behind the size
      {{".HIDDEN", 0, 7, Date(1990, 1, 1), Time(11, 59)},
       "        .HIDDE      7N 01/01/90  11:59a "},
      // without a date, the date and time columns stay blank, also where fields push
      {{"OLD.TXT", 0, 28, 0, 0, true}, "OLD     .TXT       28                   "},
      {{"OLD.TEXT", 0, 28, 0, 0, true}, "OLD     .TEXT      28                   "},
  };
  for (const auto& c : cases) {
    const std::string line = testing::DirectoryLineText(c.file);
    EXPECT_EQ(line.size(), 40u) << c.file.name;
    EXPECT_EQ(line, c.line) << c.file.name;
  }
}

TEST(MakeDirectoryLine, ReadmeColumnsAndItsListingLine) {
  const std::string line =
      testing::DirectoryLineText({"README", 0x20, 512, Date(1992, 1, 5), Time(13, 7)});
  EXPECT_EQ(line.substr(0, 6), "README");
  EXPECT_EQ(line.substr(8, 1), ".");
  EXPECT_EQ(line.substr(18, 3), "512");
  EXPECT_EQ(line.substr(23, 8), "01/05/92");
  EXPECT_EQ(line.substr(33, 6), " 1:07p");

  const std::string listing = ListingFromDirectoryLine(line);
  ASSERT_EQ(listing.size(), 38u);
  EXPECT_EQ(listing, "README  .        512  01/05/92   1:07p");
  EXPECT_EQ(listing.substr(17, 3), "512");
  EXPECT_EQ(listing.substr(22, 8), "01/05/92");
  EXPECT_EQ(listing.substr(32, 6), " 1:07p");
}

TEST(ListingFromDirectoryLine, DropsColumnThirteenAndTheLastColumn) {
  EXPECT_EQ(ListingFromDirectoryLine("ABCDEFGHIJKLmNOPQRSTUVWXYZ0123456789abcd"),
            "ABCDEFGHIJKLNOPQRSTUVWXYZ0123456789abc");
  EXPECT_EQ(ListingFromDirectoryLine("SHORT"), "SHORT");
  EXPECT_EQ(ListingFromDirectoryLine(""), "");
}

}  // namespace
}  // namespace katalox
