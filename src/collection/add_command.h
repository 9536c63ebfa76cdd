#pragma once
// katalox --add as a process runs it: in the current directory, its progress line on
// standard error when that is a terminal, its summary on standard output.

#include <optional>
#include <string>

#include "collection/add_request.h"

namespace katalox::collection {

// catalogue: the FILE of --catalogue, as typed.  Returns the exit status of RunAdd.
int RunAddCommand(const AddRequest& request, const std::optional<std::string>& catalogue);

}  // namespace katalox::collection
