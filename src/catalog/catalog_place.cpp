#include "catalog/catalog_place.h"

#include <system_error>

#include "catalog/catalog_file.h"

namespace katalox {

CataloguePlace CataloguePlaceFor(const std::optional<std::string>& file,
                                 const std::filesystem::path& current_dir) {
  if (!file) return {current_dir, kCatalogFileName, false};
  const std::filesystem::path path = current_dir / *file;
  // The directory as the system finds it, so that messages name it plainly ("a/../b" is
  // where the link a leads, then up); the file itself is left as it is, a link too.
  const auto plain = [](const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path found = std::filesystem::weakly_canonical(dir, ec);
    return ec ? dir : found;
  };
  // "dir/", "." or ".." names no file in a directory: the whole of it is what cannot be read.
  if (!path.has_filename() || path.filename() == "." || path.filename() == "..")
    return {plain(path), "", true};
  return {plain(path.parent_path()), path.filename().string(), true};
}

}  // namespace katalox
