// Frames through the presenter into a model terminal: what the terminal then shows is the
// frame, cell for cell, on each kind of terminal, and a list that scrolls is scrolled there
// rather than drawn again.

#include "platform/terminal/presenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/terminal_strings.h"
#include "support/frame_cells.h"
#include "support/vt_screen.h"

namespace katalox::platform::terminal {
namespace {

using testing::FrameDifferences;
using testing::VtCell;
using testing::VtScreen;

bool HaveEntry(const char* term) {
  const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  const bool ok = LoadTerminfo(term, fd);
  UnloadTerminfo();
  close(fd);
  return ok;
}

TerminalStrings StringsOf(const char* term) {
  const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  TerminalStrings t;
  if (LoadTerminfo(term, fd)) t = ReadTerminalStrings();
  UnloadTerminfo();
  close(fd);
  return t;
}

struct Kind {
  const char* term;
  Palette palette = Palette::Terminal;
  std::function<void(TerminalStrings&)> change = nullptr;  // what this terminal lacks
  bool wraps_at_once = false;
  int rows = 25, cols = 80;
  const char* name = nullptr;
};

struct OnTerminal {
  PresenterState s;
  VtScreen vt;
  std::size_t bytes = 0;
  std::string last;

  explicit OnTerminal(const Kind& k) : vt(k.rows, k.cols) {
    TerminalStrings t = StringsOf(k.term);
    if (k.change) k.change(t);
    InitPresenter(s, std::move(t), Utf8Glyphs(), k.palette);
    s.terminal_rows = k.rows;
    s.terminal_cols = k.cols;
    vt.set_wrap_at_once(k.wraps_at_once);
  }

  void Present(const Frame& f) {
    last.clear();
    PresentFrame(s, f, last);
    bytes += last.size();
    vt.Feed(last);
  }
};

testing::TerminalLooks LooksOf(const PresenterState& s) {
  return {s.colors,
          s.mode,
          s.direct_indexed,
          !s.sgr.bold.text.empty(),
          !s.sgr.blink.text.empty(),
          !s.sgr.reverse.text.empty()};
}

// Every cell as the frame has it, nothing beyond the frame, and the cursor where the frame has
// it.
void ExpectShows(const OnTerminal& run, const Frame& f, const std::string& step, bool skip_corner) {
  for (const std::string& d : FrameDifferences(run.vt, f, LooksOf(run.s), 5, skip_corner))
    ADD_FAILURE() << step << ": " << d;
  const VideoMemory& v = *f.video;
  int wrong = 0;
  for (int r = 0; r < run.vt.rows(); ++r) {
    for (int c = r < v.rows ? kColumns : 0; c < run.vt.cols(); ++c) {
      const VtCell& got = run.vt.At(r, c);
      if ((got.glyph != U' ' || got.bg != -1) && ++wrong <= 5)
        ADD_FAILURE() << step << ": beyond the screen, row " << r << " col " << c << " shows U+"
                      << std::hex << static_cast<unsigned>(got.glyph) << std::dec << " on "
                      << got.bg;
    }
  }
  EXPECT_TRUE(run.vt.unknown().empty()) << step << ": " << run.vt.unknown().front();
  if (f.cursor_visible) {
    EXPECT_TRUE(run.vt.cursor_visible()) << step;
    EXPECT_EQ(run.vt.cursor_row(), f.cursor_row) << step;
    EXPECT_EQ(run.vt.cursor_col(), f.cursor_col) << step;
  } else if (!run.s.strings.civis.empty()) {
    EXPECT_FALSE(run.vt.cursor_visible()) << step;
  }
}

// A screen like katalox's lists: a shaded background, a box with a list of names, the
// highlighted row, a box beside it that does not scroll, and the mouse pointer.
struct ListScreen {
  VideoMemory video;
  Frame frame;
  std::vector<std::string> names;
  int top = 0;     // the first name shown
  int cursor = 0;  // the highlighted name
  int first_row = 5, rows = 11;
  bool side_box = true;
  bool open_box = false;

