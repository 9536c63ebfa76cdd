// The real terminal face, run inside a private tmux server: what a user would see.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/cell_colors.h"
#include "support/tmux_shell.h"

namespace katalox::platform::terminal {
namespace {

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/terminal_probe";

using katalox::testing::Shell;
using katalox::testing::SplitLines;

// One probe in its own tmux server, 80 x 25, TERM=xterm-256color.
class TerminalInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/kx_tmux_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = "kx-term-" + std::to_string(getpid()) + "-" + dir_.filename().string();
  }
  // Starts the probe; with tap, everything it sends to the terminal is kept in dir/tap.
  void Start(const std::string& devices_cfg = "", bool tap = false,
             const std::string& term = "xterm-256color") {
    std::filesystem::remove(dir_ / "devices.cfg");
    if (!devices_cfg.empty()) std::ofstream(dir_ / "devices.cfg") << devices_cfg;
    const std::string inner = "env TERM=" + term + " LANG=C.UTF-8 LC_ALL=C.UTF-8 sh -c '" +
                              (tap ? "read go; " : "") + kProbe + " " + dir_.string() +
                              "; echo EXIT=\\$?; sleep 600'";
    Tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe \"" + inner + "\"");
    if (tap) {
      Tmux("pipe-pane -O -t probe 'cat >" + (dir_ / "tap").string() + "'");
      Keys("Enter");
    }
    ASSERT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) {
    return Shell("tmux -L " + socket_ + " " + args + " 2>&1");
  }
  std::string Screen() { return Tmux("capture-pane -p -t probe"); }
  std::string Row(int row) {
    const auto lines = SplitLines(Screen());
    return row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : "";
  }
  std::string Flag(const std::string& name) {
    std::string v = Tmux("display -p -t probe '#{" + name + "}'");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  void Keys(const std::string& keys) { Tmux("send-keys -t probe " + keys); }
  // Generous: only a wait for the probe to catch up, never a measure of speed.  A deadline
  // rather than a count of tries, since each look at the screen is slow on a busy machine.
  bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  bool ScreenHas(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }
  int ProbePid() {
    int pid = 0;
    std::ifstream(dir_ / "probe.pid") >> pid;
    return pid;
  }
  // The terminal is as the shell left it: main screen, cursor shown, no mouse or keypad modes.
  void ExpectGivenBack() {
    EXPECT_EQ(Flag("alternate_on"), "0");
    EXPECT_EQ(Flag("cursor_flag"), "1");
    EXPECT_EQ(Flag("mouse_any_flag"), "0");
    EXPECT_EQ(Flag("mouse_sgr_flag"), "0");
    EXPECT_EQ(Flag("keypad_cursor_flag"), "0");
    EXPECT_EQ(Screen().find("READY"), std::string::npos) << Screen();
  }

  std::filesystem::path dir_;
  std::string socket_;
};

