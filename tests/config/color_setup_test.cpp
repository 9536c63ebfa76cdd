// The colour set-up, opened from the configure screen's colours line on the headless machine.

#include "config/color_setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalog/catalog_ops.h"
#include "config/configure_screen.h"
#include "config/settings_file.h"
#include "frame/main_menu.h"
#include "frame/program_run.h"
#include "scanner/scan_session.h"
#include "support/files.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {
namespace {

// The first column inside the frame, whose left edge stands in column 15.
constexpr int kSampleColumn = 16;

// A start in an empty directory, the configure screen, and its colours line stepped; the
// script given by the caller runs in the colour set-up, and Escape leaves the configure screen.
void RunColorsFromConfigure(TestProgram& t, const std::function<void()>& script,
                            const std::function<void(Program&)>& before = {}) {
  StartUp(t.p, {});
  DrawMainScreen(t.p);
  // Runs after StartUp, which loads the settings, so the values a case sets here are the ones the
  // colour set-up opens with.
  if (before) before(t.p);
  for (const char* k : {"Down", "Down", "Down", "Down", "Right"}) t.dev.Key(k);
  // This only queues keys and checks behind those above; they are played when RunConfigureScreen
  // asks for input, so the order of the calls here is the order of the run.
  script();
  t.dev.Key("Esc");
  RunConfigureScreen(t.p.ui, t.p.settings, t.p.catalog);
}

std::string Line(const std::string& bytes, int number) {
  std::size_t at = 0;
  for (int i = 1; i < number; ++i) at = bytes.find("\r\n", at) + 2;
  return bytes.substr(at, bytes.find("\r\n", at) - at);
}

TEST(ColorSetup, BoxSamplesAndHints) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  RunColorsFromConfigure(t, [&] {
    // A step given to Then runs when the script reaches it, so it sees the screen as the keys
    // queued before it have left it.
    t.dev.Then([&] {
      EXPECT_EQ(CharAt(t.p, 15, 5), 0xC9) << ScreenDump(t.p);
      EXPECT_EQ(AttrAt(t.p, 15, 5), 0x0E);
      EXPECT_EQ(CharAt(t.p, 65, 23), 0xBC);
      const struct {
        int row;
        const char* text;
        std::uint8_t attr;
      } rows[] = {
          {6, "1: EDIT NORMAL             ", 14},
          {7, "2: EDIT HIGHLIGHT TAGGED   ", 64},
          {8, "3: EDIT HIGHLIGHTED        ", 112},
          {9, "4: EDIT TAGGED             ", 32},
          {10, "5: EDIT STATUS             ", 48},
          {12, "6: FILES NORMAL COLOR      ", 14},
          {13, "7: FILES HIGHLIGHT COLOR   ", 2},
          {14, "8: FILES TAGGED COLOR      ", 64},
          {18, "PRESS THE NUMBER OF THE LINE TO INCREASE COLOR.", 0x0E},
          {19, "PRESS THE NUMBER + SHIFT TO DECREASE COLOR.", 0x0E},
          {20, "PRESS ESCAPE WHEN DONE.", 0x0E},
      };
      for (const auto& r : rows) {
        const int length = static_cast<int>(std::string(r.text).size());
        EXPECT_EQ(TextAt(t.p, kSampleColumn, r.row, length), r.text) << r.row;
        EXPECT_EQ(AttrAt(t.p, kSampleColumn, r.row), r.attr) << r.row;
        // The last cell is checked as well as the first: the colour must cover the blanks that pad
        // the text, not just its letters.
        EXPECT_EQ(AttrAt(t.p, kSampleColumn + length - 1, r.row), r.attr) << r.row;
      }
      EXPECT_EQ(TextAt(t.p, kSampleColumn, 21, 32), std::string(32, ' '));  // not yet asked
    });
    // The first Escape ends the editing and brings up the closing question; the second one answers
    // it. The helper's own Escape then leaves the configure screen.
    t.dev.Key("Esc");
    t.dev.Then([&] {
      EXPECT_EQ(TextAt(t.p, kSampleColumn, 21, 32), " S TO SAVE       | R TO RESTORE ");
      EXPECT_EQ(TextAt(t.p, kSampleColumn, 22, 32), " ESCAPE TO ABORT | D for DEFAULT");
      EXPECT_EQ(AttrAt(t.p, kSampleColumn, 22), 0x0F);
    });
    t.dev.Key("Esc");
  });
  EXPECT_TRUE(t.dev.ScriptDone());
  // The boxes of the set-up and of the configure screen are closed again; the one left is the menu
  // bar.
  EXPECT_EQ(t.p.ui.boxes.BoxDepth, 1);
}

