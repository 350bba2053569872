// The row operations of each stored format, written once as templates over the pixel traits.
#include "platform/gdi/dib/row_ops.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/dib/pixel_traits.h"
#include "platform/kernel/simd_level.h"

namespace gdi {

namespace {

static_assert(std::endian::native == std::endian::little, "colours are stored as their low three bytes");

template <class T>
void read_raw(const BYTE* row, int x0, int n, std::uint32_t* out) {
  for (int i = 0; i < n; ++i) out[i] = T::read(row, x0 + i);
}

template <class T>
void write_raw(BYTE* row, int x0, int n, const std::uint32_t* in) {
  for (int i = 0; i < n; ++i) T::write(row, x0 + i, in[i]);
}

// One colour as three bytes. All but the last pixel of a run store four, the fourth overwritten by
// the next pixel: one store instead of three.
inline void store_pixel4(BYTE* out, Rgb c) { std::memcpy(out, &c, 4); }
inline void store_pixel3(BYTE* out, Rgb c) {
  out[0] = static_cast<BYTE>(c);
  out[1] = static_cast<BYTE>(c >> 8);
  out[2] = static_cast<BYTE>(c >> 16);
}

template <class T>
void read_indexed(const PixelFormat& f, const BYTE* row, int x0, int n, Rgb* out) {
  const Rgb* table = f.colors().data();
  for (int i = 0; i < n; ++i) out[i] = table[T::read(row, x0 + i)];
}

template <class T>
void read_masked(const PixelFormat& f, const BYTE* row, int x0, int n, Rgb* out) {
  for (int i = 0; i < n; ++i) out[i] = f.decode(T::read(row, x0 + i));
}

void read_bgr24(const PixelFormat&, const BYTE* row, int x0, int n, Rgb* out) {
  for (int i = 0; i < n; ++i) out[i] = Traits24::read(row, x0 + i);
}

void read_bgr32(const PixelFormat&, const BYTE* row, int x0, int n, Rgb* out) {
  for (int i = 0; i < n; ++i) out[i] = Traits32::read(row, x0 + i) & 0xFFFFFF;
}

template <class T>
void indexed_to_bgr24(const PixelFormat& f, const BYTE* row, int x0, int n, BYTE* out) {
  if (n <= 0) return;
  const Rgb* table = f.colors().data();
  for (int i = 0; i < n - 1; ++i) store_pixel4(out + 3 * i, table[T::read(row, x0 + i)]);
  store_pixel3(out + 3 * (n - 1), table[T::read(row, x0 + n - 1)]);
}

template <class T>
void masked_to_bgr24(const PixelFormat& f, const BYTE* row, int x0, int n, BYTE* out) {
  if (n <= 0) return;
  for (int i = 0; i < n - 1; ++i) store_pixel4(out + 3 * i, f.decode(T::read(row, x0 + i)));
  store_pixel3(out + 3 * (n - 1), f.decode(T::read(row, x0 + n - 1)));
}

// Eight pixels a step: two 32-bit loads of indices, eight independent table loads and overlapping
// four-byte stores.
void index8_to_bgr24(const PixelFormat& f, const BYTE* row, int x0, int n, BYTE* out) {
  const Rgb* table = f.colors().data();
  const BYTE* in = row + x0;
  int i = 0;
  // The last four-byte store of a step reaches the first byte of pixel i + 8, which must be in the row.
  for (; i + 9 <= n; i += 8) {
    std::uint32_t lo;
    std::uint32_t hi;
    std::memcpy(&lo, in + i, 4);
    std::memcpy(&hi, in + i + 4, 4);
    BYTE* o = out + 3 * i;
    const Rgb c0 = table[lo & 0xFF], c1 = table[(lo >> 8) & 0xFF], c2 = table[(lo >> 16) & 0xFF];
    const Rgb c3 = table[lo >> 24], c4 = table[hi & 0xFF], c5 = table[(hi >> 8) & 0xFF];
    const Rgb c6 = table[(hi >> 16) & 0xFF], c7 = table[hi >> 24];
    store_pixel4(o, c0);
    store_pixel4(o + 3, c1);
    store_pixel4(o + 6, c2);
    store_pixel4(o + 9, c3);
    store_pixel4(o + 12, c4);
    store_pixel4(o + 15, c5);
    store_pixel4(o + 18, c6);
    store_pixel4(o + 21, c7);
  }
  indexed_to_bgr24<Traits8>(f, in + i, 0, n - i, out + 3 * i);
}

void bgr24_to_bgr24(const PixelFormat&, const BYTE* row, int x0, int n, BYTE* out) {
  if (n > 0) std::memcpy(out, row + 3 * static_cast<std::ptrdiff_t>(x0), 3 * static_cast<std::size_t>(n));
}

void bgr32_to_bgr24(const PixelFormat&, const BYTE* row, int x0, int n, BYTE* out) {
  if (n <= 0) return;
  const BYTE* in = row + 4 * static_cast<std::ptrdiff_t>(x0);
  for (int i = 0; i < n - 1; ++i) std::memcpy(out + 3 * i, in + 4 * i, 4);
  std::memcpy(out + 3 * (n - 1), in + 4 * (n - 1), 3);
}

#if defined(__x86_64__)

// Where a vector store is wider than the colours it carries, the next store overwrites the rest; such
// a loop stops while a full store still ends inside the row, and the portable loop finishes the row,
// so that nothing past its 3n bytes is written and nothing past its pixels is read.

// Four 32-bit pixels (blue, green, red, unused) packed into the twelve bytes of their colours.
__attribute__((target("ssse3"))) inline __m128i pack_bgr_ssse3(__m128i px) {
  const __m128i order = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm_shuffle_epi8(px, order);
}

// Eight 32-bit pixels packed into the low 24 bytes.
__attribute__((target("avx2"))) inline __m256i pack_bgr_avx2(__m256i px) {
  const __m256i order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4,
                                         5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  return _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(px, order), lanes);
}

__attribute__((target("ssse3"))) void bgr32_to_bgr24_ssse3(const PixelFormat& f, const BYTE* row, int x0,
                                                           int n, BYTE* out) {
  const BYTE* in = row + 4 * static_cast<std::ptrdiff_t>(x0);
  int i = 0;
  // A 16-byte store at pixel i ends inside the row while i + 6 <= n.
  for (; i + 6 <= n; i += 4) {
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 3 * i), pack_bgr_ssse3(px));
  }
  bgr32_to_bgr24(f, in + 4 * i, 0, n - i, out + 3 * i);
}

