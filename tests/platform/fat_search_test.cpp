// The directory search over FAT images: order, attribute rule, names, fields, damage.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/machine.h"

namespace katalox::platform {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KX_SOURCE_DIR) / "tests/fixtures/fat";

// Index 0 of the drives is A:, which is why the patterns in these tests start with A: in either
// case. The machine comes back by value, so each test searches with a state of its own.
Machine MachineWithA(const std::string& image) {
  Machine m;
  m.dir = kFixtures;
  m.config.drives[0] = image;  // relative to the machine's directory
  return m;
}

struct Listing {
  int code = 0;
  std::vector<std::string> names;
};

// Runs one search to its end. Only FindFirst's code is kept: when it isn't kFound the names stay
// empty, and the code that ends the FindNext loop is dropped. A search that broke off midway would
// therefore show as code 0 with names missing, which the comparison of names catches.
Listing Search(Machine& m, const std::string& pattern, int attr) {
  Listing out;
  SearchRec rec;
  out.code = FindFirst(m, pattern, attr, rec);
  for (int rc = out.code; rc == kFound; rc = FindNext(m, rec)) out.names.push_back(rec.name);
  return out;
}

// One search and its expected outcome. In the table, code 0 comes with names, 2 means nothing
// matched, 3 that the path leads to no directory, and 31 that the image is damaged or cut short.
struct Case {
  const char* image;
  const char* pattern;
  int attr;
  int code;
  std::vector<std::string> names;
};

// The instantiated suite is called Images/FatSearch, so it stays apart from the plain
// TEST(FatSearch, ...) cases below. GoogleTest doesn't allow one suite to mix fixture classes.
class FatSearch : public testing::TestWithParam<Case> {};

TEST_P(FatSearch, ListsWhatTheOldRulesSelect) {
  const Case& c = GetParam();
  Machine m = MachineWithA(c.image);
  const Listing got = Search(m, c.pattern, c.attr);
  EXPECT_EQ(got.code, c.code);
  // Vectors compare element by element, so this checks the order of the names as well as which
  // ones are found.
  EXPECT_EQ(got.names, c.names);
}

// The attribute is a DOS mask: 01h read-only, 02h hidden, 04h system, 08h label, 10h directory,
// 20h archive. So 37h is 20h + 10h + 07h and lists SUB, while 27h lacks 10h and leaves it out. 29h
// holds 08h without 10h and gives the label alone, whereas 3Fh holds both and gives the label
// among the files and directories.
INSTANTIATE_TEST_SUITE_P(
    Images, FatSearch,
    testing::Values(
        // Directory order; the label is no file; directories only when asked for.
        Case{"tree12.img", "A:\\*.*", 0x37, 0, {"FILE1", "SUB", "FILE2"}},
        Case{"tree12.img", "A:\\*.*", 0x27, 0, {"FILE1", "FILE2"}},
        Case{"tree12.img", "a:\\sub\\*.*", 0x37, 0, {".", "..", "A", "B"}},
        Case{"tree12.img", "A:/SUB/?", 0x27, 0, {"A", "B"}},
        Case{"tree12.img", "A:\\FILE?", 0x00, 0, {"FILE1", "FILE2"}},
        Case{"tree12.img", "A:\\*", 0x00, 0, {"FILE1", "FILE2"}},
        Case{"tree12.img", "A:\\*.TXT", 0x37, 2, {}},
        // The label alone, from the root whatever the directory; with 18h, among the rest.
        Case{"tree12.img", "A:\\*.*", 0x08, 0, {"CATALOGD.ISK"}},
        Case{"tree12.img", "A:\\SUB\\*.*", 0x29, 0, {"CATALOGD.ISK"}},
        Case{"tree12.img", "A:\\*.*", 0x18, 0, {"CATALOGD.ISK", "FILE1", "SUB", "FILE2"}},
        // Hidden and system only when asked; read-only always; long-name pieces and
        // deleted entries never.
        Case{"attrs12.img", "A:\\*.*", 0x00, 0, {"PLAIN.TXT", "READONLY.DOC", "ALONGN~1.TEX"}},
        Case{"attrs12.img",
             "A:\\*.*",
             0x27,
             0,
             {"PLAIN.TXT", "HIDDEN.TXT", "SYSTEM.SYS", "READONLY.DOC", "ALONGN~1.TEX"}},
        Case{"attrs12.img", "A:\\*.*", 0x08, 2, {}}, Case{"empty12.img", "A:\\*.*", 0x37, 2, {}},
        Case{"tree16.img", "A:\\*.*", 0x3F, 0, {"SIXTEEN", "FILE1", "SUB"}},
        Case{"tree16.img", "A:\\SUB\\*.*", 0x37, 0, {".", "..", "A"}},
        Case{"tree32.img", "A:\\*.*", 0x3F, 0, {"THIRTYTW.O", "FILE1", "SUB"}},
        Case{"tree32.img", "A:\\SUB\\*.*", 0x37, 0, {".", "..", "A"}},
        Case{"tree32.img", "A:\\SUB\\..\\SUB\\.\\*.*", 0x27, 0, {"A"}},
        // Paths that lead nowhere.
        Case{"tree12.img", "A:\\NOPE\\*.*", 0x37, 3, {}},
        Case{"tree12.img", "A:\\FILE1\\*.*", 0x37, 3, {}},
        // Damage fails the search at that level only.
        Case{"loop12.img", "A:\\*.*", 0x37, 0, {"FILE1", "SUB"}},
        Case{"loop12.img", "A:\\SUB\\*.*", 0x37, 31, {}},
        Case{"range12.img", "A:\\SUB\\*.*", 0x37, 31, {}},
        Case{"cycle12.img", "A:\\SUB\\*.*", 0x37, 0, {".", "..", "A", "DEEP"}},
        Case{"cycle12.img", "A:\\SUB\\DEEP\\*.*", 0x37, 31, {}},
        Case{"bpb12.img", "A:\\*.*", 0x37, 31, {}}, Case{"trunc12.img", "A:\\*.*", 0x37, 31, {}}));

