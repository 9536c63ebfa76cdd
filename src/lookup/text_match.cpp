#include "lookup/text_match.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "catalog/listing_fields.h"
#include "common/ascii_case.h"

namespace katalox::lookup {
namespace {

constexpr std::array<std::uint8_t, 256> kFolded = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = ToUpperAscii(static_cast<std::uint8_t>(c));
  // The lower-case letters of CP437 whose capital it also holds.
  constexpr std::pair<std::uint8_t, std::uint8_t> kPairs[] = {
      {0x81, 0x9A},  // ü Ü
      {0x82, 0x90},  // é É
      {0x84, 0x8E},  // ä Ä
      {0x86, 0x8F},  // å Å
      {0x87, 0x80},  // ç Ç
      {0x91, 0x92},  // æ Æ
      {0x94, 0x99},  // ö Ö
      {0xA4, 0xA5},  // ñ Ñ
  };
  for (const auto& [lower, upper] : kPairs) table[lower] = upper;
  return table;
}();

}  // namespace

std::string FoldCase(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = static_cast<char>(kFolded[static_cast<std::uint8_t>(c)]);
  return out;
}

EntryMatcher::EntryMatcher(std::vector<std::string> folded_texts)
    : texts_(std::move(folded_texts)) {}

namespace {

// Where each field lies in EntryMatcher's fields_, each slot a zero byte longer than the field.
constexpr std::size_t kLabelSlot = kListingTextCells + 1;
constexpr std::size_t kCommentSlot = kLabelSlot + 15 + 1;

// Folds all of buffer: a-z in a loop of a fixed count, which the compiler runs on many bytes
// at once; the few other bytes that fold, by the table, only where there are any.
template <std::size_t N>
void FoldAll(std::array<char, N>& buffer) {
  unsigned high = 0;
  for (char& b : buffer) {
    const auto c = static_cast<std::uint8_t>(b);
    high |= c;
    b = static_cast<char>(c - (static_cast<std::uint8_t>(c - 'a') < 26 ? 'a' - 'A' : 0));
  }
  if ((high & 0x80) != 0) {
    for (char& b : buffer) b = static_cast<char>(kFolded[static_cast<std::uint8_t>(b)]);
  }
}

template <std::size_t N>
void Put(std::array<char, N>& buffer, std::size_t at, std::string_view text) {
  if (!text.empty()) std::memcpy(buffer.data() + at, text.data(), text.size());
}

}  // namespace

bool EntryMatcher::Matches(const CatalogEntry& entry) {
  // Listing, volume label and comment, folded, each followed by zero bytes, which no text
  // holds: one search finds a text in any of them and never across two.
  const std::string_view listing = entry.ListingText();
  fields_.fill(0);
  Put(fields_, 0, listing);
  Put(fields_, kLabelSlot, entry.VolumeLabel.view());
  Put(fields_, kCommentSlot, entry.Comment.view());
  FoldAll(fields_);
  const std::string_view fields(fields_.data(), fields_.size());
  // The name and the extension are parts of the listing: only a text with the point between
  // them can be in "NAME.EXT" and not in the listing, so the name is put together only for
  // such a text.
  std::string_view name;
  bool have_name = false;
  for (const std::string& text : texts_) {
    if (fields.find(text) != std::string_view::npos) continue;
    if (text.find('.') == std::string::npos) return false;
    if (!have_name) {
      const ListingFields parts = SplitListing(listing);
      name_.fill(0);
      Put(name_, 0, parts.name);
      if (!parts.extension.empty()) {
        name_[parts.name.size()] = '.';
        Put(name_, parts.name.size() + 1, parts.extension);
      }
      FoldAll(name_);
      name = std::string_view(name_.data(), name_.size());
      have_name = true;
    }
    if (name.find(text) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace katalox::lookup
