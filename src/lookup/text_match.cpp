#include "lookup/text_match.h"

#include <array>
#include <cstdint>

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

// Folds text into the start of out (which is large enough); returns the part written.
template <std::size_t N>
std::string_view FoldInto(std::string_view text, std::array<char, N>& out, std::size_t at = 0) {
  for (std::size_t i = 0; i < text.size(); ++i)
    out[at + i] = static_cast<char>(kFolded[static_cast<std::uint8_t>(text[i])]);
  return {out.data(), at + text.size()};
}

}  // namespace

bool EntryMatcher::Matches(const CatalogEntry& entry) {
  const std::string_view listing = entry.ListingText();
  const ListingFields parts = SplitListing(listing);
  std::string_view name = FoldInto(parts.name, name_);
  if (!parts.extension.empty()) {
    name_[name.size()] = '.';
    name = FoldInto(parts.extension, name_, name.size() + 1);
  }
  const std::array<std::string_view, 4> fields = {name, FoldInto(listing, listing_),
                                                  FoldInto(entry.VolumeLabel.view(), label_),
                                                  FoldInto(entry.Comment.view(), comment_)};
  for (const std::string& text : texts_) {
    bool found = false;
    for (const std::string_view field : fields) {
      if (field.find(text) != std::string_view::npos) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace katalox::lookup
