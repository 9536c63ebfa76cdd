#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

#include "platform/text_layer.h"

namespace katalox::platform {

namespace {

// A ReadMouse that finds nothing to read, not even a key, waits this long, so that a loop
// polling the mouse alone sleeps (also one that forgot to ask MousePresent).  The screens'
// loops wait in WaitForInput first, and never wait here.
constexpr int kMousePollMs = 50;

// Reports older than this when a read comes were made while nothing watched the mouse: the
// hardware only ever shows the present state, so they count for where the pointer and the
// buttons are now, not as clicks.
constexpr std::int64_t kStaleReportMs = 250;

// Keeps the pointer inside the ranges; true when it had to be moved.
bool Clamp(platform::MouseDriver& d) {
  const int x = std::clamp(d.x, d.min_x, d.max_x);
  const int y = std::clamp(d.y, d.min_y, d.max_y);
  const bool moved = x != d.x || y != d.y;
  d.x = x;
  d.y = y;
  return moved;
}

// A reported cell lies in the ranges when it is on the screen (a terminal can be larger, and
// a range can reach below the 25 rows) and any of its 8 x 8 units is in them: a range need
// not start on a cell's edge (x = 420 is inside the cell of x 416 to 423).
bool CellInRanges(const platform::MouseDriver& d, int col, int row, int rows) {
  constexpr int kLast = 7;
  const bool on_screen = col >= 0 && col < platform::kColumns && row >= 0 && row < rows;
  return on_screen && col * 8 + kLast >= d.min_x && col * 8 <= d.max_x &&
         row * 8 + kLast >= d.min_y && row * 8 <= d.max_y;
}

// A report moves the pointer when the mouse moved to another cell, and always when a button
// went down or up: a press or release acts where it was reported, even at the cell of the
// report before after a reset or a set position moved the pointer away.  A report of the
// same cell and buttons leaves a set position alone.
void Apply(platform::MouseDriver& d, const platform::InputEvent& e, int rows) {
  const bool buttons_changed =
      e.left != d.real_left || e.right != d.real_right || e.middle != d.real_middle;
  if (buttons_changed || e.col != d.real_col || e.row != d.real_row) {
    d.real_col = e.col;
    d.real_row = e.row;
    d.x = e.col * 8;
    d.y = e.row * 8;
    Clamp(d);
    d.beyond = !CellInRanges(d, e.col, e.row, rows);
  }
  d.real_left = e.left;
  d.real_right = e.right;
  d.real_middle = e.middle;
  d.left = e.left;
  d.right = e.right;
  d.middle = e.middle;
}

// The driver keeps min <= max whatever order the limits come in.
void SetRange(int& lo, int& hi, std::uint16_t max, std::uint16_t min) {
  lo = std::min(min, max);
  hi = std::max(min, max);
}

}  // namespace

void ResetMouse(platform::Machine& m) {
  platform::MouseDriver& d = m.mouse;
  const int rows = m.video.rows;
  d.show_counter = -1;
  d.min_x = 0;
  d.max_x = platform::kColumns * 8 - 1;
  d.min_y = 0;
  d.max_y = rows * 8 - 1;
  d.x = platform::kColumns * 8 / 2;
  d.y = (rows / 2) * 8;
  d.beyond = false;
  d.left = d.right = d.middle = false;
}

void ShowMouse(platform::Machine& m) {
  if (m.mouse.show_counter < 0) ++m.mouse.show_counter;
}

void HideMouse(platform::Machine& m) {
  --m.mouse.show_counter;
}

MouseReport ReadMouse(platform::Machine& m) {
  platform::MouseDriver& d = m.mouse;
  const std::int64_t now = platform::NowMs(m);
  while (!d.pending.empty() && now - d.pending.front().at_ms > kStaleReportMs) {
    Apply(d, d.pending.front(), m.video.rows);
    d.pending.pop_front();
  }
  // A key waiting is the caller's to read: no wait for a report then.
  if (d.pending.empty() && m.keys.empty()) {
    platform::Present(m);
    platform::PollInput(m, kMousePollMs);
  }
  // One report per read, so a press and its release that came together are two reads.
  if (!d.pending.empty()) {
    Apply(d, d.pending.front(), m.video.rows);
    d.pending.pop_front();
  }
  Clamp(d);
  return {.x = static_cast<std::uint16_t>(d.x),
          .y = static_cast<std::uint16_t>(d.y),
          .left = d.left,
          .middle = d.middle,
          .right = d.right,
          .in_range = !d.beyond};
}

void SetMousePos(platform::Machine& m, std::uint16_t x, std::uint16_t y) {
  m.mouse.x = x;
  m.mouse.y = y;
  m.mouse.beyond = Clamp(m.mouse);
}

// Narrower ranges that push the pointer to their edge leave it held there, beyond them.
void SetMouseXRange(platform::Machine& m, std::uint16_t max, std::uint16_t min) {
  SetRange(m.mouse.min_x, m.mouse.max_x, max, min);
  if (Clamp(m.mouse)) m.mouse.beyond = true;
}

void SetMouseYRange(platform::Machine& m, std::uint16_t max, std::uint16_t min) {
  SetRange(m.mouse.min_y, m.mouse.max_y, max, min);
  if (Clamp(m.mouse)) m.mouse.beyond = true;
}

}  // namespace katalox::platform
