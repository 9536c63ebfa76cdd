/*
 * Wraps one RunAdd call for the command line: it finds the working directory, shows progress while
 * the run lasts, then prints what the run left in its two strings, errors before the summary.
 */
#include "collection/add_command.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "collection/add_run.h"
#include "platform/program_directory.h"
#include "platform/progress_line.h"
#include "platform/write_all.h"

namespace katalox::collection {

int RunAddCommand(const AddRequest& request, const std::optional<std::string>& catalogue) {
  std::string problem;
  const auto dir = platform::ProgramDirectory(problem);
  if (!dir) {
    platform::WriteAll(STDERR_FILENO, problem + "\n");
    return kAddNothingSaved;
  }
  std::string out;
  std::string err;
  int status = kAddNothingSaved;
  {
    platform::ProgressLine line(STDERR_FILENO);
    status = RunAdd(request, CataloguePlaceFor(catalogue, *dir), *dir, out, err,
                    [&line](const AddProgress& progress) {
                      // shown() and Due() are asked first, so ProgressText is not built for a line
                      // that will not be drawn.
                      if (line.shown() && line.Due())
                        line.Draw(ProgressText(progress, line.ElapsedMs()));
                    });
  }  // the line is gone before anything else is printed
  if (!err.empty()) platform::WriteAll(STDERR_FILENO, "katalox: " + err + "\n");
  // A summary that cannot be written does not change the status: the run is over by then, and the
  // status tells of the run alone.
  if (const int e = platform::WriteAll(STDOUT_FILENO, out); e != 0) {
    platform::WriteAll(STDERR_FILENO, std::string("katalox: cannot write the summary: ") +
                                          std::strerror(e) + "\n");
  }
  return status;
}

}  // namespace katalox::collection
