// bench_image_path: the image printer against memcpy, pixman, ImageMagick and libvips on one large image.
//
//   bench_image_path [--data-dir=DIR] [--table=FILE] [--no-rss] [Google Benchmark flags]
//   bench_image_path --child=CASE [--data-dir=DIR]     (runs one case once; used to measure its peak memory)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/image_path/cases.h"
#include "bench/image_path/child_process.h"
#include "bench/image_path/peers.h"
#include "bench/image_path/table.h"

namespace imgbench {
namespace {

struct Options {
  std::string data_dir = PRN_BENCH_DATA_DIR;
  std::string table_path;
  std::string child_case;
  bool measure_rss = true;
};

// Keeps the runner of the case being measured: Google Benchmark calls a benchmark several times while
// it settles the iteration count, and loading a 100 MB image each time would be wasted.
struct CurrentRunner {
  std::string name;
  std::unique_ptr<Runner> runner;
  std::string error;
};

CurrentRunner& current() {
  static CurrentRunner c;
  return c;
}

Runner* runner_for(const Case& c, const std::string& data_dir, std::string& error) {
  auto& cur = current();
  if (cur.name != c.name()) {
    cur.runner.reset();  // free the previous case's images before loading the next
    cur.name = c.name();
    cur.error.clear();
    try {
      cur.runner = make_runner(c, data_dir, cur.error);
    } catch (const std::exception& e) {
      cur.error = e.what();
    }
  }
  error = cur.error;
  return cur.runner.get();
}

// The memcpy of each destination size, kept for the whole program: every print is timed beside it.
Runner* memcpy_for(const DestSize& size) {
  static std::map<std::string, std::unique_ptr<Runner>> runners;
  auto& r = runners[size.label];
  if (!r) {
    r = make_memcpy_runner(size);
    r->run_once();  // the first run pays for touching the pages
  }
  return r.get();
}

// pixman over the bands of each destination size, kept for the whole program: every kernel run is timed
// beside it.
Runner* pixman_bands_for(const DestSize& size, const std::string& data_dir, std::string& error) {
  static std::map<std::string, std::unique_ptr<Runner>> runners;
  auto& r = runners[size.label];
  if (!r) {
    r = make_pixman_band_runner(size, data_dir, error);
    if (r) r->run_once();
  }
  return r.get();
}

std::map<std::string, Measurement>& results() {
  static std::map<std::string, Measurement> r;
  return r;
}

void run_case(benchmark::State& state, Case c, const std::string& data_dir) {
  std::string error;
  Runner* runner = runner_for(c, data_dir, error);
  auto& m = results()[c.name()];
  m.c = c;
  if (runner == nullptr) {
    m.error = error;
    state.SkipWithError(error.c_str());
    return;
  }
  try {
    Runner* base = nullptr;
    if (c.is_print()) base = memcpy_for(*c.size);
    if (c.workload == Workload::Kernel) {
      base = pixman_bands_for(*c.size, data_dir, error);
      if (base == nullptr) throw std::runtime_error(error);
    }
    for (auto _ : state) {
      const double seconds = runner->run_once();
      state.SetIterationTime(seconds);
      if (m.fastest_run < 0 || seconds < m.fastest_run) m.fastest_run = seconds;
      if (base == nullptr) continue;
      // The baseline right after the case sees the same machine: their ratio does not drift with the
      // load of other processes the way two separately timed cases do.
      const double other = base->run_once();
      if (m.base_seconds < 0 || other < m.base_seconds) m.base_seconds = other;
      const double ratio = seconds / other;
      if (m.ratio_low < 0 || ratio < m.ratio_low) m.ratio_low = ratio;
      if (ratio > m.ratio_high) m.ratio_high = ratio;
    }
  } catch (const std::exception& e) {
    m.error = e.what();
    state.SkipWithError(e.what());
    return;
  }
  if (runner->external_peak_kb() >= 0) m.peak_kb = runner->external_peak_kb();
}

// Collects each case's time per run as Google Benchmark reports it: the fastest of its repetitions, the
// figure least disturbed by whatever else the machine is doing. Prints the usual lines, one per case.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") shown.push_back(run);
        continue;
      }
      if (run.repetitions <= 1) shown.push_back(run);
      if (run.error_occurred || run.iterations == 0) continue;
      auto it = results().find(run.run_name.function_name);
      if (it == results().end()) continue;
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (it->second.seconds <= 0 || seconds < it->second.seconds) it->second.seconds = seconds;
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }
};

