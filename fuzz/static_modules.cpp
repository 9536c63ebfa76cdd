// The fuzz targets link the modules' readers in, so that the fuzzer sees their coverage: a
// module is its entry, linked into the target, in place of the module loader's file.

#include <cerrno>
#include <string_view>

#include "platform/drives/archival_module.h"
#include "platform/module_loader.h"

namespace katalox::platform {

std::filesystem::path ModuleDirectory() {
  return {};
}

void* OpenModuleEntry(std::string_view name, const char* /*entry*/, int& error) {
  if (name == kArchivalModuleName) return reinterpret_cast<void*>(&katalox_archival_module);
  error = ELIBACC;
  return nullptr;
}

}  // namespace katalox::platform
