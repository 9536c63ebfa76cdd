#pragma once
// The outside world of the machine: a terminal, or the scripted headless stand-in.

#include <cstdint>
#include <vector>

namespace katalox::platform {

inline constexpr int kColumns = 80;
inline constexpr int kMaxRows = 50;

// Text-mode video memory: 80 columns by up to 50 rows of (CP437 character, attribute) pairs,
// stored as in the PC's memory: byte 2n the character, byte 2n+1 the attribute.
struct VideoMemory {
  std::uint8_t bytes[kColumns * kMaxRows * 2] = {};
  int rows = 25;                   // rows of the current text mode: 25, 43 or 50
  std::uint8_t mode = 3;           // BIOS video mode number
  bool bright_background = false;  // attribute bit 7: bright background (true) or blink
  bool cursor_visible = true;      // cursor shape on (lines 6-7) or off
};

// What the presenter draws: the video memory, the hardware cursor and the mouse pointer.
struct Frame {
  const VideoMemory* video = nullptr;
  int cursor_col = 0;  // absolute, 0-based
  int cursor_row = 0;
  bool cursor_visible = true;  // the cursor shape is on
  bool pointer_visible = false;
  int pointer_col = 0;  // absolute, 0-based
  int pointer_row = 0;
};

// One piece of input.  A key is one PC byte: an extended key arrives as two key events,
// 0 and then its scan code.  A mouse event carries the pointer cell and the button states
// after the change it reports.
struct InputEvent {
  enum class Kind { Key, Mouse };
  Kind kind = Kind::Key;
  std::uint8_t key = 0;
  int col = 0;  // 0-based cell of the pointer
  int row = 0;
  bool left = false;
  bool right = false;
  bool middle = false;
  std::int64_t at_ms = 0;  // when the machine took it in (device clock)
};

// A descriptor that ends a wait for input too, once it is ready for events (poll's POLLOUT,
// POLLIN): a printer that takes bytes again, an lp that has ended.  fd -1: none.
struct WakeFd {
  int fd = -1;
  short events = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  // Shows the frame; only what changed since the last call needs to reach the terminal.
  virtual void Present(const Frame& frame) = 0;
  // Waits up to timeout_ms (negative: until input arrives, or also is ready) and appends what
  // came in.  Called only when the program looks for input.
  virtual void Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also = {}) = 0;
  virtual void Bell() = 0;
  virtual void Sleep(int ms) = 0;
  virtual std::int64_t NowMs() = 0;
  // Rows the terminal can show when asked; decides the adapter type.
  virtual int TerminalRows() = 0;
  // Whether the terminal can report the mouse (and the device file allows it).
  virtual bool MouseAvailable() = 0;
};

}  // namespace katalox::platform
