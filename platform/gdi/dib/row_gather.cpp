// The row gather's plan and loops. A plan cuts the output into groups of pixels that fill 16 bytes (or 12
// for 3-byte pixels): each group loads the 16 source bytes its pixels lie in and one byte shuffle puts
// them in place. Gathering is bound by instructions, not by memory, so one shuffle per group in place of
// a load and a store per pixel is where the time goes.
#include "platform/gdi/dib/row_gather.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "platform/kernel/simd_level.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gdi {

namespace {

constexpr int kWindow = 16;
constexpr std::uint8_t kZero = 0x80;  // a shuffle index that writes 0

/// Pixels a group fills: as many whole output pixels as 16 bytes hold, 3-byte pixels four at a time
/// so that the AVX2 loop can pack two groups' 24 bytes with one dword permute.
std::size_t pixels_per_group(int out_bytes) {
  switch (out_bytes) {
    case 1:
      return 16;
    case 2:
      return 8;
    default:
      return 4;
  }
}

enum class Fit { Ok, Span, Edge };

#if defined(__x86_64__)

// One group: its window, or both, shuffled into place and stored as 16 bytes.
template <bool kTwoWindows>
__attribute__((target("ssse3"))) inline void run_group_ssse3(const BYTE* src, BYTE* dst,
                                                             const RowGather::Groups& g, std::size_t i) {
  __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + g.a[i])),
                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.mask_a.data() + 16 * i)));
  if constexpr (kTwoWindows) {
    v = _mm_or_si128(
        v, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + g.b[i])),
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.mask_b.data() + 16 * i))));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + g.bytes_each * i), v);
}

// The vector loops ask for the next row's bytes at the place they read in this one: one row on, the
// lines have arrived when they are needed, and the requests are spread over the row.
template <bool kTwoWindows>
__attribute__((target("ssse3"))) void run_groups_ssse3(const BYTE* src, BYTE* dst, const RowGather::Groups& g,
                                                       const BYTE* next) {
  for (std::size_t i = 0; i < g.count; ++i) {
    if (next != nullptr) {
      __builtin_prefetch(next + g.a[i], 0, 3);
      if constexpr (kTwoWindows) __builtin_prefetch(next + g.b[i], 0, 3);
    }
    run_group_ssse3<kTwoWindows>(src, dst, g, i);
  }
}

/// Two groups an instruction: their windows in the two 128-bit lanes, one 256-bit shuffle, and for
/// 12-byte groups a dword permute that closes the gap between them. The 32-byte store runs on into
/// what later groups or the per-pixel tail write, and the plan keeps it inside the output.
template <bool kTwoWindows, bool kPack>
__attribute__((target("avx2"))) void run_groups_avx2(const BYTE* src, BYTE* dst, const RowGather::Groups& g,
                                                     std::size_t pairs, const BYTE* next) {
  const std::int32_t* a = g.a.data();
  const std::int32_t* b = g.b.data();
  const std::uint8_t* ma = g.mask_a.data();
  const std::uint8_t* mb = g.mask_b.data();
  const __m256i pack = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
  const std::size_t step = 2 * g.bytes_each;
  std::size_t i = 0;
  for (std::size_t p = 0; p < pairs; ++p, i += 2) {
    if (next != nullptr) {
      __builtin_prefetch(next + a[i], 0, 3);
      if constexpr (kTwoWindows) __builtin_prefetch(next + b[i + 1], 0, 3);
    }
    __m256i v = _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(src + a[i + 1]),
                                                        reinterpret_cast<const __m128i*>(src + a[i])),
                                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ma + 16 * i)));
    if constexpr (kTwoWindows) {
      v = _mm256_or_si256(
          v, _mm256_shuffle_epi8(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(src + b[i + 1]),
                                                     reinterpret_cast<const __m128i*>(src + b[i])),
                                 _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mb + 16 * i))));
    }
    if constexpr (kPack) v = _mm256_permutevar8x32_epi32(v, pack);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + step * p), v);
  }
  for (; i < g.count; ++i) run_group_ssse3<kTwoWindows>(src, dst, g, i);
}

#endif  // __x86_64__

template <int kOut>
void copy_each(const BYTE* src, const std::int64_t* offsets, std::size_t n, BYTE* dst) {
  for (std::size_t i = 0; i < n; ++i) std::memcpy(dst + kOut * i, src + offsets[i], kOut);
}

/// The colour bytes of 32-bit pixels, each written with its fourth byte 0.
void bgr32_to_bgr32_each(const BYTE* src, const std::int64_t* offsets, std::size_t n, BYTE* dst) {
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(dst + 4 * i, src + offsets[i], 4);
    dst[4 * i + 3] = 0;
  }
}

