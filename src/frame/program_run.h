#pragma once
// The program from start to end: title screen, start-up, main menu, shutdown.

#include <string>
#include <vector>

namespace katalox {

struct Program;

// Runs katalox on p's machine and returns the exit status.  `args` holds the parameters
// without the program's name.  A fatal stop leaves by platform::ProgramExit.
int RunKatalox(Program& p, const std::vector<std::string>& args);

void StartUp(Program& p, const std::vector<std::string>& args);
// Asks whether to save unsaved changes, closes every box, gives back the start's video
// mode and shows the closing title screen.  When the user asked for a save that failed, it
// closes every box and returns false instead, the changes still in memory.
bool ShutDown(Program& p);
void ReadProgramDrive(Program& p);

}  // namespace katalox
