/*
 * Keeps the screen as pairs of character and attribute bytes in m.video.bytes and runs a text
 * window over it. Writing changes only that memory; the functions that wait or look for input call
 * Present before they poll, so the user sees the latest state. The window's bounds in m.text count
 * from 0, the cursor from 1 inside the window, so a cell is the bound plus the cursor less 1.
 * Input goes the other way: PollDevice fetches events and Take sorts them into the key queue and
 * the pending mouse reports, which the waits test.
 */
#include "platform/text_layer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace katalox::platform {

namespace {

constexpr std::uint8_t kBlank = ' ';
// Mouse reports the program has not read yet; beyond this the oldest give way, and since
// every report carries the full button state, nothing but intermediate motion is lost.
constexpr std::size_t kMaxPendingMouse = 256;
constexpr std::int64_t kKeyLookIntervalMs = 10;

int WindowWidth(const TextState& t) {
  return t.max_col - t.min_col + 1;
}
int WindowHeight(const TextState& t) {
  return t.max_row - t.min_row + 1;
}

void FillRect(Machine& m, int top, int left, int bottom, int right, std::uint8_t attr) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) PutCell(m, col, row, kBlank, attr);
  }
}

void ScrollWindowUp(Machine& m) {
  const TextState& t = m.text;
  BiosScrollUp(m, 1, t.min_row, t.min_col, t.max_row, t.max_col, t.attr);
}

void LineFeed(Machine& m) {
  TextState& t = m.text;
  if (t.cursor_y >= WindowHeight(t)) {
    ScrollWindowUp(m);
    t.cursor_y = WindowHeight(t);
  } else {
    ++t.cursor_y;
  }
}

// Events of one poll share one time, that of their filing. Mouse reports are dropped while no
// driver is installed.
void Take(Machine& m, std::vector<InputEvent>& events) {
  const std::int64_t now = m.device->NowMs();
  for (InputEvent& e : events) {
    e.at_ms = now;
    if (e.kind == InputEvent::Kind::Key) {
      m.keys.push_back(e.key);
    } else if (m.mouse.installed) {
      auto& pending = m.mouse.pending;
      // Consecutive motion with the same buttons says nothing a read needs but the last cell.
      if (!pending.empty() && pending.back().left == e.left && pending.back().right == e.right &&
          pending.back().middle == e.middle) {
        pending.back() = e;
      } else {
        pending.push_back(e);
      }
      if (pending.size() > kMaxPendingMouse) pending.pop_front();
    }
  }
  events.clear();
}

void PollDevice(Machine& m, int timeout_ms, WakeFd also = {}) {
  std::vector<InputEvent> events;
  m.device->Poll(events, timeout_ms, also);
  Take(m, events);
}

}  // namespace

void PollInput(Machine& m, int timeout_ms, WakeFd also) {
  PollDevice(m, timeout_ms, also);
}

void WaitForInput(Machine& m, InputWait what) {
  // Without a driver no report is ever filed: only a key can end the wait.
  const bool keys = what == InputWait::KeyOrMouse || !m.mouse.installed;
  // With MouseOnly a key that comes stays queued for a later ReadKey and the wait goes on. A poll
  // may bring nothing that counts, so the queues are tested again after each.
  while (m.mouse.pending.empty() && !(keys && !m.keys.empty())) {
    Present(m);
    PollDevice(m, -1);
  }
}

int CurrentTextMode(const Machine& m) {
  return m.text.last_mode;
}

void SetTextMode(Machine& m, int mode, int least_rows) {
  int rows = 25;
  std::uint8_t bios_mode = 3;
  if (mode == kModeTall) {
    const std::uint8_t adapter = IdentifyAdapter(m);
    // The 8x8 font gives 43 rows on an EGA and 50 on a VGA; a CGA has no such font.
    if (adapter == 3 || adapter == 4) rows = 43;
    if (adapter == 5 || adapter == 6) rows = 50;
    // The adapter's rows are the lower bound and must not exceed kMaxRows. With least_rows 43, a
    // 25-row terminal gets 43 rows and a 50-row one keeps 50.
    rows = std::clamp(least_rows, rows, kMaxRows);
  } else if (mode == 7) {
    bios_mode = 7;
  } else {
    // Any unknown mode becomes 80x25, so last_mode holds one of three values.
    mode = kMode80x25;
  }
  m.video.rows = rows;
  m.video.mode = bios_mode;
  m.video.cursor_visible = true;
  // Resets window, cursor and colours together, so the fields that depend on the mode have to be
  // set after it.
  m.text = TextState{};
  m.text.max_row = rows - 1;
  m.text.last_mode = mode;
  m.text.check_snow = IdentifyAdapter(m) == 2 && bios_mode != 7;
  for (int i = 0; i < kColumns * kMaxRows; ++i) {
    m.video.bytes[2 * i] = kBlank;
    m.video.bytes[2 * i + 1] = 0x07;
  }
}

