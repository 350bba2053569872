// Nearest-neighbour row gather: the pixels at a fixed set of source columns copied side by side, planned
// once for the columns and then run for every row that takes them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/kernel/wintypes.h"

namespace gdi {

/// What a gathered pixel is written as.
enum class GatherOutput {
  Copy,   // the source pixel's bytes as they are
  Bgr24,  // the first three bytes of a 24- or 32-bit pixel
  Bgr32,  // the first three bytes of a 24- or 32-bit pixel and a zero fourth byte
};

/// The loop a plan runs: a block copy for consecutive columns, the per-pixel loop, or shuffles of
/// 16-byte source windows (SSSE3, or two groups an instruction with AVX2).
enum class GatherLoop { Copy, Portable, Ssse3, Avx2 };

class RowGather {
 public:
  RowGather() = default;

  /// Plans gathering the pixels at `columns` (pixel indices, in any order) of a row whose pixels are
  /// `pixel_bytes` bytes (1 to 4). Only the first `row_bytes` bytes of a row are ever read, so every
  /// column's pixel must lie inside them. The vector loop is chosen here, by kernel::simd_level().
  RowGather(std::span<const std::int64_t> columns, int pixel_bytes, std::int64_t row_bytes,
            GatherOutput output = GatherOutput::Copy);

  /// Writes width() pixels of out_bytes() bytes at `dst`, and nothing beyond them. `next_row`, when
  /// given, is the row the caller gathers next: its bytes are asked for while this row is gathered,
  /// since rows of a large image lie a stride apart, which the hardware prefetcher does not follow.
  /// Nothing of it is read.
  void gather(const BYTE* src_row, BYTE* dst, const BYTE* next_row = nullptr) const;

  std::size_t width() const { return m_offsets.size(); }
  int out_bytes() const { return m_out_bytes; }
  GatherLoop loop() const { return m_loop; }

  /// The plan's groups of pixels that shuffles fill, for the vector loops in row_gather.cpp.
  struct Groups {
    std::size_t first_pixel = 0;  // pixels before it, and after the groups, take the per-pixel loop
    std::size_t count = 0;
    std::size_t pixels_each = 0;
    std::size_t bytes_each = 0;        // output bytes a group fills (its 16-byte store runs on)
    bool two_windows = false;          // each group reads a second window, for pixels past the first
    std::size_t pairs = 0;             // leading pairs of groups whose 32-byte AVX2 store fits the output
    std::vector<std::int32_t> a;       // byte offset of each group's first window in the row
    std::vector<std::int32_t> b;       // and of its second
    std::vector<std::uint8_t> mask_a;  // 16 shuffle bytes a group; 0x80 leaves an output byte 0
    std::vector<std::uint8_t> mask_b;
  };

 private:
  void run_pixels(const BYTE* src_row, BYTE* dst, std::size_t first, std::size_t last) const;
  void prefetch_row(const BYTE* src_row) const;
  bool plan_groups(int windows);

  std::vector<std::int64_t> m_offsets;  // byte offset of each pixel in the row
  std::int64_t m_read_first = 0;        // the bytes of a row the columns lie in
  std::int64_t m_read_end = 0;
  int m_pixel_bytes = 0;
  int m_out_bytes = 0;
  GatherOutput m_output = GatherOutput::Copy;
  std::int64_t m_row_bytes = 0;
  GatherLoop m_loop = GatherLoop::Portable;
  Groups m_groups;
};

}  // namespace gdi
