#pragma once
// The command line: the one layout switch, the two informational options and the lookup
// commands.

#include <optional>
#include <string>
#include <vector>

#include "collection/add_request.h"
#include "frame/frame_state.h"
#include "lookup/lookup_request.h"

namespace katalox {

// Only the first parameter counts, and only "/m", "/M", "/e" or "/E"; anything else leaves
// both switches off.  `args` holds the parameters without the program's name.
void ReadCommandLine(FrameState& frame, const std::vector<std::string>& args);

// What the first parameter asks for.  The screen takes any first parameter that is not an
// option, and ignores the ones after it; an option that is not known, or a lookup command
// with the wrong parameters, is an error, which says what is wrong.  --catalogue FILE may
// stand anywhere among a command's options (before a "--"); it is taken out before the
// command's own parameters are read.
struct CommandLine {
  enum class Mode { Screen, Help, Version, Lookup, Add, Error };
  Mode mode = Mode::Screen;
  lookup::LookupRequest lookup;          // for Lookup
  collection::AddRequest add;            // for Add
  std::optional<std::string> catalogue;  // --catalogue FILE, as typed
  std::string error;                     // for Error: "unknown option '--fnd'"
};
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The hint after an Error; the status is platform::kExitUsage.
std::string UsageHint();
std::string UsageText();
std::string VersionText();

}  // namespace katalox
