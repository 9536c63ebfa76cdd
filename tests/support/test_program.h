#pragma once
// A fresh katalox program on the headless machine, in a temporary directory of its own.
//
// How a test scripts a session:
//
//   auto t = katalox::testing::MakeTestProgram({.rows = 25, .mouse = true});
//   t.dev.Key("Down");           // keys by name, 0-then-scan-code pairs for extended keys
//   t.dev.Type("abc");           // one key per character (UTF-8 or CP437 bytes)
//   t.dev.Key(27);               // a key by its PC code
//   t.dev.Click(12, 2);          // left press and release at column 12, row 2 (from 1)
//   t.dev.Then([&] {             // runs when the program next waits for input
//     EXPECT_EQ(RowText(t.p, 2).substr(0, 5), "Hello") << ScreenDump(t.p);
//   });
//   t.dev.Key("Esc");
//   RunTheScreen(t.p);           // the code under test reads the script
//
// A script that is not run to its end fails the test when the program goes: a screen that
// returned early would otherwise skip the checks inside its Then blocks.  A test that means to
// leave steps unread says so with t.LeaveScriptUnrun().
//
// Each step arrives one scripted moment (100 ms of the machine's clock) after the one before,
// so a click and a following key are never read as one (t.dev.set_step_gap_ms(0) hands each
// step to the very next poll, to script input that arrives together).  When the program waits for
// more input than the script holds, platform::ScriptExhausted is thrown with the screen in its
// message: a test never hangs.  Files the program reads or writes live in t.dir.

#include <filesystem>
#include <memory>

#include "frame/program.h"
#include "platform/headless_device.h"

namespace katalox::testing {

using platform::HeadlessDevice;
using platform::MouseButton;
using platform::ScriptExhausted;

struct TestOptions {
  int rows = 25;       // terminal rows: 25, 43 or 50 decide the adapter
  bool mouse = false;  // whether a mouse driver is present
};

class TestProgram {
 public:
  explicit TestProgram(TestOptions options);
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  // For a test whose screen is meant to stop before the script's end.
  void LeaveScriptUnrun() { script_may_be_left_ = true; }

  const std::filesystem::path dir;

 private:
  std::unique_ptr<Program> program_;
  bool script_may_be_left_ = false;

 public:
  Program& p;
  HeadlessDevice& dev;
  platform::Machine& m;
};

// The program's devices are initialised as at start-up (mouse driver, screen writer); the
// screen is in 80x25 colour text mode.
inline TestProgram MakeTestProgram(TestOptions options = {}) {
  return TestProgram(options);
}

// A fresh, empty directory under the system's temporary directory; the caller removes it.
std::filesystem::path MakeTempDir();

}  // namespace katalox::testing
