// The steps every decoder shares: sizing the pixels, the orientation tags and the Exif block.
#include "tools/imageio/rgb_image.h"

#include <cstring>

namespace imageio {

bool allocate(RgbImage& image, std::int64_t width, std::int64_t height, std::int64_t max_pixels,
              std::string& error) {
  if (width < 1 || height < 1) {
    error = "the image has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    return false;
  }
  // Divided rather than multiplied, so no product of two file values can overflow.
  if (width > max_pixels || height > max_pixels / width) {
    error = "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) +
            " pixels; at most " + std::to_string(max_pixels) + " are printed)";
    return false;
  }
  image.width = width;
  image.height = height;
  image.rgb.assign(static_cast<std::size_t>(width * height * 3), 0xFF);
  return true;
}

void apply_orientation(RgbImage& image, int orientation) {
  if (orientation < 2 || orientation > 8) return;
  const std::int64_t w = image.width, h = image.height;
  const bool transposed = orientation >= 5;
  const std::int64_t out_w = transposed ? h : w;
  const std::int64_t out_h = transposed ? w : h;
  std::vector<std::uint8_t> out(image.rgb.size());
  for (std::int64_t dy = 0; dy < out_h; ++dy) {
    for (std::int64_t dx = 0; dx < out_w; ++dx) {
      std::int64_t sx = dx, sy = dy;
      switch (orientation) {
        case 2:
          sx = w - 1 - dx;
          break;  // mirrored left to right
        case 3:
          sx = w - 1 - dx;
          sy = h - 1 - dy;
          break;  // turned half round
        case 4:
          sy = h - 1 - dy;
          break;  // mirrored top to bottom
        case 5:
          sx = dy;
          sy = dx;
          break;  // first row on the left, first column on top
        case 6:
          sx = dy;
          sy = h - 1 - dx;
          break;  // first row on the right: turn clockwise
        case 7:
          sx = w - 1 - dy;
          sy = h - 1 - dx;
          break;  // first row on the right, first column at the bottom
        case 8:
          sx = w - 1 - dy;
          sy = dx;
          break;  // first row on the left: turn anticlockwise
      }
      std::memcpy(&out[static_cast<std::size_t>((dy * out_w + dx) * 3)],
                  &image.rgb[static_cast<std::size_t>((sy * w + sx) * 3)], 3);
    }
  }
  image.rgb = std::move(out);
  image.width = out_w;
  image.height = out_h;
  if (transposed) {
    std::swap(image.resolution.x_num, image.resolution.y_num);
    std::swap(image.resolution.x_den, image.resolution.y_den);
  }
}

int exif_orientation(std::span<const std::uint8_t> exif) {
  // "Exif\0\0", then a TIFF header and its first directory.
  if (exif.size() < 6 + 8 || std::memcmp(exif.data(), "Exif\0\0", 6) != 0) return 1;
  const std::span<const std::uint8_t> tiff = exif.subspan(6);
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  auto u16 = [&](std::size_t at) -> std::uint32_t {
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  const std::uint64_t ifd = u32(4);
  if (ifd + 2 > tiff.size()) return 1;
  const std::uint32_t entries = u16(static_cast<std::size_t>(ifd));
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint64_t at = ifd + 2 + std::uint64_t{i} * 12;
    if (at + 12 > tiff.size()) return 1;
    const auto entry = static_cast<std::size_t>(at);
    constexpr std::uint32_t kOrientation = 0x0112, kShort = 3;
    if (u16(entry) == kOrientation && u16(entry + 2) == kShort) {
      const std::uint32_t value = u16(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  }
  return 1;
}

}  // namespace imageio
