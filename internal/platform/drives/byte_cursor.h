#pragma once
// A read position in a run of bytes that never passes its end.  A read that would gives
// zeros and fails the cursor for good, leaving nothing more to read, so that a parser of a
// hostile file checks once where a field matters instead of before every field.

#include <cstddef>
#include <cstdint>
#include <span>

namespace katalox::platform {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes, std::size_t at = 0)
      : bytes_(bytes), at_(at) {
    if (at > bytes.size()) Fail();
  }

  // False once a read or a skip has run past the end.
  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  std::size_t Offset() const { return at_; }
  std::size_t Left() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ == bytes_.size(); }

  std::uint8_t U8() {
    if (Left() < 1) return Fail(), 0;
    return bytes_[at_++];
  }
  // Little-endian words.
  std::uint16_t U16() {
    if (Left() < 2) return Fail(), 0;
    const auto v = static_cast<std::uint16_t>(bytes_[at_] | bytes_[at_ + 1] << 8);
    at_ += 2;
    return v;
  }
  std::uint32_t U32() {
    if (Left() < 4) return Fail(), 0;
    const std::uint32_t v = std::uint32_t{bytes_[at_]} | std::uint32_t{bytes_[at_ + 1]} << 8 |
                            std::uint32_t{bytes_[at_ + 2]} << 16 |
                            std::uint32_t{bytes_[at_ + 3]} << 24;
    at_ += 4;
    return v;
  }
  // The next n bytes, or nothing when fewer are left.
  std::span<const std::uint8_t> Take(std::size_t n) {
    if (Left() < n) return Fail(), std::span<const std::uint8_t>{};
    const auto taken = bytes_.subspan(at_, n);
    at_ += n;
    return taken;
  }
  void Skip(std::size_t n) {
    if (Left() < n) return Fail();
    at_ += n;
  }

 private:
  void Fail() {
    failed_ = true;
    at_ = bytes_.size();
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Little-endian fields at a place already known to lie inside the bytes.
inline std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace katalox::platform
