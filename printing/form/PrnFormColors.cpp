// Colour reduction of the form printer: the band's colour table in the order first met, and packing of
// the sampled pixels at 1, 4, 8 or 24 bits.
#include "printing/form/PrnFormColors.h"

#include <array>
#include <cassert>
#include <cstring>

namespace prn_form {

namespace {

std::uint32_t key_of(const BYTE* bgr) {
  return std::uint32_t{bgr[0]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[2]} << 16;
}

std::uint32_t key_of(const RGBQUAD& q) {
  return std::uint32_t{q.rgbBlue} | std::uint32_t{q.rgbGreen} << 8 | std::uint32_t{q.rgbRed} << 16;
}

// An open-addressed index of at most 257 colours over the caller's table, so that counting and
// packing cost one probe per pixel instead of a search of the table.
class ColorIndex {
 public:
  explicit ColorIndex(RGBQUAD* table) : m_table(table) { m_slots.fill(kEmpty); }

  int find(std::uint32_t key) const {
    for (std::uint32_t s = slot_of(key);; s = (s + 1) & kMask) {
      if (m_slots[s] == kEmpty) return -1;
      if (key_of(m_table[m_slots[s]]) == key) return m_slots[s];
    }
  }

  /// Appends the colour when it is new; returns its index.
  int add(std::uint32_t key) {
    std::uint32_t s = slot_of(key);
    for (; m_slots[s] != kEmpty; s = (s + 1) & kMask) {
      if (key_of(m_table[m_slots[s]]) == key) return m_slots[s];
    }
    const int index = m_count++;
    m_table[index] =
        RGBQUAD{static_cast<BYTE>(key), static_cast<BYTE>(key >> 8), static_cast<BYTE>(key >> 16), 0};
    m_slots[s] = static_cast<std::int16_t>(index);
    return index;
  }

  int count() const { return m_count; }

 private:
  static constexpr std::uint32_t kSlots = 1024;  // a quarter full at most
  static constexpr std::uint32_t kMask = kSlots - 1;
  static constexpr std::int16_t kEmpty = -1;
  static std::uint32_t slot_of(std::uint32_t key) { return (key * 2654435761u) >> 22; }

  RGBQUAD* m_table;
  int m_count = 0;
  std::array<std::int16_t, kSlots> m_slots{};
};

}  // namespace

int count_band_colors(const Band24& band, RGBQUAD* table) {
  ColorIndex index(table);
  for (std::int32_t y = 0; y < band.height; ++y) {
    const BYTE* row = band.row(y);
    for (std::int32_t x = 0; x < band.width; ++x) {
      index.add(key_of(row + 3 * x));
      if (index.count() >= kMaxCountedColors) return index.count();
    }
  }
  return index.count();
}

WORD depth_for_colors(int count) {
  if (count <= 2) return 1;
  if (count <= 16) return 4;
  if (count <= 256) return 8;
  return 24;
}

void pack_band(const Band24& band, std::span<const std::int32_t> columns, std::span<const std::int32_t> rows,
               WORD depth, const RGBQUAD* table, int count, BYTE* out) {
  const auto width = static_cast<std::int64_t>(columns.size());
  const std::int64_t stride = dib_stride(width, depth);
  const auto out_rows = static_cast<std::int64_t>(rows.size());
  // Bytes of a row that hold pixels; sub-byte pixels are merged into bytes that start out as 0.
  const std::int64_t used = depth >= 8 ? width * (depth / 8) : 0;

  // The index is rebuilt over a copy so that the caller's table stays exactly as counted.
  std::array<RGBQUAD, kMaxCountedColors> copy{};
  ColorIndex index(copy.data());
  if (depth != 24) {
    for (int i = 0; i < count; ++i) index.add(key_of(table[i]));
  }

  for (std::int64_t y = 0; y < out_rows; ++y) {
    BYTE* dst = out + (out_rows - 1 - y) * stride;
    if (y > 0 && rows[static_cast<std::size_t>(y)] == rows[static_cast<std::size_t>(y - 1)]) {
      std::memcpy(dst, dst + stride, static_cast<std::size_t>(stride));  // output row y - 1
      continue;
    }
    std::memset(dst + used, 0, static_cast<std::size_t>(stride - used));
    const BYTE* src = band.row(rows[static_cast<std::size_t>(y)]);
    for (std::size_t x = 0; x < columns.size(); ++x) {
      const BYTE* pixel = src + 3 * static_cast<std::int64_t>(columns[x]);
      if (depth == 24) {
        std::memcpy(dst + 3 * x, pixel, 3);
        continue;
      }
      const int i = index.find(key_of(pixel));
      assert(i >= 0 && "every sampled colour was counted");
      const auto v = static_cast<BYTE>(i < 0 ? 0 : i);
      if (depth == 8) {
        dst[x] = v;
      } else if (depth == 4) {
        dst[x / 2] |= static_cast<BYTE>(x % 2 == 0 ? v << 4 : v);
      } else {
        dst[x / 8] |= static_cast<BYTE>((v & 1) << (7 - x % 8));
      }
    }
  }
}

}  // namespace prn_form
