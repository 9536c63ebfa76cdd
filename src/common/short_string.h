#pragma once
// A length-prefixed text of fixed capacity, laid out as stored: one length byte, then N
// character cells.  Cells after the length are not significant.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace katalox {

template <std::size_t N>
struct ShortString {
  static_assert(N <= 255);
  std::uint8_t length = 0;
  char cells[N] = {};

  ShortString() = default;
  // For a field declared with its starting text.
  explicit ShortString(std::string_view text) { assign(text); }

  static constexpr std::size_t capacity() { return N; }
  std::string_view view() const { return {cells, std::min<std::size_t>(length, N)}; }
  std::string str() const { return std::string(view()); }
  // Assigning a longer text cuts it.
  void assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    if (n > 0) std::memcpy(cells, text.data(), n);
    length = static_cast<std::uint8_t>(n);
  }
  ShortString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
};

}  // namespace katalox
