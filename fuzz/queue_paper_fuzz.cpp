// The media names a print server reports for a queue's paper, whatever they hold.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/printer/cups_paper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string media(reinterpret_cast<const char*>(data), size);
  if (const auto sheet = katalox::platform::SheetOfMedia(media)) {
    if (!(sheet->width > 0 && sheet->height > 0)) __builtin_trap();
  }
  return 0;
}
