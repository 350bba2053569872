// Formats the benchmark's results as the table `make bench` ends with.
#include "bench/image_path/table.h"

#include <cstdio>

namespace imgbench {

namespace {

std::string printf_string(const char* format, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

const Measurement* find(const std::vector<Measurement>& rows, const SourceFormat* format,
                        const DestSize* size, Workload w) {
  for (const auto& m : rows) {
    if (m.c.workload == w && m.c.size == size && (format == nullptr || m.c.format == format) &&
        m.seconds > 0) {
      return &m;
    }
  }
  return nullptr;
}

/// A print's time over the fastest memcpy of its destination timed beside it; nonpositive when that
/// memcpy was not measured.
double to_memcpy(const Measurement& m) {
  return m.c.is_print() && m.base_seconds > 0 ? m.seconds / m.base_seconds : -1;
}

/// The kernel's fastest run over the fastest pixman run of the same bands, the two interleaved; nonpositive
/// when that was not measured.
double to_pixman_bands(const Measurement& m) {
  return m.c.workload == Workload::Kernel && m.base_seconds > 0 && m.fastest_run > 0
             ? m.fastest_run / m.base_seconds
             : -1;
}

std::string ratio(const Measurement& m, const Measurement* base) {
  if (base == nullptr || &m == base) return "-";
  return printf_string("%.2f", m.seconds / base->seconds);
}

bool is_shrink(const DestSize* size) { return size == &dest_sizes()[0]; }

/// The most a default print of this format may take, in memcpys of its destination; 0 when the format
/// has no goal.
double memcpy_goal(const SourceFormat* f, const DestSize* size) {
  const std::string name = f->name;
  if (name == "rgb24" || name == "rgb32") return is_shrink(size) ? 3.0 : 2.5;
  if (name == "pal8" || name == "rle8") return is_shrink(size) ? 4.0 : 3.0;
  return 0;
}

// The fastest run over the fastest memcpy timed beside the runs, with the range of the single runs'
// ratios to their own memcpy as the spread.
std::string speed_goals(const std::vector<Measurement>& rows) {
  std::string out =
      "\nGoal: the print within its bound of memcpy (fastest over fastest; single runs low .. high)\n";
  for (const auto& m : rows) {
    if (m.c.workload != Workload::Print || to_memcpy(m) <= 0) continue;
    const double goal = memcpy_goal(m.c.format, m.c.size);
    if (goal <= 0) continue;
    out +=
        printf_string("  %-42s %5.2fx memcpy (%5.2f .. %5.2f) <= %.1fx  %s\n", m.c.label().c_str(),
                      to_memcpy(m), m.ratio_low, m.ratio_high, goal, to_memcpy(m) <= goal ? "met" : "MISSED");
  }
  out += "\nGoal: UseDdb and reduction 2,2 within 1.3x of the default print (fastest runs)\n";
  for (const auto& m : rows) {
    if ((m.c.workload != Workload::PrintDdb && m.c.workload != Workload::PrintReduce) || m.seconds <= 0)
      continue;
    if (memcpy_goal(m.c.format, m.c.size) <= 0) continue;
    const Measurement* plain = find(rows, m.c.format, m.c.size, Workload::Print);
    if (plain == nullptr) continue;
    const double to_default = m.seconds / plain->seconds;
    out += printf_string("  %-42s %5.2fx the default  %s\n", m.c.label().c_str(), to_default,
                         to_default <= 1.3 ? "met" : "MISSED");
  }
  out +=
      "\nGoal: the band sampling kernel at or below pixman's nearest x8r8g8b8 scale of the same bands"
      "\n      (fastest single run over fastest single run, interleaved; single runs low .. high)\n";
  for (const auto& m : rows) {
    if (to_pixman_bands(m) <= 0) continue;
    out +=
        printf_string("  %-42s %5.2fx pixman (%5.2f .. %5.2f), %.1f ms / %.1f ms  %s\n", m.c.label().c_str(),
                      to_pixman_bands(m), m.ratio_low, m.ratio_high, m.fastest_run * 1e3,
                      m.base_seconds * 1e3, to_pixman_bands(m) <= 1.0 ? "met" : "MISSED");
  }
  return out;
}

std::string mib(long long kb) { return kb < 0 ? "-" : printf_string("%.0f", kb / 1024.0); }

}  // namespace

std::string format_table(const std::vector<Measurement>& rows, const std::vector<std::string>& skipped) {
  std::string out = printf_string("%-44s %10s %9s %9s %9s %9s\n", "case (6000 x 4000 source)", "time ms",
                                  "dest MP/s", "x memcpy", "x pixman", "peak MiB");
  for (const auto& m : rows) {
    if (m.seconds <= 0) {
      out += printf_string("%-44s %s\n", m.c.label().c_str(), m.error.empty() ? "not run" : m.error.c_str());
      continue;
    }
    const double megapixels = static_cast<double>(m.c.size->width) * m.c.size->height / 1e6;
    const Measurement* memcpy_row = find(rows, nullptr, m.c.size, Workload::Memcpy);
    const Measurement* pixman_row =
        m.c.format != nullptr ? find(rows, m.c.format, m.c.size, Workload::Pixman) : nullptr;
    // The kernel's pixman is the one it was timed beside, over the same bands.
    const std::string to_pixman =
        to_pixman_bands(m) > 0 ? printf_string("%.2f", to_pixman_bands(m)) : ratio(m, pixman_row);
    out += printf_string(
        "%-44s %10.1f %9.0f %9s %9s %9s\n", m.c.label().c_str(), m.seconds * 1e3, megapixels / m.seconds,
        to_memcpy(m) > 0 ? printf_string("%.2f", to_memcpy(m)).c_str() : ratio(m, memcpy_row).c_str(),
        to_pixman.c_str(), mib(m.peak_kb).c_str());
  }

  out += speed_goals(rows);

  out += "\nGoal: peak memory independent of the destination (1.58x <= 0.79x + the 1.58x page raster)\n";
  const auto& sizes = dest_sizes();
  for (const auto& m : rows) {
    if (!m.c.is_print() || m.c.size != &sizes[0] || m.peak_kb < 0) continue;
    const Measurement* large = nullptr;
    for (const auto& n : rows) {
      if (n.c.workload == m.c.workload && n.c.format == m.c.format && n.c.size == &sizes[1] &&
          n.peak_kb >= 0) {
        large = &n;
      }
    }
    if (large == nullptr) continue;
    const long long raster_kb = page_raster_bytes(sizes[1]) / 1024;
    const bool met = large->peak_kb <= m.peak_kb + raster_kb;
    Case both = m.c;
    std::string label = both.label();
    label.erase(label.find(sizes[0].label), std::string(sizes[0].label).size() + 1);
    out += printf_string("  %-42s 1.58x %4s MiB <= 0.79x %4s + raster %4s  %s\n", label.c_str(),
                         mib(large->peak_kb).c_str(), mib(m.peak_kb).c_str(), mib(raster_kb).c_str(),
                         met ? "met" : "MISSED");
  }

  if (!skipped.empty()) {
    out += "\nSkipped:\n";
    for (const auto& s : skipped) out += "  " + s + "\n";
  }
  return out;
}

}  // namespace imgbench
