#include "devices/text_windows.h"

#include <algorithm>
#include <cstring>

#include "platform/text_layer.h"

namespace katalox {

// Retrace waits under the check-snow flag kept a CGA from showing snow; a terminal has none,
// so every operation here moves its cells at once whatever the flag says.

const FrameSet SingleFrame = {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9};
const FrameSet DoubleFrame = {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC};

namespace {

constexpr std::size_t kMaxTitle = 63;

// A window shrunk past nothing (a frame drawn on a one-cell window) holds no cells.
int Width(const platform::TextState& t) {
  return std::max(0, t.max_col - t.min_col + 1);
}
int Height(const platform::TextState& t) {
  return std::max(0, t.max_row - t.min_row + 1);
}

// The cursor keeps its place relative to the window, kept inside it.
void KeepCursorInside(platform::TextState& t) {
  t.cursor_x = std::clamp(t.cursor_x, 1, std::max(1, Width(t)));
  t.cursor_y = std::clamp(t.cursor_y, 1, std::max(1, Height(t)));
}

// Screen column of the run that starts at window column x, and how many cells of count fit
// on the row before the window's right edge; 0 when the start lies outside the window.
int RunLength(const platform::TextState& t, int x, int y, int count, int& col, int& row) {
  if (x < 1 || y < 1 || count <= 0) return 0;
  col = x - 1 + t.min_col;
  row = y - 1 + t.min_row;
  if (col > 255 || col > t.max_col || row > 255 || row > t.max_row) return 0;
  return std::min(count, t.max_col - col + 1);
}

// Whether the window's run on this row lies wholly in video memory, so it moves as a block.
bool OnScreen(const platform::Machine& m, const platform::TextState& t, int row) {
  return row >= 0 && row < m.video.rows && t.min_col >= 0 && t.max_col < platform::kColumns;
}

std::size_t RowOffset(const platform::TextState& t, int row) {
  return static_cast<std::size_t>(row * platform::kColumns + t.min_col) * 2;
}

}  // namespace

void SaveWindowState(const platform::Machine& m, WindowState& state) {
  const platform::TextState& t = m.text;
  state.min_col = static_cast<std::uint8_t>(t.min_col);
  state.min_row = static_cast<std::uint8_t>(t.min_row);
  state.max_col = static_cast<std::uint8_t>(t.max_col);
  state.max_row = static_cast<std::uint8_t>(t.max_row);
  state.cursor_x = static_cast<std::uint8_t>(t.cursor_x);
  state.cursor_y = static_cast<std::uint8_t>(t.cursor_y);
  state.attr = t.attr;
}

void RestoreWindowState(platform::Machine& m, const WindowState& state) {
  platform::TextState& t = m.text;
  t.min_col = state.min_col;
  t.min_row = state.min_row;
  t.max_col = state.max_col;
  t.max_row = state.max_row;
  t.cursor_x = state.cursor_x;
  t.cursor_y = state.cursor_y;
  t.attr = state.attr;
}

void DrawFrame(platform::Machine& m, std::string_view title, const FrameSet& frame,
               std::uint8_t title_attr, std::uint8_t frame_attr) {
  platform::TextState& t = m.text;
  const int w = t.max_col - t.min_col + 1;
  const int h = t.max_row - t.min_row + 1;
  const int left = t.min_col;
  const int right = t.max_col;
  const int top = t.min_row;
  const int bottom = t.max_row;
  platform::PutCell(m, left, top, frame[0], frame_attr);
  for (int col = left + 1; col < right; ++col) platform::PutCell(m, col, top, frame[1], frame_attr);
  platform::PutCell(m, right, top, frame[2], frame_attr);

  title = title.substr(0, kMaxTitle);
  if (static_cast<int>(title.size()) > w - 2) title = title.substr(0, std::max(0, w - 2));
  const int start = left + (w - static_cast<int>(title.size())) / 2;
  for (std::size_t i = 0; i < title.size(); ++i) {
    platform::PutCell(m, start + static_cast<int>(i), top, static_cast<std::uint8_t>(title[i]),
                      title_attr);
  }

  for (int row = top + 1; row < bottom; ++row) {
    platform::PutCell(m, left, row, frame[3], frame_attr);
    platform::PutCell(m, right, row, frame[4], frame_attr);
  }
  if (h > 1) {
    platform::PutCell(m, left, bottom, frame[5], frame_attr);
    for (int col = left + 1; col < right; ++col) {
      platform::PutCell(m, col, bottom, frame[6], frame_attr);
    }
    platform::PutCell(m, right, bottom, frame[7], frame_attr);
  }
  ++t.min_col;
  ++t.min_row;
  --t.max_col;
  --t.max_row;
  KeepCursorInside(t);
}

void PutChars(platform::Machine& m, int x, int y, int count, std::uint8_t ch, std::uint8_t attr) {
  int col = 0, row = 0;
  const int n = RunLength(m.text, x, y, count, col, row);
  for (int i = 0; i < n; ++i) platform::PutCell(m, col + i, row, ch, attr);
}

void FillWindow(platform::Machine& m, std::uint8_t ch, std::uint8_t attr) {
  const platform::TextState& t = m.text;
  for (int row = t.min_row; row < t.min_row + Height(t); ++row) {
    for (int col = t.min_col; col < t.min_col + Width(t); ++col) {
      platform::PutCell(m, col, row, ch, attr);
    }
  }
}

void SaveWindowCells(const platform::Machine& m, std::vector<std::uint8_t>& buffer) {
  const platform::TextState& t = m.text;
  const int w = Width(t);
  buffer.resize(WindowBytes(m));
  if (buffer.empty()) return;  // a window of no cells: memcpy must not see the null buffer
  std::size_t at = 0;
  for (int row = t.min_row; row < t.min_row + Height(t); ++row, at += 2 * w) {
    if (OnScreen(m, t, row)) {
      std::memcpy(buffer.data() + at, m.video.bytes + RowOffset(t, row), 2 * w);
      continue;
    }
    for (int i = 0; i < w; ++i) {
      buffer[at + 2 * i] = platform::CellChar(m, t.min_col + i, row);
      buffer[at + 2 * i + 1] = platform::CellAttr(m, t.min_col + i, row);
    }
  }
}

void RestoreWindowCells(platform::Machine& m, const std::vector<std::uint8_t>& buffer) {
  const platform::TextState& t = m.text;
  const int w = Width(t);
  if (w == 0) return;
  std::size_t at = 0;
  for (int row = t.min_row; row < t.min_row + Height(t); ++row, at += 2 * w) {
    // A buffer saved from a smaller window restores what it holds and no more.
    if (at + 2 * w > buffer.size()) return;
    if (OnScreen(m, t, row)) {
      std::memcpy(m.video.bytes + RowOffset(t, row), buffer.data() + at, 2 * w);
      continue;
    }
    for (int i = 0; i < w; ++i) {
      platform::PutCell(m, t.min_col + i, row, buffer[at + 2 * i], buffer[at + 2 * i + 1]);
    }
  }
}

std::uint16_t WindowBytes(const platform::Machine& m) {
  return static_cast<std::uint16_t>(2 * Width(m.text) * Height(m.text));
}

}  // namespace katalox
