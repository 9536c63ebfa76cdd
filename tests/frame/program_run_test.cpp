// From start to exit: the command line and layouts, the title screens, the exit questions.

#include "frame/program_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "frame/command_line.h"
#include "frame/frame_session.h"
#include "frame/main_menu.h"
#include "frame/title_screen.h"
#include "platform/program_exit.h"
#include "platform/text_layer.h"
#include "support/files.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {
namespace {

// Builds a program on a directory of its own with a scripted device, queues keys, clicks and
// checks, and only then calls the program function that consumes them. A check queued with Then
// runs at its place in the script, while the program is on the screen it describes, so its
// position among the keys matters. What lasts after the call, such as the layout, the files and
// the box depth, is tested once the function returns. ScriptDone then shows that the program took
// all the input it was given, so a screen that asks too little fails as well.
struct LayoutCase {
  std::vector<std::string> args;
  int terminal_rows;
  std::vector<int> rows;  // ScreenRows at start, then after each "M"
  bool bright_at_start;
};

TEST(Layouts, SwitchesAdapterSizesAndTheMCommand) {
  // Without a switch the start takes the terminal's rows, and M goes to 25 and back. "/m" holds 25
  // and "/e" holds 43, so M changes nothing there. An unknown first argument counts as none, even
  // with "/m" behind it: "/mm" on 43 rows starts at 43 and M gives 25.
  const LayoutCase cases[] = {
      {{}, 25, {25, 25}, true},      {{}, 43, {43, 25, 43}, true},
      {{}, 50, {50, 25, 50}, true},  {{"/m"}, 50, {25, 25}, false},
      {{"/M"}, 43, {25, 25}, false}, {{"/e"}, 50, {43, 43}, true},
      {{"/E"}, 25, {43, 43}, true},  // forced, whatever the terminal shows
      {{"/x"}, 50, {50, 25}, true},  {{"extra", "/m"}, 50, {50, 25}, true},
      {{"/mm"}, 43, {43, 25}, true},
  };
  for (const LayoutCase& c : cases) {
    const std::string name =
        (c.args.empty() ? "none" : c.args[0]) + " on " + std::to_string(c.terminal_rows);
    auto t = MakeTestProgram({.rows = c.terminal_rows, .mouse = false});
    OpenMainScreen(t, c.args);
    // Tested before the first M. A plain start on 25 rows is bright too, so this depends on the
    // "/m" switch and not on the row count.
    EXPECT_EQ(t.m.video.bright_background, c.bright_at_start) << name;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      // Entry 0 is the state at the start, so three entries take two presses of M.
      if (i > 0) {
        t.dev.Type("M");
        MainMenuStep(t.p);
      }
      const int rows = c.rows[i];
      const Layout& l = t.p.ui.layout;
      EXPECT_EQ(l.ScreenRows, rows) << name << " step " << i;
      EXPECT_EQ(t.p.frame.InCgaMode, rows == 25) << name << " step " << i;
      // The shifts are spelled out for each layout because they follow no common ratio: 18 rows
      // more than 25 give a BoxShift of 5, 25 more give 10.
      const Layout want = rows == 50   ? Layout{50, 10, 8, 13}
                          : rows == 43 ? Layout{43, 5, 6, 11}
                                       : Layout{25, 0, 0, 0};
      EXPECT_EQ(l.BoxShift, want.BoxShift) << name << " step " << i;
      EXPECT_EQ(l.ListExtraRows, want.ListExtraRows) << name << " step " << i;
      EXPECT_EQ(l.PreviewExtraRows, want.PreviewExtraRows) << name << " step " << i;
      // The status line sits on the layout's bottom row: a forced 43-line layout has its rows
      // on a 25-row terminal too, which shows a notice until it is large enough.
      EXPECT_GE(t.m.video.rows, rows) << name << " step " << i;
      // The directory holds no catalogue, hence the zero. Rows count from 1, so the row count
      // itself is the bottom row.
      EXPECT_EQ(RowText(t.p, rows).substr(0, 9), "FILES = 0") << name << ScreenDump(t.p);
    }
  }
}

