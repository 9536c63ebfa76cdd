// Two boxes and WaitKey on the real terminal, inside a private tmux server: the frames and
// colours a user sees, the PC codes that keys and clicks arrive as, and the shell after.

#include <gtest/gtest.h>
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

#include "support/tmux_shell.h"

namespace katalox::platform::terminal {
namespace {

const std::string kProbe = std::string(KX_BINARY_DIR) + "/tests/box_key_probe";

using katalox::testing::Shell;
using katalox::testing::SplitLines;

// One screen cell as tmux reports it: the glyph in UTF-8 and its SGR colours.
struct Cell {
  std::string glyph;
  int fg = -1;  // terminal colour 0-15, -1 the default
  int bg = -1;
  bool bold = false;
};

// Splits a line of `capture-pane -e` into cells, following the SGR codes before each glyph.
std::vector<Cell> Cells(const std::string& line) {
  std::vector<Cell> cells;
  Cell look;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      const std::size_t end = line.find_first_of("mK", i);
      std::vector<int> codes;
      std::istringstream in(line.substr(i + 2, end - i - 2));
      for (std::string code; std::getline(in, code, ';');)
        codes.push_back(code.empty() ? 0 : std::stoi(code));
      if (codes.empty()) codes.push_back(0);
      for (std::size_t k = 0; k < codes.size(); ++k) {
        const int n = codes[k];
        if (n == 0) look = Cell{};
        if (n == 1) look.bold = true;
        if (n == 22) look.bold = false;
        if (n >= 30 && n <= 37) look.fg = n - 30;
        if (n >= 90 && n <= 97) look.fg = n - 90 + 8;
        if (n >= 40 && n <= 47) look.bg = n - 40;
        if (n >= 100 && n <= 107) look.bg = n - 100 + 8;
        if (n == 39) look.fg = -1;
        if (n == 49) look.bg = -1;
        if ((n == 38 || n == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
          (n == 38 ? look.fg : look.bg) = codes[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    std::size_t len = 1;
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) {
      len = 4;
    } else if (lead >= 0xE0) {
      len = 3;
    } else if (lead >= 0xC0) {
      len = 2;
    }
    Cell cell = look;
    cell.glyph = line.substr(i, len);
    cells.push_back(cell);
    i += len;
  }
  return cells;
}

// The probe's two boxes, columns and rows from 1 as it opens them.
struct Box {
  int x1, y1, x2, y2;
};
constexpr Box kBeneath{3, 2, 50, 12};
constexpr Box kKeys{20, 6, 70, 16};

bool Covers(const Box& b, int col, int row) {
  return col >= b.x1 && col <= b.x2 && row >= b.y1 && row <= b.y2;
}

class BoxKeysInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/kx_boxkey_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    socket_ = "kx-boxkey-" + std::to_string(getpid()) + "-" + dir_.filename().string();
    // After the probe the shell takes over, as it would for a user.
    std::ofstream(dir_ / "run.sh") << kProbe << " " << dir_.string() << "\n"
                                   << "echo EXIT=$?\n"
                                   << "export PS1='kx$ '\n"
                                   << "exec sh -i\n";
    Tmux(
        "-f /dev/null new-session -d -x 80 -y 25 -s box "
        "\"env -u ENV TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 sh " +
        (dir_ / "run.sh").string() + "\"");
    ASSERT_TRUE(ScreenHas("Last key: none")) << Screen();
  }
  void TearDown() override {
    if (!socket_.empty()) Tmux("kill-server");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) {
    return Shell("tmux -L " + socket_ + " " + args + " 2>&1");
  }
  std::string Screen() { return Tmux("capture-pane -p -t box"); }
  std::vector<std::vector<Cell>> ColouredScreen() {
    std::vector<std::vector<Cell>> rows;
    for (const std::string& line : SplitLines(Tmux("capture-pane -e -p -t box")))
      rows.push_back(Cells(line));
    return rows;
  }
  std::string Flag(const std::string& name) {
    std::string v = Tmux("display -p -t box '#{" + name + "}'");
    while (!v.empty() && v.back() == '\n') v.pop_back();
    return v;
  }
  void Keys(const std::string& keys) { Tmux("send-keys -t box " + keys); }
  // Press and release of a button at a cell (from 1), as SGR mouse reports.
  void Click(int button, int col, int row) {
    const std::string at =
        std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row);
    const std::string reports = "\x1b[<" + at + "M\x1b[<" + at + "m";
    std::string hex;
    for (const unsigned char c : reports) {
      hex += ' ';
      hex += "0123456789abcdef"[c >> 4];
      hex += "0123456789abcdef"[c & 15];
    }
    Tmux("send-keys -t box -H" + hex);
  }
  // Generous: only a wait for the probe to catch up, never a measure of speed.
  bool ScreenHas(const std::string& text) {
    for (int i = 0; i < 250; ++i) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Screen().find(text) != std::string::npos;
  }