// The colours of each cell, row by row, as tmux reports them: a palette slot as
// its number ("12"), a direct colour as "#RRGGBB", the default colours as slots 7 and 0, and
// "+bold" after a bold foreground.
struct CellColours {
  std::string fg, bg;
};
std::vector<std::vector<CellColours>> ColoursOfCells(const std::string& capture) {
  std::vector<std::vector<CellColours>> rows(1);
  std::string fg = "7", bg = "0";
  bool bold = false;
  const auto rgb = [](const std::vector<int>& n, std::size_t i) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", n[i], n[i + 1], n[i + 2]);
    return std::string(text);
  };
  for (std::size_t i = 0; i < capture.size(); ++i) {
    if (capture[i] == '\n') rows.emplace_back();
    const auto byte = static_cast<unsigned char>(capture[i]);
    if (byte != '\n' && byte != 0x1b && (byte & 0xC0) != 0x80)
      rows.back().push_back({fg + (bold ? "+bold" : ""), bg});
    if (byte != 0x1b) continue;
    const std::size_t end = capture.find('m', i);
    std::vector<int> n;
    std::istringstream codes(capture.substr(i + 2, end - i - 2));
    for (std::string code; std::getline(codes, code, ';');)
      n.push_back(code.empty() ? 0 : std::stoi(code));
    for (std::size_t k = 0; k < n.size(); ++k) {
      std::string& target = n[k] >= 40 && n[k] < 50 ? bg : fg;
      if (n[k] == 0) fg = "7", bg = "0", bold = false;
      if (n[k] == 1) bold = true;
      if (n[k] == 22) bold = false;
      if (n[k] == 39) fg = "7";
      if (n[k] == 49) bg = "0";
      if ((n[k] >= 30 && n[k] <= 37) || (n[k] >= 40 && n[k] <= 47))
        target = std::to_string(n[k] % 10);
      if ((n[k] >= 90 && n[k] <= 97) || (n[k] >= 100 && n[k] <= 107))
        (n[k] >= 100 ? bg : fg) = std::to_string(n[k] % 10 + 8);
      if ((n[k] == 38 || n[k] == 48) && k + 1 < n.size()) {
        if (n[k + 1] == 5 && k + 2 < n.size()) {
          target = std::to_string(n[k + 2]);
          k += 2;
        } else if (n[k + 1] == 2 && k + 4 < n.size()) {
          target = rgb(n, k + 2);
          k += 4;
        }
      }
    }
    i = end;
  }
  return rows;
}

TEST_F(TerminalInTmux, DrawsAllGlyphs) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (int row = 0; row < 8; ++row) {
    std::string codes;
    for (int c = 0; c < 31; ++c) codes += static_cast<char>(row * 32 + c);
    EXPECT_EQ(Row(row).rfind(Cp437ToUtf8(codes), 0), 0u) << "glyph row " << row << "\n" << Screen();
  }
}

