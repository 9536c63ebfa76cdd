// TeleDisk's advanced compression unpacked: the fixture packed by tools/teledisk-pack comes
// back as the plain file it was packed from, and hostile or cut streams stay inside their
// bounds.

#include "platform/drives/teledisk_unpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/drives/lzhuf.h"

namespace katalox::platform {
namespace {

const std::filesystem::path kMedia = std::filesystem::path(KX_SOURCE_DIR) / "tests/fixtures/media";

std::vector<std::uint8_t> Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr std::size_t kLimit = 4 << 20;

TEST(TeleDiskUnpack, GivesBackThePlainFile) {
  const auto packed = Read(kMedia / "tree12-packed.td0");
  const auto plain = Read(kMedia / "tree12.td0");
  ASSERT_FALSE(packed.empty());
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(UnpackTeleDisk(packed, kLimit, out));
  // The padding of the last byte may make one more symbol, after the end mark.
  ASSERT_GE(out.size(), plain.size());
  EXPECT_LE(out.size(), plain.size() + 60);
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
}

TEST(TeleDiskUnpack, RefusesABadHeaderAnOldVersionAndTooMuch) {
  auto packed = Read(kMedia / "tree12-packed.td0");
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(UnpackTeleDisk(packed, 1000, out));  // unpacks to 38 KB
  EXPECT_LE(out.size(), 1000u);
  auto bad_crc = packed;
  bad_crc[10] ^= 1;
  EXPECT_FALSE(UnpackTeleDisk(bad_crc, kLimit, out));
  auto old = packed;
  old[4] = 0x11;  // version 1.1
  const std::uint16_t crc = TeleDiskCrc(std::span(old).first(10));
  old[10] = static_cast<std::uint8_t>(crc);
  old[11] = static_cast<std::uint8_t>(crc >> 8);
  EXPECT_FALSE(UnpackTeleDisk(old, kLimit, out));
  EXPECT_FALSE(UnpackTeleDisk(std::span(packed).first(11), kLimit, out));
}

// Any bytes, cut anywhere: the unpacking ends within its limit, the first bytes of a cut
// stream as those of the whole.
TEST(Lzhuf, StaysInsideItsBoundsOnAnyInput) {
  const auto packed = Read(kMedia / "tree12-packed.td0");
  const std::span<const std::uint8_t> stream = std::span(packed).subspan(12);
  std::vector<std::uint8_t> whole, part;
  ASSERT_TRUE(UnpackLzhuf(stream, kLimit, whole));
  for (const std::size_t cut : {std::size_t{0}, std::size_t{1}, stream.size() / 2}) {
    ASSERT_TRUE(UnpackLzhuf(stream.first(cut), kLimit, part));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << "cut at " << cut;
  }
  std::mt19937 random(25);
  std::vector<std::uint8_t> noise(20000);
  for (int round = 0; round < 20; ++round) {
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<std::uint8_t>(random()); });
    UnpackLzhuf(noise, 100000, part);
    EXPECT_LE(part.size(), 100000u);
  }
  const std::vector<std::uint8_t> zeros(5000, 0);  // the shortest codes, again and again
  EXPECT_FALSE(UnpackLzhuf(zeros, 10000, part));
  EXPECT_EQ(part.size(), 10000u);
}

}  // namespace
}  // namespace katalox::platform