  ListScreen() {
    for (int i = 0; i < 300; ++i) {
      std::string name = "FILE" + std::to_string(10 + i) + "  .TXT   " +
                         std::to_string(i * 37 % 9000) + "  12/25/26  9:54a";
      names.push_back(name);
    }
    frame.video = &video;
    frame.pointer_visible = true;
    frame.pointer_col = 40;
    frame.pointer_row = 12;
    frame.cursor_visible = false;
  }

  void Put(int row, int col, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < kColumns; ++i) {
      const int cell = row * kColumns + col + static_cast<int>(i);
      video.bytes[2 * cell] = static_cast<std::uint8_t>(text[i]);
      video.bytes[2 * cell + 1] = attr;
    }
  }

  const Frame& Draw() {
    for (int r = 0; r < video.rows; ++r) Put(r, 0, std::string(80, '\xB0'), 0x19);
    Put(video.rows - 1, 0, "FILES = 300      ACTIVE DRIVE = A    MOUSE ON" + std::string(36, ' '),
        0x70);
    if (side_box) {
      Put(4, 0, "\xDA" + std::string(15, '\xC4') + "\xBF", 0x14);
      Put(5, 0, "\xB3Vol Label IS   \xB3", 0x17);
      Put(6, 0, "\xB3NONE           \xB3", 0x17);
      Put(7, 0,
          "\xB3" + std::to_string(top) + std::string(15 - std::to_string(top).size(), ' ') + "\xB3",
          0x17);
      Put(8, 0, "\xC0" + std::string(15, '\xC4') + "\xD9", 0x14);
    }
    Put(first_row - 1, 17, "\xC9" + std::string(45, '\xCD') + "\xBB", 0x0E);
    for (int i = 0; i < rows; ++i) {
      const int n = top + i;
      std::string line = std::to_string(n + 1) + "  " + names[static_cast<std::size_t>(n)];
      line.resize(45, ' ');
      Put(first_row + i, 17, "\xBA", 0x0E);
      Put(first_row + i, 18, line, n == cursor ? 0x0A : (n % 7 == 3 ? 0x8E : 0x0E));
      Put(first_row + i, 63, "\xBA", 0x0E);
    }
    Put(first_row + rows, 17, "\xC8" + std::string(45, '\xCD') + "\xBC", 0x0E);
    if (open_box) {
      Put(8, 20, "\xC9" + std::string(30, '\xCD') + "\xBB", 0x4F);
      Put(9, 20, "\xBA SEARCH FOR: readme" + std::string(11, ' ') + "\xBA", 0x4F);
      Put(10, 20, "\xC8" + std::string(30, '\xCD') + "\xBC", 0x4F);
    }
    return frame;
  }

