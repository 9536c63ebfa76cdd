/*
 * Drives a private tmux server: each method of the class builds a tmux command line around server_
 * and runs it through Shell. Words that the shell must not take apart go through Quote. The waits
 * look at Screen() again and again, since send-keys returns without waiting for the pane's program
 * to react.
 */
#include "support/tmux_shell.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <thread>

namespace katalox::testing {

// The result is empty when the pipe cannot be opened. The exit status is dropped, so callers can
// judge by the output only.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Nothing can be escaped inside single quotes, so each quote closes the word, adds an escaped one
// and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool TmuxInstalled() {
  return !Shell("command -v tmux").empty();
}

TmuxShell::TmuxShell(const std::string& tag, const std::filesystem::path& dir)
    : server_("kx-" + tag + "-" + std::to_string(getpid())) {
  // The configuration file /dev/null keeps the user's own tmux settings out of the tests.
  Shell("tmux -L " + server_ + " -f /dev/null new-session -d -x 80 -y 25 -c " +
        Quote(dir.string()) + " 'env PS1=\"$ \" bash --norc --noprofile'");
}

TmuxShell::~TmuxShell() {
  Shell("tmux -L " + server_ + " kill-server");
}

void TmuxShell::Keys(const std::string& keys) {
  Shell("tmux -L " + server_ + " send-keys " + keys);
}

void TmuxShell::Record(const std::filesystem::path& file) {
  // Quoted twice: the inner Quote is for the shell that tmux starts for cat, the outer one for the
  // shell that runs tmux.
  Shell("tmux -L " + server_ + " pipe-pane -O " + Quote("cat >" + Quote(file.string())));
}

void TmuxShell::Resize(int columns, int rows) {
  Shell("tmux -L " + server_ + " resize-window -x " + std::to_string(columns) + " -y " +
        std::to_string(rows));
}

std::string TmuxShell::Screen() {
  return Shell("tmux -L " + server_ + " capture-pane -p");
}

std::string TmuxShell::ScreenWithColours() {
  return Shell("tmux -L " + server_ + " capture-pane -e -p");
}

// A deadline rather than a count of tries: each look at the screen is slow on a busy machine.
static bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // One last look, for a change that came during the final sleep.
  return done();
}

bool TmuxShell::WaitFor(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxShell::WaitForGone(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) == std::string::npos; });
}

}  // namespace katalox::testing
