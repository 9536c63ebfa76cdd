// ImageDisk files laid out as diskettes, built here track by track: the sector numbering,
// the status bytes, and the double-stepped images of a 40-track diskette read in an
// 80-track drive; and the stepping rule the libdsk formats share.

#include "platform/drives/imd_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives/track_stepping.h"

namespace katalox::platform {
namespace {

constexpr std::uint8_t kSize128 = 0;  // size code: 128 << 0

struct TestSector {
  std::uint8_t number;
  std::uint8_t status;  // 1 data, 2 one byte filling it, 0 none, 3..8 deleted or damaged
  std::uint8_t byte;    // the data's every byte
};

struct TestTrack {
  std::uint8_t cylinder;
  std::uint8_t head;
  std::vector<TestSector> sectors;
  int id_cylinder = -1;  // a cylinder map of this number, or none
};

std::vector<std::uint8_t> Imd(const std::vector<TestTrack>& tracks) {
  const std::string comment = "IMD 1.18: test\r\n\x1a";
  std::vector<std::uint8_t> out(comment.begin(), comment.end());
  for (const TestTrack& t : tracks) {
    const auto count = static_cast<std::uint8_t>(t.sectors.size());
    const std::uint8_t head = t.head | (t.id_cylinder >= 0 ? 0x80 : 0);
    out.insert(out.end(), {5, t.cylinder, head, count, kSize128});
    for (const TestSector& s : t.sectors) out.push_back(s.number);
    if (t.id_cylinder >= 0) out.insert(out.end(), count, static_cast<std::uint8_t>(t.id_cylinder));
    for (const TestSector& s : t.sectors) {
      out.push_back(s.status);
      if (s.status == 0) continue;
      out.insert(out.end(), s.status % 2 ? 128 : 1, s.byte);
    }
  }
  return out;
}

// The byte each sector of the layout reads as, '-' for one that cannot be read.
std::string Bytes(const std::vector<std::uint8_t>& file, const ImdLayout& layout) {
  std::string out;
  for (const ImdSector& s : layout.sectors) {
    if (s.kind == ImdSector::kMissing) out += '-';
    if (s.kind == ImdSector::kFill) out += static_cast<char>(s.at);
    if (s.kind == ImdSector::kData) out += static_cast<char>(file[s.at]);
  }
  return out;
}

// Two sectors a track, numbered 1 and 2, the first holding the letter.
TestTrack Track(std::uint8_t cylinder, std::uint8_t head, char letter, int id_cylinder = -1) {
  return {cylinder, head, {{1, 1, static_cast<std::uint8_t>(letter)}, {2, 2, '.'}}, id_cylinder};
}

struct LayoutCase {
  const char* name;
  std::vector<TestTrack> tracks;
  const char* sectors;  // what the layout reads, sector by sector
};

class ImdLayoutCase : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ImdLayoutCase, ReadsTheDiskette) {
  const std::vector<std::uint8_t> file = Imd(GetParam().tracks);
  ImdLayout layout;
  ASSERT_TRUE(LayOutImd(file, layout));
  EXPECT_EQ(layout.sector_size, 128u);
  EXPECT_EQ(Bytes(file, layout), GetParam().sectors);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImdLayoutCase,
    ::testing::Values(
        LayoutCase{"TwoSides",
                   {Track(0, 0, 'a'), Track(0, 1, 'b'), Track(1, 0, 'c'), Track(1, 1, 'd')},
                   "a.b.c.d."},
        // Sectors kept in the order the drive met them come out by their numbers; data
        // without a status of good data, and a sector missing from its track, read as
        // nothing.
        LayoutCase{"Interleaved", {{0, 0, {{3, 1, 'c'}, {1, 1, 'a'}, {2, 2, 'b'}}}}, "abc"},
        LayoutCase{"Unreadable",
                   {{0, 0, {{1, 0, 0}, {2, 3, 'x'}, {3, 5, 'x'}, {4, 8, 'x'}, {6, 1, 'f'}}}},
                   "-----f"},
        LayoutCase{"Numbered from zero", {{0, 0, {{0, 1, 'a'}, {1, 1, 'b'}}}}, "ab"},
        // A track whose cylinder comes twice: the first.
        LayoutCase{"TrackTwice", {Track(0, 0, 'a'), Track(0, 0, 'x'), Track(1, 0, 'b')}, "a.b."},
        // Double-stepped: each track twice, its sectors keeping the diskette's numbers.
        LayoutCase{"DoubledNumbersKept",
                   {Track(0, 0, 'a', 0), Track(1, 0, 'x', 0), Track(2, 0, 'b', 1),
                    Track(3, 0, 'x', 1), Track(4, 0, 'c', 2), Track(5, 0, 'x', 2)},
                   "a.b.c."},
        // Double-stepped, an empty track between: with the diskette's numbers or the drive's.
        LayoutCase{
            "EmptyBetweenNumbersKept",
            {Track(0, 0, 'a', 0), {1, 0, {}}, Track(2, 0, 'b', 1), {3, 0, {}}, Track(4, 0, 'c', 2)},
            "a.b.c."},
        LayoutCase{"EvenOnlyDriveNumbers",
                   {Track(0, 0, 'a'), {1, 0, {}}, Track(2, 0, 'b'), {3, 0, {}}, Track(4, 0, 'c')},
                   "a.b.c."},
        // Each cylinder number twice in the track headers themselves.
        LayoutCase{"HeadersTwice",
                   {Track(0, 0, 'a'), Track(0, 0, 'x'), Track(1, 0, 'b'), Track(1, 0, 'x')},
                   "a.b."}),
    [](const auto& info) {
      std::string name = info.param.name;
      std::erase(name, ' ');
      return name;
    });

TEST(ImdLayout, RefusesWhatIsNoDiskette) {
  ImdLayout layout;
  std::vector<std::uint8_t> file = Imd({Track(0, 0, 'a'), Track(1, 0, 'b')});
  for (const std::size_t cut : {std::size_t{0}, std::size_t{10}, file.size() - 1}) {
    const std::vector<std::uint8_t> part(file.begin(), file.begin() + static_cast<long>(cut));
    EXPECT_FALSE(LayOutImd(part, layout)) << "cut at " << cut;
  }
  // No comment end; a comment and no track; no first track; a status past 8; a mode past 5.
  const std::string no_end = "IMD 1.18: no end";
  EXPECT_FALSE(LayOutImd(std::vector<std::uint8_t>(no_end.begin(), no_end.end()), layout));
  EXPECT_FALSE(LayOutImd(Imd({}), layout));
  EXPECT_FALSE(LayOutImd(Imd({Track(1, 0, 'b')}), layout));
  EXPECT_FALSE(LayOutImd(Imd({{0, 0, {{1, 9, 'a'}}}}), layout));
  file = Imd({Track(0, 0, 'a')});
  file[17] = 6;
  EXPECT_FALSE(LayOutImd(file, layout));
  // More tracks than any diskette has.
  std::vector<TestTrack> many(1025, {1, 0, {}});
  many[0] = Track(0, 0, 'a');
  EXPECT_FALSE(LayOutImd(Imd(many), layout));
  many.resize(1024);
  EXPECT_TRUE(LayOutImd(Imd(many), layout));
}

struct SteppingCase {
  const char* name;
  std::vector<TrackIds> tracks;
  Stepping expected;
};

class SteppingRule : public ::testing::TestWithParam<SteppingCase> {};

TEST_P(SteppingRule, TellsWhereTheCylindersLie) {
  const Stepping s = SteppingOf(GetParam().tracks);
  EXPECT_EQ(s.step, GetParam().expected.step);
  EXPECT_EQ(s.drive_numbers, GetParam().expected.drive_numbers);
  EXPECT_EQ(s.cylinders, GetParam().expected.cylinders);
}

INSTANTIATE_TEST_SUITE_P(
    Images, SteppingRule,
    ::testing::Values(
        SteppingCase{
            "Single", {{0, 0, 0, 9}, {1, 0, 1, 9}, {2, 0, 2, 9}, {3, 0, 3, 9}}, {1, false, 4}},
        SteppingCase{
            "Doubled", {{0, 0, 0, 9}, {1, 0, 0, 9}, {2, 0, 1, 9}, {3, 0, 1, 9}}, {2, false, 2}},
        SteppingCase{"EmptyBetween", {{0, 0, 0, 9}, {1, 0, 0, 0}, {2, 0, 1, 9}}, {2, false, 2}},
        SteppingCase{
            "EvenOnly", {{0, 0, 0, 9}, {1, 0, 1, 0}, {2, 0, 2, 9}, {4, 0, 4, 9}}, {2, true, 3}},
        // Too little to tell, and numbers that fit neither rule.
        SteppingCase{"OneCylinderTwice", {{0, 0, 0, 9}, {1, 0, 0, 9}}, {1, false, 2}},
        SteppingCase{"Mixed", {{0, 0, 0, 9}, {1, 0, 0, 9}, {2, 0, 2, 9}}, {1, false, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace katalox::platform
