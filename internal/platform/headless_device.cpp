/*
 * Plays a queue of scripted steps to the program on a clock that is only a counter. The script
 * methods append steps; Poll takes them off the front, spaced by the step gap, and hands over
 * their events or runs their action. Present keeps the last frame and notices whether the screen
 * changed, which tells a busy program from one stuck polling. When input is wanted and no step is
 * left, Exhausted throws with a dump of that frame.
 */
#include "platform/headless_device.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "common/ascii_case.h"
#include "platform/cp437.h"

namespace katalox::platform {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  bool extended;
};

// Names match exactly, case included. An extended key is sent as a 0 byte and then its code.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 13, false}, {"Esc", 27, false},  {"Tab", 9, false}, {"Backspace", 8, false},
    {"Space", 32, false}, {"Home", 71, true},  {"Up", 72, true},  {"PgUp", 73, true},
    {"Left", 75, true},   {"Right", 77, true}, {"End", 79, true}, {"Down", 80, true},
    {"PgDn", 81, true},   {"Ins", 82, true},   {"Del", 83, true},
};

// PC scan codes of the letters A to Z, for Alt+letter.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// One or two digits only, so the sum cannot overflow; "07" counts as 7.
std::optional<int> Number(std::string_view text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::optional<char> Letter(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  const char c = ToUpperAscii(text[0]);
  if (c >= 'A' && c <= 'Z') return c;
  return std::nullopt;
}

}  // namespace

// Fixed names are tried first, then the prefixes. A prefix with an unusable rest, such as "F11" or
// "Ctrl+1", falls through to the throw at the end.
std::vector<std::uint8_t> KeyCodes(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == name) {
      if (k.extended) return {0, k.code};
      return {k.code};
    }
  }
  const auto after = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    return name.substr(prefix.size());
  };
  if (auto rest = after("Shift+F")) {
    if (auto n = Number(*rest); n && *n >= 1 && *n <= 10) {
      // Shift+F1 gives 84, Shift+F10 gives 93.
      return {0, static_cast<std::uint8_t>(83 + *n)};
    }
  } else if (auto rest = after("F")) {
    if (auto n = Number(*rest); n && *n >= 1 && *n <= 10) {
      // F1 gives 59, F10 gives 68.
      return {0, static_cast<std::uint8_t>(58 + *n)};
    }
  } else if (auto rest = after("Ctrl+")) {
    // Ctrl+S gives 19, the control code of the 19th letter.
    if (auto c = Letter(*rest)) return {static_cast<std::uint8_t>(*c - 'A' + 1)};
  } else if (auto rest = after("Alt+")) {
    if (auto c = Letter(*rest)) return {0, kLetterScan[*c - 'A']};
    // The size test turns away "Alt+01", which Number alone would accept.
    if (auto n = Number(*rest); n && rest->size() == 1) {
      // Alt+1 .. Alt+9, Alt+0
      return {0, static_cast<std::uint8_t>(*n == 0 ? 129 : 119 + *n)};
    }
  }
  throw std::invalid_argument("unknown key name: " + std::string(name));
}

HeadlessDevice::HeadlessDevice(int terminal_rows, bool mouse)
    : terminal_rows_(terminal_rows), mouse_(mouse) {}

void HeadlessDevice::Add(Step step) {
  script_.push_back(std::move(step));
}

void HeadlessDevice::Key(int code) {
  InputEvent e;
  e.key = static_cast<std::uint8_t>(code);
  Add({{e}, {}});
}

// Both bytes of an extended key share one step, so a single Poll delivers them with no gap
// between.
void HeadlessDevice::Key(std::string_view name) {
  Step step;
  for (std::uint8_t code : KeyCodes(name)) {
    InputEvent e;
    e.key = code;
    step.events.push_back(e);
  }
  Add(std::move(step));
}

void HeadlessDevice::Keys(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) Key(name);
}

void HeadlessDevice::Type(std::string_view text) {
  // A byte that starts no UTF-8 sequence is the CP437 byte it is.  A character that is no PC
  // key (one CP437 lacks, or keeps among its control codes) comes as the terminal gives it:
  // a key with no PC code.
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t ch = NextCodePoint(text, i);
    if (ch < 0x80) {
      Key(static_cast<int>(ch));
    } else if (ch == kNotUtf8) {
      // NextCodePoint has already moved i on, so the raw byte is read from the saved start.
      Key(static_cast<std::uint8_t>(text[start]));
    } else if (const auto byte = UnicodeToCp437(ch); byte && *byte >= 0x80) {
      Key(*byte);
    } else {
      Add({{InputEvent{}, InputEvent{}}, {}});  // 0, then the scan code 0
    }
  }
}

// The button flags are read when the step is scripted, not when Poll delivers it, so a later Press
// does not alter events already queued.
InputEvent HeadlessDevice::MouseEvent(int col, int row) const {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.col = col - 1;
  e.row = row - 1;
  e.left = left_;
  e.right = right_;
  e.middle = middle_;
  return e;
}

void HeadlessDevice::MoveMouse(int col, int row) {
  Add({{MouseEvent(col, row)}, {}});
}

namespace {
bool& ButtonFlag(MouseButton b, bool& left, bool& right, bool& middle) {
  return b == MouseButton::Left ? left : b == MouseButton::Right ? right : middle;
}
}  // namespace

void HeadlessDevice::Press(int col, int row, MouseButton button) {
  ButtonFlag(button, left_, right_, middle_) = true;
  Add({{MouseEvent(col, row)}, {}});
}

void HeadlessDevice::Release(int col, int row, MouseButton button) {
  ButtonFlag(button, left_, right_, middle_) = false;
  Add({{MouseEvent(col, row)}, {}});
}

