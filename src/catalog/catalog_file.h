#pragma once
// The catalogue file VQMkx.dbs (headerless 100-byte records) and its backup vqmkx.old.

#include <cstdint>
#include <span>
#include <vector>

#include "catalog/catalog.h"

namespace katalox {

struct Program;

inline constexpr const char* kCatalogFileName = "VQMkx.dbs";
inline constexpr const char* kCatalogBackupName = "vqmkx.old";

// The file as the save writes it: Listing as its first 39 characters and a space, the tag
// cell a space (a tag is never stored), other cells past each length zero.
std::vector<std::uint8_t> CatalogToBytes(const Catalog& catalog);

// Reads the file into the empty catalogue at start-up and sets NextDiskNumber.  A missing
// file is created empty.  Throws platform::ProgramExit when the file cannot be used (status
// 2) or holds more entries than the catalogue can (status 1, the file untouched).
void LoadCatalog(Program& p);

// Writes the catalogue, the previous file becoming the backup.  On failure it shows what
// failed in a box, leaves the files on disk whole and CatalogChanged set, and returns false.
bool SaveCatalog(Program& p);

}  // namespace katalox
