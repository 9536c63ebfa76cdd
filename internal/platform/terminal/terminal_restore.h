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
  // The tty modes of the program, and what takes the terminal again after a stop (the
  // restore sequence gives it back before).
  termios program_modes{};
  bool have_program_modes = false;
  char resume_sequence[1024] = {};
  std::size_t resume_length = 0;
  int real_stderr = -1;                // fd 2 as it was, while fd 2 collects into a file
  int collected_stderr = -1;           // that file
  int wake_fd = -1;                    // write end of the pipe that wakes the input wait
  std::atomic<bool> resized{false};    // the terminal may show something else: redraw
  std::atomic<bool> continued{false};  // ... after a stop: its modes may be the shell's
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
// signals restore and then die of the same signal; SIGWINCH and SIGCONT only note a resize
// (and SIGCONT that the process was stopped).
// A signal the process ignores (as under nohup) stays ignored.
void InstallSignalHandlers(RestoreRecord& r);
// Once the terminal is the program's: SIGTSTP gives it back (the restore sequence, the tty
// modes of the start), stops the process, and once it continues takes it again (the program's
// tty modes, resume) and asks for a redraw as after a resize.  Nothing when the process
// ignores SIGTSTP or resume does not fit.
void InstallStopHandler(RestoreRecord& r, const termios& program_modes, std::string_view resume);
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