// One run through the set-up: colours adjusted beforehand, keys pressed, one sample checked on the
// screen, the question answered, then the settings and the file compared. In keys and answer a
// single character is typed, and a longer text names a key.
struct ColorCase {
  const char* what;
  std::function<void(Program&)> before;  // after the start, before the screens open
  std::vector<std::string> keys;         // in the editing; Escape follows
  int sample_row;                        // a sample line checked before Escape
  std::uint8_t sample_attr;
  std::string answer;  // to the closing question
  ColorScheme expected;
  bool written;  // dks.cfg rewritten with the expected scheme
};

// Starts from the default scheme and changes the listed members through member pointers, so a case
// names just what differs. With EditNormal and 17 it gives the defaults, but 17 in place of 14.
ColorScheme Scheme(
    std::initializer_list<std::pair<std::uint8_t ColorScheme::*, std::uint8_t>> changes) {
  ColorScheme c;
  for (const auto& [member, value] : changes) c.*member = value;
  return c;
}

TEST(ColorSetup, EditingAndTheClosingQuestion) {
  const ColorScheme defaults;
  const auto zero_normal = [](Program& p) { p.settings.Colors.EditNormal = 0; };
  // Three colours are off before any key is pressed. Undoing the edits alone would leave
  // EditNormal at 1, so this case tells D, which sets the defaults, from R, which goes back to the
  // colours at opening.
  const auto scrambled = [](Program& p) {
    p.settings.Colors = Scheme({{&ColorScheme::EditNormal, 1},
                                {&ColorScheme::FilesTagged, 9},
                                {&ColorScheme::FilesHighlight, 200}});
  };
  // The values follow from the defaults, one step a key: 14 and three times 1 give 17, and 64 less
  // one for @ gives 63. A colour is one byte and wraps both ways, 0 down to 255 and 255 up to 0.
  const ColorCase cases[] = {
      {"1 three times, saved",
       [](Program&) {},
       {"1", "1", "1"},
       6,
       17,
       "S",
       Scheme({{&ColorScheme::EditNormal, 17}}),
       true},
      {"lower-case s saves",
       [](Program&) {},
       {"8"},
       14,
       65,
       "s",
       Scheme({{&ColorScheme::FilesTagged, 65}}),
       true},
      {"! on 0", zero_normal, {"!"}, 6, 255, "S", Scheme({{&ColorScheme::EditNormal, 255}}), true},
      {"255 wraps to 0",
       [](Program& p) { p.settings.Colors.FilesHighlight = 255; },
       {"7"},
       13,
       0,
       "S",
       Scheme({{&ColorScheme::FilesHighlight, 0}}),
       true},
      {"F6 is @",
       [](Program&) {},
       {"F6"},
       7,
       63,
       "S",
       Scheme({{&ColorScheme::EditHighlightTagged, 63}}),
       true},
      {"every shifted digit",
       [](Program&) {},
       {"@", "#", "$", "%", "^", "&", "*"},
       8,
       111,
       "S",
       Scheme({{&ColorScheme::EditHighlightTagged, 63},
               {&ColorScheme::EditHighlighted, 111},
               {&ColorScheme::EditTagged, 31},
               {&ColorScheme::EditStatus, 47},
               {&ColorScheme::FilesNormal, 13},
               {&ColorScheme::FilesHighlight, 1},
               {&ColorScheme::FilesTagged, 63}}),
       true},
      {"other keys only redraw or pass",
       [](Program&) {},
       {"9", "0", "(", ")", "A", "Up", "F1"},
       6,
       14,
       "S",
       defaults,
       true},
      {"R restores", [](Program&) {}, {"2", "2"}, 7, 66, "R", defaults, false},
      {"Escape aborts", [](Program&) {}, {"3"}, 8, 113, "Esc", defaults, false},
      {"another letter", [](Program&) {}, {"4"}, 9, 33, "Q", defaults, false},
      {"D sets all defaults", scrambled, {"5", "6"}, 12, 15, "D", defaults, true},
  };
  for (const ColorCase& c : cases) {
    auto t = MakeTestProgram({.rows = 25, .mouse = false});
    RunColorsFromConfigure(
        t,
        [&] {
          for (const std::string& k : c.keys) {
            if (k.size() == 1) {
              t.dev.Type(k);
            } else {
              t.dev.Key(k);
            }
          }
          t.dev.Then([&] {
            EXPECT_EQ(AttrAt(t.p, kSampleColumn, c.sample_row), c.sample_attr)
                << c.what << ScreenDump(t.p, true);
          });
          t.dev.Key("Esc");
          // The start has already written a dks.cfg. With it removed between the editing and the
          // answer, a file found at the end can only come from the answer.
          t.dev.Then([&] { std::filesystem::remove(t.dir / "dks.cfg"); });
          if (c.answer.size() == 1) {
            t.dev.Type(c.answer);
          } else {
            t.dev.Key(c.answer);
          }
        },
        c.before);
    EXPECT_TRUE(t.dev.ScriptDone()) << c.what;
    // Keys without a meaning here, such as 9 or F1, pass in silence, unlike on the configure
    // screen, where they beep.
    EXPECT_EQ(t.dev.bells(), 0) << c.what;
    const ColorScheme& got = t.p.settings.Colors;
    EXPECT_TRUE(got == c.expected) << c.what;
    EXPECT_EQ(std::filesystem::exists(t.dir / "dks.cfg"), c.written) << c.what;
    if (c.written) {
      // The settings were compared with the expected scheme just above, so a file equal to their
      // text holds that scheme too.
      EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), SettingsFileText(t.p.settings)) << c.what;
    }
  }
}

