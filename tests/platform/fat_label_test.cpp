// Volume labels written through the control-block services on FAT images: the root entry
// and the boot sector kept in step, so that the usual tools agree; refusals change nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_services.h"
#include "platform/machine.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat";

class FatLabel : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("kx_label_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    m_.dir = dir_;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A copy of a fixture image, mapped as A:.
  fs::path Use(const std::string& image) {
    const fs::path copy = dir_ / image;
    fs::copy_file(kFixtures / image, copy, fs::copy_options::overwrite_existing);
    m_.config.drives[0] = copy.string();
    return copy;
  }
  std::string Label() {
    SearchRec rec;
    return FindFirst(m_, "A:\\*.*", kAttrVolume, rec) == kFound ? rec.name : "<none>";
  }
  fs::path dir_;
  Machine m_;
};

std::array<std::uint8_t, kExtendedFcbSize> Block(std::string_view name, std::uint8_t drive = 1) {
  std::array<std::uint8_t, kExtendedFcbSize> b;
  b.fill(' ');
  b[0] = 0xFF;
  b[6] = kAttrVolume;
  b[7] = drive;
  for (std::size_t i = 0; i < name.size() && i < 11; ++i)
    b[8 + i] = static_cast<std::uint8_t>(name[i]);
  return b;
}
const auto kAnyLabel = Block("???????????");

// A rename block: the label matching pattern becomes name.
std::array<std::uint8_t, kExtendedFcbSize> RenameBlock(std::string_view pattern,
                                                       std::string_view name) {
  auto b = Block(pattern);
  for (std::size_t i = 0; i < name.size() && i < 11; ++i)
    b[kFcbNewNameOffset + i] = static_cast<std::uint8_t>(name[i]);
  return b;
}

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Run(const std::string& cmd) {
  std::string out;
  FILE* f = popen(("MTOOLS_SKIP_CHECK=1 " + cmd + " 2>&1").c_str(), "r");
  if (f == nullptr) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, f) != nullptr) out += buf;
  const int status = pclose(f);
  if (status != 0) out += "<exit " + std::to_string(status) + ">";
  return out;
}

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// What mlabel, fatlabel, blkid and fsck.fat say; skipped where they are missing.
void ExpectToolsAgree(const fs::path& image, const std::string& label) {
  if (!Have("mlabel") || !Have("fatlabel") || !Have("blkid") || !Have("fsck.fat")) {
    std::printf("cross-check skipped: mtools or dosfstools missing\n");
    return;
  }
  const std::string img = "'" + image.string() + "'";
  std::string padded = label;
  padded.resize(11, ' ');
  EXPECT_EQ(Run("mlabel -s -i " + img + " ::"),
            label.empty() ? " Volume has no label\n" : " Volume label is " + padded + "\n");
  const std::string line = label.empty() ? "" : label + "\n";
  EXPECT_EQ(Run("fatlabel " + img), line);
  EXPECT_EQ(Run("blkid -p -o value -s LABEL " + img), line);
  const std::string fsck = Run("fsck.fat -n " + img);
  EXPECT_EQ(fsck.find("<exit"), std::string::npos) << fsck;
  EXPECT_EQ(fsck.find("differ"), std::string::npos) << fsck;
}

TEST_F(FatLabel, ReplacesRemovesAndAddsOnEveryFatType) {
  for (const char* image : {"tree12.img", "attrs12.img", "tree16.img", "tree32.img"}) {
    SCOPED_TRACE(image);
    const fs::path img = Use(image);
    const bool had_label = Label() != "<none>";
    // The old way of replacing: a create that fails on the existing label, a delete, a create.
    EXPECT_EQ(FcbCreate(m_, Block("0007")), had_label ? 255 : 0);
    if (had_label) {
      EXPECT_EQ(FcbDelete(m_, kAnyLabel), 0);
      EXPECT_EQ(FcbCreate(m_, Block("0007")), 0);
    }
    EXPECT_EQ(Label(), "0007");
    ExpectToolsAgree(img, "0007");

    EXPECT_EQ(FcbDelete(m_, kAnyLabel), 0);
    EXPECT_EQ(FcbDelete(m_, kAnyLabel), 255);  // nothing left to delete
    EXPECT_EQ(Label(), "<none>");
    ExpectToolsAgree(img, "");

    EXPECT_EQ(FcbCreate(m_, Block("disk12345ab")), 0);  // upper-cased, split 8 + 3
    EXPECT_EQ(Label(), "DISK1234.5AB");
    ExpectToolsAgree(img, "DISK12345AB");
  }
}

