// Tagged scan lines becoming catalogue entries, and the disk number written as the label.

#include "scanner/add_tagged_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/catalog_ops.h"
#include "catalog/load_and_save.h"
#include "frame/add_method.h"
#include "platform/text_layer.h"
#include "scan_session.h"
#include "scanner/directory_scan.h"

namespace katalox::testing {
namespace {

// Ten lines F1 .. F10 of growing sizes.
void FillTenLines(Program& p) {
  // Lines and tags are used from index 1, so loop value i is also the list position that the tests
  // tag. F1.DAT is 100 bytes and F10.DAT 1000.
  for (int i = 1; i <= 10; ++i) {
    DirectoryEntryInfo file{"F" + std::to_string(i) + ".DAT", 0x20,
                            static_cast<std::uint32_t>(100 * i), 0x1825, 0x6900};
    MakeDirectoryLine(file, p.scanner.list.ScanLines[static_cast<std::size_t>(i)]);
  }
  // The lines were written straight into the list and not by a scan, so the count has to be set by
  // hand.
  p.scanner.list.ScanCount = 10;
}

std::string Label(Program& p, char drive = 'A') {
  std::string label;
  return ReadVolumeLabel(p.m(), drive, label) ? label : "<none>";
}

std::vector<char> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Asks the shell whether the tool is on the PATH and judges by the exit status alone, so checks
// with outside tools can be left out where they are not installed.
bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects what the command prints on standard output. If the pipe cannot be opened the result is
// empty, so a search in it then finds nothing and the caller's expectation fails.
std::string ToolOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
  }
  return out;
}

TEST(AddTaggedFiles, AppendsTheTaggedLinesInListOrder) {
  ScanSession s;
  Program& p = s.t.p;
  // An entry of disk 3 is already on file, which shows that the new ones go in after it and take
  // the number from NextDiskNumber instead of 3.
  CatalogEntry earlier;
  earlier.DiskNumber = 3;
  earlier.Listing = "EARLIER .TXT       1  01/01/90  12:00p";
  ASSERT_TRUE(AppendEntry(p.catalog, earlier));
  FillTenLines(p);
  for (int i : {2, 5, 9}) p.scanner.list.ScanTags[static_cast<std::size_t>(i)] = 's';
  p.catalog.NextDiskNumber = 7;
  p.settings.ActiveDrive = 'C';  // a label is written only on A and B
  p.settings.AutoVolumeLabel = 'Y';
  // With no label written on drive C, this is the volume name that the new entries must carry.
  p.scanner.ScanVolume = "OLDLABEL";
  std::vector<std::string> before;
  // The screen rows are kept to compare with after the call: whatever was drawn while adding must
  // be taken off again. Rows count from 1, the vector from 0, hence before[row - 1] below.
  for (int row = 1; row <= 25; ++row) before.push_back(RowBytes(p, row));

  bool done = false;
  ScanScreen screen = s.Screen();
  AddTaggedFiles(screen, done);

  EXPECT_TRUE(done);
  EXPECT_TRUE(p.catalog.CatalogChanged);
  // The number moves on once for the whole diskette, not once for every file: three entries share
  // 7 and the next diskette gets 8.
  EXPECT_EQ(p.catalog.NextDiskNumber, 8);
  ASSERT_EQ(p.catalog.EntryCount(), 4);
  EXPECT_EQ(p.catalog.At(1).Listing.str(), earlier.Listing.str());
  const int lines[] = {2, 5, 9};
  for (int k = 0; k < 3; ++k) {
    const CatalogEntry& e = p.catalog.At(k + 2);
    const auto& line = p.scanner.list.ScanLines[static_cast<std::size_t>(lines[k])];
    EXPECT_EQ(e.DiskNumber, 7);
    EXPECT_EQ(e.Listing.str(), ListingFromDirectoryLine(line.view()));
    EXPECT_EQ(e.Listing.length, 38);
    EXPECT_EQ(e.Comment.str(), std::string(40, ' '));
    EXPECT_EQ(e.VolumeLabel.str(), "OLDLABEL");
    EXPECT_FALSE(e.Tagged());
  }
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(p.scanner.list.ScanTags[static_cast<std::size_t>(i)], 'r') << i;
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowBytes(p, row), before[row - 1]) << row;
}

