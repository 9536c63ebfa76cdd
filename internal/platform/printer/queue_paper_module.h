#pragma once
// A print queue's paper as the print system tells it, a module of its own (see
// module_loader.h) that carries libcups and what it loads: opened only in the child that asks
// (QueuePaperLookup), never in the program.  Plain types only cross, as in pdf_module.h.

#include <cstdint>

namespace katalox::platform {

struct QueuePaperModule {
  // The default paper of queue (nullptr: the default destination) as width and height in
  // points; false when the print system cannot tell (see QueuePaperFromCups).
  bool (*queue_paper)(const char* queue, double* width, double* height);
};

inline constexpr const char* kQueuePaperModuleName = "queue-paper";
inline constexpr const char* kQueuePaperModuleEntry = "katalox_queue_paper_module";
// Raised whenever QueuePaperModule changes, so that a module of another build is refused.
inline constexpr std::uint32_t kQueuePaperModuleVersion = 1;

}  // namespace katalox::platform

// The module's entry: its functions, or nullptr when version is not the module's own.
extern "C" const katalox::platform::QueuePaperModule* katalox_queue_paper_module(
    std::uint32_t version);
