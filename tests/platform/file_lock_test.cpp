// The advisory lock beside the catalogue: one holder at a time, who it is, let go when the
// holder ends however it ends, never inherited by a program the holder starts, and never
// taken through a link or from something that is no file.

#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;
using Outcome = FileLock::Outcome;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing::MakeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

std::string Pid(pid_t pid) {
  return "(process " + std::to_string(pid) + ")";
}

TEST_F(FileLockTest, OneHolderAtATimeWhoSaysWhoItIs) {
  const fs::path place = dir_ / ".VQMkx.dbs.lock";
  FileLock first;
  ASSERT_EQ(first.Take(place, "katalox --add"), Outcome::kTaken);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(testing::ReadFileBytes(place), "katalox --add " + Pid(::getpid()) + "\n");

  FileLock second;
  EXPECT_EQ(second.Take(place, "katalox"), Outcome::kHeld);
  EXPECT_FALSE(second.held());
  EXPECT_EQ(second.holder(), "katalox --add " + Pid(::getpid()));
  // The refused one leaves the holder's note as it is.
  EXPECT_EQ(testing::ReadFileBytes(place), "katalox --add " + Pid(::getpid()) + "\n");

  first.Release();
  EXPECT_EQ(second.Take(place, "katalox"), Outcome::kTaken);
  EXPECT_EQ(testing::ReadFileBytes(place), "katalox " + Pid(::getpid()) + "\n");
  // The file stays: removing it could let a second holder in on a new file.
  second.Release();
  EXPECT_TRUE(fs::is_regular_file(place));
}

TEST_F(FileLockTest, AKilledHolderLetsGo) {
  const fs::path place = dir_ / "lock";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    FileLock lock;
    const char c = lock.Take(place, "child") == Outcome::kTaken ? 'y' : 'n';
    [[maybe_unused]] const ssize_t n = ::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  FileLock lock;
  EXPECT_EQ(lock.Take(place, "parent"), Outcome::kHeld);
  EXPECT_EQ(lock.holder(), "child " + Pid(child));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(lock.Take(place, "parent"), Outcome::kTaken);
  ::close(ready[0]);
  ::close(ready[1]);
}

// A program the holder starts (lp for a print job) outlives nothing of the lock.
TEST_F(FileLockTest, AProgramStartedByTheHolderDoesNotHoldIt) {
  const fs::path place = dir_ / "lock";
  FileLock lock;
  ASSERT_EQ(lock.Take(place, "katalox"), Outcome::kTaken);
  // The pipe's end closes in the child as it starts sleep: then the fork's copies are gone.
  int started[2];
  ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(started[1]);
  char c;
  EXPECT_EQ(::read(started[0], &c, 1), 0);
  ::close(started[0]);
  lock.Release();
  FileLock next;
  EXPECT_EQ(next.Take(place, "katalox"), Outcome::kTaken);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST_F(FileLockTest, NoLinkPipeOrDirectoryIsTaken) {
  testing::WriteFileBytes(dir_ / "elsewhere", "keep");
  fs::create_symlink(dir_ / "elsewhere", dir_ / "link");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  FileLock lock;
  EXPECT_EQ(lock.Take(dir_ / "link", "katalox"), Outcome::kFailed);
  EXPECT_EQ(lock.error(), ELOOP);
  EXPECT_EQ(testing::ReadFileBytes(dir_ / "elsewhere"), "keep");
  EXPECT_EQ(lock.Take(dir_ / "pipe", "katalox"), Outcome::kFailed);  // and does not hang
  EXPECT_EQ(lock.error(), kNotRegularFile);
  EXPECT_EQ(lock.Take(dir_ / "folder", "katalox"), Outcome::kFailed);
  EXPECT_EQ(lock.error(), EISDIR);
  EXPECT_FALSE(lock.held());
}

// Another user's lock file, which this one may only read, still locks against its holder.
TEST_F(FileLockTest, AFileThatMayOnlyBeReadStillLocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be another user";
  constexpr uid_t kOtherUser = 65534;
  const fs::path place = dir_ / "lock";
  fs::permissions(dir_, fs::perms::all);
  FileLock mine;
  ASSERT_EQ(mine.Take(place, "katalox"), Outcome::kTaken);
  fs::permissions(place, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The outcome the other user meets, as the child's exit status.
  const auto theirs = [&] {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(99);
      FileLock lock;
      ::_exit(static_cast<int>(lock.Take(place, "nobody")));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(theirs(), static_cast<int>(Outcome::kHeld));
  mine.Release();
  EXPECT_EQ(theirs(), static_cast<int>(Outcome::kTaken));
  // It could not write its note there.
  EXPECT_EQ(testing::ReadFileBytes(place), "katalox " + Pid(::getpid()) + "\n");
}

}  // namespace
}  // namespace katalox::platform
