#pragma once
// The parts of the platform that need a large library (the PDF printer's pages with cairo
// and FreeType, a print queue's paper with libcups, archival diskette images with libdsk)
// are modules of their own, opened when first used: a process that never prints a PDF or
// reads such an image never loads those libraries, and starts and stays as small as one
// that has none of them.
//
// A module is found in one place only, the program's own: beside the programs in an install
// (bin/../lib/katalox/), or in the build tree of a program run from there.  Never by a search
// path, the current directory or the environment: what a module holds runs as the program.

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace katalox::platform {

// Where this program's modules are; empty when the program cannot tell where it is.
std::filesystem::path ModuleDirectory();

// The address of the function entry in module name ("pdf"), loaded if it was not yet, or
// nullptr with error set: ELIBACC when the module is not installed, ELIBBAD when it is there
// but cannot be loaded (a library it needs is missing) or lacks the entry.  A module once
// loaded stays for the life of the process: the libraries under it keep caches and handlers
// that must not be unmapped.
void* OpenModuleEntry(std::string_view name, const char* entry, int& error);

// What a module's entry (const Table* entry(std::uint32_t version)) gives for the version
// this program was built with: its table of functions, or nullptr with error set as above,
// ELIBBAD for a module of another build.
template <typename Table>
const Table* OpenModule(std::string_view name, const char* entry, std::uint32_t version,
                        int& error) {
  void* address = OpenModuleEntry(name, entry, error);
  if (address == nullptr) return nullptr;
  const Table* table = reinterpret_cast<const Table* (*)(std::uint32_t)>(address)(version);
  if (table == nullptr) error = ELIBBAD;
  return table;
}

}  // namespace katalox::platform
