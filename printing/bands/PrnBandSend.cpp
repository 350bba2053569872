// Sending one band to the device: StretchDIBits first, a device-dependent bitmap for the rest of the job
// once the driver refuses it; clipped to the band's tile, then the sleep and the flush.
#include <limits>
#include <utility>

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/winbase.h"
#include "platform/user/message_box.h"
#include "printing/bands/PrnBands.h"

namespace prn_bands {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

struct Drawn {
  int x, y, width, height;
};

// The fallback: the band as a bitmap compatible with the device, blitted or stretched. A memory DC or
// bitmap that cannot be made or selected counts as a failed blit. A job with scratch reuses one bitmap
// for all its bands of one size.
bool blit_ddb(const BandDevice& device, const BandOutput& band, const Drawn& to) {
  const HDC dc = device.dc;
  gdi::MemoryDC own;
  HDC source = nullptr;
  if (device.scratch != nullptr) {
    source = device.scratch->ddb_for(dc, band.header, band.bits, band.width, band.height);
  } else {
    gdi::OwnedObject<HBITMAP> bitmap(
        CreateDIBitmap(dc, &band.header->bmiHeader, CBM_INIT, band.bits, band.header, DIB_RGB_COLORS));
    if (!bitmap) return false;
    own = gdi::MemoryDC(dc, std::move(bitmap));
    if (own.ok()) source = own.dc();
  }
  if (source == nullptr) return false;
  if (band.bitblt) return BitBlt(dc, to.x, to.y, band.width, band.height, source, 0, 0, SRCCOPY) != 0;
  return StretchBlt(dc, to.x, to.y, to.width, to.height, source, 0, 0, band.width, band.height, SRCCOPY) != 0;
}

bool draw_band(const BandDevice& device, const BandOutput& band, const TRect& tile, BOOL& ddb_active) {
  const auto fits = [](std::int64_t v) { return v >= kInt32Min && v <= kInt32Max; };
  if (!fits(band.x) || !fits(band.y) || !fits(band.x + band.draw_width) || !fits(band.y + band.draw_height)) {
    return false;
  }
  const Drawn to{static_cast<int>(band.x), static_cast<int>(band.y), static_cast<int>(band.draw_width),
                 static_cast<int>(band.draw_height)};
  // The band covers whole cells (or whole source pixels), which may reach past the tile; the tile's
  // clip keeps each unit of the page to the one band that owns it.
  const bool overhangs = to.x < tile.Left || to.y < tile.Top || band.x + band.draw_width > tile.Right ||
                         band.y + band.draw_height > tile.Bottom;
  gdi::SavedDC clip;
  if (overhangs) {
    clip = gdi::SavedDC(device.dc);
    if (!clip.ok() || IntersectClipRect(device.dc, tile.Left, tile.Top, tile.Right, tile.Bottom) == ERROR) {
      return false;
    }
  }

  if (ddb_active == 0) {
    if (StretchDIBits(device.dc, to.x, to.y, to.width, to.height, 0, 0, band.width, band.height, band.bits,
                      band.header, DIB_RGB_COLORS, SRCCOPY) == band.height) {
      return true;
    }
    // The driver refused: this band and every later one of the job go through a DDB. The message names
    // the call the fallback really makes.
    ddb_active = -1;
    show_error(device, band.bitblt ? "StretchDIBits failed! Trying BitBlt"
                                   : "StretchDIBits failed! Trying StretchBlt");
  }
  if (blit_ddb(device, band, to)) return true;
  show_error(device, band.bitblt ? "BitBlt failed" : "StretchBlt failed");
  return false;
}

}  // namespace

void show_error(const BandDevice& device, const char* text) {
  if (device.settings->ShowErrors == 0) return;
  try {
    MessageBoxA(device.settings->MessageOwner, text, device.caption, MB_OK);
  } catch (...) {
    // A box that cannot be shown changes nothing about the band's outcome.
  }
}

bool send_band(const BandDevice& device, const BandOutput& band, const TRect& tile, BOOL& DdbActive) {
  const bool printed = draw_band(device, band, tile, DdbActive);
  // The sleep follows every output attempt, printed or not.
  if (device.settings->SleepAfterBlt >= 0) Sleep(static_cast<DWORD>(device.settings->SleepAfterBlt));
  if (device.flush) GdiFlush();
  return printed;
}

}  // namespace prn_bands
