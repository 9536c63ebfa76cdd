#pragma once
// A machine for the shell commands that use the drives and the program's files but never the
// screen: its device shows nothing, has no keyboard or mouse, and keeps the real time.

#include <filesystem>
#include <memory>

#include "platform/machine.h"

namespace katalox::platform {

// The program's files live in dir; no drive letter is mapped until the caller maps one.
std::unique_ptr<Machine> MakeScreenlessMachine(const std::filesystem::path& dir);

// Milliseconds of a clock that only moves forward, from an arbitrary start.
std::int64_t MonotonicMs();

}  // namespace katalox::platform
