// A host directory as a drive: short names, attributes, sizes, times, links and special
// files, paths through generated names, and no label.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_services.h"
#include "platform/drives/short_names.h"
#include "platform/machine.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;

// Short names are checked first on plain lists given to ShortNames, then on a real temporary
// directory mapped as C: and searched with FindFirst and FindNext. Text gives an 11-byte name its
// dotted form for comparison. In the HostDrive tests, Make builds the tree, Search collects what
// the drive delivers, and code_ keeps the first result code of the latest search, so it must be
// read before the next one.
std::string Text(const Name11& n) {
  return FormatName11(n.data(), false);
}

TEST(ShortNames, FollowTheBasisNameRule) {
  const std::vector<std::string> names = {
      "file1.txt",     "README", "Long File Name 1.txt", "a+b.txt",  "x.y.z.txt", ".profile",
      "A.TXT",         "a.txt",  "Long File Name 2.txt", "abc.defg", "noext.",    "caf\xC3\xA9.txt",
      "longername99.c"};
  // A name that loses or changes a character gets a tail: "a+b.txt" turns + into _ and becomes
  // A_B~1.TXT, "abc.defg" is cut to ABC~1.DEF, and "noext." loses its dot. A clash does the same:
  // "a.txt" meets A.TXT and becomes A~1.TXT. A change of case alone needs no tail.
  const std::vector<std::string> expected = {
      "FILE1.TXT", "README",       "LONGFI~1.TXT", "A_B~1.TXT", "XYZ~1.TXT",   "PROFIL~1",  "A.TXT",
      "A~1.TXT",   "LONGFI~2.TXT", "ABC~1.DEF",    "NOEXT~1",   "CAF\x90.TXT", "LONGER~1.C"};
  const std::vector<Name11> got = ShortNames(names);
  // Results stand at the index of their long name. The loop reads both lists by one index, so a
  // wrong count has to stop the test here.
  ASSERT_EQ(got.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(Text(got[i]), expected[i]) << names[i];
}

// Letters that code page 437 holds, in upper case where it has that, are kept; only what it
// lacks, and bytes that are no UTF-8, become '_'.  Expected names are shown as their glyphs.
TEST(ShortNames, AccentedLettersAreKeptInCodePage437) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"café.txt", "CAFÉ.TXT"},       {"über.doc", "ÜBER.DOC"},
      {"Straße.txt", "STRAßE.TXT"},  // ß has no capital
      {"ÇA.TXT", "ÇA.TXT"},           {"σ.txt", "Σ.TXT"},
      {"naïve.txt", "NA_VE~1.TXT"},    // no Ï
      {"Ærø.txt", "ÆR_~1.TXT"},        // no Ø
      {"voilà.txt", "VOIL_~1.TXT"},    // à, but no À
      {"smile☺.txt", "SMILE_~1.TXT"},  // the PC's symbol for 01h is no name character
      {"€uro.txt", "_URO~1.TXT"},     {"bad\xFF\xC3.txt", "BAD__~1.TXT"},  // no UTF-8
  };
  for (const auto& c : cases) {
    // Each name is converted in a list of its own, so no other case can take its ~1. The result is
    // turned into UTF-8 to match the literals.
    EXPECT_EQ(Cp437ToUtf8(Text(ShortNames({c.name})[0])), c.expected) << c.name;
  }
}

// The long name stands first in the list, yet the later one keeps ~1: names that fit must be
// settled before any tail is handed out. A single pass in list order would break this.
TEST(ShortNames, ANameThatFitsKeepsItsOwnSpellingAgainstAGeneratedOne) {
  // "LONGFI~1.TXT" exists for real, so the long name that would take it goes on to ~2.
  const std::vector<Name11> got = ShortNames({"Long File Name.txt", "longfi~1.txt"});
  EXPECT_EQ(Text(got[0]), "LONGFI~2.TXT");
  EXPECT_EQ(Text(got[1]), "LONGFI~1.TXT");
}

