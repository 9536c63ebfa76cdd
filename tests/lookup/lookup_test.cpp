// --find, --list and --csv through the built program, in a scratch directory with no
// terminal: what they print, how they exit, and that they leave the directory as it was.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_entry.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_records.h"
#include "catalog/sorting.h"
#include "lookup/csv_export.h"
#include "lookup/entry_line.h"
#include "support/files.h"

namespace katalox::lookup {
namespace {

namespace fs = std::filesystem;
using katalox::testing::FileNames;
using katalox::testing::ReadFileBytes;
using katalox::testing::WriteFileBytes;

const std::string kKatalox = KX_BINARY_DIR "/katalox";

struct Outcome {
  int status = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// A user who is not root, for the cases that need permissions to hold.
constexpr uid_t kOtherUser = 65534;

// The program with args in dir: stdin from /dev/null, no terminal anywhere, and a
// configuration directory of its own, without a devices.cfg; as kOtherUser, when asked, if
// the test runs as root.
Outcome RunIn(const fs::path& dir, const std::vector<std::string>& args,
              bool as_other_user = false) {
  const fs::path out = dir.parent_path() / "stdout";
  const fs::path err = dir.parent_path() / "stderr";
  const fs::path config = dir.parent_path() / "config";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const int i = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (i < 0 || o < 0 || e < 0 || ::chdir(dir.c_str()) != 0 || ::dup2(i, 0) < 0 ||
        ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 || ::setsid() < 0) {
      ::_exit(127);
    }
    if (as_other_user && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)) {
      ::_exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(kKatalox.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kKatalox.c_str(), argv.data());
    ::_exit(127);
  }
  Outcome run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  }
  run.out = ReadFileBytes(out);
  run.err = ReadFileBytes(err);
  return run;
}

CatalogEntry Entry(std::int16_t disk, std::string_view listing, std::string_view label,
                   std::string_view comment) {
  CatalogEntry e;
  e.DiskNumber = disk;
  e.Listing = listing;
  e.VolumeLabel = label;
  e.Comment = comment;
  return e;
}

std::string Bytes(const std::vector<CatalogEntry>& entries) {
  Catalog catalog;
  for (const CatalogEntry& e : entries) {
    catalog.slots.push_back(std::make_unique<CatalogEntry>(e));
  }
  const std::vector<std::uint8_t> bytes = CatalogToBytes(catalog);
  return std::string(bytes.begin(), bytes.end());
}

// Five entries on three disks, out of order: a comment with a comma and quotes, CP437
// letters in a name and a comment, control bytes (Escape, Bell) in a name.
const std::vector<CatalogEntry> kEntries = {
    Entry(3, "README  .TXT     512  01/05/92   1:07p", "UTILS", ""),
    Entry(1, "CHESS   .EXE  112880  03/12/91  12:30a", "GAMES", "plays a fair game"),
    Entry(2, "CAF\x90    .TXT    2230  07/03/92   4:20p", "LETTERS", "menu, \"special\" prices"),
    Entry(1, "AB\x1b\x07    .COM      17  02/29/00  11:59p", "GAMES", ""),
    Entry(2, "NOTES   .DOC    4096  13/01/93   9:00a", "WORK", "budget for caf\x82"),
};

// The line --find and --list print for an entry: the listing is stored with a blank in its
// 39th column, then come the two blanks before the volume label.
const std::string kReadme = "0003 README  .TXT     512  01/05/92   1:07p   UTILS\n";
const std::string kChess =
    "0001 CHESS   .EXE  112880  03/12/91  12:30a   GAMES            plays a fair game\n";
const std::string kCafe =
    "0002 CAFÉ    .TXT    2230  07/03/92   4:20p   LETTERS          menu, \"special\" prices\n";
const std::string kControls = "0001 AB←•    .COM      17  02/29/00  11:59p   GAMES\n";
const std::string kNotes =
    "0002 NOTES   .DOC    4096  13/01/93   9:00a   WORK             budget for café\n";

class Lookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kx_lookup_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    dir_ = root_ / "work";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs, and checks that the directory holds afterwards exactly what it held before.
  Outcome RunUnchanged(const std::vector<std::string>& args) {
    const std::set<std::string> names = FileNames(dir_);
    const std::string catalogue =
        fs::is_regular_file(dir_ / kCatalogFileName) ? ReadFileBytes(dir_ / kCatalogFileName) : "";
    const Outcome run = RunIn(dir_, args);
    EXPECT_EQ(FileNames(dir_), names) << args.front();
    if (fs::is_regular_file(dir_ / kCatalogFileName)) {
      EXPECT_EQ(ReadFileBytes(dir_ / kCatalogFileName), catalogue) << args.front();
    }
    return run;
  }

