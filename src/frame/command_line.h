#pragma once
// The command line: the one layout switch, and the two informational options.

#include <string>
#include <vector>

#include "screen/frame_state.h"

namespace katalox {

// Only the first parameter counts, and only "/m", "/M", "/e" or "/E"; anything else leaves
// both switches off.  `args` holds the parameters without the program's name.
void ReadCommandLine(FrameState& frame, const std::vector<std::string>& args);

enum class InfoRequest { None, Help, Version };
// "--help" or "--version" as the first parameter.
InfoRequest FindInfoRequest(const std::vector<std::string>& args);
std::string UsageText();
std::string VersionText();

}  // namespace katalox
