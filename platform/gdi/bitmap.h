// Bitmap objects: DIB sections and device-dependent bitmaps, with pixels in DIB layout.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdi/dib/pixel_format.h"
#include "platform/gdi/gdi_object.h"

namespace gdi {

class Dc;

enum class BitmapKind { DibSection, DeviceDependent };
enum class RowOrder { TopDown, BottomUp };

class Bitmap : public GdiObject {
 public:
  /// A bitmap with every byte `fill` (zero unless told), written once; with no fill its bytes are
  /// undefined and the caller writes every one. nullptr when the size is not positive, too large, or
  /// memory runs out.
  static std::shared_ptr<Bitmap> create(int width, int height, const PixelFormat& format, BitmapKind kind,
                                        RowOrder order, std::optional<BYTE> fill = BYTE{0});

  int width() const { return m_surface.width; }
  int height() const { return m_surface.height; }
  int bits_per_pixel() const { return m_format.bits_per_pixel(); }
  std::ptrdiff_t stride() const { return m_stride; }
  BitmapKind kind() const { return m_kind; }
  RowOrder order() const { return m_order; }
  const PixelFormat& format() const { return m_format; }
  PixelFormat& format() { return m_format; }
  /// The pixels as one surface; for a DIB section the caller-visible memory itself.
  const Surface& surface() const { return m_surface; }
  /// Marks a bitmap whose rows are read back only much later, as a printer's page: same-format row
  /// copies into it then store past the cache.
  void set_streams_writes(bool streams) { m_surface.streams_writes = streams; }
  /// The first byte of the pixels in memory order (the bottom row of a bottom-up bitmap).
  BYTE* bits() { return m_bits.get(); }
  std::size_t size_bytes() const { return m_size; }

  /// The memory DC this bitmap is selected into, nullptr when none.
  Dc* owner_dc = nullptr;

  /// The header a DIB of this bitmap has (biHeight negative for top-down).
  BITMAPINFOHEADER info_header() const;

 private:
  Bitmap() : GdiObject(OBJ_BITMAP) {}

  PixelFormat m_format;
  BitmapKind m_kind = BitmapKind::DibSection;
  RowOrder m_order = RowOrder::BottomUp;
  std::ptrdiff_t m_stride = 0;
  std::unique_ptr<BYTE[]> m_bits;
  std::size_t m_size = 0;
  Surface m_surface;
};

/// The stock 1 x 1 monochrome bitmap that a new memory DC holds.
std::shared_ptr<Bitmap> default_bitmap();

/// The format of a device-dependent monochrome bitmap (black and white).
PixelFormat mono_ddb_format();

}  // namespace gdi
