#include "platform/screenless_machine.h"

#include <time.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace katalox::platform {

namespace {

class ScreenlessDevice : public Device {
 public:
  void Present(const Frame& /*frame*/) override {}
  // Nothing ever waits for a key here: a command that did would be a fault of the program.
  void Poll(std::vector<InputEvent>& /*events*/, int /*timeout_ms*/, WakeFd /*also*/) override {
    throw std::logic_error("a shell command waited for a key");
  }
  void Bell() override {}
  void Sleep(int ms) override { ::usleep(static_cast<useconds_t>(ms) * 1000); }
  std::int64_t NowMs() override { return MonotonicMs(); }
  int TerminalRows() override { return 25; }
  bool MouseAvailable() override { return false; }
};

}  // namespace

std::int64_t MonotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::unique_ptr<Machine> MakeScreenlessMachine(const std::filesystem::path& dir) {
  DeviceConfig config;
  config.mouse = false;
  return MakeMachine(std::make_unique<ScreenlessDevice>(), dir, std::move(config));
}

}  // namespace katalox::platform
