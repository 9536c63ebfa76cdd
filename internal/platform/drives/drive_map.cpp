#include "platform/drives/drive_map.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/ascii_case.h"
#include "platform/dos_services.h"

namespace katalox::platform {
namespace {

int OpenErrorCode(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EIO:
      return kReadFault;
    default:  // ENOENT, ENXIO, ENOMEDIUM, ...: nothing there to read
      return kDriveNotReady;
  }
}

// Why a place could not be opened.  A floppy device that A: or B: stands for without a
// mapping is no drive at all when the machine has none.
DiskFault OpenFault(int e, bool mapped) {
  switch (e) {
    case EACCES:
    case EPERM:
      return DiskFault::kNoPermission;
    case EIO:
      return DiskFault::kReadFault;
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV:
      return mapped ? DiskFault::kNoSuchPlace : DiskFault::kNoSuchDrive;
    default:
      return DiskFault::kNotReady;
  }
}

// The open's failure from errno e: its error code, and its cause kept in drive.
int Failed(DriveHandle& drive, int e, bool mapped) {
  drive.fault = OpenFault(e, mapped);
  return OpenErrorCode(e);
}

// The file name of the letter's place, or nullptr; storage holds it when it has to be
// built.  Every search opens its drive, so the name is not made a path on the way.
const char* PlaceName(const Machine& m, char letter, std::string& storage) {
  const auto& mapped = m.config.drives[static_cast<std::size_t>(letter - 'A')];
  if (mapped) {
    if (mapped->empty()) return nullptr;
    if (mapped->front() == '/') return mapped->c_str();
    storage = (m.dir / *mapped).string();
    return storage.c_str();
  }
  if (letter == 'A') return "/dev/fd0";
  if (letter == 'B') return "/dev/fd1";
  return nullptr;
}

}  // namespace

std::optional<std::filesystem::path> DrivePlace(const Machine& m, char letter) {
  letter = ToUpperAscii(letter);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string storage;
  const char* name = PlaceName(m, letter, storage);
  if (name == nullptr) return std::nullopt;
  return std::filesystem::path(name);
}

DriveHandle::~DriveHandle() {
  if (fd >= 0) close(fd);
}

int OpenDrive(const Machine& m, char letter, bool for_write, DriveHandle& drive) {
  letter = ToUpperAscii(letter);
  drive.fault = DiskFault::kNoSuchDrive;
  if (letter < 'A' || letter > 'Z') return kInvalidDrive;
  std::string storage;
  const char* place = PlaceName(m, letter, storage);
  if (place == nullptr) return kDriveNotReady;
  const bool mapped = m.config.drives[static_cast<std::size_t>(letter - 'A')].has_value();
  // Non-blocking first, so that a FIFO in the drive's place cannot hang the open.
  int fd = open(place, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(drive, errno, mapped);
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int e = errno;
    close(fd);
    return Failed(drive, e, mapped);
  }
  drive.fault = DiskFault::kNone;
  if (S_ISDIR(st.st_mode)) {
    drive.fd = fd;
    drive.directory = true;
    return kFound;
  }
  if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
    close(fd);
    drive.fault = DiskFault::kNotReady;
    return kDriveNotReady;
  }
  // An image whose owner may not write it is a write-protected diskette, even for root.
  const bool protect = S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
  const bool writable = for_write && !protect;
  if (writable) {
    const int rw = open(place, O_RDWR | O_CLOEXEC);
    struct stat again {};
    // Only the place checked above, and only where writing is allowed.
    if (rw >= 0 && fstat(rw, &again) == 0 && again.st_dev == st.st_dev &&
        again.st_ino == st.st_ino) {
      close(fd);
      fd = rw;
      drive.writable = true;
    } else if (rw >= 0) {
      close(rw);
    }
  }
  // Reads of a block device wait for the medium as usual.
  if (S_ISBLK(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode)) {
    drive.size = static_cast<std::uint64_t>(st.st_size);
  } else {
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0) {
      const int e = errno;
      close(fd);
      return Failed(drive, e, mapped);
    }
    drive.size = static_cast<std::uint64_t>(end);
  }
  drive.fd = fd;
  drive.st = st;
  return kFound;
}

}  // namespace katalox::platform