class HostDrive : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's directory;
    // a leftover of the same name is removed before use.
    root_ =
        fs::temp_directory_path() / ("kx_host_" + std::to_string(getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    m_.dir = root_;
    m_.config.drives[2] = root_.string();  // C:
  }
  void TearDown() override {
    std::error_code ec;
    // Emptying a directory needs write and search permission on it, so the owner's rights come
    // back first. The error_code forms keep a failure from throwing out of the teardown.
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  void Make(const fs::path& rel, const std::string& content = "x") {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << content;
  }
  // The map sorts by short name, so the sequence of delivery survives only in order, where a name
  // delivered twice would also show twice. The code that ends the loop is not kept.
  std::map<std::string, SearchRec> Search(const std::string& pattern, int attr,
                                          std::vector<std::string>* order = nullptr) {
    std::map<std::string, SearchRec> out;
    SearchRec rec;
    code_ = FindFirst(m_, pattern, attr, rec);
    for (int rc = code_; rc == kFound; rc = FindNext(m_, rec)) {
      out[rec.name] = rec;
      if (order) order->push_back(rec.name);
    }
    return out;
  }
  fs::path root_;
  Machine m_;
  int code_ = 0;
};

// Sets access and modification time alike, on a link itself and not its target. A failed ASSERT
// leaves only this helper; the calling test runs on.
void SetTime(const fs::path& p, std::time_t t) {
  const timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

std::time_t Local(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime work out whether summer time applies on that day, so the hour
  // given is the hour on the local clock.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TEST_F(HostDrive, DeliversEntriesTheOldWay) {
  Make("notes.txt", "hello");
  Make(".hidden");
  Make("Holiday Picture.jpeg");
  Make("locked.doc");
  fs::permissions(root_ / "locked.doc", fs::perms::owner_read);
  fs::create_directories(root_ / "Sub Folder");
  // This link, the dangling one and the pipe are absent from the expected names below; only the
  // link to a file is delivered.
  fs::create_symlink(root_ / "Sub Folder", root_ / "dirlink");
  fs::create_symlink(root_ / "notes.txt", root_ / "filelink");
  fs::create_symlink(root_ / "nowhere", root_ / "dangling");
  ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0600), 0);
  { std::ofstream big(root_ / "big.bin"); }
  // 5 GiB is 5368709120 bytes, more than 32 bits hold. The size must stop at FFFFFFFFh; plain
  // truncation would give 40000000h.
  fs::resize_file(root_ / "big.bin", 5ull << 30);  // sparse
  // Times are set last, since writing or resizing a file renews its modification time.
  SetTime(root_ / "notes.txt", Local(1999, 12, 31, 23, 59, 59));
  SetTime(root_ / "locked.doc", Local(1970, 6, 1, 0, 0, 0));
  SetTime(root_ / "big.bin", Local(2200, 1, 1, 0, 0, 0));

  std::vector<std::string> order;
  auto all = Search("C:\\*.*", 0x37, &order);
  ASSERT_EQ(code_, kFound);
  std::vector<std::string> names;
  for (const auto& [name, rec] : all) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"BIG.BIN", "FILELINK", "HIDDEN~1", "HOLIDA~1.JPE",
                                             "LOCKED.DOC", "NOTES.TXT", "SUBFOL~1"}));
  EXPECT_EQ(all["NOTES.TXT"].attr, kAttrArchive);
  EXPECT_EQ(all["NOTES.TXT"].size, 5u);
  // Years since 1980 lie above bit 8, the month in bits 5 to 8, the day below: 19, 12 and 31 give
  // 279Fh.
  EXPECT_EQ(all["NOTES.TXT"].date, (1999 - 1980) << 9 | 12 << 5 | 31);
  // Seconds are stored in steps of two, so 59 becomes 29 and the whole time BF7Dh.
  EXPECT_EQ(all["NOTES.TXT"].time, 23 << 11 | 59 << 5 | 29);
  EXPECT_EQ(all["HIDDEN~1"].attr, kAttrArchive | kAttrHidden);
  EXPECT_EQ(all["LOCKED.DOC"].attr, kAttrArchive | kAttrReadOnly);
  EXPECT_EQ(all["LOCKED.DOC"].date, 1 << 5 | 1);  // clamped to 1980-01-01
  EXPECT_EQ(all["LOCKED.DOC"].time, 0);
  EXPECT_EQ(all["BIG.BIN"].size, 0xFFFFFFFFu);
  // Seven bits hold the year, so 127 is the highest; 2200 would need 220.
  EXPECT_EQ(all["BIG.BIN"].date, 127 << 9 | 12 << 5 | 31);  // clamped to 2107
  EXPECT_EQ(all["SUBFOL~1"].attr & kAttrDirectory, kAttrDirectory);
  EXPECT_EQ(all["FILELINK"].size, 5u);  // the file it names

  // Directory order: the order in which the directory itself gives its names.
  std::vector<std::string> listed;
  DIR* d = opendir(root_.c_str());
  while (const dirent* de = readdir(d)) listed.push_back(de->d_name);
  closedir(d);
  std::vector<std::string> expected_order;
  // Entries without a short name here, such as "." and the pipe, are skipped below, so only the
  // relative order of the delivered names is compared.
  const std::map<std::string, std::string> short_of = {{"notes.txt", "NOTES.TXT"},
                                                       {".hidden", "HIDDEN~1"},
                                                       {"Holiday Picture.jpeg", "HOLIDA~1.JPE"},
                                                       {"locked.doc", "LOCKED.DOC"},
                                                       {"Sub Folder", "SUBFOL~1"},
                                                       {"filelink", "FILELINK"},
                                                       {"big.bin", "BIG.BIN"}};
  for (const auto& n : listed)
    if (short_of.count(n)) expected_order.push_back(short_of.at(n));
  EXPECT_EQ(order, expected_order);

  // Hidden names and directories only when asked for.
  auto plain = Search("C:\\*.*", 0x00);
  EXPECT_EQ(plain.count("HIDDEN~1"), 0u);
  EXPECT_EQ(plain.count("SUBFOL~1"), 0u);
  EXPECT_EQ(plain.count("NOTES.TXT"), 1u);
  EXPECT_EQ(Search("C:\\*.TXT", 0x37).size(), 1u);
}

