// Stored pixel formats (1, 4, 8, 16, 24, 32 bits) and the surfaces that primitives draw on.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/gdi/color.h"
#include "platform/gdi/wingdi.h"

namespace gdi {

struct RowOps;

enum class PixelKind { Index1, Index4, Index8, Bits16, Bgr24, Bgr32, Bits32 };

/// How a stored pixel value turns into a colour and back. Built once when a bitmap is created.
class PixelFormat {
 public:
  /// Indexed formats take their table (missing entries are black); 16 and 32 bits take masks
  /// (all zero: the BI_RGB defaults 555 and 888). Returns false for a format it cannot store.
  /// A 32-bit format with the default masks.
  PixelFormat();

  static bool make(int bits_per_pixel, DWORD compression, const DWORD* masks, std::span<const Rgb> colors,
                   PixelFormat& out);

  int bits_per_pixel() const { return m_bpp; }
  PixelKind kind() const { return m_kind; }
  DWORD compression() const { return m_compression; }
  const std::array<DWORD, 3>& masks() const { return m_masks; }
  /// The colour table, 2^bits entries for indexed formats, empty otherwise.
  const std::vector<Rgb>& colors() const { return m_colors; }
  /// Replaces one entry of an indexed format's table (a palette device realizing a palette).
  void set_color(std::size_t index, Rgb color) {
    if (index < m_colors.size()) m_colors[index] = color;
  }
  bool indexed() const { return m_bpp <= 8; }
  /// The row operations of this format, chosen when it was made.
  const RowOps& ops() const { return *m_ops; }

  Rgb decode(std::uint32_t raw) const;
  std::uint32_t encode(Rgb color) const;
  /// The nearest table entry (exact match first, the lowest index on ties).
  std::uint32_t nearest_index(Rgb color) const;

  /// A device-dependent monochrome bitmap: blits to and from it follow the DC's text and background
  /// colours instead of a colour table.
  bool mono_ddb = false;

  bool same_layout(const PixelFormat& other) const;

 private:
  struct Channel {
    int shift = 0;
    int bits = 0;
  };
  int m_bpp = 0;
  PixelKind m_kind = PixelKind::Bgr32;
  DWORD m_compression = BI_RGB;
  std::array<DWORD, 3> m_masks{0, 0, 0};
  std::array<Channel, 3> m_channels{};
  std::vector<Rgb> m_colors;
  const RowOps* m_ops;
};

/// Pixels in memory: rows counted from the top of the picture, each `row_step` bytes from the last.
struct Surface {
  int width = 0;
  int height = 0;
  BYTE* top_row = nullptr;
  std::ptrdiff_t row_step = 0;
  const PixelFormat* format = nullptr;
  /// Rows written here are read back only much later (a printer's page, read when the page ends), so
  /// same-format row copies into it store past the cache. Conversions into it keep plain stores, which
  /// measured faster than converting into a buffer and streaming that.
  bool streams_writes = false;

  BYTE* row(int y) const { return top_row + static_cast<std::ptrdiff_t>(y) * row_step; }
  RECT bounds() const { return RECT{0, 0, width, height}; }
};

/// Bytes per row of a DIB: ((width * bits + 31) / 32) * 4, in 64 bits; -1 when it overflows.
std::int64_t dib_stride(std::int64_t width, int bits_per_pixel);

}  // namespace gdi
