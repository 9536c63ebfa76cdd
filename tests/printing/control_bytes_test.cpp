// Control bytes in the catalogue's text reach the printer as a stand-in, never as commands:
// only the printer set-up's codes and the report's own line ends and form feeds go out as
// codes.  (ESC is \033, 0Fh \017 and 7Fh \177 in the texts below.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/load_and_save.h"
#include "printing/print_session.h"
#include "printing/printable_text.h"
#include "support/catalogue_files.h"

namespace katalox::testing {
namespace {

using namespace std::string_literals;

TEST(PrintableText, ControlBytesAndDelBecomeTheStandIn) {
  struct Case {
    std::string text;
    std::string printed;
  };
  const Case cases[] = {
      {"", ""},
      {"PAGE\fBREAK", "PAGE?BREAK"},
      {"\033@\033E", "?@?E"},
      {"\017SMALL", "?SMALL"},
      {"\0\001\037\177"s, "????"},
      {"\r\n\t\b", "????"},
      {" ~\200\376\377", " ~\200\376\377"},  // the printable neighbours stay as they are
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.printed) << c.printed;
}

// Disk 7's three files, with control bytes in each name, comment and volume label, in a
// catalogue file as the program finds it; all of them tagged.
void LoadHostileCatalogue(PrintSession& s) {
  const auto entry = [](std::string name, std::string comment) {
    CatalogEntry e;
    e.DiskNumber = 7;
    e.Listing = name + ".TXT    1024  01/05/92   1:07p";
    e.Comment = comment;
    e.VolumeLabel = "VOL\033@\f\017\177";
    return e;
  };
  WriteCatalogueFile(s.t.dir / "VQMkx.dbs",
                     {entry("A\033E     ", "PAGE\fBREAK"), entry("B\017SMALL ", "\033E\177"),
                      entry("C\0      "s, "ZERO\0ZERO"s)});
  LoadCatalog(s.t.p.ui, s.t.p.catalog);
  ASSERT_EQ(s.t.p.catalog.EntryCount(), 3);
  for (int i = 1; i <= 3; ++i) s.Tag(i);
}

const std::string kSevenColumnHeadings =
    "DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT  "
    "DISK FILENAME.EXT  DISK FILENAME.EXT  DISK FILENAME.EXT";
const std::string kLabelOn = "\033S\0\0331"s;  // subscript, 7/72 inch
const std::string kLabelOff = "\0330\033T";    // 1/8 inch, subscript off

TEST(ControlBytes, ReachThePrinterAsTheStandInInReportsAndLabels) {
  const std::vector<std::string> lines = {
      "0007 A?E     .TXT    1024  01/05/92  PAGE?BREAK",
      "0007 B?SMALL .TXT    1024  01/05/92  ?E?",
      "0007 C?      .TXT    1024  01/05/92  ZERO?ZERO",
  };
  struct Case {
    const char* what;
    // The headings are typed with 7Fh, as the PC's keyboard gives it for Ctrl+Backspace.
    std::vector<std::string_view> keys;
    std::string printed;
  };
  const Case cases[] = {
      {"one column",
       {"1", "Enter", "MY\177DISKS", "Enter"},
       kNormal + Page(" DISK DATA REPORT PAGE 1 of 1", "MY?DISKS", kOneColumnHeadings, lines) +
           kNormal},
      {"seven columns",
       {"7", "Enter", "\177", "Enter"},
       kNormal + kCondensed +
           Page(" DISK DATA REPORT PAGE 1 of 1", "?", kSevenColumnHeadings,
                {"0007 A?E     .TXT", "0007 B?SMALL .TXT", "0007 C?      .TXT"}) +
           kNormal},
      {"tagged entries",
       {"E", "Enter", "MY\177DISKS", "Enter"},
       kNormal + Page(" DISK DATA REPORT PAGE 1", "MY?DISKS", kOneColumnHeadings, lines) + kNormal},
      {"disk label",
       {"L", "7", "Enter", "Enter", "P", "Esc"},
       kLabelOn + "A?E     .TXT  B?SMALL .TXT\r\nC?      .TXT  \r\n" + kLabelOff +
           "\r\n\r\n\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) {
    PrintSession s;
    s.t.p.settings.LabelGap = 5;
    LoadHostileCatalogue(s);
    for (std::string_view key : c.keys) s.Script(key);
    s.RunMenu();
    EXPECT_EQ(s.lpt.bytes(), c.printed) << c.what;
  }
}

}  // namespace
}  // namespace katalox::testing
