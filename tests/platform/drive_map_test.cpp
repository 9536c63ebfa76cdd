// Drive letters: where they point, what is not ready, and the default drive.

#include "platform/drives/drive_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos_services.h"
#include "platform/machine.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

// Each test fills entries of m_.config.drives, index 0 being A:, and asks what the letters then
// lead to. DrivePlace gives the path, a search of the root shows whether the drive is ready, and
// DefaultDriveLetter picks the drive for m_.dir. That directory, work below the test's root, is
// also the base for relative drive paths. Entries are changed between calls on the same machine,
// and each answer has to follow the table as it stands.
class DriveMap : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("kx_drives_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    m_.dir = root_ / "work";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  int SearchCode(char drive) {
    SearchRec rec;
    return FindFirst(m_, std::string(1, drive) + ":\\*.*", 0x37, rec);
  }
  fs::path root_;
  Machine m_;
};

TEST_F(DriveMap, PlacesComeFromTheDeviceFileOrTheFloppyDefaults) {
  m_.config.drives[2] = "disks/c.img";
  m_.config.drives[3] = "/abs/d";
  // A and B have no entry yet and fall back to the floppy devices. E has neither an entry nor a
  // default, so it has no place.
  EXPECT_EQ(DrivePlace(m_, 'A'), fs::path("/dev/fd0"));
  EXPECT_EQ(DrivePlace(m_, 'b'), fs::path("/dev/fd1"));
  EXPECT_EQ(DrivePlace(m_, 'C'), m_.dir / "disks/c.img");
  EXPECT_EQ(DrivePlace(m_, 'D'), fs::path("/abs/d"));
  EXPECT_EQ(DrivePlace(m_, 'E'), std::nullopt);
  m_.config.drives[0] = "";
  EXPECT_EQ(DrivePlace(m_, 'A'), std::nullopt);
}

TEST_F(DriveMap, WhatCannotBeReadIsNotReady) {
  ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(root_ / "disk");
  m_.config.drives[0] = (root_ / "missing.img").string();
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here.
  m_.config.drives[1] = (root_ / "fifo").string();  // must not hang the open
  m_.config.drives[2] = "/dev/null";                // a character device
  m_.config.drives[3] = (root_ / "disk").string();
  EXPECT_EQ(SearchCode('A'), kDriveNotReady);
  EXPECT_EQ(SearchCode('B'), kDriveNotReady);
  EXPECT_EQ(SearchCode('C'), kDriveNotReady);
  EXPECT_EQ(SearchCode('D'), kFileNotFound);  // an empty directory is a ready drive
  EXPECT_EQ(SearchCode('E'), kDriveNotReady);
  // A character that is no letter gets its own code; a letter without a place, like E, is merely
  // not ready.
  EXPECT_EQ(SearchCode('1'), kInvalidDrive);
}

TEST_F(DriveMap, TheImageIsOpenedAfreshForEverySearch) {
  const fs::path fixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat";
  const fs::path disk = root_ / "disk.img";
  m_.config.drives[0] = disk.string();
  fs::copy_file(fixtures / "tree12.img", disk);
  SearchRec rec;
  ASSERT_EQ(FindFirst(m_, "A:\\*.*", 0x08, rec), kFound);
  // The label's 11 characters are shown like a file name, with a dot after the eighth.
  EXPECT_EQ(rec.name, "CATALOGD.ISK");
  // Another diskette in the drive.
  fs::copy_file(fixtures / "many12.img", disk, fs::copy_options::overwrite_existing);
  // The path is unchanged, so anything kept from the first search would still give the old label.
  ASSERT_EQ(FindFirst(m_, "A:\\*.*", 0x08, rec), kFound);
  EXPECT_EQ(rec.name, "MANYFILE.S");
}

TEST_F(DriveMap, DefaultDriveIsTheDeepestMappedDirectoryHoldingTheProgram) {
  // No mapped directory holds the program, so C is the answer. Mapping one beside it, as E does
  // next, changes nothing.
  EXPECT_EQ(DefaultDriveLetter(m_), 'C');
  m_.config.drives[4] = (root_ / "elsewhere").string();
  fs::create_directories(root_ / "elsewhere");
  EXPECT_EQ(DefaultDriveLetter(m_), 'C');
  // The root is the parent of work, so G now holds the program; the slash at the end must not
  // spoil the comparison.
  m_.config.drives[6] = root_.string() + "/";
  EXPECT_EQ(DefaultDriveLetter(m_), 'G');
  // Relative to m_.dir this is work itself, one level deeper than G's directory, so H wins while G
  // stays mapped.
  m_.config.drives[7] = ".";
  EXPECT_EQ(DefaultDriveLetter(m_), 'H');
}

}  // namespace
}  // namespace katalox::platform