TEST_F(FatLabel, RenamesTheLabelWhereItLies) {
  for (const char* image : {"tree12.img", "tree16.img", "tree32.img"}) {
    SCOPED_TRACE(image);
    const fs::path img = Use(image);
    EXPECT_EQ(FcbRename(m_, RenameBlock("???????????", "disk0042")), 0);  // upper-cased
    EXPECT_EQ(Label(), "DISK0042");
    ExpectToolsAgree(img, "DISK0042");
    EXPECT_EQ(FcbRename(m_, RenameBlock("DISK0042", "0043")), 0);
    EXPECT_EQ(Label(), "0043");
  }
  // tree12.img's label is the root's first entry, and stays it.
  const std::vector<char> now = Bytes(Use("tree12.img"));
  ASSERT_EQ(FcbRename(m_, RenameBlock("???????????", "0007")), 0);
  const std::vector<char> after = Bytes(dir_ / "tree12.img");
  EXPECT_EQ(std::string(after.begin() + 0x2600, after.begin() + 0x260C),
            std::string("0007       \x08"));
  EXPECT_EQ(std::vector<char>(after.begin() + 0x2620, after.end()),
            std::vector<char>(now.begin() + 0x2620, now.end()));
}

// A long name before the label goes with the old text, on a rename as on a delete: left
// behind, fsck.fat finds its checksum wrong, or removes it as an orphan.
TEST_F(FatLabel, ALabelsLongNameGoesWithIt) {
  for (const bool rename : {true, false}) {
    SCOPED_TRACE(rename ? "rename" : "delete");
    const fs::path img = Use("lfnlabel12.img");  // the long name in root slot 0 at 0xA00
    ASSERT_EQ(rename ? FcbRename(m_, RenameBlock("LONGLABEL", "0007")) : FcbDelete(m_, kAnyLabel),
              0);
    EXPECT_EQ(static_cast<std::uint8_t>(Bytes(img)[0xA00]), 0xE5);
    EXPECT_EQ(Label(), rename ? "0007" : "<none>");
    ExpectToolsAgree(img, rename ? "0007" : "");
    if (Have("fsck.fat")) {
      EXPECT_EQ(platform::Run("fsck.fat -n '" + img.string() + "'").find("checksum"),
                std::string::npos);
    }
  }
}

