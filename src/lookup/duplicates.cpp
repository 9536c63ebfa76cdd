#include "lookup/duplicates.h"

#include <algorithm>
#include <numeric>

#include "catalog/listing_fields.h"
#include "lookup/entry_line.h"
#include "lookup/text_match.h"
#include "platform/cp437.h"

namespace katalox::lookup {
namespace {

constexpr std::size_t kNameColumns = 8;
constexpr std::size_t kExtensionColumns = 3;
constexpr std::size_t kSizeColumns = 7;
constexpr std::size_t kLabelColumns = 15;

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What makes two entries one file, ordered as the groups are listed: the folded name and
// extension, then the size; a size of digits by its value (its digits without leading
// zeros, the shorter first), before any size that is not a number.
std::string FileKey(const CatalogEntry& entry) {
  const ListingFields fields = SplitListing(entry.ListingText());
  if (fields.name.empty() && fields.extension.empty()) return {};
  std::string key = FoldCase(fields.name);
  key += '\0';
  key += FoldCase(fields.extension);
  key += '\0';
  std::string_view size = fields.size;
  if (AllDigits(size)) {
    size.remove_prefix(std::min(size.find_first_not_of('0'), size.size() - 1));
    // The number of digits first, as one byte: a listing holds fewer than 40.
    key += static_cast<char>(size.size());
  } else {
    key += '\x7f';
  }
  key += size;
  return key;
}

void PadTo(std::string& text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
}

// CP437 text in UTF-8, each byte as the glyph the screen shows, the blanks at its end gone.
std::string Shown(std::string_view cp437) {
  std::string out;
  for (const char c : TrimEnd(cp437))
    platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace

std::vector<std::vector<const CatalogEntry*>> DuplicateGroups(
    const std::vector<CatalogEntry>& entries) {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const CatalogEntry& entry : entries) keys.push_back(FileKey(entry));
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    return entries[a].DiskNumber < entries[b].DiskNumber;
  });
  std::vector<std::vector<const CatalogEntry*>> groups;
  for (std::size_t begin = 0; begin < order.size();) {
    std::size_t end = begin + 1;
    while (end < order.size() && keys[order[end]] == keys[order[begin]]) ++end;
    // In disk order, two disks show as a different first and last.
    const bool kept = !keys[order[begin]].empty() &&
                      entries[order[begin]].DiskNumber != entries[order[end - 1]].DiskNumber;
    if (kept) {
      std::vector<const CatalogEntry*>& group = groups.emplace_back();
      for (std::size_t i = begin; i < end; ++i) group.push_back(&entries[order[i]]);
    }
    begin = end;
  }
  return groups;
}

std::string DuplicateHeading(const CatalogEntry& entry) {
  const ListingFields fields = SplitListing(entry.ListingText());
  std::string line(fields.name);
  PadTo(line, kNameColumns);
  line += '.';
  line += fields.extension;
  PadTo(line, kNameColumns + 1 + kExtensionColumns);
  line += ' ';
  if (fields.size.size() < kSizeColumns) line.append(kSizeColumns - fields.size.size(), ' ');
  line += fields.size;
  return Shown(line);
}

std::string DuplicateLine(const CatalogEntry& entry, std::size_t disk_columns) {
  std::string line = DiskText(entry.DiskNumber);
  PadTo(line, disk_columns);
  line += ' ';
  const std::size_t label_at = line.size();
  line += entry.VolumeLabel.view();
  PadTo(line, label_at + kLabelColumns);
  line += "  ";
  line += SplitListing(entry.ListingText()).date;
  return Shown(line);
}

}  // namespace katalox::lookup
