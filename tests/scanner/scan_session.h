#pragma once
// A program with the start-up settings and drive A: mapped to a copy of a FAT fixture image
// or to a host directory of generated files, for the scan screen tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/start_up_settings.h"
#include "frame/program.h"
#include "scanner/scan_screen.h"
#include "support/screen.h"
#include "support/test_program.h"

namespace katalox::testing {

namespace fs = std::filesystem;

inline const fs::path kFatFixtures = fs::path(KX_SOURCE_DIR) / "tests/fixtures/fat";

struct ScanSession {
  explicit ScanSession(TestOptions options = {}) : t(options) {
    SetStartUpSettings(t.p.settings, t.p.catalog);
    t.p.settings.IncludeSubdirs = 'Y';
  }

  // Maps letter to a private copy of a fixture image and returns the copy.
  fs::path MapImage(const std::string& image, char letter = 'A') {
    const fs::path copy = t.dir / ("drive_" + std::string(1, letter) + "_" + image);
    fs::copy_file(kFatFixtures / image, copy, fs::copy_options::overwrite_existing);
    Map(letter, copy);
    return copy;
  }
  // Maps letter to a directory holding files F1.DAT .. F<count>.DAT.
  fs::path MapFiles(int count, char letter = 'A') {
    const fs::path dir = t.dir / ("files_" + std::string(1, letter));
    fs::create_directories(dir);
    for (int i = 1; i <= count; ++i) std::ofstream(dir / ("F" + std::to_string(i) + ".DAT")) << i;
    Map(letter, dir);
    return dir;
  }
  void Map(char letter, const fs::path& place) {
    t.m.config.drives[static_cast<std::size_t>(letter - 'A')] = place.string();
  }

  // What the scan screen's parts work on, for running one of them alone.
  ScanScreen Screen() { return {t.p.ui, t.p.scanner, t.p.catalog, t.p.settings}; }

  // The list index shown on a row of the file list (from 1), or 0 for a blank row.
  int IndexOnRow(int list_row) const {
    const std::string text = TextAt(t.p, 19, ListTop() + list_row - 1, 4);
    return std::atoi(text.c_str());
  }
  // Screen row of the file list's first line.
  int ListTop() const { return 6 + t.p.ui.layout.BoxShift; }
  int ListRows() const { return 11 + t.p.ui.layout.ListExtraRows; }
  // The indices on the list's rows, top to bottom, 0 for blank rows.
  std::vector<int> ShownIndices() const {
    std::vector<int> shown;
    for (int r = 1; r <= ListRows(); ++r) shown.push_back(IndexOnRow(r));
    return shown;
  }
  // The list row (from 1) whose first cell has the cursor's attribute.
  std::optional<int> CursorRow() const {
    const auto& c = t.p.settings.Colors;
    for (int r = 1; r <= ListRows(); ++r) {
      const std::uint8_t a = AttrAt(t.p, 19, ListTop() + r - 1);
      if (a == c.FilesHighlight || a == c.FilesTagged) return r;
    }
    return std::nullopt;
  }
  std::string Dump() const { return ScreenDump(t.p, true); }

  TestProgram t;
};

// Indices first .. last.
inline std::vector<int> Lines(int first, int last, int rows = 11) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  v.resize(static_cast<std::size_t>(rows), 0);
  return v;
}

}  // namespace katalox::testing
