// Runners of the peers: each does its work on the same generated image as the engine does.
#include "bench/image_path/peers.h"

#include <benchmark/benchmark.h>
#include <pixman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/image_path/bmp_file.h"
#include "bench/image_path/child_process.h"

namespace imgbench {

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Both buffers are filled while the runner is built, so their memory has already been written to
// before the first timed copy. `m_dest` takes its size from `m_source`, which therefore has to
// stay declared first.
class MemcpyRunner : public Runner {
 public:
  explicit MemcpyRunner(const DestSize& size)
      : m_source(static_cast<std::size_t>(page_raster_bytes(size)), 0x5a), m_dest(m_source.size(), 0) {}

  double run_once() override {
    const auto start = Clock::now();
    std::memcpy(m_dest.data(), m_source.data(), m_dest.size());
    // Keeps the compiler from dropping the copy or moving it past the second clock read, since
    // nothing else reads `m_dest`.
    benchmark::ClobberMemory();
    return seconds_since(start);
  }

 private:
  std::vector<std::uint8_t> m_source;
  std::vector<std::uint8_t> m_dest;
};

// Gives up the one reference the runner holds; `unique_ptr` skips the deleter for null, so a
// failed create needs no special case.
struct PixmanImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

// Everything except the composite happens in the constructor, so a run times scaling alone. The
// pixman images borrow their pixels from `m_file` and `m_dest_bits` instead of copying them, so
// neither buffer may be resized or replaced while the images exist.
class PixmanRunner : public Runner {
 public:
  PixmanRunner(BmpFile source, const DestSize& size) : m_file(std::move(source)), m_size(size) {
    // Called before any image is created: a depth without a pixman format throws here.
    const pixman_format_code_t format = source_format();
    // The BMP rows go to pixman in the order they are stored: a bottom-up file shows upside down,
    // which costs pixman the same.
    m_source.reset(pixman_image_create_bits(
        format, m_file.width, std::abs(m_file.height),
        reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(m_file.bits())), m_file.stride()));
    if (!m_source) throw std::runtime_error("pixman cannot take the source");
    // Formats of 8 bits or fewer hold palette indices. pixman keeps the pointer to the table
    // rather than a copy, which is why the table is a member and not a local.
    if (m_file.bits_per_pixel <= 8) {
      m_indexed = std::make_unique<pixman_indexed_t>();
      m_indexed->color = 1;
      // The table has room for 256 entries, hence the second bound. The OR makes each colour
      // opaque, and entries beyond the file's palette stay zero.
      for (int i = 0; i < m_file.colors && i < 256; ++i) m_indexed->rgba[i] = 0xff000000u | m_file.color(i);
      pixman_image_set_indexed(m_source.get(), m_indexed.get());
    }
    // A pixman transform maps destination coordinates back to the source, so the factor is source
    // over destination: 6000 source pixels on 12000 destination pixels give 0.5. The cast keeps
    // the division from truncating to an integer before the conversion to 16.16 fixed point.
    pixman_transform_t scale;
    pixman_transform_init_scale(
        &scale, pixman_double_to_fixed(static_cast<double>(m_file.width) / size.width),
        pixman_double_to_fixed(static_cast<double>(std::abs(m_file.height)) / size.height));
    pixman_image_set_transform(m_source.get(), &scale);
    pixman_image_set_filter(m_source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);

    // Rounds the 3-byte pixels up to whole 32-bit words, as pixman requires of a stride: a width
    // of 5 needs 15 bytes and gets 16.
    const int stride = (size.width * 3 + 3) / 4 * 4;
    // The buffer counts 32-bit words, hence the division by 4; widening the stride first keeps the
    // product out of `int` range.
    m_dest_bits.assign(static_cast<std::size_t>(stride) * size.height / 4, 0xffffffffu);
    m_dest.reset(
        pixman_image_create_bits(PIXMAN_r8g8b8, size.width, size.height, m_dest_bits.data(), stride));
    if (!m_dest) throw std::runtime_error("pixman cannot make the destination");
  }

