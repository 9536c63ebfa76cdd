#include "platform/printer/path_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/write_all.h"

namespace katalox::platform {

namespace {

bool IsDevicePath(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) return true;
  const std::string text = path.lexically_normal().string();
  return text.rfind("/dev/", 0) == 0;
}

class PathPrinter : public PrinterFace {
 public:
  explicit PathPrinter(std::filesystem::path path) : path_(std::move(path)) {}
  ~PathPrinter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int BeginJob(const PrinterCodes&) override {
    if (fd_ >= 0) return 0;
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!IsDevicePath(path_)) flags |= O_APPEND | O_CREAT;
    // Opened without blocking, so that a FIFO nobody reads is an error instead of a hang;
    // the writes themselves then wait for the printer as usual.
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0) return errno;
    const int fl = ::fcntl(fd_, F_GETFL);
    if (fl < 0 || ::fcntl(fd_, F_SETFL, fl & ~O_NONBLOCK) < 0) {
      const int e = errno;
      ::close(fd_);
      fd_ = -1;
      return e;
    }
    return 0;
  }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (fd_ < 0) return EBADF;
    return WriteAll(fd_, bytes);
  }

  int EndJob() override {
    if (fd_ < 0) return 0;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? 0 : errno;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PrinterFace> MakePathPrinter(std::filesystem::path path) {
  return std::make_unique<PathPrinter>(std::move(path));
}

}  // namespace katalox::platform
