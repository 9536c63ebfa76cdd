#pragma once
// A tmux client on a pty of the test's own, its output read into a model terminal: what a
// user of a tmux pane sees, erased cells' colours included, which capture-pane leaves out.

#include <sys/types.h>

#include <string>

#include "support/vt_screen.h"

namespace katalox::testing {

class TmuxClient {
 public:
  // Attaches to session on the server socket, as a terminal of rows x cols.
  TmuxClient(const std::string& socket, const std::string& session, int rows, int cols);
  ~TmuxClient();
  TmuxClient(const TmuxClient&) = delete;
  TmuxClient& operator=(const TmuxClient&) = delete;

  bool attached() const { return pid_ > 0; }
  // What the client has drawn up to now.
  const VtScreen& Screen();

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  VtScreen screen_;
};

}  // namespace katalox::testing
