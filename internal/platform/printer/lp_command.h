#pragma once
// The system's lp command, found on PATH and started directly (never through a shell), as
// the raw lp face and the PDF lp face hand their jobs to it.

#include <poll.h>
#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace katalox::platform {

// The first executable lp on PATH, as a shell would find it, without a shell.
std::optional<std::string> FindLp();

// An anonymous file for a job to wait in, or -1 with errno set.  A job waits in a file
// rather than a pipe: lp may read as slowly as it likes, and an lp that ends early cannot
// leave a write hanging or raise SIGPIPE.
int MakeJobFile();

// A job's title for the print system: what it is, then the local time it was handed over
// ("katalox label 0012 20240501-101500"), so that a queue that files its jobs by title
// keeps each one.
std::string LpJobTitle(std::string_view what, std::time_t when);

// One run of lp, looked after without waiting for it: a print server that hangs keeps lp
// waiting, never the program.  Destroying a run that goes on stops it.
class LpRun {
 public:
  LpRun() = default;
  ~LpRun();
  LpRun(const LpRun&) = delete;
  LpRun& operator=(const LpRun&) = delete;

  // Starts program (an lp) with the options, "-t TITLE" and then "-d QUEUE" for a queue,
  // with job_fd (rewound here) as its standard input; its own output goes nowhere near the
  // screen.  0, or EIO when it could not start.
  int Start(const std::string& program, const std::optional<std::string>& queue,
            const std::vector<std::string>& options, const std::string& title, int job_fd);
  // 0 once it has ended well, EIO once it has ended badly, kPrinterBusy while it runs.
  int Check();
  // Readable when it has ended (none where the system cannot tell: ask Check again).
  WakeFd WaitOn() const { return {pid_fd_, POLLIN}; }
  // Ends it at once, if it still runs.
  void Stop();
  bool running() const { return pid_ > 0; }

 private:
  void Forget();

  pid_t pid_ = -1;
  int pid_fd_ = -1;
};

}  // namespace katalox::platform