// A start on 25 rows leaves the background bright, but a return to 25 through the command must
// clear it and keep the cursor hidden. The lower-case letter works like the capital.
TEST(Layouts, TallModeFollowsTheTerminalAndTheBackToTwentyFiveRestoresBlinking) {
  auto t = MakeTestProgram({.rows = 50, .mouse = false});
  OpenMainScreen(t);
  EXPECT_EQ(t.p.frame.AdapterType, 6);
  EXPECT_EQ(t.m.video.rows, 50);
  EXPECT_TRUE(t.m.video.bright_background);
  t.dev.Type("m");
  MainMenuStep(t.p);
  EXPECT_EQ(t.m.video.rows, 25);
  EXPECT_FALSE(t.m.video.bright_background);
  EXPECT_FALSE(t.m.video.cursor_visible);
}

TEST(CommandLine, OnlyTheFirstParameterCounts) {
  struct Case {
    std::vector<std::string> args;
    bool cga_only, force_ega;
    CommandLine::Mode mode;
  };
  using Mode = CommandLine::Mode;
  // The slash switches count only in first place and must match whole: "/m " with a trailing blank
  // sets nothing. Once the first argument is a slash switch, a later "--help" or even an unknown
  // option is ignored and the mode stays Screen. With a long option first, what follows can
  // matter: "--find" without a value and "--list" with two orders are errors.
  const Case cases[] = {
      {{}, false, false, Mode::Screen},
      {{"/m"}, true, false, Mode::Screen},
      {{"/M", "/e"}, true, false, Mode::Screen},
      {{"/e"}, false, true, Mode::Screen},
      {{"/E"}, false, true, Mode::Screen},
      {{"/x"}, false, false, Mode::Screen},
      {{"/m "}, false, false, Mode::Screen},
      {{"-m"}, false, false, Mode::Error},
      {{"--help"}, false, false, Mode::Help},
      {{"--version", "/m"}, false, false, Mode::Version},
      {{"/m", "--help"}, true, false, Mode::Screen},
      {{"/m", "--bogus"}, true, false, Mode::Screen},
      {{"--find", "x"}, false, false, Mode::Lookup},
      {{"--find"}, false, false, Mode::Error},
      {{"--list", "--by-disk", "--by-file"}, false, false, Mode::Error},
  };
  for (const Case& c : cases) {
    FrameState f;
    // Both flags start as true, so the expected false values show that reading the command line
    // clears them and does not just leave them alone.
    f.CgaModeOnly = f.ForceEgaMode = true;
    ReadCommandLine(f, c.args);
    EXPECT_EQ(f.CgaModeOnly, c.cga_only) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(f.ForceEgaMode, c.force_ega) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(ParseCommandLine(c.args).mode, c.mode) << (c.args.empty() ? "" : c.args[0]);
  }
  const std::string usage = UsageText();
  for (const char* word : {"/m", "/e", "VQMkx.dbs", "vqmkx.old", "dks.cfg", "devices.cfg",
                           "$XDG_CONFIG_HOME/katalox/", "~/.config/katalox/"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

TEST(TitleScreen, BannerIsSixRowsOfBlockLettersWithinColumns15To66) {
  const auto banner = ThanksBanner();
  int drawn = 0;
  for (const std::string& row : banner) {
    ASSERT_EQ(row.size(), 70u);
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Where char is signed, a byte such as 0xB1 is negative and would never equal the constants
      // below, hence the cast.
      const auto c = static_cast<std::uint8_t>(row[i]);
      ASSERT_TRUE(c == ' ' || c == 0xB1 || c == 0xDB || c == 0xDC || c == 0xDF) << int(c);
      if (c != ' ') {
        ++drawn;
        // The index counts from 0 and screen columns from 1: index 14 is column 15.
        EXPECT_GE(i + 1, 15u);
        EXPECT_LE(i + 1, 66u);
      }
    }
  }
  // A banner of blanks would pass all the checks above.
  EXPECT_GT(drawn, 100);
}

TEST(TitleScreen, OpeningAndClosingColoursAndPrompt) {
  struct Case {
    TitleKind kind;
    std::uint8_t attr;
    std::string prompt;
  };
  const Case cases[] = {{TitleKind::Opening, 0x70, "PRESS ANY KEY TO BEGIN......"},
                        {TitleKind::Closing, 0x09, "PRESS ANY KEY TO EXIT ......"}};
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = true});
    // Differs from both title colours, so finding it again after the call shows that the title
    // screen restores the caller's attribute.
    platform::SetTextAttr(t.m, 0x1E);
    // Must be queued before the click, since the click ends the title screen.
    t.dev.Then([&] {
      const auto banner = ThanksBanner();
      EXPECT_EQ(RowBytes(t.p, 1), std::string(80, ' '));
      // Banner row 0 is on screen row 2, so the six rows fill 2 to 7 and the blank ones start at
      // 8. Ten blanks bring the 70 characters to the full 80.
      for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(RowBytes(t.p, r + 2), banner[r] + std::string(10, ' ')) << r;
      }
      for (int r = 8; r <= 23; ++r) EXPECT_EQ(RowBytes(t.p, r), std::string(80, ' ')) << r;
      // Both prompts have 28 characters, which leaves 26 blanks on either side.
      EXPECT_EQ(RowText(t.p, 24), std::string(26, ' ') + c.prompt + std::string(26, ' '));
      for (int r = 1; r <= 25; ++r) {
        for (int col = 1; col <= 80; ++col) ASSERT_EQ(AttrAt(t.p, col, r), c.attr) << r;
      }
      EXPECT_EQ(t.m.text.cursor_y, 25);
      EXPECT_FALSE(t.m.video.cursor_visible);
    });
    t.dev.Click(40, 12);  // a click will do
    ShowTitleScreen(t.p.ui, c.kind);
    EXPECT_TRUE(t.dev.ScriptDone());
    EXPECT_EQ(platform::TextAttr(t.m), 0x1E);
  }
}

