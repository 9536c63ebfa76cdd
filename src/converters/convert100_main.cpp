/*
 * Runs convert100 in the current directory and returns its status as the program's own.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "converters/convert100.h"

int main(int argc, char** argv) {
  // With an argc of 0 there is no program name to skip.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return katalox::converters::RunConvert100(
      args, ".", katalox::converters::Console{std::cout, std::cerr, ::isatty(STDOUT_FILENO) != 0});
}
