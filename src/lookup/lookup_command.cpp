/*
 * Wraps RunLookup for a process: finds the catalogue's place from the program directory and the
 * given name, takes the entry limit from the device configuration there, and writes the collected
 * texts to the standard streams. A failure before the lookup ends with kLookupError and nothing on
 * standard output.
 */
#include "lookup/lookup_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "catalog/catalog_place.h"
#include "lookup/lookup_run.h"
#include "platform/device_config.h"
#include "platform/program_directory.h"
#include "platform/write_all.h"

namespace katalox::lookup {

using platform::WriteAll;
namespace {

void Complain(const std::string& message) {
  WriteAll(STDERR_FILENO, "katalox: " + message + "\n");
}

}  // namespace

int RunLookupCommand(const LookupRequest& request, const std::optional<std::string>& catalogue) {
  std::string problem;
  const auto dir = platform::ProgramDirectory(problem);
  if (!dir) {
    WriteAll(STDERR_FILENO, problem + "\n");
    return kLookupError;
  }
  const CataloguePlace place = CataloguePlaceFor(catalogue, *dir);
  // ENTRIES as the screen program would read it beside this catalogue.
  CatalogueLimit limit;
  try {
    const platform::DeviceConfig config = platform::LoadDeviceConfig(place.dir);
    limit.entries = CatalogCapacityOf(config);
    // Set only when the configuration gives ENTRIES; RunLookup words its refusal by whether this
    // path is empty.
    if (config.entries) limit.set_in = config.source;
  } catch (const platform::DeviceConfigError& e) {
    WriteAll(STDERR_FILENO, e.Message() + "\n");
    return kLookupError;
  }
  std::string out;
  std::string err;
  const int status = RunLookup(request, place, limit, out, err);
  if (!err.empty()) Complain(err);
  // A failed write replaces the lookup's own status, so a script does not take cut output for a
  // full answer.
  if (const int e = WriteAll(STDOUT_FILENO, out); e != 0) {
    Complain(std::string("cannot write the output: ") + std::strerror(e));
    return kLookupError;
  }
  return status;
}

}  // namespace katalox::lookup
