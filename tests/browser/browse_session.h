#pragma once
// A program with the start-up settings and a catalogue in memory, and the browse list's rows
// read back from the screen.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "browser/browse_catalog.h"
#include "catalog/catalog_ops.h"
#include "config/start_up_settings.h"
#include "frame/program.h"
#include "frame/screen_mode.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {

// The listing of a typed-in or scanned file: name, extension, size, date and time columns.
inline std::string Listing(std::string_view name, std::string_view ext = "TXT",
                           std::string_view size = "1024", std::string_view date = "01/05/92",
                           std::string_view time = " 1:07p") {
  return PadRight(name, 8) + "." + PadRight(ext, 3) + " " + PadLeft(size, 7) + "  " +
         std::string(date) + "  " + std::string(time);
}

inline CatalogEntry Entry(std::int16_t disk, std::string_view listing,
                          std::string_view comment = "", std::string_view label = "LABEL") {
  CatalogEntry e;
  e.DiskNumber = disk;
  e.Listing = listing;
  e.Comment = comment;
  e.VolumeLabel = label;
  return e;
}

// Whether the screen shows text (UTF-8) from (col, row).
inline ::testing::AssertionResult ShowsAt(const Program& p, int col, int row,
                                          std::string_view text) {
  int glyphs = 0;
  for (unsigned char c : text) glyphs += (c & 0xC0) != 0x80 ? 1 : 0;
  const std::string shown = TextAt(p, col, row, glyphs);
  if (shown == text) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << col << ", " << row << ") shows \"" << shown << "\", not \"" << text << "\"";
}

// Each step a key by name ("Enter", "Ctrl+A", "Backspace") or else text typed key by key.
inline void Script(HeadlessDevice& dev, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    bool named = step.size() > 1;
    if (named) {
      try {
        platform::KeyCodes(step);
      } catch (const std::invalid_argument&) {
        named = false;
      }
    }
    if (named) {
      dev.Key(step);
    } else {
      dev.Type(step);
    }
  }
}

struct BrowseSession {
  explicit BrowseSession(TestOptions options = {}) : t(options) {
    SetStartUpSettings(t.p.settings, t.p.catalog);
    if (options.rows > 25) {
      t.p.frame.AdapterType = DetectAdapter(t.p.m());
      SetScreenMode(t.p.ui, t.p.frame);
    }
  }

  // Entries 1 .. n, entry i on disk i and named F<i>, so each row tells its index.
  BrowseSession& Fill(int n) {
    for (int i = 1; i <= n; ++i)
      Add(Entry(static_cast<std::int16_t>(i), Listing("F" + std::to_string(i))));
    return *this;
  }
  void Add(const CatalogEntry& e) {
    ASSERT_TRUE(AppendEntry(t.p.catalog, e));
    t.p.catalog.NextDiskNumber = static_cast<std::int16_t>(e.DiskNumber + 1);
  }

  int R() const { return t.p.ui.layout.BoxShift; }
  int E() const { return t.p.ui.layout.ListExtraRows; }
  int Rows() const { return E() + 10; }
  // Screen row of list row r (from 1).
  int ListRow(int r) const { return R() + 4 + r; }
  // Screen row of key help line k of the list.
  int HelpRow(int k) const { return R() + E() + 17 + k; }
  // The entry shown on list row r, by its disk number; 0 for a blank row.
  int IndexOnRow(int r) const { return std::atoi(TextAt(t.p, 12, ListRow(r), 4).c_str()); }
  std::vector<int> Shown() const {
    std::vector<int> v;
    for (int r = 1; r <= Rows(); ++r) v.push_back(IndexOnRow(r));
    return v;
  }
  // The list row drawn in a cursor colour.
  std::optional<int> CursorRow() const {
    const ColorScheme& c = t.p.settings.Colors;
    for (int r = 1; r <= Rows(); ++r) {
      const std::uint8_t a = AttrAt(t.p, 12, ListRow(r));
      if (a == c.EditHighlighted || a == c.EditHighlightTagged) return r;
    }
    return std::nullopt;
  }
  std::string CountLine() const { return TextAt(t.p, 12, ListRow(Rows() + 1), 59); }
  std::string Dump() const { return ScreenDump(t.p, true); }

  TestProgram t;
  // The browse that Browse runs, its state read by the tests while it runs.
  BrowseScreen b{t.p.ui, t.p.catalog, t.p.settings, t.p.search, {}};

  // BrowseCatalog on b.
  void Browse(std::int16_t mode) { RunBrowse(b, mode); }
};

// Indices first .. last, then blank rows up to rows.
inline std::vector<int> Page(int first, int last, int rows = 10) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  v.resize(static_cast<std::size_t>(rows), 0);
  return v;
}

}  // namespace katalox::testing
