#pragma once
// A failed read or write while converting; it ends the program with this report.

#include <string>

namespace katalox::converters {

struct IoError {
  std::string message;  // "reading kx.dbs: partial last record (20 of 51 bytes)"
};

}  // namespace katalox::converters
