// The floor under a key's time through tmux: a program that does no work of its own and
// writes, for each key, the bytes katalox wrote for it.  Its directory holds "start", what
// katalox wrote up to the screen, and "key-XX" for each key by its last byte in hex.

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteWhole(const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  std::string answers[256];
  for (int key = 0; key < 256; ++key) {
    char name[16];
    std::snprintf(name, sizeof name, "/key-%02X", key);
    answers[key] = FileText(dir + name);
  }
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    cfmakeraw(&mode);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  if (!WriteWhole(FileText(dir + "/start"))) return 1;
  unsigned char keys[64];
  for (ssize_t n; (n = read(STDIN_FILENO, keys, sizeof keys)) > 0;) {
    for (ssize_t i = 0; i < n; ++i) {
      if (keys[i] == 'q') return 0;
      if (!answers[keys[i]].empty() && !WriteWhole(answers[keys[i]])) return 1;
    }
  }
  return 0;
}