  fs::path root_;
  fs::path dir_;
};

TEST_F(Lookup, FindAndListPrintTheEntriesAndExitAsGrepDoes) {
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(kEntries));
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {{"--find", "README"}, kReadme, 0},
      {{"--find", "readme.txt"}, kReadme, 0},  // the file name, in either case
      {{"--find", "12:30A"}, kChess, 0},       // the listing
      {{"--find", "fair game"}, kChess, 0},    // only in a comment
      {{"--find", "letters"}, kCafe, 0},       // only in a volume label
      {{"--find", "games"}, kChess + kControls, 0},
      {{"--find", "café"}, kCafe + kNotes, 0},  // É in a name, é in a comment
      {{"--find", "txt", "letters"}, kCafe, 0},
      {{"--find", "txt", "games"}, "", 1},  // both must match
      {{"--find", "←"}, kControls, 0},      // a control byte, by the glyph it shows
      {{"--find", "nowhere"}, "", 1},
      {{"--find", "\xff\xfe"}, "", 1},  // not UTF-8: nothing can hold it
      {{"--find", "--", "-"}, "", 1},
      {{"--list"}, kReadme + kChess + kCafe + kControls + kNotes, 0},
  };
  for (const Case& c : cases) {
    const Outcome run = RunUnchanged(c.args);
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.status, c.status) << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.back();
  }
}

// The order of the Sort command, whose quicksort does not keep equal keys in file order:
// the program must print what SortEntries makes of the same entries.
TEST_F(Lookup, ListOrdersAreThoseOfTheSortCommand) {
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(kEntries));
  for (const auto& [option, key] : {std::pair{"--by-disk", 'D'}, std::pair{"--by-file", 'F'}}) {
    const std::string bytes = ReadFileBytes(dir_ / kCatalogFileName);
    Catalog sorted;
    CatalogFromBytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                     sorted);
    SortEntries(sorted, 1, sorted.EntryCount(), key);
    std::string expected;
    for (int i = 1; i <= sorted.EntryCount(); ++i) AppendEntryLine(expected, sorted.At(i));
    const Outcome run = RunUnchanged({"--list", option});
    EXPECT_EQ(run.out, expected) << option;
    EXPECT_EQ(run.status, 0) << option;
  }
  EXPECT_EQ(RunUnchanged({"--list", "--by-file"}).out,
            kControls + kCafe + kChess + kNotes + kReadme);
  std::string disks;
  for (const std::string& line : {RunUnchanged({"--list", "--by-disk"}).out}) {
    for (std::size_t at = 0; at < line.size(); at = line.find('\n', at) + 1) {
      disks += line.substr(at, 4) + " ";
    }
  }
  EXPECT_EQ(disks, "0001 0001 0002 0002 0003 ");
}