// Row 8 + b of the probe holds an X in each of the 16 foregrounds on background b, then on
// the bright background 8 + b.  Each terminal type and palette shows each PC colour as one
// terminal colour, the same in front and behind.
TEST_F(TerminalInTmux, EachPcColourHasItsTerminalColourOnEveryKindOfTerminal) {
  const std::array<std::string, 16> slots = {"0", "4",  "2",  "6",  "1", "5",  "3",  "7",
                                             "8", "12", "10", "14", "9", "13", "11", "15"};
  const std::array<std::string, 16> dark_slots_and_vga = {
      "0",       "4",       "2",       "6",       "1",       "5",       "3",       "7",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  // Black and blue are a step of green off where the number would name a palette slot.
  const std::array<std::string, 16> vga = {
      "#000100", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  std::array<std::string, 16> vga_256 = vga;
  vga_256[1] = "#0001AA";
  struct Path {
    const char* term;
    const char* devices;
    std::array<std::string, 16> colours;
    bool eight = false;  // bright foregrounds as bold, bright backgrounds dark
    // Only the row on black: the terminal's pairs run one short of the probe's every pairing
    // and bold white on black, which needs a pair of its own there.
    bool black_only = false;
  };
  const Path paths[] = {
      {"xterm-256color", "", slots},
      {"xterm-16color", "", slots},
      {"xterm", "", slots, true},
      {"xterm-color", "", slots, true, true},
      {"xterm-direct", "", dark_slots_and_vga},
      {"xterm-direct256", "", slots},
      {"xterm-direct", "PALETTE = vga\n", vga},
      {"xterm-direct256", "PALETTE = vga\n", vga_256},
      {"xterm-256color", "PALETTE = vga\n", slots},  // the slots get the VGA's values
  };
  for (const Path& path : paths) {
    SCOPED_TRACE(std::string(path.term) + " " + path.devices);
    if (Shell(std::string("infocmp ") + path.term + " >/dev/null 2>&1 && echo ok") != "ok\n")
      GTEST_SKIP() << "no terminfo entry " << path.term << " (ncurses-term)";
    ASSERT_NO_FATAL_FAILURE(Start(path.devices, false, path.term));
    const auto rows = ColoursOfCells(Tmux("capture-pane -e -p -t probe"));
    ASSERT_GT(rows.size(), 15u);
    for (int bg = 0; bg < 16; ++bg) {
      if (path.black_only && bg % 8 != 0) continue;
      const auto& cells = rows[static_cast<std::size_t>(8 + bg % 8)];
      ASSERT_GE(cells.size(), 32u) << bg;
      for (int fg = 0; fg < 16; ++fg) {
        const CellColours& seen = cells[static_cast<std::size_t>((bg / 8) * 16 + fg)];
        const int shown_fg = path.eight ? fg % 8 : fg, shown_bg = path.eight ? bg % 8 : bg;
        const std::string bold = path.eight && fg >= 8 ? "+bold" : "";
        EXPECT_EQ(seen.fg, path.colours[static_cast<std::size_t>(shown_fg)] + bold)
            << "fg " << fg << " on " << bg;
        EXPECT_EQ(seen.bg, path.colours[static_cast<std::size_t>(shown_bg)])
            << "fg " << fg << " on " << bg;
      }
    }
    Keys("q");
    ASSERT_TRUE(ScreenHas("EXIT=0")) << Screen();
    Tmux("kill-server");
    socket_ += "-next";
  }
}

TEST_F(TerminalInTmux, KeysAndClicksArriveAsPcCodes) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Flag("mouse_any_flag"), "1");
  EXPECT_EQ(Flag("mouse_sgr_flag"), "1");
  Keys("Up F1 C-s C-c BSpace Enter Tab é a");
  EXPECT_TRUE(ScreenHas("K: 0 72 0 59 19 3 8 13 9 130 97\n")) << Screen();
  Keys("F10 S-F1 Home PPage End NPage IC DC M-x C-Left");
  EXPECT_TRUE(ScreenHas(" 97 0 68 0 84 0 71 0 73 0 79 0 81 0 82 0 83 0 45 0 115\n")) << Screen();
  Keys("Escape");  // alone, or it would be Alt with the next key
  EXPECT_TRUE(ScreenHas(" 0 115 27\n")) << Screen();
  // A click at column 5, row 3 (SGR counts from 1): press and release are two reports.
  Keys("-H 1b 5b 3c 30 3b 35 3b 33 4d 1b 5b 3c 30 3b 35 3b 33 6d");
  Keys("-H 1b 5b 3c 32 3b 38 30 3b 32 35 4d");  // right button at the bottom-right cell
  EXPECT_TRUE(ScreenHas("M: m4,2L m4,2 m79,24R\n")) << Screen();
}

TEST_F(TerminalInTmux, CursorAndMousePointerAreDrawn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("a");
  ASSERT_TRUE(ScreenHas("K: 97\n")) << Screen();
  EXPECT_EQ(Flag("cursor_flag"), "1");
  EXPECT_EQ(Flag("cursor_x") + "," + Flag("cursor_y"), "5,16");
  Keys("h");
  EXPECT_TRUE(WaitFor([&] { return Flag("cursor_flag") == "0"; }));
  // The pointer on the cell of PC green on black: attribute 02h XOR 77h is magenta on grey.
  Keys("p");
  EXPECT_TRUE(WaitFor([&] {
    const auto lines = SplitLines(Tmux("capture-pane -e -p -t probe"));
    return lines.size() > 8 && lines[8].find("\x1b[35m\x1b[47mX") != std::string::npos;
  })) << Tmux("capture-pane -e -p -t probe");
}

TEST_F(TerminalInTmux, ALookWithoutWaitingStillReadsWhatCame) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("w");
  ASSERT_TRUE(ScreenHas("K: 119\n")) << Screen();
  Keys("b Escape");
  EXPECT_TRUE(ScreenHas("K: 119 98 27\n")) << Screen();
}

TEST_F(TerminalInTmux, NormalEndGivesTheTerminalBackThenPrints) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("x");
  ASSERT_TRUE(ScreenHas("EXIT=3")) << Screen();
  const std::string screen = Screen();
  // What went to stderr while full-screen comes out after the terminal is back.
  EXPECT_NE(screen.find("probe: a note written while full-screen\nPROBE EXIT MESSAGE\nEXIT=3"),
            std::string::npos)
      << screen;
  ExpectGivenBack();
}

