// Feeds arbitrary bytes to the FAT reader as an image: searches of the root, of every
// subdirectory found there and one level below, the label search, and label writes on a
// copy in memory, also with the bytes as the start of a medium large enough for FAT32.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drives/block_source.h"
#include "platform/drives/fat_label.h"
#include "platform/drives/fat_search.h"

using namespace katalox::platform;

namespace {

void Walk(const BlockSource& src, std::vector<std::string>& path, int depth) {
  std::vector<std::string_view> components(path.begin(), path.end());
  std::vector<FoundEntry> found;
  if (SearchFatVolume(src, components, "*.*", 0x37, found) != kFound) return;
  if (depth == 2) return;
  for (const FoundEntry& f : found) {
    if (!(f.attr & kAttrDirectory) || f.name == "." || f.name == "..") continue;
    path.push_back(f.name);
    Walk(src, path, depth + 1);
    path.pop_back();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BlockSource memory{-1, {data, size}, size};
  std::vector<std::string> path;
  Walk(memory, path, 0);
  std::vector<FoundEntry> found;
  SearchFatVolume(memory, {}, "*.*", kAttrVolume, found);
  SearchFatVolume(memory, {"..", "X", "."}, "?", 0x18, found);

  // The write path, on a file in memory that the fuzzer's input seeds: once as it is, once
  // as the first bytes of a 40 MB medium, so that FAT32, which no input of a few hundred KB
  // can hold, is read and written too.
  constexpr std::uint64_t kLargeMedium = 40ull << 20;
  for (const std::uint64_t medium : {std::uint64_t{size}, kLargeMedium}) {
    if (medium < size) continue;
    const int fd = memfd_create("image", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if ((size == 0 || write(fd, data, size) == static_cast<ssize_t>(size)) &&
        ftruncate(fd, static_cast<off_t>(medium)) == 0) {
      const BlockSource file{fd, {}, medium};
      if (medium != size) {
        Walk(file, path, 0);
        SearchFatVolume(file, {}, "*.*", kAttrVolume, found);
      }
      Name11 label;
      label.fill(' ');
      label[0] = '7';
      Name11 any;
      any.fill('?');
      CreateFatLabel(file, label, 0);
      label[1] = '8';
      RenameFatLabel(file, any, label, 0);
      DeleteFatLabels(file, any);
      CreateFatLabel(file, label, 0);
      SearchFatVolume(file, {}, "*.*", kAttrVolume, found);
    }
    close(fd);
  }
  return 0;
}
