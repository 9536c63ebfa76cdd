#include "screen/whole_key.h"

#include "platform/text_layer.h"

namespace katalox {

std::uint8_t UpperCaseKey(std::uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
}

WholeKey ReadWholeKey(platform::Machine& m) {
  const std::uint8_t key = platform::ReadKey(m);
  if (key != 0) return {UpperCaseKey(key), false};
  return {platform::ReadKey(m), true};
}

}  // namespace katalox
