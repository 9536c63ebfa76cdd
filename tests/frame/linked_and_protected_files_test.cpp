// Saving from the screens when the catalogue or dks.cfg is a symbolic link or write-protected.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "config/settings_file.h"
#include "frame/frame_session.h"
#include "frame/main_menu.h"
#include "frame/program_run.h"
#include "platform/program_exit.h"
#include "support/catalogue_files.h"
#include "support/files.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

void AddEntry(TestProgram& t, std::int16_t disk, std::string_view name) {
  t.p.catalog.slots.push_back(std::make_unique<CatalogEntry>(MakeEntry(disk, name)));
  t.p.catalog.CatalogChanged = true;
}

std::size_t EntriesIn(const fs::path& file) {
  return ReadCatalogueFile(file).size();
}

// No temporary left in dir.
void ExpectNoHiddenFiles(const fs::path& dir) {
  for (const auto& name : FileNames(dir)) EXPECT_NE(name[0], '.') << dir << ": " << name;
}

// The catalogue and dks.cfg are links into another directory: Save on the main menu, S on
// the configure screen and the save at exit all write the files the links point at, and the
// links stay.  The backup holds the previous catalogue as a file of its own.
TEST(LinkedFiles, EverySaveGoesThroughTheLinksAndTheLinksStay) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  const fs::path store = t.dir / "store";
  fs::create_directory(store);
  WriteCatalogueFile(store / "real.dbs", {MakeEntry(1, "ONE"), MakeEntry(2, "TWO")});
  WriteFileBytes(store / "settings.cfg", SettingsFileText(Settings{}));
  fs::create_symlink("store/real.dbs", t.dir / "VQMkx.dbs");
  fs::create_symlink(store / "settings.cfg", t.dir / "dks.cfg");
  const std::string first = ReadFileBytes(store / "real.dbs");

  OpenMainScreen(t);
  ASSERT_EQ(t.p.catalog.EntryCount(), 2);
  AddEntry(t, 3, "THREE");
  const auto links_stay = [&] {
    EXPECT_EQ(fs::read_symlink(t.dir / "VQMkx.dbs"), "store/real.dbs");
    EXPECT_EQ(fs::read_symlink(t.dir / "dks.cfg"), store / "settings.cfg");
  };

  t.dev.Type("v");
  t.dev.Then([&] {
    links_stay();
    EXPECT_EQ(EntriesIn(store / "real.dbs"), 3u);
    EXPECT_FALSE(fs::is_symlink(t.dir / "vqmkx.old"));
    EXPECT_EQ(ReadFileBytes(t.dir / "vqmkx.old"), first);
    EXPECT_FALSE(t.p.catalog.CatalogChanged);
    AddEntry(t, 4, "FOUR");
  });
  // The configure screen: the drive stepped to B and saved.
  t.dev.Type("c");
  t.dev.Key("Right");
  t.dev.Type("s");
  t.dev.Then([&] {
    links_stay();
    EXPECT_EQ(ReadFileBytes(store / "settings.cfg"), SettingsFileText(t.p.settings));
    EXPECT_EQ(t.p.settings.ActiveDrive, 'B');
  });
  t.dev.Type("x");
  t.dev.Type("y");
  ScriptKey(t.dev, "Space");  // the closing title
  RunMainMenu(t.p);
  EXPECT_TRUE(ShutDown(t.p));
  EXPECT_TRUE(t.dev.ScriptDone());

  links_stay();
  EXPECT_EQ(EntriesIn(store / "real.dbs"), 4u);
  EXPECT_FALSE(fs::is_symlink(t.dir / "vqmkx.old"));
  EXPECT_EQ(EntriesIn(t.dir / "vqmkx.old"), 3u);
  EXPECT_EQ(FileNames(store), (std::set<std::string>{"real.dbs", "settings.cfg"}));
  ExpectNoHiddenFiles(t.dir);
}