  void Down() {
    cursor = std::min(cursor + 1, static_cast<int>(names.size()) - 1);
    if (cursor >= top + rows) top = cursor - rows + 1;
  }
  void Up() {
    cursor = std::max(cursor - 1, 0);
    if (cursor < top) top = cursor;
  }
  void PageDown() {
    top = std::min(top + rows, static_cast<int>(names.size()) - rows);
    cursor = std::min(cursor + rows, static_cast<int>(names.size()) - 1);
  }
  void PageUp() {
    top = std::max(top - rows, 0);
    cursor = std::max(cursor - rows, 0);
  }
};

const Kind kKinds[] = {
    {"xterm-256color"},
    {"xterm-16color"},
    {"xterm-direct"},
    {"xterm-direct", Palette::Vga, nullptr, false, 25, 80, "xterm-direct, VGA palette"},
    {"xterm-256color", Palette::Vga, nullptr, false, 25, 80, "xterm-256color, VGA palette"},
    {"xterm"},
    {"xterm-color"},
    {"tmux-256color"},
    {"vt100"},
    {"xterm-256color", Palette::Terminal, [](TerminalStrings& t) { t.csr = {}; }, false, 25, 80,
     "no scroll region"},
    {"xterm-256color", Palette::Terminal,
     [](TerminalStrings& t) {
       t.indn = t.rin = t.hpa = t.vpa = t.cuf = t.cub = {};
       t.cud1 = t.cuf1 = t.cub1 = t.cr = "";
     },
     false, 25, 80, "only cursor addressing"},
    {"xterm-256color", Palette::Terminal, [](TerminalStrings& t) { t.eat_newline = false; }, true,
     25, 80, "wraps at once"},
    {"xterm-256color", Palette::Terminal, nullptr, false, 30, 100, "wider and taller"},
};

const char* NameOf(const Kind& k) {
  return k.name != nullptr ? k.name : k.term;
}

// Scrolls by one row and by a page in both directions, the highlight moving, a box opened over
// the list and closed, the bright background switched, the cursor shown and moved, the tall
// layout and back, random cells: after each step the terminal shows the frame.
TEST(Presenter, EachKindOfTerminalShowsEveryFrameCellForCell) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    if (!HaveEntry(kind.term)) GTEST_SKIP() << "no terminfo entry " << kind.term;
    OnTerminal run(kind);
    ListScreen list;
    std::mt19937 random(26);
    const bool corner = kind.wraps_at_once && run.s.strings.rmam.empty();
    const auto step = [&](const std::string& what) {
      const Frame& f = list.Draw();
      run.Present(f);
      ExpectShows(run, f, what, corner);
    };
    step("the first frame");
    for (int i = 0; i < 14; ++i) list.Down(), step("down " + std::to_string(i));
    for (int i = 0; i < 14; ++i) list.Up(), step("up " + std::to_string(i));
    list.PageDown(), step("page down");
    list.PageDown(), step("page down again");
    list.PageUp(), step("page up");
    list.open_box = true, step("a box over the list");
    list.Down(), step("down under the box");
    list.open_box = false, step("the box closed");
    list.video.bright_background = true, step("bright backgrounds");
    list.frame.cursor_visible = true;
    list.frame.cursor_row = 9, list.frame.cursor_col = 33, step("the cursor shown");
    list.frame.cursor_col = 36, step("the cursor moved");
    list.frame.cursor_row = 24, list.frame.cursor_col = 79, step("the cursor in the corner");
    list.frame.cursor_visible = false, step("the cursor hidden");
    list.frame.pointer_col = 79, list.frame.pointer_row = 24, step("the pointer in the corner");
    if (kind.rows > 25) {
      list.video.rows = kind.rows, step("the tall layout");
      list.video.rows = 25, step("back to 25 rows");
    }
    for (int i = 0; i < 30; ++i) {
      const int cell = static_cast<int>(random() % (25 * kColumns));
      list.video.bytes[2 * cell] = static_cast<std::uint8_t>(random());
      list.video.bytes[2 * cell + 1] = static_cast<std::uint8_t>(random());
      const Frame& f = list.frame;
      run.Present(f);
      ExpectShows(run, f, "random cell " + std::to_string(i), corner);
    }
    list.side_box = false;
    for (int i = 0; i < 20; ++i)
      list.Down(), step("down without the box beside " + std::to_string(i));
    if (::testing::Test::HasFailure()) return;
  }
}

