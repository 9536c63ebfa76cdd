// The real katalox in a real terminal: a private tmux server, 80x25, from the title screen
// to the shell prompt again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame_session.h"
#include "support/tmux_shell.h"

namespace fs = std::filesystem;

namespace {

using katalox::testing::Quote;
using katalox::testing::Shell;

int CountLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(TerminalRun, FromTitleScreenToShellLeavesCatalogueAndSettings) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-tmux-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    katalox::testing::TmuxShell tmux("frame", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("KATALOX by BRELLIN")) << tmux.Screen();
    // The first start's configure screen, left as it is.
    ASSERT_TRUE(tmux.WaitFor("DEFAULT DRIVE : A")) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("DEFAULT DRIVE")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("FILES = 0      ACTIVE DRIVE = A"), std::string::npos);
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
    // The shell has the terminal back: what it is told to echo shows, nothing of katalox.
    tmux.Keys(Quote("echo back-$((6*7))") + " Enter");
    EXPECT_TRUE(tmux.WaitFor("back-42")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("KATALOX"), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(dir / "VQMkx.dbs"));
  EXPECT_EQ(fs::file_size(dir / "VQMkx.dbs"), 0u);
  EXPECT_EQ(CountLines(dir / "dks.cfg"), 27);
  fs::remove_all(dir);
}

// A catalogue that cannot be read stops the start: the message is left on the shell's screen,
// the status is 2, and the file stays as it was.
TEST(TerminalRun, ACatalogueThatCannotBeReadStopsWithStatusTwo) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-stop-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "VQMkx.dbs");
  {
    katalox::testing::TmuxShell tmux("stop", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=2")) << tmux.Screen();
    const std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("DATAFILE ERROR.......\nPROGRAM HALTED......."), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("KATALOX"), std::string::npos) << screen;
  }
  EXPECT_TRUE(fs::is_directory(dir / "VQMkx.dbs"));
  fs::remove_all(dir);
}

// "/e" in a 25-row terminal: the notice says the layout's 43 rows, and once the terminal has
// them the main screen is there, its status line on row 43.
TEST(TerminalRun, AForcedTallLayoutAsksForItsRowsUntilTheTerminalHasThem) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-tall-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Settings of an earlier run, so that no configure screen opens.
  std::ofstream(dir / "dks.cfg", std::ios::binary)
      << "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
         "N\r\nN\r\nN\r\nF\r\n";
  {
    katalox::testing::TmuxShell tmux("tall", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox /e; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("katalox needs 80 x 43\nthis terminal: 80 x 25")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("KATALOX"), std::string::npos) << tmux.Screen();
    tmux.Resize(80, 43);
    ASSERT_TRUE(tmux.WaitFor("KATALOX by BRELLIN")) << tmux.Screen();
    const std::vector<std::string> rows = katalox::testing::SplitLines(tmux.Screen());
    ASSERT_GE(rows.size(), 43u);
    EXPECT_EQ(rows[42].substr(0, 9), "FILES = 0") << tmux.Screen();
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  fs::remove_all(dir);
}

// tmux send-keys arguments for an SGR mouse report: button 0 left, 2 right; col, row from 1.
std::string MouseReport(int button, int col, int row, bool press) {
  std::string text = "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
                     std::to_string(row) + (press ? "M" : "m");
  std::string keys = "-H";
  for (const unsigned char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", c);
    keys += hex;
  }
  return keys;
}

// With the mouse: Help clicked, closed with the right button, clicked again at the very same
// cell: it opens again, though the driver was reset and centred in between.
TEST(TerminalRun, AClickAtTheCellOfTheLastReportActsThere) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-click-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "dks.cfg", std::ios::binary)
      << "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
         "N\r\nN\r\nN\r\nF\r\n";
  {
    katalox::testing::TmuxShell tmux("click", dir);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox /m; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("MOUSE ON")) << tmux.Screen();
    for (int round = 0; round < 2; ++round) {
      tmux.Keys(MouseReport(0, 43, 2, true));
      tmux.Keys(MouseReport(0, 43, 2, false));
      ASSERT_TRUE(tmux.WaitFor("HELP")) << round << "\n" << tmux.Screen();
      tmux.Keys(MouseReport(2, 43, 2, true));
      tmux.Keys(MouseReport(2, 43, 2, false));
      bool closed = false;
      for (int i = 0; i < 200 && !closed; ++i) {
        closed = tmux.Screen().find("HELP") == std::string::npos;
        if (!closed) usleep(20000);
      }
      ASSERT_TRUE(closed) << round << "\n" << tmux.Screen();
    }
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  fs::remove_all(dir);
}

