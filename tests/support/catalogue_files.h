#pragma once
// Catalogue files written and read back whole, for tests that run the real program on them.

#include <filesystem>
#include <vector>

#include "catalog/catalog_entry.h"

namespace katalox::testing {

// The whole records of the file, in file order; a partial last record is left out.
std::vector<CatalogEntry> ReadCatalogueFile(const std::filesystem::path& file);
void WriteCatalogueFile(const std::filesystem::path& file,
                        const std::vector<CatalogEntry>& entries);

}  // namespace katalox::testing
