#include "platform/printer/queue_paper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/module_loader.h"
#include "platform/printer/queue_paper_module.h"
#include "platform/printer_face.h"
#include "platform/write_all.h"

namespace katalox::platform {

namespace {

// How long a stopped look-up is given to go before it is left to the system.
constexpr int kStopWaitMs = 200;

// What the child tells: "WIDTH HEIGHT" in points, or nothing at all.
std::string AnswerOf(const std::optional<SheetSize>& sheet) {
  if (!sheet) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.4f %.4f\n", sheet->width, sheet->height);
  return text;
}

std::optional<SheetSize> SheetOfAnswer(const std::string& answer) {
  SheetSize sheet;
  if (std::sscanf(answer.c_str(), "%lf %lf", &sheet.width, &sheet.height) != 2) return {};
  if (!PaperSheet(sheet)) return std::nullopt;
  return sheet;
}

// The child: nothing of the program's but the answer pipe.  Signals and standard files
// are the system's again, so that a fault in the library reaches neither the terminal nor
// the program's handlers.
[[noreturn]] void RunChild(int answer_fd, const QueuePaperSource& source,
                           const std::optional<std::string>& queue) {
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
  }
  // The terminal, the catalogue and its lock stay the program's: a child that outlives its
  // kill (stuck in the kernel) must not hold the catalogue's lock.
  if (answer_fd > STDERR_FILENO + 1) ::close_range(STDERR_FILENO + 1, answer_fd - 1, 0);
  ::close_range(answer_fd + 1, ~0u, 0);
  const std::string answer = AnswerOf(source(queue));
  const int e = WriteAll(answer_fd, answer);
  ::_exit(e == 0 ? 0 : 1);
}

}  // namespace

std::optional<SheetSize> QueuePaperFromCups(const std::optional<std::string>& queue) {
  int error = 0;
  const QueuePaperModule* cups = OpenModule<QueuePaperModule>(
      kQueuePaperModuleName, kQueuePaperModuleEntry, kQueuePaperModuleVersion, error);
  // Without the module the paper is the fallback, as without a print server.
  SheetSize sheet;
  if (cups == nullptr ||
      !cups->queue_paper(queue ? queue->c_str() : nullptr, &sheet.width, &sheet.height))
    return std::nullopt;
  return sheet;
}

QueuePaperLookup::~QueuePaperLookup() {
  Stop();
}

int QueuePaperLookup::Start(const QueuePaperSource& source,
                            const std::optional<std::string>& queue) {
  Stop();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return e;
  }
  if (pid == 0) {
    ::close(fds[0]);
    RunChild(fds[1], source, queue);
  }
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  pid_ = pid;
  answer_fd_ = fds[0];
  answer_.clear();
  return 0;
}

int QueuePaperLookup::Check(std::optional<SheetSize>& paper) {
  if (pid_ <= 0) return 0;
  char buffer[256];
  for (;;) {
    const ssize_t n = ::read(answer_fd_, buffer, sizeof buffer);
    if (n > 0) {
      // More than an answer is no answer.
      if (answer_.size() < sizeof buffer) answer_.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return kPrinterBusy;
    break;  // the end of the answer, or a pipe that failed: what came is all there is
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  const bool whole = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  paper = whole ? SheetOfAnswer(answer_) : std::nullopt;
  Forget();
  return 0;
}

WakeFd QueuePaperLookup::WaitOn() const {
  return {answer_fd_, POLLIN};
}

void QueuePaperLookup::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  pollfd gone{answer_fd_, POLLIN, 0};  // the pipe's end comes with the child's
  ::poll(&gone, 1, kStopWaitMs);
  int status = 0;
  ::waitpid(pid_, &status, WNOHANG);
  Forget();
}

void QueuePaperLookup::Forget() {
  if (answer_fd_ >= 0) ::close(answer_fd_);
  answer_fd_ = -1;
  pid_ = -1;
  answer_.clear();
}

}  // namespace katalox::platform
