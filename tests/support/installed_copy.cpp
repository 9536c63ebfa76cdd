/*
 * Builds a throwaway install tree from the build's program and modules, leaving out or spoiling
 * the modules named in the faults. The constructor makes the tree and the destructor removes it,
 * so the program path is good only while the object lives.
 */
#include "support/installed_copy.h"

#include <stdlib.h>

#include "support/files.h"

namespace katalox::testing {

namespace fs = std::filesystem;

fs::path BuiltModule(const std::string& name) {
  return fs::path(KX_MODULE_DIR) / (name + ".so");
}

InstalledCopy::InstalledCopy(const ModuleFaults& faults) {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "kx-installed-XXXXXX").string();
  prefix_ = ::mkdtemp(pattern.data());
  fs::create_directories(prefix_ / "bin");
  fs::copy_file(fs::path(KX_BINARY_DIR) / "katalox", program());
  const fs::path modules = (prefix_ / "bin" / KX_MODULES_FROM_BIN).lexically_normal();
  fs::create_directories(modules);
  for (const fs::directory_entry& e : fs::directory_iterator(KX_MODULE_DIR)) {
    const std::string name = e.path().stem().string();
    // A name in both sets counts as missing.
    if (e.path().extension() != ".so" || faults.missing.count(name) != 0) continue;
    if (faults.broken.count(name) != 0) {
      WriteFileBytes(modules / e.path().filename(), "not a module\n");
    } else {
      fs::copy_file(e.path(), modules / e.path().filename());
    }
  }
}

InstalledCopy::~InstalledCopy() {
  // Taking the error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(prefix_, ignored);
}

}  // namespace katalox::testing
