// Band sizing both engines use: a screen of the destination per band, fewer rows for drivers without
// banding support.
#include "platform/user/draw.h"
#include "printing/bands/PrnBands.h"

namespace prn_bands {

bool band_size(HDC dc, int bits_per_pixel, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return false;
  width = GetDeviceCaps(screen, HORZRES);
  height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
  if (width < 1) return false;
  if ((GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING) != 0) return true;
  // Drivers without banding garble or drop a bitmap of 64 KB or more: a band stays below that.
  height = static_cast<std::int32_t>(kNonBandingBandBytes / dib_stride(width, bits_per_pixel));
  return true;
}

}  // namespace prn_bands
