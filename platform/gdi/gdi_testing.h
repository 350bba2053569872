// Test seams of the software GDI: the screen's geometry, live object counts, call recording and
// injected call failures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace gdi::testing {

/// Replaces the screen device (default 1920 x 1080 at 32 bits per pixel). With 8 bits or fewer the
/// screen is a palette device (RC_PALETTE). Screen DCs handed out before keep working with the old
/// geometry until released.
void set_screen(int width, int height, int bits_per_pixel);
void reset_screen();  // back to the default

/// Restores the default screen for one scope.
class ScopedScreen {
 public:
  ScopedScreen(int width, int height, int bits_per_pixel) { set_screen(width, height, bits_per_pixel); }
  ~ScopedScreen() { reset_screen(); }
  ScopedScreen(const ScopedScreen&) = delete;
  ScopedScreen& operator=(const ScopedScreen&) = delete;
};

/// Live objects by OBJ_ type (OBJ_DC counts every DC: screen DCs from GetDC, memory and printer DCs).
/// Stock objects are not counted. An object deleted while still selected counts until it is freed.
std::size_t live_objects(DWORD obj_type);
std::size_t live_objects_total();

/// One recorded call on a DC: the function's name as the platform spells it ("StretchDIBits"),
/// its integer arguments in order (handles and pointers as integers, omitted where meaningless),
/// and its result.
struct Call {
  std::string op;
  std::vector<std::int64_t> args;
  std::int64_t result = 0;
};

/// Starts recording the calls made on one DC (any function that takes it as its first DC argument,
/// and as the source of BitBlt/StretchBlt). Recording ends when the DC is deleted or released.
void record_calls(HDC hdc, bool on);
std::vector<Call> recorded_calls(HDC hdc);
void clear_recorded_calls(HDC hdc);

/// Makes the n-th call (1 = the next) of the function `op` on this DC fail with the platform's
/// failure value, as a driver refusing it would. Every later call succeeds again. n = 0 disarms.
void fail_call(HDC hdc, const std::string& op, int n = 1);
/// Makes every call of `op` on this DC fail until disarmed with fail_call(hdc, op, 0).
void fail_all_calls(HDC hdc, const std::string& op);

/// Number of GdiFlush calls since the program started.
std::size_t gdi_flush_count();

}  // namespace gdi::testing
