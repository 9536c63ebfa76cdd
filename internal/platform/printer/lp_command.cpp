#include "platform/printer/lp_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/printer_face.h"

extern char** environ;

namespace katalox::platform {

namespace {

// How long a killed lp is given to go before it is left to the system.
constexpr int kStopWaitMs = 200;

}  // namespace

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

int MakeJobFile() {
  return ::memfd_create("katalox-lp-job", MFD_CLOEXEC);
}

std::string LpJobTitle(std::string_view what, std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string(what) + " " + stamp;
}

LpRun::~LpRun() {
  Stop();
}

int LpRun::Start(const std::string& program, const std::optional<std::string>& queue,
                 const std::vector<std::string>& options, const std::string& title, int job_fd) {
  Stop();
  if (::lseek(job_fd, 0, SEEK_SET) != 0) return errno;

  std::vector<std::string> args{"lp"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-t");
  args.push_back(title);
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
  posix_spawn_file_actions_adddup2(&actions, job_fd, STDIN_FILENO);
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
  if (spawned != 0) return EIO;
  pid_ = pid;
  // Where the system has no process descriptors, Check is simply asked again.
  pid_fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  return 0;
}

int LpRun::Check() {
  if (pid_ <= 0) return 0;
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(pid_, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return kPrinterBusy;
  Forget();
  if (done < 0) return EIO;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : EIO;
}

void LpRun::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  // Killed, it goes at once unless the kernel holds it; then it is left to end by itself
  // rather than waited for.
  if (pid_fd_ >= 0) {
    pollfd ended{pid_fd_, POLLIN, 0};
    ::poll(&ended, 1, kStopWaitMs);
  }
  int status = 0;
  ::waitpid(pid_, &status, WNOHANG);
  Forget();
}

void LpRun::Forget() {
  if (pid_fd_ >= 0) ::close(pid_fd_);
  pid_fd_ = -1;
  pid_ = -1;
}

}  // namespace katalox::platform
