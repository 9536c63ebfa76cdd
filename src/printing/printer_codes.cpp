/*
 * Converts the settings' code texts to bytes, afresh on each call.
 */
#include "printing/printer_codes.h"

#include "printing/escape_bytes.h"

namespace katalox {

platform::PrinterCodes PrinterCodesOf(const Settings& s) {
  // Filled by position, so this order must match that of PrinterCodes.
  return {EscapeBytes(s.CondensedCode.view()),   EscapeBytes(s.NormalCode.view()),
          EscapeBytes(s.SubscriptOnCode.view()), EscapeBytes(s.SubscriptOffCode.view()),
          EscapeBytes(s.Spacing772Code.view()),  EscapeBytes(s.Spacing18Code.view())};
}

}  // namespace katalox
