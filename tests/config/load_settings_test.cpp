/*
 * Drives loading and saving of dks.cfg through a test program with its own directory, and compares
 * the bytes and file names left there. Apart from the first test, which checks the start-up values
 * themselves, the tests call SetStartUpSettings first and then LoadSettings or WriteSettingsFile.
 * Faults are injected by step name through file_fault, or by putting a directory in the file's
 * place. A failed load ends in a ProgramExit with status and message, while a failed save shows a
 * box and returns false.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "config/settings_file.h"
#include "config/settings_load_save.h"
#include "config/start_up_settings.h"
#include "platform/exit_status.h"
#include "platform/program_exit.h"
#include "platform/text_layer.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using testing::MakeTestProgram;

// The full 27 lines with CR LF ends. Tests compare it byte for byte, so a changed default or line
// end shows up here.
const char kDefaultFile[] =
    "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
    "N\r\nN\r\nN\r\nF\r\n64\r\n112\r\n32\r\n48\r\n14\r\n14\r\n2\r\n64\r\n"
    "27,83,0\r\n27,84\r\n27,49\r\n27,48\r\n5\r\n";

using testing::FileNames;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Columns and rows count from 1 here but CellChar counts from 0, so column 9, row 9 reads cell 8,
// 8.
std::string ScreenText(const platform::Machine& m, int col, int row, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) {
    text += static_cast<char>(platform::CellChar(m, c - 1, row - 1));
  }
  return text;
}

TEST(SetStartUpSettings, TheValuesBeforeTheFileIsRead) {
  auto t = MakeTestProgram();
  // Values that differ from the expected ones go in first, so the checks below prove that the call
  // resets them.
  t.p.settings.ActiveDrive = 'Q';
  t.p.catalog.NextDiskNumber = 40;
  t.p.catalog.TaggedCount = 3;
  t.p.catalog.SortedByDisk = true;
  SetStartUpSettings(t.p.settings, t.p.catalog);
  const Settings& s = t.p.settings;
  EXPECT_EQ(s.ActiveDrive, 'A');
  EXPECT_EQ(s.Colors.FilesNormal, 0x0E);
  EXPECT_EQ(s.Colors.FilesHighlight, 0x02);
  EXPECT_EQ(s.Colors.FilesTagged, 0x40);
  EXPECT_EQ(s.Colors.EditHighlighted, 112);
  EXPECT_EQ(s.ReservedA, 15);
  EXPECT_EQ(s.ReservedB, 0);
  EXPECT_EQ(s.LabelGap, 5);
  EXPECT_EQ(s.StartPath.str(), ":\\");
  EXPECT_EQ(s.FileMask.str(), "*.*");
  // Before a file is read the printer codes carry a # before each number; the defaults written to
  // the file do not.
  const std::string codes[] = {s.CondensedCode.str(),   s.NormalCode.str(),
                               s.SubscriptOnCode.str(), s.SubscriptOffCode.str(),
                               s.Spacing772Code.str(),  s.Spacing18Code.str()};
  const std::string expected[] = {"#27,#66,#3", "#27,#64", "#27,#83,#0",
                                  "#27,#84",    "#27,#49", "#27,#48"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(codes[i], expected[i]);
  EXPECT_EQ(t.p.catalog.NextDiskNumber, 1);
  EXPECT_EQ(t.p.catalog.TaggedCount, 0);
  EXPECT_FALSE(t.p.catalog.SortedByDisk);
}

TEST(LoadSettings, AMissingFileIsWrittenWithTheDefaults) {
  auto t = MakeTestProgram();
  SetStartUpSettings(t.p.settings, t.p.catalog);
  // True means that no file was found and the defaults were written; an existing file gives false.
  EXPECT_TRUE(LoadSettings(t.p.ui, t.p.settings));
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"dks.cfg"}));
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), kDefaultFile);
  // The start-up value was "#27,#66,#3", so creating the file also replaces the settings in
  // memory.
  EXPECT_EQ(t.p.settings.CondensedCode.str(), "27,66,3");
  EXPECT_EQ(t.p.settings.Colors.FilesTagged, 64);
}

TEST(LoadSettings, AnExistingFileIsReadWhateverItsCaseAndLeftAlone) {
  auto t = MakeTestProgram();
  SetStartUpSettings(t.p.settings, t.p.catalog);
  std::string file = kDefaultFile;
  file.replace(file.find("\r\nA\r\n"), 5, "\r\nB\r\n");
  WriteFileBytes(t.dir / "DKS.CFG", file);
  EXPECT_FALSE(LoadSettings(t.p.ui, t.p.settings));
  EXPECT_EQ(t.p.settings.ActiveDrive, 'B');
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"DKS.CFG"}));
  EXPECT_EQ(ReadFileBytes(t.dir / "DKS.CFG"), file);

  // Saving must reuse the name found in the directory, or a second dks.cfg would appear beside
  // DKS.CFG.
  t.p.settings.SortOrder = 'D';
  ASSERT_TRUE(WriteSettingsFile(t.p.ui, t.p.settings, false));
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"DKS.CFG"}));
  EXPECT_NE(ReadFileBytes(t.dir / "DKS.CFG").find("\r\nD\r\n64\r\n"), std::string::npos);
}

TEST(LoadSettings, AFileThatCannotBeReadStopsTheStartAndStaysAsItIs) {
  const struct {
    const char* what;
    std::string file;
    const char* failing_step;
    std::string message;
  } cases[] = {
      {"unreadable", kDefaultFile, "open dks.cfg",
       "dks.cfg: line 1: cannot open: Permission denied"},
      {"read error", kDefaultFile, "read dks.cfg",
       "dks.cfg: line 1: cannot read: Input/output error"},
      {"bad number", "sig\r\nA\r\n:\\\r\n*.*\r\nforty-seven\r\n", "",
       "dks.cfg: line 5: not a decimal number: \"forty-seven\""},
  };
  for (const auto& c : cases) {
    auto t = MakeTestProgram();
    SetStartUpSettings(t.p.settings, t.p.catalog);
    WriteFileBytes(t.dir / "dks.cfg", c.file);
    const std::string step = c.failing_step;
    // The hook gets the name of each step and returns an errno value, or 0 to let the step go on.
    // It copies step because t is declared earlier and outlives it.
    t.m.file_fault = [step](std::string_view s) {
      return s != step ? 0 : step.starts_with("open") ? EACCES : EIO;
    };
    try {
      LoadSettings(t.p.ui, t.p.settings);
      ADD_FAILURE() << c.what;
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, platform::kExitBadSettings) << c.what;
      EXPECT_EQ(e.message, c.message) << c.what;
    }
    // A refused file must not be replaced by the defaults, since the user may still want to repair
    // it.
    EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), c.file) << c.what;
  }
}

// Whatever the spelling, a directory in the file's place is not a missing file: writing the
// defaults over it would fail after the screen was taken.
TEST(LoadSettings, ADirectoryInItsPlaceStopsLikeAnUnreadableFile) {
  // The second spelling is found only by a search that ignores case, yet the message names dks.cfg
  // for both.
  for (const char* name : {"dks.cfg", "Dks.Cfg"}) {
    auto t = MakeTestProgram();
    SetStartUpSettings(t.p.settings, t.p.catalog);
    fs::create_directory(t.dir / name);
    try {
      LoadSettings(t.p.ui, t.p.settings);
      ADD_FAILURE() << name;
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, platform::kExitBadSettings);
      EXPECT_EQ(e.message, "dks.cfg: line 1: cannot open: Is a directory") << name;
    }
    EXPECT_TRUE(fs::is_directory(t.dir / name));
    EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{name}));
    EXPECT_THROW(CheckSettingsFile(t.dir), platform::ProgramExit);
  }
}

TEST(WriteSettingsFile, AFailingWriteTellsWhyAndKeepsThePreviousFile) {
  auto t = MakeTestProgram();
  SetStartUpSettings(t.p.settings, t.p.catalog);
  WriteFileBytes(t.dir / "dks.cfg", kDefaultFile);
  t.p.settings.ActiveDrive = 'D';
  t.m.file_fault = [](std::string_view s) { return s == "flush dks.cfg" ? ENOSPC : 0; };
  // Queued ahead of the Esc key, so it looks at the box while it is still on the screen.
  t.dev.Then([&] {
    std::string box;
    // Reads columns 9 to 72 of seven rows, so the texts are found wherever they stand inside the
    // box.
    for (int row = 9; row <= 15; ++row) box += ScreenText(t.m, 9, row, 64) + "\n";
    EXPECT_NE(box.find("THE SETTINGS WERE NOT SAVED."), std::string::npos) << box;
    EXPECT_NE(box.find("flush dks.cfg: No space left on device"), std::string::npos) << box;
  });
  t.dev.Key("Esc");
  EXPECT_FALSE(WriteSettingsFile(t.p.ui, t.p.settings, false));
  // Without this check the expectations in the callback could be skipped unnoticed.
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), kDefaultFile);
  // A save that fails at the flush must leave no partly written file behind.
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"dks.cfg"}));

  t.m.file_fault = nullptr;
  EXPECT_TRUE(WriteSettingsFile(t.p.ui, t.p.settings, false));
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg").substr(0, 23), "katalox by brellin\r\nD\r\n");
}

}  // namespace
}  // namespace katalox
