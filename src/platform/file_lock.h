#pragma once
// An advisory lock (flock) on a file that stays in place: taken without waiting, held while
// the FileLock lives, and let go by the system when the process ends, however it ends, so a
// killed holder never leaves it taken.  A process started meanwhile (a printer's lp) does not
// inherit it.

#include <filesystem>
#include <string>
#include <string_view>

namespace katalox::platform {

class FileLock {
 public:
  enum class Outcome {
    kTaken,
    kHeld,         // another holder has it: holder() says who, as it wrote itself down
    kUnavailable,  // no lock can be had there: no file may be made, or no locks are kept
    kFailed,       // the name holds something else (a link, a directory, a pipe), see error()
  };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock on path, making the file (empty, 0666 less the umask) when it is missing;
  // a symbolic link there is refused rather than followed.  Once taken, note and this
  // process's id replace the file's text ("katalox (process 4242)"), so that one refused can
  // say who holds it; where the file may only be read,
  // the lock is still taken and the note left out.  A lock already held is let go first.
  Outcome Take(const std::filesystem::path& path, std::string_view note);
  void Release();

  bool held() const { return fd_ >= 0; }
  // The errno behind kUnavailable or kFailed (or kNotRegularFile for a pipe or device).
  int error() const { return error_; }
  // For kHeld: the holder's note, printable ASCII only, at most a line; may be empty.
  const std::string& holder() const { return holder_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::string holder_;
};

}  // namespace katalox::platform