// A changed catalogue of two entries on disk and three in memory, at the main screen.
void PrepareChange(TestProgram& t) {
  WriteCatalogue(t.dir, {MakeEntry(1, "ONE"), MakeEntry(2, "TWO")});
  OpenMainScreen(t);
  // Added behind the program's back after the catalogue was loaded, so the changed flag has to be
  // set by hand; without it the exit asks nothing.
  t.p.catalog.slots.push_back(std::make_unique<CatalogEntry>(MakeEntry(3, "THREE")));
  t.p.catalog.CatalogChanged = true;
}

TEST(ShutDown, ExitQuestionsSaveOnlyOnY) {
  struct Case {
    std::vector<std::string> answers;
    bool saved;
  };
  // A "y" to the first question saves at once. Another answer, be it "n", Esc or Enter, leads to
  // the warning, where "y" still saves and the others drop the changes.
  const Case cases[] = {
      {{"y"}, true},
      {{"n", "y"}, true},
      {{"Esc", "Y"}, true},
      {{"n", "n"}, false},
      {{"y"}, true},
      {{"Enter", "Esc"}, false},
      // An extended key is one answer: its scan code (89 is "Y") is no second one.
      {{"Shift+F6", "n"}, false},
  };
  for (const Case& c : cases) {
    auto t = MakeTestProgram({.rows = 43, .mouse = true});
    PrepareChange(t);
    const auto before = ReadFileBytes(t.dir / "VQMkx.dbs");
    t.dev.Then([&] {
      EXPECT_EQ(RowText(t.p, 43).substr(0, 21), "Save files ? (Y/N) : ") << ScreenDump(t.p);
      // The mask drops the background and blink bits and leaves the foreground colour.
      EXPECT_EQ(AttrAt(t.p, 1, 43) & 0x0F, 14);
    });
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      ScriptKey(t.dev, c.answers[i]);
      // Queued behind the first answer and only if a second follows, because a "y" to the first
      // question never brings up the warning.
      if (i == 0 && c.answers.size() > 1) {
        t.dev.Then([&] {
          EXPECT_EQ(RowText(t.p, 43).substr(0, 50),
                    "WARNING  ALL CHANGES WILL BE LOST !! SAVE (Y/N) : ")
              << ScreenDump(t.p);
        });
      }
    }
    ScriptKey(t.dev, "Space");  // the closing title
    // True means that the program may end, also when the changes were dropped; a failed save gives
    // false.
    EXPECT_TRUE(ShutDown(t.p)) << c.answers[0];
    EXPECT_TRUE(t.dev.ScriptDone()) << c.answers[0];
    const auto after = ReadFileBytes(t.dir / "VQMkx.dbs");
    if (c.saved) {
      // 300 bytes for three entries: the one that was only in memory has been written. The earlier
      // file lives on, byte for byte, as the backup.
      EXPECT_EQ(after.size(), 300u) << c.answers[0];
      EXPECT_EQ(ReadFileBytes(t.dir / "vqmkx.old"), before);
      EXPECT_FALSE(t.p.catalog.CatalogChanged);
    } else {
      EXPECT_EQ(after, before) << c.answers[0];
      EXPECT_FALSE(std::filesystem::exists(t.dir / "vqmkx.old"));
    }
  }
}

