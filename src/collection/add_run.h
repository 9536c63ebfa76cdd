#pragma once
// katalox --add without the process around it: the images of a command line added to a
// catalogue, each as one new disk, as the screen's add would add it after Tag All; the
// catalogue saved once at the end, under its lock.  No terminal is needed: what the run has
// to tell comes back as text.

#include <filesystem>
#include <functional>
#include <string>

#include "catalog/catalog_place.h"
#include "collection/add_outcome.h"
#include "collection/add_report.h"
#include "collection/add_request.h"

namespace katalox::collection {

using ProgressReport = std::function<void(const AddProgress&)>;

// Relative places start at current_dir.  dks.cfg comes from the catalogue's directory, as
// the screen program there reads it.  out receives the summary, err the message of a run
// that could save nothing; progress, when given, hears before each image and once at the
// end.  Returns kAddAllAdded, kAddSomeNotAdded or kAddNothingSaved.
int RunAdd(const AddRequest& request, const CataloguePlace& place,
           const std::filesystem::path& current_dir, std::string& out, std::string& err,
           const ProgressReport& progress = {});

}  // namespace katalox::collection
