#pragma once
// The system's lp command, found on PATH and started directly (never through a shell), as
// the raw lp face and the PDF lp face hand their jobs to it.

#include <optional>
#include <string>
#include <vector>

namespace katalox::platform {

// The first executable lp on PATH, as a shell would find it, without a shell.
std::optional<std::string> FindLp();

// An anonymous file for a job to wait in, or -1 with errno set.  A job waits in a file
// rather than a pipe: lp may read as slowly as it likes, and an lp that ends early cannot
// leave a write hanging or raise SIGPIPE.
int MakeJobFile();

// Starts program (an lp) with the options and then "-d QUEUE" for a queue, with job_fd (rewound
// here) as its standard input, and waits for it; its own output goes nowhere near the
// screen.  0 when it ended well, EIO when it could not start or ended with a failure.
int RunLp(const std::string& program, const std::optional<std::string>& queue,
          const std::vector<std::string>& options, int job_fd);

}  // namespace katalox::platform