// Disk numbers of five digits or with a sign: the disk column is as wide as the widest in
// the catalogue, so what follows it stays in its column on every line, and a negative number
// keeps its sign in front.
TEST_F(Lookup, TheDiskColumnIsAsWideAsTheWidestNumber) {
  const std::string listing = "README  .TXT     512  01/05/92   1:07p ";
  const auto line = [&](const std::string& disk) { return disk + " " + listing + "  DISK\n"; };
  std::vector<CatalogEntry> entries;
  for (const std::int16_t disk : {10000, 9999, 32767, -7})
    entries.push_back(Entry(disk, listing, "DISK", ""));
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(entries));
  const std::string all = line("10000") + line("9999 ") + line("32767") + line("-0007");
  EXPECT_EQ(RunUnchanged({"--list"}).out, all);
  EXPECT_EQ(RunUnchanged({"--find", "readme"}).out, all);
  EXPECT_EQ(RunUnchanged({"--list", "--by-disk"}).out,
            line("-0007") + line("9999 ") + line("10000") + line("32767"));
  EXPECT_EQ(RunUnchanged({"--duplicates"}).out,
            "README  .TXT     512\n"
            "-0007 DISK             01/05/92\n"
            "9999  DISK             01/05/92\n"
            "10000 DISK             01/05/92\n"
            "32767 DISK             01/05/92\n");
  // The widest number of all takes six.
  entries.push_back(Entry(-32768, listing, "DISK", ""));
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(entries));
  EXPECT_EQ(RunUnchanged({"--find", "readme"}).out,
            line("10000 ") + line("9999  ") + line("32767 ") + line("-0007 ") + line("-32768"));
}

// A name typed longer than 8 moves the rest of its listing; it is still one name.
TEST_F(Lookup, ALongTypedNameIsSplitAndFoundWhole) {
  const std::string listing = "ABCDEFGHIJKLMNOP.TXT     123  01/05/92";
  WriteFileBytes(dir_ / kCatalogFileName, Bytes({Entry(4, listing, "LONG", "")}));
  EXPECT_EQ(RunUnchanged({"--find", "klmnop.txt"}).out, "0004 " + listing + "   LONG\n");
  EXPECT_NE(RunUnchanged({"--csv"}).out.find("\n4,ABCDEFGHIJKLMNOP,TXT,123,01/05/92,"),
            std::string::npos);
}

TEST_F(Lookup, NoControlByteReachesTheTerminal) {
  WriteFileBytes(dir_ / kCatalogFileName,
                 Bytes({Entry(7, std::string("\x1b[2J\x1b]0;x\x07\r\n\x00\x7f", 14), "\x1b[31m",
                              "\x9b\x08\x0c"),
                        kEntries[0]}));
  for (const char* command : {"--list", "--csv"}) {
    const Outcome run = RunUnchanged({command});
    for (const char c : run.out) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_TRUE(b >= 0x20 || c == '\n' || c == '\r') << command << ": byte " << int{b};
    }
    EXPECT_NE(run.out.find("←[2J←]0;x•♪◙"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("⌂"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("←[31m"), std::string::npos) << run.out;
    // C1 control codes are not UTF-8 text either: 9Bh shows as ¢.
    EXPECT_NE(run.out.find("¢◘♀"), std::string::npos) << run.out;
  }
}

// What grep does with a file it cannot read: nothing on stdout, the reason on stderr, exit
// 2.  Only a catalogue that is there and empty is a catalogue of nothing.
TEST_F(Lookup, ACatalogueThatIsNotThereOrCannotBeOpenedIsAnError) {
  using enum fs::perms;
  constexpr fs::perms kOpenDirectory =
      owner_all | group_read | group_exec | others_read | others_exec;
  constexpr fs::perms kPassOnlyDirectory = owner_all | group_exec | others_exec;
  const std::string here = dir_.string();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* err;  // after "katalox: "; "" for none
    bool as_other_user = false;
    fs::perms dir_mode = kOpenDirectory;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, "no catalogue VQMkx.dbs in DIR"},
      {"a broken link", [](const fs::path& d) { fs::create_symlink("real.dbs", d / "VQMkx.dbs"); },
       "cannot read DIR/VQMkx.dbs: broken symbolic link to real.dbs"},
      {"a link loop, found whatever its case",
       [](const fs::path& d) {
         fs::create_symlink("loop.dbs", d / "vqmkx.DBS");
         fs::create_symlink("vqmkx.DBS", d / "loop.dbs");
       },
       "cannot read DIR/vqmkx.DBS: Too many levels of symbolic links"},
      {"a directory", [](const fs::path& d) { fs::create_directory(d / "VQMKX.DBS"); },
       "cannot read DIR/VQMKX.DBS: Is a directory"},
      {"a file no one may read",
       [](const fs::path& d) {
         WriteFileBytes(d / "VQMkx.dbs", Bytes(kEntries));
         fs::permissions(d / "VQMkx.dbs", none);
       },
       "cannot read DIR/VQMkx.dbs: Permission denied", true},  // which root would read
      {"a directory that cannot be listed, so no other spelling is seen",
       [](const fs::path& d) { WriteFileBytes(d / "vqmkx.dbs", Bytes(kEntries)); },
       "cannot read DIR: Permission denied", true, kPassOnlyDirectory},
      {"empty", [](const fs::path& d) { WriteFileBytes(d / "VQMkx.dbs", ""); }, ""},
      {"a link to an empty file",
       [](const fs::path& d) {
         WriteFileBytes(d / "real.dbs", "");
         fs::create_symlink("real.dbs", d / "VQMkx.dbs");
       },
       ""},
  };
  fs::permissions(root_, kOpenDirectory);
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(dir_);
    const std::set<std::string> names = FileNames(dir_);
    fs::permissions(dir_, c.dir_mode);
    std::string err = c.err;
    if (!err.empty()) err = "katalox: " + err.replace(err.find("DIR"), 3, here) + "\n";
    const bool empty = err.empty();
    const struct {
      std::vector<std::string> args;
      int empty_status;
      std::string empty_out;
    } commands[] = {
        {{"--find", "x"}, 1, ""},
        {{"--list"}, 0, ""},
        {{"--csv"}, 0, std::string(kCsvHeader)},
    };
    for (const auto& command : commands) {
      const Outcome run = RunIn(dir_, command.args, c.as_other_user);
      EXPECT_EQ(run.status, empty ? command.empty_status : 2) << c.what << " " << command.args[0];
      EXPECT_EQ(run.out, empty ? command.empty_out : "") << c.what << " " << command.args[0];
      EXPECT_EQ(run.err, err) << c.what << " " << command.args[0];
    }
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(FileNames(dir_), names) << c.what;
  }
}

