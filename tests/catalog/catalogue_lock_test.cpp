// The catalogue's lock: one lock for every name of one catalogue, and what a second writer
// is told.

#include "catalog/catalogue_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/test_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using Outcome = platform::FileLock::Outcome;

// The lock's path is worked out from the file a name leads to, not from the name itself, so
// opening a catalogue through a link cannot get round a lock taken on its target.
TEST(CatalogueLock, EveryNameOfOneCatalogueHasOneLock) {
  const fs::path dir = testing::MakeTempDir();
  fs::create_directories(dir / "shared");
  testing::WriteFileBytes(dir / "shared/main.dbs", "");
  fs::create_directories(dir / "here");
  fs::create_symlink("../shared/main.dbs", dir / "here/VQMkx.dbs");
  EXPECT_EQ(CatalogueLockPath(dir / "shared/main.dbs"), dir / "shared/.main.dbs.lock");
  // Compared in canonical form, since a path reached through the link may be spelled differently
  // and still name the same lock file.
  EXPECT_EQ(fs::weakly_canonical(CatalogueLockPath(dir / "here/VQMkx.dbs")),
            fs::weakly_canonical(dir / "shared/.main.dbs.lock"));
  // Not there yet: the lock of the file a save would make.
  EXPECT_EQ(CatalogueLockPath(dir / "new/VQMkx.dbs"), dir / "new/.VQMkx.dbs.lock");

  platform::FileLock screen, add;
  EXPECT_EQ(LockCatalogue(dir / "shared/main.dbs", "katalox", screen).outcome, Outcome::kTaken);
  // The second try goes by the link's name while screen still holds the lock. The refusal uses the
  // name this caller gave, but the program text the holder gave; both locks belong to this
  // process, hence getpid() below.
  const CatalogueLockTry refused = LockCatalogue(dir / "here/VQMkx.dbs", "katalox --add", add);
  EXPECT_EQ(refused.outcome, Outcome::kHeld);
  EXPECT_EQ(refused.problem,
            "VQMkx.dbs is in use by katalox (process " + std::to_string(::getpid()) + ")");
  fs::remove_all(dir);
}

TEST(CatalogueLock, ALockFileThatIsNoFileSaysSo) {
  const fs::path dir = testing::MakeTempDir();
  // A directory in the lock file's place makes the lock fail for a reason other than a holder, so
  // the outcome is kFailed and not kHeld.
  fs::create_directories(dir / ".VQMkx.dbs.lock");
  platform::FileLock lock;
  const CatalogueLockTry got = LockCatalogue(dir / "VQMkx.dbs", "katalox", lock);
  EXPECT_EQ(got.outcome, Outcome::kFailed);
  EXPECT_EQ(got.problem,
            "cannot lock VQMkx.dbs: " + (dir / ".VQMkx.dbs.lock").string() + ": Is a directory");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace katalox
