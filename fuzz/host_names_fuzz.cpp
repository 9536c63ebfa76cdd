// Any bytes as the names of a user's image files, as katalox --add uses them: printed (no
// control character, nothing that is no UTF-8), as comment cells (each character one cell,
// read back unchanged), and in their order (a strict order over every name).  The bytes are
// cut into three names at the first two NULs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "collection/host_names.h"
#include "platform/cp437.h"

using namespace katalox;

namespace {

void CheckPrintable(std::string_view name) {
  const std::string shown = collection::PrintableName(name);
  for (std::size_t i = 0; i < shown.size();) {
    const char32_t c = platform::NextCodePoint(shown, i);
    if (c == platform::kNotUtf8 || c < 0x20 || (c >= 0x7F && c < 0xA0)) std::abort();
  }
}

void CheckCells(std::string_view name) {
  const std::string cells = collection::CommentCells(name);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++characters) platform::NextCodePoint(name, i);
  if (cells.size() != characters) std::abort();
  // What the screen shows of the cells reads back as the same cells.
  if (platform::Utf8ToCp437(platform::Cp437ToUtf8(cells)) != cells) std::abort();
  const std::optional<std::string> exact = collection::CommentCellsExactly(name);
  if (exact && *exact != cells) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string_view names[3];
  std::string_view rest = bytes;
  for (int n = 0; n < 3; ++n) {
    const std::size_t cut = n < 2 ? rest.find('\0') : std::string_view::npos;
    names[n] = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  for (const std::string_view name : names) {
    CheckPrintable(name);
    CheckCells(name);
    if (collection::NaturalLess(name, name)) std::abort();
  }
  const auto less = collection::NaturalLess;
  const std::string_view a = names[0], b = names[1], c = names[2];
  if (less(a, b) && less(b, a)) std::abort();
  if (a != b && !less(a, b) && !less(b, a)) std::abort();
  if (less(a, b) && less(b, c) && !less(a, c)) std::abort();
  return 0;
}