TEST_F(TerminalInTmux, ATerminationSignalGivesTheTerminalBackAndKeepsTheStatus) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const int pid = ProbePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(ScreenHas("EXIT=143")) << Screen();
  EXPECT_TRUE(ScreenHas("probe: a note written while full-screen")) << Screen();
  ExpectGivenBack();
}

TEST_F(TerminalInTmux, ACrashGivesTheTerminalBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("k");  // the probe aborts
  ASSERT_TRUE(ScreenHas("EXIT=134")) << Screen();
  ExpectGivenBack();
}

// A report written just before the process ends without a signal (exit() called from deep
// down, a sanitizer's report) was lost with the terminal left full-screen.
TEST_F(TerminalInTmux, AReportAtAnEndWithoutASignalComesOutAfterTheTerminal) {
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("e");
  ASSERT_TRUE(ScreenHas("EXIT=70")) << Screen();
  EXPECT_TRUE(ScreenHas("probe: internal error report\nEXIT=70")) << Screen();
  ExpectGivenBack();
#if defined(__SANITIZE_ADDRESS__)
  Tmux("kill-server");
  socket_ += "-again";
  ASSERT_NO_FATAL_FAILURE(Start());
  Keys("u");
  ASSERT_TRUE(ScreenHas("EXIT=1")) << Screen();
  // Whichever checker sees it first reports it; a long report starts in the pane's history.
  const std::string history = Tmux("capture-pane -p -S -500 -t probe");
  EXPECT_TRUE(history.find("ERROR: AddressSanitizer: heap-buffer-overflow") != std::string::npos ||
              history.find("terminal_probe.cpp") != std::string::npos)
      << history;
  ExpectGivenBack();
#endif
}

TEST_F(TerminalInTmux, ATooSmallTerminalShowsANoticeUntilItGrows) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string before = Screen();
  Tmux("resize-window -t probe -x 60 -y 20");
  EXPECT_TRUE(ScreenHas("katalox needs 80 x 25\nthis terminal: 60 x 20")) << Screen();
  Keys("a");  // not acted on while the screen cannot be seen
  Tmux("resize-window -t probe -x 100 -y 30");
  EXPECT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
  EXPECT_EQ(Row(0), SplitLines(before)[0]);
  EXPECT_EQ(Row(16), "K:");
  Keys("b");
  EXPECT_TRUE(ScreenHas("K: 98\n")) << Screen();
}

// A pty that claims 65535 x 65535 (set by ioctl, as stty does) crashed ncurses on resize;
// such sizes count as the 80 x 50 the screen can use, at the start and on a resize.
TEST_F(TerminalInTmux, AnAbsurdSizeCountsAsTheLargestTheScreenUses) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string tty = Flag("pane_tty");
  ASSERT_EQ(Shell("stty -F " + tty + " rows 65535 cols 65535 2>&1"), "");
  Keys("b");
  EXPECT_TRUE(ScreenHas("K: 98\n")) << Screen();
  EXPECT_EQ(Row(20).rfind("READY", 0), 0u) << Screen();
  // Too few rows for the layout: the notice tells the size the terminal reports.
  ASSERT_EQ(Shell("stty -F " + tty + " rows 20 cols 65535 2>&1"), "");
  EXPECT_TRUE(ScreenHas("katalox needs 80 x 25\nthis terminal: 65535 x 20")) << Screen();
  ASSERT_EQ(Shell("stty -F " + tty + " rows 25 cols 80 2>&1"), "");
  Keys("c");
  EXPECT_TRUE(ScreenHas("K: 98 99\n")) << Screen();
  Keys("q");
  EXPECT_TRUE(ScreenHas("EXIT=0")) << Screen();

  Tmux("kill-server");
  socket_ += "-again";  // a server of its own: the old one may not be quite gone
  const std::string inner =
      "env TERM=xterm-256color LANG=C.UTF-8 sh -c 'stty rows 65535 cols "
      "65535; " +
      kProbe + " " + dir_.string() + "; echo EXIT=\\$?; sleep 600'";
  Tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe \"" + inner + "\"");
  ASSERT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
  Keys("q");
  EXPECT_TRUE(ScreenHas("EXIT=0")) << Screen();
}

