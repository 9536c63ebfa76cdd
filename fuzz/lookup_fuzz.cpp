// Feeds arbitrary bytes to what the lookup commands make of a catalogue file: the first
// byte gives the length of a text to find (from the bytes after it), the rest is the file.
// Every line and row, those of --duplicates too, must be UTF-8 without a control byte other
// than the CSV's CR LF.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/catalog_records.h"
#include "lookup/csv_export.h"
#include "lookup/duplicates.h"
#include "lookup/entry_line.h"
#include "lookup/text_match.h"
#include "platform/cp437.h"

using namespace katalox;

namespace {

// The text must end in its line end, and before it come back from UTF-8 unchanged in length.
void Check(std::string_view text, std::string_view line_end) {
  if (!text.ends_with(line_end)) std::abort();
  text.remove_suffix(line_end.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) std::abort();
  }
  if (!platform::Utf8ToCp437(text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t text_size = std::min<std::size_t>(data[0] % 16, size - 1);
  const std::string text(reinterpret_cast<const char*>(data + 1), text_size);
  const std::span<const std::uint8_t> file(data + 1 + text_size, size - 1 - text_size);

  std::vector<std::string> texts;
  if (const auto cp437 = platform::Utf8ToCp437(text)) texts.push_back(lookup::FoldCase(*cp437));
  lookup::EntryMatcher matcher(texts);
  const std::size_t columns = lookup::DiskColumns(file);
  ForEachRecord(file, [&](const CatalogEntry& entry) {
    matcher.Matches(entry);
    std::string line;
    lookup::AppendEntryLine(line, entry, columns);
    Check(line, "\n");
    Check(lookup::CsvRow(entry), "\r\n");
  });
  std::vector<CatalogEntry> entries;
  ForEachRecord(file, [&](const CatalogEntry& entry) { entries.push_back(entry); });
  for (const auto& group : lookup::DuplicateGroups(entries)) {
    if (group.size() < 2) std::abort();
    Check(lookup::DuplicateHeading(*group.front()), "");
    for (const CatalogEntry* entry : group) Check(lookup::DuplicateLine(*entry, columns), "");
  }
  Catalog catalog;
  CatalogFromBytes(file, catalog);
  return 0;
}
