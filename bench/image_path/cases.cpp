// The table of benchmark cases and the runners of the peers that need no part of our engine.
#include "bench/image_path/cases.h"

#include <algorithm>

#include "bench/image_path/child_process.h"
#include "bench/image_path/peers.h"
#include "bench/image_path/print_case.h"

namespace imgbench {

// Defines the benchmark's matrix of formats, sizes and workloads, and turns each combination into
// a runner. The format and size tables are built once and live until the program ends, because
// every Case points into them. A case's name is its identity: results are stored under it, and a
// child process finds its case by comparing it. Callers ask workload_available first, then pass
// the case to make_runner, which hands it to the factory for its workload.
const std::vector<SourceFormat>& source_formats() {
  static const std::vector<SourceFormat> formats = {
      {"rgb24", "24-bit", "rgb24"}, {"rgb32", "32-bit", "rgb32"}, {"pal8", "8-bit palette", "pal8"},
      {"pal1", "1-bit", "pal1"},    {"rle8", "RLE8", "pal8"},
  };
  return formats;
}

const std::vector<DestSize>& dest_sizes() {
  // Width and height are the 6000 x 4000 source times the scale, such as 6000 * 0.79 = 4740, so
  // the numbers and the scale text must change together.
  static const std::vector<DestSize> sizes = {{"0.79x", 4740, 3160, "0.79"}, {"1.58x", 9480, 6320, "1.58"}};
  return sizes;
}

namespace {

// These keys end up in Case::name, so they must stay distinct from one another.
const char* workload_key(Workload w) {
  switch (w) {
    case Workload::Memcpy:
      return "memcpy";
    case Workload::Pixman:
      return "pixman";
    case Workload::ImageMagick:
      return "imagemagick";
    case Workload::Vips:
      return "vips";
    case Workload::Print:
      return "print";
    case Workload::PrintDdb:
      return "print-ddb";
    case Workload::PrintReduce:
      return "print-reduce2";
    case Workload::Kernel:
      return "kernel";
  }
  return "?";
}

const char* workload_label(Workload w) {
  switch (w) {
    case Workload::Memcpy:
      return "memcpy";
    case Workload::Pixman:
      return "pixman nearest";
    case Workload::ImageMagick:
      return "ImageMagick -sample";
    case Workload::Vips:
      return "vips resize nearest";
    case Workload::Print:
      return "PrnDibPrint";
    case Workload::PrintDdb:
      return "PrnDibPrint UseDdb";
    case Workload::PrintReduce:
      return "PrnDibPrint reduce 2,2";
    case Workload::Kernel:
      return "band sampling kernel";
  }
  return "?";
}

}  // namespace

// A memcpy case has no format and becomes "any/0.79x/memcpy".
std::string Case::name() const {
  const std::string fmt = format != nullptr ? format->name : "any";
  return fmt + "/" + size->label + "/" + workload_key(workload);
}

std::string Case::label() const {
  const std::string fmt = format != nullptr ? std::string(format->label) + " " : "";
  return fmt + size->label + " " + workload_label(workload);
}

// Yields 66 cases: 2 for memcpy, 5 formats x 2 sizes x 6 workloads, and 4 for the kernel.
std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const auto& size : dest_sizes()) cases.push_back({nullptr, &size, Workload::Memcpy});
  // The loops must bind by reference, since the addresses of fmt and size are stored in the cases
  // and a loop copy would leave them dangling.
  for (const auto& fmt : source_formats()) {
    // The kernel is measured where the engines stretch their own depth: 24 and 32 bits.
    const bool kernel = std::string(fmt.name) == "rgb24" || std::string(fmt.name) == "rgb32";
    for (const auto& size : dest_sizes()) {
      for (Workload w : {Workload::Pixman, Workload::ImageMagick, Workload::Vips, Workload::Print,
                         Workload::PrintDdb, Workload::PrintReduce, Workload::Kernel}) {
        if (w == Workload::Kernel && !kernel) continue;
        cases.push_back({&fmt, &size, w});
      }
    }
  }
  return cases;
}

// The last column and row are cut to what remains. For 4740 x 3160 the columns are 1920, 1920 and
// 900 wide and the rows 1080, 1080 and 1000 high, giving 9 tiles.
std::vector<BandTile> band_tiles(const DestSize& size) {
  std::vector<BandTile> tiles;
  for (int y = 0; y < size.height; y += kBandHeight) {
    for (int x = 0; x < size.width; x += kBandWidth) {
      tiles.push_back({x, y, std::min(kBandWidth, size.width - x), std::min(kBandHeight, size.height - y)});
    }
  }
  return tiles;
}

// For the external tools why_not is filled before the search, so it means something only when the
// result is false.
bool workload_available(Workload w, std::string& why_not) {
  switch (w) {
    case Workload::Memcpy:
    case Workload::Pixman:
      return true;
    case Workload::ImageMagick:
      why_not = "convert-im6.q16 not found (Debian package imagemagick)";
      return on_path("convert-im6.q16");
    case Workload::Vips:
      why_not = "vips not found (Debian package libvips-tools)";
      return on_path("vips");
    case Workload::Print:
    case Workload::PrintDdb:
    case Workload::PrintReduce:
    case Workload::Kernel:
      return print_available(why_not);
  }
  return false;
}

std::string source_path(const std::string& data_dir, const char* format, const char* ext) {
  return data_dir + "/in-" + format + ext;
}

// The figure covers the process's whole life, so this belongs in a fresh process that runs a
// single case, as the --child mode does.
long long Runner::run_for_peak_kb() {
  run_once();
  return peak_rss_kb_of_self();
}

long long page_raster_bytes(const DestSize& d) {
  // Rounds the row up to 4 bytes, so a width of 5 takes 16 bytes rather than 15. The row is
  // widened before the multiplication by the height, which therefore happens in 64 bits.
  return static_cast<long long>((d.width * 3 + 3) / 4 * 4) * d.height;
}

// Every workload but Memcpy dereferences c.format, so it must be set for them. Failure can also
// arrive as an exception, as when the kernel runner gets no DIB section, so callers need to handle
// both.
std::unique_ptr<Runner> make_runner(const Case& c, const std::string& data_dir, std::string& error) {
  switch (c.workload) {
    case Workload::Memcpy:
      return make_memcpy_runner(*c.size);
    case Workload::Pixman:
      return make_pixman_runner(*c.format, *c.size, data_dir, error);
    case Workload::ImageMagick:
      return make_imagemagick_runner(*c.format, *c.size, data_dir);
    case Workload::Vips:
      return make_vips_runner(*c.format, *c.size, data_dir, error);
    case Workload::Print:
    case Workload::PrintDdb:
    case Workload::PrintReduce:
      return make_print_runner(c, data_dir, error);
    case Workload::Kernel:
      return make_kernel_runner(c, data_dir, error);
  }
  return nullptr;
}

}  // namespace imgbench
