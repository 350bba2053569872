// A contact sheet of preview pages: every page side by side with its border and unprintable margin.
#pragma once

#include <span>

#include "platform/gdi/printer_dc.h"
#include "platform/print/printers.h"

namespace print {

/// Lays `pages` (a preview printer's, sampled down from sheets of `model`) out in rows
/// of `columns` (at least 1) on a grey ground, a gap between them. Each page is framed by a dark line
/// drawn around it, and its unprintable margin is tinted grey so that what can never print shows.
Raster contact_sheet(std::span<const Raster> pages, const gdi::PrinterCaps& model, int columns);

}  // namespace print