TEST(AddTaggedFiles, NothingTaggedChangesNothing) {
  ScanSession s;
  Program& p = s.t.p;
  FillTenLines(p);
  bool done = false;
  ScanScreen screen = s.Screen();
  AddTaggedFiles(screen, done);
  EXPECT_FALSE(done);
  EXPECT_FALSE(p.catalog.CatalogChanged);
  EXPECT_EQ(p.catalog.EntryCount(), 0);
  EXPECT_EQ(p.catalog.NextDiskNumber, 1);
  // With no line tagged the call has to return before it shows anything, besides leaving the
  // catalogue and the number alone.
  EXPECT_EQ(s.t.dev.presents(), 0);
}

// One diskette and one auto-label setting, with the two results that can differ: label_after is
// what the disk holds afterwards, volume is what the entries say it holds.
struct LabelCase {
  const char* name;
  const char* image;
  char drive;
  char auto_label;
  const char* label_after;  // as read back
  const char* volume;       // recorded in the entries
  bool write_protected = false;
};

class AddWithLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(AddWithLabel, ThreeTaggedLinesOfDiskSeven) {
  const LabelCase& c = GetParam();
  ScanSession s;
  Program& p = s.t.p;
  const fs::path image = s.MapImage(c.image, c.drive);
  // Replaces the whole permission set with owner read, so the image can still be scanned but
  // opening it for writing is denied.
  if (c.write_protected) fs::permissions(image, fs::perms::owner_read);
  p.settings.ActiveDrive = c.drive;
  p.settings.AutoVolumeLabel = c.auto_label;
  p.catalog.NextDiskNumber = 7;
  s.t.dev.Type("d");
  s.t.dev.Key("Enter");
  for (int i = 0; i < 3; ++i) s.t.dev.Key(' ');
  s.t.dev.Key("Enter");
  ChooseAddMethod(p);
  // Stops here if keys are left over, since the run then took another path and the checks below
  // would say nothing about adding.
  ASSERT_TRUE(s.t.dev.ScriptDone()) << s.Dump();

  EXPECT_EQ(Label(p, c.drive), c.label_after);
  ASSERT_EQ(p.catalog.EntryCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(p.catalog.At(i).DiskNumber, 7);
    EXPECT_EQ(p.catalog.At(i).VolumeLabel.str(), c.volume);
    EXPECT_EQ(
        p.catalog.At(i).Listing.str(),
        ListingFromDirectoryLine(p.scanner.list.ScanLines[static_cast<std::size_t>(i)].view()));
  }
  EXPECT_EQ(p.catalog.NextDiskNumber, 8);
  EXPECT_EQ(TextAt(p, 1, 25, 9), "FILES = 3");

  // Where the number was written to the disk, outside tools must agree: mlabel reads back the same
  // label, and fsck.fat, which with -n changes nothing, finds the file system in order.
  if (std::string(c.label_after) == "0007" && HaveTool("mlabel") && HaveTool("fsck.fat")) {
    const std::string img = "'" + image.string() + "'";
    EXPECT_NE(ToolOutput("MTOOLS_SKIP_CHECK=1 mlabel -s -i " + img + " ::").find("0007"),
              std::string::npos);
    EXPECT_EQ(std::system(("fsck.fat -n " + img + " >/dev/null 2>&1").c_str()), 0);
  }
}

