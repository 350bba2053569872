// Runs a program as a child process and reports its wall time, exit status and peak resident memory.
#pragma once

#include <string>
#include <vector>

namespace imgbench {

struct ChildResult {
  bool ok = false;     // started and exited with status 0
  double seconds = 0;  // wall time from fork to exit
  // The child's ru_maxrss (wait4), not that of earlier children; it includes the resident size this
  // process had when it forked, so it only bounds the child's own peak from above.
  long long peak_rss_kb = 0;
};

/// Runs argv[0] (searched on PATH), one thread for tools that would take more. Its standard output goes
/// to `output` when given, else it is discarded.
ChildResult run_child(const std::vector<std::string>& argv, std::string* output = nullptr);

/// This process's peak resident memory so far, in KiB, since it was started or last exec'd.
long long peak_rss_kb_of_self();

/// Whether a program is found on PATH.
bool on_path(const std::string& program);

}  // namespace imgbench
