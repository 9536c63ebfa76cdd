#include "frame/screen_lock.h"

#include <string>

#include "catalog/catalog_file.h"
#include "catalog/catalogue_lock.h"
#include "platform/exit_status.h"
#include "platform/file_names.h"
#include "platform/program_exit.h"

namespace katalox {

void LockScreenCatalogue(const std::filesystem::path& dir, platform::FileLock& lock) {
  using Outcome = platform::FileLock::Outcome;
  const CatalogueLockTry got =
      LockCatalogue(platform::PathForWrite(dir, kCatalogFileName), "katalox", lock);
  switch (got.outcome) {
    case Outcome::kTaken:
    case Outcome::kUnavailable:
      return;
    case Outcome::kHeld:
      throw platform::ProgramExit{platform::kExitCatalogueInUse,
                                  "katalox: " + got.problem + " in " + dir.string() +
                                      "; start katalox again once it has ended"};
    case Outcome::kFailed:
      throw platform::ProgramExit{platform::kExitCatalogueInUse, "katalox: " + got.problem};
  }
}

}  // namespace katalox
