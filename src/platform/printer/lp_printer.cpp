#include "platform/printer/lp_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace katalox::platform {

namespace {

// The first executable lp on PATH, as a shell would find it, without a shell.
std::optional<std::string> FindLp() {
  const char* env = std::getenv("PATH");
  const std::string_view path = env != nullptr ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    std::string dir(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/lp";
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == std::string_view::npos) return std::nullopt;
    start = end + 1;
  }
}

int WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Starts lp with the job on its standard input and waits for it; 0 when it ended well.
int RunLp(const std::string& program, const std::optional<std::string>& queue,
          const std::vector<std::uint8_t>& job) {
  // The job waits in an anonymous file rather than a pipe: lp may read as slowly as it
  // likes, and an lp that ends early cannot leave a write hanging or raise SIGPIPE.
  const int in = ::memfd_create("katalox-lp-job", MFD_CLOEXEC);
  if (in < 0) return errno;
  int e = WriteAll(in, job);
  if (e == 0 && ::lseek(in, 0, SEEK_SET) != 0) e = errno;
  if (e != 0) {
    ::close(in);
    return e;
  }

  std::vector<std::string> args{"lp", "-o", "raw"};
  if (queue) {
    args.push_back("-d");
    args.push_back(*queue);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
  // lp reports its request id on standard output: it must not land on the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // Signals this program ignores or blocks are not lp's business.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(in);
  if (spawned != 0) return EIO;

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return EIO;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

class LpPrinter : public PrinterFace {
 public:
  explicit LpPrinter(std::optional<std::string> queue) : queue_(std::move(queue)) {}

  int BeginJob() override {
    job_.clear();
    program_ = FindLp();
    return program_ ? 0 : ENOENT;
  }

  int Write(std::span<const std::uint8_t> bytes) override {
    if (!program_) return ENOENT;
    job_.insert(job_.end(), bytes.begin(), bytes.end());
    return 0;
  }

  int EndJob() override {
    if (!program_) return 0;
    const std::string program = *std::exchange(program_, std::nullopt);
    // A job with nothing in it is no job at all: lp would only complain.
    if (job_.empty()) return 0;
    const int e = RunLp(program, queue_, job_);
    job_.clear();
    return e;
  }

 private:
  std::optional<std::string> queue_;
  std::optional<std::string> program_;  // found when the job began
  std::vector<std::uint8_t> job_;
};

}  // namespace

std::unique_ptr<PrinterFace> MakeLpPrinter(std::optional<std::string> queue) {
  return std::make_unique<LpPrinter>(std::move(queue));
}

}  // namespace katalox::platform
