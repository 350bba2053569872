// Printer page metrics: the sheet, the printable area and a usable area with one uniform margin.
#include <algorithm>

#include "platform/kernel/winbase.h"
#include "printing/PrnUtils.h"

namespace {

constexpr std::int32_t kLegacyResolutionCap = 32000;

// The record's fields are the platform's 32-bit integers: a device answering absurd values wraps as
// it would there, instead of overflowing.
std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(value); }

bool is_nt_family() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) != 0 && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void fill_page_info(HDC dc, TPrnPageInfo& info) {
  info.PhysOffsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
  info.PhysOffsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
  info.PhysWidth = GetDeviceCaps(dc, PHYSICALWIDTH);
  info.PhysHeight = GetDeviceCaps(dc, PHYSICALHEIGHT);
  info.PrintableWidth = GetDeviceCaps(dc, HORZRES);
  info.PrintableHeight = GetDeviceCaps(dc, VERTRES);

  // A device without physical page information: the sheet is the printable area.
  if (info.PhysWidth == 0) info.PhysWidth = info.PrintableWidth;
  if (info.PhysHeight == 0) info.PhysHeight = info.PrintableHeight;

  // The older family's GDI works in 16-bit device coordinates; the sheet taken over above keeps its
  // size, so the difference shows as an unprintable border.
  if (!is_nt_family()) {
    info.PrintableWidth = std::min(info.PrintableWidth, kLegacyResolutionCap);
    info.PrintableHeight = std::min(info.PrintableHeight, kLegacyResolutionCap);
  }

  info.UnprintableRight = wrap32(std::int64_t{info.PhysWidth} - info.PrintableWidth - info.PhysOffsetX);
  info.UnprintableBottom = wrap32(std::int64_t{info.PhysHeight} - info.PrintableHeight - info.PhysOffsetY);

  const std::int32_t margin =
      std::max({info.PhysOffsetX, info.UnprintableRight, info.PhysOffsetY, info.UnprintableBottom});
  info.MarginLeft = margin;
  info.MarginTop = margin;
  info.MarginRight = margin;
  info.MarginBottom = margin;
  info.UsableOffsetX = wrap32(std::int64_t{margin} - info.PhysOffsetX);
  info.UsableOffsetY = wrap32(std::int64_t{margin} - info.PhysOffsetY);
  info.UsableWidth = wrap32(std::int64_t{info.PhysWidth} - 2 * std::int64_t{margin});
  info.UsableHeight = wrap32(std::int64_t{info.PhysHeight} - 2 * std::int64_t{margin});

  info.PixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
  info.PixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
}

}  // namespace

BOOL PrnGetPageInfo(HDC DC, TPrnPageInfo* Info) {
  if (Info == nullptr) return 0;
  try {
    fill_page_info(DC, *Info);
    return -1;
  } catch (...) {
    return 0;
  }
}
