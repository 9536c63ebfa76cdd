/*
 * Turns one or two keyboard reads into a single value.
 */
#include "screen/whole_key.h"

#include "platform/text_layer.h"
#include "screen/text_case.h"

namespace katalox {

WholeKey ReadWholeKey(platform::Machine& m) {
  const std::uint8_t key = platform::ReadKey(m);
  if (key != 0) return {UpperCaseKey(key), false};
  // The scan code skips UpperCaseKey, which would change codes 97 to 122.
  return {platform::ReadKey(m), true};
}

}  // namespace katalox
