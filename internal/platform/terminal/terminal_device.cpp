
#include "platform/terminal/terminal_device.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/exit_status.h"
#include "platform/program_exit.h"
#include "platform/write_all.h"

namespace katalox::platform::terminal {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
constexpr int kEscapeWaitMs = 40;     // a lone ESC is Escape after this
constexpr int kSequenceWaitMs = 200;  // the rest of a started sequence may come this late (ssh)
constexpr int kDrainMs = 200;

std::int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A terminfo string, or empty when the terminal has none.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string out;
  // Padding ("$<5>") only matters to slow hardware terminals.
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

bool TerminalReportsMouse() {
  if (!Capability("kmous").empty()) return true;
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  const std::string_view t = term;
  for (std::string_view like : {"xterm", "rxvt", "screen", "tmux", "alacritty", "kitty", "foot"}) {
    if (t.find(like) != std::string_view::npos) return true;
  }
  return false;
}

// The screen never uses more than 80 x 50 cells.  A terminal that claims more (65535 x 65535
// from a broken emulator or a stray stty) is taken as that large, so that ncurses keeps
// cells for nobody to see neither by the gigabyte nor past what it can allocate.
int UsableRows(int rows) {
  return std::min(rows, kMaxRows);
}
int UsableCols(int cols) {
  return std::min(cols, kColumns);
}

// ncurses reads the terminal's size at newterm and again whenever it resumes after endwin
// (at the start, and after every stop), then resizes to it unchecked.  So it learns the size
// through LINES and COLUMNS only, always cut to what the screen can use and kept up to date
// at every resize.  False when the terminal tells no size: ncurses then falls back on its
// terminfo entry.
// The size the terminal reports comes back in size, for the too-small notice.
bool TellSize(int tty_fd, winsize& size) {
  size = winsize{};
  if (ioctl(tty_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    unsetenv("LINES");
    unsetenv("COLUMNS");
    return false;
  }
  setenv("LINES", std::to_string(UsableRows(size.ws_row)).c_str(), 1);
  setenv("COLUMNS", std::to_string(UsableCols(size.ws_col)).c_str(), 1);
  return true;
}

// The glyphs need a UTF-8 locale.  An unset or plain C locale is nearly always a UTF-8
// terminal with nobody having said so; a real other character set is left alone.
void ChooseLocale() {
  std::setlocale(LC_CTYPE, "");
  const std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII") std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

TerminalDevice::TerminalDevice(const DeviceConfig& config)
    : restore_(std::make_unique<RestoreRecord>()) {
  ChooseLocale();
  tty_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd_ < 0) {
    throw TerminalUnavailable(std::string("katalox needs a terminal: /dev/tty: ") +
                              std::strerror(errno));
  }
  tty_ = fdopen(tty_fd_, "r+");
  int wake[2];
  if (tty_ == nullptr || pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    const std::string reason = std::strerror(errno);
    if (tty_ != nullptr) {
      std::fclose(tty_);
    } else {
      close(tty_fd_);
    }
    throw TerminalUnavailable("katalox cannot set up the terminal: " + reason);
  }
  wake_read_ = wake[0];
  wake_write_ = wake[1];

  RestoreRecord& r = *restore_;
  r.tty_fd = tty_fd_;
  r.have_original = tcgetattr(tty_fd_, &r.original) == 0;
  r.wake_fd = wake_write_;
  // Before newterm, so that ncurses sees handlers in place and installs none of its own.
  InstallSignalHandlers(r);

  // Gives everything taken so far back and refuses the terminal.
  const auto refuse = [&](const std::string& why) {
    if (screen_ != nullptr) {
      endwin();
      delscreen(screen_);
      screen_ = nullptr;
      if (r.have_original) tcsetattr(tty_fd_, TCSAFLUSH, &r.original);
    }
    RemoveSignalHandlers(r);
    std::fclose(tty_);
    close(wake_read_);
    close(wake_write_);
    const char* term = std::getenv("TERM");
    throw TerminalUnavailable(std::string("katalox cannot use the terminal type \"") +
                              (term ? term : "") + "\"" + why);
  };
  // The size comes from the terminal itself, as after a resize: a LINES or COLUMNS left in
  // the environment would choose the layout and the adapter for a screen that is not there.
  winsize size{};
  TellSize(tty_fd_, size);
  use_env(TRUE);
  use_tioctl(FALSE);
  screen_ = newterm(nullptr, tty_, tty_);
  if (screen_ == nullptr) refuse("");
  set_term(screen_);
  // Without cursor addressing (a dumb terminal, an editor's shell buffer) nothing of the
  // screen could be seen while every key went to it.
  if (Capability("cup").empty()) refuse(": it cannot place the cursor");
  raw();  // Ctrl+C, Ctrl+Z, Ctrl+S and Ctrl+Q are keys, not signals or flow control
  noecho();
  nonl();
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);  // the terminal sends the keypad strings its terminfo entry names

  mouse_available_ = config.mouse && TerminalReportsMouse();
  if (mouse_available_) {
    AppendRestoreSequence(r, kMouseOff);
    WrapSuspendHandler(r, kMouseOff, kMouseOn);
  }
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"})
    AppendRestoreSequence(r, Capability(cap));

  for (const KeyCapability& cap : TerminfoKeyCapabilities()) {
    std::string seq = Capability(cap.name);
    if (seq.size() >= 2 && seq[0] == '\x1b')
      decoder_.bindings.push_back({seq, cap.code, cap.extended});
  }

  InitPresenter(presenter_, config.palette);
  presenter_.terminal_rows = size.ws_row;
  presenter_.terminal_cols = size.ws_col;
  if (presenter_.mode == ColorMode::VgaRedefined) AppendRestoreSequence(r, Capability("oc"));
  start_rows_ = LINES;

  // Until a screen has once been left and resumed, ncurses flushes its output after every
  // cursor move, so a frame would reach the terminal in many small writes: leave it here,
  // and the refresh below resumes it.
  endwin();
  // Clear once now: ncurses' first refresh would otherwise wipe whatever comes before it.
  wnoutrefresh(stdscr);
  doupdate();
  if (mouse_available_) WriteAll(tty_fd_, kMouseOn);
  // Written messages wait until the terminal is back.
  CollectStderr(r);
}

TerminalDevice::~TerminalDevice() {
  Release();
}

void TerminalDevice::Release() {
  if (screen_ == nullptr) return;
  RestoreRecord& r = *restore_;
  if (!r.restored.exchange(true)) {
    if (!lost_) {
      if (mouse_available_) {
        WriteAll(tty_fd_, kMouseOff);
        DrainInput(kDrainMs);
      }
      if (presenter_.mode == ColorMode::VgaRedefined) WriteAll(tty_fd_, Capability("oc"));
    }
    endwin();
    RestoreStderr(r);
  }
  RemoveSignalHandlers(r);
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(tty_);
  close(wake_read_);
  close(wake_write_);
}

// Late mouse reports must not spill into the shell: ask where the cursor is and drop all
// input up to the answer.
void TerminalDevice::DrainInput(int ms) {
  WriteAll(tty_fd_, "\x1b[6n");
  const std::int64_t end = Now() + ms;
  std::string tail;
  while (true) {
    const std::int64_t left = end - Now();
    if (left <= 0) return;
    pollfd p{tty_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0 || (p.revents & POLLIN) == 0) return;
    char buffer[256];
    const ssize_t n = read(tty_fd_, buffer, sizeof buffer);
    if (n <= 0) return;
    tail.append(buffer, static_cast<std::size_t>(n));
    // The answer: ESC [ row ; col R
    const auto esc = tail.rfind("\x1b[");
    if (esc != std::string::npos && tail.find('R', esc) != std::string::npos) return;
    if (tail.size() > 64) tail.erase(0, tail.size() - 64);
  }
}

void TerminalDevice::TerminalLost() {
  lost_ = true;
  throw ProgramExit{kExitTerminalLost, ""};
}

void TerminalDevice::DrainWake() {
  char buffer[64];
  while (read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

void TerminalDevice::HandleResize() {
  DrainWake();
  const int old_rows = LINES, old_cols = COLS;
  winsize size{};
  if (TellSize(tty_fd_, size)) {
    presenter_.terminal_rows = size.ws_row;
    presenter_.terminal_cols = size.ws_col;
    // Without memory for the new size, ncurses keeps drawing at the size it had.
    if (resize_term(UsableRows(size.ws_row), UsableCols(size.ws_col)) == ERR &&
        resize_term(old_rows, old_cols) == OK) {
      setenv("LINES", std::to_string(old_rows).c_str(), 1);
      setenv("COLUMNS", std::to_string(old_cols).c_str(), 1);
    }
  }
  RedrawAll(presenter_);
}

void TerminalDevice::Present(const Frame& frame) {
  if (restore_->resized.exchange(false)) HandleResize();
  if (frame.video != nullptr) decoder_.rows = frame.video->rows;
  PresentFrame(presenter_, frame);
}

void TerminalDevice::Deliver(std::vector<InputEvent>& decoded, std::vector<InputEvent>& events) {
  // While the notice hides the screen, input would act on things the user cannot see.
  if (!TooSmall(presenter_)) events.insert(events.end(), decoded.begin(), decoded.end());
  decoded.clear();
}

void TerminalDevice::ReadInput(std::vector<InputEvent>& decoded) {
  char buffer[512];
  const ssize_t n = read(tty_fd_, buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    TerminalLost();  // EIO, EBADF, EPIPE: the terminal is gone
  }
  if (n == 0) TerminalLost();
  DecodeBytes(decoder_, std::string_view(buffer, static_cast<std::size_t>(n)), decoded);
  const DecoderWait wait = Waiting(decoder_);
  if (wait != DecoderWait::None) {
    pending_deadline_ = Now() + (wait == DecoderWait::Escape ? kEscapeWaitMs : kSequenceWaitMs);
  }
}

void TerminalDevice::Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also) {
  if (lost_) TerminalLost();
  const std::size_t before = events.size();
  const std::int64_t deadline = timeout_ms < 0 ? -1 : Now() + timeout_ms;
  std::vector<InputEvent> decoded;
  bool looked = false;  // even with no time to wait, what has already come in is read
  while (true) {
    if (restore_->resized.exchange(false)) HandleResize();
    const bool pending = Waiting(decoder_) != DecoderWait::None;
    const std::int64_t now = Now();
    if (pending && now >= pending_deadline_) {
      DecodePause(decoder_, decoded);
      Deliver(decoded, events);
      continue;
    }
    if (events.size() > before) return;
    if (deadline >= 0 && now >= deadline && looked) return;
    std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(deadline - now, 0);
    if (pending && (wait < 0 || pending_deadline_ - now < wait)) wait = pending_deadline_ - now;
    looked = true;
    pollfd fds[3] = {{tty_fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}, {also.fd, also.events, 0}};
    const int ready = poll(fds, also.fd >= 0 ? 3 : 2, static_cast<int>(wait));
    if (ready < 0) {
      if (errno == EINTR) continue;
      TerminalLost();
    }
    if (fds[1].revents & POLLIN) DrainWake();  // the flag says what to do
    if (fds[0].revents & POLLIN) {
      ReadInput(decoded);
      Deliver(decoded, events);
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      TerminalLost();
    }
    // Whoever waits on it looks at it again: an error or hang-up there is theirs to meet.
    if (also.fd >= 0 && fds[2].revents != 0) return;
  }
}

void TerminalDevice::Bell() {
  beep();
}

void TerminalDevice::Sleep(int ms) {
  // A resize during a delay is drawn at once rather than after it.
  const std::int64_t end = Now() + ms;
  while (true) {
    if (restore_->resized.exchange(false)) HandleResize();
    const std::int64_t left = end - Now();
    if (left <= 0) return;
    pollfd p{wake_read_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) > 0) DrainWake();
  }
}

std::int64_t TerminalDevice::NowMs() {
  return Now();
}

}  // namespace katalox::platform::terminal
