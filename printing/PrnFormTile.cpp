// The form printer's band callback: renders one band of the form into a 24-bit DIB section, reduces its
// colours and pixels, and sends it to the device with StretchDIBits or the device-dependent fallback.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/kernel/winbase.h"
#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/typinfo.h"
#include "printing/PrnForm.h"
#include "printing/PrnFormBand.h"
#include "printing/PrnFormGdi.h"
#include "printing/PrnUtils.h"

namespace {

using namespace prn_form;

constexpr const char* kCaption = "TVantorellFormPrinter";
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

void flush(const TPrnFormJob& job) {
  if (job.Options.NoGdiFlush == 0) GdiFlush();
}

void show_error(const char* text) {
  if (PrnFormSettings.ShowErrors != 0) MessageBoxA(PrnFormSettings.MessageOwner, text, kCaption, MB_OK);
}

bool progress_says_go_on(const TPrnTileInfo& info, const TPrnFormJob& job) {
  if (job.Progress == nullptr) return true;
  return job.Progress(info.TileNumber, info.TileCount, job.ProgressData) != 0;
}

std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

/// The band's memory DC with its 24-bit DIB section selected; released on every path, and explicitly
/// before the band's output.
class BandSurface {
 public:
  /// False when the DC, the bitmap or its pixels cannot be had; nothing is then left allocated.
  bool create(const BITMAPINFO* header, const TPrnFormJob& job) {
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    if (m_dc == nullptr) {
      ReleaseDC(nullptr, screen);
      return false;
    }
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(screen, header, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (m_bitmap == nullptr || bits == nullptr) {
      release();
      return false;
    }
    m_bits = static_cast<BYTE*>(bits);
    flush(job);
    m_old = SelectObject(m_dc, m_bitmap);
    return true;
  }
  ~BandSurface() { release(); }

  void release() {
    if (m_old != nullptr) SelectObject(m_dc, m_old);
    if (m_bitmap != nullptr) DeleteObject(m_bitmap);
    if (m_dc != nullptr) DeleteDC(m_dc);
    m_old = nullptr;
    m_bitmap = nullptr;
    m_dc = nullptr;
    m_bits = nullptr;
  }

  HDC dc() const { return m_dc; }
  const BYTE* bits() const { return m_bits; }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  BYTE* m_bits = nullptr;
};

/// A block from PrnGlobalAlloc, released with the scope.
class Block {
 public:
  explicit Block(std::size_t size) : m_block(PrnGlobalAlloc(size)) {}
  ~Block() { PrnGlobalFree(m_block); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  BYTE* get() const { return static_cast<BYTE*>(m_block); }

 private:
  void* m_block;
};

/// The form's background, then its OnPaint handler or the caller's whole-form hook.
void paint_form_surface(TCustomForm* form, HDC dc, const TPrnFormJob& job) {
  const TPrnFormPaintFn& hook = job.FormPaintFn;
  PPropInfo on_paint = GetPropInfo(form, "OnPaint");
  if (on_paint == nullptr) {
    if (hook.Code == nullptr) return;
    SavedDC saved(dc);
    hook.Code(hook.Data, dc);
    flush(job);
    return;
  }
  const TMethod handler = GetMethodProp(form, on_paint);
  if (handler.Code == nullptr || handler.Data == nullptr) return;
  SavedDC saved(dc);
  if (hook.Code != nullptr && hook.Code(hook.Data, dc) != 0) return;
  {
    // The canvas gets its own handle back and is unlocked also when the handler raises.
    TCanvasDCLease lease(form->Canvas(), dc);
    const TNotifyEvent on_paint_handler(handler);
    on_paint_handler(form);
  }
  flush(job);
}

/// Sends the packed band to the job's DC; false when the device refused it on every path tried.
bool output_band(TPrnFormJob& job, const TPrnTileInfo& info, const BandAxis& ax, const BandAxis& ay,
                 const BYTE* pixels, bool win_stretch, bool reduced) {
  const auto* header = static_cast<const BITMAPINFO*>(job.OutHeader);
  const std::int32_t w2 = ax.out_size();
  const std::int32_t h2 = ay.out_size();
  const std::int64_t x = std::int64_t{job.DestRect.Left} + ax.dest_start;
  const std::int64_t y = std::int64_t{job.DestRect.Top} + ay.dest_start;
  const std::int64_t w = ax.dest_end - ax.dest_start;
  const std::int64_t h = ay.dest_end - ay.dest_start;
  if (x < kInt32Min || y < kInt32Min || x + w > kInt32Max || y + h > kInt32Max) return false;
  const bool use_bitblt = !reduced && !win_stretch;

  // The output covers whole reduction cells (or whole form pixels), which may reach past the tile; the
  // tile's clip keeps each unit of the page to the one band that owns it.
  const TRect& tile = info.TileRect;
  const bool beyond_tile = x < tile.Left || y < tile.Top || x + w > tile.Right || y + h > tile.Bottom;
  const int saved = beyond_tile ? SaveDC(job.DC) : 0;
  if (beyond_tile) IntersectClipRect(job.DC, tile.Left, tile.Top, tile.Right, tile.Bottom);

  bool ok = true;
  if (job.DdbActive == 0) {
    const int lines =
        StretchDIBits(job.DC, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                      static_cast<int>(h), 0, 0, w2, h2, pixels, header, DIB_RGB_COLORS, SRCCOPY);
    if (lines != h2) {
      job.DdbActive = -1;
      // Names the call the fallback will really make.
      show_error(use_bitblt ? "StretchDIBits failed! Trying BitBlt"
                            : "StretchDIBits failed! Trying StretchBlt");
    }
  }
  if (job.DdbActive != 0) {
    HDC memory = CreateCompatibleDC(job.DC);
    HBITMAP ddb = CreateDIBitmap(job.DC, &header->bmiHeader, CBM_INIT, pixels, header, DIB_RGB_COLORS);
    HGDIOBJ old = (memory != nullptr && ddb != nullptr) ? SelectObject(memory, ddb) : nullptr;
    // A memory DC or bitmap that cannot be made counts as a failed blit.
    BOOL drawn = 0;
    if (old != nullptr) {
      drawn = use_bitblt
                  ? BitBlt(job.DC, static_cast<int>(x), static_cast<int>(y), w2, h2, memory, 0, 0, SRCCOPY)
                  : StretchBlt(job.DC, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                               static_cast<int>(h), memory, 0, 0, w2, h2, SRCCOPY);
    }
    if (drawn == 0) {
      show_error(use_bitblt ? "BitBlt failed" : "StretchBlt failed");
      ok = false;
    }
    if (old != nullptr) SelectObject(memory, old);
    if (ddb != nullptr) DeleteObject(ddb);
    if (memory != nullptr) DeleteDC(memory);
  }
  if (saved != 0) RestoreDC(job.DC, saved);
  return ok;
}

BOOL run_band(const TPrnTileInfo& info, TPrnFormJob& job) {
  TCustomForm* form = job.Form;
  const TPrnFormSettings& settings = PrnFormSettings;
  const bool win_stretch = settings.WinStretch != 0;
  const std::int32_t rx = std::max(settings.ReductionX, 1);
  const std::int32_t ry = std::max(settings.ReductionY, 1);

  // Band edges in exact integers relative to the destination, so that no pixel of the page depends on
  // where a band or a poster page starts.
  BandAxis ax;
  BandAxis ay;
  if (!plan_axis(std::int64_t{info.TileRect.Left} - job.DestRect.Left,
                 std::int64_t{info.TileRect.Right} - job.DestRect.Left, job.DestWidth, job.FormWidth, rx,
                 win_stretch, ax) ||
      !plan_axis(std::int64_t{info.TileRect.Top} - job.DestRect.Top,
                 std::int64_t{info.TileRect.Bottom} - job.DestRect.Top, job.DestHeight, job.FormHeight, ry,
                 win_stretch, ay)) {
    return 0;
  }
  const std::int64_t band_bytes = dib_stride(ax.band_size, 24) * ay.band_size;
  if (band_bytes > kInt32Max) return 0;

  auto* band_header = static_cast<BITMAPINFOHEADER*>(job.BandHeader);
  std::memset(job.BandHeader, 0, sizeof(BITMAPINFOHEADER));
  band_header->biSize = sizeof(BITMAPINFOHEADER);
  band_header->biWidth = ax.band_size;
  band_header->biHeight = ay.band_size;  // bottom-up
  band_header->biPlanes = 1;
  band_header->biBitCount = 24;
  band_header->biSizeImage = static_cast<DWORD>(band_bytes);

  BandSurface band;
  if (!band.create(static_cast<const BITMAPINFO*>(job.BandHeader), job)) return 0;
  HDC dc = band.dc();
  const RECT whole{0, 0, ax.band_size, ay.band_size};
  FillRect(dc, &whole, form->Brush()->Handle());

  // The band in the coordinates in which the form's children report their bounds, which move with
  // the scroll position; a child's point (x, y) lands on band pixel (x + scroll - offset).
  const auto off_x = static_cast<std::int32_t>(ax.band_offset);
  const auto off_y = static_cast<std::int32_t>(ay.band_offset);
  const RECT band_rect{saturate(ax.band_offset - job.ScrollPos.X), saturate(ay.band_offset - job.ScrollPos.Y),
                       saturate(ax.band_offset + ax.band_size - job.ScrollPos.X),
                       saturate(ay.band_offset + ay.band_size - job.ScrollPos.Y)};
  MoveWindowOrg(dc, job.ScrollPos.X, job.ScrollPos.Y);
  MoveWindowOrg(dc, -off_x, -off_y);

  auto stop = [&] {
    flush(job);
    return BOOL{0};
  };
  paint_form_surface(form, dc, job);
  if (!progress_says_go_on(info, job)) return stop();

  // Non-windowed children first, beneath all windowed ones; each pass in the order of Controls.
  for (int i = 0; i < form->ControlCount(); ++i) {
    if (!progress_says_go_on(info, job)) return stop();
    TControl* child = form->Controls(i);
    if (child == nullptr || PrnFormInheritsFrom(child, "TWinControl") != 0 || !child->Visible() ||
        child->Parent() != form) {
      continue;
    }
    RECT bounds = child->BoundsRect();
    RECT meet{};
    if (IntersectRect(&meet, &bounds, &band_rect) == 0) continue;
    MoveWindowOrg(dc, child->Left(), child->Top());
    PrnFormRenderControl(child, dc, 0, 0, job);
    MoveWindowOrg(dc, -child->Left(), -child->Top());
  }
  for (int i = 0; i < form->ControlCount(); ++i) {
    if (!progress_says_go_on(info, job)) return stop();
    TControl* child = form->Controls(i);
    if (child == nullptr || PrnFormInheritsFrom(child, "TWinControl") == 0 || !child->Visible()) continue;
    RECT bounds = child->BoundsRect();
    RECT meet{};
    if (IntersectRect(&meet, &bounds, &band_rect) == 0) continue;
    PrnFormRenderControl(child, dc, child->Left(), child->Top(), job);
    if (PrnFormInheritsFrom(child, "TScrollBox") != 0) {
      PrnFormRenderScrollBox(child, dc, child->Left(), child->Top(), job);
    }
  }
  MoveWindowOrg(dc, off_x, off_y);
  MoveWindowOrg(dc, -job.ScrollPos.X, -job.ScrollPos.Y);
  flush(job);

  // Colours: the band's distinct colours in the order first met pick the smallest depth.
  std::memset(job.OutHeader, 0, PRN_FORM_HEADER_BLOCK_SIZE);
  auto* out_header = static_cast<BITMAPINFOHEADER*>(job.OutHeader);
  auto* table = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(job.OutHeader) + sizeof(BITMAPINFOHEADER));
  const Band24 pixels{band.bits(), ax.band_size, ay.band_size};
  int colors = 0;
  WORD depth = 24;
  if (job.Options.FullColor == 0) {
    colors = count_band_colors(pixels, table);
    depth = depth_for_colors(colors);
  }
  const std::int64_t out_bytes = dib_stride(ax.out_size(), depth) * ay.out_size();
  if (out_bytes > kInt32Max) return 0;
  out_header->biSize = sizeof(BITMAPINFOHEADER);
  out_header->biWidth = ax.out_size();
  out_header->biHeight = ay.out_size();  // bottom-up
  out_header->biPlanes = 1;
  out_header->biBitCount = depth;
  out_header->biCompression = BI_RGB;
  out_header->biSizeImage = static_cast<DWORD>(out_bytes);
  out_header->biClrUsed = out_header->biClrImportant = depth == 24 ? 0 : static_cast<DWORD>(colors);

  Block out(static_cast<std::size_t>(out_bytes));
  if (out.get() == nullptr) return 0;
  pack_band(pixels, ax.samples, ay.samples, depth, table, colors, out.get());
  band.release();

  const bool band_ok = output_band(job, info, ax, ay, out.get(), win_stretch, rx != 1 || ry != 1);
  if (settings.SleepAfterBlt >= 0) Sleep(static_cast<DWORD>(settings.SleepAfterBlt));
  flush(job);
  if (!progress_says_go_on(info, job)) return 0;
  return band_ok ? -1 : 0;
}

}  // namespace

BOOL PrnFormTileCallback(TPrnTileInfo* Info) {
  if (Info == nullptr || Info->Job == nullptr) return 0;
  try {
    return run_band(*Info, *static_cast<TPrnFormJob*>(Info->Job));
  } catch (...) {
    // No memory for the band's tables, or a fault in a handler, a hook or a control's painting, fails
    // the print: a page with a band left white is not a printed form. Every object of the band, and the
    // canvas, was given back on the way out.
    return 0;
  }
}
