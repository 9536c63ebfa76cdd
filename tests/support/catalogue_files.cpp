/*
 * Converts between a catalogue file and a vector of entries, one fixed-size record of kEntrySize
 * bytes after another, with no header or separator. Reading and writing go through the same entry
 * conversions, in vector order.
 */
#include "support/catalogue_files.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

namespace katalox::testing {

// A file that cannot be opened reads as no bytes and so gives an empty vector, just as an empty
// file does.
std::vector<CatalogEntry> ReadCatalogueFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<CatalogEntry> entries;
  // The bound needs a full record ahead: 2 * kEntrySize + 10 bytes give two entries.
  for (std::size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
    std::uint8_t record[kEntrySize];
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kEntrySize, record);
    entries.push_back(EntryFromBytes(std::span<const std::uint8_t, kEntrySize>(record)));
  }
  return entries;
}

void WriteCatalogueFile(const std::filesystem::path& file,
                        const std::vector<CatalogEntry>& entries) {
  std::ofstream out(file, std::ios::binary);
  for (const CatalogEntry& e : entries) {
    std::uint8_t record[kEntrySize];
    EntryToBytes(e, std::span<std::uint8_t, kEntrySize>(record));
    out.write(reinterpret_cast<const char*>(record), kEntrySize);
  }
}

}  // namespace katalox::testing
