/*
 * Drives the writing and reading of whole files in a scratch directory, checking after each save
 * both the contents and the full set of names. A save writes a temporary, closes it, puts the
 * current file in the backup's place by a link and a rename, and last renames the temporary over
 * the file. Faults are injected through a hook on the Machine that sees each step by name, and a
 * forked child is stopped at one step after another. Links, write protection, a full or read-only
 * file system and the clearing of old temporaries are covered too.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/files.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

// The iterator pair copies the whole string, zero bytes included, with no terminator added.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

using testing::FileNames;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Gives each test an empty directory of its own and a Machine that looks for its files there.
class ReplacingWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a literal, because mkdtemp writes the name it chose over the X's.
    char name[] = "/tmp/kx_files_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    m_.dir = dir_;
  }
  void TearDown() override { fs::remove_all(dir_); }

  FileStatus Save(const std::string& text) {
    const auto bytes = Bytes(text);
    return ReplaceFileKeepingBackup(m_, "VQMkx.dbs", "vqmkx.old", bytes);
  }

  fs::path dir_;
  // Its file_fault hook is handed each step as "step file", such as "rename VQMkx.dbs"; it returns
  // 0 to let the step run or an errno value to make it fail. A hook stays in place until another
  // replaces it.
  Machine m_;
};

// The first save has nothing to keep and so makes no backup. The third moves "second" into the
// backup, and "first" is gone: the backup is one generation deep.
TEST_F(ReplacingWrite, EachSaveKeepsThePreviousFileAsTheBackup) {
  ASSERT_TRUE(Save("first").ok());
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs"}));
  ASSERT_TRUE(Save("second").ok());
  ASSERT_TRUE(Save("third").ok());
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs", "vqmkx.old"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), "third");
  EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.old"), "second");
}

// Names are matched without regard to case, and the spelling found on disk wins, so a save never
// leaves two files whose names differ in case alone.
TEST_F(ReplacingWrite, ExistingFilesKeepTheirSpelling) {
  WriteFileBytes(dir_ / "vqmkx.dbs", "copied from a diskette");
  WriteFileBytes(dir_ / "VQMKX.OLD", "older");
  ASSERT_TRUE(Save("new").ok());
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"vqmkx.dbs", "VQMKX.OLD"}));
  EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.dbs"), "new");
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMKX.OLD"), "copied from a diskette");

  const auto bytes = Bytes("A\r\n");
  WriteFileBytes(dir_ / "DKS.CFG", "old");
  ASSERT_TRUE(ReplaceFile(m_, "dks.cfg", bytes).ok());
  EXPECT_EQ(ReadFileBytes(dir_ / "DKS.CFG"), "A\r\n");
  // Where the file system itself ignores case, both spellings exist but are one file, which
  // equivalent() accepts.
  EXPECT_FALSE(fs::exists(dir_ / "dks.cfg") && !fs::equivalent(dir_ / "dks.cfg", dir_ / "DKS.CFG"));
}

// The cases follow the order of a save's steps. Up to the backup's rename both files are
// untouched; when the last rename fails, the backup already holds "current", and so does the
// catalogue.
TEST_F(ReplacingWrite, AFailingStepLeavesTheFilesWholeAndNoTemporaries) {
  const struct {
    const char* step;
    const char* backup_after;  // the backup has taken the current file once its rename ran
  } cases[] = {{"create VQMkx.dbs", "backup"}, {"write VQMkx.dbs", "backup"},
               {"flush VQMkx.dbs", "backup"},  {"close VQMkx.dbs", "backup"},
               {"link vqmkx.old", "backup"},   {"rename vqmkx.old", "backup"},
               {"rename VQMkx.dbs", "current"}};
  for (const auto& c : cases) {
    // Both files are written anew each round, so that no case starts from what the one before it
    // left.
    WriteFileBytes(dir_ / "VQMkx.dbs", "current");
    WriteFileBytes(dir_ / "vqmkx.old", "backup");
    const std::string step = c.step;
    // The step is copied into the hook, which stays in m_ after this round's variables are gone.
    m_.file_fault = [step](std::string_view s) { return s == step ? ENOSPC : 0; };
    const FileStatus status = Save("new content");
    EXPECT_EQ(status.error, ENOSPC) << step;
    EXPECT_EQ(status.step + " " + status.file, step);
    EXPECT_NE(status.Describe().find("No space left on device"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), "current") << step;
    EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.old"), c.backup_after) << step;
    EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs", "vqmkx.old"})) << step;
  }
}

// The piece-by-piece form the converters write with: the file changes only on Commit, and a
// failure at any step, or no commit at all, leaves it as it was and no temporary.
TEST_F(ReplacingWrite, APieceByPieceReplacementTakesThePlaceOnlyWhenCommitted) {
  const auto piece = Bytes("new ");
  // Two of these match no step: the empty one lets everything run through Commit, and
  // "uncommitted" lets the writes succeed but never calls Commit.
  for (const char* step : {"", "create NEWkx.dbs", "write NEWkx.dbs", "flush NEWkx.dbs",
                           "close NEWkx.dbs", "rename NEWkx.dbs", "uncommitted"}) {
    WriteFileBytes(dir_ / "NEWkx.dbs", "old");
    const std::string fault = step;
    m_.file_fault = [fault](std::string_view s) { return s == fault ? ENOSPC : 0; };
    {
      // The inner block ends the object's life before the names are checked, since an uncommitted
      // replacement has its temporary removed by then.
      FileReplacement out(dir_ / "NEWkx.dbs", &m_);
      // The results of the writes are not looked at: a failed create or write is remembered, a
      // further Write does no harm, and Commit reports the first failed step.
      out.Write(piece);
      out.Write(piece);
      EXPECT_EQ(ReadFileBytes(dir_ / "NEWkx.dbs"), "old") << step;
      const FileStatus status = fault == "uncommitted" ? out.status() : out.Commit();
      EXPECT_EQ(status.ok(), fault.empty() || fault == "uncommitted") << step;
      if (!status.ok()) {
        EXPECT_EQ(status.step + " " + status.file, fault);
      }
    }
    EXPECT_EQ(ReadFileBytes(dir_ / "NEWkx.dbs"), fault.empty() ? "new new " : "old") << step;
    EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"NEWkx.dbs"})) << step;
  }
}

TEST_F(ReplacingWrite, FallsBackToACopyWhereLinksAreRefused) {
  WriteFileBytes(dir_ / "VQMkx.dbs", "current");
  // EPERM on the link means that the file system refuses hard links, so the backup is made by
  // copying. Another error there, such as the ENOSPC tried above, fails the save instead.
  m_.file_fault = [](std::string_view s) { return s == "link vqmkx.old" ? EPERM : 0; };
  ASSERT_TRUE(Save("new").ok());
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), "new");
  EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.old"), "current");
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs", "vqmkx.old"}));
}

// Killing the program at any step of a save leaves a complete catalogue under VQMkx.dbs.
TEST_F(ReplacingWrite, ASaveCutOffAtAnyStepLeavesACompleteCatalogue) {
  // Each content has its own letter and length, so a cut-off or mixed file can equal none of them.
  const std::string older(300, 'o'), current(500, 'c'), fresh(700, 'n');
  bool finished = false;
  // Each round stops one step later, until a save runs to its end; the bound of 50 keeps a save
  // that never succeeds from looping for ever.
  for (int stop_at = 1; !finished && stop_at < 50; ++stop_at) {
    WriteFileBytes(dir_ / "vqmkx.old", older);
    WriteFileBytes(dir_ / "VQMkx.dbs", current);
    // The save runs in a child so that it can die halfway. Its exit code tells the parent what
    // happened: 0 for a finished save, 1 for a failed one, 9 for one stopped by the hook.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int calls = 0;
      m_.file_fault = [&](std::string_view) {
        // _exit runs no destructors and no exit handlers, so nothing gets the chance to tidy up,
        // just as when the program is killed.
        if (++calls == stop_at) ::_exit(9);
        return 0;
      };
      ::_exit(Save(fresh).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    finished = WEXITSTATUS(status) == 0;
    const std::string dbs = ReadFileBytes(dir_ / "VQMkx.dbs");
    // The rename swaps the whole file at once, so there is no moment at which the name is missing
    // or holds part of a file.
    EXPECT_TRUE(dbs == current || dbs == fresh) << "stopped at step " << stop_at;
    const std::string old = ReadFileBytes(dir_ / "vqmkx.old");
    EXPECT_TRUE(old == older || old == current) << "stopped at step " << stop_at;
    for (const auto& name : FileNames(dir_)) {
      if (name[0] == '.') fs::remove(dir_ / name);  // what a killed save leaves behind
    }
  }
  // Shows that the loop ended with a completed save and not at its bound, so the two checks below
  // look at a finished result.
  EXPECT_TRUE(finished);
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), fresh);
  EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.old"), current);
}

// The number is the most bytes to take, and the last argument asks for a file that is to be
// updated later.
TEST_F(ReplacingWrite, ReadsFindTheFileWhateverItsCase) {
  std::vector<std::uint8_t> out;
  EXPECT_EQ(ReadWholeFile(m_, "VQMkx.dbs", out, 100).error, ENOENT);
  WriteFileBytes(dir_ / "VQMKX.DBS", "abc");
  ASSERT_TRUE(ReadWholeFile(m_, "VQMkx.dbs", out, 100, true).ok());
  EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
  // The hook sees the spelling found on disk, not the one asked for.
  m_.file_fault = [](std::string_view s) { return s == "read VQMKX.DBS" ? EIO : 0; };
  EXPECT_EQ(ReadWholeFile(m_, "VQMkx.dbs", out, 100).error, EIO);
  // The "abc" of the read before must not survive a failed one, or a caller could take it for this
  // file's content.
  EXPECT_TRUE(out.empty());
}

// A pipe would never end the read, nor would a link to /dev/zero, whose bytes ran on until
// memory did; a file far larger than the program's own can be is read no further.
TEST_F(ReplacingWrite, ReadsTakeOnlyRegularFilesAndNoMoreThanAsked) {
  std::vector<std::uint8_t> out;
  // Opening a pipe to read normally waits for a writer, and none ever comes here, so the file's
  // kind has to be found out without such a wait.
  ASSERT_EQ(::mkfifo((dir_ / "VQMkx.dbs").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "dks.cfg");
  for (const bool update : {false, true}) {
    const FileStatus pipe = ReadWholeFile(m_, "VQMkx.dbs", out, 100, update);
    EXPECT_EQ(pipe.error, kNotRegularFile);
    EXPECT_EQ(pipe.Describe(), "open VQMkx.dbs: not a regular file");
    EXPECT_EQ(ReadWholeFile(m_, "dks.cfg", out, 100, update).error, kNotRegularFile);
    EXPECT_TRUE(out.empty());
  }
  WriteFileBytes(dir_ / "big", std::string(300000, 'b'));
  // Too large is the failure that keeps its bytes: out holds the first 70000. The limit itself is
  // allowed, as the read of exactly 300000 shows.
  EXPECT_EQ(ReadWholeFile(m_, "big", out, 70000).error, EFBIG);
  EXPECT_EQ(out.size(), 70000u);
  EXPECT_TRUE(ReadWholeFile(m_, "big", out, 300000).ok());
  EXPECT_EQ(out.size(), 300000u);
}

// Every name under dir with what it holds: a link's text ("-> text") or a file's content.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // Directories are left out. symlink_status looks at the link and not at its target, so a
  // dangling link is recorded like the others and comparing two snapshots shows a link that was
  // replaced by a file.
  std::map<std::string, std::string> all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const std::string name = e.path().lexically_relative(dir).string();
    const fs::file_status status = e.symlink_status();
    if (fs::is_symlink(status)) {
      all[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (fs::is_regular_file(status)) {
      all[name] = ReadFileBytes(e.path());
    }
  }
  return all;
}

// Links in dir, by name relative to dir; a text that starts with '/' is taken under dir.
using Links = std::vector<std::pair<std::string, std::string>>;
void MakeLinks(const fs::path& dir, const Links& links) {
  for (const auto& [name, text] : links) {
    // "/other/real.dbs" becomes dir + "/other/real.dbs", an absolute link that stays inside the
    // scratch directory. A relative text is stored as it is and is read from the directory the
    // link lies in.
    fs::create_symlink(text[0] == '/' ? dir.string() + text : text, dir / name);
  }
}

// A linked catalogue is saved through: the link stays and its target, wherever it lies,
// takes the new content by a temporary beside it; the backup is a file of its own.
TEST_F(ReplacingWrite, ALinkedFileIsSavedThroughAndStaysALink) {
  const struct {
    const char* what;
    Links links;
    std::string target;  // where the content lands, under dir_
    bool had_content;
  } cases[] = {
      {"a link beside it", {{"VQMkx.dbs", "real.dbs"}}, "real.dbs", true},
      {"a chain", {{"VQMkx.dbs", "middle"}, {"middle", "other/real.dbs"}}, "other/real.dbs", true},
      {"an absolute link", {{"VQMkx.dbs", "/other/real.dbs"}}, "other/real.dbs", true},
      {"a relative link in another directory",
       {{"VQMkx.dbs", "other/hop"}, {"other/hop", "../elsewhere/real.dbs"}},
       "elsewhere/real.dbs",
       true},
      {"a dangling link", {{"VQMkx.dbs", "other/new.dbs"}}, "other/new.dbs", false},
      {"a dangling link in another case", {{"vqmkx.DBS", "other/new.dbs"}}, "other/new.dbs", false},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "other");
    fs::create_directories(dir_ / "elsewhere");
    if (c.had_content) {
      WriteFileBytes(dir_ / c.target, "old");
      // A mode that a newly made file is unlikely to have by default, so that the check at the end
      // shows it was carried over to the replacement.
      fs::permissions(dir_ / c.target, fs::perms(0640));
    }
    MakeLinks(dir_, c.links);
    // The expected state starts as the links and old content, and is then changed entry by entry.
    // Comparing it whole also shows that the links kept their text and no temporary was left.
    auto want = Snapshot(dir_);

    for (const char* content : {"new", "newer"}) {
      ASSERT_TRUE(Save(content).ok()) << c.what;
      want[c.target] = content;
      // A dangling link has no content to keep, so its first save makes the target and no backup.
      // The second save then keeps "new".
      if (c.had_content || std::string(content) == "newer") {
        want["vqmkx.old"] = std::string(content) == "new" ? "old" : "new";
        EXPECT_FALSE(fs::is_symlink(dir_ / "vqmkx.old")) << c.what;
      }
      EXPECT_EQ(Snapshot(dir_), want) << c.what << ", saving " << content;
    }
    if (c.had_content) {
      EXPECT_EQ(fs::status(dir_ / c.target).permissions(), fs::perms(0640)) << c.what;
    }
  }
}

TEST_F(ReplacingWrite, ALinkThatCannotBeSavedThroughChangesNothing) {
  const struct {
    const char* what;
    Links links;
    int error;
    const char* failed;
  } cases[] = {
      {"a dangling link into no directory",
       {{"VQMkx.dbs", "missing/real.dbs"}},
       ENOENT,
       "create real.dbs"},
      {"a loop", {{"VQMkx.dbs", "loop"}, {"loop", "VQMkx.dbs"}}, ELOOP, "create VQMkx.dbs"},
      {"a link that ends at the backup",
       {{"VQMkx.dbs", "vqmkx.old"}},
       kBackupIsTheFile,
       "link vqmkx.old"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // In the last case this is also the catalogue's content, reached through the link; making a
    // backup of it under its own name would put the sole copy at risk, so the save is refused with
    // kBackupIsTheFile.
    WriteFileBytes(dir_ / "vqmkx.old", "the only copy");
    MakeLinks(dir_, c.links);
    const auto before = Snapshot(dir_);
    const FileStatus status = Save("new");
    EXPECT_EQ(status.error, c.error) << c.what;
    // The failure names the file the links lead to, real.dbs, and falls back to the name asked for
    // when a loop leads nowhere.
    EXPECT_EQ(status.step + " " + status.file, c.failed) << c.what;
    EXPECT_EQ(Snapshot(dir_), before) << c.what;
  }
}

// The backup is never written through a link: whatever the link pointed at stays as it was,
// and the backup becomes a file of its own under its name.
TEST_F(ReplacingWrite, TheBackupReplacesALinkInItsPlaceAndNeverWritesThroughIt) {
  const struct {
    const char* what;
    Links links;
    bool hard_link;  // the backup a second name of the catalogue's content
  } cases[] = {
      {"a link to a file elsewhere", {{"vqmkx.old", "other/keep.old"}}, false},
      {"a link to the catalogue's own target",
       {{"VQMkx.dbs", "other/keep.old"}, {"vqmkx.old", "other/keep.old"}},
       false},
      {"a dangling link", {{"vqmkx.old", "other/none"}}, false},
      {"a hard link to the catalogue", {}, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "other");
    WriteFileBytes(dir_ / "other/keep.old", "precious");
    MakeLinks(dir_, c.links);
    // exists() follows links, so a catalogue that is already a link to keep.old is not overwritten
    // here.
    if (!fs::exists(dir_ / "VQMkx.dbs")) WriteFileBytes(dir_ / "VQMkx.dbs", "old");
    if (c.hard_link) fs::create_hard_link(dir_ / "VQMkx.dbs", dir_ / "vqmkx.old");
    // Read through the link where there is one: in the second case this is "precious". After the
    // save the backup is a plain file holding it, and keep.old, as the catalogue's target, holds
    // "new".
    const std::string old = ReadFileBytes(dir_ / "VQMkx.dbs");
    auto want = Snapshot(dir_);

    ASSERT_TRUE(Save("new").ok()) << c.what;
    want["vqmkx.old"] = old;
    want[fs::is_symlink(dir_ / "VQMkx.dbs") ? "other/keep.old" : "VQMkx.dbs"] = "new";
    EXPECT_EQ(Snapshot(dir_), want) << c.what;
    EXPECT_FALSE(fs::is_symlink(dir_ / "vqmkx.old")) << c.what;
  }
}

// A file without write permission stays as it is, whoever runs the program (root too),
// and so does everything else: no backup is made, no temporary left.
TEST_F(ReplacingWrite, AWriteProtectedFileIsNotReplaced) {
  const struct {
    const char* what;
    const char* protect;  // the file made 0444
    Links links;
    const char* failed;
  } cases[] = {
      {"the catalogue", "VQMkx.dbs", {}, "write VQMkx.dbs"},
      {"the target of its link", "real.dbs", {{"VQMkx.dbs", "real.dbs"}}, "write real.dbs"},
      {"the backup", "vqmkx.old", {}, "write vqmkx.old"},
      {"the settings", "dks.cfg", {}, "write dks.cfg"},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeLinks(dir_, c.links);
    for (const char* name : {"VQMkx.dbs", "vqmkx.old", "dks.cfg"}) {
      // For the linked case VQMkx.dbs still dangles here, so this write goes through it and makes
      // real.dbs, which the permissions call needs.
      if (!fs::exists(dir_ / name)) WriteFileBytes(dir_ / name, std::string("old ") + name);
    }
    // Mode bits alone do not stop root from writing, so the refusal has to come from looking at
    // the mode; hence kWriteProtected and not an errno value such as EACCES.
    fs::permissions(dir_ / c.protect, fs::perms(0444));
    const auto before = Snapshot(dir_);
    const auto bytes = Bytes("new");
    const FileStatus status = std::string(c.protect) == "dks.cfg"
                                  ? ReplaceFile(m_, "dks.cfg", bytes)
                                  : ReplaceFileKeepingBackup(m_, "VQMkx.dbs", "vqmkx.old", bytes);
    EXPECT_EQ(status.error, kWriteProtected) << c.what;
    EXPECT_EQ(status.Describe(), std::string(c.failed) + ": write-protected") << c.what;
    EXPECT_EQ(Snapshot(dir_), before) << c.what;
    EXPECT_EQ(fs::status(dir_ / c.protect).permissions(), fs::perms(0444)) << c.what;
  }

  // Nor is it opened for update: a catalogue that could never be saved stops the start.
  std::vector<std::uint8_t> out;
  // The last case above left dks.cfg at 0444: a plain read takes it, and a read for update does
  // not.
  EXPECT_TRUE(ReadWholeFile(m_, "dks.cfg", out, 100).ok());
  EXPECT_EQ(ReadWholeFile(m_, "dks.cfg", out, 100, true).error, kWriteProtected);
}

// A real small file system: skipped where mounting is not permitted.
class MountedWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kx_mount_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    // Mounting needs privileges that an ordinary user lacks. Clearing dir_ before the skip tells
    // TearDown, which runs even so, that there is nothing to unmount.
    if (::mount("tmpfs", name, "tmpfs", 0, "size=64k") != 0) {
      fs::remove(dir_);
      dir_.clear();
      GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    m_.dir = dir_;
  }
  void TearDown() override {
    if (dir_.empty()) return;
    ::umount(dir_.c_str());
    // Unmounting discards the files with the tmpfs, so an empty directory is left and a plain
    // remove is enough.
    fs::remove(dir_);
  }
  fs::path dir_;
  Machine m_;
};

TEST_F(MountedWrite, AFullFileSystemLeavesTheCatalogueWhole) {
  WriteFileBytes(dir_ / "VQMkx.dbs", "current");
  WriteFileBytes(dir_ / "vqmkx.old", "backup");
  // 1000000 bytes cannot fit into 64k, so the write of the temporary fails. That comes before the
  // backup is touched, which is why "backup" is still there afterwards.
  const std::vector<std::uint8_t> big(1000000, 'x');
  const FileStatus status = ReplaceFileKeepingBackup(m_, "VQMkx.dbs", "vqmkx.old", big);
  EXPECT_EQ(status.error, ENOSPC);
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), "current");
  EXPECT_EQ(ReadFileBytes(dir_ / "vqmkx.old"), "backup");
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs", "vqmkx.old"}));
}

TEST_F(MountedWrite, AReadOnlyDirectoryLeavesTheCatalogueWhole) {
  WriteFileBytes(dir_ / "VQMkx.dbs", "current");
  // Remounted after the catalogue was written, since nothing can be created from here on. The save
  // then fails with EROFS before any name has changed.
  ASSERT_EQ(::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  const auto bytes = Bytes("new");
  const FileStatus status = ReplaceFileKeepingBackup(m_, "VQMkx.dbs", "vqmkx.old", bytes);
  EXPECT_EQ(status.error, EROFS);
  EXPECT_EQ(ReadFileBytes(dir_ / "VQMkx.dbs"), "current");
  EXPECT_EQ(FileNames(dir_), (std::set<std::string>{"VQMkx.dbs"}));
}

// A save killed between writing its temporary and renaming it left the temporary for good.
TEST_F(ReplacingWrite, LeftoverTemporariesOfGoneProcessesAreRemovedAndNothingElse) {
  // Whether a temporary may go is decided by the process number in its name: one process that has
  // ended, and the parent, which is still running.
  const std::string gone = std::to_string(testing::GonePid());
  const std::string alive = std::to_string(::getppid());
  // The form is a point, the file's name in any case, ".tmp", the process number, "-" and a number
  // of one or more digits.
  const std::set<std::string> leftovers = {
      ".VQMkx.dbs.tmp" + gone + "-0", ".vqmkx.old.tmp" + gone + "-3", ".dks.cfg.tmp" + gone + "-0",
      ".VQMKX.DBS.tmp" + gone + "-12"};
  // Near misses, each off in one respect: a running process, something after the number or no
  // number at all, a leading zero, no point in front, or a name not on the list.
  const std::set<std::string> others = {
      "VQMkx.dbs",
      ".VQMkx.dbs.tmp" + alive + "-0",                       // its process still runs
      ".VQMkx.dbs.tmp" + std::to_string(::getpid()) + "-1",  // this one's
      ".VQMkx.dbs.tmp" + gone + "-0.bak",
      ".VQMkx.dbs.tmp" + gone,
      ".VQMkx.dbs.tmp" + gone + "-",
      ".VQMkx.dbs.tmpx" + gone + "-0",
      ".VQMkx.dbs.tmp0" + gone + "-0",
      "VQMkx.dbs.tmp" + gone + "-0",
      ".VQMkx.dbs." + gone + ".0",  // a converter's
      ".other.tmp" + gone + "-0",
      ".VQMkx.dbsx.tmp" + gone + "-0"};
  for (const auto& name : leftovers) WriteFileBytes(dir_ / name, "half");
  for (const auto& name : others) WriteFileBytes(dir_ / name, "keep");
  // A directory and a link whose names do fit the form: neither is a regular file, so both stay
  // and are not counted.
  fs::create_directory(dir_ / (".VQMkx.dbs.tmp" + gone + "-7"));
  fs::create_symlink("VQMkx.dbs", dir_ / (".dks.cfg.tmp" + gone + "-5"));

  EXPECT_EQ(RemoveLeftoverTemporaries(m_, {"VQMkx.dbs", "vqmkx.old", "dks.cfg"}), 4);
  std::set<std::string> want = others;
  want.insert(".VQMkx.dbs.tmp" + gone + "-7");
  want.insert(".dks.cfg.tmp" + gone + "-5");
  EXPECT_EQ(FileNames(dir_), want);
}

// A save through a link writes its temporary beside the link's target.
TEST_F(ReplacingWrite, LeftoverTemporariesBesideALinksTargetAreRemovedToo) {
  const std::string gone = std::to_string(testing::GonePid());
  fs::create_directory(dir_ / "other");
  fs::create_symlink("other/real.dbs", dir_ / "VQMkx.dbs");
  fs::create_symlink("other/settings", dir_ / "dks.cfg");
  for (const char* name : {"real.dbs", "settings"}) {
    WriteFileBytes(dir_ / "other" / name, "kept");
    WriteFileBytes(dir_ / "other" / ("." + std::string(name) + ".tmp" + gone + "-0"), "half");
  }
  // Beside the target, names are matched against the target's own, real.dbs, and not the link's,
  // so this one stays. The count is 2, and vqmkx.old, which does not exist, causes no trouble.
  WriteFileBytes(dir_ / "other" / (".VQMkx.dbs.tmp" + gone + "-0"), "not this one's");
  EXPECT_EQ(RemoveLeftoverTemporaries(m_, {"VQMkx.dbs", "vqmkx.old", "dks.cfg"}), 2);
  EXPECT_EQ(FileNames(dir_ / "other"),
            (std::set<std::string>{"real.dbs", "settings", ".VQMkx.dbs.tmp" + gone + "-0"}));
}

}  // namespace
}  // namespace katalox::platform
