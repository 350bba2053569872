// What prnprint shows on a terminal while a job runs: one line with the phase, how far and how fast.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace prnprint {

/// The status line on stderr. Shown only when enabled (stderr a terminal, not -q); every message of
/// the program clears it first (see console.h), so lines never mix.
class Progress {
 public:
  /// Turns the line on or off for the rest of the run.
  static void enable(bool on);
  static bool enabled();

  /// Starts a phase, such as "printing page 2/4"; `unit` names what update() counts ("MB", "Mpx") and
  /// `scale` how many counted things make one unit. The rate is measured from here.
  static void phase(const std::string& label, const char* unit = "MB", double scale = 1e6);

  /// Shows done / total (total 0: unknown) with the rate, at most ten times a second.
  static void update(std::int64_t done, std::int64_t total);

  /// Removes the line from the terminal.
  static void clear();

 private:
  static void draw(std::int64_t done, std::int64_t total);
};

/// "12.3 MB": a size as the status line shows it.
std::string megabytes(std::int64_t bytes);

}  // namespace prnprint
