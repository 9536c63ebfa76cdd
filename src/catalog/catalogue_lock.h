#pragma once
// The one writer of a catalogue: the screen program and katalox --add each hold an advisory
// lock on a file beside the catalogue for as long as they may save it, so that neither can
// save over entries the other added.  The look-ups read without it.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_lock.h"

namespace katalox {

// The lock file of the catalogue written at file: ".NAME.lock" beside the file that file's
// symbolic links lead to, so that every name of one catalogue has the one lock.
std::filesystem::path CatalogueLockPath(const std::filesystem::path& file);

struct CatalogueLockTry {
  platform::FileLock::Outcome outcome = platform::FileLock::Outcome::kFailed;
  // Unless taken, what stands in the way, as the user reads it: "VQMkx.dbs is in use by
  // katalox --add (process 4242)".
  std::string problem;
};

// who names this program in the lock ("katalox", "katalox --add").
CatalogueLockTry LockCatalogue(const std::filesystem::path& file, std::string_view who,
                               platform::FileLock& lock);

}  // namespace katalox
