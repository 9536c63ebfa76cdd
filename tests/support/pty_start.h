#pragma once
// A program started on a pty of the test's own, as its controlling terminal, the way a
// user's terminal runs it: TERM=xterm-256color and a UTF-8 locale.

#include <sys/types.h>

#include <string>
#include <vector>

namespace katalox::testing {

struct PtyStart {
  pid_t pid = -1;   // -1 when no pty or no process could be made
  int master = -1;  // the test's end, blocking
};

// Runs args (searched on PATH) on a new pty of rows x cols; with ignore_hangup, the program
// starts with hang-ups ignored, as under nohup.
PtyStart StartOnPty(const std::vector<std::string>& args, int rows, int cols,
                    bool ignore_hangup = false);

}  // namespace katalox::testing
