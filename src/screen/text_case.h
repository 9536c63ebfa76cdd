#pragma once
// Upper and lower case of plain ASCII letters; other bytes stay as they are.

#include <cstdint>
#include <string>
#include <string_view>

namespace katalox {

std::uint8_t UpperCaseKey(std::uint8_t key);
std::string UpperCaseText(std::string_view text);
std::string LowerCaseText(std::string_view text);

}  // namespace katalox
