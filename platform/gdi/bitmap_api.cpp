// The boundary for bitmaps: DIB sections, compatible and device-dependent bitmaps, DIB bit transfers.
#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/dib/dib_info.h"

using namespace gdi;

namespace {

const Palette* selected_palette(HDC hdc) {
  auto dc = find_dc(hdc);
  return dc && dc->state.palette ? dc->state.palette.get() : nullptr;
}

HBITMAP add_bitmap(std::shared_ptr<Bitmap> bmp) {
  if (!bmp) return nullptr;
  return static_cast<HBITMAP>(handles().add(std::move(bmp)));
}

HBITMAP create_dib_section(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section) {
  if (bits) *bits = nullptr;
  // File-mapping sections do not exist here; the pixels always live in the GDI's own memory.
  if (section) return nullptr;
  auto d = describe_dib(bmi, usage, selected_palette(hdc));
  if (!d) return nullptr;
  auto bmp = Bitmap::create(d->width, d->height, d->format, BitmapKind::DibSection,
                            d->top_down ? RowOrder::TopDown : RowOrder::BottomUp);
  if (!bmp) return nullptr;
  if (bits) *bits = bmp->bits();
  return add_bitmap(std::move(bmp));
}

/// Copies DIB scan lines [start, start + lines) (numbered in the DIB's own row order) into a bitmap.
int set_dib_rows(Bitmap& bmp, UINT start, UINT lines, const void* bits, const DibDescription& d) {
  if (!bits) return 0;
  const std::int64_t first = start;
  const std::int64_t last = std::min<std::int64_t>(first + lines, d.height);
  if (first >= last) return 0;
  // Rows of a bottom-up DIB count from the bottom; turn the run into rows counted from the top.
  const int top = d.top_down ? static_cast<int>(first) : static_cast<int>(d.height - last);
  const int bottom = d.top_down ? static_cast<int>(last) : static_cast<int>(d.height - first);
  // The buffer holds just these scan lines.
  DibDescription part = d;
  part.height = static_cast<int>(last - first);
  const Surface src = part.surface(bits);
  StretchJob job;
  job.dst = &bmp.surface();
  job.src = &src;
  job.dest = RECT{0, top, d.width, bottom};
  job.source = RECT{0, 0, d.width, part.height};
  const RECT clip{0, 0, std::min(bmp.width(), d.width), std::min(bmp.height(), bottom)};
  stretch_blit(job, std::span<const RECT>(&clip, 1));
  return static_cast<int>(last - first);
}

/// Zeroes the bytes of each row past its last pixel.
void clear_row_padding(Bitmap& bmp) {
  const std::size_t used =
      static_cast<std::size_t>(bmp.width()) * static_cast<std::size_t>(bmp.bits_per_pixel() / 8);
  const std::size_t stride = static_cast<std::size_t>(bmp.stride());
  if (used >= stride) return;
  for (int y = 0; y < bmp.height(); ++y) std::memset(bmp.surface().row(y) + used, 0, stride - used);
}

}  // namespace

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD offset) {
  return guarded(HBITMAP{nullptr}, [&]() -> HBITMAP {
    if (!hdc) return create_dib_section(nullptr, pbmi, usage, ppvBits, hSection);
    return traced(hdc, "CreateDIBSection", {arg(hdc), arg(pbmi), usage, arg(hSection), offset},
                  HBITMAP{nullptr},
                  [&](Dc&) { return create_dib_section(hdc, pbmi, usage, ppvBits, hSection); });
  });
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  return traced(hdc, "CreateCompatibleBitmap", {arg(hdc), cx, cy}, HBITMAP{nullptr}, [&](Dc& dc) -> HBITMAP {
    if (cx < 0 || cy < 0) return nullptr;
    // As on the platform, an empty size gives the stock 1 x 1 monochrome bitmap.
    if (cx == 0 || cy == 0) return static_cast<HBITMAP>(default_bitmap()->handle());
    // A memory DC holding a DIB section makes a DIB section of the same format (a bottom-up one, as a
    // DIB header with a positive height gives).
    const bool section =
        dc.kind() == DcKind::Memory && dc.state.bitmap && dc.state.bitmap->kind() == BitmapKind::DibSection;
    return add_bitmap(Bitmap::create(cx, cy, dc.compatible_format(),
                                     section ? BitmapKind::DibSection : BitmapKind::DeviceDependent,
                                     section ? RowOrder::BottomUp : RowOrder::TopDown));
  });
}

