#include "printing/label_list.h"

#include <algorithm>
#include <string_view>

namespace katalox {

std::vector<int> GatherLabelFiles(const Catalog& catalog, std::int64_t disk) {
  std::vector<int> files;
  const int count = catalog.EntryCount();
  int i = 1;
  while (i <= count && catalog.At(i).DiskNumber != disk) ++i;
  const auto listing = [&](int e) { return catalog.At(e).Listing.view(); };
  for (; i <= count && catalog.At(i).DiskNumber == disk; ++i) {
    // Not less than the last goes last; otherwise before the first that is not less.
    if (files.empty() || !(listing(i) < listing(files.back()))) {
      files.push_back(i);
      continue;
    }
    // The list is in order, so the first that is not less is the lower bound.
    const auto at = std::lower_bound(files.begin(), files.end(), i,
                                     [&](int e, int key) { return listing(e) < listing(key); });
    files.insert(at, i);
  }
  return files;
}

}  // namespace katalox
