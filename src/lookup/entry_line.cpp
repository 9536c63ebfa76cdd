#include "lookup/entry_line.h"

#include <cstring>

#include "catalog/catalog_entry.h"
#include "catalog/listing_fields.h"
#include "catalog/text_padding.h"
#include "platform/cp437.h"

namespace katalox::lookup {
namespace {

constexpr std::size_t kLabelColumns = 15;

}  // namespace

void AppendEntryLine(std::string& out, const CatalogEntry& entry) {
  // The line in CP437, in fixed columns, before it becomes UTF-8.
  char line[6 + 1 + kListingTextCells + 2 + kLabelColumns + 2 + 40];
  std::size_t size = 0;
  const auto put = [&](std::string_view text, std::size_t width) {
    std::memcpy(line + size, text.data(), text.size());
    size += text.size();
    for (std::size_t n = text.size(); n < width; ++n) line[size++] = ' ';
  };
  put(DiskNumberText(entry.DiskNumber), 0);
  put(" ", 0);
  put(entry.ListingText(), kListingTextCells);
  put("  ", 0);
  put(entry.VolumeLabel.view(), kLabelColumns);
  put("  ", 0);
  put(entry.Comment.view(), 0);
  for (const char c : TrimEnd({line, size}))
    platform::AppendUtf8(out, platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  out += '\n';
}

}  // namespace katalox::lookup