/// The colour bytes of 24-bit pixels, each written as four bytes with the fourth 0.
void bgr24_to_bgr32_each(const BYTE* src, const std::int64_t* offsets, std::size_t n, BYTE* dst) {
  for (std::size_t i = 0; i < n; ++i) {
    const BYTE* p = src + offsets[i];
    BYTE* o = dst + 4 * i;
    o[0] = p[0];
    o[1] = p[1];
    o[2] = p[2];
    o[3] = 0;
  }
}

}  // namespace

RowGather::RowGather(std::span<const std::int64_t> columns, int pixel_bytes, std::int64_t row_bytes,
                     GatherOutput output)
    : m_pixel_bytes(pixel_bytes), m_output(output), m_row_bytes(row_bytes) {
  assert(pixel_bytes >= 1 && pixel_bytes <= 4 && "pixels of whole bytes, at most four");
  assert((output == GatherOutput::Copy || pixel_bytes >= 3) && "colour output from 24- or 32-bit pixels");
  m_out_bytes = output == GatherOutput::Copy ? pixel_bytes : output == GatherOutput::Bgr24 ? 3 : 4;
  m_offsets.resize(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    assert(columns[i] >= 0 && (columns[i] + 1) * pixel_bytes <= row_bytes && "a column inside the row");
    m_offsets[i] = columns[i] * pixel_bytes;
  }
  if (!columns.empty()) {
    const auto [lo, hi] = std::minmax_element(columns.begin(), columns.end());
    m_read_first = *lo * pixel_bytes;
    m_read_end = (*hi + 1) * pixel_bytes;
  }
  const bool consecutive = !columns.empty() && std::adjacent_find(columns.begin(), columns.end(),
                                                                  [](std::int64_t x, std::int64_t next) {
                                                                    return next != x + 1;
                                                                  }) == columns.end();
  if (output == GatherOutput::Copy && consecutive) {
    m_loop = GatherLoop::Copy;
    return;
  }
#if defined(__x86_64__)
  const kernel::SimdLevel level = kernel::simd_level();
  if (level == kernel::SimdLevel::Portable || row_bytes > std::numeric_limits<std::int32_t>::max()) return;
  // One window a group where the pixels' spread allows it (enlarging, mild shrinking), else two; past
  // that (shrinking below about a half) the per-pixel loop is as quick as shuffling mostly empty groups.
  if (!plan_groups(1) && !plan_groups(2)) return;
  m_loop = level == kernel::SimdLevel::Avx2 ? GatherLoop::Avx2 : GatherLoop::Ssse3;
#endif
}