void SetWindow(Machine& m, int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > kColumns || y2 > m.video.rows) return;
  TextState& t = m.text;
  t.min_col = x1 - 1;
  t.min_row = y1 - 1;
  t.max_col = x2 - 1;
  t.max_row = y2 - 1;
  // The cursor is relative to the window, so the old position could lie outside the new one.
  t.cursor_x = 1;
  t.cursor_y = 1;
}

void GoToXY(Machine& m, int x, int y) {
  TextState& t = m.text;
  if (x < 1 || y < 1 || x > WindowWidth(t) || y > WindowHeight(t)) return;
  t.cursor_x = x;
  t.cursor_y = y;
}

int WhereX(const Machine& m) {
  return m.text.cursor_x;
}
int WhereY(const Machine& m) {
  return m.text.cursor_y;
}

void SetTextColor(Machine& m, int color) {
  auto c = static_cast<std::uint8_t>(color);
  // Bit 4 and above of the colour become bit 7: 20 (0x14) turns into 0x84, and on background 1 the
  // attribute is 0x94. A colour below 16 clears bit 7 again.
  if (c > 15) c = static_cast<std::uint8_t>((c & 0x0F) | 0x80);
  m.text.attr = static_cast<std::uint8_t>((m.text.attr & 0x70) | (c & 0x8F));
}

void SetTextBackground(Machine& m, int color) {
  // Bit 7 and the foreground stay: colour 12 on attribute 0x07 keeps its low three bits, 4, and
  // gives 0x47.
  m.text.attr = static_cast<std::uint8_t>((m.text.attr & 0x8F) | ((color & 0x07) << 4));
}

void SetTextAttr(Machine& m, std::uint8_t attr) {
  m.text.attr = attr;
}
std::uint8_t TextAttr(const Machine& m) {
  return m.text.attr;
}

void WriteText(Machine& m, std::string_view text) {
  TextState& t = m.text;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    switch (ch) {
      case 7:
        Bell(m);
        break;
      case 8:
        // Moves without erasing and stops at the window's left edge; ReadLine therefore sends
        // backspace, space, backspace to remove a character.
        if (t.cursor_x > 1) --t.cursor_x;
        break;
      case 10:
        // A line feed keeps the column, which is why WriteLine sends a carriage return before it.
        LineFeed(m);
        break;
      case 13:
        t.cursor_x = 1;
        break;
      default:
        PutCell(m, t.min_col + t.cursor_x - 1, t.min_row + t.cursor_y - 1, ch, t.attr);
        // The wrap comes with the character that fills the row, not with the next one, so writing
        // the window's bottom right cell scrolls the window.
        if (++t.cursor_x > WindowWidth(t)) {
          t.cursor_x = 1;
          LineFeed(m);
        }
    }
  }
}

void WriteLine(Machine& m, std::string_view text) {
  WriteText(m, text);
  WriteText(m, "\r\n");
}

void WriteGlyphs(Machine& m, std::string_view text) {
  TextState& t = m.text;
  const int width = WindowWidth(t);
  const int row = t.min_row + t.cursor_y - 1;
  for (char c : text) {
    if (t.cursor_x > width) break;
    PutCell(m, t.min_col + t.cursor_x - 1, row, static_cast<std::uint8_t>(c), t.attr);
    ++t.cursor_x;
  }
  // The loop can leave the cursor one past the edge: in a window 10 wide, "abcde" from column 8
  // shows "abc", reaches 11 and is set back to 10.
  t.cursor_x = std::min(t.cursor_x, width);
}

void ClearWindow(Machine& m) {
  TextState& t = m.text;
  FillRect(m, t.min_row, t.min_col, t.max_row, t.max_col, t.attr);
  t.cursor_x = 1;
  t.cursor_y = 1;
}

void ClearToEndOfLine(Machine& m) {
  const TextState& t = m.text;
  const int row = t.min_row + t.cursor_y - 1;
  FillRect(m, row, t.min_col + t.cursor_x - 1, row, t.max_col, t.attr);
}

bool KeyPressed(Machine& m) {
  if (!m.keys.empty()) return true;
  Present(m);
  PollDevice(m, 0);
  return !m.keys.empty();
}

bool KeyWaitingNow(Machine& m) {
  if (!m.keys.empty()) return true;
  const std::int64_t now = m.device->NowMs();
  // Between two looks the answer is false even if a key has just come; a later look finds it. Keys
  // already queued are reported above without regard to the interval.
  if (now - m.last_key_look_ms < kKeyLookIntervalMs) return false;
  m.last_key_look_ms = now;
  PresentThrottled(m);
  PollDevice(m, 0);
  return !m.keys.empty();
}

std::uint8_t ReadKey(Machine& m) {
  while (m.keys.empty()) {
    Present(m);
    PollDevice(m, -1);
  }
  const std::uint8_t key = m.keys.front();
  m.keys.pop_front();
  return key;
}