TEST_F(TerminalInTmux, WhileStoppedTheShellHasTheTerminalWithoutMouseReports) {
  Tmux(
      "-f /dev/null new-session -d -x 80 -y 25 -s probe "
      "\"env -u ENV TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' "
      "bash --norc --noprofile -i\"");
  ASSERT_TRUE(ScreenHas("$")) << Screen();
  Tmux("send-keys -t probe -l '" + kProbe + " " + dir_.string() + "'");
  Keys("Enter");
  ASSERT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
  ASSERT_EQ(Flag("mouse_any_flag"), "1");
  ASSERT_EQ(kill(ProbePid(), SIGTSTP), 0);
  ASSERT_TRUE(ScreenHas("Stopped")) << Screen();
  EXPECT_EQ(Flag("alternate_on"), "0");
  EXPECT_EQ(Flag("mouse_any_flag"), "0");
  EXPECT_EQ(Flag("mouse_sgr_flag"), "0");

  Keys("f g Enter");
  ASSERT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
  EXPECT_TRUE(WaitFor([&] { return Flag("mouse_sgr_flag") == "1"; }));
  Keys("-H 1b 5b 3c 30 3b 35 3b 33 4d");
  Keys("b");
  EXPECT_TRUE(ScreenHas("K: 98\nM: m4,2L\n")) << Screen();
}

TEST_F(TerminalInTmux, TheSizeComesFromTheTerminalNotTheEnvironment) {
  Tmux(
      "-f /dev/null new-session -d -x 80 -y 25 -s probe \"env LINES=10 COLUMNS=40 "
      "TERM=xterm-256color LANG=C.UTF-8 " +
      kProbe + " " + dir_.string() + "; sleep 600\"");
  EXPECT_TRUE(WaitFor([&] { return Row(20).rfind("READY", 0) == 0; })) << Screen();
}

TEST_F(TerminalInTmux, ATerminalThatCannotPlaceTheCursorIsRefused) {
  Tmux("-f /dev/null new-session -d -x 80 -y 25 -s probe \"env TERM=dumb " + kProbe + " " +
       dir_.string() + "; echo EXIT=\\$?; sleep 600\"");
  ASSERT_TRUE(ScreenHas("EXIT=5")) << Screen();
  EXPECT_NE(Screen().find("katalox cannot use the terminal type \"dumb\""), std::string::npos)
      << Screen();
  EXPECT_EQ(Screen().find("probe:"), std::string::npos);  // it never ran
}

TEST_F(TerminalInTmux, VgaPaletteSetsTheExactColoursAndResetsThemAfter) {
  ASSERT_NO_FATAL_FAILURE(Start("PALETTE = vga\nMOUSE = off\n", true));
  EXPECT_EQ(Flag("mouse_any_flag"), "0");
  Keys("q");
  ASSERT_TRUE(ScreenHas("EXIT=0")) << Screen();
  Tmux("pipe-pane -t probe");
  std::ifstream in(dir_ / "tap", std::ios::binary);
  std::stringstream sent;
  sent << in.rdbuf();
  const std::string tap = sent.str();
  // PC red is terminal colour 1, PC brown 3 with the VGA's AA5500, PC light blue 12.
  EXPECT_NE(tap.find("\x1b]4;1;rgb:AA/00/00"), std::string::npos);
  EXPECT_NE(tap.find("\x1b]4;3;rgb:AA/55/00"), std::string::npos);
  EXPECT_NE(tap.find("\x1b]4;12;rgb:55/55/FF"), std::string::npos);
  EXPECT_NE(tap.rfind("\x1b]104"), std::string::npos);
  EXPECT_EQ(tap.find("\x1b[?1000h"), std::string::npos);  // MOUSE = off: no reporting asked for
}

}  // namespace
}  // namespace katalox::platform::terminal