TEST_F(Lookup, ADamagedCatalogueIsAnError) {
  const std::string whole = Bytes(kEntries);
  const std::string most =
      Bytes(std::vector<CatalogEntry>(kLargestCatalogCapacity + 1, kEntries[0]));
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {whole.substr(0, 250), "partial record (50 of 100 bytes)"},
      {most, "100000 records, more than the 99999 a catalogue can hold"},
  };
  WriteFileBytes(dir_ / "devices.cfg", "ENTRIES = 99999\n");
  for (const auto& [bytes, message] : damaged) {
    WriteFileBytes(dir_ / kCatalogFileName, bytes);
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--list"}, {"--csv"}, {"--find", "readme"}}) {
      const Outcome run = RunUnchanged(args);
      EXPECT_EQ(run.status, 2) << message;
      EXPECT_EQ(run.out, "") << message;
      EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
      EXPECT_EQ(run.err.rfind("katalox: VQMkx.dbs is damaged", 0), 0u) << run.err;
    }
  }
  // A huge file is judged by its size, never read whole (a sparse one here).
  fs::resize_file(dir_ / kCatalogFileName, 4'000'000'000);
  const Outcome huge = RunIn(dir_, {"--find", "x"});
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("40000000 records, more than the 99999"), std::string::npos) << huge.err;
}

