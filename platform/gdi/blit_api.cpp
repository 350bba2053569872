// The boundary for transfers: StretchDIBits, SetDIBitsToDevice, BitBlt, StretchBlt, PatBlt and pixels.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/gdi/call_trace.h"
#include "platform/gdi/device_output.h"
#include "platform/gdi/dib/dib_info.h"
#include "platform/gdi/dib/stretch_map.h"

using namespace gdi;

namespace {

/// A rectangle given by a corner and a signed size, normalised; `flipped` tells whether the size was
/// negative.
struct SignedRect {
  RECT rect{};
  bool flipped = false;
};

/// One axis of a signed extent as [first, last): a negative extent covers the pixels from v + extent + 1
/// up to v itself, as on the platform.
std::pair<LONG, LONG> signed_span(int v, int extent) {
  if (extent >= 0) return {clamp_coord(v), clamp_coord(std::int64_t{v} + extent)};
  return {clamp_coord(std::int64_t{v} + extent + 1), clamp_coord(std::int64_t{v} + 1)};
}

SignedRect normalize(int x, int y, int w, int h, bool& flip_x, bool& flip_y) {
  SignedRect r;
  const auto [left, right] = signed_span(x, w);
  const auto [top, bottom] = signed_span(y, h);
  r.rect = RECT{left, top, right, bottom};
  flip_x = w < 0;
  flip_y = h < 0;
  r.flipped = flip_x || flip_y;
  return r;
}

Combine combine_for(int stretch_mode) {
  switch (stretch_mode) {
    case BLACKONWHITE:
      return Combine::And;
    case WHITEONBLACK:
      return Combine::Or;
    case HALFTONE:
      return Combine::Average;
    default:
      return Combine::Keep;
  }
}

std::vector<RGBQUAD> quads(const std::vector<Rgb>& colors) {
  std::vector<RGBQUAD> q;
  q.reserve(colors.size());
  for (Rgb c : colors) {
    q.push_back(RGBQUAD{static_cast<BYTE>(blue_of(c)), static_cast<BYTE>(green_of(c)),
                        static_cast<BYTE>(red_of(c)), 0});
  }
  return q;
}

/// A read-only view of a surface for a printer driver; `table` keeps the colour table alive.
DibView view_of(const Surface& s, const std::vector<RGBQUAD>& table) {
  DibView v;
  v.width = s.width;
  v.height = s.height;
  v.bits_per_pixel = s.format->bits_per_pixel();
  v.compression = s.format->compression();
  for (int i = 0; i < 3; ++i) v.masks[i] = s.format->masks()[static_cast<std::size_t>(i)];
  v.colors = std::span<const RGBQUAD>(table.data(), table.size());
  v.top_row = s.top_row;
  v.row_step = s.row_step;
  return v;
}

/// One mapped transfer on its way out: the device destination, the source in surface pixels.
struct Transfer {
  RECT dest{};
  RECT source{};
  bool mirror_x = false;
  bool mirror_y = false;
};

/// Sends a transfer to a printer driver. The result is the driver's, or `clipped_result` when nothing of
/// the destination is visible.
int place_on_printer(Dc& dc, const Surface& src, const std::vector<RGBQUAD>& table, const Transfer& t,
                     PlacementVia via, int clipped_result) {
  const auto target = dc.target();
  if (!target) return clipped_result;
  // The driver only ever sees source pixels that exist.
  AxisRun x{t.dest.left, t.dest.right - t.dest.left, t.source.left, t.source.right - t.source.left};
  AxisRun y{t.dest.top, t.dest.bottom - t.dest.top, t.source.top, t.source.bottom - t.source.top};
  if (!fit_driver_axis(x, t.mirror_x, src.width) || !fit_driver_axis(y, t.mirror_y, src.height)) {
    return clipped_result;
  }
  const RECT dest{static_cast<LONG>(x.dest_first), static_cast<LONG>(y.dest_first),
                  static_cast<LONG>(x.dest_first + x.dest_len), static_cast<LONG>(y.dest_first + y.dest_len)};
  Region visible = dc.visible_region(*target);
  visible.intersect(dest);
  if (visible.empty()) return clipped_result;
  const std::vector<RECT> clip = driver_clip(dc);
  BitmapPlacement p;
  p.source = view_of(src, table);
  p.source_rect =
      RECT{static_cast<LONG>(x.src_first), static_cast<LONG>(y.src_first),
           static_cast<LONG>(x.src_first + x.src_len), static_cast<LONG>(y.src_first + y.src_len)};
  p.dest_rect = dest;
  p.mirror_x = t.mirror_x;
  p.mirror_y = t.mirror_y;
  p.clip = std::span<const RECT>(clip.data(), clip.size());
  p.via = via;
  return dc.driver()->place_bitmap(p);
}

/// Draws a transfer into a DC's surface (a printer's page bitmap, its driver told), through a raster
/// operation when `rop` is given.
void draw_transfer(Dc& dc, const Surface& src, const Transfer& t, const ReadRules& read, WriteRules write,
                   const RasterOp* rop = nullptr) {
  const auto target = dc.target();
  if (!target) return;
  const std::vector<RECT> clip = dc.surface_rects(*target, t.dest);
  if (clip.empty()) return;
  StretchJob job;
  job.dst = &target->surface;
  job.src = &src;
  job.dest = RECT{t.dest.left + target->origin.x, t.dest.top + target->origin.y,
                  t.dest.right + target->origin.x, t.dest.bottom + target->origin.y};
  job.source = t.source;
  job.mirror_x = t.mirror_x;
  job.mirror_y = t.mirror_y;
  job.combine = combine_for(dc.state.stretch_mode);
  job.read = read;
  job.write = write;
  job.rop = rop;
  stretch_blit(job, clip);
  notify_drawn(dc, t.dest);
}

/// The logical destination mapped to device pixels, normalised.
Transfer map_transfer(const Dc& dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
  Transfer t;
  bool dfx = false, dfy = false, sfx = false, sfy = false;
  const POINT d = dc.to_device(x, y);
  t.dest = normalize(d.x, d.y, w, h, dfx, dfy).rect;
  t.source = normalize(sx, sy, sw, sh, sfx, sfy).rect;
  t.mirror_x = dfx != sfx;
  t.mirror_y = dfy != sfy;
  return t;
}

/// The work of a raster operation that takes no source on a mapped device rectangle.
BOOL pattern_blit(Dc& dc, const RECT& device_rect, BYTE code) {
  // Black and white fill the way fills go (a printer's driver fill).
  if (code == 0x00 || code == 0xFF) {
    fill_device_rect(dc, device_rect, code == 0xFF ? 0xFFFFFF : 0x000000);
    return TRUE;
  }
  brush_fill(dc, Region(device_rect), *dc.state.brush, code);
  return TRUE;
}

/// The raster operation of a blit with a source, nullptr for a plain copy; `hollow` when the operation
/// needs a pattern and the brush has none, so nothing is drawn.
std::optional<RasterOp> source_rop(const Dc& dc, BYTE code, bool& hollow) {
  hollow = false;
  if (code == 0xCC) return std::nullopt;
  RasterOp op;
  op.code = code;
  if (rop_uses_pattern(code)) {
    const auto target = dc.target();
    auto pattern = target ? brush_pattern(dc, *dc.state.brush, *target) : std::nullopt;
    if (!pattern) {
      hollow = true;
      return std::nullopt;
    }
    op.pattern = std::move(*pattern);
  }
  return op;
}

int stretch_dib(Dc& dc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  if (!lpBits || DestWidth == 0 || DestHeight == 0 || SrcWidth == 0 || SrcHeight == 0) return 0;
  const auto d = describe_dib(lpbmi, iUsage, dc.state.palette.get());
  if (!d) return 0;
  const BYTE code = rop3_code(rop);
  if (!rop_uses_source(code)) {
    bool fx = false, fy = false;
    const POINT p = dc.to_device(xDest, yDest);
    pattern_blit(dc, normalize(p.x, p.y, DestWidth, DestHeight, fx, fy).rect, code);
    return d->height;
  }
  Transfer t = map_transfer(dc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight);
  // The source rectangle is measured from the DIB's lower-left corner, a top-down DIB's too (the
  // platform's long-standing special case): turn its rows into rows from the top.
  {
    const RECT s = t.source;
    t.source.top = d->height - s.bottom;
    t.source.bottom = d->height - s.top;
  }
  const Surface src = d->surface(lpBits);
  bool hollow = false;
  const auto op = source_rop(dc, code, hollow);
  if (hollow) return d->height;
  if (dc.kind() == DcKind::Printer && !op) {
    const std::vector<RGBQUAD> table = quads(d->format.colors());
    return place_on_printer(dc, src, table, t, PlacementVia::StretchDIBits, d->height);
  }
  draw_transfer(dc, src, t, ReadRules{}, dc.write_rules(), op ? &*op : nullptr);
  return d->height;
}

/// The pixels of a blit's source DC and where its device (0, 0) lies on them.
std::optional<DrawTarget> source_of(const Dc& src) {
  // A printer's page cannot be read back, as on the platform.
  if (src.kind() == DcKind::Printer) return std::nullopt;
  return src.target();
}

BOOL stretch_blt(Dc& dst, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                 int wSrc, int hSrc, DWORD rop, PlacementVia via) {
  const BYTE code = rop3_code(rop);
  if (!rop_uses_source(code)) {
    bool fx = false, fy = false;
    const POINT d = dst.to_device(xDest, yDest);
    return pattern_blit(dst, normalize(d.x, d.y, wDest, hDest, fx, fy).rect, code);
  }
  auto src_dc = find_dc(hdcSrc);
  if (!src_dc) return FALSE;
  if (wDest == 0 || hDest == 0 || wSrc == 0 || hSrc == 0) return FALSE;
  const auto source = source_of(*src_dc);
  if (!source) return FALSE;
  const POINT s = src_dc->to_device(xSrc, ySrc);
  Transfer t = map_transfer(dst, xDest, yDest, wDest, hDest, s.x + source->origin.x, s.y + source->origin.y,
                            wSrc, hSrc);
  const PixelFormat& src_format = *source->surface.format;
  const Rgb mono[2] = {dst.resolve_color(dst.state.text_color), dst.resolve_color(dst.state.bk_color)};
  const auto dst_target = dst.target();
  const bool dst_mono = dst.kind() == DcKind::Memory && dst_target && dst_target->surface.format->mono_ddb;
  bool hollow = false;
  const auto op = source_rop(dst, code, hollow);
  if (hollow) return TRUE;
  if (dst.kind() == DcKind::Printer && !op) {
    // A monochrome source reaches the page in the destination's text and background colours.
    std::vector<RGBQUAD> table =
        src_format.mono_ddb ? quads(std::vector<Rgb>{mono[0], mono[1]}) : quads(src_format.colors());
    return place_on_printer(dst, source->surface, table, t, via, TRUE) != 0 ? TRUE : FALSE;
  }
  ReadRules read;
  WriteRules write = dst.write_rules();
  if (src_format.mono_ddb && !dst_mono) read.mono_colors = mono;
  if (dst_mono && !src_format.mono_ddb) {
    write.mono_by_background = true;
    write.background = src_dc->resolve_color(src_dc->state.bk_color);
  }
  draw_transfer(dst, source->surface, t, read, write, op ? &*op : nullptr);
  return TRUE;
}

}  // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc,
                  int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                  DWORD rop) {
  return traced(hdc, "StretchDIBits",
                {arg(hdc), xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight, arg(lpBits),
                 arg(lpbmi), iUsage, rop},
                0, [&](Dc& dc) {
                  return stretch_dib(dc, xDest, yDest, DestWidth, DestHeight, xSrc, ySrc, SrcWidth, SrcHeight,
                                     lpBits, lpbmi, iUsage, rop);
                });
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  return traced(
      hdc, "SetDIBitsToDevice",
      {arg(hdc), xDest, yDest, w, h, xSrc, ySrc, StartScan, cLines, arg(lpvBits), arg(lpbmi), ColorUse}, 0,
      [&](Dc& dc) -> int {
        const auto d = describe_dib(lpbmi, ColorUse, dc.state.palette.get());
        if (!d || !lpvBits || w == 0 || h == 0) return 0;
        const std::int64_t first = StartScan;
        const std::int64_t last = std::min<std::int64_t>(first + cLines, d->height);
        if (first >= last) return 0;
        // The buffer holds scan lines [first, last) in the DIB's own order; they are drawn
        // where the whole DIB would put them.
        DibDescription part = *d;
        part.height = static_cast<int>(last - first);
        const Surface src = part.surface(lpvBits);
        const int top_of_part = d->top_down ? static_cast<int>(first) : static_cast<int>(d->height - last);
        const int src_top = d->top_down ? ySrc : d->height - ySrc - static_cast<int>(h);
        Transfer t = map_transfer(dc, xDest, yDest, static_cast<int>(w), static_cast<int>(h), xSrc,
                                  src_top - top_of_part, static_cast<int>(w), static_cast<int>(h));
        if (dc.kind() == DcKind::Printer) {
          const std::vector<RGBQUAD> table = quads(d->format.colors());
          const int lines = static_cast<int>(last - first);
          // A driver refusing the bitmap makes the call fail, as for StretchDIBits.
          if (place_on_printer(dc, src, table, t, PlacementVia::StretchDIBits, lines) == 0) return 0;
        } else {
          draw_transfer(dc, src, t, ReadRules{}, dc.write_rules());
        }
        return static_cast<int>(last - first);
      });
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return traced(
      hdc, "BitBlt", {arg(hdc), x, y, cx, cy, arg(hdcSrc), x1, y1, rop}, FALSE,
      [&](Dc& dc) {
        return stretch_blt(dc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop, PlacementVia::BitBlt);
      },
      hdcSrc);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
                int wSrc, int hSrc, DWORD rop) {
  return traced(
      hdcDest, "StretchBlt",
      {arg(hdcDest), xDest, yDest, wDest, hDest, arg(hdcSrc), xSrc, ySrc, wSrc, hSrc, rop}, FALSE,
      [&](Dc& dc) {
        return stretch_blt(dc, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc, hSrc, rop,
                           PlacementVia::StretchBlt);
      },
      hdcSrc);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  return traced(hdc, "PatBlt", {arg(hdc), x, y, w, h, rop}, FALSE, [&](Dc& dc) {
    // PatBlt has no source: an operation that needs one fails.
    const BYTE code = rop3_code(rop);
    if (rop_uses_source(code)) return FALSE;
    bool fx = false, fy = false;
    const POINT d = dc.to_device(x, y);
    return pattern_blit(dc, normalize(d.x, d.y, w, h, fx, fy).rect, code);
  });
}