// Thirty-two pixels packed into three whole vectors: each vector of eight shuffled pixels holds
// twelve colour bytes in each half, and lane permutes with blends join them end to end.
__attribute__((target("avx2"))) inline void pack32_bgr_avx2(const BYTE* in, BYTE* out) {
  const __m256i order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4,
                                         5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const auto* src = reinterpret_cast<const __m256i*>(in);
  const __m256i a = _mm256_shuffle_epi8(_mm256_loadu_si256(src), order);
  const __m256i b = _mm256_shuffle_epi8(_mm256_loadu_si256(src + 1), order);
  const __m256i c = _mm256_shuffle_epi8(_mm256_loadu_si256(src + 2), order);
  const __m256i d = _mm256_shuffle_epi8(_mm256_loadu_si256(src + 3), order);
  // Dwords 0-5 of a, then 0-1 of b; 2-5 of b, then 0-3 of c; 4-5 of c, then 0-5 of d (packed order).
  const __m256i out0 =
      _mm256_blend_epi32(_mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 0, 0)),
                         _mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 0, 1)), 0xC0);
  const __m256i out1 =
      _mm256_blend_epi32(_mm256_permutevar8x32_epi32(b, _mm256_setr_epi32(2, 4, 5, 6, 0, 0, 0, 0)),
                         _mm256_permutevar8x32_epi32(c, _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 4)), 0xF0);
  const __m256i out2 =
      _mm256_blend_epi32(_mm256_permutevar8x32_epi32(c, _mm256_setr_epi32(5, 6, 0, 0, 0, 0, 0, 0)),
                         _mm256_permutevar8x32_epi32(d, _mm256_setr_epi32(0, 0, 0, 1, 2, 4, 5, 6)), 0xFC);
  auto* dst = reinterpret_cast<__m256i*>(out);
  _mm256_storeu_si256(dst, out0);
  _mm256_storeu_si256(dst + 1, out1);
  _mm256_storeu_si256(dst + 2, out2);
}

// Whole steps of 32 pixels write exactly their 96 bytes (measured about a tenth faster than
// overlapping stores of eight); the rest of the row goes eight pixels a store.
__attribute__((target("avx2"))) void bgr32_to_bgr24_avx2(const PixelFormat& f, const BYTE* row, int x0, int n,
                                                         BYTE* out) {
  const BYTE* in = row + 4 * static_cast<std::ptrdiff_t>(x0);
  int i = 0;
  for (; i + 32 <= n; i += 32) pack32_bgr_avx2(in + 4 * i, out + 3 * i);
  // A 32-byte store at pixel i ends inside the row while i + 11 <= n.
  for (; i + 11 <= n; i += 8) {
    const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * i), pack_bgr_avx2(px));
  }
  bgr32_to_bgr24(f, in + 4 * i, 0, n - i, out + 3 * i);
}

