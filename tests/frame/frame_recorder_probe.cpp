// katalox on the terminal face, as its main runs it, that also keeps the frame it shows while
// it waits for input in the file "frame" of its directory: the tmux tests compare what the
// terminal shows with it.  The file: a line "count rows bright cursor_visible cursor_row
// cursor_col pointer_visible pointer_row pointer_col", then the rows x 80 cells' two bytes.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/settings_file.h"
#include "frame/program.h"
#include "frame/program_run.h"
#include "frame/screen_lock.h"
#include "platform/device.h"
#include "platform/file_lock.h"
#include "platform/program_directory.h"
#include "platform/terminal/terminal_session.h"

namespace {

using katalox::platform::Device;
using katalox::platform::Frame;
using katalox::platform::InputEvent;
using katalox::platform::VideoMemory;
using katalox::platform::WakeFd;

class RecordingDevice : public Device {
 public:
  RecordingDevice(std::unique_ptr<Device> inner, std::filesystem::path file)
      : inner_(std::move(inner)), file_(std::move(file)) {}

  void Present(const Frame& frame) override {
    inner_->Present(frame);
    if (frame.video == nullptr) return;
    video_ = *frame.video;
    frame_ = frame;
    frame_.video = &video_;
  }
  void Poll(std::vector<InputEvent>& events, int timeout_ms, WakeFd also) override {
    if (timeout_ms != 0 && frame_.video != nullptr) Record();
    inner_->Poll(events, timeout_ms, also);
  }
  void Bell() override { inner_->Bell(); }
  void Sleep(int ms) override { inner_->Sleep(ms); }
  std::int64_t NowMs() override { return inner_->NowMs(); }
  int TerminalRows() override { return inner_->TerminalRows(); }
  bool MouseAvailable() override { return inner_->MouseAvailable(); }

 private:
  // Whole or not at all: written beside it, then renamed over it.
  void Record() {
    const std::filesystem::path part = file_.string() + ".part";
    {
      std::ofstream out(part, std::ios::binary);
      out << ++count_ << ' ' << video_.rows << ' ' << video_.bright_background << ' '
          << frame_.cursor_visible << ' ' << frame_.cursor_row << ' ' << frame_.cursor_col << ' '
          << frame_.pointer_visible << ' ' << frame_.pointer_row << ' ' << frame_.pointer_col
          << '\n';
      out.write(reinterpret_cast<const char*>(video_.bytes),
                static_cast<std::streamsize>(video_.rows * katalox::platform::kColumns * 2));
    }
    std::filesystem::rename(part, file_);
  }

  std::unique_ptr<Device> inner_;
  std::filesystem::path file_;
  VideoMemory video_;
  Frame frame_;
  long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string problem;
  const auto dir = katalox::platform::ProgramDirectory(problem);
  if (!dir) return 1;
  katalox::platform::FileLock lock;
  return katalox::platform::RunOnTerminal(
      *dir,
      [&lock](const std::filesystem::path& d) {
        katalox::LockScreenCatalogue(d, lock);
        katalox::CheckSettingsFile(d);
      },
      [&](std::unique_ptr<katalox::platform::Machine> machine) {
        machine->device =
            std::make_unique<RecordingDevice>(std::move(machine->device), *dir / "frame");
        katalox::Program p;
        p.ui.machine = std::move(machine);
        return katalox::RunKatalox(p, args);
      });
}
