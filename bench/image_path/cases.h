// The cases of the image-path benchmark: which source format, which destination size, which workload.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace imgbench {

/// The source formats the image printer is measured on; each is one BMP file of the same picture.
struct SourceFormat {
  const char* name;       // file stem and table label: rgb24, rgb32, pal8, pal1, rle8
  const char* label;      // the table's wording
  const char* pixman_as;  // which file pixman reads: RLE has no pixman format, so it reads the expanded twin
};

/// A destination size: the 6000 x 4000 source printed at a fixed scale.
struct DestSize {
  const char* label;  // "0.79x"
  int width;
  int height;
  const char* scale;  // the scale as vips takes it
};

inline constexpr int kSourceWidth = 6000;
inline constexpr int kSourceHeight = 4000;

const std::vector<SourceFormat>& source_formats();
const std::vector<DestSize>& dest_sizes();

/// The band the engines work in on this platform's 1920 x 1080 screen.
inline constexpr int kBandWidth = 1920;
inline constexpr int kBandHeight = 1080;

/// One band of a destination, in reading order as the band walker cuts it.
struct BandTile {
  int x, y, width, height;
};
std::vector<BandTile> band_tiles(const DestSize& size);

/// Kernel: the software GDI's nearest stretch (StretchDIBits, COLORONCOLOR) of every band of the whole
/// image into a band-sized DIB section of the source's depth, without the rest of a print.
enum class Workload { Memcpy, Pixman, ImageMagick, Vips, Print, PrintDdb, PrintReduce, Kernel };

/// One row of the table. Memcpy depends only on the destination, so its format is empty.
struct Case {
  const SourceFormat* format = nullptr;
  const DestSize* size = nullptr;
  Workload workload = Workload::Memcpy;

  std::string name() const;   // "rgb24/0.79x/pixman": the benchmark's name and the child's argument
  std::string label() const;  // the table's wording
  bool is_print() const {
    return workload == Workload::Print || workload == Workload::PrintDdb || workload == Workload::PrintReduce;
  }
};

/// Every case in table order, and whether a workload can run here (and why not).
std::vector<Case> all_cases();
bool workload_available(Workload w, std::string& why_not);

/// Where the generated images live, the vips copies included.
std::string source_path(const std::string& data_dir, const char* format, const char* ext = ".bmp");

/// One measured run: seconds of the work itself (set-up excluded).
class Runner {
 public:
  virtual ~Runner() = default;
  virtual double run_once() = 0;
  /// For a peer that runs as a program of its own: that program's peak resident memory in the last
  /// run, in KiB. Every other runner is measured in a child process of this benchmark instead.
  virtual long long external_peak_kb() const { return -1; }
  /// Runs once in a process of its own and returns that process's peak resident memory in KiB, taken
  /// when the work is done and before anything is handed on (a printer keeping the finished page).
  virtual long long run_for_peak_kb();
};

/// Prepares a case for repeated runs: loads its inputs and allocates what stays fixed across runs.
/// Returns nullptr with `error` set when an input is missing or unreadable.
std::unique_ptr<Runner> make_runner(const Case& c, const std::string& data_dir, std::string& error);

/// Bytes of the 24-bit page raster of a destination (rows padded to 4 bytes, as a DIB stores them).
long long page_raster_bytes(const DestSize& d);

}  // namespace imgbench
