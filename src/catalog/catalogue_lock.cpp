/*
 * Takes the lock that goes with a catalogue and puts a refusal into words. Links are followed
 * first to find the lock file, then the lock is tried; the caller's FileLock carries the lock, the
 * result only the outcome and message.
 */
#include "catalog/catalogue_lock.h"

#include "platform/files.h"
#include "platform/write_target.h"

namespace katalox {

std::filesystem::path CatalogueLockPath(const std::filesystem::path& file) {
  std::filesystem::path target;
  // A chain that cannot be followed is refused by the save anyway; its lock is then the
  // name's own.
  if (platform::FollowLinks(file, target) != 0) target = file;
  // Without links, data/VQMkx.dbs gives data/.VQMkx.dbs.lock.
  return target.parent_path() / ("." + target.filename().string() + ".lock");
}

CatalogueLockTry LockCatalogue(const std::filesystem::path& file, std::string_view who,
                               platform::FileLock& lock) {
  using Outcome = platform::FileLock::Outcome;
  const std::filesystem::path place = CatalogueLockPath(file);
  CatalogueLockTry result;
  result.outcome = lock.Take(place, who);
  const std::string name = file.filename().string();
  switch (result.outcome) {
    case Outcome::kTaken:
      break;
    case Outcome::kHeld:
      result.problem = name + " is in use by " +
                       (lock.holder().empty() ? std::string("another katalox") : lock.holder());
      break;
    case Outcome::kUnavailable:
    case Outcome::kFailed:
      // The lock's full path is shown because it may lie in another directory than file when file
      // is a link.
      result.problem =
          "cannot lock " + name + ": " + place.string() + ": " + platform::ErrorText(lock.error());
      break;
  }
  return result;
}

}  // namespace katalox
