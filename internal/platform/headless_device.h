#pragma once
// The machine's face for tests: input comes from a script, the screen is read back from video
// memory, the clock only moves when the program waits, and nothing ever blocks.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace katalox::platform {

// Thrown when the program waits for input the script does not hold; what() shows the screen.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class MouseButton { Left, Right, Middle };

class HeadlessDevice : public Device {
 public:
  // Each scripted step reaches the program this long after the one before, so that a step
  // is not seen together with the next (a click and a following key are two moments).
  static constexpr int kStepGapMs = 100;
  // Consecutive polls that find nothing, with the screen unchanged, before the script counts
  // as run out; a hard limit holds even when the screen keeps changing.
  static constexpr int kIdlePollLimit = 1000;
  static constexpr int kBusyPollLimit = 20000;
  static constexpr int kRealWaitMs = 1000;

  explicit HeadlessDevice(int terminal_rows = 25, bool mouse = true);

  // Script.  Screen cells are counted from 1, as the screens place them.
  void Key(int code);  // one PC byte
  void Key(
      std::string_view name);  // "Enter", "Esc", "F1", "Shift+F3", "Down", "Ctrl+S", "Alt+X" ...
  void Keys(std::initializer_list<std::string_view> names);
  // UTF-8 (or raw CP437 bytes), one key per character; a character the PC keyboard has no
  // code for (the euro sign) is the extended key 0, as the terminal gives it.
  void Type(std::string_view text);
  void MoveMouse(int col, int row);
  void Press(int col, int row, MouseButton button = MouseButton::Left);
  void Release(int col, int row, MouseButton button = MouseButton::Left);
  void Click(int col, int row);  // left press and release, arriving together
  void RightClick(int col, int row);
  // Runs an action when the program next waits after the steps before it, e.g. to check the
  // screen at that moment or to change a file the program is about to read.
  void Then(std::function<void()> action);
  bool ScriptDone() const { return script_.empty(); }
  std::size_t StepsLeft() const { return script_.size(); }

  // Observations.
  int bells() const { return bells_; }
  int presents() const { return presents_; }
  // Waits with a time limit that ran out with nothing come: on a terminal, each is a wake-up
  // of a program that has nothing to do.
  int timed_out_waits() const { return timed_out_waits_; }
  const Frame& last_frame() const { return frame_; }
  void set_terminal_rows(int rows) { terminal_rows_ = rows; }
  // 0 hands each step to the very next poll, for tests of the polling itself.
  void set_step_gap_ms(int ms) { step_gap_ms_ = ms; }

  // Device.
  void Present(const Frame& frame) override;
  // A real descriptor in also (a FIFO as LPT1, an lp that runs) is waited for in real time,
  // up to kRealWaitMs: when it is ready the poll returns at once, the clock unmoved.
  void Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also = {}) override;
  void Bell() override { ++bells_; }
  void Sleep(int ms) override;
  std::int64_t NowMs() override { return now_ms_; }
  int TerminalRows() override { return terminal_rows_; }
  bool MouseAvailable() override { return mouse_; }

 private:
  struct Step {
    std::vector<InputEvent> events;
    std::function<void()> action;
  };
  void Add(Step step);
  InputEvent MouseEvent(int col, int row) const;
  // One step: button pressed at the cell, then released there.
  void PressAndRelease(bool& button, int col, int row);
  [[noreturn]] void Exhausted(const char* why) const;

  int terminal_rows_;
  bool mouse_;
  std::deque<Step> script_;
  std::int64_t now_ms_ = 0;
  std::int64_t next_step_ms_ = 0;  // when the next step may arrive
  int step_gap_ms_ = kStepGapMs;
  bool left_ = false, right_ = false, middle_ = false;
  int idle_polls_ = 0;
  int busy_polls_ = 0;
  int bells_ = 0;
  int presents_ = 0;
  int timed_out_waits_ = 0;
  Frame frame_;
  std::vector<std::uint8_t> shown_;  // the video bytes last presented
};

// The PC code(s) of a named key; throws std::invalid_argument for an unknown name.
std::vector<std::uint8_t> KeyCodes(std::string_view name);

// The screen as text: numbered rows of glyphs, the cursor, and with attrs the
// attribute bytes of each row in hex below it.
std::string DumpScreen(const VideoMemory& video, const Frame* frame = nullptr, bool attrs = false);

}  // namespace katalox::platform
