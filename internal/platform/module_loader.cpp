#include "platform/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// The build system names the build tree (its real path), the modules' folder in it, and the
// installed modules' folder as seen from the installed programs' one.
#ifndef KX_BUILD_TREE
#error "KX_BUILD_TREE is set by the build"
#endif

namespace katalox::platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleSuffix = ".so";

// Whether path is root or lies below it.
bool Within(const std::string& path, const std::string& root) {
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

fs::path ModuleDirectory() {
  // The running program's own file, links resolved: neither argv[0] nor PATH, which whoever
  // starts the program chooses.
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  const std::string dir = fs::path(std::string(exe, static_cast<std::size_t>(n))).parent_path();
  // A program in its build tree (katalox, the tests, the benchmarks) takes the modules built
  // with it; anywhere else it is an install, with its modules beside it.
  if (Within(dir, KX_BUILD_TREE)) return KX_BUILD_MODULES;
  return (fs::path(dir) / KX_INSTALLED_MODULES_FROM_BIN).lexically_normal();
}

void* OpenModuleEntry(std::string_view name, const char* entry, int& error) {
  const fs::path dir = ModuleDirectory();
  if (dir.empty()) {
    error = ELIBACC;
    return nullptr;
  }
  const fs::path file = dir / (std::string(name) + kModuleSuffix);
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = ELIBACC;
    return nullptr;
  }
  // Every symbol bound now, so that a library missing under the module fails here and not
  // at some later call.  The handle is never closed: the module stays, as promised above.
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    error = ELIBBAD;
    return nullptr;
  }
  void* address = ::dlsym(module, entry);
  if (address == nullptr) error = ELIBBAD;
  return address;
}

}  // namespace katalox::platform
