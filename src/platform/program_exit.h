#pragma once
// The program ends by throwing ProgramExit; main gives the terminal back first and then
// prints the message, so the user can read it.

#include <string>

namespace katalox::platform {

struct ProgramExit {
  int status = 0;
  std::string message;  // printed on the restored terminal, may be empty
};

}  // namespace katalox::platform
