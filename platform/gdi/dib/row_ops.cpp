// The row operations of each stored format, written once as templates over the pixel traits.
#include "platform/gdi/dib/row_ops.h"

#include <bit>
#include <cstring>

#include "platform/gdi/dib/pixel_traits.h"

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

void bgr24_to_bgr24(const PixelFormat&, const BYTE* row, int x0, int n, BYTE* out) {
  if (n > 0) std::memcpy(out, row + 3 * static_cast<std::ptrdiff_t>(x0), 3 * static_cast<std::size_t>(n));
}

void bgr32_to_bgr24(const PixelFormat&, const BYTE* row, int x0, int n, BYTE* out) {
  if (n <= 0) return;
  const BYTE* in = row + 4 * static_cast<std::ptrdiff_t>(x0);
  for (int i = 0; i < n - 1; ++i) std::memcpy(out + 3 * i, in + 4 * i, 4);
  std::memcpy(out + 3 * (n - 1), in + 4 * (n - 1), 3);
}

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
constexpr RowOps kIndex8 = indexed_ops<Traits8>();
constexpr RowOps kBits16 = masked_ops<Traits16>();
constexpr RowOps kBits32 = masked_ops<Traits32>();
constexpr RowOps kBgr24{read_raw<Traits24>, write_raw<Traits24>, read_bgr24, bgr24_to_bgr24};
constexpr RowOps kBgr32{read_raw<Traits32>, write_raw<Traits32>, read_bgr32, bgr32_to_bgr24};

}  // namespace

const RowOps& row_ops_for(PixelKind kind) {
  switch (kind) {
    case PixelKind::Index1:
      return kIndex1;
    case PixelKind::Index4:
      return kIndex4;
    case PixelKind::Index8:
      return kIndex8;
    case PixelKind::Bits16:
      return kBits16;
    case PixelKind::Bgr24:
      return kBgr24;
    case PixelKind::Bits32:
      return kBits32;
    case PixelKind::Bgr32:
      break;
  }
  return kBgr32;
}

void store_bgr24(const Rgb* in, int n, BYTE* out) {
  if (n <= 0) return;
  for (int i = 0; i < n - 1; ++i) store_pixel4(out + 3 * i, in[i]);
  store_pixel3(out + 3 * (n - 1), in[n - 1]);
}

}  // namespace gdi
