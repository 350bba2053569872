// The decoders' common result, 8-bit RGB pixels top row first, and the steps every decoder shares.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/imageio/image_decode.h"

namespace imageio {

struct RgbImage {
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes: red, green, blue; top row first
  Resolution resolution;
  std::vector<std::string> notes;

  std::uint8_t* row(std::int64_t y) { return rgb.data() + y * width * 3; }
};

/// Sizes `image` to width x height, white. False with a reason when a side is below 1 or the image
/// has more than `max_pixels` pixels; nothing is allocated then.
bool allocate(RgbImage& image, std::int64_t width, std::int64_t height, std::int64_t max_pixels,
              std::string& error);

/// A colour channel with straight (not premultiplied) alpha, laid on white paper.
inline std::uint8_t over_white(unsigned channel, unsigned alpha) {
  return static_cast<std::uint8_t>((channel * alpha + 255 * (255 - alpha)) / 255);
}

/// Turns the image as an orientation tag of JPEG (Exif) and TIFF says, 1 to 8; other values are
/// taken as 1 (as stored).
void apply_orientation(RgbImage& image, int orientation);

/// The orientation an Exif block (an APP1 payload starting "Exif\0\0") states, 1 when none.
int exif_orientation(std::span<const std::uint8_t> exif);

/// The note every decoder gives for an embedded colour profile.
inline const char* profile_note() {
  return "the embedded colour profile is ignored; colours print as stored";
}

/// The packed DIB of the smallest format that holds the image's colours.
void pack_dib(const RgbImage& image, PackedDib& dib);

// The decoders. Each fills `image` or returns false with the reason, without the format's name.
bool decode_png(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels);
bool decode_jpeg(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels);
bool decode_tiff(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels);
bool decode_webp(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels);
bool decode_gif(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels);
bool decode_bmp(std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                std::int64_t max_pixels);

}  // namespace imageio
