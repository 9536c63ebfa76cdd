#pragma once
// The program's own files in machine.dir: whole-file reads, and replacing writes that never
// leave a half-written file where a good one stood.  Names are found without regard to case;
// an existing file keeps its spelling, a new one gets the name as given.  A replacing write
// goes through a symbolic link to the file at its end, and refuses a write-protected file
// (write_target.h).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace katalox::platform {

// FileStatus::error for a name that holds no regular file (a pipe, a device, a socket):
// nothing is read from it, since a pipe may never end and a device never does.
inline constexpr int kNotRegularFile = -1;
// FileStatus::error for a file that may not be replaced: its mode has no write bit, or this
// process may not write it.
inline constexpr int kWriteProtected = -2;
// FileStatus::error for a file whose links end at its own backup's name.
inline constexpr int kBackupIsTheFile = -3;

// strerror, or the text of one of the codes above ("not a regular file", ...).
std::string ErrorText(int error);

// Opens a file (flags such as O_RDONLY) without blocking on a pipe; 0 with fd set, or an
// errno or kNotRegularFile with fd -1.  A name is looked at before it is opened, since opening
// some devices acts on them (a tape rewinds).
int OpenRegular(const std::filesystem::path& path, int flags, int& fd);

// Flushes a directory's entries to disk, so that a rename in it lasts; 0 or an errno.
int SyncDirectory(const std::filesystem::path& dir);

struct FileStatus {
  int error = 0;     // errno or kNotRegularFile; 0 when the operation succeeded
  std::string step;  // what failed: "write", "rename", ...
  std::string file;  // the name it concerned
  bool ok() const { return error == 0; }
  // "write VQMkx.dbs: No space left on device"
  std::string Describe() const;
};

// A write past the file-size limit (ulimit -f) fails with EFBIG, as a full disk fails,
// instead of ending the process with SIGXFSZ and losing what was not saved.  Process-wide;
// every machine and every converter run sets it.
void IgnoreFileSizeSignal();

// The existing file of that name, whatever its case.
std::optional<std::filesystem::path> FindFile(const Machine& m, std::string_view name);

// Reads the whole file, of at most max_bytes.  ENOENT when it does not exist, EISDIR when a
// directory has its name, kNotRegularFile for a pipe or device, EFBIG when it holds more than
// max_bytes (out then holds its first max_bytes).  With for_update the file must also be
// writable, as a file opened for reading and writing, and not write-protected.
FileStatus ReadWholeFile(Machine& m, std::string_view name, std::vector<std::uint8_t>& out,
                         std::size_t max_bytes, bool for_update = false);
// The same in dir, before the machine is built.
FileStatus ReadWholeFileIn(const std::filesystem::path& dir, std::string_view name,
                           std::vector<std::uint8_t>& out, std::size_t max_bytes);

// Creates an empty file; an existing one is left as it is.
FileStatus CreateEmptyFile(Machine& m, std::string_view name);

// Writes bytes to a temporary beside the file, flushes it to disk and renames it over the
// file: at every moment the name holds either the old or the new content, complete.  For a
// symbolic link the file is the one at the end of its chain (created there when the link
// leads nowhere yet), the temporary beside it, so the link stays.  A write-protected file is
// left as it is: kWriteProtected.
FileStatus ReplaceFile(Machine& m, std::string_view name, std::span<const std::uint8_t> bytes);

// As ReplaceFile, and the content the file had before becomes backup (linked, or copied
// where the file system has no links), replacing the previous backup in one step.  The file
// exists complete throughout, and after a failure it still holds its old content.  The
// backup is always a file of its own under its name: a link there is replaced, its target
// never written.  A write-protected backup is left as it is too (kWriteProtected).
FileStatus ReplaceFileKeepingBackup(Machine& m, std::string_view name, std::string_view backup,
                                    std::span<const std::uint8_t> bytes);

// A replacing write done piece by piece, for output that need not be held whole: written to
// the temporary ReplaceFile would use, beside target (through its links), and renamed over
// target only by Commit.  Until then, and after any failure, target stands as it was; a
// replacement never committed leaves no temporary behind.  A write-protected target fails
// at once.  m, when given, supplies the fault hook.
class FileReplacement {
 public:
  explicit FileReplacement(const std::filesystem::path& target, Machine* m = nullptr);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The first failure, if any: not ok() at once when no temporary could be made.
  const FileStatus& status() const { return status_; }
  FileStatus Write(std::span<const std::uint8_t> bytes);
  // Flushes and closes the temporary, renames it over target and flushes the directory.
  FileStatus Commit();

 private:
  Machine* m_;
  std::filesystem::path target_;
  std::filesystem::path temp_;  // empty once renamed into place
  int fd_ = -1;
  FileStatus status_;
};

// Removes what replacing writes of the named files left behind when their process was
// killed: regular files named exactly as those writes name their temporaries (the file
// name in any case), whose process no longer runs, in m.dir and beside the target of a name
// that is a symbolic link.  Every other name is left alone.  Returns how many were removed.
int RemoveLeftoverTemporaries(Machine& m, std::initializer_list<std::string_view> names);
// The same in another directory.
int RemoveLeftoverTemporaries(const std::filesystem::path& dir,
                              std::initializer_list<std::string_view> names);

// Creates a new empty temporary in dir for a write of the file base, as any new file is
// made (0666 less the umask): hidden, and named for this process, so that
// RemoveLeftoverTemporaries knows it once the process is gone.  Its descriptor, open for
// writing, with temp its path; or -1 with errno set and temp empty.
int CreateTemporary(const std::filesystem::path& dir, std::string_view base,
                    std::filesystem::path& temp);

}  // namespace katalox::platform
