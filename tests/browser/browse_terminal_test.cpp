// The real katalox in a real terminal editing its catalogue: an entry typed in, changed,
// found, another deleted, and the saved file read back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "browse_session.h"
#include "catalog/catalog_entry.h"
#include "config/settings_file.h"
#include "support/catalogue_files.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace katalox::testing {
namespace {

TEST(BrowseTerminalRun, AddsChangesFindsDeletesAndSaves) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-browse-tmux-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "devices.cfg") << "MOUSE = off\n";
  {
    Program p;
    SetStartUpSettings(p.settings, p.catalog);
    std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
  }
  WriteCatalogueFile(dir / "VQMkx.dbs", {Entry(1, Listing("ONE")), Entry(2, Listing("TWO")),
                                         Entry(3, Listing("THREE"))});
  {
    TmuxShell tmux("browse", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox /m; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("FILES = 3")) << tmux.Screen();
    tmux.Keys("e");
    ASSERT_TRUE(tmux.WaitFor("TAGGED FILES 0   FOR SELECTIVE PRINT")) << tmux.Screen();

    // A new entry typed in: disk 9, a name, an extension, a size and a comment.
    tmux.Keys("C-a");
    ASSERT_TRUE(tmux.WaitFor("NEW DATA")) << tmux.Screen();
    tmux.Keys("9 Enter " + Quote("typed") + " Enter doc Enter 777 Enter Enter Enter " +
              Quote("by hand") + " Enter C-a");
    ASSERT_TRUE(tmux.WaitFor("FILES = 4")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("DISK #   :           10")) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitFor("0009 TYPED   .DOC     777  01/01/92  00:00a  ***VQM***"))
        << tmux.Screen();

    // Changed: its name.
    tmux.Keys("Down Down Down Enter");
    ASSERT_TRUE(tmux.WaitFor("OLD ENTRY")) << tmux.Screen();
    tmux.Keys("Enter " + Quote("renamed") + " Enter C-a");
    ASSERT_TRUE(tmux.WaitFor("0009 RENAMED .DOC")) << tmux.Screen();

    // Found from the top, then the first entry deleted.
    tmux.Keys("Home s " + Quote("named") + " Enter");
    ASSERT_TRUE(tmux.WaitFor("TAGGED FILES")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitFor("0009 RENAMED .DOC     777  01/01/92  00:00a   ***VQM***"))
        << tmux.Screen();
    tmux.Keys("Home C-d");
    ASSERT_TRUE(tmux.WaitFor("FILES = 3")) << tmux.Screen();
    const std::string list = tmux.Screen();
    EXPECT_EQ(list.find("0001 ONE"), std::string::npos) << list;
    // An Esc with a letter right behind it would come as one Alt key.
    tmux.Keys("Escape");
    usleep(300 * 1000);
    tmux.Keys("v x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  const auto entries = ReadCatalogueFile(dir / "VQMkx.dbs");
  ASSERT_EQ(entries.size(), 3u);
  // The file holds each listing's 39 shown characters and a blank for the tag.
  EXPECT_EQ(entries[0].Listing.str(), Listing("TWO") + " ");
  EXPECT_EQ(entries[1].Listing.str(), Listing("THREE") + " ");
  const CatalogEntry& typed = entries[2];
  EXPECT_EQ(typed.DiskNumber, 9);
  // A changed entry's listing is one blank longer: 39 characters, then the tag's blank.
  EXPECT_EQ(typed.Listing.str(), Listing("RENAMED", "DOC", "777", "01/01/92", "00:00a") + "  ");
  EXPECT_EQ(typed.Comment.str(), "BY HAND" + std::string(33, ' '));
  EXPECT_EQ(typed.VolumeLabel.str(), "***VQM***");
  EXPECT_TRUE(fs::exists(dir / "vqmkx.old"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
