#pragma once
// What a lookup command line asks for: --find, --list, --csv or --duplicates.

#include <string>
#include <vector>

namespace katalox::lookup {

enum class LookupKind { Find, List, Csv, Duplicates };
enum class ListOrder { Catalogue, ByDisk, ByFile };

struct LookupRequest {
  LookupKind kind = LookupKind::List;
  std::vector<std::string> texts;  // --find: UTF-8, as given
  ListOrder order = ListOrder::Catalogue;
  bool csv = false;  // --duplicates --csv
};

}  // namespace katalox::lookup
