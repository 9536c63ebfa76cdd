/*
 * Builds a program on a headless machine in a fresh temporary directory and, at the end, checks
 * that the scripted input was used up before it clears the directory away. The directory comes
 * first because the machine is built on it. The references p, dev and m point into the program
 * that program_ owns.
 */
#include "support/test_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <system_error>

#include "devices/mouse_state.h"
#include "devices/screen_writer.h"
#include "support/screen.h"

namespace katalox::testing {

namespace {

std::unique_ptr<Program> BuildProgram(const std::filesystem::path& dir, TestOptions options) {
  auto program = std::make_unique<Program>();
  program->ui.machine =
      platform::MakeMachine(std::make_unique<HeadlessDevice>(options.rows, options.mouse), dir);
  InitMouse(program->m(), program->ui.mouse);
  InitScreenWriter(program->m(), program->ui.writer);
  return program;
}

}  // namespace

std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "katalox-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return pattern;
}

TestProgram::TestProgram(TestOptions options)
    : dir(MakeTempDir()),
      program_(BuildProgram(dir, options)),
      p(*program_),
      dev(static_cast<HeadlessDevice&>(*program_->ui.machine->device)),
      m(*program_->ui.machine) {}

TestProgram::~TestProgram() {
  // ADD_FAILURE does not leave the function, so the clean-up below still runs; the dump needs the
  // program alive.
  if (!script_may_be_left_ && !dev.ScriptDone()) {
    ADD_FAILURE() << "the screen returned before its script ran out: " << dev.StepsLeft()
                  << " step(s) unread\n"
                  << ScreenDump(p);
  }
  program_.reset();
  // With an error_code, remove_all reports a failed removal there and does not throw from the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace katalox::testing