// Frame after frame of random rows moved, copied and changed, on the terminals that scroll.
TEST(Presenter, RandomMovesOfRowsComeOutRight) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    if (!HaveEntry(kind.term)) GTEST_SKIP() << "no terminfo entry " << kind.term;
    OnTerminal run(kind);
    std::mt19937 random(1992);
    VideoMemory v;
    Frame f;
    f.video = &v;
    f.cursor_visible = false;
    for (int i = 0; i < kColumns * 25; ++i) {
      v.bytes[2 * i] = static_cast<std::uint8_t>('A' + i % 23);
      v.bytes[2 * i + 1] = static_cast<std::uint8_t>(i / kColumns);
    }
    for (int frame = 0; frame < 200; ++frame) {
      const int top = static_cast<int>(random() % 20), height = 2 + static_cast<int>(random() % 10);
      const int bottom = std::min(24, top + height), shift = 1 + static_cast<int>(random() % 3);
      const auto row = [&](int r) { return v.bytes + 2 * r * kColumns; };
      if (random() % 2 == 0) {
        for (int r = top; r + shift <= bottom; ++r)
          std::copy_n(row(r + shift), 2 * kColumns, row(r));
      } else {
        for (int r = bottom; r - shift >= top; --r)
          std::copy_n(row(r - shift), 2 * kColumns, row(r));
      }
      for (int k = static_cast<int>(random() % 40); k > 0; --k) {
        const int cell = static_cast<int>(random() % (25 * kColumns));
        v.bytes[2 * cell] = static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : random());
        v.bytes[2 * cell + 1] = static_cast<std::uint8_t>(random());
      }
      run.Present(f);
      ExpectShows(run, f, "frame " + std::to_string(frame),
                  kind.wraps_at_once && run.s.strings.rmam.empty());
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A Down on the list's last row: the list's rows move up by one in a scroll region, and the
// bytes are those of the rows that are new, not of the whole list.
TEST(Presenter, AScrollingListTakesAScrollRegionAndFewBytes) {
  if (!HaveEntry("xterm-256color")) GTEST_SKIP() << "no terminfo entry xterm-256color";
  for (const bool side_box : {false, true}) {
    SCOPED_TRACE(side_box ? "a box beside the list" : "the list alone");
    OnTerminal run(Kind{"xterm-256color"});
    ListScreen list;
    list.side_box = side_box;
    for (int i = 0; i < 10; ++i) list.Down();
    run.Present(list.Draw());
    const std::size_t whole = run.last.size();
    list.Down();
    run.Present(list.Draw());
    ExpectShows(run, list.frame, "the scroll", false);
    EXPECT_NE(run.last.find("r\x1b["), std::string::npos) << run.last;  // a region set
    EXPECT_LT(run.last.size() * 8, whole) << run.last;
    list.Up();
    for (int i = 0; i < 10; ++i) list.Up();
    run.Present(list.Draw());
    EXPECT_NE(run.last.find("\x1bM"), std::string::npos) << run.last;  // and scrolled down
    ExpectShows(run, list.frame, "the scroll back", false);
  }
}

// Presenting the same frame again writes nothing; the cursor alone moves alone.
TEST(Presenter, AnUnchangedFrameWritesNothing) {
  if (!HaveEntry("xterm-256color")) GTEST_SKIP() << "no terminfo entry xterm-256color";
  OnTerminal run(Kind{"xterm-256color"});
  ListScreen list;
  list.frame.cursor_visible = true;
  list.frame.cursor_row = 3;
  list.frame.cursor_col = 3;
  run.Present(list.Draw());
  run.Present(list.Draw());
  EXPECT_EQ(run.last, "");
  list.frame.cursor_col = 5;
  run.Present(list.Draw());
  EXPECT_LE(run.last.size(), 4u) << run.last;  // two cells on, as a move along the row
  ExpectShows(run, list.frame, "the cursor moved", false);
}

// The blank under the cursor is drawn in its own foreground, which many terminals give the
// cursor, as the PC does; other blanks keep whatever foreground saves bytes.
TEST(Presenter, TheCursorsBlankShowsItsOwnForeground) {
  if (!HaveEntry("xterm-256color")) GTEST_SKIP() << "no terminfo entry xterm-256color";
  OnTerminal run(Kind{"xterm-256color"});
  ListScreen list;
  list.frame.cursor_visible = true;
  list.frame.cursor_row = 20;
  list.frame.cursor_col = 2;
  list.Draw();
  // Yellow on blue, then blanks of green on blue: the pen the glyph leaves would do for them.
  list.Put(20, 1, "X", 0x1E);
  list.Put(20, 2, "    ", 0x1A);
  run.Present(list.frame);
  const auto fg_of = [&](std::uint8_t attr) {
    return ExpectedCell(LooksOf(run.s), 'X', attr, false).fg;
  };
  EXPECT_EQ(run.vt.At(20, 2).fg, fg_of(0x1A));
  ExpectShows(run, list.frame, "the cursor on a blank", false);
  list.frame.cursor_col = 4;
  run.Present(list.frame);
  EXPECT_EQ(run.vt.At(20, 4).fg, fg_of(0x1A));
  ExpectShows(run, list.frame, "the cursor moved", false);
}

