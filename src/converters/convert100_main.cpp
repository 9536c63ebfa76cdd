#include <unistd.h>

#include <iostream>

#include "converters/convert100.h"

int main() {
  return katalox::converters::RunConvert100(".", std::cout, std::cerr, ::isatty(STDOUT_FILENO));
}