// A catalogue of more than 10000 entries is read as the screen program reads it: with the
// ENTRIES of the devices.cfg beside it (or in the configuration directory) raised far
// enough, and refused otherwise, with the setting named.
TEST_F(Lookup, MoreThan10000EntriesNeedTheEntriesSetting) {
  constexpr int kEntriesHeld = 50000;
  std::vector<CatalogEntry> entries(kEntriesHeld, kEntries[0]);
  entries.back() = Entry(4242, "LAST    .TXT       1  01/01/99  12:00p", "END", "the last");
  const std::string bytes = Bytes(entries);
  const fs::path disks = fs::canonical(root_) / "disks";
  fs::create_directories(disks);
  WriteFileBytes(dir_ / kCatalogFileName, bytes);
  WriteFileBytes(disks / kCatalogFileName, bytes);
  const std::string last =
      "4242 LAST    .TXT       1  01/01/99  12:00p   END              the last\n";
  const auto count_lines = [](const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  const std::vector<std::string> elsewhere = {"--find", "last", "--catalogue",
                                              (disks / kCatalogFileName).string()};

  // Without the setting: refused, saying how to read it.
  const std::string refusal =
      "katalox: VQMkx.dbs holds 50000 entries, more than the 10000 katalox reads without the "
      "setting ENTRIES; a line ENTRIES = 50000 in devices.cfg raises the limit (up to 99999)\n";
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--list"}, {"--find", "last"}, elsewhere}) {
    const Outcome run = RunUnchanged(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_EQ(run.err, refusal) << args.back();
  }
  // Too low a setting names its file.
  WriteFileBytes(dir_ / "devices.cfg", "ENTRIES = 20000\n");
  EXPECT_EQ(RunUnchanged({"--csv"}).err,
            "katalox: VQMkx.dbs holds 50000 entries, more than the 20000 that ENTRIES allows in " +
                (fs::canonical(dir_) / "devices.cfg").string() + " (up to 99999)\n");

  // Raised: every command reads it whole.
  WriteFileBytes(dir_ / "devices.cfg", "# a large collection\nENTRIES = 50000\n");
  const Outcome list = RunUnchanged({"--list", "--by-file"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(count_lines(list.out), kEntriesHeld);
  EXPECT_EQ(RunUnchanged({"--find", "the last"}).out, last);
  EXPECT_EQ(count_lines(RunUnchanged({"--csv"}).out), kEntriesHeld + 1);
  const Outcome copies = RunUnchanged({"--duplicates"});
  EXPECT_EQ(copies.status, 1);  // all of them on disk 3

  // The devices.cfg that counts is the one beside the catalogue, where the screen program
  // would find it: the one in the current directory does not reach the other.
  EXPECT_EQ(RunUnchanged(elsewhere).status, 2);
  WriteFileBytes(disks / "devices.cfg", "ENTRIES = 99999\n");
  const Outcome there = RunUnchanged(elsewhere);
  EXPECT_EQ(there.out, last);
  EXPECT_EQ(there.status, 0) << there.err;
  // And the configuration directory's, as for the screen program.
  fs::remove(disks / "devices.cfg");
  fs::create_directories(root_ / "config" / "katalox");
  WriteFileBytes(root_ / "config" / "katalox" / "devices.cfg", "ENTRIES = 50000\n");
  EXPECT_EQ(RunUnchanged(elsewhere).status, 0);

  // A devices.cfg that cannot be used stops the lookup as it stops the screen program.
  WriteFileBytes(dir_ / "devices.cfg", "ENTRIES = 50000\nENTRIES = many\n");
  const Outcome bad = RunUnchanged({"--list"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, (fs::canonical(dir_) / "devices.cfg").string() +
                         ":2: bad value for ENTRIES: \"many\" (use a number from 10000 to "
                         "99999)\n");
}

// A catalogue kept elsewhere, named from wherever the shell is: absolute or relative, before
// or after the command's own options, under any name, and exactly as spelt.
TEST_F(Lookup, CatalogueReadsTheFileItNamesFromAnyDirectory) {
  const fs::path disks = root_ / "disks";
  fs::create_directories(disks);
  WriteFileBytes(disks / "books.dbs", Bytes(kEntries));
  // The current directory's own catalogue is not the one read.
  WriteFileBytes(dir_ / kCatalogFileName, Bytes({Entry(9, "OTHER   .TXT", "", "")}));
  const std::string absolute = (disks / "books.dbs").string();
  const std::string relative = "../disks/books.dbs";
  std::string csv(kCsvHeader);
  for (const CatalogEntry& e : kEntries) csv += CsvRow(e);
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int status;
  };
  const Case cases[] = {
      {{"--find", "chess", "--catalogue", absolute}, kChess, 0},
      {{"--catalogue", relative, "--find", "games"}, kChess + kControls, 0},
      {{"--list", "--catalogue", relative}, kReadme + kChess + kCafe + kControls + kNotes, 0},
      {{"--list", "--catalogue=" + relative, "--by-file"},
       kControls + kCafe + kChess + kNotes + kReadme,
       0},
      {{"--csv", "--catalogue", "./../disks/books.dbs"}, csv, 0},
      // After "--" it is a text to look for.
      {{"--find", "--catalogue", relative, "--", "--catalogue"}, "", 1},
      {{"--find", "other"}, "0009 OTHER   .TXT\n", 0},
  };
  for (const Case& c : cases) {
    const Outcome run = RunUnchanged(c.args);
    EXPECT_EQ(run.out, c.out) << c.args.front() << " " << c.args.back();
    EXPECT_EQ(run.status, c.status) << c.args.front() << " " << c.args.back();
    EXPECT_EQ(run.err, "") << c.args.front() << " " << c.args.back();
  }
  EXPECT_EQ(FileNames(disks), std::set<std::string>{"books.dbs"});
}

// Whatever FILE fails on, the lookup says it and exits 2, as for the current directory.
TEST_F(Lookup, CatalogueThatCannotBeReadIsAnError) {
  const fs::path disks = fs::canonical(root_) / "disks";
  fs::create_directories(disks);
  WriteFileBytes(disks / "books.dbs", Bytes(kEntries));
  WriteFileBytes(disks / "short.dbs", Bytes(kEntries).substr(0, 150));
  fs::create_symlink("gone.dbs", disks / "link.dbs");
  const std::string d = disks.string();
  const std::pair<std::string, std::string> cases[] = {
      {"../disks/missing.dbs", "no catalogue missing.dbs in " + d},
      // Exactly as spelt: another spelling is another file.
      {"../disks/BOOKS.DBS", "no catalogue BOOKS.DBS in " + d},
      {"../nowhere/books.dbs",
       "cannot read " + fs::canonical(root_).string() + "/nowhere: No such file or directory"},
      {"../disks/books.dbs/x", "cannot read " + d + "/books.dbs: Not a directory"},
      {"../disks/", "cannot read " + d + "/: Is a directory"},
      {"../disks/link.dbs", "cannot read " + d + "/link.dbs: broken symbolic link to gone.dbs"},
      {"../disks/short.dbs", "short.dbs is damaged: its 150 bytes end in a partial record"},
  };
  for (const auto& [file, message] : cases) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--list", "--catalogue", file}, {"--find", "x", "--catalogue", file}}) {
      const Outcome run = RunUnchanged(args);
      EXPECT_EQ(run.status, 2) << file;
      EXPECT_EQ(run.out, "") << file;
      EXPECT_EQ(run.err.rfind("katalox: " + message, 0), 0u) << run.err;
    }
  }
}

// One file on several disks, as a user's catalogue holds them: the same name in either case
// and the same size however it is written make one file; a second copy on the same disk, or
// the same name with another size, is none.
TEST_F(Lookup, DuplicatesListEachFileOnMoreThanOneDiskAsABlock) {
  const std::vector<CatalogEntry> entries = {
      Entry(7, "README  .TXT     512  01/05/92   1:07p", "UTILS 2", ""),
      Entry(1, "GAME    .EXE   40000  01/01/90  10:00a", "GAMES", ""),
      Entry(3, "README  .TXT     512  01/05/92   1:07p", "UTILS", "the first"),
      Entry(3, "README  .TXT    1024  03/03/93   1:07p", "UTILS", ""),      // another size
      Entry(5, "readme  .txt    0512  01/05/92  00:00a", "***VQM***", ""),  // typed in
      Entry(1, "CHESS   .EXE  112880  03/12/91  12:30a", "GAMES", ""),
      Entry(1, "CHESS   .EXE  112880  03/12/91  12:30a", "GAMES", ""),  // one disk only
      Entry(2, "GAME    .EXE   40000  01/01/90  10:00a", "BACKUP", ""),
      Entry(1, "GAME    .EXE   40000  02/02/91  10:00a", "GAMES", ""),
      Entry(4, "", "EMPTY", ""),
      Entry(6, "", "EMPTY", ""),  // no file at all
  };
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(entries));
  const std::string blocks =
      "GAME    .EXE   40000\n"
      "0001 GAMES            01/01/90\n"
      "0001 GAMES            02/02/91\n"
      "0002 BACKUP           01/01/90\n"
      "\n"
      "README  .TXT     512\n"
      "0003 UTILS            01/05/92\n"
      "0005 ***VQM***        01/05/92\n"
      "0007 UTILS 2          01/05/92\n";
  // The rows of --csv, in the order of the blocks.
  std::string csv(kCsvHeader);
  for (const int i : {1, 8, 7, 2, 4, 0}) csv += CsvRow(entries[static_cast<std::size_t>(i)]);
  const Outcome lines = RunUnchanged({"--duplicates"});
  EXPECT_EQ(lines.out, blocks);
  EXPECT_EQ(lines.status, 0);
  EXPECT_EQ(lines.err, "");
  const Outcome rows = RunUnchanged({"--duplicates", "--csv"});
  EXPECT_EQ(rows.out, csv);
  EXPECT_EQ(rows.status, 0);
  EXPECT_EQ(rows.err, "");

  // None: exit 1, as --find finding nothing; the CSV keeps its header.
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(kEntries));
  for (const auto& [args, out] :
       {std::pair{std::vector<std::string>{"--duplicates"}, std::string()},
        std::pair{std::vector<std::string>{"--duplicates", "--csv"}, std::string(kCsvHeader)}}) {
    const Outcome none = RunUnchanged(args);
    EXPECT_EQ(none.out, out) << args.back();
    EXPECT_EQ(none.status, 1) << args.back();
    EXPECT_EQ(none.err, "") << args.back();
  }
}

