/*
 * Pads, cuts and strips short texts for fixed columns.
 */
#include "catalog/text_padding.h"

#include <algorithm>

namespace katalox {

namespace {
// The longest result of PadLeft and RemoveSpaces; PadRight has no such bound.
constexpr std::size_t kShortText = 15;
}

void PadDiskNumber(std::string& text) {
  if (text.size() < 4) text.insert(0, 4 - text.size(), '0');
}

std::string DiskNumberText(std::int16_t number) {
  std::string text = std::to_string(number);
  PadDiskNumber(text);
  return text;
}

std::string PadLeft(std::string_view text, int width) {
  std::string result(text.substr(0, kShortText));
  // The result holds 15 characters, so a wider width pads only to 15.
  const std::size_t target = std::min(static_cast<std::size_t>(std::max(width, 0)), kShortText);
  if (result.size() < target) result.insert(0, target - result.size(), ' ');
  return result;
}

std::string PadRight(std::string_view text, int width) {
  std::string result(text);
  // The sign is tested first: a negative width cast to size_t would be huge and ask for an
  // enormous append.
  if (width > 0 && result.size() < static_cast<std::size_t>(width)) {
    result.append(static_cast<std::size_t>(width) - result.size(), ' ');
  }
  return result;
}

std::string RemoveSpaces(std::string_view text, int limit) {
  std::string result;
  // limit counts the characters looked at, spaces included: "A B C" with limit 3 gives "AB". A
  // negative limit counts as 0 and gives an empty text.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(std::max(limit, 0)));
  for (std::size_t i = 0; i < n && result.size() < kShortText; ++i) {
    if (text[i] != ' ') result += text[i];
  }
  return result;
}

}  // namespace katalox