TEST_F(FatLabel, RefusesWithoutChangingAnything) {
  const fs::path img = Use("tree12.img");
  const std::vector<char> before = Bytes(img);
  EXPECT_EQ(FcbCreate(m_, Block("NEW")), 255);  // a label exists
  EXPECT_EQ(FcbCreate(m_, Block("A?B")), 255);  // not a label fsck.fat would accept
  EXPECT_EQ(FcbCreate(m_, Block(" LEAD")), 255);
  EXPECT_EQ(FcbDelete(m_, Block("NOTTHIS")), 255);  // matches no label
  auto plain = Block("NEW");
  plain[0] = 0;  // not an extended block
  EXPECT_EQ(FcbDelete(m_, plain), 255);
  auto file = kAnyLabel;
  file[6] = kAttrArchive;  // only labels are served
  EXPECT_EQ(FcbDelete(m_, file), 255);
  EXPECT_EQ(FcbDelete(m_, Block("???????????", 3)), 255);  // C: is not mapped
  EXPECT_EQ(FcbRename(m_, RenameBlock("NOTTHIS", "NEW")), 255);
  EXPECT_EQ(FcbRename(m_, RenameBlock("???????????", "A?B")), 255);
  EXPECT_EQ(FcbRename(m_, RenameBlock("???????????", " LEAD")), 255);
  EXPECT_EQ(Bytes(img), before);
  const fs::path unlabelled = Use("attrs12.img");
  const std::vector<char> plain_before = Bytes(unlabelled);
  EXPECT_EQ(FcbRename(m_, RenameBlock("???????????", "NEW")), 255);  // no label to rename
  EXPECT_EQ(Bytes(unlabelled), plain_before);
  Use("tree12.img");

  // A write-protected image fails quietly, whoever runs the program.
  fs::permissions(img, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(FcbDelete(m_, kAnyLabel), 255);
  EXPECT_EQ(FcbRename(m_, RenameBlock("???????????", "NEW")), 255);
  EXPECT_EQ(Bytes(img), before);
}

TEST_F(FatLabel, WithoutTheExtendedBootSignatureOnlyTheRootEntryIsWritten) {
  const fs::path img = Use("attrs12.img");
  {
    std::fstream f(img, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0x26);
    f.put('\0');  // no 29h: the bytes where a label field would be are boot code
  }
  const std::vector<char> before = Bytes(img);
  const std::vector<char> boot(before.begin(), before.begin() + 512);
  ASSERT_EQ(FcbCreate(m_, Block("0009")), 0);
  EXPECT_EQ(Label(), "0009");
  std::vector<char> now = Bytes(img);
  EXPECT_EQ(std::vector<char>(now.begin(), now.begin() + 512), boot);
  ASSERT_EQ(FcbDelete(m_, kAnyLabel), 0);
  EXPECT_EQ(Label(), "<none>");
  now = Bytes(img);
  EXPECT_EQ(std::vector<char>(now.begin(), now.begin() + 512), boot);
}

// Writes a 32-byte directory entry for an empty file into slot i of a directory at base.
void PutFileEntry(const fs::path& img, std::uint64_t base, int i) {
  std::array<char, 32> e{};
  std::snprintf(e.data(), 12, "F%03d    TXT", i);
  e[11] = 0x20;
  e[24] = 0x21;  // 1980-01-01
  std::fstream f(img, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(base + 32 * static_cast<std::uint64_t>(i)));
  f.write(e.data(), 32);
}

TEST_F(FatLabel, AFullFixedRootRefuses) {
  const fs::path img = Use("empty12.img");  // 112 root slots at 0xA00
  for (int i = 0; i < 112; ++i) PutFileEntry(img, 0xA00, i);
  const std::vector<char> before = Bytes(img);
  EXPECT_EQ(FcbCreate(m_, Block("0001")), 255);
  EXPECT_EQ(Bytes(img), before);
}

TEST_F(FatLabel, AFullFat32RootGrowsByOneCluster) {
  const fs::path img = Use("tree32.img");
  // Remove the label and fill the root's one cluster: 16 slots, FILE1 and SUB in 1 and 2.
  ASSERT_EQ(FcbDelete(m_, kAnyLabel), 0);
  std::vector<char> boot = Bytes(img);
  auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(boot[at]) |
                                      static_cast<std::uint8_t>(boot[at + 1]) << 8);
  };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
  };
  const std::uint64_t root = (u16(0x0E) + 2ull * u32(0x24)) * 512 + (u32(0x2C) - 2ull) * 512;
  const std::uint64_t fsinfo_free = u16(0x30) * 512ull + 488;
  const std::uint32_t free_before = u32(fsinfo_free);
  for (int i : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) PutFileEntry(img, root, i);

  ASSERT_EQ(FcbCreate(m_, Block("0042")), 0);
  EXPECT_EQ(Label(), "0042");
  boot = Bytes(img);
  EXPECT_EQ(u32(fsinfo_free), free_before - 1);
  ExpectToolsAgree(img, "0042");
}

// Images whose unused tail was cut off take a label where it lies inside them, and never
// grow: tree12.img kept to its used clusters, tree32.img to its clusters 2 .. 5 (ending at
// 543744) or one cluster more.
TEST_F(FatLabel, ATrimmedImageTakesALabelButNeverGrows) {
  {
    const fs::path img = Use("tree12.img");
    fs::resize_file(img, 0x4200 + 5 * 512);
    EXPECT_EQ(FcbCreate(m_, Block("0007")), 255);
    EXPECT_EQ(FcbDelete(m_, kAnyLabel), 0);
    EXPECT_EQ(FcbCreate(m_, Block("0007")), 0);
    EXPECT_EQ(Label(), "0007");
    EXPECT_EQ(fs::file_size(img), 0x4200u + 5 * 512);
    if (Have("mlabel")) {
      EXPECT_EQ(platform::Run("mlabel -s -i '" + img.string() + "' ::"),
                " Volume label is 0007       \n");
    }
  }
  for (const std::uintmax_t length : {543744u, 543744u + 512}) {
    SCOPED_TRACE(length);
    const fs::path img = Use("tree32.img");
    ASSERT_EQ(FcbDelete(m_, kAnyLabel), 0);
    // The root's one cluster (2) filled, so that a label needs a new cluster.
    for (int i : {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) PutFileEntry(img, 541696, i);
    fs::resize_file(img, length);
    const std::vector<char> before = Bytes(img);
    const bool room = length > 543744;
    EXPECT_EQ(FcbCreate(m_, Block("0042")), room ? 0 : 255);
    EXPECT_EQ(Label(), room ? "0042" : "<none>");
    EXPECT_EQ(fs::file_size(img), length);
    if (!room) {
      EXPECT_EQ(Bytes(img), before);
    }
  }
}

}  // namespace
}  // namespace katalox::platform
