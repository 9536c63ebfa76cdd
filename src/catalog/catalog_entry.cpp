/*
 * Converts an entry to and from its stored bytes by copying the whole struct, then redoing the two
 * disk number bytes, which would otherwise follow the host's byte order.
 */
#include "catalog/catalog_entry.h"

#include <cstring>

namespace katalox {

void EntryToBytes(const CatalogEntry& entry, std::span<std::uint8_t, kEntrySize> out) {
  std::memcpy(out.data(), &entry, kEntrySize);
  const auto disk = static_cast<std::uint16_t>(entry.DiskNumber);
  // Disk 300 (0x012C) is stored as 44, then 1.
  out[0] = static_cast<std::uint8_t>(disk & 0xFF);
  out[1] = static_cast<std::uint8_t>(disk >> 8);
}

CatalogEntry EntryFromBytes(std::span<const std::uint8_t, kEntrySize> in) {
  CatalogEntry entry;
  std::memcpy(&entry, in.data(), kEntrySize);
  entry.DiskNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0]) |
                                               (static_cast<std::uint16_t>(in[1]) << 8));
  return entry;
}

}  // namespace katalox