// "1" three times and "S": line 19 of dks.cfg, EditNormal, holds 17.
TEST(ColorSetup, SavedColourStandsOnItsLineOfTheFile) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  RunColorsFromConfigure(t, [&] {
    t.dev.Type("111");
    t.dev.Key("Esc");
    t.dev.Type("S");
  });
  EXPECT_EQ(Line(ReadFileBytes(t.dir / "dks.cfg"), 19), "17");
}

// The pointer is held over the samples; a release on a sample row steps it, left up and
// right down; row 11 does nothing, row 15 redraws; the configure screen's ranges come back.
TEST(ColorSetup, Clicks) {
  auto t = MakeTestProgram({.rows = 25, .mouse = true});
  RunColorsFromConfigure(t, [&] {
    t.dev.Then([&] {
      // The driver counts in pixels from 0, eight to a cell: x from 122 to 328 is columns 16 to
      // 42, the width of the 27-character samples, and y from 40 to 112 is rows 6 to 15.
      EXPECT_EQ(t.m.mouse.min_x, 122);
      EXPECT_EQ(t.m.mouse.max_x, 328);
      EXPECT_EQ(t.m.mouse.min_y, 40);
      EXPECT_EQ(t.m.mouse.max_y, 112);
      EXPECT_EQ(t.m.mouse.show_counter, 0);  // the pointer shows
    });
    // Two left clicks and one right click on FilesNormal: 14, 15, 16 and back to 15. The column
    // within the sample makes no difference.
    t.dev.Click(20, 12);
    t.dev.Click(30, 12);
    t.dev.RightClick(20, 12);
    t.dev.Then([&] { EXPECT_EQ(AttrAt(t.p, kSampleColumn, 12), 15) << ScreenDump(t.p, true); });
    t.dev.Click(20, 11);
    t.dev.RightClick(20, 11);
    t.dev.Click(20, 15);
    t.dev.RightClick(20, 6);
    t.dev.Click(70, 2);  // beyond the range, where the pointer is held at row 6: nothing
    t.dev.Then([&] {
      EXPECT_EQ(AttrAt(t.p, kSampleColumn, 6), 13);
      EXPECT_EQ(AttrAt(t.p, kSampleColumn, 12), 15);
      // Row 11, the gap between the two groups, still looks like the empty row 16 after both
      // clicks on it.
      EXPECT_EQ(AttrAt(t.p, kSampleColumn, 11), AttrAt(t.p, kSampleColumn, 16));
    });
    // Left held, right pressed: Escape, then "S".
    t.dev.Press(20, 13, MouseButton::Left);
    t.dev.Press(20, 13, MouseButton::Right);
    t.dev.Release(20, 13, MouseButton::Right);
    t.dev.Release(20, 13, MouseButton::Left);
    t.dev.Then(
        [&] { EXPECT_EQ(TextAt(t.p, kSampleColumn, 21, 10), " S TO SAVE") << ScreenDump(t.p); });
    t.dev.Type("S");
    t.dev.Then([&] {
      // The configure screen holds the pointer in column 50, x 392, and on rows 5 to 11, its seven
      // lines.
      EXPECT_EQ(t.m.mouse.min_x, 392);
      EXPECT_EQ(t.m.mouse.max_x, 392);
      EXPECT_EQ(t.m.mouse.min_y, 32);
      EXPECT_EQ(t.m.mouse.max_y, 80);
      EXPECT_EQ(t.m.mouse.show_counter, 0);  // and shows again on the configure screen
    });
  });
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_EQ(t.p.settings.Colors.FilesNormal, 15);
  EXPECT_EQ(t.p.settings.Colors.EditNormal, 13);
  // The two buttons pressed together on row 13 counted as Escape alone; neither release stepped
  // the colour of that row.
  EXPECT_EQ(t.p.settings.Colors.FilesHighlight, 2);
  EXPECT_EQ(Line(ReadFileBytes(t.dir / "dks.cfg"), 20), "15");
}

