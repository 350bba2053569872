// The image printer's settings with their setters, and its own pair of memory-block routines.
#include "platform/kernel/winbase.h"
#include "printing/PrnDib.h"
#include "printing/bands/PrnBands.h"

namespace {

TPrnDibSettings g_settings = prn_bands::kDefaultSettings;

// Flags that cross the interface are stored as the system's own true (all bits set) or 0.
BOOL as_flag(BOOL value) { return value != 0 ? -1 : 0; }

}  // namespace

const TPrnDibSettings& PrnDibSettings = g_settings;

void PrnDibSetShowErrors(BOOL Value) { g_settings.ShowErrors = as_flag(Value); }
void PrnDibSetUseDdb(BOOL Value) { g_settings.UseDdb = as_flag(Value); }
void PrnDibSetSleepAfterBlt(std::int32_t Milliseconds) { g_settings.SleepAfterBlt = Milliseconds; }

HWND PrnDibSetMessageOwner(HWND Owner) {
  HWND previous = g_settings.MessageOwner;
  g_settings.MessageOwner = Owner;
  return previous;
}

void PrnDibSetReduction(std::int32_t ReductionX, std::int32_t ReductionY) {
  g_settings.ReductionX = ReductionX;
  g_settings.ReductionY = ReductionY;
}

void PrnDibSetWinStretch(BOOL Value) { g_settings.WinStretch = as_flag(Value); }

void* PrnDibGlobalAlloc(std::size_t Size) {
  try {
    return GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, Size);
  } catch (...) {
    return nullptr;
  }
}

void* PrnDibGlobalFree(void* Block) {
  if (Block == nullptr) return nullptr;
  try {
    return GlobalFree(Block);
  } catch (...) {
    return nullptr;
  }
}
