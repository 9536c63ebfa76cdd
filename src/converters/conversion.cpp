#include "converters/conversion.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "catalog/catalogue_lock.h"
#include "converters/io_error.h"
#include "converters/record_input.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/write_target.h"

namespace katalox::converters {
namespace {

constexpr std::string_view kClearTerminal = "\x1b[H\x1b[2J";

std::optional<RecordInput> OpenInput(const std::filesystem::path& dir, std::string_view name,
                                     std::string& problem) {
  const auto path = platform::FindNoCase(dir, name);
  if (!path) return std::nullopt;
  return RecordInput::Open(*path, problem);
}

// Like the old programs, which could not open such a file for writing, a directory or a
// write-protected file in the output's place is refused before anything is converted.
bool OutputRefused(const std::filesystem::path& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) || platform::WriteProtected(target);
}

// The report of a failed write in the converters' words: "writing NEWkx.dbs: ...".
IoError WriteError(const platform::FileStatus& status) {
  const char* what = status.step == "close"    ? "closing"
                     : status.step == "rename" ? "replacing"
                                               : "writing";
  return IoError{std::string(what) + " " + status.file + ": " + platform::ErrorText(status.error)};
}

}  // namespace

int RunConversion(const Conversion& conversion, const std::filesystem::path& dir,
                  const Console& console) {
  platform::IgnoreFileSizeSignal();
  std::string problem;
  std::optional<RecordInput> input = OpenInput(dir, conversion.input_name, problem);
  if (!input) {
    if (console.out_is_terminal) console.out << kClearTerminal;
    console.out << conversion.missing_input_line << '\n' << std::flush;
    // A file that is there but cannot be read: the reason, beside the old message.
    if (!problem.empty()) {
      console.err << conversion.program << ": cannot read " << conversion.input_name << ": "
                  << problem << '\n'
                  << std::flush;
    }
    return kExitFileError;
  }
  const std::filesystem::path target = platform::PathForWrite(dir, conversion.output_name);
  // Held until the output is in place.
  platform::FileLock lock;
  if (conversion.output_is_catalogue) {
    using Outcome = platform::FileLock::Outcome;
    const CatalogueLockTry locked = LockCatalogue(target, conversion.program, lock);
    if (locked.outcome == Outcome::kHeld || locked.outcome == Outcome::kFailed) {
      console.out << conversion.cannot_create_line << '\n' << std::flush;
      console.err << conversion.program << ": " << locked.problem << "; nothing was converted"
                  << (locked.outcome == Outcome::kHeld ? ", run it again once that has ended" : "")
                  << '\n'
                  << std::flush;
      return kExitFileError;
    }
  }
  std::optional<platform::FileReplacement> output;
  if (!OutputRefused(target)) output.emplace(target);
  if (!output || !output->status().ok()) {
    console.out << conversion.cannot_create_line << '\n' << std::flush;
    return kExitFileError;
  }

  std::vector<std::uint8_t> in(conversion.input_record_size);
  std::vector<std::uint8_t> out(conversion.output_record_size);
  std::uint64_t count = 0;
  std::optional<IoError> failure;
  try {
    while (true) {
      try {
        if (!input->Next(in)) break;
      } catch (IoError& error) {
        // The records converted before a failed read are sound: they are kept.
        failure = std::move(error);
        break;
      }
      conversion.convert(in, out);
      if (const platform::FileStatus written = output->Write(out); !written.ok()) {
        throw WriteError(written);
      }
      ++count;
    }
    // Once renamed into place the output is whole; a directory that cannot be flushed
    // after that is let be.
    if (const platform::FileStatus done = output->Commit();
        !done.ok() && done.step != "flush directory") {
      throw WriteError(done);
    }
  } catch (const IoError& error) {
    failure = error;
  }
  if (failure) {
    console.err << conversion.program << ": I/O error " << failure->message << '\n' << std::flush;
    return kExitIoError;
  }
  console.out << count << " records converted\n" << std::flush;
  return kExitConverted;
}

}  // namespace katalox::converters
