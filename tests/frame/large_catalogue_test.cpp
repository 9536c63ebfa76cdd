// A catalogue of more than 10000 entries, as the ENTRIES line of devices.cfg allows: the
// whole program on the headless machine opens, browses, searches, tags, sorts and prints it,
// and refuses it without the setting; then the real program in a terminal.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "frame/program_run.h"
#include "platform/device_config.h"
#include "platform/headless_printer.h"
#include "platform/program_exit.h"
#include "support/catalogue_files.h"
#include "support/files.h"
#include "support/screen.h"
#include "support/test_program.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

// Entry i (from 1): file Fi of disk 1 + (i - 1) / 50, so that a row tells its index.
std::vector<CatalogEntry> Numbered(int n) {
  std::vector<CatalogEntry> entries(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    CatalogEntry& e = entries[static_cast<std::size_t>(i - 1)];
    e.DiskNumber = static_cast<std::int16_t>(1 + (i - 1) / 50);
    std::string listing = "F" + std::to_string(i);
    listing.resize(8, ' ');
    e.Listing = listing + ".TXT    1024  01/05/92   1:07p";
    e.Comment = "C" + std::to_string(i);
    e.VolumeLabel = "DISK" + std::to_string(e.DiskNumber);
  }
  return entries;
}

void WriteSettings(const fs::path& dir) {
  Program p;
  SetStartUpSettings(p.settings, p.catalog);
  std::ofstream(dir / "dks.cfg", std::ios::binary) << SettingsFileText(p.settings);
}

// The file name on list row r (from 1) of the 25-line browse list.
std::string NameOnRow(const Program& p, int r) {
  return TextAt(p, 17, 4 + r, 8);
}

// The entry under the cursor, by the index its file name carries: the one on the row drawn in
// a cursor colour; 0 when no row is.
int CursorEntry(const Program& p) {
  const ColorScheme& c = p.settings.Colors;
  for (int r = 1; r <= 10; ++r) {
    const std::uint8_t a = AttrAt(p, 12, 4 + r);
    if (a == c.EditHighlighted || a == c.EditHighlightTagged)
      return std::stoi(NameOnRow(p, r).substr(1));
  }
  return 0;
}