// The questions read the keyboard alone: a click (Enter, to the mouse-aware waits) is no "N".
TEST(ShutDown, AClickIsNoAnswerToTheExitQuestion) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  PrepareChange(t);
  // Comes before the check, so the question must still be standing after the click.
  t.dev.Click(1, 25);
  t.dev.Then([&] {
    EXPECT_EQ(RowText(t.p, 25).substr(0, 20), "Save files ? (Y/N) :") << ScreenDump(t.p);
  });
  ScriptKey(t.dev, "y");
  // The closing title may take the click the question left unread, or this key.
  ScriptKey(t.dev, "Space");
  t.LeaveScriptUnrun();
  EXPECT_TRUE(ShutDown(t.p));
  EXPECT_EQ(std::filesystem::file_size(t.dir / "VQMkx.dbs"), 300u);
}

TEST(ShutDown, NoQuestionWithoutAChangeAndTheStartModeComesBack) {
  // A start on 50 rows must end in the same 25-row mode as a start on 25.
  for (int rows : {25, 50}) {
    auto t = MakeTestProgram({.rows = rows, .mouse = true});
    OpenMainScreen(t);
    t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "PRESS ANY KEY TO EXIT ......").has_value()); });
    ScriptKey(t.dev, "n");  // taken by the closing title, not by a question
    EXPECT_TRUE(ShutDown(t.p));
    EXPECT_TRUE(t.dev.ScriptDone());
    EXPECT_FALSE(std::filesystem::exists(t.dir / "vqmkx.old"));
    EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
    EXPECT_EQ(t.m.video.rows, 25);
    EXPECT_EQ(platform::CurrentTextMode(t.m), platform::kMode80x25);
    EXPECT_FALSE(t.m.video.bright_background);
    EXPECT_TRUE(t.m.video.cursor_visible);
    EXPECT_EQ(platform::TextAttr(t.m), 0x0F);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(RowBytes(t.p, r), std::string(80, ' ')) << r;
  }
}

TEST(ShutDown, AFailedSaveGoesBackToTheMenuWithTheChanges) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  PrepareChange(t);
  const auto before = ReadFileBytes(t.dir / "VQMkx.dbs");
  // Called with the name of each file step; a nonzero result makes that step fail with this errno,
  // so here the writes fail and other steps go on.
  t.m.file_fault = [](std::string_view step) { return step.starts_with("write") ? EIO : 0; };
  t.dev.Type("y");
  ScriptKey(t.dev, "Enter");  // the box that tells why
  EXPECT_FALSE(ShutDown(t.p));
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_TRUE(t.p.catalog.CatalogChanged);
  EXPECT_EQ(t.p.catalog.EntryCount(), 3);
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
  // The failed save must not have touched the catalogue on disk.
  EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), before);

  // The main menu comes back (the first start's configure screen has been shown long ago);
  // now the user lets the changes go.
  t.m.file_fault = nullptr;
  // Were it still set, the main menu would open the configure screen first, and that would take
  // the keys meant for the menu and the questions.
  t.p.frame.ConfigMissing = false;
  t.dev.Type("x");
  // RunMainMenu takes only the "x"; the two refusals and the key for the closing title wait in the
  // script for ShutDown.
  for (const char* k : {"n", "n", "Space"}) ScriptKey(t.dev, k);
  RunMainMenu(t.p);
  EXPECT_TRUE(ShutDown(t.p));
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), before);
}

