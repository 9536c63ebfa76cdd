
#include "platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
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
#include "platform/terminal/glyph_bytes.h"
#include "platform/terminal/terminal_strings.h"
#include "platform/write_all.h"

namespace katalox::platform::terminal {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1000l";
constexpr int kEscapeWaitMs = 40;     // a lone ESC is Escape after this
constexpr int kSequenceWaitMs = 200;  // the rest of a started sequence may come this late (ssh)
constexpr int kDrainMs = 200;
// What a terminal that tells no size and whose entry names none is taken to be.
constexpr int kDefaultRows = 24;

std::int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TerminalReportsMouse() {
  if (!TerminfoString("kmous").empty()) return true;
  const char* term = std::getenv("TERM");
  if (term == nullptr) return false;
  const std::string_view t = term;
  for (std::string_view like : {"xterm", "rxvt", "screen", "tmux", "alacritty", "kitty", "foot"}) {
    if (t.find(like) != std::string_view::npos) return true;
  }
  return false;
}

// The size the terminal reports; where it tells none, the size its entry names.
void ReadSize(int tty_fd, const TerminalStrings& t, int& rows, int& cols) {
  winsize size{};
  if (ioctl(tty_fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    cols = size.ws_col;
    return;
  }
  rows = t.entry_rows > 0 ? t.entry_rows : kDefaultRows;
  cols = t.entry_cols > 0 ? t.entry_cols : kColumns;
}

// Every key reaches the program: no echo, no line editing, no signals from Ctrl+C or Ctrl+Z,
// no flow control, carriage returns as they come; and a line feed the program writes moves
// down only.
termios ProgramModes(const termios& original) {
  termios t = original;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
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
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    const std::string reason = std::strerror(errno);
    close(tty_fd_);
    throw TerminalUnavailable("katalox cannot set up the terminal: " + reason);
  }
  wake_read_ = wake[0];
  wake_write_ = wake[1];

  RestoreRecord& r = *restore_;
  r.tty_fd = tty_fd_;
  r.have_original = tcgetattr(tty_fd_, &r.original) == 0;
  r.wake_fd = wake_write_;
  InstallSignalHandlers(r);

  // Gives everything taken so far back and refuses the terminal.
  const auto refuse = [&](const std::string& why) {
    UnloadTerminfo();
    RemoveSignalHandlers(r);
    close(tty_fd_);
    close(wake_read_);
    close(wake_write_);
    const char* term = std::getenv("TERM");
    throw TerminalUnavailable(std::string("katalox cannot use the terminal type \"") +
                              (term ? term : "") + "\"" + why);
  };
  if (!LoadTerminfo(nullptr, tty_fd_)) refuse("");
  TerminalStrings strings = ReadTerminalStrings();
  // Without cursor addressing (a dumb terminal, an editor's shell buffer) nothing of the
  // screen could be seen while every key went to it.
  if (strings.cup.empty()) refuse(": it cannot place the cursor");

  mouse_available_ = config.mouse && TerminalReportsMouse();
  for (const KeyCapability& cap : TerminfoKeyCapabilities()) {
    std::string seq = TerminfoString(cap.name);
    if (seq.size() >= 2 && seq[0] == '\x1b')
      decoder_.bindings.push_back({seq, cap.code, cap.extended});
  }
  // Terminfo is not asked again: what a frame needs is in the strings now.
  UnloadTerminfo();

  InitPresenter(presenter_, std::move(strings), GlyphsForLocale(), config.palette);
  const TerminalStrings& t = presenter_.strings;
  ReadSize(tty_fd_, t, presenter_.terminal_rows, presenter_.terminal_cols);
  start_rows_ = std::min(presenter_.terminal_rows, kMaxRows);

  if (mouse_available_) AppendRestoreSequence(r, kMouseOff);
  for (const std::string* cap : {&t.sgr0, &t.cnorm, &t.rmkx, &t.rmcup})
    AppendRestoreSequence(r, *cap);
  if (presenter_.mode == ColorMode::VgaRedefined) AppendRestoreSequence(r, t.oc);

  // The alternate screen, the keypad's own strings, eight-bit input, the whole screen as the
  // scroll region and the palette: given back by the restore sequence, taken again after a stop.
  std::string take = t.smcup + t.smm + t.smkx;
  if (!t.csr.empty()) {
    const UpdateContext c{t, presenter_.sgr, presenter_.glyphs, presenter_.terminal_rows,
                          presenter_.terminal_cols};
    take += FullScrollRegion(c);
  }
  take += PaletteSequence(presenter_);
  const std::string resume = take + std::string(mouse_available_ ? kMouseOn : "");
  if (r.have_original) {
    const termios modes = ProgramModes(r.original);
    tcsetattr(tty_fd_, TCSADRAIN, &modes);
    InstallStopHandler(r, modes, resume);
  }
  taken_ = true;
  RedrawAll(presenter_, take);
  if (mouse_available_) take += kMouseOn;
  Send(take);
  // Written messages wait until the terminal is back.
  CollectStderr(r);
}

TerminalDevice::~TerminalDevice() {
  Release();
}

void TerminalDevice::Release() {
  if (!taken_) return;
  taken_ = false;
  RestoreRecord& r = *restore_;
  if (!r.restored.exchange(true)) {
    if (!lost_) {
      if (mouse_available_) {
        WriteAll(tty_fd_, kMouseOff);
        DrainInput(kDrainMs);
      }
      // The shell's prompt comes below the screen where the terminal has no screen of its own
      // to leave.
      std::string bye;
      presenter_.strings.cup.Append(bye, presenter_.terminal_rows - 1, 0);
      bye.append(r.sequence, r.sequence_length.load());
      WriteAll(tty_fd_, bye);
    }
    if (r.have_original) tcsetattr(tty_fd_, TCSAFLUSH, &r.original);
    RestoreStderr(r);
  }
  RemoveSignalHandlers(r);
  close(tty_fd_);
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

void TerminalDevice::Send(std::string_view bytes) {
  if (lost_ || bytes.empty()) return;
  if (WriteAll(tty_fd_, bytes) != 0) lost_ = true;
}

void TerminalDevice::TakeNewSize() {
  DrainWake();
  RestoreRecord& r = *restore_;
  // Continued after a stop that nothing here saw coming (SIGSTOP): the shell may have set the
  // terminal's modes to its own meanwhile.
  if (r.continued.exchange(false) && r.have_program_modes)
    tcsetattr(tty_fd_, TCSADRAIN, &r.program_modes);
  ReadSize(tty_fd_, presenter_.strings, presenter_.terminal_rows, presenter_.terminal_cols);
}

void TerminalDevice::HandleResize() {
  TakeNewSize();
  out_.clear();
  RedrawAll(presenter_, out_);
  Send(out_);
}

void TerminalDevice::Present(const Frame& frame) {
  out_.clear();
  if (restore_->resized.exchange(false)) {
    TakeNewSize();
    ForgetTerminal(presenter_);
  }
  if (frame.video != nullptr) decoder_.rows = frame.video->rows;
  PresentFrame(presenter_, frame, out_);
  Send(out_);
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
  std::vector<InputEvent>& decoded = decoded_;
  decoded.clear();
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
  const TerminalStrings& t = presenter_.strings;
  Send(!t.bel.empty() ? t.bel : t.flash);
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