// button must be one of this device's own flags, since MouseEvent reads the members: setting it
// before the first event and clearing it before the second is what makes them differ.
void HeadlessDevice::PressAndRelease(bool& button, int col, int row) {
  Step step;
  button = true;
  step.events.push_back(MouseEvent(col, row));
  button = false;
  step.events.push_back(MouseEvent(col, row));
  Add(std::move(step));
}

void HeadlessDevice::Click(int col, int row) {
  PressAndRelease(left_, col, row);
}

void HeadlessDevice::RightClick(int col, int row) {
  PressAndRelease(right_, col, row);
}

void HeadlessDevice::Then(std::function<void()> action) {
  Add({{}, std::move(action)});
}

void HeadlessDevice::Present(const Frame& frame) {
  ++presents_;
  frame_ = frame;
  if (frame.video == nullptr) return;
  const std::size_t size = static_cast<std::size_t>(frame.video->rows) * kColumns * 2;
  // The size is compared first so that memcmp never reads past shown_. Only changed characters or
  // attributes restart the idle count; a moved cursor does not.
  if (shown_.size() != size || std::memcmp(shown_.data(), frame.video->bytes, size) != 0) {
    shown_.assign(frame.video->bytes, frame.video->bytes + size);
    idle_polls_ = 0;
  }
}

void HeadlessDevice::Sleep(int ms) {
  if (ms > 0) now_ms_ += ms;
  // busy_polls_ is left alone, so a program that sleeps between empty polls still meets the hard
  // limit.
  idle_polls_ = 0;
}

// A negative timeout waits without limit, 0 only looks, and a positive one waits that many
// scripted milliseconds.
void HeadlessDevice::Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also) {
  if (also.fd >= 0) {
    // A real process or FIFO takes real time; the script's time goes on only after it.
    pollfd fd{also.fd, also.events, 0};
    const int wait = timeout_ms < 0 ? kRealWaitMs : std::min(timeout_ms, kRealWaitMs);
    // A timeout or an error of the real poll falls through to the script.
    if (::poll(&fd, 1, wait) > 0) return;
  }
  for (;;) {
    if (script_.empty()) {
      if (timeout_ms < 0) Exhausted("the program waits for a key, but the script has run out");
      if (timeout_ms > 0) ++timed_out_waits_;
      // Even a zero timeout costs 1 ms, so a program that polls until a deadline does reach it.
      now_ms_ += std::max(timeout_ms, 1);
      if (++idle_polls_ >= kIdlePollLimit || ++busy_polls_ >= kBusyPollLimit) {
        Exhausted("the program keeps polling for input, but the script has run out");
      }
      return;
    }
    if (next_step_ms_ > now_ms_) {
      // With a step due at 100 and the clock at 0, a timeout of 50 moves the clock to 50 and
      // brings nothing, while 200 moves it to 100 and delivers the step.
      if (timeout_ms >= 0 && now_ms_ + timeout_ms < next_step_ms_) {
        if (timeout_ms > 0) ++timed_out_waits_;
        now_ms_ += std::max(timeout_ms, 1);
        return;
      }
      now_ms_ = next_step_ms_;
    }
    // The step leaves the queue before its action runs, so ScriptDone and StepsLeft no longer
    // count it there.
    Step step = std::move(script_.front());
    script_.pop_front();
    // The gap runs from the actual delivery, so steps do not bunch up after a long pause.
    next_step_ms_ = now_ms_ + step_gap_ms_;
    idle_polls_ = 0;
    busy_polls_ = 0;
    if (step.action) {
      step.action();
      // A timed poll may return without events, letting the program go on after the action. An
      // unlimited wait has to bring input, so it moves to the next step.
      if (timeout_ms >= 0) return;
      continue;
    }
    events.insert(events.end(), step.events.begin(), step.events.end());
    return;
  }
}

void HeadlessDevice::Exhausted(const char* why) const {
  std::string message = why;
  message += "\n";
  if (frame_.video != nullptr) {
    message += DumpScreen(*frame_.video, &frame_, true);
  } else {
    message += "(nothing was presented)\n";
  }
  throw ScriptExhausted(message);
}

std::string DumpScreen(const VideoMemory& video, const Frame* frame, bool attrs) {
  std::string out;
  char line[64];
  out += "    ";
  for (int col = 1; col <= kColumns; ++col) {
    // The ruler shows the tens digit at each tenth column and '+' halfway between: column 20 is
    // '2', column 25 is '+'.
    out += col % 10 == 0 ? static_cast<char>('0' + (col / 10) % 10) : (col % 5 == 0 ? '+' : '.');
  }
  out += "\n";
  for (int row = 0; row < video.rows; ++row) {
    std::snprintf(line, sizeof line, "%2d |", row + 1);
    out += line;
    for (int col = 0; col < kColumns; ++col) {
      // Each cell is two bytes, character then attribute, so row 1, column 3 counted from 0 starts
      // at (kColumns + 3) * 2.
      AppendUtf8(out, Cp437ToUnicode(video.bytes[(row * kColumns + col) * 2]));
    }
    out += "|\n";
    if (attrs) {
      out += "   :";
      for (int col = 0; col < kColumns; ++col) {
        std::snprintf(line, sizeof line, "%02X", video.bytes[(row * kColumns + col) * 2 + 1]);
        out += line;
      }
      out += "\n";
    }
  }
  if (frame != nullptr) {
    std::snprintf(line, sizeof line, "cursor %d,%d %s\n", frame->cursor_col + 1,
                  frame->cursor_row + 1, frame->cursor_visible ? "on" : "off");
    out += line;
  }
  return out;
}

}  // namespace katalox::platform
