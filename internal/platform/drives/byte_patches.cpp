#include "platform/drives/byte_patches.h"

#include <algorithm>

#include "platform/dos_services.h"

namespace katalox::platform {

int ApplyPatches(const BlockSource& src, std::span<const BytePatch> patches) {
  if (patches.empty()) return kFound;
  std::uint64_t first = UINT64_MAX;
  std::uint64_t end = 0;
  for (const BytePatch& p : patches) {
    first = std::min(first, p.offset);
    end = std::max(end, p.offset + p.bytes.size());
  }
  if (end - first <= kOneWriteLimit) {
    // The bytes between the patches go back as they are; a kill lands before this one
    // write or after it, never inside.
    std::vector<std::uint8_t> span(static_cast<std::size_t>(end - first));
    if (const int rc = ReadAt(src, first, span); rc != kFound) return rc;
    for (const BytePatch& p : patches)
      std::copy(p.bytes.begin(), p.bytes.end(),
                span.begin() + static_cast<std::ptrdiff_t>(p.offset - first));
    if (const int rc = WriteAt(src, first, span); rc != kFound) return rc;
    return Flush(src);
  }
  // Step by step, each flushed before the next, so that the medium keeps their order too.
  for (const BytePatch& p : patches) {
    if (const int rc = WriteAt(src, p.offset, p.bytes); rc != kFound) return rc;
    if (const int rc = Flush(src); rc != kFound) return rc;
  }
  return kFound;
}

}  // namespace katalox::platform
