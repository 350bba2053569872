// The form printer's band callback: renders one band of the form into a 24-bit DIB section, reduces its
// colours and pixels, and sends it to the device with StretchDIBits or the device-dependent fallback.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/global_block.h"
#include "platform/kernel/winbase.h"
#include "platform/user/winuser.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/typinfo.h"
#include "printing/PrnForm.h"
#include "printing/PrnUtils.h"
#include "printing/bands/PrnBands.h"
#include "printing/form/PrnFormColors.h"

namespace {

using namespace prn_form;
using prn_bands::BandAxis;
using prn_bands::plan_axis;
using prn_bands::Sampling;

constexpr const char* kCaption = "TVantorellFormPrinter";
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

void flush(const TPrnFormJob& job) {
  if (job.Options.NoGdiFlush == 0) GdiFlush();
}

bool progress_says_go_on(const TPrnTileInfo& info, const TPrnFormJob& job) {
  if (job.Progress == nullptr) return true;
  return job.Progress(info.TileNumber, info.TileCount, job.ProgressData) != 0;
}

std::int32_t saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp(v, kInt32Min, kInt32Max));
}

/// The form's background, then its OnPaint handler or the caller's whole-form hook.
void paint_form_surface(TCustomForm* form, HDC dc, const TPrnFormJob& job) {
  const TPrnFormPaintFn& hook = job.FormPaintFn;
  PPropInfo on_paint = GetPropInfo(form, "OnPaint");
  if (on_paint == nullptr) {
    if (hook.Code == nullptr) return;
    gdi::SavedDC saved(dc);
    hook.Code(hook.Data, dc);
    flush(job);
    return;
  }
  const TMethod handler = GetMethodProp(form, on_paint);
  if (handler.Code == nullptr || handler.Data == nullptr) return;
  gdi::SavedDC saved(dc);
  if (hook.Code != nullptr && hook.Code(hook.Data, dc) != 0) return;
  {
    // The canvas gets its own handle back and is unlocked also when the handler raises.
    TCanvasDCLease lease(form->Canvas(), dc);
    const TNotifyEvent on_paint_handler(handler);
    on_paint_handler(form);
  }
  flush(job);
}

/// Which form pixels the band holds and where its output goes, per axis.
struct BandPlan {
  BandAxis x;
  BandAxis y;
  bool win_stretch = false;
};

// ---- Plan: band edges in exact integers relative to the destination, so that no pixel of the page
// depends on where a band or a poster page starts.
bool plan_band(const TPrnTileInfo& info, const TPrnFormJob& job, BandPlan& plan) {
  const TPrnFormSettings& settings = PrnFormSettings;
  plan.win_stretch = settings.WinStretch != 0;
  const Sampling sampling = plan.win_stretch ? Sampling::AtSource : Sampling::AtDestination;
  const TRect& tile = info.TileRect;
  const TRect& dest = job.DestRect;
  return plan_axis(std::int64_t{tile.Left} - dest.Left, std::int64_t{tile.Right} - dest.Left, job.DestWidth,
                   job.FormWidth, settings.ReductionX, sampling, plan.x) &&
         plan_axis(std::int64_t{tile.Top} - dest.Top, std::int64_t{tile.Bottom} - dest.Top, job.DestHeight,
                   job.FormHeight, settings.ReductionY, sampling, plan.y) &&
         dib_stride(plan.x.span, 24) * plan.y.span <= kInt32Max;
}

