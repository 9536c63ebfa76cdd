#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "catalog/catalogue_lock.h"
#include "converter_fixture.h"
#include "platform/file_lock.h"

namespace katalox::converters::testing {
namespace {

struct Converter {
  std::string program;
  std::string input;
  std::size_t input_record;
  std::string output;
  std::string missing_line;
  std::string cannot_open_line;
};

const Converter kConverters[] = {
    {kConvert43, "kx.dbs", 51, "newkx.dbs", "file error! make sure kx.dbf is in this directory\n",
     "file error! can not open newkx.dbs\n"},
    {kConvert100, "NEWkx.dbs", 43, "VQMkx.dbs",
     "file error! make sure NEWkx.dbf is in this directory\n",
     "file error! can not open VQMkx.dbs\n"},
};

Bytes Whole(const Converter& c, int count) {
  std::vector<Bytes> records;
  for (int i = 0; i < count; ++i) {
    records.push_back(Record(c.input_record, static_cast<std::int16_t>(i), 3, "abc"));
  }
  return Concat(records);
}

TEST_F(ConverterTest, MissingInputIsReportedAndNothingIsTouched) {
  for (const auto& c : kConverters) {
    SCOPED_TRACE(c.program);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.missing_line);  // not a terminal: nothing cleared
    EXPECT_TRUE(Names().empty());

    // A directory of the input's name is no input; an earlier output stays as it was.
    fs::create_directory(dir_ / c.input);
    WriteFile(c.output, {'o', 'l', 'd'});
    r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.missing_line);
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
    EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
  }
}

// A pipe as the input hung the converter; a link to /dev/zero would have given records of
// zeros until the disk was full.  Neither is an old catalogue.
TEST_F(ConverterTest, AnInputThatIsNoRegularFileIsRefused) {
  for (const auto& c : kConverters) {
    for (const bool pipe : {true, false}) {
      SCOPED_TRACE(c.program + (pipe ? " pipe" : " /dev/zero"));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (pipe) {
        ASSERT_EQ(::mkfifo((dir_ / c.input).c_str(), 0600), 0);
      } else {
        fs::create_symlink("/dev/zero", dir_ / c.input);
      }
      WriteFile(c.output, {'o', 'l', 'd'});
      const RunResult r = Run(c.program);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, c.missing_line);
      EXPECT_NE(r.err.find("cannot read " + c.input + ": not a regular file"), std::string::npos)
          << r.err;
      EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
      EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
    }
  }
}

TEST_F(ConverterTest, OutputThatCannotBeCreatedConvertsNothing) {
  for (const auto& c : kConverters) {
    SCOPED_TRACE(c.program);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const Bytes input = Whole(c, 2);
    WriteFile(c.input, input);
    fs::create_directory(dir_ / c.output);
    const RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.cannot_open_line);
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));  // no temporary left
    EXPECT_TRUE(fs::is_empty(dir_ / c.output));
    EXPECT_EQ(ReadFile(c.input), input);
  }
}

// convert100 writes the catalogue only as its one writer: while a katalox holds it, nothing
// is converted and the catalogue stays as it was; once that katalox has ended, it converts.
TEST_F(ConverterTest, TheCatalogueOfARunningKataloxIsLeftAlone) {
  const Converter& c = kConverters[1];
  WriteFile(c.input, Whole(c, 2));
  WriteFile(c.output, Bytes{'o', 'l', 'd'});
  {
    platform::FileLock lock;
    ASSERT_EQ(LockCatalogue(dir_ / c.output, "katalox", lock).outcome,
              platform::FileLock::Outcome::kTaken);
    const RunResult r = Run(c.program);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.cannot_open_line);
    EXPECT_NE(r.err.find("VQMkx.dbs is in use by katalox (process " + std::to_string(getpid())),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
  }
  const RunResult r = Run(c.program);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(c.output).size(), 2 * 100u);
}

TEST_F(ConverterTest, PartialLastRecordStopsWithTheRecordsBeforeIt) {
  for (const auto& c : kConverters) {
    SCOPED_TRACE(c.program);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Bytes input = Whole(c, 2);
    input.insert(input.end(), 10, 'x');
    WriteFile(c.input, input);
    // An earlier output under another spelling is the one replaced.
    std::string other = c.output;
    for (char& ch : other) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    WriteFile(other, {'o', 'l', 'd'});

    const RunResult r = Run(c.program);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 1);  // not one of the file error lines
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("I/O error"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.input), std::string::npos) << r.err;
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, other}));
    const std::size_t out_record = c.input_record == 51 ? 43 : 100;
    EXPECT_EQ(ReadFile(other).size(), 2 * out_record);
  }
}

