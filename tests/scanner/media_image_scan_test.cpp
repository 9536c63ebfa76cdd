// Images read through libraries: archival diskette images (IMD, CopyQM, TeleDisk plain and packed,
// CPCEMU, ApriDisk) of FAT images, whose scan is the raw image's, and a CD-ROM image made with
// genisoimage, whose scan is its tree as the old CD extension showed it and agrees with isoinfo -l.
// The label write is refused on both without a byte changed; damaged copies give DISK ERROR.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/add_method.h"
#include "lookup/csv_export.h"
#include "platform/dos_services.h"
#include "scan_session.h"
#include "scanner/directory_scan.h"

namespace katalox::testing {
namespace {

const fs::path kMediaFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/media";

std::vector<std::string> ScanLines(Program& p, char drive) {
  p.settings.ActiveDrive = drive;
  p.settings.FileMask = "*.*";
  p.scanner.list.ScanCount = 0;
  ReadDirectoryTree(p.m(), p.scanner.list, p.settings, ":\\");
  std::vector<std::string> lines;
  for (int i = 1; i <= p.scanner.list.ScanCount; ++i)
    lines.emplace_back(p.scanner.list.ScanLines[static_cast<std::size_t>(i)].view());
  return lines;
}

std::vector<char> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A private copy of an archival fixture, mapped to letter.
fs::path MapArchival(ScanSession& s, const std::string& image, char letter = 'A') {
  const fs::path copy = s.t.dir / image;
  fs::copy_file(kMediaFixtures / image, copy, fs::copy_options::overwrite_existing);
  s.Map(letter, copy);
  return copy;
}

struct SameCase {
  const char* archival;
  const char* raw;
};

class ArchivalScan : public ::testing::TestWithParam<SameCase> {};

TEST_P(ArchivalScan, ListsWhatTheRawImageLists) {
  ScanSession s;
  MapArchival(s, GetParam().archival, 'A');
  // The raw image: a FAT fixture, or one kept beside its archival copies.
  const std::string raw_image = GetParam().raw;
  if (fs::exists(kMediaFixtures / raw_image)) {
    MapArchival(s, raw_image, 'B');
  } else {
    s.MapImage(raw_image, 'B');
  }
  const auto raw = ScanLines(s.t.p, 'B');
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(ScanLines(s.t.p, 'A'), raw);
  std::string archival_label, raw_label;
  EXPECT_TRUE(ReadVolumeLabel(s.t.m, 'A', archival_label));
  EXPECT_TRUE(ReadVolumeLabel(s.t.m, 'B', raw_label));
  EXPECT_EQ(archival_label, raw_label);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ArchivalScan,
    ::testing::Values(
        SameCase{"tree12.imd", "tree12.img"}, SameCase{"tree12.cqm", "tree12.img"},
        SameCase{"tree12.td0", "tree12.img"}, SameCase{"tree12-packed.td0", "tree12.img"},
        SameCase{"many12.imd", "many12.img"}, SameCase{"cpc160.dsk", "cpc160.img"},
        SameCase{"cpc160.edsk", "cpc160.img"}, SameCase{"tree12-apri.dsk", "tree12.img"},
        // A 40-track diskette read in an 80-track drive: each track twice.
        SameCase{"step360-double.imd", "step360.img"},
        SameCase{"step360-double.td0", "step360.img"}, SameCase{"cpc160-double.edsk", "cpc160.img"},
        SameCase{"step360-packed.td0", "step360.img"}));

// The CD-ROM image's tree, depth first: 8.3 names upper-case without the version, the
// recording times as mastered (two hours east of UTC), a date before 1980 left blank with
// its time.
const std::vector<std::string> kCdRomLines = {
    "NOTE    .TXT        5  01/02/93   5:04a ", "MANUAL  .DOC     2692  07/08/94  11:10a ",
    "MIXED   .TXT       11  01/01/97  12:30a ", "NOEXT   .          13  03/05/95   1:59a ",
    "OLD     .TXT       28                   ", "README  .TXT       15  03/04/95  12:20p "};

TEST(CdRomImage, ListsTheTreeAsTheCdExtensionShowedIt) {
  ScanSession s;
  MapArchival(s, "share95.iso");
  EXPECT_EQ(ScanLines(s.t.p, 'A'), kCdRomLines);
  std::string label;
  EXPECT_TRUE(ReadVolumeLabel(s.t.m, 'A', label));
  EXPECT_EQ(label, "SHAREWARE C");
  // A directory is searched by its short name, in either case; a file is no directory.
  platform::SearchRec rec;
  EXPECT_EQ(platform::FindFirst(s.t.m, "A:\\docs\\Deep\\*.*", 0x37, rec), platform::kFound);
  EXPECT_EQ(rec.name, ".");
  EXPECT_EQ(rec.attr, platform::kAttrDirectory);
  EXPECT_EQ(platform::FindFirst(s.t.m, "A:\\README.TXT\\*.*", 0x37, rec), platform::kPathNotFound);
  EXPECT_EQ(platform::FindFirst(s.t.m, "A:\\*.DOC", 0x37, rec), platform::kFileNotFound);
}

// Directories nested deeper than the path limit are left out, as on FAT: 9 characters a
// level, so the 15th level's path passes 127.
TEST(CdRomImage, LeavesOutDirectoriesBeyondThePathLimit) {
  ScanSession s;
  MapArchival(s, "deep95.iso");
  std::vector<std::string> names;
  for (const std::string& line : ScanLines(s.t.p, 'A')) names.push_back(line.substr(0, 3));
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (int i = 1; i <= 14; ++i) expected.push_back(("F" + std::to_string(i) + "  ").substr(0, 3));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

// Rock Ridge and Joliet names beside the primary tree's, which differ from them: the scan
// shows the primary tree's, as isoinfo -l does.
TEST(CdRomImage, NamesComeFromThePrimaryTree) {
  ScanSession s;
  MapArchival(s, "names95.iso");
  const std::vector<std::string> lines = ScanLines(s.t.p, 'A');
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(line.substr(0, 12));
  EXPECT_EQ(names, (std::vector<std::string>{"EPOCH   .TXT", "INNER_FI.TXT", "LONG_JOL.TEX",
                                             "MY_LONG_.TEX"}));
  platform::SearchRec rec;
  EXPECT_EQ(platform::FindFirst(s.t.m, "A:\\LONG_DIR\\INNER_FI.TXT", 0x37, rec), platform::kFound);
  EXPECT_EQ(rec.size, 6u);
}

// A file of 1970-01-01, before the first date a directory entry holds: added to the
// catalogue with its date and time blank, and exported with empty date, time and date_iso.
TEST(CdRomImage, ADateBefore1980IsLeftEmpty) {
  ScanSession s;
  MapArchival(s, "names95.iso");
  Program& p = s.t.p;
  p.settings.ActiveDrive = 'A';
  p.settings.AutoVolumeLabel = 'N';
  p.catalog.NextDiskNumber = 3;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Key(' ');  // EPOCH.TXT, the first line
  s.t.dev.Key("Enter");
  ChooseAddMethod(p);
  ASSERT_TRUE(s.t.dev.ScriptDone()) << s.Dump();
  ASSERT_EQ(p.catalog.EntryCount(), 1);
  const CatalogEntry& entry = p.catalog.At(1);
  EXPECT_EQ(std::string(entry.Listing.view().substr(0, 38)),
            "EPOCH   .TXT       6                  ");
  EXPECT_EQ(lookup::CsvRow(entry), "3,EPOCH,TXT,6,,,LONG NAMES,,0,\r\n");
}

// A file recorded in seven sections, six of 8192 bytes and one of 5153: one file.
TEST(CdRomImage, AFileInSectionsIsOneFile) {
  ScanSession s;
  MapArchival(s, "multi95.iso");
  EXPECT_EQ(ScanLines(s.t.p, 'A'),
            (std::vector<std::string>{"BIG     .TXT    54305  07/08/96   9:10a ",
                                      "SMALL   .TXT        6  07/08/96   9:10a "}));
}

// The files isoinfo -l lists, as "NAME.EXT SIZE MM/DD/YY" (a year before 1980 without its
// date), beside the same of the scan.
class CdRomAgainstIsoinfo : public ::testing::TestWithParam<const char*> {};

TEST_P(CdRomAgainstIsoinfo, ListsWhatIsoinfoLists) {
  const fs::path image = kMediaFixtures / GetParam();
  std::string listing;
  if (FILE* pipe = popen(("isoinfo -l -i '" + image.string() + "' 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) listing += buf;
    pclose(pipe);
  }
  if (listing.empty()) GTEST_SKIP() << "isoinfo (genisoimage) not installed";
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::multiset<std::string> from_isoinfo;
  std::istringstream lines(listing);
  // "----------   0    0    0     15 Mar  4 1995 [     29 00]  README.TXT;1": a file's
  // permissions, three numbers, the size, the date, the extent in brackets and the name.
  // isoinfo lists each section of a file recorded in several; one after the other, they are
  // the one file.
  std::string last_name;
  std::uint64_t last_size = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    if (f.size() < 12 || f[0].empty() || f[0][0] != '-') continue;
    std::string name = f.back().substr(0, f.back().find(';'));
    if (!name.empty() && name.back() == '.') name.pop_back();
    const int month = static_cast<int>(std::find(std::begin(kMonths), std::end(kMonths), f[5]) -
                                       std::begin(kMonths)) +
                      1;
    const int year = std::stoi(f[7]);
    char date[32];
    if (year < 1980) {
      date[0] = 0;
    } else {
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, std::stoi(f[6]), year % 100);
    }
    std::uint64_t size = std::stoull(f[4]);
    if (name == last_name) {
      size += last_size;
      from_isoinfo.erase(from_isoinfo.find(name + " " + std::to_string(last_size) + " " + date));
    }
    from_isoinfo.insert(name + " " + std::to_string(size) + " " + date);
    last_name = name;
    last_size = size;
  }
  ScanSession s;
  MapArchival(s, GetParam());
  std::multiset<std::string> from_scan;
  // "README  .TXT       15  03/04/95  12:20p ": the name's 8 columns, the dot, the extension's
  // 3, then the size and the date.
  const auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
  for (const std::string& line : ScanLines(s.t.p, 'A')) {
    const std::string ext = trimmed(line.substr(9, 3));
    std::istringstream fields(line.substr(12));
    std::string size, date;
    fields >> size >> date;
    from_scan.insert(trimmed(line.substr(0, 8)) + (ext.empty() ? "" : "." + ext) + " " + size +
                     " " + date);
  }
  EXPECT_EQ(from_scan, from_isoinfo);
}

INSTANTIATE_TEST_SUITE_P(Images, CdRomAgainstIsoinfo,
                         ::testing::Values("share95.iso", "names95.iso", "multi95.iso"),
                         [](const auto& info) { return std::string(info.param).substr(0, 7); });

struct ReadOnlyCase {
  const char* image;
  const char* label;
};

class ReadOnlyMedium : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyMedium, LabelWriteFailsQuietlyAndTheEntriesKeepTheNumber) {
  ScanSession s;
  const fs::path image = MapArchival(s, GetParam().image);
  const auto before = Bytes(image);
  const auto stamp = fs::last_write_time(image);
  Program& p = s.t.p;
  p.settings.ActiveDrive = 'A';
  p.settings.AutoVolumeLabel = 'Y';
  p.catalog.NextDiskNumber = 7;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  for (int i = 0; i < 3; ++i) s.t.dev.Key(' ');
  s.t.dev.Key("Enter");
  ChooseAddMethod(p);
  ASSERT_TRUE(s.t.dev.ScriptDone()) << s.Dump();