// A link to nowhere is saved through where its directory exists; otherwise the save fails
// with its box and the changes stay for another try.
TEST(LinkedFiles, ADanglingLinkIsSavedThroughOnlyIntoADirectoryThatExists) {
  for (const bool directory_exists : {true, false}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    WriteCatalogue(t.dir, {MakeEntry(1, "ONE")});
    WriteFileBytes(t.dir / "dks.cfg", SettingsFileText(Settings{}));
    OpenMainScreen(t);
    AddEntry(t, 2, "TWO");
    fs::remove(t.dir / "VQMkx.dbs");
    fs::create_symlink("store/new.dbs", t.dir / "VQMkx.dbs");
    if (directory_exists) fs::create_directory(t.dir / "store");

    t.dev.Type("v");
    if (!directory_exists) {
      t.dev.Then([&] {
        EXPECT_TRUE(FindText(t.p, "THE CATALOGUE WAS NOT SAVED.").has_value()) << ScreenDump(t.p);
        EXPECT_TRUE(FindText(t.p, "create new.dbs: No such file or directory").has_value())
            << ScreenDump(t.p);
      });
      t.dev.Key("Enter");
    }
    t.dev.Type("x");
    if (!directory_exists) t.dev.Type("nn");  // the changes let go
    ScriptKey(t.dev, "Space");
    RunMainMenu(t.p);
    EXPECT_TRUE(ShutDown(t.p));
    EXPECT_TRUE(t.dev.ScriptDone()) << directory_exists;

    EXPECT_EQ(fs::read_symlink(t.dir / "VQMkx.dbs"), "store/new.dbs");
    EXPECT_EQ(fs::exists(t.dir / "store/new.dbs"), directory_exists);
    if (directory_exists) {
      EXPECT_EQ(EntriesIn(t.dir / "store/new.dbs"), 2u);
    }
    EXPECT_FALSE(fs::exists(t.dir / "vqmkx.old"));
    ExpectNoHiddenFiles(t.dir);
  }
}

// Files without write permission are write-protected, for root too: each save shows its
// box, nothing on disk changes, and everything stays in memory.
TEST(WriteProtectedFiles, EachSaveShowsItsBoxAndLeavesTheFiles) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  WriteCatalogue(t.dir, {MakeEntry(1, "ONE"), MakeEntry(2, "TWO")});
  WriteFileBytes(t.dir / "dks.cfg", SettingsFileText(Settings{}));
  fs::permissions(t.dir / "dks.cfg", fs::perms(0444));
  OpenMainScreen(t);
  AddEntry(t, 3, "THREE");
  // Protected while the program runs: at the start it could not have been opened.
  fs::permissions(t.dir / "VQMkx.dbs", fs::perms(0444));
  const auto before =
      std::pair{ReadFileBytes(t.dir / "VQMkx.dbs"), ReadFileBytes(t.dir / "dks.cfg")};
  const auto box_says = [&](const char* headline, const char* reason) {
    t.dev.Then([&t, headline, reason] {
      EXPECT_TRUE(FindText(t.p, headline).has_value()) << ScreenDump(t.p);
      EXPECT_TRUE(FindText(t.p, reason).has_value()) << ScreenDump(t.p);
    });
    t.dev.Key("Enter");
  };

  t.dev.Type("v");
  box_says("THE CATALOGUE WAS NOT SAVED.", "write VQMkx.dbs: write-protected");
  t.dev.Type("c");
  t.dev.Key("Right");
  t.dev.Type("s");
  box_says("THE SETTINGS WERE NOT SAVED.", "write dks.cfg: write-protected");
  t.dev.Type("x");
  t.dev.Type("y");
  box_says("THE CATALOGUE WAS NOT SAVED.", "write VQMkx.dbs: write-protected");
  RunMainMenu(t.p);
  EXPECT_FALSE(ShutDown(t.p));  // back to the main menu with the changes
  EXPECT_TRUE(t.dev.ScriptDone());

  EXPECT_TRUE(t.p.catalog.CatalogChanged);
  EXPECT_EQ(t.p.catalog.EntryCount(), 3);
  EXPECT_EQ(t.p.settings.ActiveDrive, 'B');
  EXPECT_EQ(std::pair(ReadFileBytes(t.dir / "VQMkx.dbs"), ReadFileBytes(t.dir / "dks.cfg")),
            before);
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs", "dks.cfg"}));
  for (const char* name : {"VQMkx.dbs", "dks.cfg"}) {
    EXPECT_EQ(fs::status(t.dir / name).permissions(), fs::perms(0444)) << name;
  }
}

// A catalogue that is write-protected at the start could never be saved: the data-file
// stop, whoever runs the program, and the file stays as it is.
TEST(WriteProtectedFiles, ACatalogueProtectedAtTheStartStopsIt) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  WriteCatalogue(t.dir, {MakeEntry(1, "ONE")});
  const std::string file = ReadFileBytes(t.dir / "VQMkx.dbs");
  fs::permissions(t.dir / "VQMkx.dbs", fs::perms(0444));
  try {
    OpenMainScreen(t);
    ADD_FAILURE() << "started";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.message, "DATAFILE ERROR.......\nPROGRAM HALTED.......");
  }
  EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), file);
}

}  // namespace
}  // namespace katalox::testing
