// Archival diskette images (IMD, CopyQM, TeleDisk) of the FAT fixtures: the scan sees what
// it sees on the raw image, the label write is refused without a byte changed, and damaged
// copies give DISK ERROR.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scan_session.h"
#include "scanner/add_method.h"
#include "scanner/directory_scan.h"

namespace katalox::testing {
namespace {

const fs::path kMediaFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/media";

// Scans one drive from its root and returns copies of the lines, because the next scan writes into
// the same list. The count is reset first, as a scan adds to what the list already holds.
std::vector<std::string> ScanLines(Program& p, char drive) {
  p.settings.ActiveDrive = drive;
  p.settings.FileMask = "*.*";
  p.scan.ScanCount = 0;
  ReadDirectoryTree(p, ":\\");
  std::vector<std::string> lines;
  for (int i = 1; i <= p.scan.ScanCount; ++i)
    lines.emplace_back(p.scan.ScanLines[static_cast<std::size_t>(i)].view());
  return lines;
}

std::vector<char> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A private copy of an archival fixture, mapped to letter.
fs::path MapArchival(ScanSession& s, const std::string& image, char letter = 'A') {
  // The copy lies in the session's own directory, so tests that damage the image or try to write
  // its label leave the fixture as it was.
  const fs::path copy = s.t.dir / image;
  fs::copy_file(kMediaFixtures / image, copy, fs::copy_options::overwrite_existing);
  s.Map(letter, copy);
  return copy;
}

struct SameCase {
  const char* archival;
  const char* raw;
};

class ArchivalScan : public ::testing::TestWithParam<SameCase> {};

// Both images are mapped in one session, archival on A and raw on B, and scanned with the same
// settings, so a difference in the lists comes from how the image is read.
TEST_P(ArchivalScan, ListsWhatTheRawImageLists) {
  ScanSession s;
  MapArchival(s, GetParam().archival, 'A');
  s.MapImage(GetParam().raw, 'B');
  const auto raw = ScanLines(s.t.p, 'B');
  // Two failed scans would both give empty lists and compare equal, so the raw one must have found
  // files first.
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(ScanLines(s.t.p, 'A'), raw);
  std::string archival_label, raw_label;
  EXPECT_TRUE(ReadVolumeLabel(s.t.p, 'A', archival_label));
  EXPECT_TRUE(ReadVolumeLabel(s.t.p, 'B', raw_label));
  EXPECT_EQ(archival_label, raw_label);
}

// The tree images compare a small tree with subdirectories in all three formats; many12 has more
// files than a scan keeps, so its lists are compared at the limit.
INSTANTIATE_TEST_SUITE_P(Formats, ArchivalScan,
                         ::testing::Values(SameCase{"tree12.imd", "tree12.img"},
                                           SameCase{"tree12.cqm", "tree12.img"},
                                           SameCase{"tree12.td0", "tree12.img"},
                                           SameCase{"many12.imd", "many12.img"}));

TEST(ArchivalImage, LabelWriteFailsQuietlyAndTheEntriesKeepTheNumber) {
  ScanSession s;
  const fs::path image = MapArchival(s, "tree12.imd");
  const auto before = Bytes(image);
  // The time stamp is taken as well as the bytes, because rewriting the file with the same content
  // would pass the byte comparison.
  const auto stamp = fs::last_write_time(image);
  Program& p = s.t.p;
  p.settings.ActiveDrive = 'A';
  p.settings.AutoVolumeLabel = 'Y';
  p.catalog.NextDiskNumber = 7;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  for (int i = 0; i < 3; ++i) s.t.dev.Key(' ');
  s.t.dev.Key("Enter");
  ChooseAddMethod(p);
  ASSERT_TRUE(s.t.dev.ScriptDone()) << s.Dump();

  ASSERT_EQ(p.catalog.EntryCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p.catalog.At(i).DiskNumber, 7);
    // The entries carry the number that was meant for the label, although the disk itself still
    // reads CATALOGDISK below.
    EXPECT_EQ(p.catalog.At(i).VolumeLabel.str(), "0007");
  }
  EXPECT_EQ(p.catalog.NextDiskNumber, 8);
  // The refused write must not show up as a disk error, since the scan and the adding both
  // succeeded.
  EXPECT_FALSE(FindText(p, "DISK ERROR").has_value());
  std::string label;
  EXPECT_TRUE(ReadVolumeLabel(p, 'A', label));
  EXPECT_EQ(label, "CATALOGDISK");
  EXPECT_EQ(Bytes(image), before);
  EXPECT_EQ(fs::last_write_time(image), stamp);
}

struct DamageCase {
  const char* name;
  const char* image;
  bool truncate;  // otherwise a run of bytes in the middle is overwritten
};

class DamagedArchival : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedArchival, GivesDiskError) {
  const DamageCase& c = GetParam();
  ScanSession s;
  const fs::path image = MapArchival(s, c.image);
  auto bytes = Bytes(image);
  // Truncation keeps the first third. Otherwise the middle half is overwritten, bytes 250 to 749
  // of a 1000-byte file, so the start of the file stays intact and the damage is met further in.
  if (c.truncate) {
    bytes.resize(bytes.size() / 3);
  } else {
    for (std::size_t i = bytes.size() / 4; i < bytes.size() * 3 / 4; ++i)
      bytes[i] = static_cast<char>(i * 7);
  }
  // The temporary stream closes at the end of the statement, so the damaged copy is complete
  // before the program opens it.
  std::ofstream(image, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  s.t.p.settings.ActiveDrive = 'A';
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  // Runs while the error is on screen, before the q that follows is read. That q is the last key
  // queued, so it must be enough to bring ChooseAddMethod back.
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, 20, 39), "    DISK ERROR   PLEASE CHECK AND RETRY") << s.Dump();
  });
  s.t.dev.Type("q");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
}

// Each format is damaged in both ways, so an image that ends early and one with wrong content must
// both be noticed.
INSTANTIATE_TEST_SUITE_P(Copies, DamagedArchival,
                         ::testing::Values(DamageCase{"TruncatedImd", "tree12.imd", true},
                                           DamageCase{"CorruptedImd", "tree12.imd", false},
                                           DamageCase{"TruncatedCopyQm", "tree12.cqm", true},
                                           DamageCase{"CorruptedCopyQm", "tree12.cqm", false},
                                           DamageCase{"TruncatedTeleDisk", "tree12.td0", true},
                                           DamageCase{"CorruptedTeleDisk", "tree12.td0", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace katalox::testing
