// `prnprint printers`: the printers as an aligned table or as JSON.
#pragma once

#include <string>
#include <vector>

#include "platform/print/printers.h"
#include "tools/prnprint/options.h"

namespace prnprint {

/// A header line and one line per printer, columns aligned: NAME KIND SHEET DPI NOTE.
std::string printers_table(const std::vector<print::PrinterInfo>& printers);

/// One JSON array with an object per printer: name, kind, sheet and printable area in device pixels,
/// dpi and note.
std::string printers_json(const std::vector<print::PrinterInfo>& printers);

int run_printers(const PrintersOptions& options);

}  // namespace prnprint
