// The image prnprint prints: a BMP the image printer's own reader takes, as stored, or any image file
// decoded into a packed DIB.
#include "tools/prnprint/image_source.h"

#include <cstring>

#include "platform/kernel/unicode.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"

namespace prnprint {

// Holds one image in either of two forms, with m_stored deciding which the accessors read: the
// blocks the engines' reader allocated, or the packed DIB the decoders fill. load() tries the
// reader first and falls back to the decoders. turn() works on the packed DIB alone, so it drops
// stored blocks and decodes m_path again, which is why load() keeps the path.
ImageSource::~ImageSource() { release(); }

void ImageSource::release() {
  PrnGlobalFree(m_header);
  PrnGlobalFree(m_bits);
  m_header = m_bits = nullptr;
  m_stored = false;
}

bool ImageSource::load(const std::string& path, std::string& error) {
  release();
  m_path = path;
  std::int32_t w = 0, h = 0;
  if (PrnLoadDibFromFile(kernel::to_utf16(path), m_header, m_bits, w, h) && PrnDibValidateHeader(m_header)) {
    m_stored = true;
    m_width = w;
    m_height = h;
    return true;
  }
  release();
  return imageio::load_image_file(path, m_dib, error);
}

bool ImageSource::turn(std::string& error) {
  if (m_stored) {
    release();
    if (!imageio::load_image_file(m_path, m_dib, error)) return false;
  }
  imageio::turn_anticlockwise(m_dib);
  return true;
}

ImageShape ImageSource::shape() const {
  ImageShape s;
  s.width = width();
  s.height = height();
  if (!m_stored) {
    s.ppi_x_num = m_dib.resolution.x_num;
    s.ppi_x_den = m_dib.resolution.x_den;
    s.ppi_y_num = m_dib.resolution.y_num;
    s.ppi_y_den = m_dib.resolution.y_den;
    return s;
  }
  if (PrnDibIsCoreHeader(m_header)) return s;
  // Pixels per metre: pixels per inch = ppm * 254 / 10000.
  BITMAPINFOHEADER info{};
  std::memcpy(&info, m_header, sizeof info);
  if (info.biXPelsPerMeter > 0 && info.biYPelsPerMeter > 0) {
    // 2835 pixels per metre gives 720090 / 10000, about 72 pixels per inch; the ratio stays
    // unreduced, so nothing is rounded.
    s.ppi_x_num = std::int64_t{info.biXPelsPerMeter} * 254;
    s.ppi_x_den = 10000;
    s.ppi_y_num = std::int64_t{info.biYPelsPerMeter} * 254;
    s.ppi_y_den = 10000;
  }
  return s;
}

}  // namespace prnprint
