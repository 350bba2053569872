// `prnprint image`: prints a BMP file with the image printer.
#pragma once

#include "tools/prnprint/options.h"

namespace prnprint {

/// Runs the whole job and returns the exit status; messages go to stderr, the summary to stdout.
int run_image(const Options& options);

}  // namespace prnprint
