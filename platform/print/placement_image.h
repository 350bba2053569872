// Turns what reaches a page into PDF images: a placed bitmap's source rectangle, or a crop of the page.
#pragma once

#include <cstdint>

#include "platform/gdi/printer_dc.h"
#include "platform/print/pdf_writer.h"

namespace print {

/// The source rectangle of a placement as a PDF image, mirrored as the placement asks. 1-, 4- and
/// 8-bit sources stay indexed with their colour table (padded with black to 2^bits entries); 24-bit
/// ones are copied as RGB, and 16- and 32-bit ones become RGB through the GDI's own colour conversion. Pixels
/// of the source rectangle outside the bitmap read as index 0 / black.
PdfImage placement_image(const gdi::BitmapPlacement& placement);

/// A rectangle of a 24-bit top-down page bitmap as an RGB image; `rect` lies inside the page.
PdfImage page_crop(const std::uint8_t* page_bits, std::size_t page_stride, const RECT& rect);

}  // namespace print
