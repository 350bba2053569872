// `prnprint form`: prints a window form described in a text form description with the form printer.
#pragma once

#include "tools/prnprint/options.h"

namespace prnprint {

/// Runs the whole job and returns the exit status; messages go to stderr, the summary to stdout.
int run_form(const Options& options);

}  // namespace prnprint
