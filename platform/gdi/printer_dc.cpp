// Printer DCs over a driver object: job life, and how drivers draw placements and fills on a page.
#include "platform/gdi/printer_dc.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/call_trace.h"

using namespace gdi;

namespace {

// Connects printer DCs to their driver objects and gives drivers the means to draw on a page
// bitmap. Job calls check that the DC is a printer and then return whatever the driver answers.
// Drawing goes the other way: the driver hands over a page handle and device coordinates, which
// are shifted by the sheet origin, cut to the page and passed to the stretch or fill code.
// create_page_bitmap makes a bitmap fit for that use.
int job_call(HDC hdc, const char* op, int (PrinterDriver::*call)()) {
  return traced(hdc, op, {arg(hdc)}, SP_ERROR, [&](Dc& dc) {
    if (dc.kind() != DcKind::Printer) return SP_ERROR;
    return (dc.driver()->*call)();
  });
}

/// The clip rectangles moved onto the sheet and cut to the page; the whole page without a clip.
std::vector<RECT> sheet_clip(const Surface& page, POINT origin, std::span<const RECT> clip) {
  std::vector<RECT> out;
  const RECT bounds = page.bounds();
  auto add = [&](RECT r) {
    r = RECT{std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
             std::min(r.bottom, bounds.bottom)};
    // A rectangle that misses the page comes out inverted and is dropped. On a page 100 wide,
    // 90..120 becomes 90..100, but 110..120 becomes 110..100.
    if (r.left < r.right && r.top < r.bottom) out.push_back(r);
  };
  if (clip.empty()) {
    // The page bounds are already in sheet coordinates, so they go in without the origin shift.
    add(bounds);
    return out;
  }
  for (const RECT& c : clip)
    add(RECT{c.left + origin.x, c.top + origin.y, c.right + origin.x, c.bottom + origin.y});
  return out;
}

}  // namespace

namespace gdi {

HDC CreatePrinterDC(std::shared_ptr<PrinterDriver> driver) {
  if (!driver) return nullptr;
  return register_dc(std::make_shared<Dc>(DcKind::Printer, current_screen(), std::move(driver)));
}

PrinterDriver* GetPrinterDriver(HDC hdc) {
  auto dc = find_dc(hdc);
  // The raw pointer carries no ownership: after the DC is gone it is valid only while someone else
  // still holds the driver.
  return dc && dc->kind() == DcKind::Printer ? dc->driver() : nullptr;
}

void render_placement(HBITMAP page, POINT sheet_origin, const BitmapPlacement& p) {
  auto bmp = handles().find_as<Bitmap>(page);
  // A driver has no page bitmap outside a page, so a null handle ends here and nothing is drawn.
  if (!bmp || !p.source.top_row || p.source.width <= 0 || p.source.height <= 0) return;
  std::vector<Rgb> colors;
  for (const RGBQUAD& q : p.source.colors) colors.push_back(rgb_from_quad(q));
  PixelFormat format;
  // A DibView may carry masks under BI_RGB too; they are passed on for BI_BITFIELDS alone.
  const bool fields = p.source.compression == BI_BITFIELDS;
  if (!PixelFormat::make(p.source.bits_per_pixel, p.source.compression, fields ? p.source.masks : nullptr,
                         colors, format)) {
    return;
  }
  Surface src;
  src.width = p.source.width;
  src.height = p.source.height;
  src.top_row = const_cast<BYTE*>(p.source.top_row);
  src.row_step = p.source.row_step;
  // src borrows this local format and the caller's pixels, so both must stay alive until
  // stretch_blit returns.
  src.format = &format;
  StretchJob job;
  job.dst = &bmp->surface();
  job.src = &src;
  // With a sheet origin of 100, a placement at 10..60 lands at 110..160 on the page.
  job.dest = RECT{p.dest_rect.left + sheet_origin.x, p.dest_rect.top + sheet_origin.y,
                  p.dest_rect.right + sheet_origin.x, p.dest_rect.bottom + sheet_origin.y};
  job.source = p.source_rect;
  job.mirror_x = p.mirror_x;
  job.mirror_y = p.mirror_y;
  job.mapping = Mapping::Driver;
  const std::vector<RECT> clip = sheet_clip(bmp->surface(), sheet_origin, p.clip);
  stretch_blit(job, clip);
}

HBITMAP create_page_bitmap(int width, int height, void** bits) {
  // Cleared before anything can fail, so a failed creation does not leave the caller with an old
  // pointer.
  if (bits != nullptr) *bits = nullptr;
  PixelFormat format;
  PixelFormat::make(24, BI_RGB, nullptr, {}, format);
  // The fill byte 0xFF sets all three colour bytes of a pixel to 255, which is white.
  auto bmp = Bitmap::create(width, height, format, BitmapKind::DibSection, RowOrder::TopDown, BYTE{0xFF});
  if (!bmp) return nullptr;
  // Bands are written into the page one after another, and the page is read when it ends.
  bmp->set_streams_writes(true);
  if (bits != nullptr) *bits = bmp->bits();
  return static_cast<HBITMAP>(handles().add(std::move(bmp)));
}

void render_fill(HBITMAP page, POINT sheet_origin, const RECT& rect, COLORREF color,
                 std::span<const RECT> clip) {
  auto bmp = handles().find_as<Bitmap>(page);
  if (!bmp) return;
  const RECT r{rect.left + sheet_origin.x, rect.top + sheet_origin.y, rect.right + sheet_origin.x,
               rect.bottom + sheet_origin.y};
  Region area;
  for (const RECT& c : sheet_clip(bmp->surface(), sheet_origin, clip)) area.unite(Region(c));
  // area starts empty, so the clips have to be united before the fill rectangle cuts them. In the
  // other order the cut would have no effect and the whole clip would be filled.
  area.intersect(r);
  fill_rects(bmp->surface(), area.rects(), rgb_from_colorref(color));
}

}  // namespace gdi

int StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  // Does not use job_call because start_doc takes an argument. lpdi is tested before it is
  // dereferenced for the driver.
  return traced(hdc, "StartDocW", {arg(hdc), arg(lpdi)}, SP_ERROR, [&](Dc& dc) {
    if (dc.kind() != DcKind::Printer || !lpdi) return SP_ERROR;
    return dc.driver()->start_doc(*lpdi);
  });
}

int StartPage(HDC hdc) { return job_call(hdc, "StartPage", &PrinterDriver::start_page); }
int EndPage(HDC hdc) { return job_call(hdc, "EndPage", &PrinterDriver::end_page); }
int EndDoc(HDC hdc) { return job_call(hdc, "EndDoc", &PrinterDriver::end_doc); }
int AbortDoc(HDC hdc) { return job_call(hdc, "AbortDoc", &PrinterDriver::abort_doc); }
