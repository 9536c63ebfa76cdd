#include "lookup/lookup_run.h"

#include <cstdint>
#include <span>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/catalog_records.h"
#include "catalog/sorting.h"
#include "lookup/csv_export.h"
#include "lookup/duplicates.h"
#include "lookup/entry_line.h"
#include "lookup/text_match.h"
#include "platform/cp437.h"
#include "platform/mapped_file.h"

namespace katalox::lookup {
namespace {

// A whole catalogue is read; a larger file is judged by its size alone.
constexpr std::size_t kLargestCatalogue = std::size_t{kCatalogCapacity} * kEntrySize;

// A file that the program would shorten (a partial record at its end) or refuse (more
// records than a catalogue holds) is damaged here: a lookup must not quietly answer from
// less than the file holds.  Empty when the file is a whole catalogue.
std::string Damage(const std::string& name, std::uint64_t size) {
  if (size % kEntrySize != 0) {
    return name + " is damaged: its " + std::to_string(size) + " bytes end in a partial record (" +
           std::to_string(size % kEntrySize) + " of " + std::to_string(kEntrySize) + " bytes)";
  }
  if (size > kLargestCatalogue) {
    return name + " is damaged: it holds " + std::to_string(size / kEntrySize) +
           " records, more than the " + std::to_string(kCatalogCapacity) + " a catalogue can hold";
  }
  return {};
}

int Find(std::span<const std::uint8_t> bytes, const std::vector<std::string>& texts,
         std::string& out) {
  std::vector<std::string> folded;
  for (const std::string& text : texts) {
    const auto cp437 = platform::Utf8ToCp437(text);
    // A text that no catalogue can hold is found nowhere.
    if (!cp437) return kLookupNothingFound;
    folded.push_back(FoldCase(*cp437));
  }
  EntryMatcher matcher(std::move(folded));
  const std::size_t columns = DiskColumns(bytes);
  bool found = false;
  ForEachRecord(bytes, [&](const CatalogEntry& entry) {
    if (!matcher.Matches(entry)) return;
    AppendEntryLine(out, entry, columns);
    found = true;
  });
  return found ? kLookupFound : kLookupNothingFound;
}

void List(std::span<const std::uint8_t> bytes, ListOrder order, std::string& out) {
  out.reserve(RecordCount(bytes) * 120);
  const std::size_t columns = DiskColumns(bytes);
  if (order == ListOrder::Catalogue) {
    ForEachRecord(bytes, [&](const CatalogEntry& entry) { AppendEntryLine(out, entry, columns); });
    return;
  }
  // Sorted as the Sort command sorts, in a catalogue of its own: the file keeps its order.
  Catalog catalog;
  CatalogFromBytes(bytes, catalog);
  SortWholeCatalog(catalog, order == ListOrder::ByDisk ? 'D' : 'F');
  for (int i = 1; i <= catalog.EntryCount(); ++i) AppendEntryLine(out, catalog.At(i), columns);
}

// The blocks of the files kept on more than one disk, a blank line between them; or their
// entries as CSV rows, one group after another.
int Duplicates(std::span<const std::uint8_t> bytes, bool csv, std::string& out) {
  std::vector<CatalogEntry> entries;
  entries.reserve(RecordCount(bytes));
  ForEachRecord(bytes, [&entries](const CatalogEntry& entry) { entries.push_back(entry); });
  const auto groups = DuplicateGroups(entries);
  const std::size_t columns = DiskColumns(bytes);
  if (csv) out += kCsvHeader;
  for (const auto& group : groups) {
    if (csv) {
      for (const CatalogEntry* entry : group) out += CsvRow(*entry);
      continue;
    }
    if (&group != &groups.front()) out += '\n';
    out += DuplicateHeading(*group.front());
    out += '\n';
    for (const CatalogEntry* entry : group) {
      out += DuplicateLine(*entry, columns);
      out += '\n';
    }
  }
  return groups.empty() ? kLookupNothingFound : kLookupFound;
}

}  // namespace

int RunLookup(const LookupRequest& request, const CataloguePlace& place, std::string& out,
              std::string& err) {
  const platform::MappedFile file =
      place.named ? platform::MappedFile::OpenPath(place.Path(), kLargestCatalogue)
                  : platform::MappedFile::Open(place.dir, place.name, kLargestCatalogue);
  // As grep on a missing file: the wrong directory is no empty catalogue.
  if (file.missing()) {
    err = "no catalogue " + place.name + " in " + place.dir.string();
    return kLookupError;
  }
  if (!file.problem().empty()) {
    err = "cannot read " + file.path().string() + ": " + file.problem();
    return kLookupError;
  }
  err = Damage(place.name, file.file_size());
  if (!err.empty()) return kLookupError;
  switch (request.kind) {
    case LookupKind::Find:
      return Find(file.bytes(), request.texts, out);
    case LookupKind::List:
      List(file.bytes(), request.order, out);
      return kLookupFound;
    case LookupKind::Csv:
      out += kCsvHeader;
      out.reserve(RecordCount(file.bytes()) * 100);
      ForEachRecord(file.bytes(), [&out](const CatalogEntry& entry) { out += CsvRow(entry); });
      return kLookupFound;
    case LookupKind::Duplicates:
      return Duplicates(file.bytes(), request.csv, out);
  }
  return kLookupError;
}

}  // namespace katalox::lookup
