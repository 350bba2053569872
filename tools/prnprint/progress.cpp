// What prnprint shows on a terminal while a job runs: one line with the phase, how far and how fast.
#include "tools/prnprint/progress.h"

#include <cstdio>

namespace prnprint {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps one status line on stderr, redrawn in place from a single State shared by the whole
// process. phase() sets the label and unit, restarts the clock and draws at once; update() then
// redraws at a limited rate. Both do nothing while disabled, but clear() looks only at whether a
// line is drawn, so it can still remove one after disabling.
struct State {
  bool enabled = false;
  bool drawn = false;
  std::string label;
  const char* unit = "MB";
  double scale = 1e6;
  Clock::time_point start;
  Clock::time_point last_draw;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::string megabytes(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

void Progress::enable(bool on) { state().enabled = on; }

bool Progress::enabled() { return state().enabled; }

void Progress::phase(const std::string& label, const char* unit, double scale) {
  State& s = state();
  if (!s.enabled) return;
  s.label = label;
  s.unit = unit;
  s.scale = scale;
  s.start = Clock::now();
  draw(0, 0);
}

void Progress::update(std::int64_t done, std::int64_t total) {
  State& s = state();
  if (!s.enabled) return;
  const auto now = Clock::now();
  // The draw made by phase() also starts this 100 ms wait. done == total bypasses it, so the last
  // state is shown.
  if (now - s.last_draw < std::chrono::milliseconds(100) && done != total) return;
  draw(done, total);
}

void Progress::draw(std::int64_t done, std::int64_t total) {
  State& s = state();
  s.last_draw = Clock::now();
  std::string line = s.label;
  char part[96];
  if (total > 0) {
    std::snprintf(part, sizeof part, "  %3d%%", static_cast<int>(done * 100 / total));
    line += part;
  }
  // The average since phase(), not the current speed: 30,000,000 done in 2 s at scale 1e6 shows
  // 15.0 MB/s. The first 0.05 s show no rate, as so small a divisor would give wild figures.
  const double seconds = std::chrono::duration<double>(s.last_draw - s.start).count();
  if (done > 0 && seconds > 0.05) {
    std::snprintf(part, sizeof part, "  %.1f %s/s", static_cast<double>(done) / s.scale / seconds, s.unit);
    line += part;
  }
  // Back to the start of the line and erase it, then the new text.
  std::fprintf(stderr, "\r\033[K%s", line.c_str());
  std::fflush(stderr);
  s.drawn = true;
}

void Progress::clear() {
  State& s = state();
  if (!s.drawn) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  s.drawn = false;
}

}  // namespace prnprint
