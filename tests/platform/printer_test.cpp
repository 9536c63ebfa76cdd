/*
 * Runs print jobs through a machine whose LPT1 is by turns a file, a device, a FIFO, an lp queue
 * or a recording printer, and checks which bytes arrive and which error comes back. A test builds
 * a machine over its own temporary directory, begins a PrintJob on it, writes, and ends the job.
 * The tests also pin down when a failure shows: as soon as the job begins, at a write, or not
 * before End. Limits and signal settings that would outlast a test are confined to a child
 * process.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/device_config.h"
#include "platform/headless_device.h"
#include "platform/headless_printer.h"
#include "platform/text_layer.h"
#include "support/fake_lp.h"
#include "support/files.h"
#include "support/test_program.h"

namespace katalox::platform {
namespace {

namespace fs = std::filesystem;
using testing::FakeLp;
using testing::MakeTempDir;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// A machine whose LPT1 is the given value (none: the default).
struct PrinterMachine {
  explicit PrinterMachine(std::optional<std::string> lpt1 = std::nullopt) : dir(MakeTempDir()) {
    DeviceConfig config;
    config.lpt1 = std::move(lpt1);
    m = MakeMachine(std::make_unique<HeadlessDevice>(), dir, config);
  }
  ~PrinterMachine() { fs::remove_all(dir); }
  // Declared before the machine because the constructor makes the directory first and then hands
  // it to MakeMachine.
  fs::path dir;
  std::unique_ptr<Machine> m;
};

// Three writes, which come out as ESC @, the text with CR LF, and a form feed: "one" becomes
// "\x1b@one\r\n\f". Tests that compare bytes or count writes depend on exactly this sequence.
bool PrintOneJob(Machine& m, std::string_view text) {
  PrintJob job(m);
  job.Write("\x1b@");
  job.WriteLine(text);
  job.FormFeed();
  return job.End();
}

TEST(PrinterValue, LpFormsAreCheckedAndEverythingElseIsAPath) {
  struct Case {
    const char* value;
    bool ok;
  };
  // After "lp" and a space at most one word may follow, and it may not begin with a dash; extra
  // blanks do no harm. "lpt1.prn" has no space after its first two letters, so it is a path, and a
  // path may contain spaces.
  const Case cases[] = {
      {"lp", true},        {"lp office", true}, {"lp  office ", true},  {"lp two words", false},
      {"lp -oraw", false}, {"lp -d x", false},  {"/dev/usb/lp0", true}, {"printer out.prn", true},
      {"lpt1.prn", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckPrinterValue(c.value).empty(), c.ok) << c.value;
    if (!c.ok) {
      EXPECT_THROW(ParseDeviceConfig(std::string("LPT1 = ") + c.value + "\n", "f"),
                   DeviceConfigError)
          << c.value;
    }
  }
}

TEST(PrinterFile, EachJobIsAppendedToLpt1PrnByDefault) {
  PrinterMachine pm;
  WriteFileBytes(pm.dir / "LPT1.PRN", "old\r\n");  // found whatever its case
  ASSERT_TRUE(PrintOneJob(*pm.m, "one"));
  ASSERT_TRUE(PrintOneJob(*pm.m, "two"));
  EXPECT_EQ(ReadFileBytes(pm.dir / "LPT1.PRN"), "old\r\n\x1b@one\r\n\f\x1b@two\r\n\f");
  // Still one file: the jobs went into the existing upper-case name and no lower-case twin was
  // made beside it.
  EXPECT_EQ(testing::FileNames(pm.dir), std::set<std::string>{"LPT1.PRN"});
}

TEST(PrinterFile, ANamedFileIsCreatedRelativeToTheProgramDirectory) {
  PrinterMachine pm("out/report file.txt");
  // Made after the machine, so the path need not exist until a job begins.
  fs::create_directory(pm.dir / "out");
  ASSERT_TRUE(PrintOneJob(*pm.m, "x"));
  EXPECT_EQ(ReadFileBytes(pm.dir / "out/report file.txt"), "\x1b@x\r\n\f");
}

TEST(PrinterFile, WhatCannotBeOpenedFailsTheFirstWrite) {
  // The error is already set when the job has been constructed, before anything is written, and it
  // stays through Write and End.
  const auto fails = [](PrinterMachine& pm) {
    PrintJob job(*pm.m);
    EXPECT_NE(job.error(), 0);
    EXPECT_FALSE(job.Write("a"));
    EXPECT_FALSE(job.End());
  };
  {
    PrinterMachine pm("/dev/katalox-no-such-printer");  // a device is never created
    fails(pm);
    EXPECT_FALSE(fs::exists("/dev/katalox-no-such-printer"));
  }
  {
    PrinterMachine pm("no/such/dir/lpt1.prn");
    fails(pm);
  }
  {
    PrinterMachine pm("fifo");  // nobody reads it: an error, not a hang
    ASSERT_EQ(::mkfifo((pm.dir / "fifo").c_str(), 0600), 0);
    fails(pm);
  }
  {
    PrinterMachine pm("sub");
    fs::create_directory(pm.dir / "sub");
    fails(pm);
  }
}

// A FIFO as LPT1, opened for reading here and never read; the job begun on it.
struct FifoPrinter {
  FifoPrinter() {
    pm.m->config.lpt1_timeout_s = 1;
    EXPECT_EQ(::mkfifo((pm.dir / "fifo").c_str(), 0600), 0);
    // The reading end has to be open before the job begins, since a FIFO nobody reads is an error
    // for the writer. O_NONBLOCK lets this open return without waiting for a writer.
    reader = ::open((pm.dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
    job = std::make_unique<PrintJob>(*pm.m);
  }
  ~FifoPrinter() {
    // The job goes first, while the FIFO still has its reader; members would otherwise be
    // destroyed only after the reader had been closed here.
    job.reset();
    if (reader >= 0) ::close(reader);
  }
  PrinterMachine pm{"fifo"};
  int reader = -1;
  std::unique_ptr<PrintJob> job;
};

TEST(PrinterFifo, AReaderThatLeavesIsEpipeWithoutASignal) {
  FifoPrinter fifo;
  ASSERT_EQ(fifo.job->error(), 0);
  ::close(std::exchange(fifo.reader, -1));
  // SIGPIPE's default would end this test program.
  EXPECT_FALSE(fifo.job->Write("after the reader left"));
  EXPECT_EQ(fifo.job->error(), EPIPE);
  // A SIGPIPE that was blocked during the write and left pending would strike once unblocked, so
  // surviving the write is not proof enough.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  struct sigaction now {};
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "the program's own way with SIGPIPE is untouched";
}

TEST(PrinterFifo, AReaderThatStopsReadingIsATimeOut) {
  FifoPrinter fifo;
  const std::string page(1 << 20, 'x');  // more than a pipe holds
  EXPECT_FALSE(fifo.job->Write(page));
  EXPECT_EQ(fifo.job->error(), ETIMEDOUT);
  EXPECT_FALSE(fifo.job->End());
}

TEST(PrinterFile, ADeviceIsWrittenWithoutCreating) {
  PrinterMachine pm("/dev/null");
  EXPECT_TRUE(PrintOneJob(*pm.m, "into nothing"));
}

// Run in a child: the limit and the ignored signal must not reach the other tests.
[[noreturn]] void WriteBeyondAFileSizeLimit() {
  PrinterMachine pm;
  // Ignored, the signal no longer ends the process, and the write that meets the limit returns
  // EFBIG instead.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  // The first write's 8 bytes fit within 10. The line adds 8 characters and CR LF, 18 in all, so
  // the second write crosses the limit.
  limit.rlim_cur = limit.rlim_max = 10;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  PrintJob job(*pm.m);
  const bool first = job.Write("12345678");
  const bool second = job.WriteLine("too much");
  // The exit status carries the verdict to the parent, where EXPECT_EXIT looks for 0.
  std::_Exit(first && !second && job.error() == EFBIG ? 0 : 1);
}

TEST(PrinterFile, AFileSizeLimitIsAPrinterErrorAtTheWriteThatMeetsIt) {
  EXPECT_EXIT(WriteBeyondAFileSizeLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FakeLp, OneRawJobPerReportThroughAnArgumentList) {
  // A shell would expand this queue name and create a file called pwned. Passed as a single
  // argument it reaches lp unchanged, and no such file appears in either directory checked below.
  PrinterMachine pm("lp $(touch${IFS}pwned)");
  PrintJob job(*pm.m);
  ASSERT_TRUE(job.Write("\x1b@"));
  ASSERT_TRUE(job.WriteLine("; rm -rf / `x` $HOME"));
  EXPECT_FALSE(fs::exists(bin_ / "args0")) << "handed over before the job ended";
  ASSERT_TRUE(job.End());
  EXPECT_EQ(LogUntimed("args0"), "-o\nraw\n-t\nkatalox TIME\n-d\n$(touch${IFS}pwned)\n");
  EXPECT_EQ(Log("input0"), "\x1b@; rm -rf / `x` $HOME\r\n");
  EXPECT_FALSE(fs::exists(pm.dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  // A second job on the same machine starts lp afresh, with its own numbered input.
  ASSERT_TRUE(PrintOneJob(*pm.m, "second"));
  EXPECT_EQ(Log("input1"), "\x1b@second\r\n\f");
}

TEST_F(FakeLp, WithoutAQueueLpGetsOnlyTheRawOptionAndTheTitle) {
  PrinterMachine pm("lp");
  ASSERT_TRUE(PrintOneJob(*pm.m, "x"));
  EXPECT_EQ(LogUntimed("args0"), "-o\nraw\n-t\nkatalox TIME\n");
}

TEST_F(FakeLp, LpEndingBadlyIsAPrinterErrorAtTheJobsEnd) {
  PrinterMachine pm("lp");
  setenv("LP_STATUS", "1", 1);
  PrintJob job(*pm.m);
  // The write succeeds all the same: lp's exit status is known only once the job has ended.
  EXPECT_TRUE(job.WriteLine("x"));
  EXPECT_FALSE(job.End());
  EXPECT_NE(job.error(), 0);
}

TEST_F(FakeLp, LpThatCannotStartIsAPrinterError) {
  PrinterMachine pm("lp");
  // The script is there, but its interpreter is not, so executing it fails.
  Install("#!/nonexistent/interpreter\n");
  EXPECT_FALSE(PrintOneJob(*pm.m, "x"));
}

TEST_F(FakeLp, NoLpOnThePathFailsTheFirstWrite) {
  PrinterMachine pm("lp");
  setenv("PATH", "/nonexistent", 1);
  PrintJob job(*pm.m);
  EXPECT_FALSE(job.Write("x"));
  EXPECT_EQ(job.error(), ENOENT);
}

TEST_F(FakeLp, AnLpThatHangsIsATimeOutAndIsStopped) {
  PrinterMachine pm("lp");
  pm.m->config.lpt1_timeout_s = 1;
  // This lp notes its process id, reads all its input and then stops itself. The writes therefore
  // succeed, and it is End that waits in vain for an exit. A stopped process does not act on an
  // ordinary SIGTERM until it is continued.
  Install("#!/bin/sh\necho $$ > \"$LOGDIR/pid\"\ncat > /dev/null\nkill -STOP $$\n");
  PrintJob job(*pm.m);
  ASSERT_TRUE(job.WriteLine("x"));
  EXPECT_FALSE(job.End());
  EXPECT_EQ(job.error(), ETIMEDOUT);
  const pid_t pid = std::stoi(Log("pid"));
  // Gone, or a zombie the system reaps: not stopped, waiting for a server.
  const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
  // The state letter follows the program name, as in "123 (lp) Z". The name may itself contain a
  // parenthesis, hence the search for the last one.
  const auto state = stat.rfind(')');
  EXPECT_TRUE(stat.empty() || (state != std::string::npos && stat[state + 2] == 'Z')) << stat;
}

TEST_F(FakeLp, AnEmptyJobIsNotSubmitted) {
  PrinterMachine pm("lp");
  {
    PrintJob job(*pm.m);
    // Ending a job without any writes counts as success, though lp is never started.
    EXPECT_TRUE(job.End());
  }
  EXPECT_FALSE(fs::exists(bin_ / "args0"));
}

TEST(HeadlessPrinter, RecordsJobsAndFailsFromTheNthWrite) {
  PrinterMachine pm;
  HeadlessPrinter& lpt = UseHeadlessPrinter(*pm.m);
  ASSERT_TRUE(PrintOneJob(*pm.m, "a"));
  // Writes are counted across jobs: the first job took 1 to 3, "b" is the 4th, and "c" is the 5th
  // and fails.
  lpt.FailFromWrite(5);
  PrintJob job(*pm.m);
  EXPECT_TRUE(job.Write("b"));
  EXPECT_FALSE(job.WriteLine("c"));
  EXPECT_FALSE(job.FormFeed());
  EXPECT_EQ(lpt.writes(), 5) << "no write is passed on after a failure";
  EXPECT_FALSE(job.End());
  // The failed line leaves no bytes behind, so the second job holds just "b".
  EXPECT_EQ(lpt.bytes(), "\x1b@a\r\n\fb");
  ASSERT_EQ(lpt.jobs().size(), 2u);
  EXPECT_EQ(lpt.jobs()[1], "b");
  EXPECT_FALSE(fs::exists(pm.dir / "lpt1.prn"));
}

// The terminal lost in the middle of a report unwinds through the job: nothing of the half
// report is handed over, and the hand-over's wait (which reads the terminal) is not entered.
TEST(HeadlessPrinter, AJobLeftByAnExceptionIsGivenUpNotHandedOver) {
  PrinterMachine pm;
  HeadlessPrinter& lpt = UseHeadlessPrinter(*pm.m);
  lpt.StallEnd();
  // The machine's own clock is compared, so a wait during unwinding would show up as time passed.
  const std::int64_t before = NowMs(*pm.m);
  EXPECT_THROW(
      {
        PrintJob job(*pm.m);
        job.WriteLine("half a report");
        throw std::runtime_error("terminal lost");
      },
      std::runtime_error);
  EXPECT_EQ(NowMs(*pm.m), before) << "the hand-over's wait was entered";
  EXPECT_EQ(lpt.jobs_abandoned(), 1);
  EXPECT_FALSE(lpt.in_job());
}

}  // namespace
}  // namespace katalox::platform