  std::filesystem::path dir_;
  std::string socket_;
};

// Every cell of a box's border that the box above leaves visible, against the frame's glyphs
// (corners top-left, top-right, bottom-left, bottom-right, then horizontal, vertical).
void ExpectFrame(const std::vector<std::vector<Cell>>& screen, const Box& b,
                 const std::array<std::string, 6>& glyphs, const std::string& title,
                 const Box* above) {
  const auto at = [&](int col, int row) -> std::string {
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(col - 1);
    return r < screen.size() && c < screen[r].size() ? screen[r][c].glyph : "";
  };
  std::string top;
  for (int col = b.x1 + 1; col < b.x2; ++col) top += at(col, b.y1);
  const std::string line = glyphs[4];
  std::string expected_top;
  const int inner = b.x2 - b.x1 - 1;
  const int before = (inner + 2 - static_cast<int>(title.size())) / 2 - 1;
  for (int i = 0; i < inner; ++i) {
    const bool in_title = i >= before && i < before + static_cast<int>(title.size());
    expected_top += in_title ? std::string(1, title[static_cast<std::size_t>(i - before)]) : line;
  }
  EXPECT_EQ(top, expected_top);
  for (int row = b.y1; row <= b.y2; ++row) {
    for (int col = b.x1; col <= b.x2; ++col) {
      if (above != nullptr && Covers(*above, col, row)) continue;
      const bool left = col == b.x1, right = col == b.x2;
      const bool first = row == b.y1, last = row == b.y2;
      std::string want;
      if (first && left) want = glyphs[0];
      if (first && right) want = glyphs[1];
      if (last && left) want = glyphs[2];
      if (last && right) want = glyphs[3];
      if (want.empty() && last) want = glyphs[4];
      if (want.empty() && (left || right)) want = glyphs[5];
      if (!want.empty()) {
        EXPECT_EQ(at(col, row), want) << "column " << col << ", row " << row;
      }
    }
  }
}

TEST_F(BoxKeysInTmux, TopBoxHasADoubleFrameAndTheOneBeneathASingleOne) {
  const auto screen = ColouredScreen();
  ExpectFrame(screen, kKeys, {"╔", "╗", "╚", "╝", "═", "║"}, "Keys", nullptr);
  ExpectFrame(screen, kBeneath, {"┌", "┐", "└", "┘", "─", "│"}, "Beneath", &kKeys);
}

TEST_F(BoxKeysInTmux, BoxesShowThePcColours) {
  const auto screen = ColouredScreen();
  ASSERT_GT(screen.size(), 15u) << Screen();
  const auto cell = [&](int col, int row) {
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(col - 1);
    return r < screen.size() && c < screen[r].size() ? screen[r][c] : Cell{};
  };
  struct Case {
    const char* what;
    int col, row;
    std::string glyph;
    int fg, bg;  // terminal colours; fg -1 where a blank's colour does not show
  };
  const int yellow = 11, white = 15, blue = 4, green = 2;
  const Case cases[] = {
      {"title of the top box", 43, 6, "K", yellow, blue},
      {"frame of the top box", 20, 6, "╔", white, blue},
      {"inside the top box", 30, 10, " ", -1, blue},
      {"title of the box beneath, now in its frame colour", 23, 2, "B", white, green},
      {"frame of the box beneath", 3, 2, "┌", white, green},
      {"inside the box beneath", 10, 5, " ", -1, green},
      {"the screen around, PC black", 10, 14, " ", -1, 0},
  };
  for (const Case& c : cases) {
    const Cell got = cell(c.col, c.row);
    EXPECT_EQ(got.glyph, c.glyph) << c.what;
    EXPECT_EQ(got.bg, c.bg) << c.what;
    if (c.fg < 0) continue;
    // A bright colour may also come as its dark one in bold.
    EXPECT_TRUE(got.fg == c.fg || (got.bold && got.fg == c.fg - 8))
        << c.what << ": fg " << got.fg << (got.bold ? " bold" : "");
  }
}

TEST_F(BoxKeysInTmux, KeysAndClicksArriveAsPcCodes) {
  // Extended keys are 0 and a scan code, which WaitKey reads as the scan code; a letter comes
  // in capitals; Ctrl+S and Ctrl+C are keys, not flow control or a signal.
  Keys("Up Down F1 C-s C-c a");
  ASSERT_TRUE(ScreenHas("Keys: 72 80 59 19 3 65 ")) << Screen();
  // One click at a time: a key waiting alongside would take its place.
  Click(0, 30, 10);
  ASSERT_TRUE(ScreenHas("Keys: 72 80 59 19 3 65 13 ")) << Screen();
  Click(2, 5, 20);
  ASSERT_TRUE(ScreenHas("Keys: 72 80 59 19 3 65 13 27 ")) << Screen();
  EXPECT_TRUE(ScreenHas("Last key: 27 ")) << Screen();
}

TEST_F(BoxKeysInTmux, QuittingHandsTheTerminalBack) {
  EXPECT_EQ(Flag("alternate_on"), "1");
  EXPECT_EQ(Flag("mouse_sgr_flag"), "1");
  Click(0, 30, 10);  // a click just before, so a late report would show in the shell
  ASSERT_TRUE(ScreenHas("Keys: 13 ")) << Screen();
  Keys("q");
  ASSERT_TRUE(ScreenHas("EXIT=0\nkx$")) << Screen();
  EXPECT_EQ(Flag("alternate_on"), "0");
  EXPECT_EQ(Flag("cursor_flag"), "1");
  EXPECT_EQ(Flag("mouse_any_flag"), "0");
  EXPECT_EQ(Flag("mouse_sgr_flag"), "0");
  EXPECT_EQ(Flag("keypad_cursor_flag"), "0");
  // The shell echoes what is typed and the output starts on a line of its own: the tty is
  // back in its cooked mode.
  Tmux("send-keys -t box -l \"printf '%s\\n' 'back in the' shell\"");
  Keys("Enter");
  ASSERT_TRUE(ScreenHas("kx$ printf '%s\\n' 'back in the' shell\nback in the\nshell\nkx$"))
      << Screen();
  const std::string screen = Screen();
  EXPECT_EQ(screen.find("Keys"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("[<"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("EXIT=0"), 0u) << screen;
}

}  // namespace
}  // namespace katalox::platform::terminal