TEST_F(Lookup, ABadCommandLineIsAnErrorWithAHint) {
  WriteFileBytes(dir_ / kCatalogFileName, Bytes(kEntries));
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"--fnd", "x"}, "katalox: unknown option '--fnd'\n"},
      {{"-x"}, "katalox: unknown option '-x'\n"},
      {{"--find"}, "katalox: --find needs a TEXT to look for\n"},
      {{"--find", "x", "--csv"}, "katalox: unknown option '--csv'\n"},
      {{"--list", "--by-name"}, "katalox: unknown option '--by-name'\n"},
      {{"--list", "--by-disk", "--by-file"}, "katalox: --by-disk and --by-file exclude"},
      {{"--by-disk"}, "katalox: --by-disk goes after --list\n"},
      {{"--csv", "out.csv"}, "katalox: --csv takes nothing after it"},
      {{"--list", "--catalogue"}, "katalox: --catalogue needs a FILE\n"},
      {{"--list", "--catalogue="}, "katalox: --catalogue needs a FILE\n"},
      {{"--list", "--catalogue", "a", "--catalogue=b"}, "katalox: --catalogue is given twice\n"},
      // The screen program keeps to the current directory.
      {{"--catalogue", "a"}, "katalox: --catalogue goes with --find, --list, --csv, --"},
      {{"--catalogue", "a", "/m"}, "katalox: --catalogue goes with --find, --list, --csv, --"},
      {{"--duplicates", "readme"}, "katalox: --duplicates takes no TEXT: 'readme'\n"},
      {{"--duplicates", "--by-disk"}, "katalox: unknown option '--by-disk'\n"},
      {{"--csv", "--duplicates"}, "katalox: --csv goes after --duplicates\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunUnchanged(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.out, "") << c.err;
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("Try 'katalox --help'"), std::string::npos) << run.err;
  }
  const Outcome help = RunUnchanged({"--help"});
  for (const char* line : {"katalox --find TEXT...", "katalox --list [--by-disk | --by-file]",
                           "katalox --csv", "--catalogue FILE"}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line;
  }
}

TEST(CsvDate, IsReadWhereItIsADateOfTheCalendar) {
  EXPECT_EQ(IsoDate("01/05/92"), "1992-01-05");
  EXPECT_EQ(IsoDate("12/31/79"), "2079-12-31");
  EXPECT_EQ(IsoDate("02/29/00"), "2000-02-29");
  EXPECT_EQ(IsoDate("02/29/80"), "1980-02-29");
  for (const char* bad : {"02/29/81", "13/01/93", "00/10/90", "04/31/90", "1/5/92", "", "  /  /  ",
                          "01-05-92", "01/05/9x"}) {
    EXPECT_EQ(IsoDate(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace katalox::lookup