int SetROP2(HDC hdc, int rop2) {
  return traced(hdc, "SetROP2", {arg(hdc), rop2}, 0, [&](Dc& dc) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return std::exchange(dc.state.rop2, rop2);
  });
}

int GetROP2(HDC hdc) {
  return traced(hdc, "GetROP2", {arg(hdc)}, 0, [](Dc& dc) { return dc.state.rop2; });
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  return traced(hdc, "SetBrushOrgEx", {arg(hdc), x, y}, FALSE, [&](Dc& dc) {
    if (lppt) *lppt = dc.state.brush_org;
    dc.state.brush_org = POINT{x, y};
    return TRUE;
  });
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT lppt) {
  return traced(hdc, "GetBrushOrgEx", {arg(hdc)}, FALSE, [&](Dc& dc) {
    if (!lppt) return FALSE;
    *lppt = dc.state.brush_org;
    return TRUE;
  });
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  return traced(hdc, "GetPixel", {arg(hdc), x, y}, CLR_INVALID, [&](Dc& dc) -> COLORREF {
    const auto target = dc.target();
    if (!target) return CLR_INVALID;
    const POINT p = dc.to_device(x, y);
    if (!dc.visible_region(*target).contains(p.x, p.y)) return CLR_INVALID;
    return colorref_from_rgb(read_pixel(target->surface, p.x + target->origin.x, p.y + target->origin.y));
  });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  return traced(hdc, "SetPixel", {arg(hdc), x, y, color}, CLR_INVALID, [&](Dc& dc) -> COLORREF {
    const auto target = dc.target();
    if (!target) return CLR_INVALID;
    const POINT p = dc.to_device(x, y);
    if (!dc.visible_region(*target).contains(p.x, p.y)) return CLR_INVALID;
    const Surface& s = target->surface;
    write_pixel(s, p.x + target->origin.x, p.y + target->origin.y, dc.resolve_color(color), dc.draw_rules());
    notify_drawn(dc, RECT{p.x, p.y, p.x + 1, p.y + 1});
    return colorref_from_rgb(read_pixel(s, p.x + target->origin.x, p.y + target->origin.y));
  });
}