  ASSERT_EQ(p.catalog.EntryCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p.catalog.At(i).DiskNumber, 7);
    EXPECT_EQ(p.catalog.At(i).VolumeLabel.str(), "0007");
  }
  EXPECT_EQ(p.catalog.NextDiskNumber, 8);
  EXPECT_FALSE(FindText(p, "DISK ERROR").has_value());
  std::string label;
  EXPECT_TRUE(ReadVolumeLabel(p.m(), 'A', label));
  EXPECT_EQ(label, GetParam().label);
  EXPECT_EQ(Bytes(image), before);
  EXPECT_EQ(fs::last_write_time(image), stamp);
}

INSTANTIATE_TEST_SUITE_P(Images, ReadOnlyMedium,
                         ::testing::Values(ReadOnlyCase{"tree12.imd", "CATALOGDISK"},
                                           ReadOnlyCase{"share95.iso", "SHAREWARE C"}));

// The box's middle line, as the scan screen centres it in its 45 columns.
std::string ReasonLine(const std::string& reason) {
  const std::size_t left = (45 - reason.size()) / 2;
  return std::string(left, ' ') + reason + std::string(45 - left - reason.size(), ' ');
}

// Scans drive A:, mapped to a file of these bytes: DISK ERROR, with the reason under it.
void ExpectDiskError(const std::vector<char>& bytes, const std::string& reason,
                     TestOptions options = {}) {
  ScanSession s(options);
  const fs::path image = s.t.dir / "image";
  std::ofstream(image, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  s.Map('A', image);
  s.t.p.settings.ActiveDrive = 'A';
  const int row = 20 + s.t.p.ui.layout.BoxShift;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(s.t.p, 19, row, 39), "    DISK ERROR   PLEASE CHECK AND RETRY") << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 19, row + 1, 45), ReasonLine(reason)) << s.Dump();
    EXPECT_EQ(TextAt(s.t.p, 19, row + 2, 32), "          PRESS ANY TO CONTINUE.") << s.Dump();
  });
  s.t.dev.Type("q");
  ChooseAddMethod(s.t.p);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_EQ(s.t.p.catalog.EntryCount(), 0);
}