// Too small: the notice, in place of the screen, and the screen whole again after it.
TEST(Presenter, TheNoticeStandsInForTheScreenWhileTheTerminalIsTooSmall) {
  if (!HaveEntry("xterm-256color")) GTEST_SKIP() << "no terminfo entry xterm-256color";
  OnTerminal run(Kind{"xterm-256color"});
  ListScreen list;
  run.Present(list.Draw());
  run.s.terminal_rows = 20;
  run.s.terminal_cols = 60;
  ForgetTerminal(run.s);
  run.vt = VtScreen(20, 60);
  run.Present(list.Draw());
  EXPECT_TRUE(TooSmall(run.s));
  std::string top;
  for (int c = 0; c < 21; ++c) top += static_cast<char>(run.vt.At(0, c).glyph);
  std::string next;
  for (int c = 0; c < 22; ++c) next += static_cast<char>(run.vt.At(1, c).glyph);
  EXPECT_EQ(top, "katalox needs 80 x 25");
  EXPECT_EQ(next, "this terminal: 60 x 20");
  run.s.terminal_rows = 25;
  run.s.terminal_cols = 80;
  ForgetTerminal(run.s);
  run.vt = VtScreen(25, 80);
  run.Present(list.Draw());
  EXPECT_FALSE(TooSmall(run.s));
  ExpectShows(run, list.frame, "back", false);
}

TEST(TerminalStrings, TheUsualFormsAreWrittenOutAsTerminfoWouldExpandThem) {
  for (const char* text : {"\x1b[%i%p1%d;%p2%dH", "\x1b[%p1%dX", "\x1b[%i%p1%dG", "%p1%d%%x",
                           "\x1b[%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", "\x1b[%p2%d;%p1%dH"}) {
    const ParamString p = MakeParamString(text);
    for (const auto& [a, b] : {std::pair{0, 0}, {9, 79}, {24, 0}, {123, 4567}}) {
      std::string out;
      p.Append(out, a, b);
      EXPECT_EQ(out, Expand(text, a, b)) << text << " " << a << "," << b;
      EXPECT_EQ(p.Length(a, b), out.size()) << text;
    }
  }
  EXPECT_TRUE(MakeParamString("\x1b[%i%p1%d;%p2%dH").direct);
  EXPECT_FALSE(MakeParamString("\x1b[%p2%d;%p1%dH").direct);
  EXPECT_EQ(WithoutPadding("\x1b[H$<5>\x1b[2J$<50/>"), "\x1b[H\x1b[2J");
  // A string parameter would be read from a number.
  EXPECT_TRUE(MakeParamString("\x1b[%p1%s;%p2%dH").empty());
  EXPECT_EQ(Expand("\x1b]%p1%l%d", 3), "");
  EXPECT_EQ(Expand("\x1b[%p1%:-5sX", 3), "");
  EXPECT_EQ(Expand("%%s%p1%d", 3), "%s3");
}

// A locale whose character set lacks the glyphs (here plain ASCII) gets shapes for the lines,
// shades and arrows rather than nothing.
TEST(GlyphBytes, ALocaleWithoutTheGlyphsGetsAsciiShapes) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  const GlyphBytes g = GlyphsForLocale();
  std::setlocale(LC_CTYPE, before.c_str());
  const std::pair<int, const char*> cases[] = {{'A', "A"},  {0x00, " "}, {0xCD, "-"}, {0xBA, "|"},
                                               {0xC9, "+"}, {0xB0, "#"}, {0xDB, "#"}, {0x18, "^"},
                                               {0x1B, "<"}, {0x01, "?"}, {0xE1, "?"}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(g.text[static_cast<std::size_t>(code)], text) << code;
    EXPECT_EQ(g.length[static_cast<std::size_t>(code)], std::string(text).size()) << code;
  }
  EXPECT_EQ(Utf8Glyphs().text[0xCD], "\u2550");
}

}  // namespace
}  // namespace katalox::platform::terminal
