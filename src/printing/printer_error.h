#pragma once
// The message of a printer that failed, shown in the current window until a key or click.

namespace katalox {

struct ScreenServices;

void ShowPrinterError(ScreenServices& ui);

}  // namespace katalox
