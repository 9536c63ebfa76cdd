#include "platform/drives/fat_names.h"

#include <algorithm>
#include <cstring>

#include "common/ascii_case.h"
#include "platform/dos_services.h"

namespace katalox::platform {
namespace {

// Fills one part (name or extension) of an 11-byte pattern.
void FillPart(std::string_view text, std::uint8_t* out, std::size_t width) {
  std::size_t i = 0;
  for (char ch : text) {
    if (i == width) break;
    if (ch == '*') {
      for (; i < width; ++i) out[i] = '?';
      break;
    }
    out[i++] = ToUpperAscii(static_cast<std::uint8_t>(ch));
  }
}

}  // namespace

Name11 PatternToName11(std::string_view pattern) {
  Name11 out;
  out.fill(' ');
  // "." and ".." name the directory's own entries, whose names hold the dots.
  if (pattern == "." || pattern == "..") {
    for (std::size_t i = 0; i < pattern.size(); ++i) out[i] = '.';
    return out;
  }
  const std::size_t dot = pattern.find('.');
  FillPart(pattern.substr(0, dot), out.data(), 8);
  if (dot != std::string_view::npos) FillPart(pattern.substr(dot + 1), out.data() + 8, 3);
  return out;
}

bool MatchesEveryName(const Name11& pattern) {
  return std::all_of(pattern.begin(), pattern.end(), [](std::uint8_t c) { return c == '?'; });
}

bool MatchName11(const Name11& pattern, const std::uint8_t* name) {
  for (std::size_t i = 0; i < 11; ++i) {
    std::uint8_t c = name[i];
    if (i == 0 && c == 0x05) c = 0xE5;
    if (pattern[i] != '?' && pattern[i] != ToUpperAscii(c)) return false;
  }
  return true;
}

void FormatName11(const std::uint8_t* name, bool label, std::string& out) {
  std::size_t base_len = 8;
  while (base_len > 0 && name[base_len - 1] == ' ') --base_len;
  std::size_t ext_len = 3;
  while (ext_len > 0 && name[8 + ext_len - 1] == ' ') --ext_len;
  // A label keeps its inner spaces: its 11 characters come back whole without the dot.
  if (label && ext_len > 0) base_len = 8;
  // Laid out whole and then cut: every entry of every search comes through here.
  char text[12];
  std::memcpy(text, name, 8);
  text[base_len] = '.';
  std::memcpy(text + base_len + 1, name + 8, 3);
  if (!label && base_len > 0 && name[0] == 0x05) text[0] = '\xE5';
  out.assign(text, ext_len > 0 ? base_len + 1 + ext_len : base_len);
}

std::string FormatName11(const std::uint8_t* name, bool label) {
  std::string out;
  FormatName11(name, label, out);
  return out;
}

bool LabelSearch(int search_attr) {
  return (search_attr & ~(kAttrReadOnly | kAttrArchive)) == 8;
}

bool AttributeMatches(int search_attr, std::uint8_t entry_attr) {
  const int special = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;
  return (entry_attr & special & ~search_attr) == 0;
}

bool LabelCharacterValid(std::uint8_t c) {
  if (c < 0x20 || c > 0x7F) return false;
  return std::string_view("\"*+,./:;<=>?[\\]|").find(static_cast<char>(c)) ==
         std::string_view::npos;
}

}  // namespace katalox::platform
