#pragma once
// The box that tells the user a file could not be written, and why.

#include <string_view>

#include "platform/files.h"

namespace katalox {

struct ScreenServices;

// Shows headline and the failed step with the system's reason, waits for a key, closes.
void ShowFileFailure(ScreenServices& ui, std::string_view headline,
                     const platform::FileStatus& status);

}  // namespace katalox