  double run_once() override {
    const auto start = Clock::now();
    // `PIXMAN_OP_SRC` replaces the destination without blending, so a run does not depend on what
    // the previous one left there.
    pixman_image_composite32(PIXMAN_OP_SRC, m_source.get(), nullptr, m_dest.get(), 0, 0, 0, 0, 0, 0,
                             m_size.width, m_size.height);
    benchmark::ClobberMemory();
    return seconds_since(start);
  }

 private:
  pixman_format_code_t source_format() const {
    switch (m_file.bits_per_pixel) {
      case 24:
        return PIXMAN_r8g8b8;  // bytes blue, green, red: what pixman calls r8g8b8 on little endian
      case 32:
        return PIXMAN_x8r8g8b8;
      case 8:
        return PIXMAN_c8;
      case 1:
        return PIXMAN_g1;
      default:
        throw std::runtime_error("no pixman format for this source");
    }
  }

  // Members are destroyed in reverse order, so the images at the end go before the file, palette
  // and pixel buffer they point into. Keep them last.
  BmpFile m_file;
  DestSize m_size;
  std::unique_ptr<pixman_indexed_t> m_indexed;
  std::vector<std::uint32_t> m_dest_bits;
  PixmanImage m_source;
  PixmanImage m_dest;
};

// Composites every tile into the same band image, each over the one before, so the destination
// never exists as a whole. As in `PixmanRunner`, the images borrow their storage and are declared
// after it.
class PixmanBandRunner : public Runner {
 public:
  PixmanBandRunner(BmpFile source, const DestSize& size)
      : m_file(std::move(source)), m_tiles(band_tiles(size)) {
    if (m_file.bits_per_pixel != 32) throw std::runtime_error("the band peer takes a 32-bit source");
    m_source.reset(pixman_image_create_bits(
        PIXMAN_x8r8g8b8, m_file.width, std::abs(m_file.height),
        reinterpret_cast<std::uint32_t*>(const_cast<std::uint8_t*>(m_file.bits())), m_file.stride()));
    if (!m_source) throw std::runtime_error("pixman cannot take the source");
    // The same bands as the kernel makes, upright: a bottom-up file is read from its last stored row
    // up, in the kernel's order.
    const int height = std::abs(m_file.height);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale,
                                pixman_double_to_fixed(static_cast<double>(m_file.width) / size.width),
                                pixman_double_to_fixed(static_cast<double>(height) / size.height));
    // A positive height means the bottom row is stored first. Negating the vertical scale and
    // shifting by the height turns y into height - y * scale. With 4000 source rows on 8000
    // destination rows, the centre of row 0 lands at 3999.75, in the last stored row, and that of
    // row 7999 at 0.25, in the first.
    if (m_file.height > 0) {
      scale.matrix[1][1] = -scale.matrix[1][1];
      scale.matrix[1][2] = pixman_int_to_fixed(height);
    }
    pixman_image_set_transform(m_source.get(), &scale);
    pixman_image_set_filter(m_source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    m_band_bits.assign(static_cast<std::size_t>(kBandWidth) * kBandHeight, 0xffffffffu);
    m_band.reset(pixman_image_create_bits(PIXMAN_x8r8g8b8, kBandWidth, kBandHeight, m_band_bits.data(),
                                          kBandWidth * 4));
    if (!m_band) throw std::runtime_error("pixman cannot make the band");
  }

  double run_once() override {
    const auto start = Clock::now();
    // Band pixel (0, 0) is destination pixel (x, y): the source offset moves the transformed origin.
    for (const BandTile& t : m_tiles) {
      pixman_image_composite32(PIXMAN_OP_SRC, m_source.get(), nullptr, m_band.get(), t.x, t.y, 0, 0, 0, 0,
                               t.width, t.height);
    }
    benchmark::ClobberMemory();
    return seconds_since(start);
  }

 private:
  BmpFile m_file;
  std::vector<BandTile> m_tiles;
  std::vector<std::uint32_t> m_band_bits;
  PixmanImage m_source;
  PixmanImage m_band;
};