// Bytes from 32 up are taken, those beyond ASCII too. Once max_length is reached they are dropped
// without an echo, and other control keys are ignored.
std::string ReadLine(Machine& m, int max_length) {
  std::string line;
  const auto erase_one = [&] {
    line.pop_back();
    WriteText(m, "\b \b");
  };
  for (;;) {
    const std::uint8_t key = ReadKey(m);
    if (key == 0) {
      // The scan code has to be read off as well, or it would be taken for a character: F1 sends 0
      // and 59, and 59 is ";".
      ReadKey(m);  // an extended key has no place in a line
    } else if (key == 13) {
      WriteText(m, "\r\n");
      return line;
    } else if (key == 8) {
      if (!line.empty()) erase_one();
    } else if (key == 27) {
      while (!line.empty()) erase_one();
    } else if (key >= 32 && static_cast<int>(line.size()) < max_length) {
      line += static_cast<char>(key);
      WriteText(m, std::string_view(&line.back(), 1));
    }
  }
}

void Delay(Machine& m, int ms) {
  // Drawn first, so that the pause shows the latest text; a delay of 0 still draws.
  Present(m);
  if (ms > 0) m.device->Sleep(ms);
}

void Bell(Machine& m) {
  m.device->Bell();
}
std::int64_t NowMs(Machine& m) {
  return m.device->NowMs();
}

void SetCursorShape(Machine& m, bool on) {
  m.video.cursor_visible = on;
}

namespace {

// The rectangle as the BIOS takes it: corners cut to the screen, nothing when inverted.
bool ClipRect(const Machine& m, int& top, int& left, int& bottom, int& right) {
  // Cuts the caller's own variables, so the scrolls work out height and blank rows from what is
  // left on the screen.
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, m.video.rows - 1);
  right = std::min(right, kColumns - 1);
  return top <= bottom && left <= right;
}

// Both rows and the columns lie inside the buffer (ClipRect): the cells move as one block,
// as a scroll is done on every line the loading stars fill.
void CopyRow(Machine& m, int from_row, int to_row, int left, int right) {
  const auto cell = [](int col, int row) {
    return static_cast<std::size_t>(row * kColumns + col) * 2;
  };
  std::memmove(m.video.bytes + cell(left, to_row), m.video.bytes + cell(left, from_row),
               static_cast<std::size_t>(right - left + 1) * 2);
}

}  // namespace

void BiosScrollUp(Machine& m, int lines, int top, int left, int bottom, int right,
                  std::uint8_t attr) {
  if (!ClipRect(m, top, left, bottom, right)) return;
  const int height = bottom - top + 1;
  // As in the BIOS, 0 lines blanks the whole rectangle; so does a count that would leave no row to
  // move.
  if (lines <= 0 || lines >= height) {
    FillRect(m, top, left, bottom, right, attr);
    return;
  }
  // Goes from the top so that each row is read before it is overwritten: rows 5 to 9 by 2 lines
  // copy 7, 8, 9 to 5, 6, 7, then 8 and 9 are blanked.
  for (int row = top; row + lines <= bottom; ++row) CopyRow(m, row + lines, row, left, right);
  FillRect(m, bottom - lines + 1, left, bottom, right, attr);
}

void BiosScrollDown(Machine& m, int lines, int top, int left, int bottom, int right,
                    std::uint8_t attr) {
  if (!ClipRect(m, top, left, bottom, right)) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) {
    FillRect(m, top, left, bottom, right, attr);
    return;
  }
  // Goes from the bottom for the same reason: rows 5 to 9 by 2 lines copy 7, 6, 5 to 9, 8, 7. From
  // the top, row 5 would overwrite 7 before 7 had moved.
  for (int row = bottom; row - lines >= top; --row) CopyRow(m, row - lines, row, left, right);
  FillRect(m, top, left, top + lines - 1, right, attr);
}

void SetBlinkOrBright(Machine& m, bool bright) {
  m.video.bright_background = bright;
}
std::uint8_t BiosVideoMode(const Machine& m) {
  return m.video.mode;
}

std::uint8_t IdentifyAdapter(const Machine& m) {
  const int rows = m.device->TerminalRows();
  // Tested from the largest down, so 45 rows give 4 and 30 give 2.
  if (rows >= 50) return 6;
  if (rows >= 43) return 4;
  return 2;
}

std::uint8_t CellChar(const Machine& m, int col, int row) {
  if (col < 0 || row < 0 || col >= kColumns || row >= m.video.rows) return 0;
  return m.video.bytes[(row * kColumns + col) * 2];
}

std::uint8_t CellAttr(const Machine& m, int col, int row) {
  if (col < 0 || row < 0 || col >= kColumns || row >= m.video.rows) return 0;
  return m.video.bytes[(row * kColumns + col) * 2 + 1];
}

void PutCell(Machine& m, int col, int row, std::uint8_t ch, std::uint8_t attr) {
  // FillRect and WriteText rely on this test to stay inside the mode's rows; CopyRow goes past it
  // and needs ClipRect first.
  if (col < 0 || row < 0 || col >= kColumns || row >= m.video.rows) return;
  const int at = (row * kColumns + col) * 2;
  m.video.bytes[at] = ch;
  m.video.bytes[at + 1] = attr;
}

}  // namespace katalox::platform
