#pragma once
// A lookup command as a process runs it: on the catalogue in the current directory or the
// one --catalogue names, with the ENTRIES of the devices.cfg the screen program would read
// beside it, printing to standard output and standard error.

#include <optional>
#include <string>

#include "lookup/lookup_request.h"

namespace katalox::lookup {

// catalogue: the FILE of --catalogue, as typed.  Returns the exit status; a failed write of
// the output is an error too.
int RunLookupCommand(const LookupRequest& request, const std::optional<std::string>& catalogue);

}  // namespace katalox::lookup