// A right click at the closing question is Escape; a left click is Enter: neither saves.
TEST(ColorSetup, ClicksAtTheClosingQuestionChangeNothing) {
  for (const bool right : {false, true}) {
    auto t = MakeTestProgram({.rows = 25, .mouse = true});
    RunColorsFromConfigure(t, [&] {
      t.dev.Type("1");
      t.dev.Key("Esc");
      if (right) {
        t.dev.RightClick(20, 6);
      } else {
        t.dev.Click(20, 6);
      }
    });
    EXPECT_TRUE(t.dev.ScriptDone()) << right;
    // The 1 had raised it to 15; leaving the question without S puts back the 14 from the opening.
    EXPECT_EQ(t.p.settings.Colors.EditNormal, 14) << right;
  }
}

TEST(ColorSetup, AFailedSaveKeepsTheNewColoursForTheRunAndTheOldFile) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  std::string before;
  RunColorsFromConfigure(t, [&] {
    t.dev.Then([&] {
      // Read and armed only once the set-up is open: the start writes dks.cfg itself, and that
      // write has to succeed to give the old file compared at the end.
      before = ReadFileBytes(t.dir / "dks.cfg");
      t.m.file_fault = [](std::string_view s) { return s.starts_with("write dks.cfg") ? EIO : 0; };
    });
    t.dev.Type("1");
    t.dev.Key("Esc");
    t.dev.Type("S");
    t.dev.Then([&] {
      EXPECT_TRUE(FindText(t.p, "THE SETTINGS WERE NOT SAVED.").has_value()) << ScreenDump(t.p);
      EXPECT_TRUE(FindText(t.p, "Input/output error").has_value()) << ScreenDump(t.p);
    });
    // Enter closes the message, so that the helper's Escape reaches the configure screen.
    t.dev.Key("Enter");
  });
  EXPECT_TRUE(t.dev.ScriptDone());
  // Unlike an abort, a failed save does not take the colours back: 14 and one step stay 15 in
  // memory while the file keeps its old bytes.
  EXPECT_EQ(t.p.settings.Colors.EditNormal, 15);
  EXPECT_EQ(ReadFileBytes(t.dir / "dks.cfg"), before);
}

