// katalox --add as a user meets it: folders of images made with mkfs.fat and mtools (and the
// fixtures' archival and CD-ROM images) added in one run, then read back with --list and from
// the file; what it skips and why; the exit statuses; its progress line on a terminal only;
// --label, --comment and --folder; a full catalogue; and the lock against a second writer.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog_entry.h"
#include "config/settings.h"
#include "config/settings_file.h"
#include "config/start_up_settings.h"
#include "platform/file_lock.h"
#include "support/catalogue_files.h"
#include "support/fat_images.h"
#include "support/files.h"
#include "support/katalox_process.h"
#include "support/test_program.h"
#include "support/tmux_shell.h"

namespace katalox::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kMedia = fs::path(KX_SOURCE_DIR) / "tests/fixtures/media";

CatalogEntry Entry(std::int16_t disk, std::string_view listing, std::string_view label) {
  CatalogEntry e;
  e.DiskNumber = disk;
  e.Listing = listing;
  e.VolumeLabel = label;
  e.Comment = "typed in";
  return e;
}

const CatalogEntry kOldEntry = Entry(7, "OLD     .TXT      10  01/05/92   1:07p ", "OLDDISK");

// What an entry shows of itself, but for the date and time the tools gave the files.
struct Shown {
  int disk;
  std::string name;  // the listing's first 12 columns
  std::string volume;
  std::string comment;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.disk << " [" << s.name << "] [" << s.volume << "] [" << s.comment << "]";
}

std::vector<Shown> ShownEntries(const fs::path& catalogue) {
  std::vector<Shown> shown;
  for (const CatalogEntry& e : ReadCatalogueFile(catalogue)) {
    shown.push_back({e.DiskNumber, std::string(e.Listing.view().substr(0, 12)), e.VolumeLabel.str(),
                     e.Comment.str()});
  }
  return shown;
}

class AddCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempDir();
    work_ = root_ / "work";
    fs::create_directories(work_);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Catalogue() const { return work_ / "VQMkx.dbs"; }
  ProgramRun Add(std::vector<std::string> args) {
    args.insert(args.begin(), "--add");
    return RunKatalox(work_, args);
  }
  void WriteSettings(char subdirs) {
    Settings s;
    SetDefaultSettings(s);
    s.IncludeSubdirs = subdirs;
    WriteFileBytes(work_ / "dks.cfg", SettingsFileText(s));
  }

  fs::path root_;
  fs::path work_;
};

