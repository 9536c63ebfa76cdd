// The directory scan over fixture images and host directories: walk order, the 512
// limit, failures ending one level, and the volume label.

#include "scanner/directory_scan.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sparse_fat32.h"
#include "support/test_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat";

// The file names of the scanned lines (columns 1-12, padding and a bare dot dropped).
std::vector<std::string> ScannedNames(const Program& p) {
  std::vector<std::string> out;
  for (int i = 1; i <= p.scanner.list.ScanCount; ++i) {
    std::string name(p.scanner.list.ScanLines[static_cast<std::size_t>(i)].view().substr(0, 12));
    std::string compact;
    for (char c : name)
      if (c != ' ') compact += c;
    if (!compact.empty() && compact.back() == '.') compact.pop_back();
    out.push_back(compact);
  }
  return out;
}

void Scan(Program& p, char drive, char subdirs, std::string_view start = ":\\") {
  p.settings.ActiveDrive = drive;
  p.settings.IncludeSubdirs = subdirs;
  p.settings.FileMask = "*.*";
  p.scanner.list.ScanCount = 0;
  ReadDirectoryTree(p.m(), p.scanner.list, p.settings, start);
}

struct Case {
  const char* image;
  char subdirs;
  const char* start;
  std::vector<std::string> names;
};

class DirectoryScan : public ::testing::TestWithParam<Case> {};

TEST_P(DirectoryScan, WalksDepthFirstInDirectoryOrder) {
  const Case& c = GetParam();
  auto t = testing::MakeTestProgram();
  t.m.config.drives[0] = (kFixtures / c.image).string();
  Scan(t.p, 'A', c.subdirs, c.start);
  EXPECT_EQ(ScannedNames(t.p), c.names);
  EXPECT_EQ(t.p.settings.AttributeMask, c.subdirs == 'Y' ? 55 : 39);
}

INSTANTIATE_TEST_SUITE_P(
    Images, DirectoryScan,
    ::testing::Values(
        Case{"tree12.img", 'Y', ":\\", {"FILE1", "A", "B", "FILE2"}},
        Case{"tree12.img", 'N', ":\\", {"FILE1", "FILE2"}},
        Case{"tree12.img", 'Y', ":\\SUB\\", {"A", "B"}},
        Case{"tree16.img", 'Y', ":\\", {"FILE1", "A"}},
        Case{"tree32.img", 'Y', ":\\", {"FILE1", "A"}},
        // Hidden, system and read-only files are listed, the label never.
        Case{"attrs12.img",
             'Y',
             ":\\",
             {"PLAIN.TXT", "HIDDEN.TXT", "SYSTEM.SYS", "READONLY.DOC", "ALONGN~1.TEX"}},
        Case{"empty12.img", 'Y', ":\\", {}}, Case{"missing.img", 'Y', ":\\", {}},
        // A damaged subdirectory ends only its own level.
        Case{"loop12.img", 'Y', ":\\", {"FILE1"}}, Case{"range12.img", 'Y', ":\\", {"FILE1"}},
        Case{"cycle12.img", 'Y', ":\\", {"FILE1", "A"}}, Case{"bpb12.img", 'Y', ":\\", {}},
        Case{"trunc12.img", 'Y', ":\\", {}}));

// Writes a 32-byte entry (8.3 name, attribute, first cluster) into an image at offset.
void PutEntry(std::fstream& img, std::uint64_t at, std::string_view name11, std::uint8_t attr,
              std::uint16_t cluster) {
  char e[32] = {};
  std::string(name11).append(11, ' ').copy(e, 11);
  e[11] = static_cast<char>(attr);
  e[24] = 0x21;  // 1980-01-01
  e[26] = static_cast<char>(cluster & 0xFF);
  e[27] = static_cast<char>(cluster >> 8);
  img.seekp(static_cast<std::streamoff>(at));
  img.write(e, 32);
}

