#pragma once
// Running the program on the user's terminal, from taking the screen to the last message.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/machine.h"

namespace katalox::platform {

// Reads devices.cfg (a bad one is reported on stderr, status 2, before the screen is taken),
// builds the machine on the terminal and runs body on it.  The terminal is given back before
// the ProgramExit message is printed on stdout; the result is the exit status.
int RunOnTerminal(const std::filesystem::path& dir,
                  const std::function<int(std::unique_ptr<Machine>)>& body);

}  // namespace katalox::platform
