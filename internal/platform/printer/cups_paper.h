#pragma once
// Inside the queue-paper module: the paper of a print queue asked of the print system
// through libcups, and the sizes of the media names it answers with.

#include <optional>
#include <string>

#include "platform/printer/queue_paper.h"

namespace katalox::platform {

// The sheet a media name stands for: a PWG name ("iso_a4_210x297mm"), or a legacy or PPD
// one ("A4", "Letter"); the first size in a list of media words ("A4,tray-1").  None for
// names of no known size and for sizes no report could be printed on.
std::optional<SheetSize> SheetOfMedia(const std::string& media);

// The default paper of queue (the default destination when none): the queue's "media"
// option, else its default media as the printer describes it.  None when the print system
// cannot tell.  It waits as long as the server makes it.
std::optional<SheetSize> CupsQueuePaper(const std::optional<std::string>& queue);

}  // namespace katalox::platform