// Renders the form's children that meet band_rect into the band DC: non-windowed ones first, beneath
// all windowed ones; each pass in the order of Controls, with a progress check before every child.
bool render_children(const TPrnTileInfo& info, const TPrnFormJob& job, HDC dc, const RECT& band_rect) {
  TCustomForm* form = job.Form;
  const auto meets_band = [&](TControl* child) {
    RECT bounds = child->BoundsRect();
    RECT meet{};
    return IntersectRect(&meet, &bounds, &band_rect) != 0;
  };
  for (int i = 0; i < form->ControlCount(); ++i) {
    if (!progress_says_go_on(info, job)) return false;
    TControl* child = form->Controls(i);
    if (child == nullptr || PrnFormInheritsFrom(child, "TWinControl") != 0 || !child->Visible() ||
        child->Parent() != form || !meets_band(child)) {
      continue;
    }
    MoveWindowOrg(dc, child->Left(), child->Top());
    PrnFormRenderControl(child, dc, 0, 0, job);
    MoveWindowOrg(dc, -child->Left(), -child->Top());
  }
  for (int i = 0; i < form->ControlCount(); ++i) {
    if (!progress_says_go_on(info, job)) return false;
    TControl* child = form->Controls(i);
    if (child == nullptr || PrnFormInheritsFrom(child, "TWinControl") == 0 || !child->Visible() ||
        !meets_band(child)) {
      continue;
    }
    PrnFormRenderControl(child, dc, child->Left(), child->Top(), job);
    if (PrnFormInheritsFrom(child, "TScrollBox") != 0) {
      PrnFormRenderScrollBox(child, dc, child->Left(), child->Top(), job);
    }
  }
  return true;
}

enum class Rendered { Done, Failed, Stopped };

/// The band's memory DC with its 24-bit DIB section, and the section's pixels.
struct BandSurface {
  gdi::MemoryDC surface;
  const BYTE* bits = nullptr;
};

// ---- Render: the band's part of the form, at the form's own resolution, into a 24-bit DIB section.
Rendered render_band(const TPrnTileInfo& info, const TPrnFormJob& job, const BandPlan& plan,
                     BandSurface& band) {
  TCustomForm* form = job.Form;
  auto* band_header = static_cast<BITMAPINFOHEADER*>(job.BandHeader);
  std::memset(job.BandHeader, 0, sizeof(BITMAPINFOHEADER));
  band_header->biSize = sizeof(BITMAPINFOHEADER);
  band_header->biWidth = plan.x.span;
  band_header->biHeight = plan.y.span;  // bottom-up
  band_header->biPlanes = 1;
  band_header->biBitCount = 24;
  band_header->biSizeImage = static_cast<DWORD>(dib_stride(plan.x.span, 24) * plan.y.span);

  void* bits = nullptr;
  band.surface = gdi::MemoryDC::dib_section(nullptr, static_cast<const BITMAPINFO*>(job.BandHeader),
                                            DIB_RGB_COLORS, &bits);
  if (!band.surface.ok() || bits == nullptr) return Rendered::Failed;
  band.bits = static_cast<const BYTE*>(bits);
  flush(job);
  HDC dc = band.surface.dc();
  const RECT whole{0, 0, plan.x.span, plan.y.span};
  FillRect(dc, &whole, form->Brush()->Handle());

  // The band in the coordinates in which the form's children report their bounds, which move with
  // the scroll position; a child's point (x, y) lands on band pixel (x + scroll - offset).
  const auto off_x = static_cast<std::int32_t>(plan.x.first);
  const auto off_y = static_cast<std::int32_t>(plan.y.first);
  const RECT band_rect{saturate(plan.x.first - job.ScrollPos.X), saturate(plan.y.first - job.ScrollPos.Y),
                       saturate(plan.x.first + plan.x.span - job.ScrollPos.X),
                       saturate(plan.y.first + plan.y.span - job.ScrollPos.Y)};
  MoveWindowOrg(dc, job.ScrollPos.X, job.ScrollPos.Y);
  MoveWindowOrg(dc, -off_x, -off_y);

  paint_form_surface(form, dc, job);
  if (!progress_says_go_on(info, job) || !render_children(info, job, dc, band_rect)) {
    flush(job);
    return Rendered::Stopped;
  }
  MoveWindowOrg(dc, off_x, off_y);
  MoveWindowOrg(dc, -job.ScrollPos.X, -job.ScrollPos.Y);
  flush(job);
  return Rendered::Done;
}