// Full catalogues at the setting's limit: every index beyond what a 16-bit number holds
// is reached, shown and kept, and a further entry is refused with the limit in the box.
TEST(LargeCatalogue, OpensBrowsesSearchesSortsAndPrintsWithTheSettingRaised) {
  for (const int count : {50000, 99999}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    platform::HeadlessPrinter& lpt = platform::UseHeadlessPrinter(t.m);
    t.m.config = platform::ParseDeviceConfig("ENTRIES = " + std::to_string(count) + "\n",
                                             t.dir / "devices.cfg");
    WriteSettings(t.dir);
    WriteCatalogueFile(t.dir / "VQMkx.dbs", Numbered(count));
    const std::string before = ReadFileBytes(t.dir / "VQMkx.dbs");
    const std::string last = "F" + std::to_string(count);
    t.dev.Key("Enter");  // the title
    t.dev.Then([&] {
      EXPECT_EQ(RowText(t.p, 25).substr(0, 35),
                "FILES = " + std::to_string(count) + "      ACTIVE DRIVE = A")
          << ScreenDump(t.p);
    });
    t.dev.Type("e");
    t.dev.Key("End");
    t.dev.Then([&] {
      EXPECT_EQ(NameOnRow(t.p, 10), last + std::string(8 - last.size(), ' ')) << ScreenDump(t.p);
      EXPECT_EQ(CursorEntry(t.p), count - 9);
    });
    // Tags the entry under the cursor and steps down, then up again.
    t.dev.Key("Space");
    t.dev.Key("Up");
    t.dev.Then([&] {
      EXPECT_TRUE(FindText(t.p, "TAGGED FILES 1   FOR SELECTIVE PRINT").has_value())
          << ScreenDump(t.p);
      EXPECT_EQ(CursorEntry(t.p), count - 9);
    });
    // Found far beyond 32767, it heads the page.
    t.dev.Type("s");
    t.dev.Type("f40000");
    t.dev.Key("Enter");
    t.dev.Then([&] {
      EXPECT_EQ(NameOnRow(t.p, 1), "F40000  ") << ScreenDump(t.p);
      EXPECT_EQ(CursorEntry(t.p), 40000);
      EXPECT_EQ(t.p.search.LastSearchHit, 40000);
    });
    t.dev.Key("Space");
    t.dev.Key("PgDn");
    t.dev.Key("PgUp");
    t.dev.Then([&] {
      EXPECT_TRUE(FindText(t.p, "TAGGED FILES 2   FOR SELECTIVE PRINT").has_value())
          << ScreenDump(t.p);
    });
    // Full: a typed entry is refused with the limit in the box.
    t.dev.Key("Ctrl+A");
    t.dev.Key("Enter");
    t.dev.Type("extra");
    t.dev.Key("Enter");
    t.dev.Key("Ctrl+A");
    t.dev.Then([&] {
      EXPECT_TRUE(FindText(t.p, "CATALOGUE FULL: " + std::to_string(count) + " FILES").has_value())
          << ScreenDump(t.p);
    });
    t.dev.Key("Enter");
    t.dev.Key("Esc");  // the form
    t.dev.Type("f");   // sorted by file
    t.dev.Then([&] {
      const Catalog& c = t.p.catalog;
      EXPECT_EQ(c.EntryCount(), count);
      bool sorted = true;
      for (int i = 2; i <= c.EntryCount() && sorted; ++i)
        sorted = !(c.At(i).Listing.view() < c.At(i - 1).Listing.view());
      EXPECT_TRUE(sorted);
      EXPECT_EQ(t.p.catalog.TaggedCount, 2);
    });
    t.dev.Key("Esc");  // the list
    // The tagged report, then the one-column report of all of them.
    t.dev.Type("p");
    t.dev.Type("E");
    t.dev.Then([&] {
      EXPECT_TRUE(FindText(t.p, "THERE ARE 2 FILES SELECTED TO PRINT").has_value())
          << ScreenDump(t.p);
    });
    t.dev.Key("Enter");
    t.dev.Type("TAGGED");
    t.dev.Key("Enter");
    t.dev.Type("1");
    t.dev.Key("Enter");
    t.dev.Type("ALL");
    t.dev.Key("Enter");
    t.dev.Key("Esc");  // the print menu
    t.dev.Type("x");   // tags and sorting are no change: no question
    t.dev.Key("Enter");
    EXPECT_EQ(RunKatalox(t.p, {}), 0);
    ASSERT_EQ(lpt.jobs().size(), 2u);
    const std::string& tagged = lpt.jobs()[0];
    EXPECT_NE(tagged.find("0800 F40000  .TXT    1024  01/05/92  C40000"), std::string::npos);
    EXPECT_NE(tagged.find("F" + std::to_string(count - 9) + "  .TXT"), std::string::npos);
    const std::string pages = std::to_string((count + 49) / 50);
    EXPECT_NE(lpt.jobs()[1].find(" DISK DATA REPORT PAGE " + pages + " of " + pages + "\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), before);
  }
}

// Without the setting the program stops at the start as the earlier releases did, and says
// what would let it read the file, which stays as it was.
TEST(LargeCatalogue, IsRefusedWithoutTheSetting) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  WriteSettings(t.dir);
  WriteCatalogueFile(t.dir / "VQMkx.dbs", Numbered(50000));
  const std::string before = ReadFileBytes(t.dir / "VQMkx.dbs");
  t.dev.Key("Enter");
  try {
    RunKatalox(t.p, {});
    ADD_FAILURE() << "the program ran on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.message,
              "SORRY NOT ENOUGH MEMORY!!!!!\nkatalox: VQMkx.dbs holds more than 10000 entries; "
              "ENTRIES in devices.cfg raises the limit, up to 99999");
  }
  EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), before);
}

TEST(LargeCatalogue, TheRealProgramInATerminalOpensItOnlyWithTheSetting) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-large-tmux-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteSettings(dir);
  WriteCatalogueFile(dir / "VQMkx.dbs", Numbered(50000));
  const std::string before = ReadFileBytes(dir / "VQMkx.dbs");
  {
    TmuxShell tmux("large", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    const std::string run = Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                                  "/katalox /m; echo \"status=$?\"") +
                            " Enter";
    std::ofstream(dir / "devices.cfg") << "MOUSE = off\nENTRIES = 50000\n";
    tmux.Keys(run);
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("FILES = 50000")) << tmux.Screen();
    tmux.Keys("e");
    ASSERT_TRUE(tmux.WaitFor("TAGGED FILES 0   FOR SELECTIVE PRINT")) << tmux.Screen();
    tmux.Keys("End");
    ASSERT_TRUE(tmux.WaitFor("1000 F50000  .TXT    1024  01/05/92   1:07p  DISK1000"))
        << tmux.Screen();
    tmux.Keys("s " + Quote("F33000") + " Enter Space");
    ASSERT_TRUE(tmux.WaitFor("TAGGED FILES 1   FOR SELECTIVE PRINT")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("0660 F33000  .TXT"), std::string::npos) << tmux.Screen();
    // An Esc with a letter right behind it would come as one Alt key.
    tmux.Keys("Escape");
    usleep(300 * 1000);
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();

    std::ofstream(dir / "devices.cfg") << "MOUSE = off\n";
    tmux.Keys("clear Enter");
    tmux.Keys(run);
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=1")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("SORRY NOT ENOUGH MEMORY!!!!!"), std::string::npos)
        << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("ENTRIES in devices.cfg raises"), std::string::npos)
        << tmux.Screen();
  }
  EXPECT_EQ(ReadFileBytes(dir / "VQMkx.dbs"), before);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox::testing
