// Reading a caller's BITMAPINFO: the pixel format, size and row layout of a packed DIB.
#pragma once

#include <optional>

#include "platform/gdi/dib/pixel_format.h"
#include "platform/gdi/drawing_objects.h"

namespace gdi {

struct DibDescription {
  PixelFormat format;
  int width = 0;
  int height = 0;  // always positive
  bool top_down = false;
  std::int64_t stride = 0;
  std::int64_t image_bytes = 0;

  /// A surface over the caller's bits in this layout.
  Surface surface(const void* bits) const;
};

/// Validates a BITMAPINFO (a 40-byte or larger header, or a 12-byte core header; uncompressed or
/// BI_BITFIELDS; 1, 4, 8, 16, 24 or 32 bits). DIB_PAL_COLORS tables index `palette`. nullopt when the
/// header is invalid or its sizes overflow.
std::optional<DibDescription> describe_dib(const BITMAPINFO* bmi, UINT usage, const Palette* palette);

}  // namespace gdi
