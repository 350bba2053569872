// The summary table of the image-path benchmark and its check of the goals.
#pragma once

#include <string>
#include <vector>

#include "bench/image_path/cases.h"

namespace imgbench {

struct Measurement {
  Case c;
  double seconds = -1;     // per run; negative when the case did not run
  long long peak_kb = -1;  // peak resident memory of a process doing only this case
  // The fastest run of the case's baseline timed right after each of its runs, and the range of the
  // ratios of single runs to their baseline (negative when not measured). The baseline of a print is
  // memcpy of the destination's bytes; that of the kernel is pixman over the same bands.
  double base_seconds = -1;
  double fastest_run = -1;  // the fastest single run of the case
  double ratio_low = -1;
  double ratio_high = -1;
  std::string error;
};

/// The table (per case: time, destination megapixels per second, ratio to memcpy and to pixman of the
/// same destination, peak resident memory), then the goals with met or missed, then the skipped cases.
std::string format_table(const std::vector<Measurement>& rows, const std::vector<std::string>& skipped);

}  // namespace imgbench
