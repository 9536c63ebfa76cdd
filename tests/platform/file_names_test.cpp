/*
 * Checks how a wanted file name is matched against a directory without regard to ASCII case, and
 * which path a write to that name should use. Each test fills a fresh temporary directory, then
 * compares what FindNoCase and PathForWrite return with the spellings on disk. The first may come
 * back empty; the second gives a path for any plain file name and throws for the others. The tests
 * need a case-sensitive file system, since they create names that differ only in case.
 */
#include "platform/file_names.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

class FileNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kx_file_names_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same process id would add spellings the tests don't
    // expect.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  void Mkdir(const std::string& name) { fs::create_directories(dir_ / name); }

  fs::path dir_;
};

TEST_F(FileNamesTest, FindsFilesWhateverTheirCase) {
  Touch("VQMkx.dbs");
  Touch("vqmkx.dbs");  // the exact spelling beats this one
  Touch("newkx.dbs");
  Touch("DKS.cfg");
  // Upper case sorts before lower case by byte value, so DKS.cfg wins over dks.CFG.
  Touch("dks.CFG");  // two variants, no exact one: the first by name wins
  Mkdir("kx.dbs");   // directories never match ...
  Touch("KX.DBS");   // ... so this file does
  Mkdir("only.dir");
  Touch("\xc3\x84.dbs");  // only ASCII letters fold
  // A link to a file is found under its own name, not its target's; one that leads nowhere counts
  // as absent.
  fs::create_symlink("newkx.dbs", dir_ / "link.dbs");
  fs::create_symlink("gone", dir_ / "dangling.dbs");

  const struct {
    std::string name;
    std::optional<std::string> found;
  } cases[] = {
      {"VQMkx.dbs", "VQMkx.dbs"},     {"vqmkx.dbs", "vqmkx.dbs"}, {"NEWkx.dbs", "newkx.dbs"},
      {"dks.cfg", "DKS.cfg"},         {"kx.dbs", "KX.DBS"},       {"ONLY.DIR", std::nullopt},
      {"\xc3\xa4.dbs", std::nullopt}, {"LINK.dbs", "link.dbs"},   {"dangling.dbs", std::nullopt},
      {"missing.dbs", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = FindNoCase(dir_, c.name);
    if (c.found) {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, dir_ / *c.found);
    } else {
      EXPECT_FALSE(found.has_value()) << *found;
    }
  }
}

TEST_F(FileNamesTest, RefusesNamesThatAreNotPlainFileNames) {
  Mkdir("sub");
  Touch("sub/x");
  Touch("x");
  // The files x and sub/x exist, so it is the form of the name that gets refused. The explicit
  // length 3 keeps the NUL byte; without it the string would end at x, a valid name that is found.
  const std::vector<std::string> bad = {
      "", ".", "..", "sub/x", "../x", "/etc/passwd", std::string("x\0y", 3)};
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindNoCase(dir_, name).has_value());
    EXPECT_THROW(PathForWrite(dir_, name), std::invalid_argument);
  }
}

TEST_F(FileNamesTest, WritesKeepTheExistingSpellingAndNewFilesTheGivenOne) {
  Touch("newkx.dbs");
  // A directory lends its spelling to nobody, so the name asked for is kept.
  Mkdir("VQMKX.DBS");
  EXPECT_EQ(PathForWrite(dir_, "NEWkx.dbs"), dir_ / "newkx.dbs");
  EXPECT_EQ(PathForWrite(dir_, "VQMkx.dbs"), dir_ / "VQMkx.dbs");
  EXPECT_EQ(PathForWrite(dir_, "dks.cfg"), dir_ / "dks.cfg");
}

TEST_F(FileNamesTest, UnreadableDirectoryFindsNothing) {
  EXPECT_FALSE(FindNoCase(dir_ / "absent", "kx.dbs").has_value());
  EXPECT_EQ(PathForWrite(dir_ / "absent", "kx.dbs"), dir_ / "absent" / "kx.dbs");
}

}  // namespace
}  // namespace katalox::platform
