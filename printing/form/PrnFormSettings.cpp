// The form printer's settings with their setters.
#include "printing/PrnForm.h"
#include "printing/bands/PrnBands.h"

namespace {

TPrnFormSettings g_settings{prn_bands::kDefaultSettings, /*Sharp=*/0};

// The form printer's boolean settings hold 1 or 0.
BOOL as_setting(BOOL value) { return value != 0 ? 1 : 0; }

}  // namespace

// Read-only view of the same object, so a setter's change shows at once: plan_band reads the
// reductions and WinStretch anew for each band.
const TPrnFormSettings& PrnFormSettings = g_settings;

void PrnFormSetShowErrors(BOOL Value) { g_settings.ShowErrors = as_setting(Value); }
// PrnFormPrint tests for exactly 1, so a caller's -1 must be stored as 1; it copies the result
// into the job before the first band.
void PrnFormSetUseDdb(BOOL Value) { g_settings.UseDdb = as_setting(Value); }
void PrnFormSetSleepAfterBlt(std::int32_t Milliseconds) { g_settings.SleepAfterBlt = Milliseconds; }

// Hands back the old owner so that a temporary change, such as OwnDialog's, can be undone.
HWND PrnFormSetMessageOwner(HWND Owner) {
  HWND previous = g_settings.MessageOwner;
  g_settings.MessageOwner = Owner;
  return previous;
}

void PrnFormSetReduction(std::int32_t ReductionX, std::int32_t ReductionY) {
  g_settings.ReductionX = ReductionX;
  g_settings.ReductionY = ReductionY;
}

void PrnFormSetWinStretch(BOOL Value) { g_settings.WinStretch = as_setting(Value); }
// Read once, before the bands are walked; a change during a print takes effect with the next one.
void PrnFormSetSharp(BOOL Value) { g_settings.Sharp = as_setting(Value); }
