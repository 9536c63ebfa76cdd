// The diskette label write of the add screen, alone, for the tests that kill it at each of
// its writes: drive A: is IMAGE, and TEXT is written as its label as the disk number is
// (without TEXT the label is removed).
//   label_write_probe IMAGE [TEXT]

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/headless_device.h"
#include "platform/machine.h"
#include "scanner/add_tagged_files.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: label_write_probe IMAGE [TEXT]\n");
    return 2;
  }
  katalox::platform::DeviceConfig config;
  config.drives[0] = argv[1];
  const auto machine = katalox::platform::MakeMachine(
      std::make_unique<katalox::platform::HeadlessDevice>(), ".", config);
  std::array<std::uint8_t, katalox::platform::kExtendedFcbSize> block{};
  katalox::WriteVolumeLabel(*machine, 1, argc == 3 ? std::string_view(argv[2]) : std::string_view(),
                            block);
  return 0;
}
