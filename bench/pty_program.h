#pragma once
// A program on a pty of 80 x 25 as a user's terminal runs it, for the terminal benchmarks:
// what it sends is read back, its CPU and write counts come from /proc.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace katalox::bench {

struct PtyProgram {
  int master = -1;
  pid_t pid = -1;
  std::filesystem::path dir;
  std::string output;        // everything read from the master since it was last cleared
  std::string first_output;  // what came before Start returned, which it drops from output
  // When Start started the program, and when the read that brought its ready text came back.
  std::int64_t started_ns = 0;
  std::int64_t ready_ns = 0;
};

std::int64_t NowNs();

// Reads what the program sent until nothing more comes for quiet_ms, or limit_ms have passed.
// Answers the cursor position query the program sends as it ends.
std::size_t Drain(PtyProgram& p, int quiet_ms, int limit_ms);

// Reads what the program sends until text shows in it, or limit_ms have passed; the time of
// the read that brought it, -1 when it never came.
std::int64_t ReadUntil(PtyProgram& p, const std::string& text, int limit_ms);

// Starts program with args in dir (HOME and XDG_CONFIG_HOME too), the pty's slave as its
// controlling terminal, and waits until ready shows in what it sent; an empty result is
// success, anything else the reason it failed.  The output so far is dropped.
std::string Start(PtyProgram& p, const std::string& program, std::vector<std::string> args,
                  const std::filesystem::path& dir, const std::string& ready);

// Sends quit, waits a while for the program to end, else kills it; removes dir.
void Stop(PtyProgram& p, const std::string& quit);

// Writes bytes to the program's terminal; false when they could not all be written.
bool Send(PtyProgram& p, const std::string& bytes);

// The CPU time the program has used, in nanoseconds; -1 when it cannot be read.
std::int64_t CpuNs(pid_t pid);

// A number from a "name: value" line of a /proc file of the process; -1 when there is none.
long long ProcField(pid_t pid, const std::string& file, const std::string& name);

}  // namespace katalox::bench
