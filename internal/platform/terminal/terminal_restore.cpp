#include "platform/terminal/terminal_restore.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Present only in a build with a sanitizer: it calls back before ending the process with
// its report, which would otherwise end without the terminal given back.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace katalox::platform::terminal {
namespace {

// The one process-wide pointer: a signal handler can reach nothing else.  It points at the
// record owned by the live terminal device, and is cleared before that record goes away.
std::atomic<RestoreRecord*> active_record{nullptr};

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Wake(RestoreRecord& r) {
  r.resized.store(true);
  if (r.wake_fd >= 0) {
    const char byte = 'w';
    [[maybe_unused]] const ssize_t n = write(r.wake_fd, &byte, 1);  // full pipe: already awake
  }
}

void OnResize(int) {
  const int saved_errno = errno;
  if (RestoreRecord* r = active_record.load()) Wake(*r);
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  if (RestoreRecord* r = active_record.load()) {
    r->continued.store(true);
    Wake(*r);
  }
  errno = saved_errno;
}

void OnFatal(int sig) {
  if (RestoreRecord* r = active_record.load()) RestoreFromSignal(*r);
  // Die of the same signal, so the exit status and any core dump tell the truth.  The signal
  // is blocked while this handler runs and arrives as soon as it returns; a fault re-faults.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

void OnStop(int) {
  const int saved_errno = errno;
  RestoreRecord* r = active_record.load();
  // Once the terminal is given back for good, a stop leaves it as it is.
  const bool ours = r != nullptr && r->tty_fd >= 0 && !r->restored.load();
  if (ours) {
    WriteAll(r->tty_fd, r->sequence, r->sequence_length.load());
    if (r->have_original) tcsetattr(r->tty_fd, TCSADRAIN, &r->original);
  }
  // Stop as the default action does, with this handler back in place once continued.
  struct sigaction stop {
  }, mine{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t only_stop, before;
  sigemptyset(&only_stop);
  sigaddset(&only_stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only_stop, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (ours) {
    if (r->have_program_modes) tcsetattr(r->tty_fd, TCSADRAIN, &r->program_modes);
    WriteAll(r->tty_fd, r->resume_sequence, r->resume_length);
    Wake(*r);
  }
  errno = saved_errno;
}

// The process ends without a signal while full-screen: exit() called from deep down, or a
// sanitizer that has written its report.  The terminal comes back and what went to stderr,
// the report included, is copied out after it.
void OnProcessEnd() {
  if (RestoreRecord* r = active_record.load()) RestoreFromSignal(*r);
}

using DeathCallbackSetter = void (*)(void (*)(void));

// Where the sanitizers are shared libraries each keeps its own callback (a report of the
// undefined-behaviour checker ends the process through its copy, not the address
// checker's), so every loaded library that has the setter gets the callback.
int SetDeathCallbackIn(dl_phdr_info* info, std::size_t, void*) {
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
  void* library = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return 0;
  if (void* setter = dlsym(library, "__sanitizer_set_death_callback"))
    reinterpret_cast<DeathCallbackSetter>(setter)(OnProcessEnd);
  dlclose(library);
  return 0;
}

void InstallEndHooks() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  std::atexit(OnProcessEnd);
  if (__sanitizer_set_death_callback == nullptr) return;  // no sanitizer in this build
  __sanitizer_set_death_callback(OnProcessEnd);
  dl_iterate_phdr(SetDeathCallbackIn, nullptr);
}

void Install(RestoreRecord& r, int sig, void (*handler)(int), bool keep_ignored, int flags) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (keep_ignored && old.sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigfillset(&sa.sa_mask);
  sa.sa_flags = flags;
  if (sigaction(sig, &sa, &r.previous[sig]) == 0) r.installed[sig] = true;
}

}  // namespace

void AppendRestoreSequence(RestoreRecord& r, std::string_view text) {
  const std::size_t used = r.sequence_length.load();
  if (used + text.size() > sizeof r.sequence) return;
  std::memcpy(r.sequence + used, text.data(), text.size());
  r.sequence_length.store(used + text.size());
}

void InstallSignalHandlers(RestoreRecord& r) {
  stack_t stack{};
  stack.ss_sp = r.alt_stack;
  stack.ss_size = sizeof r.alt_stack;
  // On its own stack the crash handler still runs after a stack overflow.
  r.stack_installed = sigaltstack(&stack, &r.previous_stack) == 0;
  active_record.store(&r);
  InstallEndHooks();
  for (int sig : kEndingSignals) Install(r, sig, OnFatal, true, 0);
  for (int sig : kCrashSignals) Install(r, sig, OnFatal, false, SA_ONSTACK);
  Install(r, SIGWINCH, OnResize, false, SA_RESTART);
  Install(r, SIGCONT, OnContinue, false, SA_RESTART);
}

void InstallStopHandler(RestoreRecord& r, const termios& program_modes, std::string_view resume) {
  if (resume.size() > sizeof r.resume_sequence) return;
  struct sigaction current {};
  if (sigaction(SIGTSTP, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) return;
  r.program_modes = program_modes;
  r.have_program_modes = true;
  std::memcpy(r.resume_sequence, resume.data(), resume.size());
  r.resume_length = resume.size();
  Install(r, SIGTSTP, OnStop, true, SA_RESTART);
}

void RemoveSignalHandlers(RestoreRecord& r) {
  for (int sig = 0; sig < 32; ++sig) {
    if (r.installed[sig]) sigaction(sig, &r.previous[sig], nullptr);
    r.installed[sig] = false;
  }
  RestoreRecord* expected = &r;
  active_record.compare_exchange_strong(expected, nullptr);
  if (r.stack_installed) sigaltstack(&r.previous_stack, nullptr);
  r.stack_installed = false;
}

bool CollectStderr(RestoreRecord& r) {
  char name[] = "/tmp/katalox-stderr-XXXXXX";
  const int file = mkostemp(name, O_CLOEXEC);
  if (file < 0) return false;
  unlink(name);
  const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (real < 0) {
    close(file);
    return false;
  }
  std::fflush(stderr);
  if (dup2(file, STDERR_FILENO) < 0) {
    close(file);
    close(real);
    return false;
  }
  r.real_stderr = real;
  r.collected_stderr = file;
  return true;
}

void RestoreStderr(RestoreRecord& r) {
  const int real = r.real_stderr;
  const int file = r.collected_stderr;
  if (real < 0 || file < 0) return;
  r.real_stderr = r.collected_stderr = -1;
  dup2(real, STDERR_FILENO);
  close(real);
  char buffer[4096];
  off_t at = 0;
  while (true) {
    const ssize_t n = pread(file, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    at += n;
  }
  close(file);
}

void RestoreFromSignal(RestoreRecord& r) {
  if (r.restored.exchange(true)) return;
  const int saved_errno = errno;
  if (r.tty_fd >= 0) {
    WriteAll(r.tty_fd, r.sequence, r.sequence_length.load());
    if (r.have_original) tcsetattr(r.tty_fd, TCSAFLUSH, &r.original);
  }
  RestoreStderr(r);
  errno = saved_errno;
}

}  // namespace katalox::platform::terminal