// From the main menu: the colours changed and saved, then the scan list draws with them.
TEST(ColorSetup, TheScanListTakesTheNewColoursAtItsNextDrawing) {
  ScanSession s({.rows = 25, .mouse = false});
  s.MapFiles(3);
  StartUp(s.t.p, {});
  DrawMainScreen(s.t.p);
  s.t.dev.Type("c");
  for (const char* k : {"Down", "Down", "Down", "Down", "Right"}) s.t.dev.Key(k);
  // Five steps up from 2 give 7, which is light grey on black.
  s.t.dev.Type("77777");  // FilesHighlight: green on black to light grey on black
  s.t.dev.Key("Esc");
  s.t.dev.Type("S");
  s.t.dev.Key("Esc");
  // One call carries out one menu command: it takes the c and returns when the configure screen is
  // left. The scan list needs the second call below.
  MainMenuStep(s.t.p);
  // Stops the test here if the colour did not change, since the check in the list would then tell
  // nothing about drawing.
  ASSERT_EQ(s.t.p.settings.Colors.FilesHighlight, Attr(kLightGray, kBlack));
  s.t.dev.Type("a");
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then(
      [&] { EXPECT_EQ(AttrAt(s.t.p, 19, s.ListTop()), Attr(kLightGray, kBlack)) << s.Dump(); });
  s.t.dev.Key("Esc");
  MainMenuStep(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
}

// The browse list behind Edit draws with the colours just saved, too.
TEST(ColorSetup, TheBrowseListTakesTheNewColoursAtItsNextDrawing) {
  auto t = MakeTestProgram({.rows = 25, .mouse = false});
  StartUp(t.p, {});
  // The entries are added after StartUp, which loads the catalogue from the still empty directory.
  for (const char* name : {"ONE", "TWO", "THREE"}) {
    CatalogEntry e;
    e.DiskNumber = 1;
    e.Listing = std::string(name) + std::string(35, ' ');
    ASSERT_TRUE(AppendEntry(t.p.catalog, e));
  }
  DrawMainScreen(t.p);
  t.dev.Type("c");
  for (const char* k : {"Down", "Down", "Down", "Down", "Right"}) t.dev.Key(k);
  // The digits are three separate keys, not a number: 1 twice takes EditNormal from 14 to 16, and
  // 3 once takes EditHighlighted from 112 to 113.
  t.dev.Type("113");  // EditNormal 16, EditHighlighted 113
  t.dev.Key("Esc");
  t.dev.Type("S");
  t.dev.Key("Esc");
  MainMenuStep(t.p);
  t.dev.Type("e");
  t.dev.Then([&] {
    EXPECT_EQ(AttrAt(t.p, 12, 5), 113) << ScreenDump(t.p, true);  // the cursor line
    // The line below the cursor has the normal colour, so both saved colours are seen in one
    // drawing.
    EXPECT_EQ(AttrAt(t.p, 12, 6), 16);
  });
  t.dev.Key("Esc");
  MainMenuStep(t.p);
  EXPECT_TRUE(t.dev.ScriptDone());
}

}  // namespace
}  // namespace katalox::testing