// A committed image with its tail cut off at length, in a directory of its own.
class TrimmedImage : public testing::Test {
 protected:
  // The process id and the test's name keep test processes running side by side out of each
  // other's directory.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kx_trim_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The length must not exceed the image's: the buffer starts as zeros, so a longer one would
  // yield a zero-filled tail instead of a missing one. The length goes into the file name, so the
  // cases of one test don't overwrite each other.
  Machine Trimmed(const std::string& image, std::size_t length) {
    std::ifstream in(kFixtures / image, std::ios::binary);
    std::string bytes(length, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    const std::string name = std::to_string(length) + "-" + image;
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // search opens it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    Machine m;
    m.dir = dir_;
    m.config.drives[0] = name;
    return m;
  }
  std::filesystem::path dir_;
};

// tree12.img: FAT12 1.44 MB, data from 4200h in 512-byte clusters; FILE1 in cluster 2, SUB's
// directory in 3, A and B in 4 and 5, FILE2 in 6, the rest unused.
TEST_F(TrimmedImage, WhatLiesInsideIsReadAndAReadPastTheEndFailsThatSearch) {
  // The first length ends at 4C00h, after clusters 2 to 6. The second ends at 4400h, exactly where
  // cluster 3 and with it SUB's directory begins. The third keeps one of the root's 14 sectors
  // (2600h to 4200h): SUB's entry in the third slot is still there, yet both searches fail, since
  // the path to SUB also goes through the root.
  const struct {
    std::size_t length;
    int root_code;
    int sub_code;
  } cases[] = {
      {0x4200 + 5 * 512, kFound, kFound},  // the used clusters kept: all there
      {0x4200 + 1 * 512, kFound, 31},      // SUB's directory cut off
      {0x2600 + 512, 31, 31},              // the root cut through
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    Machine m = Trimmed("tree12.img", c.length);
    // 3Fh includes the label bit, so the label is expected first, from its place in the root.
    const Listing root = Search(m, "A:\\*.*", 0x3F);
    EXPECT_EQ(root.code, c.root_code);
    if (c.root_code == kFound) {
      EXPECT_EQ(root.names, (std::vector<std::string>{"CATALOGD.ISK", "FILE1", "SUB", "FILE2"}));
    }
    const Listing sub = Search(m, "A:\\SUB\\*.*", 0x37);
    EXPECT_EQ(sub.code, c.sub_code);
    if (c.sub_code == kFound) {
      EXPECT_EQ(sub.names, (std::vector<std::string>{".", "..", "A", "B"}));
    }
  }
}

TEST(FatSearch, DeliversTheStoredFields) {
  Machine m = MachineWithA("tree12.img");
  SearchRec rec;
  ASSERT_EQ(FindFirst(m, "A:\\SUB\\B", 0x27, rec), kFound);
  EXPECT_EQ(rec.name, "B");
  EXPECT_EQ(rec.attr, kAttrArchive);
  EXPECT_EQ(rec.size, 2u);
  // Year since 1980 from bit 9, month from bit 5, day below: 14 << 9 | 12 << 5 | 31 is 1D9Fh, the
  // 31st of December 1994.
  EXPECT_EQ(rec.date, (1994 - 1980) << 9 | 12 << 5 | 31);
  // Seconds are stored in units of two, so 58 becomes 29 and 23:59:58 is BF7Dh.
  EXPECT_EQ(rec.time, 23 << 11 | 59 << 5 | 58 / 2);
  EXPECT_EQ(FindNext(m, rec), kNoMoreFiles);
  // Asking again after the end must give the same answer and not start the search over.
  EXPECT_EQ(FindNext(m, rec), kNoMoreFiles);

  // Without a trailing part the path names the directory's own entry, not what lies in it, and an
  // entry for a directory has size 0.
  ASSERT_EQ(FindFirst(m, "A:\\SUB", 0x10, rec), kFound);
  EXPECT_EQ(rec.attr & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(rec.size, 0u);
}

TEST(FatSearch, A05hLeadByteStandsForE5h) {
  // FILE1 and SUB, the root's second and third slots, renamed to E5h "ILE1" and E5h "UB":
  // stored as 05h, since E5h there would mark them deleted.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kx_e5_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path image = dir / "e5.img";
  std::filesystem::copy_file(kFixtures / "tree12.img", image,
                             std::filesystem::copy_options::overwrite_existing);
  {
    std::fstream img(image, std::ios::in | std::ios::out | std::ios::binary);
    // A directory slot is 32 bytes and the root starts at 2600h, so these offsets hit the first
    // name byte of slots two and three. Opening for both reading and writing keeps the rest of the
    // image, and the block's end flushes the stream before the searches.
    img.seekp(0x2600 + 32);
    img.put('\x05');
    img.seekp(0x2600 + 64);
    img.put('\x05');
  }
  Machine m;
  m.dir = dir;
  m.config.drives[0] = image.string();
  EXPECT_EQ(Search(m, "A:\\*.*", 0x27).names, (std::vector<std::string>{"\xE5ILE1", "FILE2"}));
  EXPECT_EQ(Search(m, "A:\\\xE5ILE?", 0x27).names, (std::vector<std::string>{"\xE5ILE1"}));
  // The stored 05h has to be translated while walking the path too, not only when matching the
  // last part.
  EXPECT_EQ(Search(m, "A:\\\xE5UB\\*.*", 0x27).names, (std::vector<std::string>{"A", "B"}));
  std::filesystem::remove_all(dir);
}

// What mtools' mdir lists in a directory: name, extension and size (-1 for a directory).
std::vector<std::pair<std::string, long>> MdirListing(const std::filesystem::path& image,
                                                      const std::string& dir) {
  std::vector<std::pair<std::string, long>> out;
  const std::string cmd =
      "MTOOLS_SKIP_CHECK=1 mdir -a -i '" + image.string() + "' '::" + dir + "' 2>/dev/null";
  FILE* f = popen(cmd.c_str(), "r");
  // The empty list makes the caller's check on it fail, so a listing that couldn't be made never
  // passes for agreement.
  if (f == nullptr) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, f) != nullptr) {
    const std::string line = buf;
    // Entries begin in the first column. Header and summary lines begin with a space or with the
    // words tested here, and blank lines are too short.
    if (line.size() < 23 || line[0] == ' ' || line.rfind("Directory for", 0) == 0) continue;
    auto trim = [](std::string s) {
      while (!s.empty() && s.back() == ' ') s.pop_back();
      return s;
    };
    // The name takes columns 0 to 7 and the extension 9 to 11, both padded with spaces; the size
    // or <DIR> follows. PLAIN and TXT are joined to PLAIN.TXT, while a name without an extension
    // gets no dot.
    const std::string base = trim(line.substr(0, 8));
    const std::string ext = trim(line.substr(9, 3));
    std::istringstream rest(line.substr(12));
    std::string size;
    rest >> size;
    out.emplace_back(ext.empty() ? base : base + "." + ext, size == "<DIR>" ? -1 : std::stol(size));
  }
  pclose(f);
  return out;
}

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(FatSearch, AgreesWithMdir) {
  if (!Have("mdir")) GTEST_SKIP() << "mtools not installed";
  // Directories are written with the slashes mdir takes; the search pattern gets backslashes
  // below, so D08/E4 becomes A:\D08\E4\*.*.
  const std::vector<std::pair<std::string, std::string>> dirs = {
      {"tree12.img", ""},       {"tree12.img", "SUB"}, {"attrs12.img", ""}, {"many12.img", "D03"},
      {"many12.img", "D08/E4"}, {"tree16.img", "SUB"}, {"tree32.img", ""},  {"tree32.img", "SUB"}};
  for (const auto& [image, dir] : dirs) {
    SCOPED_TRACE(image + " " + dir);
    Machine m = MachineWithA(image);
    std::string pattern = "A:\\" + dir + (dir.empty() ? "" : "\\") + "*.*";
    std::replace(pattern.begin(), pattern.end(), '/', '\\');
    std::vector<std::pair<std::string, long>> ours;
    SearchRec rec;
    // 37h asks for hidden, system and directory entries but not for the label, which MdirListing
    // doesn't return either.
    for (int rc = FindFirst(m, pattern, 0x37, rec); rc == kFound; rc = FindNext(m, rec))
      ours.emplace_back(rec.name, (rec.attr & kAttrDirectory) ? -1 : static_cast<long>(rec.size));
    const auto theirs = MdirListing(kFixtures / image, dir);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours, theirs);
  }
}

}  // namespace
}  // namespace katalox::platform