struct DamageCase {
  const char* name;
  const char* image;
  std::size_t keep;  // bytes kept, or 0 to keep them all
  std::size_t from;  // then the bytes from .. to are overwritten
  std::size_t to;
  const char* reason = "DAMAGED IMAGE";
};

class DamagedMedium : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedMedium, GivesDiskError) {
  const DamageCase& c = GetParam();
  auto bytes = Bytes(kMediaFixtures / c.image);
  ASSERT_LE(c.keep, bytes.size());
  ASSERT_LE(c.to, bytes.size());
  if (c.keep != 0) bytes.resize(c.keep);
  for (std::size_t i = c.from; i < c.to; ++i) bytes[i] = static_cast<char>(i * 7);
  ExpectDiskError(bytes, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedMedium,
    // The CD-ROM image's descriptors end at 36864 and its root directory is block 23.
    ::testing::Values(DamageCase{"TruncatedImd", "tree12.imd", 4693, 0, 0},
                      DamageCase{"CorruptedImd", "tree12.imd", 0, 3519, 10559},
                      DamageCase{"TruncatedCopyQm", "tree12.cqm", 363, 0, 0},
                      DamageCase{"CorruptedCopyQm", "tree12.cqm", 0, 272, 816},
                      DamageCase{"TruncatedTeleDisk", "tree12.td0", 12862, 0, 0},
                      DamageCase{"CorruptedTeleDisk", "tree12.td0", 0, 9646, 28939},
                      DamageCase{"TruncatedPackedTeleDisk", "tree12-packed.td0", 2000, 0, 0},
                      DamageCase{"CorruptedPackedTeleDisk", "tree12-packed.td0", 0, 100, 200},
                      DamageCase{"TruncatedCpcDisc", "cpc160.dsk", 56405, 0, 0},
                      DamageCase{"CorruptedCpcDisc", "cpc160.edsk", 0, 200, 600},
                      DamageCase{"OversizedCpcSector", "cpc160-oversized.dsk", 0, 0, 0},
                      DamageCase{"TruncatedApriDisk", "tree12-apri.dsk", 30000, 0, 0},
                      DamageCase{"CorruptedApriDisk", "tree12-apri.dsk", 0, 200, 600},
                      DamageCase{"TruncatedCdRom", "share95.iso", 36864, 0, 0},
                      // Without its descriptor, no CD-ROM image: whole sectors of no FAT.
                      DamageCase{"CorruptedCdRom", "share95.iso", 0, 32768, 53248,
                                 "NOT A DOS DISKETTE"},
                      DamageCase{"CorruptedCdRomRoot", "share95.iso", 0, 23 * 2048, 24 * 2048}),
    [](const auto& info) { return std::string(info.param.name); });

// The other causes the box names for an image file.
TEST(DiskErrorReason, NamesWhatTheFileIs) {
  // An AMSDOS diskette of the CPC, in a format katalox reads, and a raw image of another
  // system: whole sectors, no FAT.
  ExpectDiskError(Bytes(kMediaFixtures / "amsdos.dsk"), "NOT A DOS DISKETTE");
  ExpectDiskError(std::vector<char>(368640, '\0'), "NOT A DOS DISKETTE");
  // No archival format's signature, and not whole sectors: a format katalox does not know
  // (a compressed image, say), also when it is empty.
  std::vector<char> packed(1000, 'x');
  packed[0] = '\x1f';
  packed[1] = '\x8b';
  ExpectDiskError(packed, "IMAGE FORMAT NOT KNOWN");
  ExpectDiskError({}, "IMAGE FORMAT NOT KNOWN");
  // An ImageDisk image whose boot sector the imaging could not read (status 5: data with a
  // read error).
  std::vector<char> imd = Bytes(kMediaFixtures / "tree12.imd");
  std::size_t at =
      static_cast<std::size_t>(std::find(imd.begin(), imd.end(), '\x1a') - imd.begin()) + 1;
  const auto head = static_cast<std::uint8_t>(imd[at + 2]);
  const auto count = static_cast<std::size_t>(static_cast<std::uint8_t>(imd[at + 3]));
  ASSERT_EQ(imd[at + 5], 1) << "the first sector numbered 1";
  at += 5 + count * (1 + (head & 0x80 ? 1 : 0) + (head & 0x40 ? 1 : 0));
  ASSERT_EQ(imd[at], 1) << "its status: data";
  imd[at] = 5;
  ExpectDiskError(imd, "READ ERROR ON DRIVE A:");
}

// The box keeps its three lines inside its frame in the tall layouts.
TEST(DiskErrorReason, FitsEveryLayout) {
  for (const int rows : {43, 50}) {
    SCOPED_TRACE(rows);
    ExpectDiskError(Bytes(kMediaFixtures / "amsdos.dsk"), "NOT A DOS DISKETTE", {.rows = rows});
  }
}

}  // namespace
}  // namespace katalox::testing
