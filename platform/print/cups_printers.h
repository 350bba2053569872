// The destinations of the CUPS server as printers: their sheets, margins, resolution and colour.
#pragma once

#include <cups/cups.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/print/printers.h"

namespace print {

/// What the server offered.
struct CupsDiscovery {
  std::vector<PrinterInfo> printers;  // one per destination, in the server's order
  std::string problem;                // why there are none; empty when the server answered
};

/// Asks the server for its destinations. Never waits much longer than kCupsConnectTimeoutMs for a
/// server that does not answer.
CupsDiscovery discover_cups_printers();

/// Prefix of a destination listed under another name because one of our own printers has its name.
constexpr std::string_view kCupsPrefix = "cups:";

/// The destination a CUPS printer sends its jobs to: its name without kCupsPrefix.
std::string cups_destination(const PrinterInfo& printer);

/// The device model of a sheet of `size` (hundredths of millimetres, its margins the unprintable
/// border) at `dpi_x` x `dpi_y`, as a raster printer with banding: 24 bits for colour, 1 for
/// monochrome. A resolution whose page raster would pass 1 GiB is halved until it fits. Margins that
/// leave nothing printable count as none.
gdi::PrinterCaps cups_sheet_model(const cups_size_t& size, int dpi_x, int dpi_y, bool colour);

}  // namespace print
