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

// A file that the program would shorten (a partial record at its end) or refuse (more
// records than a catalogue may hold) is not read here: a lookup must not quietly answer from
// less than the file holds.  Empty when the file is a whole catalogue within the limit.
std::string Damage(const std::string& name, std::uint64_t size, const CatalogueLimit& limit) {
  if (size % kEntrySize != 0) {
    return name + " is damaged: its " + std::to_string(size) + " bytes end in a partial record (" +
           std::to_string(size % kEntrySize) + " of " + std::to_string(kEntrySize) + " bytes)";
  }
  const std::uint64_t records = size / kEntrySize;
  const std::string most = std::to_string(kLargestCatalogCapacity);
  if (records > static_cast<std::uint64_t>(kLargestCatalogCapacity)) {
    return name + " is damaged: it holds " + std::to_string(records) + " records, more than the " +
           most + " a catalogue can hold";
  }
  if (records > static_cast<std::uint64_t>(limit.entries)) {
    const std::string held = name + " holds " + std::to_string(records) + " entries, more than ";
    if (limit.set_in.empty()) {
      return held + "the " + std::to_string(limit.entries) + " katalox reads without the setting" +
             " ENTRIES; a line ENTRIES = " + std::to_string(records) +
             " in devices.cfg raises the limit (up to " + most + ")";
    }
    return held + "the " + std::to_string(limit.entries) + " that ENTRIES allows in " +
           limit.set_in.string() + " (up to " + most + ")";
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

void List(std::span<const std::uint8_t> bytes, ListOrder order, int capacity, std::string& out) {
  out.reserve(RecordCount(bytes) * 120);
  const std::size_t columns = DiskColumns(bytes);
  if (order == ListOrder::Catalogue) {
    ForEachRecord(bytes, [&](const CatalogEntry& entry) { AppendEntryLine(out, entry, columns); });
    return;
  }
  // Sorted as the Sort command sorts, in a catalogue of its own: the file keeps its order.
  Catalog catalog;
  catalog.Capacity = capacity;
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

int RunLookup(const LookupRequest& request, const CataloguePlace& place,
              const CatalogueLimit& limit, std::string& out, std::string& err) {
  // A whole catalogue is read; a larger file is judged by its size alone.
  const std::size_t largest = static_cast<std::size_t>(limit.entries) * kEntrySize;
  const platform::MappedFile file =
      place.named ? platform::MappedFile::OpenPath(place.Path(), largest)
                  : platform::MappedFile::Open(place.dir, place.name, largest);
  // As grep on a missing file: the wrong directory is no empty catalogue.
  if (file.missing()) {
    err = "no catalogue " + place.name + " in " + place.dir.string();
    return kLookupError;
  }
  if (!file.problem().empty()) {
    err = "cannot read " + file.path().string() + ": " + file.problem();
    return kLookupError;
  }
  err = Damage(place.name, file.file_size(), limit);
  if (!err.empty()) return kLookupError;
  switch (request.kind) {
    case LookupKind::Find:
      return Find(file.bytes(), request.texts, out);
    case LookupKind::List:
      List(file.bytes(), request.order, limit.entries, out);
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
