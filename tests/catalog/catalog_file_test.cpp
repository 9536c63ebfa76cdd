
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <tuple>

#include "catalog/catalog_ops.h"
#include "catalog/load_and_save.h"
#include "config/settings_load_save.h"
#include "platform/program_exit.h"
#include "platform/text_layer.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox {
namespace {

namespace fs = std::filesystem;
using testing::MakeTestProgram;

using testing::FileNames;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// A record as the save would write it, or with tag, as some other writer might.
std::string Record(std::int16_t disk, std::string_view listing, char tag = 0) {
  CatalogEntry e;
  e.DiskNumber = disk;
  e.Listing = listing;
  if (tag != 0) e.SetTagMark(tag);
  e.Comment = "COMMENT";
  e.VolumeLabel = "VOL";
  std::array<std::uint8_t, kEntrySize> bytes{};
  EntryToBytes(e, bytes);
  return {bytes.begin(), bytes.end()};
}

// Screen text from column col (from 1) of row (from 1).
std::string ScreenText(const platform::Machine& m, int col, int row, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) {
    text += static_cast<char>(platform::CellChar(m, c - 1, row - 1));
  }
  return text;
}

TEST(LoadCatalog, SetsNextDiskNumberFromTheHighestDisk) {
  const struct {
    const char* what;
    std::string file;
    int entries;
    int next;
  } cases[] = {
      {"empty file", "", 0, 1},
      {"250 bytes", Record(3, "A") + Record(5, "B") + std::string(50, 'z'), 2, 6},
      {"highest 17", Record(17, "A") + Record(2, "B") + Record(9, "C"), 3, 18},
      {"only disk 0", Record(0, "A") + Record(0, "B"), 2, 2},
      {"negative disks", Record(-4, "A"), 1, 2},
      {"disk 32767", Record(32767, "A"), 1, 32767},
  };
  for (const auto& c : cases) {
    auto t = MakeTestProgram();
    WriteFileBytes(t.dir / "VQMkx.dbs", c.file);
    LoadCatalog(t.p.ui, t.p.catalog);
    EXPECT_EQ(t.p.catalog.EntryCount(), c.entries) << c.what;
    EXPECT_EQ(t.p.catalog.NextDiskNumber, c.next) << c.what;
    EXPECT_EQ(ScreenText(t.m, 1, 1, 22), "LOADING DATABASE FILES") << c.what;
  }
}

TEST(LoadCatalog, AMissingFileIsCreatedEmptyWithoutAMessage) {
  auto t = MakeTestProgram();
  LoadCatalog(t.p.ui, t.p.catalog);
  EXPECT_EQ(t.p.catalog.EntryCount(), 0);
  EXPECT_EQ(t.p.catalog.NextDiskNumber, 1);
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs"}));
  EXPECT_EQ(fs::file_size(t.dir / "VQMkx.dbs"), 0u);
  EXPECT_EQ(ScreenText(t.m, 1, 1, 22), std::string(22, ' '));
}

TEST(LoadCatalog, DrawsAStarPerEntryInTurningColoursAndResetsTags) {
  auto t = MakeTestProgram();
  std::string file;
  for (int i = 0; i < 100; ++i) file += Record(1, "LISTING", '#');
  WriteFileBytes(t.dir / "vqmkx.DBS", file);  // found whatever its case
  LoadCatalog(t.p.ui, t.p.catalog);
  ASSERT_EQ(t.p.catalog.EntryCount(), 100);
  EXPECT_EQ(t.p.catalog.TaggedCount, 0);
  for (int i = 1; i <= 100; ++i) {
    EXPECT_FALSE(t.p.catalog.At(i).Tagged());
    // Star n follows the line "LOADING ..." and wraps at column 80.
    const int col = (i - 1) % 80, row = 1 + (i - 1) / 80;
    EXPECT_EQ(platform::CellChar(t.m, col, row), '*') << i;
    const int color = i % 16 + 1;  // 16 is black with bit 7
    EXPECT_EQ(platform::CellAttr(t.m, col, row) & 0x8F, color == 16 ? 0x80 : color) << i;
  }
}

TEST(LoadCatalog, StopsWhenTheFileCannotBeUsed) {
  const struct {
    const char* what;
    bool file_exists;
    const char* failing_step;
    int error;
  } cases[] = {{"unreadable", true, "open VQMkx.dbs", EACCES},
               {"read error", true, "read VQMkx.dbs", EIO},
               {"cannot create", false, "create VQMkx.dbs", EROFS}};
  for (const auto& c : cases) {
    auto t = MakeTestProgram();
    if (c.file_exists) WriteFileBytes(t.dir / "VQMkx.dbs", Record(1, "A"));
    const std::string step = c.failing_step;
    const int error = c.error;
    t.m.file_fault = [step, error](std::string_view s) { return s == step ? error : 0; };
    try {
      LoadCatalog(t.p.ui, t.p.catalog);
      ADD_FAILURE() << c.what;
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, 2) << c.what;
      EXPECT_EQ(e.message, "DATAFILE ERROR.......\nPROGRAM HALTED.......") << c.what;
    }
  }
}