/// Where a band's packed pixels go: the job's reused block, or a block of this band alone.
struct OutputPixels {
  kernel::GlobalBlock own;
  BYTE* bits = nullptr;
};

// ---- Reduce: the band's distinct colours, in the order first met, pick the smallest depth; the
// sampled pixels are packed at that depth into `out`, described by the job's OutHeader.
bool reduce_band(const TPrnFormJob& job, const BandPlan& plan, const BandSurface& band, OutputPixels& out) {
  std::memset(job.OutHeader, 0, PRN_FORM_HEADER_BLOCK_SIZE);
  auto* out_header = static_cast<BITMAPINFOHEADER*>(job.OutHeader);
  auto* table = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(job.OutHeader) + sizeof(BITMAPINFOHEADER));
  const Band24 pixels{band.bits, plan.x.span, plan.y.span};
  int colors = 0;
  WORD depth = 24;
  if (job.Options.FullColor == 0) {
    colors = count_band_colors(pixels, table);
    depth = depth_for_colors(colors);
  }
  const std::int64_t out_bytes = dib_stride(plan.x.count(), depth) * plan.y.count();
  if (out_bytes > kInt32Max) return false;
  out_header->biSize = sizeof(BITMAPINFOHEADER);
  out_header->biWidth = plan.x.count();
  out_header->biHeight = plan.y.count();  // bottom-up
  out_header->biPlanes = 1;
  out_header->biBitCount = depth;
  out_header->biCompression = BI_RGB;
  out_header->biSizeImage = static_cast<DWORD>(out_bytes);
  out_header->biClrUsed = out_header->biClrImportant = depth == 24 ? 0 : static_cast<DWORD>(colors);

  // pack_band writes every byte, row padding included, so the job's block is reused as it is.
  if (job.Scratch != nullptr) {
    out.bits = static_cast<BYTE*>(job.Scratch->band_block(out_bytes));
  } else {
    out.own = kernel::GlobalBlock::adopt(PrnGlobalAlloc(static_cast<std::size_t>(out_bytes)));
    out.bits = static_cast<BYTE*>(out.own.get());
  }
  if (out.bits == nullptr) return false;
  pack_band(pixels, plan.x.samples, plan.y.samples, depth, table, colors, out.bits);
  return true;
}

// ---- Output: the packed band to the job's DC, with the shared fallback, sleep and flush.
bool output_band(TPrnFormJob& job, const TPrnTileInfo& info, const BandPlan& plan, const BYTE* pixels) {
  prn_bands::BandOutput out;
  out.header = static_cast<const BITMAPINFO*>(job.OutHeader);
  out.bits = pixels;
  out.width = plan.x.count();
  out.height = plan.y.count();
  out.x = job.DestRect.Left + plan.x.draw_start;
  out.y = job.DestRect.Top + plan.y.draw_start;
  out.draw_width = plan.x.draw_end - plan.x.draw_start;
  out.draw_height = plan.y.draw_end - plan.y.draw_start;
  out.bitblt = !plan.win_stretch && plan.x.factor == 1 && plan.y.factor == 1;
  const prn_bands::BandDevice device{job.DC, &PrnFormSettings, kCaption, job.Options.NoGdiFlush == 0,
                                     job.Scratch};
  return prn_bands::send_band(device, out, info.TileRect, job.DdbActive);
}

BOOL run_band(const TPrnTileInfo& info, TPrnFormJob& job) {
  BandPlan plan;
  if (!plan_band(info, job, plan)) return 0;
  OutputPixels out;
  {
    BandSurface band;
    if (render_band(info, job, plan, band) != Rendered::Done) return 0;
    if (!reduce_band(job, plan, band, out)) return 0;
  }  // the band DC and bitmap go before the output starts
  const bool printed = output_band(job, info, plan, out.bits);
  if (!progress_says_go_on(info, job)) return 0;
  return printed ? -1 : 0;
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
