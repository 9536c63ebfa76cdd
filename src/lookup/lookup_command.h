#pragma once
// A lookup command as a process runs it: in the current directory, printing to standard
// output and standard error.

#include "lookup/lookup_request.h"

namespace katalox::lookup {

// Returns the exit status; a failed write of the output is an error too.
int RunLookupCommand(const LookupRequest& request);

}  // namespace katalox::lookup
