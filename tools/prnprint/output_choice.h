// Which printer a job prints on and where its output goes, from --printer, --page and -o.
#pragma once

#include <string>

#include "platform/print/printers.h"
#include "tools/prnprint/options.h"

namespace prnprint {

struct OutputChoice {
  print::PrinterInfo printer;  // the named printer, or its ad-hoc sheet with --page
  std::string output;          // the path handed to the printer; empty for a printer that writes nothing
};

/// Chooses the printer: --printer when given, else by the extension of -o (".png": PNG, else PDF);
/// and the output: -o, else the input's base name in the current directory. Returns kExitPrinted, with
/// `message` empty or a warning to show (the output name contradicts the printer's kind), or the exit
/// status with `message` saying why (unknown printer, impossible sheet, -o for a printer that writes
/// nothing, a contradiction under --strict). An unknown printer while the CUPS server cannot be reached
/// is a printing failure (kExitPrint) that says why, not a usage error.
int choose_output(const JobOptions& options, const std::string& input, OutputChoice& choice,
                  std::string& message);

}  // namespace prnprint
