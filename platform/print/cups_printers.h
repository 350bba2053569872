// The destinations of the CUPS server as printers: their sheets, margins, resolution and colour.
#pragma once

#include <cups/cups.h>

#include <optional>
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

/// The CUPS printer `printer` with another media of its destination: the sheet and margins the server
/// states for `media` (a PWG name such as "iso_a4_210x297mm"; a queue without a driver states none
/// and gets the named size without margins), at the printer's resolution. nullopt when the server
/// does not offer that media or cannot be reached; `error` then says why.
std::optional<PrinterInfo> cups_printer_with_media(const PrinterInfo& printer, const std::string& media,
                                                   std::string& error);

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
