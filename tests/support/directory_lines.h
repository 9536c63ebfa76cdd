#pragma once
// The scan's DirectoryLine of one file as a text, for the tests and benchmarks that build
// lines and listings from directory search results.

#include <string>

#include "catalog/directory_line.h"

namespace katalox::testing {

inline std::string DirectoryLineText(const DirectoryEntryInfo& file) {
  ShortString<kDirectoryLineLength> line;
  MakeDirectoryLine(file, line);
  return line.str();
}

}  // namespace katalox::testing