// The colours of 64 pixels are looked up into an aligned block first and then packed eight at a
// time, so that the page sees one vector store per eight pixels instead of eight scattered ones.
// Measured faster than both the portable loop and a vector gather from the table, which is slow on
// some processors that have one.
__attribute__((target("avx2"))) void index8_to_bgr24_avx2(const PixelFormat& f, const BYTE* row, int x0,
                                                          int n, BYTE* out) {
  constexpr int kBlock = 64;
  const Rgb* table = f.colors().data();
  const BYTE* in = row + x0;
  alignas(32) Rgb colors[kBlock];
  int i = 0;
  // The last 32-byte store of a block, at pixel i + 56, ends inside the row while i + 67 <= n.
  for (; i + kBlock + 3 <= n; i += kBlock) {
    for (int k = 0; k < kBlock; k += 4) {
      std::uint32_t q;
      std::memcpy(&q, in + i + k, 4);
      colors[k] = table[q & 0xFF];
      colors[k + 1] = table[(q >> 8) & 0xFF];
      colors[k + 2] = table[(q >> 16) & 0xFF];
      colors[k + 3] = table[q >> 24];
    }
    for (int k = 0; k < kBlock; k += 8) {
      const __m256i px = _mm256_load_si256(reinterpret_cast<const __m256i*>(colors + k));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 3 * (i + k)), pack_bgr_avx2(px));
    }
  }
  index8_to_bgr24(f, in + i, 0, n - i, out + 3 * i);
}

#endif

template <class T>
constexpr RowOps indexed_ops() {
  return RowOps{read_raw<T>, write_raw<T>, read_indexed<T>, indexed_to_bgr24<T>};
}

template <class T>
constexpr RowOps masked_ops() {
  return RowOps{read_raw<T>, write_raw<T>, read_masked<T>, masked_to_bgr24<T>};
}

constexpr RowOps kIndex1 = indexed_ops<Traits1>();
constexpr RowOps kIndex4 = indexed_ops<Traits4>();
constexpr RowOps kIndex8{read_raw<Traits8>, write_raw<Traits8>, read_indexed<Traits8>, index8_to_bgr24};
constexpr RowOps kBits16 = masked_ops<Traits16>();
constexpr RowOps kBits32 = masked_ops<Traits32>();
constexpr RowOps kBgr24{read_raw<Traits24>, write_raw<Traits24>, read_bgr24, bgr24_to_bgr24};
constexpr RowOps kBgr32{read_raw<Traits32>, write_raw<Traits32>, read_bgr32, bgr32_to_bgr24};

#if defined(__x86_64__)
constexpr RowOps kBgr32Ssse3{read_raw<Traits32>, write_raw<Traits32>, read_bgr32, bgr32_to_bgr24_ssse3};
constexpr RowOps kBgr32Avx2{read_raw<Traits32>, write_raw<Traits32>, read_bgr32, bgr32_to_bgr24_avx2};
constexpr RowOps kIndex8Avx2{read_raw<Traits8>, write_raw<Traits8>, read_indexed<Traits8>,
                             index8_to_bgr24_avx2};
#endif

const RowOps& index8_ops() {
#if defined(__x86_64__)
  if (kernel::simd_level() == kernel::SimdLevel::Avx2) return kIndex8Avx2;
#endif
  return kIndex8;
}

const RowOps& bgr32_ops() {
#if defined(__x86_64__)
  switch (kernel::simd_level()) {
    case kernel::SimdLevel::Avx2:
      return kBgr32Avx2;
    case kernel::SimdLevel::Ssse3:
      return kBgr32Ssse3;
    case kernel::SimdLevel::Portable:
      break;
  }
#endif
  return kBgr32;
}

}  // namespace

const RowOps& row_ops_for(PixelKind kind) {
  switch (kind) {
    case PixelKind::Index1:
      return kIndex1;
    case PixelKind::Index4:
      return kIndex4;
    case PixelKind::Index8:
      return index8_ops();
    case PixelKind::Bits16:
      return kBits16;
    case PixelKind::Bgr24:
      return kBgr24;
    case PixelKind::Bits32:
      return kBits32;
    case PixelKind::Bgr32:
      break;
  }
  return bgr32_ops();
}

void store_bgr24(const Rgb* in, int n, BYTE* out) {
  if (n <= 0) return;
  for (int i = 0; i < n - 1; ++i) store_pixel4(out + 3 * i, in[i]);
  store_pixel3(out + 3 * (n - 1), in[n - 1]);
}

}  // namespace gdi
