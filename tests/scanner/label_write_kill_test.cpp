// The diskette label write stopped by a kill at each of its writes in turn (strace injects
// the kill into the n-th pwrite64, for n = 1, 2, ... until a run gets through).  After every
// kill the image must hold the old label or the new one, the same files, and pass fsck.fat;
// on a FAT32 volume too large for one write, after fsck.fat's own repair.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/test_program.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat";
const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/label_write_probe";
// fsck.fat and mkfs.fat live in sbin, which an ordinary user's PATH may lack.
const std::string kEnv = "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 ";

struct ShellRun {
  int status = -1;
  std::string output;
};

ShellRun Sh(const std::string& command) {
  ShellRun r;
  FILE* pipe = popen((kEnv + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) r.output += buf.data();
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

ShellRun Fsck(const fs::path& image) {
  return Sh("fsck.fat -n " + Quoted(image));
}
std::string LabelOf(const fs::path& image) {
  return Sh("mlabel -s -i " + Quoted(image) + " ::").output;
}
// The root's listing without the lines a label write may change (the label, the free bytes).
std::string Listing(const fs::path& image) {
  std::istringstream in(Sh("mdir -/ -a -i " + Quoted(image) + " ::").output);
  std::string kept;
  for (std::string line; std::getline(in, line);)
    if (line.find("Volume") == std::string::npos && line.find("bytes free") == std::string::npos)
      kept += line + "\n";
  return kept;
}

// Copies an image keeping its holes: the large volume is mostly one.
void Copy(const fs::path& from, const fs::path& to) {
  ASSERT_EQ(Sh("cp --sparse=always " + Quoted(from) + " " + Quoted(to)).status, 0);
}

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
  return v;
}

// Fills every free slot of a FAT32 root that is one cluster long with an empty file, so
// that a new label needs a cluster more.
void FillFat32Root(const fs::path& image) {
  std::fstream f(image, std::ios::in | std::ios::out | std::ios::binary);
  std::string boot(512, '\0');
  f.read(boot.data(), 512);
  const std::uint64_t bps = Le(boot, 0x0B, 2);
  const std::uint64_t fat_at = Le(boot, 0x0E, 2) * bps;
  const std::uint64_t data_at =
      fat_at + static_cast<std::uint8_t>(boot[0x10]) * Le(boot, 0x24, 4) * bps;
  const std::uint64_t cluster_bytes = bps * static_cast<std::uint8_t>(boot[0x0D]);
  const std::uint32_t root = Le(boot, 0x2C, 4);
  std::string next(4, '\0');
  f.seekg(static_cast<std::streamoff>(fat_at + 4 * root));
  f.read(next.data(), 4);
  ASSERT_GE(Le(next, 0, 4) & 0x0FFFFFFF, 0x0FFFFFF8u) << "the root is longer than a cluster";
  const std::uint64_t root_at = data_at + (root - 2) * cluster_bytes;
  for (std::uint64_t slot = 0; slot < cluster_bytes / 32; ++slot) {
    const auto at = static_cast<std::streamoff>(root_at + 32 * slot);
    char first = 0;
    f.seekg(at);
    f.get(first);
    if (first != 0 && static_cast<std::uint8_t>(first) != 0xE5) continue;
    std::array<char, 32> e{};
    std::string name = "F" + std::to_string(slot);
    name.resize(8, ' ');
    std::memcpy(e.data(), (name + "TXT").data(), 11);
    e[11] = 0x20;
    e[24] = 0x21;  // 1980-01-01
    f.seekp(at);
    f.write(e.data(), e.size());
  }
  ASSERT_TRUE(f.good());
}

enum Prepare : unsigned { kAsIs = 0, kNoLabel = 1, kFullRoot = 2 };

struct KillCase {
  const char* name;
  const char* image;  // a fixture, or "" for a FAT32 volume whose FATs exceed one write
  unsigned prepare;
  const char* text;  // the label written; "" removes it
  int writes;        // pwrite64 calls of the whole label write
  bool repaired;     // checked after fsck.fat's repair: the large volume's steps
};

class LabelWriteKill : public ::testing::TestWithParam<KillCase> {
 protected:
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_ = MakeTempDir();
};

TEST_P(LabelWriteKill, EveryKillLeavesTheOldLabelOrTheNew) {
  const KillCase& c = GetParam();
  for (const char* tool : {"strace", "fsck.fat", "mkfs.fat", "mlabel", "mdir"})
    ASSERT_EQ(Sh(std::string("command -v ") + tool).status, 0)
        << tool << " is missing: tools/install-packages installs it";

  const fs::path old_image = dir_ / "old.img";
  if (*c.image != '\0') {
    Copy(kFixtures / c.image, old_image);
  } else {
    // 1.2 million clusters of 512 bytes, a sparse file of 600 MB: each FAT is larger than
    // one write may be.
    ASSERT_EQ(Sh("mkfs.fat -C --invariant -F 32 -s 1 -S 512 -n LARGEVOLUME " + Quoted(old_image) +
                 " 614400 && mmd -i " + Quoted(old_image) + " ::SUB")
                  .status,
              0);
  }
  if (c.prepare & kNoLabel) {
    ASSERT_EQ(Sh("mlabel -c -i " + Quoted(old_image) + " ::").status, 0);
  }
  if (c.prepare & kFullRoot) FillFat32Root(old_image);
  const ShellRun before = Fsck(old_image);
  ASSERT_EQ(before.status, 0) << before.output;
  const std::string old_label = LabelOf(old_image);
  const std::string files = Listing(old_image);

  const std::string text = *c.text != '\0' ? " " + std::string(c.text) : "";
  const fs::path whole = dir_ / "whole.img";
  Copy(old_image, whole);
  ASSERT_EQ(Sh(kProbe + " " + Quoted(whole) + text).status, 0);
  const std::string new_label = LabelOf(whole);
  ASSERT_NE(new_label, old_label);

  const fs::path image = dir_ / "work.img";
  const fs::path log = dir_ / "strace.log";
  int n = 1;
  for (;; ++n) {
    ASSERT_LE(n, 32) << "the label write did not end";
    SCOPED_TRACE("a kill injected into write " + std::to_string(n));
    Copy(old_image, image);
    Sh("strace -f -qq -o " + Quoted(log) +
       " -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when=" + std::to_string(n) + " " +
       kProbe + " " + Quoted(image) + text);
    std::ifstream in(log);
    const std::string trace{std::istreambuf_iterator<char>(in), {}};
    int writes = 0;
    for (std::size_t at = trace.find("pwrite64("); at != std::string::npos;
         at = trace.find("pwrite64(", at + 1))
      ++writes;
    const bool killed = trace.find("+++ killed by SIGKILL") != std::string::npos;
    if (!killed) {
      EXPECT_EQ(writes, n - 1) << trace;
    } else {
      ASSERT_EQ(writes, n) << "the kill did not land on write " << n << ":\n" << trace;
      if (c.repaired) Sh("fsck.fat -a " + Quoted(image));
    }
    const ShellRun check = Fsck(image);
    EXPECT_EQ(check.status, 0) << check.output;
    const std::string label = LabelOf(image);
    if (killed) {
      EXPECT_TRUE(label == old_label || label == new_label) << label;
    } else {
      EXPECT_EQ(label, new_label);
    }
    EXPECT_EQ(Listing(image), files);
    if (!killed) break;
  }
  ASSERT_GT(n, 1) << "no pwrite64 was seen, so no kill was tried";
  EXPECT_EQ(n - 1, c.writes);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, LabelWriteKill,
    ::testing::Values(
        KillCase{"Fat12Renamed", "tree12.img", kAsIs, "0007", 1, false},
        // Into the slot of a deleted file that follows a long-named one.
        KillCase{"Fat12CreatedInADeletedSlot", "attrs12.img", kAsIs, "0007", 1, false},
        KillCase{"Fat12CreatedAtTheEnd", "empty12.img", kAsIs, "0007", 1, false},
        KillCase{"Fat12Removed", "tree12.img", kAsIs, "", 1, false},
        // The label's long-name piece goes with its old text.
        KillCase{"Fat12LongNamedRenamed", "lfnlabel12.img", kAsIs, "0007", 1, false},
        KillCase{"Fat12LongNamedRemoved", "lfnlabel12.img", kAsIs, "", 1, false},
        KillCase{"Fat16Renamed", "tree16.img", kAsIs, "0007", 1, false},
        KillCase{"Fat16Created", "tree16.img", kNoLabel, "0007", 1, false},
        KillCase{"Fat32Renamed", "tree32.img", kAsIs, "0007", 1, false},
        KillCase{"Fat32Created", "tree32.img", kNoLabel, "0007", 1, false},
        KillCase{"Fat32RenamedInAFullRoot", "tree32.img", kFullRoot, "0007", 1, false},
        // The new cluster is written while free, then claimed, counted and linked at once.
        KillCase{"Fat32CreatedInAGrownRoot", "tree32.img", kNoLabel | kFullRoot, "0007", 2, false},
        // The entry; the boot sector with its backup.
        KillCase{"LargeFat32Renamed", "", kAsIs, "0007", 2, true},
        // The cluster; claimed and linked in the first FAT; in the second; FSInfo and the
        // boot sectors.
        KillCase{"LargeFat32CreatedInAGrownRoot", "", kNoLabel | kFullRoot, "0007", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace katalox::testing