TEST(DirectoryScanDamage, ADirectoryReachedTwiceIsWalkedOnce) {
  // Several entries leading to one directory, at every level, would make the walk grow
  // with the product of their counts; on this 360 KB image clusters of 1 KB start at
  // 0x1800 and the root lies at 0xA00.
  auto t = testing::MakeTestProgram();
  const fs::path image = t.dir / "shared.img";
  fs::copy_file(kFixtures / "empty12.img", image);
  {
    std::fstream img(image, std::ios::in | std::ios::out | std::ios::binary);
    auto cluster = [](int n) { return 0x1800 + 1024 * std::uint64_t(n - 2); };
    PutEntry(img, 0xA00, "D", 0x10, 2);
    int slot = 0;
    for (int c = 2; c <= 4; ++c) {
      PutEntry(img, cluster(c), ".", 0x10, static_cast<std::uint16_t>(c));
      PutEntry(img, cluster(c) + 32, "..", 0x10, 0);
    }
    for (const char* name : {"X", "Y", "Z"})
      PutEntry(img, cluster(2) + 64 + 32 * slot++, name, 0x10, 3);
    PutEntry(img, cluster(3) + 64, "F", 0x20, 0);
    PutEntry(img, cluster(3) + 96, "P", 0x10, 4);
    PutEntry(img, cluster(3) + 128, "Q", 0x10, 4);
    PutEntry(img, cluster(4) + 64, "G", 0x20, 0);
    // Clusters 2, 3 and 4 each end their chain, in both FATs.
    for (const std::uint64_t fat : {0x200, 0x600}) {
      const char ends[] = {'\xFF', '\xFF', '\xFF', '\xFF', '\x0F'};
      img.seekp(static_cast<std::streamoff>(fat + 3));
      img.write(ends, sizeof ends);
    }
  }
  t.m.config.drives[0] = image.string();
  Scan(t.p, 'A', 'Y');
  EXPECT_EQ(ScannedNames(t.p), (std::vector<std::string>{"F", "G"}));
}

// An image whose unused tail an imaging tool cut off (tree12.img kept to its used clusters,
// which end at 4C00h) is scanned and labelled as the whole one.
TEST(DirectoryScanDamage, AnImageCutAfterItsUsedClustersIsReadWhole) {
  auto t = testing::MakeTestProgram();
  const fs::path trimmed = t.dir / "trimmed.img";
  fs::copy_file(kFixtures / "tree12.img", trimmed);
  fs::resize_file(trimmed, 0x4C00);
  t.m.config.drives[0] = trimmed.string();
  Scan(t.p, 'A', 'Y');
  EXPECT_EQ(ScannedNames(t.p), (std::vector<std::string>{"FILE1", "A", "B", "FILE2"}));
  std::string label;
  EXPECT_TRUE(ReadVolumeLabel(t.m, 'A', label));
  EXPECT_EQ(label, "CATALOGDISK");
}

TEST(DirectoryScanLimit, StopsCleanlyAt512AtEveryLevel) {
  auto t = testing::MakeTestProgram();
  t.m.config.drives[0] = (kFixtures / "many12.img").string();
  // Lines beyond the scan are left as an earlier scan left them.
  t.p.scanner.list.ScanLines[ScanCapacity] = "earlier";
  Scan(t.p, 'A', 'Y');
  ASSERT_EQ(t.p.scanner.list.ScanCount, ScanCapacity);
  const std::vector<std::string> names = ScannedNames(t.p);
  // The files were written F1 .. F600 in walk order.
  for (int i = 0; i < ScanCapacity; ++i)
    ASSERT_EQ(names[static_cast<std::size_t>(i)], "F" + std::to_string(i + 1) + ".DAT");
  EXPECT_EQ(t.p.scanner.list.ScanLines[1].view().substr(0, 21), "F1      .DAT        2");

  // A scan that starts full reads nothing at all.
  ReadDirectoryTree(t.m, t.p.scanner.list, t.p.settings, ":\\");
  EXPECT_EQ(t.p.scanner.list.ScanCount, ScanCapacity);
}

