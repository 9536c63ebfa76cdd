// A small program on the terminal face for the tests that run it inside tmux: it shows all
// 256 glyphs and the 16 x 16 colours, echoes the PC codes of what it reads, and ends on request.
//   q: ends normally, x: ends with a message, k: crashes, e: writes a report and calls
//   exit(), u: writes past a heap block (a sanitizer's report), h: hides the cursor,
//   p: shows the mouse pointer on column 2 of row 8, w: from then on only looks for input
//   without waiting.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/terminal/terminal_session.h"

namespace {

using katalox::platform::InputEvent;
using katalox::platform::Machine;

constexpr int kKeyRow = 16;
constexpr int kMouseRow = 17;
constexpr int kReadyRow = 20;

void Put(Machine& m, int row, int col, const std::string& text, std::uint8_t attr = 0x07) {
  for (char c : text) {
    if (col >= katalox::platform::kColumns) return;
    m.video.bytes[2 * (row * 80 + col)] = static_cast<std::uint8_t>(c);
    m.video.bytes[2 * (row * 80 + col) + 1] = attr;
    ++col;
  }
}

void ClearRow(Machine& m, int row) {
  Put(m, row, 0, std::string(80, ' '));
}

int Run(std::unique_ptr<Machine> machine, const std::string& dir) {
  Machine& m = *machine;
  std::ofstream(dir + "/probe.pid") << getpid() << '\n';
  std::fprintf(stderr, "probe: a note written while full-screen\n");
  for (int code = 0; code < 256; ++code) {
    m.video.bytes[2 * ((code / 32) * 80 + code % 32)] = static_cast<std::uint8_t>(code);
  }
  // Row 8 + bg: every foreground on background bg, then on the bright background 8 + bg.
  m.video.bright_background = true;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < 16; ++fg) {
      Put(m, 8 + bg, fg, "X", static_cast<std::uint8_t>(bg << 4 | fg));
      Put(m, 8 + bg, 16 + fg, "X", static_cast<std::uint8_t>(0x80 | bg << 4 | fg));
    }
  }
  Put(m, kReadyRow, 0, "READY");
  std::string keys = "K:";
  std::string mouse = "M:";
  std::vector<InputEvent> events;
  bool busy = false;
  while (true) {
    ClearRow(m, kKeyRow);
    Put(m, kKeyRow, 0, keys.substr(keys.size() > 80 ? keys.size() - 80 : 0));
    ClearRow(m, kMouseRow);
    Put(m, kMouseRow, 0, mouse.substr(mouse.size() > 80 ? mouse.size() - 80 : 0));
    m.text.cursor_x = static_cast<int>(std::min<std::size_t>(keys.size(), 79)) + 1;
    m.text.cursor_y = kKeyRow + 1;
    katalox::platform::Present(m);
    events.clear();
    if (busy) {
      usleep(5000);  // some work between the looks
      m.device->Poll(events, 0);
    } else {
      m.device->Poll(events, -1);
    }
    for (const InputEvent& e : events) {
      if (e.kind == InputEvent::Kind::Mouse) {
        mouse += " m" + std::to_string(e.col) + "," + std::to_string(e.row) + (e.left ? "L" : "") +
                 (e.right ? "R" : "") + (e.middle ? "M" : "");
        continue;
      }
      keys += " " + std::to_string(e.key);
      if (e.key == 'q') return 0;
      if (e.key == 'x') throw katalox::platform::ProgramExit{3, "PROBE EXIT MESSAGE"};
      if (e.key == 'k') std::abort();
      if (e.key == 'e') {
        std::fprintf(stderr, "probe: internal error report\n");
        std::exit(70);
      }
      if (e.key == 'u') {
        char* block = new char[4];
        volatile int past = 4;
        block[past] = 1;
        delete[] block;
      }
      if (e.key == 'h') m.video.cursor_visible = false;
      if (e.key == 'w') busy = true;
      if (e.key == 'p') {
        m.mouse.installed = true;
        m.mouse.show_counter = 0;
        m.mouse.x = 2 * 8;
        m.mouse.y = 8 * 8;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  return katalox::platform::RunOnTerminal(
      dir, nullptr, [&](std::unique_ptr<Machine> m) { return Run(std::move(m), dir); });
}
