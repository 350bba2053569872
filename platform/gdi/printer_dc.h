// The seam through which printer drivers plug into the software GDI: a printer DC forwards its page
// output and job life to a driver object.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/gdi/wingdi.h"

namespace gdi {

/// What GetDeviceCaps answers for a printer DC. Lengths in device pixels.
struct PrinterCaps {
  int sheet_width = 0;       // PHYSICALWIDTH
  int sheet_height = 0;      // PHYSICALHEIGHT
  int offset_x = 0;          // PHYSICALOFFSETX: sheet edge to printable area
  int offset_y = 0;          // PHYSICALOFFSETY
  int printable_width = 0;   // HORZRES
  int printable_height = 0;  // VERTRES
  int dpi_x = 600;           // LOGPIXELSX
  int dpi_y = 600;           // LOGPIXELSY
  int bits_per_pixel = 24;   // BITSPIXEL (PLANES is 1)
  int raster_caps = RC_BITBLT | RC_BANDING | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | RC_DIBTODEV;
};

/// A read-only view of pixels in one of the DIB formats: 1, 4, 8 bits with a colour table, 16 and 32
/// bits with masks, 24 bits.
struct DibView {
  int width = 0;
  int height = 0;  // always positive
  int bits_per_pixel = 0;
  DWORD compression = BI_RGB;       // BI_RGB or BI_BITFIELDS
  DWORD masks[3] = {0, 0, 0};       // red, green, blue; filled in for 16 and 32 bits also under BI_RGB
  std::span<const RGBQUAD> colors;  // at most 2^bits_per_pixel entries, only for 8 bits or fewer
  const BYTE* top_row = nullptr;    // the top row as displayed
  std::ptrdiff_t row_step = 0;      // bytes from one displayed row to the next one down
};

/// How a bitmap reached the page.
enum class PlacementVia { StretchDIBits, BitBlt, StretchBlt };

/// One bitmap on its way to the page, after the GDI has mapped and clipped it: the source rectangle in
/// the source's pixels (rows counted from the top), the destination in device pixels of the printable
/// area (the DC's device coordinates), and the DC's clip at that moment as device rectangles, always
/// limited to the printable area (with no clip set on the DC it is the printable area itself; an empty
/// span means no clipping beyond the page). A negative source or destination size has been normalised
/// into the mirror flags; a mirrored placement is the unmirrored picture read backwards.
struct BitmapPlacement {
  DibView source;
  RECT source_rect{};
  RECT dest_rect{};
  bool mirror_x = false;
  bool mirror_y = false;
  std::span<const RECT> clip;
  PlacementVia via = PlacementVia::StretchDIBits;
};

/// A printer driver. The GDI calls it from the printer DC's functions after its own argument checks and
/// coordinate mapping; the driver decides what reaches the page and records it for its output.
class PrinterDriver {
 public:
  virtual ~PrinterDriver() = default;

  virtual PrinterCaps caps() const = 0;

  /// Job life: StartDocW / StartPage / EndPage / EndDoc / AbortDoc. start_doc returns the job id
  /// (> 0) or SP_ERROR; the others return > 0 on success, SP_ERROR or 0 on failure.
  virtual int start_doc(const DOCINFOW& info) = 0;
  virtual int start_page() = 0;
  virtual int end_page() = 0;
  virtual int end_doc() = 0;
  virtual int abort_doc() = 0;

  /// The current page: a 24-bit top-down DIB section of the whole sheet, which the GDI draws into at
  /// (offset_x, offset_y) + device coordinates. nullptr outside a page (drawing then does nothing).
  virtual HBITMAP page_bitmap() = 0;

  /// A bitmap placed on the page. Returns the GDI function's result: the source height in scan lines
  /// for StretchDIBits, non-zero for BitBlt/StretchBlt; 0 refuses. A well-behaved driver draws it with
  /// render_placement() and records it for its output.
  virtual int place_bitmap(const BitmapPlacement& placement) = 0;

  /// A solid fill (FillRect, PatBlt, FillRgn) of `rect` in device pixels, clipped by `clip` as above. A
  /// well-behaved driver draws it with render_fill() and records it.
  virtual void fill(const RECT& rect, COLORREF color, std::span<const RECT> clip) = 0;

  /// Any other drawing (text, lines, frames) has been rasterised straight into the page bitmap; `bounds`
  /// is the device rectangle it may have touched, already clipped.
  virtual void drawn(const RECT& bounds) = 0;
};

/// Creates a printer DC over a driver; the DC shares ownership of the driver. DeleteDC releases it.
HDC CreatePrinterDC(std::shared_ptr<PrinterDriver> driver);

/// The driver behind a printer DC, nullptr for any other DC.
PrinterDriver* GetPrinterDriver(HDC hdc);

/// Draws a placement into a page bitmap the way a printer driver stretches: destination pixel d of a
/// destination w wide takes source pixel floor(d * source width / w), never combining pixels; colours
/// converted to 24 bits through the source's table or masks. `sheet_origin` is where device (0, 0) lies
/// on the page bitmap.
void render_placement(HBITMAP page, POINT sheet_origin, const BitmapPlacement& placement);

/// A driver's page: a top-down 24-bit DIB section `width` x `height`, white from the start (one pass
/// over its memory). `bits` receives its pixels. nullptr when the size is not positive or too large,
/// or memory runs out.
HBITMAP create_page_bitmap(int width, int height, void** bits);

/// Fills a rectangle of a page bitmap with one colour, clipped as for a placement.
void render_fill(HBITMAP page, POINT sheet_origin, const RECT& rect, COLORREF color,
                 std::span<const RECT> clip);

}  // namespace gdi