bool RowGather::plan_groups(int windows) {
  const std::size_t n = m_offsets.size();
  const std::size_t k = pixels_per_group(m_out_bytes);
  const std::int64_t out_total = static_cast<std::int64_t>(n) * m_out_bytes;
  const int copied = m_output == GatherOutput::Copy ? m_pixel_bytes : 3;
  Groups g;
  g.pixels_each = k;
  g.bytes_each = k * static_cast<std::size_t>(m_out_bytes);
  g.two_windows = windows == 2;

  // Which window each pixel of the group starting at p lies in, and where the windows start.
  std::int64_t lo[2] = {0, 0};
  int window_of[16] = {};
  auto fit = [&](std::size_t p) {
    if (p + k > n) return Fit::Edge;
    // The 16-byte store stays inside the output.
    if (static_cast<std::int64_t>(p) * m_out_bytes + kWindow > out_total) return Fit::Edge;
    int used = 0;
    std::size_t placed = 0;
    bool in_window[16] = {};
    while (placed < k) {
      if (used == windows) return Fit::Span;
      std::int64_t start = std::numeric_limits<std::int64_t>::max();
      for (std::size_t j = 0; j < k; ++j) {
        if (!in_window[j]) start = std::min(start, m_offsets[p + j]);
      }
      // A window never reads past the row's bytes.
      if (start + kWindow > m_row_bytes) return Fit::Edge;
      for (std::size_t j = 0; j < k; ++j) {
        if (in_window[j] || m_offsets[p + j] - start + m_pixel_bytes > kWindow) continue;
        in_window[j] = true;
        window_of[j] = used;
        ++placed;
      }
      lo[used++] = start;
    }
    if (used == 1) lo[1] = lo[0];
    return Fit::Ok;
  };

  // Groups whose windows would pass the row's end come first for descending columns and last for
  // ascending ones: the per-pixel loop takes them.
  std::size_t p = 0;
  Fit f = Fit::Edge;
  while (p < n && (f = fit(p)) == Fit::Edge) ++p;
  if (f == Fit::Span) return false;
  g.first_pixel = p;
  for (; p < n && (f = fit(p)) == Fit::Ok; p += k) {
    g.a.push_back(static_cast<std::int32_t>(lo[0]));
    if (g.two_windows) g.b.push_back(static_cast<std::int32_t>(lo[1]));
    std::uint8_t mask[2][16];
    std::memset(mask, kZero, sizeof mask);
    for (std::size_t j = 0; j < k; ++j) {
      const int w = window_of[j];
      for (int c = 0; c < copied; ++c) {
        mask[w][j * static_cast<std::size_t>(m_out_bytes) + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(m_offsets[p + j] - lo[w] + c);
      }
    }
    g.mask_a.insert(g.mask_a.end(), mask[0], mask[0] + 16);
    if (g.two_windows) g.mask_b.insert(g.mask_b.end(), mask[1], mask[1] + 16);
    ++g.count;
  }
  if (f == Fit::Span || g.count == 0) return false;
  // Pairs of groups for the AVX2 loop, while the pair's 32-byte store stays inside the output.
  const std::int64_t first_byte = static_cast<std::int64_t>(g.first_pixel) * m_out_bytes;
  g.pairs = 0;
  while (2 * (g.pairs + 1) <= g.count &&
         first_byte + static_cast<std::int64_t>(2 * g.pairs * g.bytes_each) + 2 * kWindow <= out_total) {
    ++g.pairs;
  }
  m_groups = std::move(g);
  return true;
}

void RowGather::run_pixels(const BYTE* src_row, BYTE* dst, std::size_t first, std::size_t last) const {
  if (last <= first) return;
  const std::int64_t* offsets = m_offsets.data() + first;
  const std::size_t n = last - first;
  BYTE* out = dst + first * static_cast<std::size_t>(m_out_bytes);
  if (m_output == GatherOutput::Bgr32) {
    return m_pixel_bytes == 4 ? bgr32_to_bgr32_each(src_row, offsets, n, out)
                              : bgr24_to_bgr32_each(src_row, offsets, n, out);
  }
  switch (m_out_bytes) {
    case 1:
      return copy_each<1>(src_row, offsets, n, out);
    case 2:
      return copy_each<2>(src_row, offsets, n, out);
    case 3:
      return copy_each<3>(src_row, offsets, n, out);
    default:
      return copy_each<4>(src_row, offsets, n, out);
  }
}

void RowGather::gather(const BYTE* src_row, BYTE* dst, const BYTE* next_row) const {
  const std::size_t n = m_offsets.size();
  if (n == 0) return;
  switch (m_loop) {
    case GatherLoop::Copy:
      if (next_row != nullptr) prefetch_row(next_row);
      std::memcpy(dst, src_row + m_offsets[0], n * static_cast<std::size_t>(m_pixel_bytes));
      return;
    case GatherLoop::Portable:
      if (next_row != nullptr) prefetch_row(next_row);
      return run_pixels(src_row, dst, 0, n);
    case GatherLoop::Ssse3:
    case GatherLoop::Avx2:
      break;
  }
#if defined(__x86_64__)
  const Groups& g = m_groups;
  run_pixels(src_row, dst, 0, g.first_pixel);
  BYTE* out = dst + g.first_pixel * static_cast<std::size_t>(m_out_bytes);
  const bool pack = g.bytes_each == 12;
  if (m_loop == GatherLoop::Avx2) {
    if (g.two_windows) {
      pack ? run_groups_avx2<true, true>(src_row, out, g, g.pairs, next_row)
           : run_groups_avx2<true, false>(src_row, out, g, g.pairs, next_row);
    } else {
      pack ? run_groups_avx2<false, true>(src_row, out, g, g.pairs, next_row)
           : run_groups_avx2<false, false>(src_row, out, g, g.pairs, next_row);
    }
  } else if (g.two_windows) {
    run_groups_ssse3<true>(src_row, out, g, next_row);
  } else {
    run_groups_ssse3<false>(src_row, out, g, next_row);
  }
  run_pixels(src_row, dst, g.first_pixel + g.count * g.pixels_each, n);
#endif
}

// The loops without groups ask for the whole span of the next row at once.
void RowGather::prefetch_row(const BYTE* src_row) const {
  constexpr std::uintptr_t kLine = 64;
  const auto first = reinterpret_cast<std::uintptr_t>(src_row + m_read_first) & ~(kLine - 1);
  const auto end = reinterpret_cast<std::uintptr_t>(src_row + m_read_end);
  for (std::uintptr_t line = first; line < end; line += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(line), 0, 3);
  }
}

}  // namespace gdi
