#include "platform/printer/path_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace katalox::platform {

namespace {

bool IsDevicePath(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) return true;
  const std::string text = path.lexically_normal().string();
  return text.rfind("/dev/", 0) == 0;
}

// One write(2) that never raises SIGPIPE: a FIFO whose reader has gone fails with EPIPE, as
// any other printer fault, instead of ending the program.  The signal is held back for this
// thread while it writes and, when the write raised it, taken out of the pending set; the
// program's own way with SIGPIPE (the shell look-ups' standard output) stays as it was.
ssize_t WriteWithoutSigpipe(int fd, const std::uint8_t* data, std::size_t size) {
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, data, size);
  const int e = errno;
  if (n < 0 && e == EPIPE && !was_pending) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = e;
  return n;
}

class PathPrinter : public PrinterFace {
 public:
  explicit PathPrinter(std::filesystem::path path) : path_(std::move(path)) {}
  ~PathPrinter() override { AbandonJob(); }

  int BeginJob(const PrinterCodes&, const std::string&) override {
    if (fd_ >= 0) return 0;
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!IsDevicePath(path_)) flags |= O_APPEND | O_CREAT;
    // Opened without blocking, so that a FIFO nobody reads is an error instead of a hang,
    // and kept so: a printer that takes nothing leaves the job waiting with the keyboard
    // live, never the program stuck in a write.
    fd_ = ::open(path_.c_str(), flags, 0666);
    return fd_ < 0 ? errno : 0;
  }

  int Write(std::span<const std::uint8_t> bytes, std::size_t& taken) override {
    if (fd_ < 0) return EBADF;
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t n = WriteWithoutSigpipe(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kPrinterBusy;
      if (n < 0) return errno;
      if (n == 0) return EIO;
      done += static_cast<std::size_t>(n);
      taken += static_cast<std::size_t>(n);
    }
    return 0;
  }

  int EndJob() override {
    if (fd_ < 0) return 0;
    const int rc = ::close(std::exchange(fd_, -1));
    return rc == 0 || errno == EINTR ? 0 : errno;
  }

  WakeFd WaitOn() const override { return {fd_, POLLOUT}; }

  void AbandonJob() override {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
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
