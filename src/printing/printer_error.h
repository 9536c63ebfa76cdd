#pragma once
// The message of a printer that failed, shown in the current window until a key or click.

#include <string_view>

#include "platform/printer.h"

namespace katalox {

struct ScreenServices;

// The cause of a failure in a few words, for a line of the message; empty when the job
// names none.
std::string_view PrinterFaultText(platform::PrinterFault fault);

// The report's message; the cause, when there is one, on a line between its two.
void ShowPrinterError(ScreenServices& ui, platform::PrinterFault fault);

}  // namespace katalox