TEST_F(AddCommand, AFolderOfImagesBecomesOneDiskEachInTheOrderOfTheirNames) {
  const fs::path images = work_ / "images";
  fs::create_directories(images / "cd");
  MakeFatImage(images / "disk1.img", "GAMES", {{"CHESS.EXE", "chess"}, {"README.TXT", "read"}});
  MakeFatImage(images / "disk2.img", "", {{"NOTES.TXT", "notes"}, {"IO.SYS", "system"}});
  // Hidden and system files are added too, as the scan lists them.
  ASSERT_EQ(
      RunShell("mattrib -i " + Quote((images / "disk2.img").string()) + " +h +s ::IO.SYS").status,
      0);
  MakeFatImage(images / "disk10.img", "TOOLS", {{"A.COM", "a"}, {"B.COM", "bb"}, {"C.COM", "c"}});
  fs::copy_file(kMedia / "share95.iso", images / "cd/share95.iso");
  WriteFileBytes(images / "notes.txt", "the box they came in");
  WriteCatalogueFile(Catalogue(), {kOldEntry});
  const std::string old_catalogue = ReadFileBytes(Catalogue());
  const std::string image_bytes = ReadFileBytes(images / "disk1.img");

  const ProgramRun run = Add({"images"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Added 4 disks (numbers 0008 to 0011) with 11 files to VQMkx.dbs.\n"
            "1 other file in the folders is no disk image katalox can read.\n");
  EXPECT_EQ(run.err, "");  // stderr is no terminal: no progress line

  // Numbered on from the highest disk, in the order of a listing: "cd" first, then disk1,
  // disk2 before disk10; each file as the scan lists it, the image's name as its comment.
  const std::vector<Shown> expected = {{7, "OLD     .TXT", "OLDDISK", "typed in"},
                                       {8, "MIXED   .TXT", "SHAREWARE C", "share95.iso"},
                                       {8, "NOEXT   .   ", "SHAREWARE C", "share95.iso"},
                                       {8, "OLD     .TXT", "SHAREWARE C", "share95.iso"},
                                       {8, "README  .TXT", "SHAREWARE C", "share95.iso"},
                                       {9, "CHESS   .EXE", "GAMES", "disk1.img"},
                                       {9, "README  .TXT", "GAMES", "disk1.img"},
                                       {10, "NOTES   .TXT", "", "disk2.img"},
                                       {10, "IO      .SYS", "", "disk2.img"},
                                       {11, "A       .COM", "TOOLS", "disk10.img"},
                                       {11, "B       .COM", "TOOLS", "disk10.img"},
                                       {11, "C       .COM", "TOOLS", "disk10.img"}};
  EXPECT_EQ(ShownEntries(Catalogue()), expected);
  // Saved as the screen saves: the old file became the backup; the images were only read.
  EXPECT_EQ(ReadFileBytes(work_ / "vqmkx.old"), old_catalogue);
  EXPECT_EQ(ReadFileBytes(images / "disk1.img"), image_bytes);
  EXPECT_EQ(FileNames(work_),
            (std::set<std::string>{"images", "VQMkx.dbs", "vqmkx.old", ".VQMkx.dbs.lock"}));

  const ProgramRun list = RunKatalox(work_, {"--list"});
  ASSERT_EQ(list.status, 0);
  const std::vector<std::string> lines = SplitLines(list.out);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[5].substr(0, 17), "0009 CHESS   .EXE");
  EXPECT_EQ(lines[5].substr(46), "GAMES            disk1.img");
}

