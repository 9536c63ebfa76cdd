#pragma once
// Giving the terminal back from wherever the program stops: a signal handler can use only
// what was prepared beforehand, so everything it needs lives here, ready to write.

#include <signal.h>
#include <termios.h>

#include <atomic>
#include <cstddef>
#include <string_view>

namespace katalox::platform::terminal {

struct RestoreRecord {
  int tty_fd = -1;
  termios original{};
  bool have_original = false;
  // Written as it stands: mouse modes off, attributes reset, cursor shown, keypad and
  // alternate screen left.
  char sequence[512] = {};
  std::atomic<std::size_t> sequence_length{0};
  // Our own modes that ncurses does not know of (mouse reporting): off while the program
  // is stopped, on again when it continues.
  char suspend_sequence[64] = {};
  std::size_t suspend_length = 0;
  char resume_sequence[64] = {};
  std::size_t resume_length = 0;
  struct sigaction suspend_next {};  // ncurses' own stop handler, which does the rest
  int real_stderr = -1;              // fd 2 as it was, while fd 2 collects into a file
  int collected_stderr = -1;         // that file
  int wake_fd = -1;                  // write end of the pipe that wakes the input wait
  std::atomic<bool> resized{false};
  std::atomic<bool> restored{false};
  struct sigaction previous[32] = {};
  bool installed[32] = {};
  stack_t previous_stack{};
  bool stack_installed = false;
  alignas(16) char alt_stack[64 * 1024];
};

// Adds text to the restore sequence (cut when it would not fit).
void AppendRestoreSequence(RestoreRecord& r, std::string_view text);

// Makes the record the one the signal handlers use and installs them: termination and crash
// signals restore and then die of the same signal; SIGWINCH and SIGCONT only note a resize.
// A signal the process ignores (as under nohup) stays ignored.
void InstallSignalHandlers(RestoreRecord& r);
// After newterm: wraps ncurses' handler of SIGTSTP so that the suspend and resume sequences
// (set them first) go out around the stop.  Nothing when ncurses installed none.
void WrapSuspendHandler(RestoreRecord& r, std::string_view suspend, std::string_view resume);
// Puts the previous handlers back.
void RemoveSignalHandlers(RestoreRecord& r);

// Sends fd 2 into a file until RestoreStderr; false when that cannot be arranged.
bool CollectStderr(RestoreRecord& r);
// Puts fd 2 back and copies what was collected to it.  Async-signal-safe.
void RestoreStderr(RestoreRecord& r);

// The signal path's restore: writes the sequence, resets the tty modes, gives stderr back.
// Async-signal-safe, and does its work once.
void RestoreFromSignal(RestoreRecord& r);

}  // namespace katalox::platform::terminal
