#include "platform/drives/byte_patches.h"

#include <algorithm>

#include "platform/dos_services.h"

namespace katalox::platform {

int ApplyPatches(const BlockSource& src, std::span<const BytePatch> patches) {
  for (std::size_t i = 0; i < patches.size();) {
    // Patches i .. j - 1 go out as one write: the bytes between them go back as they are,
    // and a kill lands before that write or after it, never inside.
    std::uint64_t first = patches[i].offset;
    std::uint64_t end = first + patches[i].bytes.size();
    std::size_t j = i + 1;
    for (; j < patches.size(); ++j) {
      const std::uint64_t at = patches[j].offset;
      const std::uint64_t to = at + patches[j].bytes.size();
      if (std::max(end, to) - std::min(first, at) > kOneWriteLimit) break;
      first = std::min(first, at);
      end = std::max(end, to);
    }
    std::vector<std::uint8_t> span(static_cast<std::size_t>(end - first));
    if (const int rc = ReadAt(src, first, span); rc != kFound) return rc;
    for (std::size_t k = i; k < j; ++k)
      std::copy(patches[k].bytes.begin(), patches[k].bytes.end(),
                span.begin() + static_cast<std::ptrdiff_t>(patches[k].offset - first));
    if (const int rc = WriteAt(src, first, span); rc != kFound) return rc;
    // Flushed before the next, so that the medium keeps their order too.
    if (const int rc = Flush(src); rc != kFound) return rc;
    i = j;
  }
  return kFound;
}

}  // namespace katalox::platform
