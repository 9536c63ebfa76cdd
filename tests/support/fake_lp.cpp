/*
 * Puts a shell script named lp in a temporary directory at the front of PATH, so that code under
 * test runs it in place of the real one. The script logs into that same directory through LOGDIR,
 * and the tests read the logs back by name. SetUp saves the environment it replaces and TearDown
 * restores it before removing the directory.
 */
#include "support/fake_lp.h"

#include <cstdlib>

#include "support/files.h"
#include "support/test_program.h"

namespace katalox::testing {

void FakeLp::SetUp() {
  bin_ = MakeTempDir();
  old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The run's number is the count of args files already there, so the first run writes args0 and
  // input0, the second args1 and input1.
  Install(
      "#!/bin/sh\n"
      "n=$(ls \"$LOGDIR\" | grep -c '^args' )\n"
      "printf '%s\\n' \"$@\" > \"$LOGDIR/args$n\"\n"
      "cat > \"$LOGDIR/input$n\"\n"
      "echo 'request id is office-1 (1 file(s))'\n"
      "exit ${LP_STATUS:-0}\n");
  setenv("LOGDIR", bin_.c_str(), 1);
  // The queue's paper is asked of no print server the machine may have.
  old_cups_server_ = std::getenv("CUPS_SERVER") ? std::getenv("CUPS_SERVER") : "";
  setenv("CUPS_SERVER", (bin_ / "no-cups.sock").c_str(), 1);
  // The old PATH stays behind the new directory because the script itself needs ls, grep and cat.
  setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
  unsetenv("LP_STATUS");
}

void FakeLp::TearDown() {
  setenv("PATH", old_path_.c_str(), 1);
  unsetenv("LOGDIR");
  // An empty saved value stands for a variable that was not set.
  if (old_cups_server_.empty()) {
    unsetenv("CUPS_SERVER");
  } else {
    setenv("CUPS_SERVER", old_cups_server_.c_str(), 1);
  }
  unsetenv("LP_STATUS");
  std::filesystem::remove_all(bin_);
}

void FakeLp::Install(const std::string& script) {
  WriteFileBytes(bin_ / "lp", script);
  std::filesystem::permissions(bin_ / "lp", std::filesystem::perms::owner_all);
}

std::string FakeLp::Log(const std::string& name) {
  return ReadFileBytes(bin_ / name);
}

std::string WithoutJobTimes(const std::string& text) {
  // False when the range runs past the end of the text, so callers need no length check for it.
  const auto digits = [&](std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    }
    return true;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // Eight digits, a dash and six digits make the 15 characters skipped. In "120240501-101500"
    // the first try fails, the 1 is copied, and the match starts at the next character.
    if (digits(i, 8) && i + 8 < text.size() && text[i + 8] == '-' && digits(i + 9, 6)) {
      out += "TIME";
      i += 15;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string FakeLp::LogUntimed(const std::string& name) {
  return WithoutJobTimes(Log(name));
}

}  // namespace katalox::testing
