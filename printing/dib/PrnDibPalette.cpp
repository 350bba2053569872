// The image printer's palettes: the palette-device test and a logical palette from a DIB colour table.
#include <cstddef>
#include <cstring>

#include "platform/kernel/global_block.h"
#include "platform/user/draw.h"
#include "printing/PrnDib.h"

namespace {

// Tells whether a device works with a palette, and builds a GDI logical palette from the colour
// table behind a bitmap header. The table finder hides the difference between core and info
// headers by giving a start, a count and an entry width. The builder reads the entries through
// these into a temporary LOGPALETTE, and its caller owns the palette that results.
constexpr std::int64_t kMaxPaletteEntries = 256;

// Where the table starts, how many entries count and how wide each is; false when there is none.
bool find_table(const BYTE* header, const BYTE*& table, std::int64_t& count, int& entry_size) {
  DWORD size = 0;
  std::memcpy(&size, header, sizeof size);
  if (size == sizeof(BITMAPINFOHEADER)) {
    BITMAPINFOHEADER info;
    std::memcpy(&info, header, sizeof info);
    const int bpp = info.biBitCount;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
      const std::int64_t limit = std::int64_t{1} << bpp;
      // At 8 bits a biClrUsed of 16 gives 16 entries, while 0 or 300 gives 256.
      count = info.biClrUsed != 0 && info.biClrUsed < limit ? std::int64_t{info.biClrUsed} : limit;
    } else if (bpp == 16 || bpp == 24 || bpp == 32) {
      // At these depths the table is optional: 0 stays 0 and ends in false below, so no palette is
      // made.
      count = info.biClrUsed < kMaxPaletteEntries ? std::int64_t{info.biClrUsed} : kMaxPaletteEntries;
    } else {
      return false;
    }
    // The three colour masks lie between header and table, which moves the table from byte 40 to
    // byte 52.
    const bool masks = (bpp == 16 || bpp == 32) && info.biCompression == BI_BITFIELDS;
    table = header + sizeof info + (masks ? 3 * sizeof(DWORD) : 0);
    entry_size = 4;
    return count > 0;
  }
  if (size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, header, sizeof core);
    const int bpp = core.bcBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8) return false;
    count = std::int64_t{1} << bpp;
    table = header + sizeof core;
    entry_size = 3;
    return true;
  }
  return false;
}

}  // namespace

BOOL PrnDibIsPaletteDevice(HDC DC) {
  HDC dc = DC != nullptr ? DC : GetDC(nullptr);
  if (dc == nullptr) return 0;
  const bool palette = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8 &&
                       (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
  // Only the screen DC obtained here is released; a DC passed in stays the caller's.
  if (DC == nullptr) ReleaseDC(nullptr, dc);
  return palette ? -1 : 0;
}

HPALETTE PrnDibCreatePalette(const void* Header) {
  if (Header == nullptr) return nullptr;
  const BYTE* table = nullptr;
  std::int64_t count = 0;
  int entry_size = 0;
  if (!find_table(static_cast<const BYTE*>(Header), table, count, entry_size)) return nullptr;

  // Four bytes of version and count precede the entries of four bytes each: 256 colours need 1028
  // bytes.
  const kernel::GlobalBlock block = kernel::GlobalBlock::adopt(
      PrnDibGlobalAlloc(offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * count));
  if (!block.ok()) return nullptr;
  auto* log = static_cast<LOGPALETTE*>(block.get());
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(count);
  // palPalEntry is declared with one element; the block holds `count`.
  auto* entries =
      reinterpret_cast<PALETTEENTRY*>(reinterpret_cast<BYTE*>(log) + offsetof(LOGPALETTE, palPalEntry));
  for (std::int64_t i = 0; i < count; ++i) {
    const BYTE* e = table + i * entry_size;
    // The table stores blue first and PALETTEENTRY red first, so bytes 10, 20, 30 become red 30,
    // green 20, blue 10. A quad's fourth byte is not read.
    entries[i] = PALETTEENTRY{e[2], e[1], e[0], 0};
  }
  // CreatePalette copies the entries, so the block can go when this returns.
  return CreatePalette(log);
}
