/*
 * Words a print fault and shows it in the current window, whose contents are cleared first.
 */
#include "printing/printer_error.h"

#include "platform/text_layer.h"
#include "screen/screen_services.h"
#include "screen/wait_key.h"

namespace katalox {

std::string_view PrinterFaultText(platform::PrinterFault fault) {
  switch (fault) {
    case platform::PrinterFault::kNoPdfModule:
      return "PDF MODULE NOT INSTALLED";
    case platform::PrinterFault::kPdfModuleUnusable:
      return "PDF MODULE CANNOT BE LOADED";
    case platform::PrinterFault::kNone:
      // Leaves the switch for the empty view below, as a value without a case does;
      // ShowPrinterError then writes no cause line, so its two fixed texts follow each other
      // directly.
      break;
  }
  return {};
}

void ShowPrinterError(ScreenServices& ui, platform::PrinterFault fault) {
  platform::Machine& m = ui.m();
  platform::ClearWindow(m);
  platform::WriteLine(m, "PRINTER ERROR!!! PLEASE CHECK AND TRY AGAIN!!!");
  if (const std::string_view cause = PrinterFaultText(fault); !cause.empty()) {
    platform::WriteLine(m, cause);
  }
  platform::WriteText(m, "PRESS ANY KEY TO RETURN TO MENU");
  WaitKey(ui);
}

}  // namespace katalox
