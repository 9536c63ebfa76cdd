#pragma once
// A shell in a private tmux server, 80x25, for tests that run the real programs in a real
// terminal.  Each instance has a server of its own, so tests can run side by side.

#include <filesystem>
#include <string>
#include <vector>

namespace katalox::testing {

// Runs a command through the shell and returns what it printed (stdout and stderr).
std::string Shell(const std::string& command);
// The text as one single-quoted shell word.
std::string Quote(const std::string& text);
bool TmuxInstalled();
// The lines of a screen capture.
std::vector<std::string> SplitLines(const std::string& text);

class TmuxShell {
 public:
  // Starts bash (prompt "$ ") in dir on a server named after tag and this process.
  TmuxShell(const std::string& tag, const std::filesystem::path& dir);
  ~TmuxShell();
  TmuxShell(const TmuxShell&) = delete;
  TmuxShell& operator=(const TmuxShell&) = delete;

  // Arguments of tmux send-keys, e.g. Keys("Enter") or Keys(Quote("ls") + " Enter").
  void Keys(const std::string& keys);
  std::string Screen();
  // The screen with the colours and attributes of its cells as SGR sequences.
  std::string ScreenWithColours();
  // From now on keeps everything the pane's programs send to the terminal in file.
  void Record(const std::filesystem::path& file);
  // Gives the window, and with it the terminal, a new size.
  void Resize(int columns, int rows);
  // Waits for text to appear on the screen; a bound on the wait, not a speed test.
  bool WaitFor(const std::string& text);
  // Waits for text to leave the screen, e.g. a box to close before the next key is sent.
  bool WaitForGone(const std::string& text);

 private:
  std::string server_;
};

}  // namespace katalox::testing
