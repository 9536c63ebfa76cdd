#pragma once
// A scratch directory in which the built converters are run, and the bytes of the old
// record layouts they read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace katalox::converters::testing {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline const std::string kConvert43 = KX_BINARY_DIR "/convert43";
inline const std::string kConvert100 = KX_BINARY_DIR "/convert100";

struct RunResult {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Filler past a text's length, so a test sees whether it leaks into the output.
inline constexpr std::uint8_t kJunk = 'z';

// One record of disk number, length byte and text, padded with junk to size.
inline Bytes Record(std::size_t size, std::int16_t disk, std::uint8_t length,
                    const std::string& text) {
  Bytes r(size, kJunk);
  const auto d = static_cast<std::uint16_t>(disk);
  r[0] = static_cast<std::uint8_t>(d & 0xFF);
  r[1] = static_cast<std::uint8_t>(d >> 8);
  r[2] = length;
  for (std::size_t i = 0; i < text.size() && 3 + i < size; ++i) {
    r[3 + i] = static_cast<std::uint8_t>(text[i]);
  }
  return r;
}
inline Bytes OldRecord(std::int16_t disk, const std::string& text) {
  return Record(51, disk, static_cast<std::uint8_t>(text.size()), text);
}
inline Bytes ShortRecord(std::int16_t disk, const std::string& text) {
  return Record(43, disk, static_cast<std::uint8_t>(text.size()), text);
}

inline Bytes Concat(const std::vector<Bytes>& records) {
  Bytes all;
  for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
  return all;
}

class ConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("kx_conv_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    dir_ = root_ / "work";
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  Bytes ReadFile(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name << " missing";
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // Every name in the directory, hidden ones included.
  // The files of a directory, but for the catalogue's lock file, which convert100 leaves
  // beside the catalogue as katalox does.
  static std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with('.') && name.ends_with(".lock")) continue;
      names.insert(name);
    }
    return names;
  }
  std::set<std::string> Names() const { return NamesIn(dir_); }

  // Runs a built program in the scratch directory, its output going to files, under a
  // file size limit when one is given.
  RunResult Run(const std::string& program, rlim_t file_size_limit = RLIM_INFINITY) const {
    return RunWith(program, {}, file_size_limit);
  }
  RunResult RunWith(const std::string& program, const std::vector<std::string>& args,
                    rlim_t file_size_limit = RLIM_INFINITY) const {
    const fs::path out = root_ / "stdout";
    const fs::path err = root_ / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || ::chdir(dir_.c_str()) != 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) {
        ::_exit(127);
      }
      const rlimit limit{file_size_limit, file_size_limit};
      // As a shell starts it: the program itself must turn the signal into a failed write.
      std::signal(SIGXFSZ, SIG_DFL);
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    RunResult result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      result.status = WEXITSTATUS(status);
    }
    auto slurp = [](const fs::path& p) {
      std::ifstream f(p, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(f), {});
    };
    result.out = slurp(out);
    result.err = slurp(err);
    return result;
  }

  fs::path root_;
  fs::path dir_;
};

}  // namespace katalox::converters::testing
