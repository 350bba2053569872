// The screen device: its geometry, depth and frame buffer.
#pragma once

#include <memory>

#include "platform/gdi/bitmap.h"

namespace gdi {

class ScreenDevice {
 public:
  ScreenDevice(int width, int height, int bits_per_pixel);

  int width() const { return m_width; }
  int height() const { return m_height; }
  int bits_per_pixel() const { return m_bpp; }
  bool palette_device() const { return m_bpp <= 8; }
  /// The format of bitmaps compatible with the screen.
  const PixelFormat& format() const { return m_format; }
  /// The frame buffer, made on first use; nullptr if it cannot be allocated.
  Bitmap* frame_buffer();

  /// Realizes a logical palette on an 8-bit screen: colours the system palette lacks take its
  /// non-static entries (10 to 245), so that they show exactly. Returns how many entries of the logical
  /// palette were mapped; 0 on a screen without a palette.
  unsigned realize(const std::vector<Rgb>& colors);

 private:
  int m_width;
  int m_height;
  int m_bpp;
  PixelFormat m_format;
  std::shared_ptr<Bitmap> m_frame;
};

std::shared_ptr<ScreenDevice> current_screen();

}  // namespace gdi
