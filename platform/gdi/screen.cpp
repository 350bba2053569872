// The screen device and the test seam that replaces it.
#include "platform/gdi/screen.h"

#include <algorithm>

#include "platform/gdi/drawing_objects.h"
#include "platform/gdi/gdi_testing.h"

namespace gdi {

namespace {

// Holds the current screen device and manages its pixel format, frame buffer and palette. The slot
// starts with the default screen, and replacing it affects later calls to current_screen, while
// earlier holders keep their device through shared ownership. The bit depth picks the format at
// construction, the frame buffer is made on first request, and realize changes colours on 8-bit
// screens alone.
std::shared_ptr<ScreenDevice>& screen_slot() {
  static std::shared_ptr<ScreenDevice> screen = std::make_shared<ScreenDevice>(1920, 1080, 32);
  return screen;
}

int supported_depth(int bpp) {
  switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return bpp;
    default:
      // Other depths fall back to 32, so a request for 15 gives a 32-bit screen.
      return 32;
  }
}

}  // namespace

ScreenDevice::ScreenDevice(int width, int height, int bits_per_pixel)
    : m_width(width > 0 ? width : 1),
      m_height(height > 0 ? height : 1),
      m_bpp(supported_depth(bits_per_pixel)) {
  const auto& colors = system_palette_colors();
  if (m_bpp == 8) {
    PixelFormat::make(8, BI_RGB, nullptr, colors, m_format);
  } else if (m_bpp == 4) {
    // Takes the first eight and last eight system colours, so pixel value 8 shows system colour
    // 248.
    const Rgb sixteen[16] = {colors[0],   colors[1],   colors[2],   colors[3],   colors[4],   colors[5],
                             colors[6],   colors[7],   colors[248], colors[249], colors[250], colors[251],
                             colors[252], colors[253], colors[254], colors[255]};
    PixelFormat::make(4, BI_RGB, nullptr, sixteen, m_format);
  } else if (m_bpp == 1) {
    m_format = mono_ddb_format();
  } else if (m_bpp == 16) {
    // Five bits of red at the top, six of green, five of blue at the bottom.
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    PixelFormat::make(16, BI_BITFIELDS, masks, {}, m_format);
  } else {
    PixelFormat::make(m_bpp, BI_RGB, nullptr, {}, m_format);
  }
}

Bitmap* ScreenDevice::frame_buffer() {
  // If creation fails, m_frame stays null and the next call tries again, so callers have to cope
  // with null.
  if (!m_frame)
    m_frame = Bitmap::create(m_width, m_height, m_format, BitmapKind::DeviceDependent, RowOrder::TopDown);
  return m_frame.get();
}

unsigned ScreenDevice::realize(const std::vector<Rgb>& colors) {
  if (m_bpp != 8) return 0;
  constexpr std::size_t kFirstFree = 10;
  constexpr std::size_t kEndFree = 246;
  Bitmap* frame = frame_buffer();
  std::vector<Rgb> table = m_format.colors();
  // Each realization fills again from slot 10, over the colours of the previous palette; slots it
  // does not reach keep theirs.
  std::size_t next = kFirstFree;
  unsigned mapped = 0;
  for (Rgb c : colors) {
    // mapped counts entries that share a slot as well as those that take one, so a palette of 256
    // colours returns 246 - 10 = 236.
    if (mapped >= kEndFree - kFirstFree) break;
    ++mapped;
    const bool is_static =
        std::find(table.begin(), table.begin() + kFirstFree, c) != table.begin() + kFirstFree ||
        std::find(table.begin() + kEndFree, table.end(), c) != table.end();
    // Only slots filled in this call are searched. If a new colour comes twice, the first takes
    // slot 10 and the second finds it there, so next stays 11 while mapped is 2.
    if (is_static || std::find(table.begin() + kFirstFree, table.begin() + next, c) != table.begin() + next) {
      continue;
    }
    table[next++] = c;
  }
  for (std::size_t i = kFirstFree; i < next; ++i) {
    // The device's own table is updated even when there is no frame buffer.
    m_format.set_color(i, table[i]);
    // The frame buffer shows the new colours at once, as a palette device does.
    if (frame) frame->format().set_color(i, table[i]);
  }
  return mapped;
}

std::shared_ptr<ScreenDevice> current_screen() { return screen_slot(); }

namespace testing {

void set_screen(int width, int height, int bits_per_pixel) {
  screen_slot() = std::make_shared<ScreenDevice>(width, height, bits_per_pixel);
}

void reset_screen() { set_screen(1920, 1080, 32); }

}  // namespace testing

}  // namespace gdi
