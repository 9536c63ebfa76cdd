#pragma once
// Shared set-up of the frame tests: catalogue files and a program brought to its main screen.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_entry.h"
#include "frame/main_menu.h"
#include "frame/program_run.h"
#include "support/catalogue_files.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox::testing {

inline CatalogEntry MakeEntry(std::int16_t disk, std::string_view name) {
  CatalogEntry e;
  e.DiskNumber = disk;
  std::string listing(name);
  listing.resize(8, ' ');
  listing +=
      ".TXT "
      "   1024"
      "  01/05/92"
      "   1:07p";  // 38 columns
  e.Listing = listing;
  e.Comment = std::string(40, ' ');
  e.VolumeLabel = "SAMPLE";
  e.SetTagMark(' ');
  return e;
}

inline void WriteCatalogue(const std::filesystem::path& dir,
                           const std::vector<CatalogEntry>& entries) {
  WriteCatalogueFile(dir / "VQMkx.dbs", entries);
}

// A key by name ("Enter", "F1") or, when it is one character, that character.
inline void ScriptKey(HeadlessDevice& dev, std::string_view key) {
  if (key.size() == 1) {
    dev.Type(key);
  } else {
    dev.Key(key);
  }
}

// Start-up as the main sequence runs it after the opening title, then the main screen.
inline void OpenMainScreen(TestProgram& t, const std::vector<std::string>& args = {}) {
  StartUp(t.p, args);
  t.p.frame.ExitRequested = false;
  DrawMainScreen(t.p);
}

// The cells of the current layout, to tell whether anything on the screen changed.
inline std::vector<std::uint8_t> ScreenCells(const TestProgram& t) {
  const auto& v = t.m.video;
  return {v.bytes, v.bytes + v.rows * 160};
}

}  // namespace katalox::testing
