// The scan's line written into its cells, on both sides of the widths where fields stop
// fitting their columns: laid onto the blank line, or put together field by field.

#include <gtest/gtest.h>

#include "catalog/directory_line.h"

namespace katalox {
namespace {

constexpr std::uint16_t Date(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr std::uint16_t Time(int hour, int minute) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5));
}

TEST(MakeDirectoryLineCells, MatchesTheTextAtEveryFieldWidth) {
  const struct {
    DirectoryEntryInfo file;
    const char* line;
  } cases[] = {
      // nine digits still end before the date; the largest packed date and time fields
      {{"ABCDEFGH.TXT", 0, 999999999u, Date(2107, 15, 31), Time(31, 63)},
       "ABCDEFGH.TXT  99999999915/31/07  19:63p "},
      // ten digits are split by the date
      {{"ABCDEFGH.TXT", 0, 1000000000u, Date(1999, 9, 9), Time(0, 0)},
       "ABCDEFGH.TXT  10000000009/09/990 12:00a "},
      // a name part of 14 fills up to the size; one more is split by it
      {{"ABCDEFGHI.ABCD", 0, 1234567, Date(2000, 1, 1), Time(12, 1)},
       "ABCDEFGHI.ABCD1234567  01/01/00  12:01p "},
      {{"ABCDEFGHI.ABCDE", 0, 99, Date(2000, 1, 1), Time(13, 1)},
       "ABCDEFGHI.ABCD     99E 01/01/00   1:01p "},
      // the first dot divides; an empty name keeps its columns
      {{"A.B.C", 0, 0, Date(1980, 0, 0), Time(11, 59)}, "A       .B.C        0  00/00/80  11:59a "},
      {{"", 0, 10, Date(2010, 3, 4), Time(10, 5)}, "        .          10  03/04/10  10:05a "},
  };
  for (const auto& c : cases) {
    ShortString<kDirectoryLineLength> cells;
    cells.assign("left over from the line before this one");
    MakeDirectoryLine(c.file, cells);
    EXPECT_EQ(cells.view(), c.line) << c.file.name;
  }
}

}  // namespace
}  // namespace katalox
