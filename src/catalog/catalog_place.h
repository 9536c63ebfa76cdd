#pragma once
// Where the shell commands find the catalogue: VQMkx.dbs in the current directory, found
// whatever its case as the screen program finds it, or the FILE that --catalogue names.

#include <filesystem>
#include <optional>
#include <string>

namespace katalox {

struct CataloguePlace {
  std::filesystem::path dir;  // the directory that holds it
  std::string name;           // its name there: "VQMkx.dbs", or the last part of FILE
  // FILE was given: it is that file exactly as spelt, never another spelling of it.
  bool named = false;
  std::filesystem::path Path() const { return dir / name; }
};

// file, when given, is FILE as typed; a relative one is taken from current_dir.
CataloguePlace CataloguePlaceFor(const std::optional<std::string>& file,
                                 const std::filesystem::path& current_dir);

}  // namespace katalox
