#pragma once
// The screen program's hold on the catalogue of its directory, from before the screen is
// taken to the end: a second writer (katalox --add, another screen) is refused, and so is
// this start while one of them runs.

#include <filesystem>

#include "platform/file_lock.h"

namespace katalox {

// Takes the lock of VQMkx.dbs in dir into lock.  Throws platform::ProgramExit with
// kExitCatalogueInUse when another katalox holds it or its lock file cannot be used.  Where
// no lock can be had at all (a directory katalox may not write in, a file system that keeps
// no locks) the program runs without one, as it did before there were locks.
void LockScreenCatalogue(const std::filesystem::path& dir, platform::FileLock& lock);

}  // namespace katalox
