// The engine's own cases: PrnDibPrint of the generated image onto a Memory printer's page.
#pragma once

#include <memory>
#include <string>

#include "bench/image_path/cases.h"

namespace imgbench {

/// Whether this build has the engine and the Memory printer; `why_not` says what is missing.
bool print_available(std::string& why_not);

/// Loads the case's image and makes a printer whose sheet holds the destination; each run prints one page.
std::unique_ptr<Runner> make_print_runner(const Case& c, const std::string& data_dir, std::string& error);

/// Loads the case's image and makes a band-sized DIB section of its depth; each run stretches every band
/// of the destination into it with the software GDI's StretchDIBits.
std::unique_ptr<Runner> make_kernel_runner(const Case& c, const std::string& data_dir, std::string& error);

}  // namespace imgbench
