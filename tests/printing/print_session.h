#pragma once
// A program at its main screen with a catalogue in memory and the headless printer in the
// place of LPT1, for the printing tests; and the printed texts, built independently.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_ops.h"
#include "config/start_up_settings.h"
#include "frame/main_menu.h"
#include "frame/program.h"
#include "frame/screen_mode.h"
#include "platform/headless_printer.h"
#include "printing/print_menu.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr char kFf = '\f';

struct PrintSession {
  explicit PrintSession(TestOptions options = {})
      : t(options), lpt(platform::UseHeadlessPrinter(t.m)) {
    SetStartUpSettings(t.p.settings, t.p.catalog);
    t.p.settings.NormalCode = "27,64";
    t.p.settings.CondensedCode = "27,66,3";
    t.p.settings.SubscriptOnCode = "27,83,0";
    t.p.settings.SubscriptOffCode = "27,84";
    t.p.settings.Spacing772Code = "27,49";
    t.p.settings.Spacing18Code = "27,48";
    if (options.rows > 25) {
      t.p.frame.InCgaMode = true;
      t.p.frame.AdapterType = DetectAdapter(t.p.m());
      SetScreenMode(t.p.ui, t.p.frame);
    }
    DrawMainScreen(t.p);
  }

  // Appends an entry named NAME.EXT of disk, 1024 bytes, 01/05/92 1:07p.
  CatalogEntry& Add(std::int16_t disk, std::string_view name, std::string_view ext = "TXT",
                    std::string_view comment = "") {
    CatalogEntry e;
    e.DiskNumber = disk;
    std::string listing(name);
    listing.resize(8, ' ');
    std::string x(ext);
    x.resize(3, ' ');
    listing += "." + x + "    1024  01/05/92   1:07p";
    e.Listing = listing;
    e.Comment = comment;
    e.VolumeLabel = "SAMPLE";
    EXPECT_TRUE(AppendEntry(t.p.catalog, e));
    return t.p.catalog.At(t.p.catalog.EntryCount());
  }
  // Entries 1 .. n: disk i, name "Fi", comment "Ci".
  void AddNumbered(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string s = std::to_string(i);
      Add(static_cast<std::int16_t>(i), "F" + s, "TXT", "C" + s);
    }
  }
  void Tag(int index) {
    t.p.catalog.At(index).SetTagMark('#');
    ++t.p.catalog.TaggedCount;
  }

  // Scripts keys by name, or texts typed where they are no key's name.
  void Keys(std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys) Script(k);
  }
  // The print menu with the keys scripted and these, then Escape to leave it.
  void RunMenu(std::initializer_list<std::string_view> keys = {}) {
    Keys(keys);
    t.dev.Key("Esc");
    PrintMenu(t.p.ui, t.p.catalog, t.p.settings);
    EXPECT_TRUE(t.dev.ScriptDone()) << ScreenDump(t.p);
  }
  // A key by name, or a text typed when it is no key's name.
  void Script(std::string_view key) {
    try {
      t.dev.Key(key);
    } catch (const std::invalid_argument&) {
      t.dev.Type(key);
    }
  }

  TestProgram t;
  platform::HeadlessPrinter& lpt;
};

// The cell of entry i of AddNumbered: disk, name and extension, size, date.
inline std::string Cell(int i, int width = 30) {
  std::string disk = std::to_string(i);
  while (disk.size() < 4) disk = "0" + disk;
  std::string name = "F" + std::to_string(i);
  name.resize(8, ' ');
  return (disk + " " + name + ".TXT    1024  01/05/92").substr(0, 5 + width);
}

inline std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + std::string(kCrLf);
  return out;
}

// One page: its page line, the header, the headings and the entry lines, then a form feed.
inline std::string Page(const std::string& page_line, const std::string& header,
                        const std::string& headings, const std::vector<std::string>& lines) {
  return Lines({page_line, "", header, "", headings, ""}) + Lines(lines) + kFf;
}

inline const std::string kNormal = "\x1b@";
inline const std::string kCondensed =
    "\x1b"
    "B\x03";
inline const std::string kOneColumnHeadings = "DISK FILENAME.EXT    SIZE      DATE  COMMENTS   ";

}  // namespace katalox::testing