TEST(DirectoryScanLimit, UnmappedDriveAndEmptyMaskGiveNothing) {
  auto t = testing::MakeTestProgram();
  Scan(t.p, 'Q', 'Y');
  EXPECT_EQ(t.p.scanner.list.ScanCount, 0);
  t.m.config.drives[0] = (kFixtures / "tree12.img").string();
  t.p.settings.FileMask = "";
  t.p.settings.ActiveDrive = 'A';
  ReadDirectoryTree(t.m, t.p.scanner.list, t.p.settings, ":\\");
  EXPECT_EQ(t.p.scanner.list.ScanCount, 0);
}

TEST(DirectoryScanHost, WalksAFolderAndLeavesOutPathsThatDoNotFit) {
  auto t = testing::MakeTestProgram();
  const fs::path disk = t.dir / "disk";
  // Levels of 9-character steps: the path of the 15th passes 127 characters.
  fs::path level = disk;
  std::vector<std::string> expected;
  for (int i = 1; i <= 15; ++i) {
    fs::create_directories(level);
    std::ofstream(level / ("f" + std::to_string(i))) << "x";
    if (2 + 9 * (i - 1) <= 127) expected.push_back("F" + std::to_string(i));
    level /= "ABCDEFGH";
  }
  t.m.config.drives[3] = disk.string();
  Scan(t.p, 'D', 'Y');
  // Each level lists its file and its subdirectory in the folder's own order.
  std::vector<std::string> got = ScannedNames(t.p);
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST(VolumeLabel, ComesBackWithoutTheDot) {
  auto t = testing::MakeTestProgram();
  const struct {
    const char* place;
    bool found;
    const char* label;
  } cases[] = {
      {"tree12.img", true, "CATALOGDISK"},  // 11 characters
      {"tree16.img", true, "SIXTEEN"},     {"tree32.img", true, "THIRTYTWO"},
      {"attrs12.img", false, ""},          {"missing.img", false, ""},
      {"trunc12.img", false, ""},          {".", false, ""},  // a host directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    t.m.config.drives[0] = (kFixtures / c.place).string();
    std::string label = "stale";
    EXPECT_EQ(ReadVolumeLabel(t.m, 'A', label), c.found);
    EXPECT_EQ(label, c.label);
  }
  std::string label;
  EXPECT_FALSE(ReadVolumeLabel(t.m, 'Q', label));
}

long PeakKilobytes() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss;
}

// Each search of a 140 GB FAT32 volume reads the few FAT sectors its chain needs, not the
// gigabyte FAT: 21 searches stay within a few megabytes (they took 1 GB and 5 s each).
TEST(DirectoryScanHuge, ReadsOnlyTheFatSectorsASearchNeeds) {
  auto t = testing::MakeTestProgram();
  const fs::path image = t.dir / "huge32.img";
  if (!testing::WriteSparseFat32(image.string(), 20))
    GTEST_SKIP() << "no room for a sparse 140 GB file";
  t.m.config.drives[0] = image.string();
  const long before = PeakKilobytes();
  Scan(t.p, 'A', 'Y');
  const long grown = PeakKilobytes() - before;
  std::vector<std::string> want;
  for (int k = 1; k <= 20; ++k) want.push_back("F" + std::to_string(k) + ".DAT");
  want.push_back("FILE0");
  EXPECT_EQ(ScannedNames(t.p), want);
  std::string label;
  EXPECT_TRUE(ReadVolumeLabel(t.m, 'A', label));
  EXPECT_EQ(label, "HUGE");
  EXPECT_LT(grown, 16 * 1024) << "kilobytes";
  fs::remove(image);
}

}  // namespace
}  // namespace katalox
