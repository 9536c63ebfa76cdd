/*
 * Checks the 12-byte header, unpacks all that follows it with UnpackLzhuf, and joins the re-signed
 * header and the unpacked body in out.
 */
#include "platform/drives/teledisk_unpack.h"

#include <algorithm>

#include "platform/drives/lzhuf.h"

namespace katalox::platform {
namespace {

constexpr std::size_t kHeader = 12, kCrcAt = 10, kVersion = 4;
// The compression of TeleDisk 1.x was another one (LZW in blocks).
constexpr std::uint8_t kFirstLzhufVersion = 20;

}  // namespace

std::uint16_t TeleDiskCrc(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0xA097 : crc << 1);
  }
  return crc;
}

bool UnpackTeleDisk(std::span<const std::uint8_t> file, std::size_t limit,
                    std::vector<std::uint8_t>& out) {
  out.clear();
  if (file.size() < kHeader || limit < kHeader) return false;
  const auto header = file.first(kHeader);
  // The CRC is stored low byte first and covers the ten bytes before it, signature included, so it
  // has to be worked out again once out[0] and out[1] change.
  if (TeleDiskCrc(header.first(kCrcAt)) != (header[kCrcAt] | header[kCrcAt + 1] << 8)) return false;
  if (header[kVersion] < kFirstLzhufVersion) return false;
  std::vector<std::uint8_t> body;
  // limit counts the whole output, so the header's 12 bytes come off first; the size check above
  // keeps that subtraction from wrapping.
  if (!UnpackLzhuf(file.subspan(kHeader), limit - kHeader, body)) return false;
  out.reserve(kHeader + body.size());
  out.assign(header.begin(), header.end());
  out[0] = 'T';
  out[1] = 'D';
  const std::uint16_t crc = TeleDiskCrc(std::span(out).first(kCrcAt));
  out[kCrcAt] = static_cast<std::uint8_t>(crc);
  out[kCrcAt + 1] = static_cast<std::uint8_t>(crc >> 8);
  out.insert(out.end(), body.begin(), body.end());
  return true;
}

}  // namespace katalox::platform
