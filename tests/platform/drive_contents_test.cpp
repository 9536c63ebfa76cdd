// What a drive holds, told by its content: the FAT images, archival images and CD-ROM images
// katalox reads, whatever their names, and the files it does not.

#include "platform/drive_contents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/dos_services.h"
#include "platform/screenless_machine.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

// Each case puts one thing at disk.bin in a fresh directory, maps it as drive A and compares both
// answers of IdentifyDriveContents. A ContentsCase is one row, ToldByContent turns its fixture
// string into a file, a folder, half an image or nothing, and the table at the end supplies the
// rows. Kind and fault are separate answers: a damaged image is still reported with its kind.
const fs::path kFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures";

struct ContentsCase {
  // Four words are not paths: text, folder, damaged-imd and missing. A new word needs its own
  // branch, or copy_file throws because no such fixture exists.
  const char* fixture;  // under tests/fixtures, or one of the files made below
  DriveContents contents;
  DiskFault fault;
};

class DriveContentsTest : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(DriveContentsTest, ToldByContent) {
  const fs::path dir = testing::MakeTempDir();
  // Under a name that says nothing: the content alone tells.
  const fs::path image = dir / "disk.bin";
  const std::string fixture = GetParam().fixture;
  if (fixture == "text") {
    testing::WriteFileBytes(image, "Not a disk image at all, just some notes.\n");
  } else if (fixture == "folder") {
    fs::create_directory(image);
  } else if (fixture == "damaged-imd") {
    const std::string whole = testing::ReadFileBytes(kFixtures / "media/tree12.imd");
    // The first half keeps the start of the image, so the kind can still be told although the data
    // ends early.
    testing::WriteFileBytes(image, whole.substr(0, whole.size() / 2));
  } else if (fixture != "missing") {
    fs::copy_file(kFixtures / fixture, image);
  }
  auto m = MakeScreenlessMachine(dir);
  m->config.drives[0] = image.string();
  // Preset to a kind that is wrong for the image, text and missing rows, so a call that never sets
  // it fails there.
  DriveContents contents = DriveContents::kHostFolder;
  EXPECT_EQ(IdentifyDriveContents(*m, 'A', contents), GetParam().fault);
  EXPECT_EQ(contents, GetParam().contents);
  // Reached after a mismatch too, because the checks above are EXPECT and not ASSERT.
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DriveContentsTest,
    ::testing::Values(ContentsCase{"fat/tree12.img", DriveContents::kFat, DiskFault::kNone},
                      ContentsCase{"fat/tree32.img", DriveContents::kFat, DiskFault::kNone},
                      ContentsCase{"media/tree12.imd", DriveContents::kArchival, DiskFault::kNone},
                      ContentsCase{"media/cpc160.edsk", DriveContents::kArchival, DiskFault::kNone},
                      ContentsCase{"media/share95.iso", DriveContents::kCdRom, DiskFault::kNone},
                      ContentsCase{"media/amsdos.dsk", DriveContents::kArchival, DiskFault::kNone},
                      ContentsCase{"damaged-imd", DriveContents::kArchival,
                                   DiskFault::kDamagedImage},
                      ContentsCase{"fat/bpb12.img", DriveContents::kFat, DiskFault::kDamagedImage},
                      ContentsCase{"text", DriveContents::kUnknown, DiskFault::kNone},
                      ContentsCase{"folder", DriveContents::kHostFolder, DiskFault::kNone},
                      ContentsCase{"missing", DriveContents::kUnknown, DiskFault::kNoSuchPlace}));

}  // namespace
}  // namespace katalox::platform