// Number 7 becomes the four-digit label 0007. On C the setting is 'Y' too, yet the disk keeps
// CATALOGDISK and the entries record that; with 'N' on an unlabelled disk they record an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Drives, AddWithLabel,
    ::testing::Values(
        LabelCase{"LabelReplacedOnA", "tree12.img", 'A', 'Y', "0007", "0007"},
        LabelCase{"NoLabelWriteOnC", "tree12.img", 'C', 'Y', "CATALOGDISK", "CATALOGDISK"},
        LabelCase{"LabelWrittenWhereNoneWas", "attrs12.img", 'B', 'Y', "0007", "0007"},
        LabelCase{"NoLabelNoWrite", "attrs12.img", 'A', 'N', "<none>", ""},
        // The write fails quietly; the entries still record the number.
        LabelCase{"WriteProtected", "tree12.img", 'A', 'Y', "CATALOGDISK", "0007", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  const char* image;
  const char* text;
  const char* label_after;
};

class WriteLabel : public ::testing::TestWithParam<WriteCase> {};

// Calls the label write directly, without the scan screen, to test its text rules and that it
// leaves the program's transfer address as it found it.
TEST_P(WriteLabel, CreatesReplacesRemovesOrRefuses) {
  const WriteCase& c = GetParam();
  ScanSession s;
  Program& p = s.t.p;
  const fs::path image = s.MapImage(c.image);
  const std::vector<char> bytes_before = FileBytes(image);
  // The label write may need a transfer address of its own. The caller's must be back in place
  // afterwards, so a known one is set here and compared below.
  std::uint8_t own_dta[4] = {};
  platform::SetTransferAddress(s.t.m, own_dta);
  std::array<std::uint8_t, platform::kExtendedFcbSize> block{};

  // Drive 1 is A, the drive that MapImage used by default and that Label reads below.
  WriteVolumeLabel(p.m(), 1, c.text, block);

  EXPECT_EQ(Label(p), c.label_after);
  EXPECT_EQ(platform::GetTransferAddress(s.t.m), own_dta);
  // Applies to the 14-character text alone: a refused text must leave the image the same byte for
  // byte, while the shorter ones may change it.
  if (std::string(c.text).size() > 13) {
    EXPECT_EQ(FileBytes(image), bytes_before);
  }
}

// The length limits are tested on both sides: 13 characters are accepted and cut to the 11 a label
// holds, giving ABCDEFGHIJK, while 14 are refused and the old label stays.
INSTANTIATE_TEST_SUITE_P(Texts, WriteLabel,
                         ::testing::Values(WriteCase{"EmptyRemoves", "tree12.img", "", "<none>"},
                                           WriteCase{"EmptyOnNoLabel", "attrs12.img", "", "<none>"},
                                           WriteCase{"Replaces", "tree12.img", "NEWLABEL",
                                                     "NEWLABEL"},
                                           WriteCase{"Creates", "attrs12.img", "0042", "0042"},
                                           WriteCase{"ThirteenKeepsEleven", "tree12.img",
                                                     "ABCDEFGHIJKLM", "ABCDEFGHIJK"},
                                           WriteCase{"FourteenChangesNothing", "tree12.img",
                                                     "ABCDEFGHIJKLMN", "CATALOGDISK"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddTaggedFiles, FullCatalogueRefusesTheRestAndKeepsRunning) {
  ScanSession s;
  Program& p = s.t.p;
  s.MapImage("tree12.img");
  p.settings.AutoVolumeLabel = 'Y';
  CatalogEntry old;
  old.Listing = "OLD     .DAT       1  01/01/90  12:00p";
  // Stops one short of the capacity, leaving a single free place for three tagged files: the first
  // is added and two are refused.
  for (int i = 1; i < kCatalogCapacity; ++i) {
    old.DiskNumber = static_cast<std::int16_t>(i % 100);
    ASSERT_TRUE(AppendEntry(p.catalog, old));
  }
  p.catalog.NextDiskNumber = 5;
  FillTenLines(p);
  for (int i : {1, 4, 6}) p.scanner.list.ScanTags[static_cast<std::size_t>(i)] = 's';
  // These checks run inside AddTaggedFiles, while the message waits for the Enter queued after
  // them. They cannot be made later, because the message is gone when the call returns.
  s.t.dev.Then([&] {
    // The adding box, with the label line, under the message.
    EXPECT_EQ(CharAt(p, 19, 6), 177) << s.Dump();
    EXPECT_EQ(AttrAt(p, 19, 6), 7);
    EXPECT_EQ(TextAt(p, 29, 11, 21), "UPDATING VOLUME LABEL");
    EXPECT_EQ(TextAt(p, 33, 10, 15), "ADDING FILES !!");
    EXPECT_EQ(AttrAt(p, 33, 10), p.settings.Colors.FilesNormal);
    EXPECT_EQ(AttrAt(p, 18, 5), 0x0E);  // the adding box, (18,5)-(64,17) in every layout
    EXPECT_EQ(AttrAt(p, 64, 17), 0x0E);
    EXPECT_EQ(TextAt(p, 19, 20, 34), "    CATALOGUE FULL: 10000 FILES   ");
    EXPECT_EQ(TextAt(p, 19, 21, 29), "    2 TAGGED FILES NOT ADDED ");
  });
  s.t.dev.Key("Enter");
  platform::SetTextAttr(s.t.m, p.settings.Colors.FilesNormal);  // as the file list leaves it
  bool done = false;
  ScanScreen screen = s.Screen();
  AddTaggedFiles(screen, done);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  // One bell for the message, not one for every file refused.
  EXPECT_EQ(s.t.dev.bells(), 1);
  EXPECT_TRUE(done);
  ASSERT_EQ(p.catalog.EntryCount(), kCatalogCapacity);
  EXPECT_EQ(p.catalog.At(kCatalogCapacity).DiskNumber, 5);
  EXPECT_EQ(p.catalog.At(kCatalogCapacity).VolumeLabel.str(), "0005");
  EXPECT_EQ(p.catalog.At(kCatalogCapacity - 1).Listing.str(), old.Listing.str());
  // The tag is cleared on the line that was added and kept on the two refused, so the tags show
  // what is still to be added.
  EXPECT_EQ(p.scanner.list.ScanTags[1], 'r');
  EXPECT_EQ(p.scanner.list.ScanTags[4], 's');
  EXPECT_EQ(p.scanner.list.ScanTags[6], 's');
  // A diskette added in part has used up its number, since an entry and the label already carry 5.
  EXPECT_EQ(p.catalog.NextDiskNumber, 6);
  EXPECT_FALSE(FindText(p, "CATALOGUE FULL").has_value());
}

// Nothing can be added: no adding box, no label, the same disk number, no change to save,
// and the tags stay for another try.
TEST(AddTaggedFiles, AFullCatalogueChangesNothingAtAll) {
  ScanSession s;
  Program& p = s.t.p;
  const fs::path image = s.MapImage("tree12.img");
  const std::vector<char> before = FileBytes(image);
  p.settings.AutoVolumeLabel = 'Y';
  CatalogEntry old;
  old.Listing = "OLD     .DAT       1  01/01/90  12:00p";
  for (int i = 1; i <= kCatalogCapacity; ++i) ASSERT_TRUE(AppendEntry(p.catalog, old));
  p.catalog.NextDiskNumber = 5;
  FillTenLines(p);
  for (int i : {2, 3, 9}) p.scanner.list.ScanTags[static_cast<std::size_t>(i)] = 's';
  s.t.dev.Then([&] {
    EXPECT_EQ(TextAt(p, 19, 20, 34), "    CATALOGUE FULL: 10000 FILES   ") << s.Dump();
    EXPECT_EQ(TextAt(p, 19, 21, 29), "    3 TAGGED FILES NOT ADDED ");
    EXPECT_FALSE(FindText(p, "ADDING FILES").has_value()) << s.Dump();
    EXPECT_FALSE(FindText(p, "UPDATING VOLUME LABEL").has_value());
  });
  s.t.dev.Key("Enter");
  bool done = false;
  ScanScreen screen = s.Screen();
  AddTaggedFiles(screen, done);
  EXPECT_TRUE(s.t.dev.ScriptDone());
  EXPECT_FALSE(done);
  EXPECT_FALSE(p.catalog.CatalogChanged);
  EXPECT_EQ(p.catalog.EntryCount(), kCatalogCapacity);
  EXPECT_EQ(p.catalog.NextDiskNumber, 5);
  // A label write would have left 0005 here; the byte comparison below also rules out any other
  // change to the image.
  EXPECT_EQ(Label(p), "CATALOGDISK");
  EXPECT_EQ(FileBytes(image), before);
  for (int i : {2, 3, 9}) EXPECT_EQ(p.scanner.list.ScanTags[static_cast<std::size_t>(i)], 's');
  EXPECT_FALSE(FindText(p, "CATALOGUE FULL").has_value());
}

// One rule for loading and adding: the number after n is n + 1, and 32767 has none, so it is
// given to one diskette only; a further diskette is refused until another number is set.
TEST(AddTaggedFiles, DiskNumber32767IsTheLastAndGoesToOneDiskette) {
  const struct {
    const char* what;
    std::int16_t highest_on_file;
    std::vector<int> added_as;  // disk number of each diskette added in turn, 0 refused
  } cases[] = {
      {"from 32766", 32766, {32767, 0, 0}},
      {"from 32765", 32765, {32766, 32767, 0}},
      {"loaded with 32767", 32767, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScanSession s;
    Program& p = s.t.p;
    s.MapImage("tree12.img");
    p.settings.AutoVolumeLabel = 'Y';
    // Builds a catalogue file of one 100-byte record whose first two bytes are the disk number,
    // low byte first: 32766 is 7FFEh, stored as FEh, 7Fh.
    std::string record(100, '\0');
    record[0] = static_cast<char>(c.highest_on_file & 0xFF);
    record[1] = static_cast<char>(c.highest_on_file >> 8);
    // The temporary stream is closed at the end of this statement, so the record is on disk before
    // LoadCatalog reads it.
    std::ofstream(s.t.dir / "VQMkx.dbs", std::ios::binary) << record;
    LoadCatalog(p.ui, p.catalog);
    // The sum is made in int, so 32767 + 1 is 32768 without overflow and is then held at 32767.
    EXPECT_EQ(p.catalog.NextDiskNumber, std::min(c.highest_on_file + 1, 32767));
    FillTenLines(p);
    // The loaded record counts as entry 1, so the first diskette added becomes entry 2.
    int entries = 1;
    for (const int disk : c.added_as) {
      p.scanner.list.ScanTags[1] = 's';
      const std::string label = Label(p);
      // The message check and its Enter are queued just for an expected refusal; after a
      // successful add they would stay unread and ScriptDone would fail.
      if (disk == 0) {
        s.t.dev.Then([&] {
          EXPECT_EQ(TextAt(p, 19, 20, 31), "    DISK NUMBER 32767 IS IN USE") << s.Dump();
          EXPECT_EQ(TextAt(p, 19, 21, 39), "    SET ANOTHER ON THE CONFIGURE SCREEN");
        });
        s.t.dev.Key("Enter");
      }
      // An earlier diskette of the same case may have set this already, so a refusal is compared
      // with the value before it and not with false.
      const bool changed = p.catalog.CatalogChanged;
      bool done = false;
      ScanScreen screen = s.Screen();
      AddTaggedFiles(screen, done);
      EXPECT_TRUE(s.t.dev.ScriptDone());
      EXPECT_EQ(done, disk != 0);
      if (disk != 0) {
        ++entries;
        EXPECT_EQ(p.catalog.At(entries).DiskNumber, disk);
        EXPECT_EQ(Label(p), std::to_string(disk));
      } else {
        EXPECT_EQ(p.catalog.CatalogChanged, changed);
        EXPECT_EQ(Label(p), label);
        EXPECT_EQ(p.scanner.list.ScanTags[1], 's');
      }
      EXPECT_EQ(p.catalog.EntryCount(), entries);
      // The next number reads 32767 both before that number is given out and after, so its value
      // alone does not tell whether another diskette can be added.
      EXPECT_EQ(p.catalog.NextDiskNumber, disk == 0 ? 32767 : std::min(disk + 1, 32767)) << disk;
    }
  }
}

}  // namespace
}  // namespace katalox::testing
