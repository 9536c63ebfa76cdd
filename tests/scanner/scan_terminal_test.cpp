// The real katalox in a real terminal adding a diskette image's files: a private tmux
// server, 80x25, drive A: mapped by devices.cfg, the volume label written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "support/catalogue_files.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace katalox {
namespace {

using testing::Quote;
using testing::Shell;

// Each WaitFor is an ASSERT because the next keys only make sense once the expected screen is up.
// A failed one returns early and leaves the directory behind.
TEST(ScanTerminalRun, AddsTwoTaggedFilesAndLabelsTheImage) {
  if (!testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  // The process id keeps parallel runs apart, and the removal below clears what a failed run with
  // the same id left.
  const fs::path dir = fs::temp_directory_path() / ("kx-scan-tmux-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The run writes a label into the image, so it works on a copy and the fixture stays unchanged.
  fs::copy_file(fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat/tree12.img", dir / "disk.img");
  std::ofstream(dir / "devices.cfg") << "A: = disk.img\nMOUSE = off\n";
  {
    Program p;
    SetStartUpSettings(p.settings, p.catalog);
    p.settings.AutoVolumeLabel = 'Y';
    p.settings.IncludeSubdirs = 'Y';
    // The temporary stream closes at the end of this statement, so the settings are on disk before
    // the program starts. Binary mode keeps the bytes as they are.
    std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
  }
  {
    testing::TmuxShell tmux("scan", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    // The echoed command line contains "status=$?", which can't match the later wait for
    // "status=0"; only the printed exit status can.
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("FILES = 0")) << tmux.Screen();
    tmux.Keys("a");
    ASSERT_TRUE(tmux.WaitFor("Manual")) << tmux.Screen();
    tmux.Keys("d");
    ASSERT_TRUE(tmux.WaitFor("INSERT DISK IN DRIVE  A")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("FILES on DRIVE A      DISK# 1")) << tmux.Screen();
    const std::string list = tmux.Screen();
    EXPECT_NE(list.find("CATALOGDISK"), std::string::npos) << list;
    EXPECT_NE(list.find("1  FILE1   ."), std::string::npos) << list;
    EXPECT_NE(list.find("4  FILE2   ."), std::string::npos) << list;
    // Down steps off entry 1. The two Spaces tag different files only if the first also moves the
    // cursor on.
    tmux.Keys("Down Space Space Enter");  // A and B
    ASSERT_TRUE(tmux.WaitFor("FILES = 2")) << tmux.Screen();
    tmux.Keys("v");
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  const auto entries = testing::ReadCatalogueFile(dir / "VQMkx.dbs");
  // Must be an ASSERT, since entries[0] and entries[1] are read next.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Listing.str().substr(0, 9), "A       .");
  EXPECT_EQ(entries[1].Listing.str().substr(0, 9), "B       .");
  for (const auto& e : entries) {
    EXPECT_EQ(e.DiskNumber, 1);
    EXPECT_EQ(e.VolumeLabel.str(), "0001");
  }
  // Reads the label back from the image with an independent tool, where it is installed.
  if (!Shell("command -v mlabel").empty()) {
    EXPECT_NE(
        Shell("MTOOLS_SKIP_CHECK=1 mlabel -s -i " + Quote((dir / "disk.img").string()) + " ::")
            .find("0001"),
        std::string::npos);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox
