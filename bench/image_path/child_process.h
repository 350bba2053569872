// Runs a program as a child process and reports its wall time, exit status and peak resident memory.
#pragma once

#include <string>
#include <vector>

namespace imgbench {

struct ChildResult {
  bool ok = false;            // started and exited with status 0
  double seconds = 0;         // wall time from fork to exit
  long long peak_rss_kb = 0;  // the program's own peak, with nothing of this process's size in it
};

/// Runs argv[0] (searched on PATH), one thread for tools that would take more. Its standard output goes
/// to `output` when given, else it is discarded. The program is started through a fresh copy of this
/// binary in launcher mode, which measures its peak.
ChildResult run_child(const std::vector<std::string>& argv, std::string* output = nullptr);

/// The launcher mode: `PROGRAM --spawn-report-fd=N -- ARGV...` runs ARGV, writes its peak resident
/// memory in KiB to descriptor N and exits with its status. main() checks for it first.
bool is_spawn_launcher(int argc, char** argv);
int run_spawn_launcher(int argc, char** argv);

/// This process's peak resident memory since its own exec, in KiB.
long long peak_rss_kb_of_self();

/// Whether a program is found on PATH.
bool on_path(const std::string& program);

}  // namespace imgbench