TEST_F(ConverterTest, FailedWriteLeavesTheEarlierOutputAsItWas) {
  for (const auto& c : kConverters) {
    SCOPED_TRACE(c.program);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(c.input, Whole(c, 3));
    WriteFile(c.output, {'o', 'l', 'd'});
    const RunResult r = Run(c.program, /*file_size_limit=*/60);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("I/O error writing " + c.output), std::string::npos) << r.err;
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
    EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
  }
}

// The replaced output keeps its permissions.  An output without write permission is
// write-protected, for root too: it is refused and stays as it was.
TEST_F(ConverterTest, TheReplacedOutputKeepsItsPermissionsAndAProtectedOneIsRefused) {
  const auto& c = kConverters[1];
  for (const fs::perms mode : {fs::perms(0444), fs::perms(0640), fs::perms(0600)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteFile(c.input, Whole(c, 2));
    WriteFile(c.output, {'o', 'l', 'd'});
    fs::permissions(dir_ / c.output, mode);
    const RunResult r = Run(c.program);
    const bool refused = (mode & fs::perms::owner_write) == fs::perms::none;
    if (refused) {
      EXPECT_EQ(r.out, c.cannot_open_line);
      EXPECT_EQ(ReadFile(c.output), (Bytes{'o', 'l', 'd'}));
    } else {
      EXPECT_EQ(r.out, "2 records converted\n");
      EXPECT_EQ(ReadFile(c.output).size(), 200u);
    }
    EXPECT_EQ(fs::status(dir_ / c.output).permissions(), mode);
    EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
  }
}

// An output that is a link into another directory is written through: the link stays and
// the file it points at takes the records; a write-protected one there is refused.
TEST_F(ConverterTest, AnOutputThatIsALinkIsWrittenThrough) {
  for (const auto& c : kConverters) {
    for (const bool protect : {false, true}) {
      SCOPED_TRACE(c.program + (protect ? " write-protected" : ""));
      fs::remove_all(root_ / "store");
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      fs::create_directories(root_ / "store");
      WriteFile(c.input, Whole(c, 2));
      const fs::path real = root_ / "store" / "real.dbs";
      std::ofstream(real) << "old";
      if (protect) fs::permissions(real, fs::perms(0444));
      fs::create_symlink("../store/real.dbs", dir_ / c.output);

      const RunResult r = Run(c.program);
      EXPECT_EQ(r.out, protect ? c.cannot_open_line : "2 records converted\n");
      EXPECT_EQ(fs::read_symlink(dir_ / c.output), "../store/real.dbs");
      const std::size_t out_record = c.input_record == 51 ? 43 : 100;
      EXPECT_EQ(fs::file_size(real), protect ? 3 : 2 * out_record);
      EXPECT_EQ(Names(), (std::set<std::string>{c.input, c.output}));
      EXPECT_EQ(NamesIn(root_ / "store"), (std::set<std::string>{"real.dbs"}));
    }
  }
}

// Runs a program with its standard output on a pseudo-terminal; returns what it wrote.
std::string RunOnTerminal(const std::string& program, const fs::path& dir) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no pty";
  const std::string slave = ::ptsname(master);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int s = ::open(slave.c_str(), O_RDWR);
    if (s < 0 || ::chdir(dir.c_str()) != 0 || ::dup2(s, 1) < 0) ::_exit(127);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  std::string text;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // EIO once the program has closed the terminal
    }
  }
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  return text;
}

TEST_F(ConverterTest, OnlyATerminalIsClearedAndOnlyForAMissingInput) {
  const std::string clear = "\x1b[H\x1b[2J";
  std::string missing = RunOnTerminal(kConvert100, dir_);
  EXPECT_EQ(missing.rfind(clear, 0), 0u) << missing;
  EXPECT_NE(missing.find("file error! make sure NEWkx.dbf is in this directory"),
            std::string::npos);

  WriteFile("kx.dbs", {});
  const std::string converted = RunOnTerminal(kConvert43, dir_);
  EXPECT_EQ(converted.find('\x1b'), std::string::npos) << converted;
  EXPECT_NE(converted.find("0 records converted"), std::string::npos) << converted;
}

}  // namespace
}  // namespace katalox::converters::testing
