#pragma once
// The built katalox as a process, as a user's shell starts it: with its output on a pipe, or
// on a pty as in a terminal.

#include <filesystem>
#include <string>
#include <vector>

namespace katalox::testing {

inline const std::string kKataloxProgram = KX_BINARY_DIR "/katalox";

struct ProgramRun {
  int status = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// The program with args in dir, stdin from /dev/null, stdout to a file and stderr to a
// pipe: no terminal anywhere.
ProgramRun RunKatalox(const std::filesystem::path& dir, const std::vector<std::string>& args);

// The same with the three on a pty of 80 columns, as in a user's terminal: out holds all it
// sent there, err nothing.
ProgramRun RunOnPty(const std::filesystem::path& dir, const std::vector<std::string>& args);

}  // namespace katalox::testing
