// A preview page as previews show it: framed by a dark line, its unprintable margin tinted grey.
#pragma once

#include <cstdint>

#include "platform/gdi/printer_dc.h"
#include "platform/print/printers.h"

namespace print {

/// The grey that previews lay their pages on, and the gap kept between pages and around them.
constexpr std::uint8_t kPreviewGround = 0x80;
constexpr int kPreviewGap = 12;

/// `page`, sampled down from a sheet of `model` (at any resolution), inside a one-pixel dark frame:
/// (width + 2) x (height + 2) pixels. The page's pixels outside the model's printable area are tinted
/// half way to a light grey, so that what can never print shows; the others are the page's own.
Raster framed_page(const Raster& page, const gdi::PrinterCaps& model);

}  // namespace print