// A named pipe hung the start after the title; a link to /dev/zero was read until memory
// ran out.  Neither is a catalogue: the data-file error, and the name is left as it was.
// An 8 GB file is read no further than one record past the table: the same stop as for
// 10001 records, without 8 GB of memory.
TEST(LoadCatalog, AHugeFileIsReadOnlyAsFarAsTheTableReaches) {
  auto t = MakeTestProgram();
  const fs::path file = t.dir / "VQMkx.dbs";
  WriteFileBytes(file, Record(4, "A"));
  fs::resize_file(file, 8ull << 30);
  try {
    LoadCatalog(t.p.ui, t.p.catalog);
    ADD_FAILURE() << "loaded " << t.p.catalog.EntryCount();
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.message.rfind("SORRY NOT ENOUGH MEMORY!!!!!\n", 0), 0u) << e.message;
  }
  EXPECT_EQ(fs::file_size(file), 8ull << 30);
}

TEST(LoadCatalog, APipeOrADeviceInItsPlaceIsADataFileError) {
  for (const bool pipe : {true, false}) {
    auto t = MakeTestProgram();
    const fs::path file = t.dir / "VQMkx.dbs";
    if (pipe) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else {
      fs::create_symlink("/dev/zero", file);
    }
    try {
      LoadCatalog(t.p.ui, t.p.catalog);
      ADD_FAILURE() << "loaded " << t.p.catalog.EntryCount();
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.status, 2);
      EXPECT_EQ(e.message, "DATAFILE ERROR.......\nPROGRAM HALTED.......");
    }
    EXPECT_EQ(fs::symlink_status(file).type(), pipe ? fs::file_type::fifo : fs::file_type::symlink);
    EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs"}));
  }
}

// Without ENTRIES in devices.cfg the table holds 10000 entries, as in the earlier releases;
// with it, up to 99999.  A file of more than it allows stops the start with the
// out-of-memory stop and then says what to do, and is left as it was.
TEST(LoadCatalog, MoreEntriesThanTheTableHoldsStopsAndLeavesTheFile) {
  const std::string one = Record(4, "A");
  const auto records = [&](int n) {
    std::string file;
    file.reserve(static_cast<std::size_t>(n) * kEntrySize);
    for (int i = 0; i < n; ++i) file += one;
    return file;
  };
  const struct {
    std::optional<int> entries;  // ENTRIES in devices.cfg
    int records;
    const char* why;  // after the stop; none when the file loads
  } cases[] = {
      {std::nullopt, kCatalogCapacity, nullptr},
      {std::nullopt, kCatalogCapacity + 1,
       "katalox: VQMkx.dbs holds more than 10000 entries; ENTRIES in devices.cfg raises the "
       "limit, up to 99999"},
      {50000, 50000, nullptr},
      {20000, 50000,
       "katalox: VQMkx.dbs holds more than 20000 entries; ENTRIES in devices.cfg raises the "
       "limit, up to 99999"},
      {99999, 99999, nullptr},
      {99999, 100000, "katalox: VQMkx.dbs holds more than the 99999 entries a catalogue can hold"},
  };
  for (const auto& c : cases) {
    auto t = MakeTestProgram();
    t.m.config.entries = c.entries;
    const std::string file = records(c.records);
    WriteFileBytes(t.dir / "VQMkx.dbs", file);
    try {
      LoadCatalog(t.p.ui, t.p.catalog);
      EXPECT_EQ(c.why, nullptr) << "loaded " << t.p.catalog.EntryCount();
      EXPECT_EQ(t.p.catalog.EntryCount(), c.records);
      EXPECT_EQ(t.p.catalog.Capacity, c.entries.value_or(kCatalogCapacity));
    } catch (const platform::ProgramExit& e) {
      ASSERT_NE(c.why, nullptr) << c.records;
      EXPECT_EQ(e.status, 1);
      EXPECT_EQ(e.message, std::string("SORRY NOT ENOUGH MEMORY!!!!!\n") + c.why);
    }
    EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"), file);
    EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs"}));
  }
}

