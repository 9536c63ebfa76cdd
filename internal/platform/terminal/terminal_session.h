#pragma once
// Running the program on the user's terminal, from taking the screen to the last message.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/machine.h"

namespace katalox::platform {

// Reads devices.cfg, runs before_screen on dir, builds the machine on the terminal and runs
// body on it.  A bad device file, and a ProgramExit from before_screen, are reported on stderr
// before the screen is taken.  The terminal is given back before the ProgramExit message of
// body is printed on stdout; the result is the exit status (platform/exit_status.h).
int RunOnTerminal(const std::filesystem::path& dir,
                  const std::function<void(const std::filesystem::path&)>& before_screen,
                  const std::function<int(std::unique_ptr<Machine>)>& body);

}  // namespace katalox::platform