TEST(MainSequence, RunsFromTitleToExitAndLeavesTheFiles) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  t.dev.Then([&] { EXPECT_TRUE(FindText(t.p, "PRESS ANY KEY TO BEGIN......").has_value()); });
  ScriptKey(t.dev, "Enter");
  // A start without dks.cfg opens the configure screen over the main screen, once.
  t.dev.Then([&] {
    EXPECT_TRUE(FindText(t.p, "  KATALOX by BRELLIN ").has_value()) << ScreenDump(t.p);
    EXPECT_TRUE(FindText(t.p, "DEFAULT DRIVE : A").has_value()) << ScreenDump(t.p);
  });
  ScriptKey(t.dev, "Esc");
  t.dev.Then([&] {
    EXPECT_FALSE(FindText(t.p, "DEFAULT DRIVE : A").has_value()) << ScreenDump(t.p);
    EXPECT_FALSE(t.p.frame.ConfigMissing);
  });
  t.dev.Type("x");
  // For the closing title: nothing was changed, so no save question comes between.
  ScriptKey(t.dev, "Enter");
  EXPECT_EQ(RunKatalox(t.p, {}), 0);
  EXPECT_TRUE(t.dev.ScriptDone());
  // A run without entries still leaves a catalogue file, of length zero, and the settings file is
  // there although the configure screen was left with Esc.
  EXPECT_EQ(std::filesystem::file_size(t.dir / "VQMkx.dbs"), 0u);
  EXPECT_TRUE(std::filesystem::exists(t.dir / "dks.cfg"));
  EXPECT_EQ(t.p.frame.MenuHotColor, 15);
  EXPECT_EQ(t.p.frame.MenuTextColor, 7);
}

TEST(MainSequence, TheStartRemovesATemporaryThatAKilledSaveLeft) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  const auto leftover = t.dir / (".VQMkx.dbs.tmp" + std::to_string(GonePid()) + "-0");
  std::ofstream(leftover) << std::string(1000, 'x');
  ScriptKey(t.dev, "Enter");
  // Runs once the opening title has been left and before the exit, so it is the start that must
  // have removed the file.
  t.dev.Then([&] { EXPECT_FALSE(std::filesystem::exists(leftover)); });
  ScriptKey(t.dev, "Esc");
  t.dev.Type("x");
  ScriptKey(t.dev, "Enter");
  EXPECT_EQ(RunKatalox(t.p, {}), 0);
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(t.dir))
    names.insert(e.path().filename().string());
  // The exact set also catches a temporary that this run itself might leave.
  EXPECT_EQ(names, (std::set<std::string>{"VQMkx.dbs", "dks.cfg"}));
}

TEST(MainSequence, ADataFileErrorStopsWithStatusTwo) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  std::filesystem::create_directory(t.dir / "VQMkx.dbs");  // cannot be opened as a file
  // One key for the opening title is enough, as the error comes before another screen waits for
  // input.
  ScriptKey(t.dev, "Enter");
  try {
    RunKatalox(t.p, {});
    // The stop arrives as an exception and not as a return value, so getting here is the failure.
    ADD_FAILURE() << "the program ran on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 2);
  }
  EXPECT_TRUE(std::filesystem::is_directory(t.dir / "VQMkx.dbs"));
}

}  // namespace
}  // namespace katalox::testing