TEST_F(AddCommand, SkipsWhatItCannotReadAndSaysWhy) {
  MakeFatImage(work_ / "good.img", "GOOD", {{"A.TXT", "a"}});
  fs::create_directories(work_ / "box");
  fs::create_directories(work_ / "empty-folder");
  fs::create_symlink("../good.img", work_ / "box/again.img");
  const std::string fat = ReadFileBytes(work_ / "good.img");
  WriteFileBytes(work_ / "box/damaged.img", fat.substr(0, 2000));
  const std::string imd = ReadFileBytes(kMedia / "tree12.imd");
  WriteFileBytes(work_ / "box/damaged.imd", imd.substr(0, imd.size() / 2));
  MakeFatImage(work_ / "box/empty.img", "", {});
  WriteFileBytes(work_ / "notes.txt", "not an image");

  const ProgramRun run = Add({"good.img", "box", "notes.txt", "missing.img", "empty-folder"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Added 1 disk (number 0001) with 1 file to the new catalogue VQMkx.dbs.\n"
            "Skipped 7 images:\n"
            "  box/again.img: the same image as good.img\n"
            "  box/damaged.imd: a damaged archival image\n"
            "  box/damaged.img: a damaged FAT image\n"
            "  box/empty.img: no files on it\n"
            "  notes.txt: not a disk image katalox can read\n"
            "  missing.img: no such file or folder\n"
            "  empty-folder: no disk images katalox can read in it\n");
  EXPECT_EQ(ShownEntries(Catalogue()),
            (std::vector<Shown>{{1, "A       .TXT", "GOOD", "good.img"}}));

  // Nothing to add at all: the catalogue is left as it is, and so is a missing one.
  fs::remove(Catalogue());
  const ProgramRun none = Add({"notes.txt", "box/empty.img"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out,
            "Nothing was added; no catalogue VQMkx.dbs was made.\n"
            "Skipped 2 images:\n"
            "  notes.txt: not a disk image katalox can read\n"
            "  box/empty.img: no files on it\n");
  EXPECT_FALSE(fs::exists(Catalogue()));
}

// A run that can save nothing says why on stderr, exits 2 and leaves every file as it was.
TEST_F(AddCommand, NothingIsSavedWhenTheRunCannotBeMade) {
  MakeFatImage(work_ / "a.img", "A", {{"A.TXT", "a"}});
  const std::string pid = std::to_string(::getpid());
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string catalogue;  // the file's bytes, when not the one entry
    std::string settings;   // dks.cfg, when any
    bool locked;
    std::string err;
    bool protected_backup = false;  // vqmkx.old without write permission: the save fails
  };
  const std::vector<Case> cases = {
      {"locked",
       {"--add", "a.img"},
       "",
       "",
       true,
       "katalox: VQMkx.dbs is in use by katalox (process " + pid +
           "); nothing was added, try again once it has ended\n"},
      {"damaged",
       {"--add", "a.img"},
       std::string(150, 'x'),
       "",
       false,
       "katalox: VQMkx.dbs is damaged: its 150 bytes end in a partial record; nothing was "
       "added\n"},
      {"settings",
       {"--add", "a.img"},
       "",
       "katalox by brellin\r\nA\r\n:\\\r\n*.*\r\nxx\r\n",
       false,
       "katalox: dks.cfg: line 5: not a decimal number: \"xx\"; nothing was added\n"},
      {"comment",
       {"--add", "--comment", "red \x1b[31m", "a.img"},
       "",
       "",
       false,
       "katalox: --comment holds a character a comment cannot show\n"},
      {"no place",
       {"--add", "--label"},
       "",
       "",
       false,
       "katalox: --add needs an IMAGE or a DIR to add\n"
       "Try 'katalox --help' for the switches and commands.\n"},
      {"unknown option",
       {"--add", "--lable", "a.img"},
       "",
       "",
       false,
       "katalox: unknown option '--lable'\n"
       "Try 'katalox --help' for the switches and commands.\n"},
      {"failed save",
       {"--add", "a.img"},
       "",
       "",
       false,
       "katalox: the catalogue was not saved: write vqmkx.old: write-protected; nothing was "
       "added, VQMkx.dbs is as it was\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work_ / "VQMkx.dbs");
    fs::remove_all(work_ / "dks.cfg");
    WriteCatalogueFile(Catalogue(), {kOldEntry});
    if (!c.catalogue.empty()) WriteFileBytes(Catalogue(), c.catalogue);
    if (!c.settings.empty()) WriteFileBytes(work_ / "dks.cfg", c.settings);
    fs::remove(work_ / "vqmkx.old");
    if (c.protected_backup) {
      WriteFileBytes(work_ / "vqmkx.old", "");
      fs::permissions(work_ / "vqmkx.old", fs::perms::owner_read);
    }
    const std::string before = ReadFileBytes(Catalogue());
    const std::set<std::string> names = FileNames(work_);
    platform::FileLock lock;
    if (c.locked) {
      ASSERT_EQ(lock.Take(work_ / ".VQMkx.dbs.lock", "katalox"),
                platform::FileLock::Outcome::kTaken);
    }
    const ProgramRun run = RunKatalox(work_, c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFileBytes(Catalogue()), before);
    std::set<std::string> after = FileNames(work_);
    after.erase(".VQMkx.dbs.lock");
    std::set<std::string> expected = names;
    expected.erase(".VQMkx.dbs.lock");
    EXPECT_EQ(after, expected);
  }
}

// --label writes the disk number into the FAT image as the screen writes it, and leaves the
// read-only images as they are; their entries record the number all the same, as on the
// screen.  --comment gives every entry its text.
TEST_F(AddCommand, LabelOnlyOnFatImagesAndTheCommentGiven) {
  MakeFatImage(work_ / "a.img", "OLD", {{"A.TXT", "a"}});
  fs::copy_file(kMedia / "share95.iso", work_ / "b.iso");
  fs::copy_file(kMedia / "tree12.imd", work_ / "c.imd");
  const std::string iso = ReadFileBytes(work_ / "b.iso");
  const std::string imd = ReadFileBytes(work_ / "c.imd");

  const ProgramRun run =
      Add({"--label", "--comment", "Box 3: Spiele für Kinder", "a.img", "b.iso", "c.imd"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<CatalogEntry> entries = ReadCatalogueFile(Catalogue());
  ASSERT_GT(entries.size(), 5u);
  EXPECT_EQ(run.out, "Added 3 disks (numbers 0001 to 0003) with " + std::to_string(entries.size()) +
                         " files to the new catalogue VQMkx.dbs.\n"
                         "Wrote the disk number as the volume label of 1 disk; 2 disks could "
                         "not take it (read-only images, folders), and their entries record it "
                         "all the same.\n");
  EXPECT_NE(RunShell("mlabel -s -i " + Quote((work_ / "a.img").string()) + " ::")
                .output.find("Volume label is 0001"),
            std::string::npos);
  EXPECT_EQ(RunShell("fsck.fat -n " + Quote((work_ / "a.img").string())).status, 0);
  EXPECT_EQ(ReadFileBytes(work_ / "b.iso"), iso);
  EXPECT_EQ(ReadFileBytes(work_ / "c.imd"), imd);
  for (const CatalogEntry& e : entries) {
    std::string number = "000" + std::to_string(e.DiskNumber);
    EXPECT_EQ(e.VolumeLabel.str(), number);
    EXPECT_EQ(e.Comment.str(), "Box 3: Spiele f\x81r Kinder");  // CP437, as the screen keeps it
  }
  const ProgramRun found = RunKatalox(work_, {"--find", "kinder"});
  EXPECT_NE(found.out.find("0001 A       .TXT"), std::string::npos);
  EXPECT_NE(found.out.find("Box 3: Spiele für Kinder"), std::string::npos);
}

// A folder is one disk, as a drive mapped to it: its subfolders as dks.cfg says.
TEST_F(AddCommand, AFolderItselfIsOneDisk) {
  WriteSettings('Y');
  const fs::path folder = work_ / "Old Letters";
  fs::create_directories(folder / "SUB");
  WriteFileBytes(folder / "README.TXT", "read me");
  WriteFileBytes(folder / "SUB/INNER.TXT", "inner");
  WriteFileBytes(work_ / "file.img", "x");

  const ProgramRun run = Add({"--folder", "Old Letters", "file.img"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Added 1 disk (number 0001) with 2 files to the new catalogue VQMkx.dbs.\n"
            "Skipped 1 image:\n"
            "  file.img: not a folder\n");
  std::vector<Shown> shown = ShownEntries(Catalogue());
  std::sort(shown.begin(), shown.end(),
            [](const Shown& a, const Shown& b) { return a.name < b.name; });
  EXPECT_EQ(shown, (std::vector<Shown>{{1, "INNER   .TXT", "", "Old Letters"},
                                       {1, "README  .TXT", "", "Old Letters"}}));
  // A disk holds what the scan list holds, as on the screen, and the summary says so.
  fs::create_directories(work_ / "many");
  for (int i = 1; i <= 513; ++i) WriteFileBytes(work_ / "many" / ("F" + std::to_string(i)), "f");
  const ProgramRun many = Add({"--folder", "many"});
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(many.out,
            "Added 1 disk (number 0002) with 512 files to VQMkx.dbs.\n"
            "many: 512 files were added, the most one disk holds; any more on it were left "
            "out.\n");
}

TEST_F(AddCommand, AFullCatalogueStopsBeforeTheDiskThatWouldNotFit) {
  const std::vector<CatalogEntry> full(9998,
                                       Entry(1, "F       .DAT       1  01/05/92   1:07p ", "FULL"));
  WriteCatalogueFile(Catalogue(), full);
  MakeFatImage(work_ / "a.img", "", {{"A.TXT", "a"}});
  MakeFatImage(work_ / "b.img", "", {{"B1.TXT", "b"}, {"B2.TXT", "b"}, {"B3.TXT", "b"}});
  MakeFatImage(work_ / "c.img", "", {{"C.TXT", "c"}});

  const ProgramRun run = Add({"a.img", "b.img", "c.img"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Added 1 disk (number 0002) with 1 file to VQMkx.dbs.\n"
            "The catalogue is full: b.img has 3 files, and 1 entry is left of 10000; it and the "
            "images after it were not added (2 images). ENTRIES in devices.cfg raises the "
            "limit, up to 99999.\n");
  const std::vector<CatalogEntry> saved = ReadCatalogueFile(Catalogue());
  ASSERT_EQ(saved.size(), 9999u);
  EXPECT_EQ(saved.back().Listing.view().substr(0, 12), "A       .TXT");

  // ENTRIES beside the catalogue raises the limit, as for the screen program.
  WriteFileBytes(work_ / "devices.cfg", "ENTRIES = 10002\n");
  const ProgramRun raised = Add({"b.img", "c.img"});
  EXPECT_EQ(raised.status, 1) << raised.err;
  EXPECT_EQ(raised.out,
            "Added 1 disk (number 0003) with 3 files to VQMkx.dbs.\n"
            "The catalogue is full: c.img has 1 file, and 0 entries are left of 10002; it and "
            "the images after it were not added (1 image). ENTRIES in devices.cfg raises the "
            "limit, up to 99999.\n");
  EXPECT_EQ(ReadCatalogueFile(Catalogue()).size(), 10002u);
}

// --catalogue FILE adds to FILE, made when missing, with the dks.cfg beside it, its backup
// beside it under its own name, and its lock there too.
TEST_F(AddCommand, AddsToACatalogueElsewhere) {
  const fs::path shelf = root_ / "shelf";
  fs::create_directories(shelf);
  Settings s;
  SetDefaultSettings(s);
  s.IncludeSubdirs = 'Y';
  WriteFileBytes(shelf / "dks.cfg", SettingsFileText(s));
  MakeFatImage(work_ / "a.img", "", {{"A.TXT", "a"}, {"SUB/B.TXT", "b"}});

  const ProgramRun first = Add({"--catalogue", "../shelf/games.dbs", "a.img"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "Added 1 disk (number 0001) with 2 files to the new catalogue " +
                           (fs::weakly_canonical(shelf) / "games.dbs").string() + ".\n");
  const ProgramRun second = Add({"a.img", "--catalogue=../shelf/games.dbs"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(FileNames(shelf),
            (std::set<std::string>{"dks.cfg", "games.dbs", "games.dbs.old", ".games.dbs.lock"}));
  EXPECT_EQ(FileNames(work_), (std::set<std::string>{"a.img"}));
  EXPECT_EQ(ReadCatalogueFile(shelf / "games.dbs").size(), 4u);
  EXPECT_EQ(ReadCatalogueFile(shelf / "games.dbs.old").size(), 2u);
  const ProgramRun list = RunKatalox(work_, {"--list", "--catalogue", "../shelf/games.dbs"});
  EXPECT_EQ(SplitLines(list.out).size(), 4u);
}

TEST_F(AddCommand, DiskNumbersStopAtTheLast) {
  WriteCatalogueFile(Catalogue(), {Entry(32766, "F       .DAT       1  01/05/92   1:07p ", "")});
  MakeFatImage(work_ / "a.img", "", {{"A.TXT", "a"}});
  MakeFatImage(work_ / "b.img", "", {{"B.TXT", "b"}});

  const ProgramRun run = Add({"a.img", "b.img"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Added 1 disk (number 32767) with 1 file to VQMkx.dbs.\n"
            "Disk number 32767, the last, is in use: b.img and the images after it were not "
            "added (1 image).\n");
  EXPECT_EQ(ReadCatalogueFile(Catalogue()).size(), 2u);
}

// On a terminal the progress line is drawn over itself on stderr, and gone before the
// summary; on a pipe there is none (the tests above).
TEST_F(AddCommand, ShowsItsProgressOnATerminal) {
  for (const char* name : {"a.img", "b.img", "c.img"}) MakeFatImage(work_ / name, "", {{"F", "f"}});
  const ProgramRun run = RunOnPty(work_, {"--add", "a.img", "b.img", "c.img"});
  EXPECT_EQ(run.status, 0);
  // The first line at once, before the first image is read.
  const std::string first = "\r[--------------------]  0/3 images  0 files  0/s  a.img\x1b[K";
  const std::size_t drawn = run.out.find(first);
  ASSERT_NE(drawn, std::string::npos) << run.out;
  const std::size_t summary = run.out.find("\r\x1b[KAdded 3 disks (numbers 0001 to 0003)");
  EXPECT_GT(summary, drawn) << run.out;
  // The terminal turns each line end into CR LF.
  EXPECT_TRUE(run.out.ends_with("with 3 files to the new catalogue VQMkx.dbs.\r\n")) << run.out;
}

// Killed anywhere, while it reads the images or while it saves, a run leaves the catalogue
// as it was; the next run finds the lock free and adds everything once.
TEST_F(AddCommand, AKillInTheMiddleLeavesTheOldCatalogueWhole) {
  if (RunShell("command -v strace").status != 0) GTEST_SKIP() << "strace is not installed";
  fs::create_directories(work_ / "images");
  for (int i = 1; i <= 6; ++i) {
    MakeFatImage(work_ / "images" / ("d" + std::to_string(i) + ".img"), "",
                 {{"F" + std::to_string(i) + ".TXT", "f"}});
  }
  WriteCatalogueFile(Catalogue(), {kOldEntry});
  const std::string old_catalogue = ReadFileBytes(Catalogue());
  const std::string command = "cd " + Quote(work_.string()) + " && exec strace -f -o " +
                              Quote((root_ / "trace").string()) + " -e trace=openat,rename ";
  const std::string add = " " + kKataloxProgram + " --add images";

  // Where the fourth image is first opened, from a run on a copy that is let through.
  fs::copy(work_, root_ / "copy", fs::copy_options::recursive);
  RunShell("cd " + Quote((root_ / "copy").string()) + " && strace -f -o " +
           Quote((root_ / "trace").string()) + " -e trace=openat" + add);
  int opens = 0;
  int fourth = 0;
  for (const std::string& line : SplitLines(ReadFileBytes(root_ / "trace"))) {
    if (line.find("openat(") == std::string::npos) continue;
    ++opens;
    if (fourth == 0 && line.find("images/d4.img") != std::string::npos) fourth = opens;
  }
  ASSERT_GT(fourth, 0);

  for (const std::string& inject :
       {"openat:signal=KILL:when=" + std::to_string(fourth),
        std::string("rename:signal=KILL:when=1"), std::string("rename:signal=KILL:when=2")}) {
    SCOPED_TRACE(inject);
    RunShell(command + "-e inject=" + inject + add);
    const std::string trace = ReadFileBytes(root_ / "trace");
    ASSERT_NE(trace.find("+++ killed by SIGKILL"), std::string::npos) << trace;
    EXPECT_EQ(ReadFileBytes(Catalogue()), old_catalogue);
  }
  const ProgramRun run = Add({"images"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<Shown> shown = ShownEntries(Catalogue());
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown.back(), (Shown{13, "F6      .TXT", "", "d6.img"}));
  // What the killed saves left behind is gone.
  EXPECT_EQ(FileNames(work_),
            (std::set<std::string>{"images", "VQMkx.dbs", "vqmkx.old", ".VQMkx.dbs.lock"}));
  EXPECT_EQ(ReadFileBytes(work_ / "vqmkx.old"), old_catalogue);
}

}  // namespace
}  // namespace katalox::testing
