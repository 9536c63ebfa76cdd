#pragma once
// katalox laid out as an install lays it out, in a fresh directory outside the build tree:
// bin/katalox and its modules where an installed program looks for them.  For the tests of
// a module that is missing or cannot be loaded, as after an install that lost it.

#include <filesystem>
#include <set>
#include <string>

namespace katalox::testing {

struct ModuleFaults {
  std::set<std::string> missing;  // modules left out ("pdf")
  std::set<std::string> broken;   // modules whose file is no module at all
};

// The build tree's module of that name ("pdf").
std::filesystem::path BuiltModule(const std::string& name);

class InstalledCopy {
 public:
  explicit InstalledCopy(const ModuleFaults& faults = {});
  ~InstalledCopy();
  InstalledCopy(const InstalledCopy&) = delete;
  InstalledCopy& operator=(const InstalledCopy&) = delete;

  // The copy's katalox.
  std::filesystem::path program() const { return prefix_ / "bin/katalox"; }

 private:
  std::filesystem::path prefix_;
};

}  // namespace katalox::testing
