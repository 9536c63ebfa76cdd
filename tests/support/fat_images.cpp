/*
 * Builds one shell command line that formats an image, makes its folders and copies its files in,
 * then runs it and turns a failure into an exception. RunShell collects the output and exit status
 * that the exception is decided on and reports.
 */
#include "support/fat_images.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "support/tmux_shell.h"

namespace katalox::testing {

ShellRun RunShell(const std::string& command) {
  ShellRun run;
  const std::string line =
      "PATH=\"$PATH:/usr/sbin:/sbin\" MTOOLS_SKIP_CHECK=1 " + command + " 2>&1";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), buf.size(), pipe) != nullptr) run.output += buf.data();
  const int status = ::pclose(pipe);
  // A command ended by a signal has no exit status and keeps -1, as does one whose pipe could not
  // be opened.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void MakeFatImage(const std::filesystem::path& image, const std::string& label,
                  const std::vector<std::pair<std::string, std::string>>& files) {
  // The size is in blocks of 1024 bytes, so 1440 makes the 1.44 MB floppy.
  std::string command = "mkfs.fat -C " + (label.empty() ? "" : "-n " + Quote(label) + " ") +
                        Quote(image.string()) + " 1440 >/dev/null";
  const std::filesystem::path scratch = image.string() + ".file";
  std::set<std::string> folders;
  for (const auto& [name, content] : files) {
    if (const std::size_t slash = name.rfind('/'); slash != std::string::npos) {
      const std::string folder = name.substr(0, slash);
      // Two files in SUB give one mmd, since making a folder twice would fail. For "A/B/F.TXT"
      // only "A/B" is made, so A must come from an earlier file.
      if (folders.insert(folder).second)
        command += " && mmd -i " + Quote(image.string()) + " ::" + Quote(folder);
    }
    // With %s the content is printed as it is, percent signs and backslashes included. It must
    // hold no NUL byte, which would end the command line early.
    command += " && printf %s " + Quote(content) + " > " + Quote(scratch.string()) +
               " && mcopy -i " + Quote(image.string()) + " " + Quote(scratch.string()) +
               " ::" + Quote(name);
  }
  command += " && rm -f " + Quote(scratch.string());
  // The && chain stops at the first tool that fails, and its status is the one tested here.
  const ShellRun made = RunShell(command);
  if (made.status != 0)
    throw std::runtime_error("cannot make " + image.string() + ": " + made.output);
}

}  // namespace katalox::testing