// A case's peak resident memory: a fresh process (this program with --child) loads the inputs, runs the
// case once and prints its own peak, taken where the case says (a print's before EndPage).
long long measure_peak_kb(const Case& c, const Options& opt) {
  std::string printed;
  const ChildResult r =
      run_child({"/proc/self/exe", "--child=" + c.name(), "--data-dir=" + opt.data_dir}, &printed);
  if (!r.ok) return -1;
  const long long peak = std::atoll(printed.c_str());
  return peak > 0 ? peak : -1;
}

int run_child_case(const Options& opt) {
  for (const auto& c : all_cases()) {
    if (c.name() != opt.child_case) continue;
    std::string error;
    try {
      auto runner = make_runner(c, opt.data_dir, error);
      if (!runner) {
        std::fprintf(stderr, "bench_image_path: %s\n", error.c_str());
        return 1;
      }
      std::printf("%lld\n", runner->run_for_peak_kb());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_image_path: %s\n", e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "bench_image_path: no case %s\n", opt.child_case.c_str());
  return 2;
}

Options take_own_options(int& argc, char** argv) {
  Options opt;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--data-dir=", 0) == 0) {
      opt.data_dir = arg.substr(11);
    } else if (arg.rfind("--table=", 0) == 0) {
      opt.table_path = arg.substr(8);
    } else if (arg.rfind("--child=", 0) == 0) {
      opt.child_case = arg.substr(8);
    } else if (arg == "--no-rss") {
      opt.measure_rss = false;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return opt;
}

}  // namespace
}  // namespace imgbench

int main(int argc, char** argv) {
  using namespace imgbench;
  if (is_spawn_launcher(argc, argv)) return run_spawn_launcher(argc, argv);
  const Options opt = take_own_options(argc, argv);
  if (!opt.child_case.empty()) return run_child_case(opt);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::vector<std::string> skipped;
  std::set<std::string> skipped_reasons;
  for (const auto& c : all_cases()) {
    std::string why_not;
    if (!workload_available(c.workload, why_not)) {
      if (skipped_reasons.insert(why_not).second) skipped.push_back(why_not);
      continue;
    }
    auto* b = benchmark::RegisterBenchmark(c.name().c_str(),
                                           [c, &opt](benchmark::State& s) { run_case(s, c, opt.data_dir); });
    b->UseManualTime()->Unit(benchmark::kMillisecond);
    // The external tools take seconds per run; one run each keeps `make bench` within minutes. The
    // others take the fastest of three repetitions: the machine may be shared.
    if (c.workload == Workload::ImageMagick || c.workload == Workload::Vips) {
      b->Iterations(1);
    } else {
      b->Repetitions(3);
    }
  }

  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  current().runner.reset();

  std::vector<Measurement> rows;
  for (const auto& c : all_cases()) {
    auto it = results().find(c.name());
    if (it == results().end()) continue;
    Measurement m = it->second;
    if (opt.measure_rss && m.seconds > 0 && m.peak_kb < 0) m.peak_kb = measure_peak_kb(c, opt);
    rows.push_back(m);
  }
  const std::string table = format_table(rows, skipped);
  if (opt.table_path.empty()) {
    std::printf("\n%s", table.c_str());
  } else {
    std::ofstream(opt.table_path) << table;  // `make bench` prints it after every other benchmark
  }
  benchmark::Shutdown();
  return 0;
}