TEST(SaveCatalog, ShowsTheBoxWritesTheFileAndKeepsTheBackup) {
  auto t = MakeTestProgram();
  WriteFileBytes(t.dir / "VQMkx.dbs", Record(1, "FIRST") + Record(2, "SECOND"));
  LoadCatalog(t.p.ui, t.p.catalog);
  t.p.catalog.At(2).SetTagMark('#');
  t.p.catalog.TaggedCount = 1;
  t.p.catalog.CatalogChanged = true;
  t.p.frame.ProgramDrive = 'C';
  t.p.ui.layout.BoxShift = 10;  // the box does not move down in the tall layouts
  const std::string before = ScreenText(t.m, 23, 12, 33);

  std::string shown;
  t.m.file_fault = [&](std::string_view step) {
    if (step == "write VQMkx.dbs") {
      shown = ScreenText(t.m, 24, 11, 31) + "|" + ScreenText(t.m, 24, 12, 31);
      // The double frame in black on green at its fixed corners.
      for (const auto& [col, row, corner] :
           {std::tuple{23, 10, 0xC9}, {55, 10, 0xBB}, {23, 14, 0xC8}, {55, 14, 0xBC}}) {
        EXPECT_EQ(platform::CellChar(t.m, col - 1, row - 1), corner) << col << "," << row;
        EXPECT_EQ(platform::CellAttr(t.m, col - 1, row - 1), 0x20) << col << "," << row;
      }
    }
    return 0;
  };
  EXPECT_TRUE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
  EXPECT_EQ(shown, std::string(31, ' ') + "| SAVING DATA..." + std::string(16, ' '));
  EXPECT_EQ(ScreenText(t.m, 23, 12, 33), before);
  EXPECT_FALSE(t.p.catalog.CatalogChanged);
  EXPECT_TRUE(t.p.catalog.At(2).Tagged());  // only the file is untagged
  EXPECT_EQ(ReadFileBytes(t.dir / "VQMkx.dbs"),
            Record(1, "FIRST ", ' ') + Record(2, "SECOND ", ' '));
  EXPECT_EQ(ReadFileBytes(t.dir / "vqmkx.old"), Record(1, "FIRST") + Record(2, "SECOND"));

  const std::string first_save = ReadFileBytes(t.dir / "VQMkx.dbs");
  EXPECT_TRUE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
  EXPECT_EQ(ReadFileBytes(t.dir / "vqmkx.old"), first_save);
  EXPECT_EQ(FileNames(t.dir), (std::set<std::string>{"VQMkx.dbs", "vqmkx.old"}));
  EXPECT_TRUE(t.dev.ScriptDone());
}

// 38 characters in the file become 39 at the first save and 40 after the next start.
TEST(SaveCatalog, AListingGrowsToFortyOverTwoRuns) {
  auto t = MakeTestProgram();
  const std::string listing = "README  .        512  01/05/92   1:07p";
  WriteFileBytes(t.dir / "VQMkx.dbs", Record(1, listing));
  for (int run = 1; run <= 2; ++run) {
    t.p.catalog.slots.clear();
    LoadCatalog(t.p.ui, t.p.catalog);
    ASSERT_TRUE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
    ASSERT_TRUE(SaveCatalog(t.p.ui, t.p.catalog,
                            t.p.frame.ProgramDrive));  // as often as it is saved within one run
    const std::string file = ReadFileBytes(t.dir / "VQMkx.dbs");
    ASSERT_EQ(file.size(), kEntrySize);
    EXPECT_EQ(static_cast<int>(file[2]), 38 + run);
    EXPECT_EQ(file.substr(3, 38), listing);
  }
}

TEST(SaveCatalog, AsksForTheProgramDiskOnADisketteDrive) {
  auto t = MakeTestProgram();
  LoadCatalog(t.p.ui, t.p.catalog);
  t.p.frame.ProgramDrive = 'B';
  platform::SetWindow(t.m, 1, 25, 80, 25);
  t.dev.Then([&] {
    EXPECT_EQ(ScreenText(t.m, 1, 25, 49), "INSERT PROGRAM DISK IN DRIVE B AND PRESS ANY KEY!");
    EXPECT_FALSE(fs::exists(t.dir / "vqmkx.old"));
  });
  t.dev.Key("Enter");
  EXPECT_TRUE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
  EXPECT_TRUE(t.dev.ScriptDone());
  EXPECT_TRUE(fs::exists(t.dir / "vqmkx.old"));
}

// A mounted tmpfs stands for a full or write-protected disk; skipped where mounting is not
// permitted.  Runs the save against it and undoes the mount.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& where) : dir_(where) {
    fs::create_directory(dir_);
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount(dir_.c_str());
  }
  bool mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
  }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