// The real program in a terminal larger than its 80 x 25 screen: clicks beside the browse
// list, and beside the scan list beyond the screen's right and bottom edges, do nothing,
// though the pointer is held at the edge of its range; a click beside a row in the list's
// column opens that row's change form, and a right click beyond the screen is Escape all the
// same.  On the configure screen a right click on the background leaves the sort order alone.
TEST(TerminalRun, ClicksOutsideAScreensPointerRangeDoNothing) {
  if (!katalox::testing::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = fs::temp_directory_path() / ("kx-frame-range-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "dks.cfg", std::ios::binary)
      << "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\n47\r\n2\r\n15\r\n0\r\n27,66,3\r\n27,64\r\n"
         "N\r\nN\r\nN\r\nF\r\n";
  katalox::testing::WriteCatalogue(
      dir, {katalox::testing::MakeEntry(1, "ALPHA"), katalox::testing::MakeEntry(2, "BRAVO"),
            katalox::testing::MakeEntry(3, "CHARLIE")});
  fs::create_directories(dir / "disk");
  std::ofstream(dir / "disk" / "NOTES.TXT") << "notes";
  std::ofstream(dir / "devices.cfg") << "A: = disk\n";
  const auto click = [](katalox::testing::TmuxShell& tmux, int button, int col, int row) {
    tmux.Keys(MouseReport(button, col, row, true));
    tmux.Keys(MouseReport(button, col, row, false));
  };
  {
    katalox::testing::TmuxShell tmux("range", dir);
    tmux.Resize(100, 30);
    ASSERT_TRUE(tmux.WaitFor("$"));
    tmux.Keys(Quote("TERM=xterm-256color " + std::string(KX_BINARY_DIR) +
                    "/katalox /m; echo \"status=$?\"") +
              " Enter");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO BEGIN......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("MOUSE ON")) << tmux.Screen();
    tmux.Keys("e");
    ASSERT_TRUE(tmux.WaitFor("NUM  FILE")) << tmux.Screen();
    click(tmux, 0, 5, 6);   // left of the list box, on BRAVO's row
    click(tmux, 0, 90, 6);  // right of the screen
    click(tmux, 0, 11, 7);  // in the list's column, beside CHARLIE
    ASSERT_TRUE(tmux.WaitFor("OLD ENTRY")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("0003 CHARLIE"), std::string::npos) << tmux.Screen();
    click(tmux, 2, 95, 28);  // below and right of the screen: Escape
    ASSERT_TRUE(tmux.WaitForGone("OLD ENTRY")) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("NUM  FILE")) << tmux.Screen();
    // The scan list with its one file tagged: a left click in its range would be Enter and
    // add the file.
    tmux.Keys("a");
    ASSERT_TRUE(tmux.WaitFor("Disk")) << tmux.Screen();
    tmux.Keys("d");
    ASSERT_TRUE(tmux.WaitFor("PRESS ENTER TO CONTINUE")) << tmux.Screen();
    tmux.Keys("Enter");
    ASSERT_TRUE(tmux.WaitFor("NOTES   .TXT")) << tmux.Screen();
    tmux.Keys("Space");
    click(tmux, 0, 90, 6);   // right of the screen, beside the file's line
    click(tmux, 0, 30, 28);  // below the screen
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("NOTES   .TXT")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("FILES = 3 "), std::string::npos) << tmux.Screen();
    tmux.Keys("c");
    ASSERT_TRUE(tmux.WaitFor("SORT       ON : FILE")) << tmux.Screen();
    click(tmux, 2, 70, 20);  // the background below the box
    click(tmux, 2, 50, 10);  // the volume line's value: N to Y
    ASSERT_TRUE(tmux.WaitFor("CHANGE VOLUME : Y")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("SORT       ON : FILE"), std::string::npos) << tmux.Screen();
    tmux.Keys("Escape");
    ASSERT_TRUE(tmux.WaitForGone("DEFAULT DRIVE")) << tmux.Screen();
    tmux.Keys("x");
    ASSERT_TRUE(tmux.WaitFor("PRESS ANY KEY TO EXIT ......")) << tmux.Screen();
    tmux.Keys("Space");
    ASSERT_TRUE(tmux.WaitFor("status=0")) << tmux.Screen();
  }
  fs::remove_all(dir);
}

// The informational options answer without taking the terminal: no terminal is there.
TEST(TerminalRun, HelpAndVersionPrintAndExitWithoutATerminal) {
  const std::string katalox = std::string(KX_BINARY_DIR) + "/katalox";
  const std::string help = Shell(katalox + " --help </dev/null; echo \"status=$?\"");
  for (const char* word : {"/m", "/e", "VQMkx.dbs", "vqmkx.old", "dks.cfg", "devices.cfg",
                           "Exit status", "status=0"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word << "\n" << help;
  }
  const std::string version = Shell(katalox + " --version </dev/null; echo \"status=$?\"");
  EXPECT_EQ(version.rfind("katalox ", 0), 0u) << version;
  EXPECT_NE(version.find("status=0"), std::string::npos) << version;
}

}  // namespace
