#pragma once
// The catalogue file VQMkx.dbs (headerless 100-byte records) and its backup vqmkx.old: the
// store's file work, with no screen.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace katalox {

inline constexpr const char* kCatalogFileName = "VQMkx.dbs";
inline constexpr const char* kCatalogBackupName = "vqmkx.old";

// The file as the save writes it: Listing as its first 39 characters and a space, the tag
// cell a space (a tag is never stored), other cells past each length zero.
std::vector<std::uint8_t> CatalogToBytes(const Catalog& catalog);

// How many entries the catalogue may hold: what the ENTRIES line of devices.cfg says, else
// the 10000 of the earlier releases.
int CatalogCapacityOf(const platform::DeviceConfig& config);

// Reads the whole file into bytes, or as much as a catalogue of capacity entries and one
// more record take; false, with no bytes, when there was none and an empty one has been
// created.  Throws the DATAFILE stop (platform::ProgramExit) when the file cannot be read,
// opened for update or created.
bool ReadCatalogFile(platform::Machine& m, std::vector<std::uint8_t>& bytes, int capacity);

// Writes the catalogue, the previous file becoming the backup; on failure the files on disk
// stay whole and the status tells which step failed.
platform::FileStatus WriteCatalogFile(platform::Machine& m, const Catalog& catalog);
// The same for the catalogue called name in m.dir, whose backup is called backup.
platform::FileStatus WriteCatalogFile(platform::Machine& m, const Catalog& catalog,
                                      std::string_view name, std::string_view backup);

// The backup of a catalogue called name: vqmkx.old for VQMkx.dbs in any case, otherwise the
// name with ".old" after it, so that two catalogues in one folder never share one.
std::string CatalogBackupNameFor(std::string_view name);

}  // namespace katalox
