// Picks the decoder by the file's first bytes and packs what it decodes.
#include "tools/imageio/image_decode.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

#include "tools/imageio/rgb_image.h"

namespace imageio {
namespace {

// Turns a file or a byte buffer into a PackedDib. load_image_file reads the file and passes it to
// decode_image, which gets the format from sniff_format and calls decode_as. There run_decoder
// fills a temporary RgbImage, and pack_dib converts it once decoding has succeeded. Each level
// reports failure by returning false with a message in error.
bool starts_with(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
  if (bytes.size() < at + magic.size()) return false;
  return std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

bool run_decoder(Format format, std::span<const std::uint8_t> bytes, RgbImage& image, std::string& error,
                 std::int64_t max_pixels) {
  switch (format) {
    case Format::Png:
      return decode_png(bytes, image, error, max_pixels);
    case Format::Jpeg:
      return decode_jpeg(bytes, image, error, max_pixels);
    case Format::Tiff:
      return decode_tiff(bytes, image, error, max_pixels);
    case Format::Webp:
      return decode_webp(bytes, image, error, max_pixels);
    case Format::Gif:
      return decode_gif(bytes, image, error, max_pixels);
    case Format::Bmp:
      return decode_bmp(bytes, image, error, max_pixels);
    case Format::Unknown:
      break;
  }
  // Reached for Format::Unknown, where no decoder has set a message.
  error = "not an image format this program reads (BMP, PNG, JPEG, TIFF, WebP or GIF)";
  return false;
}

}  // namespace

const char* format_name(Format format) {
  switch (format) {
    case Format::Bmp:
      return "BMP";
    case Format::Png:
      return "PNG";
    case Format::Jpeg:
      return "JPEG";
    case Format::Tiff:
      return "TIFF";
    case Format::Webp:
      return "WebP";
    case Format::Gif:
      return "GIF";
    case Format::Unknown:
      break;
  }
  return "unknown";
}

Format sniff_format(std::span<const std::uint8_t> bytes) {
  // Two bytes are weak evidence, so other data starting with BM also goes to the BMP decoder,
  // which makes its own header checks.
  if (starts_with(bytes, "BM")) return Format::Bmp;
  if (starts_with(bytes, "\x89PNG\r\n\x1a\n")) return Format::Png;
  if (starts_with(bytes, "\xFF\xD8\xFF")) return Format::Jpeg;
  if (starts_with(bytes, "II*\0") || starts_with(bytes, "MM\0*")) return Format::Tiff;
  // RIFF is a container shared with formats such as WAV, so the type at offset 8 must match too;
  // the 4 bytes between are the chunk size.
  if (starts_with(bytes, "RIFF") && starts_with(bytes, "WEBP", 8)) return Format::Webp;
  if (starts_with(bytes, "GIF87a") || starts_with(bytes, "GIF89a")) return Format::Gif;
  return Format::Unknown;
}

bool decode_as(Format format, std::span<const std::uint8_t> bytes, PackedDib& dib, std::string& error,
               std::int64_t max_pixels) {
  // Cleared first, so a failed decode does not leave the caller with an earlier image or message.
  dib = PackedDib{};
  error.clear();
  // Covers both decoding and packing, since either may allocate large buffers.
  try {
    RgbImage image;
    if (!run_decoder(format, bytes, image, error, max_pixels)) {
      // Decoder messages get the format's name in front; the message for an unknown format stands
      // by itself.
      if (format != Format::Unknown) error = std::string(format_name(format)) + ": " + error;
      return false;
    }
    pack_dib(image, dib);
    dib.format = format;
    return true;
  } catch (const std::bad_alloc&) {
    // pack_dib may have filled part of the result before memory ran out.
    dib = PackedDib{};
    error = std::string(format_name(format)) + ": not enough memory for the image";
    return false;
  }
}

bool decode_image(std::span<const std::uint8_t> bytes, PackedDib& dib, std::string& error,
                  std::int64_t max_pixels) {
  return decode_as(sniff_format(bytes), bytes, dib, error, max_pixels);
}

bool load_image_file(const std::string& path, PackedDib& dib, std::string& error, std::int64_t max_pixels) {
  // The returns below can come before decode_as does its own reset.
  dib = PackedDib{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  try {
    // The whole file is held in memory, as the decoders take one contiguous span. An empty file
    // yields no bytes and is later reported as an unknown format.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::bad_alloc&) {
    error = "not enough memory to read the file";
    return false;
  }
  if (in.bad()) {
    error = "the file could not be read";
    return false;
  }
  // The format comes from the content; the extension in path plays no part.
  return decode_image(bytes, dib, error, max_pixels);
}

}  // namespace imageio