namespace {

/// The DIB section a DC holds when its format has a colour table, nullptr otherwise.
Bitmap* indexed_section(Dc& dc) {
  Bitmap* bmp = dc.kind() == DcKind::Memory ? dc.state.bitmap.get() : nullptr;
  if (!bmp || bmp->kind() != BitmapKind::DibSection || !bmp->format().indexed()) return nullptr;
  return bmp;
}

/// The entries [start, start + count) of a table of n that exist.
UINT table_run(std::size_t n, UINT start, UINT count) {
  if (start >= n) return 0;
  return static_cast<UINT>(std::min<std::size_t>(count, n - start));
}

/// Rows of Get/SetBitmapBits: WORD-aligned, top row first, whatever the bitmap's own layout.
std::size_t word_row_bytes(const Bitmap& bmp) {
  return static_cast<std::size_t>(((std::int64_t{bmp.width()} * bmp.bits_per_pixel() + 15) / 16) * 2);
}

}  // namespace

UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
  return traced(hdc, "GetDIBColorTable", {arg(hdc), iStart, cEntries, arg(prgbq)}, 0u, [&](Dc& dc) -> UINT {
    Bitmap* bmp = indexed_section(dc);
    if (!bmp || !prgbq) return 0;
    const auto& colors = bmp->format().colors();
    const UINT n = table_run(colors.size(), iStart, cEntries);
    for (UINT i = 0; i < n; ++i) {
      const Rgb c = colors[iStart + i];
      prgbq[i] = RGBQUAD{static_cast<BYTE>(blue_of(c)), static_cast<BYTE>(green_of(c)),
                         static_cast<BYTE>(red_of(c)), 0};
    }
    return n;
  });
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
  return traced(hdc, "SetDIBColorTable", {arg(hdc), iStart, cEntries, arg(prgbq)}, 0u, [&](Dc& dc) -> UINT {
    Bitmap* bmp = indexed_section(dc);
    if (!bmp || !prgbq) return 0;
    const UINT n = table_run(bmp->format().colors().size(), iStart, cEntries);
    for (UINT i = 0; i < n; ++i) bmp->format().set_color(iStart + i, rgb_from_quad(prgbq[i]));
    return n;
  });
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits) {
  return guarded(LONG{0}, [&]() -> LONG {
    auto bmp = handles().find_as<Bitmap>(hbit);
    if (!bmp || cb < 0) return 0;
    const std::size_t row = word_row_bytes(*bmp);
    const std::size_t total = row * static_cast<std::size_t>(bmp->height());
    if (!lpvBits) return static_cast<LONG>(std::min<std::size_t>(total, LONG_MAX));
    // Whole rows while the buffer lasts, then what fits of the next.
    std::size_t left = std::min(static_cast<std::size_t>(cb), total);
    const std::size_t copied = left;
    auto* out = static_cast<BYTE*>(lpvBits);
    const std::size_t stored = std::min(row, static_cast<std::size_t>(bmp->stride()));
    for (int y = 0; y < bmp->height() && left > 0; ++y) {
      const std::size_t n = std::min(left, row);
      std::memset(out, 0, n);
      std::memcpy(out, bmp->surface().row(y), std::min(n, stored));
      out += n;
      left -= n;
    }
    return static_cast<LONG>(copied);
  });
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
  return guarded(LONG{0}, [&]() -> LONG {
    auto bmp = handles().find_as<Bitmap>(hbm);
    if (!bmp || !pvBits) return 0;
    const std::size_t row = word_row_bytes(*bmp);
    const std::size_t total = row * static_cast<std::size_t>(bmp->height());
    std::size_t left = std::min(static_cast<std::size_t>(cb), total);
    const std::size_t used = left;
    const auto* in = static_cast<const BYTE*>(pvBits);
    const std::size_t stored = std::min(row, static_cast<std::size_t>(bmp->stride()));
    for (int y = 0; y < bmp->height() && left > 0; ++y) {
      const std::size_t n = std::min(left, row);
      std::memcpy(bmp->surface().row(y), in, std::min(n, stored));
      in += n;
      left -= n;
    }
    return static_cast<LONG>(used);
  });
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage) {
  return guarded(HBITMAP{nullptr}, [&]() -> HBITMAP {
    auto create = [&](const PixelFormat& format) -> HBITMAP {
      if (!pbmih) return nullptr;
      const auto header = describe_dib(reinterpret_cast<const BITMAPINFO*>(pbmih), DIB_RGB_COLORS, nullptr);
      if (!header) return nullptr;
      const auto d = (flInit & CBM_INIT) ? describe_dib(pbmi, iUsage, selected_palette(hdc)) : std::nullopt;
      if ((flInit & CBM_INIT) && (!d || !pjBits)) return nullptr;
      // Whole-byte pixels from a DIB of the bitmap's own size cover every pixel: only the row padding
      // is cleared, not the whole bitmap before it is filled.
      const bool covered =
          d && d->width == header->width && d->height == header->height && format.bits_per_pixel() >= 8;
      auto bmp = Bitmap::create(header->width, header->height, format, BitmapKind::DeviceDependent,
                                RowOrder::TopDown, covered ? std::nullopt : std::optional<BYTE>(0));
      if (!bmp) return nullptr;
      if (d) set_dib_rows(*bmp, 0, static_cast<UINT>(d->height), pjBits, *d);
      if (covered) clear_row_padding(*bmp);
      return add_bitmap(std::move(bmp));
    };
    if (!hdc) return create(current_screen()->format());
    return traced(hdc, "CreateDIBitmap", {arg(hdc), arg(pbmih), flInit, arg(pjBits), arg(pbmi), iUsage},
                  HBITMAP{nullptr}, [&](Dc& dc) { return create(dc.compatible_format()); });
  });
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  return guarded(HBITMAP{nullptr}, [&]() -> HBITMAP {
    if (nWidth <= 0 || nHeight <= 0 || nPlanes != 1) return nullptr;
    PixelFormat format;
    if (nBitCount == 1) {
      format = mono_ddb_format();
    } else if (nBitCount == 8) {
      PixelFormat::make(8, BI_RGB, nullptr, system_palette_colors(), format);
    } else if (!PixelFormat::make(static_cast<int>(nBitCount), BI_RGB, nullptr, {}, format)) {
      return nullptr;
    }
    auto bmp = Bitmap::create(nWidth, nHeight, format, BitmapKind::DeviceDependent, RowOrder::TopDown);
    if (!bmp) return nullptr;
    if (lpBits) {
      // Rows of CreateBitmap's data are WORD-aligned, top row first.
      const std::int64_t row_bits = std::int64_t{nWidth} * nBitCount;
      const std::size_t src_stride = static_cast<std::size_t>(((row_bits + 15) / 16) * 2);
      const auto* src = static_cast<const BYTE*>(lpBits);
      for (int y = 0; y < nHeight; ++y) {
        std::memcpy(bmp->surface().row(y), src + src_stride * static_cast<std::size_t>(y), src_stride);
      }
    }
    return add_bitmap(std::move(bmp));
  });
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
              UINT ColorUse) {
  return guarded(0, [&]() -> int {
    auto bmp = handles().find_as<Bitmap>(hbm);
    if (!bmp) return 0;
    const auto d = describe_dib(lpbmi, ColorUse, selected_palette(hdc));
    if (!d) return 0;
    return set_dib_rows(*bmp, start, cLines, lpBits, *d);
  });
}

int GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  return guarded(0, [&]() -> int {
    auto bmp = handles().find_as<Bitmap>(hbm);
    if (!bmp || !lpbmi || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    if (h.biBitCount == 0) {
      // Only the header is asked for: describe the bitmap as a bottom-up DIB.
      const DWORD size = h.biSize;
      h = bmp->info_header();
      h.biSize = size;
      h.biHeight = bmp->height();
      return bmp->height();
    }
    if (h.biWidth != bmp->width()) return 0;
    // The colour table of an indexed target: the bitmap's own when the depths match, else the system's.
    if (h.biBitCount <= 8) {
      const std::size_t n = std::size_t{1} << h.biBitCount;
      const auto& own = bmp->format().colors();
      const auto& table = own.size() == n ? own : system_palette_colors();
      for (std::size_t i = 0; i < n; ++i) {
        const Rgb c = i < table.size() ? table[i] : (h.biBitCount == 1 && i == 1 ? 0xFFFFFF : 0);
        lpbmi->bmiColors[i] = RGBQUAD{static_cast<BYTE>(blue_of(c)), static_cast<BYTE>(green_of(c)),
                                      static_cast<BYTE>(red_of(c)), 0};
      }
      h.biClrUsed = 0;
    }
    const auto d = describe_dib(lpbmi, DIB_RGB_COLORS, nullptr);
    if (!d || d->height != bmp->height()) return 0;
    h.biSizeImage = static_cast<DWORD>(d->image_bytes);
    if (!lpvBits) return d->height;
    const std::int64_t first = start;
    const std::int64_t last = std::min<std::int64_t>(first + cLines, d->height);
    if (first >= last) return 0;
    const int top = d->top_down ? static_cast<int>(first) : static_cast<int>(d->height - last);
    const int bottom = d->top_down ? static_cast<int>(last) : static_cast<int>(d->height - first);
    // The buffer receives just these scan lines.
    DibDescription part = *d;
    part.height = static_cast<int>(last - first);
    const Surface dst = part.surface(lpvBits);
    StretchJob job;
    job.dst = &dst;
    job.src = &bmp->surface();
    job.dest = RECT{0, 0, d->width, part.height};
    job.source = RECT{0, top, d->width, bottom};
    const RECT clip = job.dest;
    stretch_blit(job, std::span<const RECT>(&clip, 1));
    return static_cast<int>(last - first);
  });
}
