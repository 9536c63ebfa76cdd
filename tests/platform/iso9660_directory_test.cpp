// ISO 9660 directory records read straight from a directory's bytes, built here record by
// record: the dot entries, a file in sections, blocks padded with zeros, records that do not
// fit; and the recording dates shown in the disc's zone.

#include "platform/drives/iso9660_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace katalox::platform {
namespace {

constexpr IsoDate kDate = {95, 3, 4, 10, 20, 30, 0};

std::vector<std::uint8_t> Record(const std::string& name, std::uint8_t flags, std::uint32_t extent,
                                 std::uint32_t size) {
  std::vector<std::uint8_t> r(33 + name.size() + (name.size() % 2 == 0), 0);
  r[0] = static_cast<std::uint8_t>(r.size());
  for (int i = 0; i < 4; ++i) {
    r[2 + i] = r[9 - i] = static_cast<std::uint8_t>(extent >> (8 * i));
    r[10 + i] = r[17 - i] = static_cast<std::uint8_t>(size >> (8 * i));
  }
  std::copy(kDate.begin(), kDate.end(), r.begin() + 18);
  r[25] = flags;
  r[32] = static_cast<std::uint8_t>(name.size());
  std::copy(name.begin(), name.end(), r.begin() + 33);
  return r;
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

TEST(IsoDirectory, ReadsTheRecordsInTheirOrder) {
  std::vector<std::uint8_t> dir;
  Append(dir, Record(std::string(1, '\0'), 2, 20, 2048));
  Append(dir, Record(std::string(1, '\1'), 2, 19, 2048));
  Append(dir, Record("A.TXT;1", 0, 30, 5));
  Append(dir, Record("SUB", 2, 21, 2048));
  // One file in three sections, all but the last marked as going on.
  Append(dir, Record("B.TXT;1", 0x80, 31, 8192));
  Append(dir, Record("B.TXT;1", 0x80, 35, 8192));
  Append(dir, Record("B.TXT;1", 0, 39, 100));
  // The rest of the block is zeros; the next block goes on.
  dir.resize(2048, 0);
  Append(dir, Record("C.TXT;1", 0, 40, 7));
  dir.resize(4096, 0);

  std::vector<IsoEntry> entries;
  ASSERT_TRUE(ReadIsoDirectory(dir, entries));
  std::vector<std::string> seen;
  for (const IsoEntry& e : entries)
    seen.push_back(e.name + (e.directory ? "/" : "") + " " + std::to_string(e.extent) + " " +
                   std::to_string(e.size));
  EXPECT_EQ(seen, (std::vector<std::string>{"./ 20 2048", "../ 19 2048", "A.TXT;1 30 5",
                                            "SUB/ 21 2048", "B.TXT;1 31 16484", "C.TXT;1 40 7"}));
  EXPECT_EQ(entries[2].recorded, kDate);
}

TEST(IsoDirectory, RefusesARecordThatDoesNotFit) {
  std::vector<IsoEntry> entries;
  const std::vector<std::uint8_t> dots = [] {
    std::vector<std::uint8_t> d;
    Append(d, Record(std::string(1, '\0'), 2, 20, 2048));
    Append(d, Record(std::string(1, '\1'), 2, 19, 2048));
    return d;
  }();
  // No records of its own and its parent's: none at all, or a file first.
  EXPECT_FALSE(ReadIsoDirectory(std::vector<std::uint8_t>(2048, 0), entries));
  std::vector<std::uint8_t> file_first = Record("A.TXT;1", 0, 30, 5);
  Append(file_first, dots);
  EXPECT_FALSE(ReadIsoDirectory(file_first, entries));
  // Running past its block: the dots (68 bytes), seven records of 254 and one of 186, then
  // one from 2032 across 2048.
  std::vector<std::uint8_t> dir = dots;
  for (int i = 0; i < 7; ++i) Append(dir, Record(std::string(221, 'X'), 0, 30, 5));
  Append(dir, Record(std::string(153, 'Y'), 0, 30, 5));
  ASSERT_EQ(dir.size(), 2032u);
  Append(dir, Record("LONGER.TXT;1", 0, 30, 5));
  dir.resize(4096, 0);
  EXPECT_FALSE(ReadIsoDirectory(dir, entries));
  dir.resize(2032);
  dir.resize(4096, 0);
  EXPECT_TRUE(ReadIsoDirectory(dir, entries));
  // Shorter than a record can be, and a name longer than its record.
  std::vector<std::uint8_t> shorter = dots;
  Append(shorter, Record("A.TXT;1", 0, 30, 5));
  shorter[68] = 20;
  EXPECT_FALSE(ReadIsoDirectory(shorter, entries));
  std::vector<std::uint8_t> named = dots;
  Append(named, Record("A.TXT;1", 0, 30, 5));
  named[68 + 32] = 40;
  EXPECT_FALSE(ReadIsoDirectory(named, entries));
}

struct DateCase {
  const char* name;
  IsoDate recorded;
  std::uint8_t disc_zone;
  const char* shown;  // "YYYY-MM-DD hh:mm:ss", the seconds even; empty for no date
};

class IsoDateShown : public ::testing::TestWithParam<DateCase> {};

TEST_P(IsoDateShown, InTheDiscsZone) {
  std::uint16_t date = 1, time = 1;
  const bool dated = PackIsoDate(GetParam().recorded, GetParam().disc_zone, date, time);
  std::string shown;
  if (dated) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (date >> 9),
                  date >> 5 & 15, date & 31, time >> 11, time >> 5 & 63, (time & 31) * 2);
    shown = text;
  } else {
    EXPECT_EQ(date, 0);
    EXPECT_EQ(time, 0);
  }
  EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, IsoDateShown,
    ::testing::Values(
        DateCase{"SameZone", {95, 3, 4, 12, 20, 30, 8}, 8, "1995-03-04 12:20:30"},
        DateCase{"TwoHoursEast", {95, 3, 4, 10, 20, 31, 0}, 8, "1995-03-04 12:20:30"},
        DateCase{"BackOverMidnight", {96, 1, 1, 1, 30, 0, 8}, 0, "1995-12-31 23:30:00"},
        DateCase{"LeapDay", {96, 2, 28, 23, 0, 0, 0}, 4, "1996-02-29 00:00:00"},
        DateCase{"IntoTheFirstYear", {79, 12, 31, 23, 0, 0, 0}, 8, "1980-01-01 01:00:00"},
        DateCase{"ZoneOutOfRange", {95, 3, 4, 10, 20, 30, 100}, 200, "1995-03-04 10:20:30"},
        DateCase{"Epoch", {70, 1, 1, 0, 0, 0, 0}, 0, ""},
        DateCase{"LastYear", {207, 12, 31, 23, 59, 58, 0}, 0, "2107-12-31 23:59:58"},
        DateCase{"PastTheLastYear", {208, 1, 1, 0, 0, 0, 0}, 0, ""},
        DateCase{"NoDate", {0, 0, 0, 0, 0, 0, 0}, 0, ""},
        DateCase{"NoSuchHour", {95, 3, 4, 24, 0, 0, 0}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace katalox::platform