TEST_F(HostDrive, PathsGoThroughShortOrRealNamesAndStayOnTheDrive) {
  Make("Sub Folder/inner file.txt");
  Make("Sub Folder/deeper/x");
  std::vector<std::string> order;
  Search("C:\\SUBFOL~1\\*.*", 0x37, &order);
  ASSERT_EQ(code_, kFound);
  // The two dot entries, the file and the folder "deeper". The listing of the root above has no
  // dot entries.
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], ".");
  EXPECT_EQ(order[1], "..");
  // A real host name works as a path part too, in any case, even with a space in it.
  EXPECT_EQ(Search("C:\\sub folder\\DEEPER\\*.*", 0x27).count("X"), 1u);
  // ".." at the root stays at the root, so the first two steps change nothing; the last one leads
  // from DEEPER back to SUBFOL~1.
  EXPECT_EQ(Search("C:\\..\\..\\SUBFOL~1\\DEEPER\\..\\*.*", 0x27).count("INNERF~1.TXT"), 1u);
  // Names in code page 437, as the search gives them, lead through accented host names.
  Make("résumé/café.txt");
  // The byte 90h is é in code page 437, while the host name holds it as two UTF-8 bytes. The
  // escapes end where they should because S, the backslash and the dot are no hex digits.
  EXPECT_EQ(Search("C:\\R\x90SUM\x90\\*.*", 0x27).count("CAF\x90.TXT"), 1u);
  // A missing name, a plain file and a link in a directory's place all give the same code.
  Search("C:\\NOTHERE\\*.*", 0x37);
  EXPECT_EQ(code_, kPathNotFound);
  Make("plain");
  Search("C:\\PLAIN\\*.*", 0x37);
  EXPECT_EQ(code_, kPathNotFound);
  // A link to a directory is never entered.
  fs::create_symlink(root_ / "Sub Folder", root_ / "link");
  Search("C:\\LINK\\*.*", 0x37);
  EXPECT_EQ(code_, kPathNotFound);
}

TEST_F(HostDrive, HasNoLabelAndTakesNone) {
  Make("file");
  SearchRec rec;
  EXPECT_EQ(FindFirst(m_, "C:\\*.*", kAttrVolume, rec), kFileNotFound);
  std::array<std::uint8_t, kExtendedFcbSize> fcb;
  fcb.fill(' ');
  // FFh marks an extended block, whose attribute is at 6, drive at 7 and name from 8. Drives count
  // from 1 here, so 3 is C:, which is index 2 in the configuration.
  fcb[0] = 0xFF;
  fcb[6] = kAttrVolume;
  fcb[7] = 3;
  fcb[8] = '7';
  EXPECT_EQ(FcbCreate(m_, fcb), 255);
  EXPECT_EQ(FcbDelete(m_, fcb), 255);
  // Still just the one file: the create made no host file named 7, and the delete took nothing
  // away.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1);
}

TEST_F(HostDrive, AnUnreadableDirectoryFailsTheSearch) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every directory";
  fs::create_directories(root_ / "closed");
  fs::permissions(root_ / "closed", fs::perms::none);
  Search("C:\\CLOSED\\*.*", 0x37);
  // A directory that exists but cannot be read is told apart from a missing one, which gives
  // kPathNotFound.
  EXPECT_EQ(code_, kAccessDenied);
  // TearDown restores rights on the root alone, so this directory needs its own back before it can
  // be removed.
  fs::permissions(root_ / "closed", fs::perms::owner_all);
}

}  // namespace
}  // namespace katalox::platform