// Times an external command as a child process and, given a baseline command, subtracts the
// baseline's time to leave the cost of the extra step.
class ToolRunner : public Runner {
 public:
  ToolRunner(std::vector<std::string> work, std::vector<std::string> baseline, std::string remove_after)
      : m_work(std::move(work)), m_baseline(std::move(baseline)), m_remove_after(std::move(remove_after)) {}

  double run_once() override {
    const ChildResult work = run_child(m_work);
    // Comes before the check for failure, so a failed command leaves no partial output behind
    // either.
    if (!m_remove_after.empty()) unlink(m_remove_after.c_str());
    if (!work.ok) throw std::runtime_error(m_work[0] + " failed");
    m_peak_kb = work.peak_rss_kb;
    if (m_baseline.empty()) return work.seconds;
    const ChildResult base = run_child(m_baseline);
    if (!base.ok) throw std::runtime_error(m_baseline[0] + " failed");
    // Work of 1.2 s over a baseline of 0.9 s gives 0.3 s. The two are separate runs, so noise can
    // make the baseline the slower one; the result then stops at 0.
    return work.seconds > base.seconds ? work.seconds - base.seconds : 0.0;
  }

  // Peak of the latest successful work command, without the baseline; 0 until one has succeeded.
  long long external_peak_kb() const override { return m_peak_kb; }

 private:
  std::vector<std::string> m_work;
  std::vector<std::string> m_baseline;
  std::string m_remove_after;
  long long m_peak_kb = 0;
};

}  // namespace

std::unique_ptr<Runner> make_memcpy_runner(const DestSize& size) {
  return std::make_unique<MemcpyRunner>(size);
}

// An unreadable file comes back as null with `error` passed to the reader, while a depth or image
// pixman cannot take throws from the constructor. The file is chosen by `pixman_as`, not by the
// format's own name.
std::unique_ptr<Runner> make_pixman_runner(const SourceFormat& format, const DestSize& size,
                                           const std::string& data_dir, std::string& error) {
  BmpFile file;
  if (!read_bmp_file(source_path(data_dir, format.pixman_as), file, error)) return nullptr;
  return std::make_unique<PixmanRunner>(std::move(file), size);
}

std::unique_ptr<Runner> make_pixman_band_runner(const DestSize& size, const std::string& data_dir,
                                                std::string& error) {
  BmpFile file;
  if (!read_bmp_file(source_path(data_dir, "rgb32"), file, error)) return nullptr;
  return std::make_unique<PixmanBandRunner>(std::move(file), size);
}

std::unique_ptr<Runner> make_imagemagick_runner(const SourceFormat& format, const DestSize& size,
                                                const std::string& data_dir) {
  const std::string in = source_path(data_dir, format.name);
  // The `!` makes ImageMagick use exactly this size instead of fitting the image within it and
  // keeping its proportions.
  const std::string geometry = std::to_string(size.width) + "x" + std::to_string(size.height) + "!";
  return std::make_unique<ToolRunner>(
      std::vector<std::string>{"convert-im6.q16", in, "-sample", geometry, "null:"},
      std::vector<std::string>{"convert-im6.q16", in, "null:"}, "");
}

std::unique_ptr<Runner> make_vips_runner(const SourceFormat& format, const DestSize& size,
                                         const std::string& data_dir, std::string& error) {
  const std::string in = source_path(data_dir, format.name, ".v");
  // Checked up front so that an absent input is reported through `error` and not as a failed
  // command in the middle of a run.
  if (access(in.c_str(), R_OK) != 0) {
    error = "no " + in + " (build the bench_image_data target)";
    return nullptr;
  }
  const std::string out = data_dir + "/out-" + format.name + ".v";
  // With an empty baseline the full time of the command counts, including reading the input and
  // writing `out`, which is deleted after each run.
  return std::make_unique<ToolRunner>(
      std::vector<std::string>{"vips", "resize", in, out, size.scale, "--kernel", "nearest"},
      std::vector<std::string>{}, out);
}

}  // namespace imgbench