TEST(SaveCatalog, AFailedSaveTellsWhyAndKeepsEverything) {
  enum class Kind { Injected, FullDisk, ReadOnly };
  const struct {
    Kind kind;
    const char* reason;
  } cases[] = {{Kind::Injected, "rename VQMkx.dbs: Permission denied"},
               {Kind::FullDisk, "No space left on device"},
               {Kind::ReadOnly, "Read-only file system"}};
  for (const auto& c : cases) {
    auto t = MakeTestProgram();
    SmallDisk disk(t.dir / "disk");
    if (c.kind != Kind::Injected) {
      if (!disk.mounted()) {
        std::cout << "skipped: cannot mount a tmpfs here\n";
        continue;
      }
      t.m.dir = t.dir / "disk";
    }
    WriteFileBytes(t.m.dir / "VQMkx.dbs", Record(1, "ON DISK"));
    const std::string on_disk = ReadFileBytes(t.m.dir / "VQMkx.dbs");
    LoadCatalog(t.p.ui, t.p.catalog);
    CatalogEntry e;
    e.DiskNumber = 2;
    e.Listing = "NEW";
    // Enough entries that the file cannot fit on the small disk.
    for (int i = 0; i < 1000; ++i) AppendEntry(t.p.catalog, e);
    t.p.catalog.CatalogChanged = true;
    if (c.kind == Kind::Injected) {
      t.m.file_fault = [](std::string_view s) { return s == "rename VQMkx.dbs" ? EACCES : 0; };
    }
    if (c.kind == Kind::ReadOnly) {
      ASSERT_TRUE(disk.MakeReadOnly());
    }

    t.dev.Then([&] {
      std::string box;
      for (int row = 9; row <= 15; ++row) box += ScreenText(t.m, 9, row, 64) + "\n";
      EXPECT_NE(box.find("THE CATALOGUE WAS NOT SAVED."), std::string::npos) << box;
      EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    });
    t.dev.Key("Enter");
    EXPECT_FALSE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
    EXPECT_TRUE(t.dev.ScriptDone());
    EXPECT_TRUE(t.p.catalog.CatalogChanged);
    EXPECT_EQ(t.p.catalog.EntryCount(), 1001);
    EXPECT_EQ(t.p.ui.boxes.BoxDepth, 0);
    EXPECT_EQ(ReadFileBytes(t.m.dir / "VQMkx.dbs"), on_disk);
    const auto names = FileNames(t.m.dir);
    EXPECT_EQ(names.count("VQMkx.dbs"), 1u);
    for (const auto& name : names) EXPECT_NE(name[0], '.') << "left behind: " << name;

    // Once the cause is gone the same catalogue saves.
    if (c.kind == Kind::Injected) {
      t.m.file_fault = nullptr;
      EXPECT_TRUE(SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive));
      EXPECT_FALSE(t.p.catalog.CatalogChanged);
      EXPECT_EQ(fs::file_size(t.m.dir / "VQMkx.dbs"), 1001 * kEntrySize);
      EXPECT_EQ(ReadFileBytes(t.m.dir / "vqmkx.old"), on_disk);
    }
  }
}

// Under ulimit -f a write past the limit used to end the program with SIGXFSZ: the changes
// lost, the terminal left in the alternate screen, a temporary left behind.  It is a failed
// save like a full disk's, for the catalogue and for the settings.  In a child process,
// since the limit holds for the whole process.
TEST(SaveCatalog, AFileSizeLimitFailsTheSaveAndKeepsEverything) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run = [] {
    std::string problems;
    const auto check = [&](bool ok, const std::string& what) {
      if (!ok) problems += what + "\n";
    };
    auto t = MakeTestProgram();
    WriteFileBytes(t.dir / "VQMkx.dbs", Record(1, "ON DISK"));
    const std::string on_disk = ReadFileBytes(t.dir / "VQMkx.dbs");
    LoadCatalog(t.p.ui, t.p.catalog);
    CatalogEntry e;
    e.Listing = "NEW";
    for (int i = 0; i < 50; ++i) AppendEntry(t.p.catalog, e);
    t.p.catalog.CatalogChanged = true;
    const rlimit limit{120, RLIM_INFINITY};
    check(setrlimit(RLIMIT_FSIZE, &limit) == 0, "setrlimit");
    for (const char* headline : {"THE CATALOGUE WAS NOT SAVED.", "THE SETTINGS WERE NOT SAVED."}) {
      t.dev.Then([&, headline] {
        std::string box;
        for (int row = 9; row <= 15; ++row) box += ScreenText(t.m, 9, row, 64) + "\n";
        check(box.find(headline) != std::string::npos, "no box: " + box);
        check(box.find("File too large") != std::string::npos, "no reason: " + box);
      });
      t.dev.Key("Enter");
    }
    check(!SaveCatalog(t.p.ui, t.p.catalog, t.p.frame.ProgramDrive), "saved");
    check(!WriteSettingsFile(t.p.ui, t.p.settings, true), "settings saved");
    check(t.dev.ScriptDone(), "script left");
    check(t.p.catalog.CatalogChanged, "changes forgotten");
    check(ReadFileBytes(t.dir / "VQMkx.dbs") == on_disk, "catalogue changed");
    check(FileNames(t.dir) == std::set<std::string>{"VQMkx.dbs"}, "other files left");
    std::cerr << problems;
    std::exit(problems.empty() ? 0 : 1);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace katalox
