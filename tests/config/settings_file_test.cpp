/*
 * Checks the text format of the settings without touching a disk: SettingsFileText turns Settings
 * into text, and ReadSettingsFile reads text into Settings that already hold values. The tests
 * begin with StartUp or a plain Settings, build input from CustomLines with Join or JoinMixed, and
 * look at which fields changed. What the text does not supply must keep its earlier value, and a
 * bad number must end in a ProgramExit that names the line.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/start_up_settings.h"
#include "platform/program_exit.h"

namespace katalox {
namespace {

const char kDefaultFile[] =
    "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
    "N\r\nN\r\nN\r\nF\r\n64\r\n112\r\n32\r\n48\r\n14\r\n14\r\n2\r\n64\r\n"
    "27,83,0\r\n27,84\r\n27,49\r\n27,48\r\n5\r\n";

// The values in force before the file is read (what SetStartUpSettings leaves).
Settings StartUp() {
  // The # signs in the codes below let a test tell a value that was never read from one taken out
  // of a file.
  Settings s;
  s.Colors.FilesNormal = 0x0E;
  s.Colors.FilesHighlight = 0x02;
  s.Colors.FilesTagged = 0x40;
  SetDefaultColors(s);
  s.StartPath = ":\\";
  s.FileMask = "*.*";
  s.CondensedCode = "#27,#66,#3";
  s.NormalCode = "#27,#64";
  s.SubscriptOnCode = "#27,#83,#0";
  s.SubscriptOffCode = "#27,#84";
  s.Spacing772Code = "#27,#49";
  s.Spacing18Code = "#27,#48";
  return s;
}

// A file whose every line differs from the start-up values.
std::vector<std::string> CustomLines() {
  // Entry i is line i + 1 of the file. The eight colours are numbered 1 to 8, so two swapped
  // fields would be noticed.
  return {"any signature",
          "C",
          ":\\GAMES\\",
          "*.EXE",
          "63",
          "1",
          "7",
          "-3",
          "27,15",
          "27,18",
          "Y",
          "Y",
          "Y",
          "D",
          "1",
          "2",
          "3",
          "4",
          "5",
          "6",
          "7",
          "8",
          "S1",
          "S2",
          "S3",
          "S4",
          "9"};
}

// Takes the first count lines, which must not exceed the size of the list, and ends each one, the
// last included.
std::string Join(const std::vector<std::string>& lines, std::size_t count,
                 const char* end = "\r\n") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i] + end;
  return text;
}

// The lines ended in turn by CR, LF and CR LF.
std::string JoinMixed(const std::vector<std::string>& lines) {
  const char* ends[] = {"\r", "\n", "\r\n"};
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + ends[i % 3];
  return text;
}

TEST(SettingsFileText, TheDefaultFileByteForByte) {
  Settings s = StartUp();
  // Has to replace the codes from StartUp as well, because the expected text has no # signs.
  SetDefaultSettings(s);
  EXPECT_EQ(SettingsFileText(s), kDefaultFile);
  // A Settings of its own already holds the defaults, texts included.
  EXPECT_EQ(SettingsFileText(Settings{}), kDefaultFile);
  EXPECT_EQ(Settings{}.StartPath.str(), ":\\");
  EXPECT_EQ(Settings{}.FileMask.str(), "*.*");
}

TEST(SettingsFileText, LinesThreeToSixAreAlwaysTheConstants) {
  Settings s = StartUp();
  ReadSettingsFile(s, Join(CustomLines(), 27));
  EXPECT_EQ(s.StartPath.str(), ":\\GAMES\\");
  EXPECT_EQ(s.AttributeMask, 63);
  EXPECT_EQ(SettingsFileText(s),
            "katalox by brellin\r\nC\r\n:\\\r\n*.*\r\n47\r\n2\r\n7\r\n-3\r\n27,15\r\n27,18\r\n"
            "Y\r\nY\r\nY\r\nD\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n"
            "S1\r\nS2\r\nS3\r\nS4\r\n9\r\n");
}

// Lines 1-14 always; each optional group whole or not at all; the rest keeps its value.
TEST(ReadSettingsFile, ReadsTheGroupsThatAreThere) {
  const Settings before = StartUp();
  const std::vector<std::string> lines = CustomLines();
  const struct {
    const char* what;
    std::string text;
    // Tell which optional groups the case must deliver; the expected values below are chosen by
    // them.
    bool editor, files, printer;
  } cases[] = {
      {"14 lines", Join(lines, 14), false, false, false},
      {"19 lines", Join(lines, 19), true, false, false},
      {"22 lines", Join(lines, 22), true, true, false},
      {"27 lines", Join(lines, 27), true, true, true},
      {"LF line ends", Join(lines, 27, "\n"), true, true, true},
      // A lone CR ends a line too: such a file was read as one line, then saved over.
      {"CR line ends", Join(lines, 27, "\r"), true, true, true},
      {"CR line ends, 19 lines", Join(lines, 19, "\r"), true, false, false},
      {"mixed line ends", JoinMixed(lines), true, true, true},
      {"no line end at the end", Join(lines, 26) + "9", true, true, true},
      {"Ctrl+Z after line 14", Join(lines, 14) + "\x1a" + Join(lines, 27).substr(0, 40), false,
       false, false},
      {"Ctrl+Z after line 19", Join(lines, 19) + "\x1a\r\n", true, false, false},
      {"blank lines after line 14", Join(lines, 14) + "\r\n \r\n", false, false, false},
      {"a group cut short", Join(lines, 17), false, false, false},
      {"a later group cut short", Join(lines, 24), true, true, false},
  };
  for (const auto& c : cases) {
    Settings s = before;
    ReadSettingsFile(s, c.text);
    EXPECT_EQ(s.ActiveDrive, 'C') << c.what;
    EXPECT_EQ(s.FileMask.str(), "*.EXE") << c.what;
    EXPECT_EQ(s.PrintSelection, 1) << c.what;
    EXPECT_EQ(s.ReservedA, 7) << c.what;
    EXPECT_EQ(s.ReservedB, -3) << c.what;
    EXPECT_EQ(s.NormalCode.str(), "27,18") << c.what;
    EXPECT_EQ(s.SortOrder, 'D') << c.what;
    EXPECT_EQ(s.Colors.EditHighlightTagged, c.editor ? 1 : 64) << c.what;
    EXPECT_EQ(s.Colors.EditNormal, c.editor ? 5 : 14) << c.what;
    EXPECT_EQ(s.Colors.FilesNormal, c.files ? 6 : 0x0E) << c.what;
    EXPECT_EQ(s.Colors.FilesTagged, c.files ? 8 : 0x40) << c.what;
    // With 24 lines S1 and S2 are present but the group needs five lines, so the start-up code
    // stays.
    EXPECT_EQ(s.SubscriptOnCode.str(), c.printer ? "S1" : "#27,#83,#0") << c.what;
    EXPECT_EQ(s.Spacing18Code.str(), c.printer ? "S4" : "#27,#48") << c.what;
    EXPECT_EQ(s.LabelGap, c.printer ? 9 : 5) << c.what;
  }
}

TEST(ReadSettingsFile, CutsTextsAndKeepsTheLowBitsOfColours) {
  std::vector<std::string> lines = CustomLines();
  lines[0] = std::string(300, '!');
  // The field holds 15 characters, so the text is cut after the fifth comma.
  lines[8] = "27,15,27,15,27,15,27";  // 20 characters
  lines[13] = "Dx";
  // Only the low eight bits are kept: 300 - 256 = 44, and -1 becomes 255.
  lines[14] = "300";
  lines[15] = "-1";
  // Blanks before the number are skipped and a blank ends it, so the words behind it do no harm;
  // "47x" has no such blank and is refused in the next test.
  lines[16] = "  33  trailing words";
  // A plus sign is accepted, and 262 - 256 leaves 6.
  lines[26] = "+262";
  Settings s = StartUp();
  ReadSettingsFile(s, Join(lines, 27));
  EXPECT_EQ(s.CondensedCode.str(), "27,15,27,15,27,");
  EXPECT_EQ(s.SortOrder, 'D');
  EXPECT_EQ(s.Colors.EditHighlightTagged, 44);
  EXPECT_EQ(s.Colors.EditHighlighted, 255);
  EXPECT_EQ(s.Colors.EditTagged, 33);
  EXPECT_EQ(s.LabelGap, 6);

  // A file that ends early leaves the later lines as they were.
  Settings short_file = StartUp();
  // Two lines are enough to set the drive; running out of text in the fixed part is no error.
  ReadSettingsFile(short_file, "sig\r\nB\r\n");
  EXPECT_EQ(short_file.ActiveDrive, 'B');
  EXPECT_EQ(short_file.StartPath.str(), ":\\");
  EXPECT_EQ(short_file.CondensedCode.str(), "#27,#66,#3");
}

TEST(ReadSettingsFile, ANumberLineThatIsNoNumberStopsWithFileAndLine) {
  const struct {
    // Counted from 1 as in the message, hence the - 1 where the line is replaced.
    std::size_t line;
    std::string text;
    std::string message;
  } cases[] = {
      {5, "abc", "dks.cfg: line 5: not a decimal number: \"abc\""},
      {7, "", "dks.cfg: line 7: a number was expected, the line is empty"},
      {8, "47x", "dks.cfg: line 8: not a decimal number: \"47x\""},
      {6, "-", "dks.cfg: line 6: not a decimal number: \"-\""},
      {15, "99999", "dks.cfg: line 15: number out of range: \"99999\""},
      {27, "\x1b[2J", "dks.cfg: line 27: not a decimal number: \"?[2J\""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = CustomLines();
    lines[c.line - 1] = c.text;
    Settings s = StartUp();
    try {
      ReadSettingsFile(s, Join(lines, 27));
      // Reached only when the bad line was accepted without a ProgramExit.
      ADD_FAILURE() << "accepted line " << c.line << ": " << c.text;
    } catch (const platform::ProgramExit& e) {
      EXPECT_NE(e.status, 0);
      EXPECT_EQ(e.message, c.message);
    }
  }
}

}  // namespace
}  // namespace katalox
