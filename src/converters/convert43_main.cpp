/*
 * Runs the conversion in the current directory and returns its exit status.
 */
#include <unistd.h>

#include <iostream>

#include "converters/convert43.h"

int main() {
  return katalox::converters::RunConvert43(".", std::cout, std::cerr, ::isatty(STDOUT_FILENO));
}
