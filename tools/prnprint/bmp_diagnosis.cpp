// Why the image printer refuses a file, said in words: the reader and the engine answer only yes or
// no, so the reason is found again here from the file's bytes.
#include "tools/prnprint/bmp_diagnosis.h"

#include <cstring>
#include <limits>

#include "platform/gdi/wingdi.h"

namespace prnprint {

namespace {

// Finds the first thing wrong with a BMP and returns it as a phrase that begins with a verb, to
// follow the file's name. refusal_reason goes through the file from its first bytes inwards, each
// check making the reads after it possible, and hands the image header to unprintable_reason for
// limits of depth and compression. rle_fault is a separate walk over compressed pixel data that
// gives the position of the first bad code. Sizes are held in 64 bits so that hostile or damaged
// fields can be compared without overflowing.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kFileHeader = 14;

// Copies because the field may be unaligned, and takes the host's byte order, which must be
// little-endian as the file is. Nothing is checked here: the caller must know that at + 4 bytes
// exist.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// The length test comes first, so a short input simply does not match.
bool starts_with(std::span<const std::uint8_t> b, std::string_view magic, std::size_t at = 0) {
  return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

/// What a file that is not a BMP looks like, from its first bytes; empty when unknown.
std::string looks_like(std::span<const std::uint8_t> b) {
  using namespace std::literals;  // magic numbers hold NUL bytes
  struct Magic {
    std::string_view bytes;
    std::size_t at;
    const char* kind;
  };
  // The offset is 8 for WebP because its name follows a four-byte RIFF tag and a four-byte length.
  static constexpr Magic kMagics[] = {
      {"\x89PNG\r\n\x1a\n"sv, 0, "a PNG image"},
      {"\xFF\xD8\xFF"sv, 0, "a JPEG image"},
      {"GIF87a"sv, 0, "a GIF image"},
      {"GIF89a"sv, 0, "a GIF image"},
      {"%PDF-"sv, 0, "a PDF document"},
      {"%!PS"sv, 0, "a PostScript document"},
      {"II*\0"sv, 0, "a TIFF image"},
      {"MM\0*"sv, 0, "a TIFF image"},
      {"WEBP"sv, 8, "a WebP image"},
      {"PK\x03\x04"sv, 0, "a ZIP archive"},
      {"\x1F\x8B"sv, 0, "a gzip archive"},
      {"\0\0\1\0"sv, 0, "a Windows icon"},
      {"P6"sv, 0, "a PPM image"},
  };
  for (const Magic& m : kMagics) {
    if (starts_with(b, m.bytes, m.at)) return m.kind;
  }
  // Judges up to 512 bytes. Control characters other than 0x09 to 0x0D rule text out, while bytes
  // from 0x80 up are let through, so UTF-8 still counts as text. Empty input does not.
  bool text = !b.empty();
  for (std::size_t i = 0; i < b.size() && i < 512; ++i) {
    const std::uint8_t c = b[i];
    if (c < 0x09 || (c > 0x0D && c < 0x20)) text = false;
  }
  return text ? "text" : "";
}

std::string header_version(std::uint32_t size) {
  switch (size) {
    case 16:
    case 64:
      return "an OS/2 2.x BMP header (" + std::to_string(size) + " bytes)";
    case 52:
      return "a version 2 BMP header (52 bytes)";
    case 56:
      return "a version 3 BMP header (56 bytes)";
    case 108:
      return "a version 4 BMP header (108 bytes)";
    case 124:
      return "a version 5 BMP header (124 bytes)";
    default:
      return "an image header of unknown size (" + std::to_string(size) + " bytes)";
  }
}

std::string truncated(std::int64_t expected, std::int64_t present) {
  return "is truncated: " + std::to_string(expected) + " bytes expected, " + std::to_string(present) +
         " present";
}

std::string dimensions(std::int64_t w, std::int64_t h, int bpp) {
  return std::to_string(w) + "x" + std::to_string(h) + " pixels at " + std::to_string(bpp) + " bits";
}

}  // namespace

// head is the beginning of the file and size the length of the whole, so offsets are compared with
// size but reads are limited by head. The checks depend on their order.
std::string refusal_reason(std::span<const std::uint8_t> head, std::int64_t size) {
  if (size == 0) return "is empty";
  if (!starts_with(head, "BM")) {
    const std::string kind = looks_like(head);
    return "is not a BMP file: " +
           (kind.empty() ? std::string("it does not start with the letters BM") : "it looks like " + kind);
  }
  // 18 bytes cover both fields read next: the data offset at byte 10 and the header size at byte
  // 14.
  if (size < kFileHeader + 4 || head.size() < kFileHeader + 4) {
    return truncated(kFileHeader + 4, size) + " (a file header and the size of an image header)";
  }
  const std::int64_t offset = u32(head, 10);
  if (offset < kFileHeader + 1) {
    return "is malformed: its image data starts at byte " + std::to_string(offset) +
           ", inside the file header";
  }
  if (offset >= size)
    return truncated(offset + 1, size) + " (its image data starts at byte " + std::to_string(offset) + ")";
  const std::uint32_t header_size = u32(head, kFileHeader);
  if (header_size != sizeof(BITMAPINFOHEADER) && header_size != sizeof(BITMAPCOREHEADER)) {
    return "has " + header_version(header_size) +
           "; the image printer reads only the 40-byte (Windows) and 12-byte (OS/2 1.x) headers";
  }
  // The room between file header and pixel data must hold the image header, and head must contain
  // it in full before it is copied into a struct below.
  const std::int64_t header_room = offset - kFileHeader;
  if (header_room < header_size || static_cast<std::int64_t>(head.size()) < kFileHeader + header_size) {
    return "is malformed: its image data starts at byte " + std::to_string(offset) + ", inside its " +
           std::to_string(header_size) + "-byte image header";
  }

  std::int64_t width = 0, height = 0, image_size = 0, colors = 0, masks = 0;
  int bpp = 0;
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, head.data() + kFileHeader, sizeof core);
    width = core.bcWidth;
    height = core.bcHeight;
    bpp = core.bcBitCount;
    // Counted in entries here and turned into bytes at three per entry below: 8 bits give 256
    // entries and 768 bytes.
    colors = bpp <= 8 ? std::int64_t{1} << bpp : 0;
    image_size = height * ((width * bpp + 31) / 32 * 4);
    colors *= 3;
  } else {
    BITMAPINFOHEADER info;
    std::memcpy(&info, head.data() + kFileHeader, sizeof info);
    width = info.biWidth;
    // Widened before the sign is changed, since the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    height = info.biHeight < 0 ? -std::int64_t{info.biHeight} : std::int64_t{info.biHeight};
    bpp = info.biBitCount;
    colors = info.biClrUsed;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
      const std::int64_t limit = std::int64_t{1} << bpp;
      // Zero means a full table, and a count beyond what the depth can index is cut to that limit.
      if (colors == 0 || colors > limit) colors = limit;
    } else if ((bpp == 16 || bpp == 32) && info.biCompression == BI_BITFIELDS) {
      masks = 3;
    }
    // Masks are four bytes each, like colour entries, so three of them add 12 bytes.
    colors = 4 * (colors + masks);
    const bool rle = info.biCompression == BI_RLE8 || info.biCompression == BI_RLE4;
    const std::int64_t stride = width < 0 ? 0 : (width * bpp + 31) / 32 * 4;
    // Compressed data takes its size from the header. Otherwise an oversized stride is replaced by
    // a value just over the limit, which keeps the product within 64 bits and still fails the
    // dimension check below.
    image_size = rle && info.biSizeImage != 0 ? std::int64_t{info.biSizeImage}
                 : stride > kInt32Max         ? kInt32Max + 1
                                              : height * stride;
  }
  // What the engine could not print anyway is the better reason: a JPEG inside a BMP has no rows the
  // reader could count.
  if (std::string why = unprintable_reason(head.data() + kFileHeader); !why.empty()) return why;
  if (header_room < header_size + colors) {
    return "is malformed: its image data starts at byte " + std::to_string(offset) +
           ", inside its colour table (" + std::to_string(colors) + " bytes after the header)";
  }
  if (width < 1 || height < 1 || width > kInt32Max || height > kInt32Max || image_size > kInt32Max) {
    return "has absurd dimensions: " + dimensions(width, height, bpp);
  }
  // Two by three pixels at 24 bits have a stride of 8 and make 24 bytes, so they are refused here.
  if (image_size < 32) {
    return "is too small to print: " + dimensions(width, height, bpp) + " make " +
           std::to_string(image_size) + " bytes of image data, and the image printer needs at least 32";
  }
  if (image_size > size - offset) return truncated(offset + image_size, size);
  // Reached when none of the checks above explains the refusal.
  return "is not a BMP file the image printer can read";
}

// An empty result means no objection. The pointer must lead to a complete header: a size field of
// 12 selects the short layout, and any other value is read as the 40-byte one.
std::string unprintable_reason(const void* header) {
  std::uint32_t size = 0;
  std::memcpy(&size, header, sizeof size);
  if (size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core;
    std::memcpy(&core, header, sizeof core);
    if (core.bcPlanes != 1)
      return "has " + std::to_string(core.bcPlanes) + " colour planes; the image printer prints 1";
    const int bpp = core.bcBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) {
      return "has " + std::to_string(bpp) +
             " bits per pixel, which its 12-byte header cannot have (1, 4, 8 or 24)";
    }
    return {};
  }
  BITMAPINFOHEADER info;
  std::memcpy(&info, header, sizeof info);
  const int bpp = info.biBitCount;
  // Tested before the depth, because a BMP that wraps a JPEG or PNG may state 0 bits per pixel and
  // would otherwise be refused for the wrong reason.
  if (info.biCompression == 4)
    return "holds a JPEG image inside the BMP (BI_JPEG), which the image printer does not decode";
  if (info.biCompression == 5)
    return "holds a PNG image inside the BMP (BI_PNG), which the image printer does not decode";
  if (info.biPlanes != 1)
    return "has " + std::to_string(info.biPlanes) + " colour planes; the image printer prints 1";
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
    return "has " + std::to_string(bpp) + " bits per pixel; the image printer prints 1, 4, 8, 16, 24 or 32";
  }
  if (info.biCompression > BI_BITFIELDS)
    return "has an unknown compression (" + std::to_string(info.biCompression) + ")";
  // The remaining checks concern only run-length coding and bit-field masks.
  if (info.biCompression == BI_RGB) return {};
  if (info.biSizeImage == 0) return "is compressed but its header gives no size for the compressed data";
  if (info.biHeight < 0) return "is compressed and stored top-down, which BMP does not allow";
  if ((info.biCompression == BI_RLE8 && bpp != 8) || (info.biCompression == BI_RLE4 && bpp != 4)) {
    return "is BI_RLE" + std::string(info.biCompression == BI_RLE8 ? "8" : "4") + " compressed with " +
           std::to_string(bpp) + " bits per pixel";
  }
  if (info.biCompression == BI_BITFIELDS && bpp != 16 && bpp != 32) {
    return "has bit-field masks with " + std::to_string(bpp) + " bits per pixel (16 or 32 only)";
  }
  return {};
}

// Returns -1 when no fault is found, otherwise the offset in stream of the code that failed, with
// the reason in what. The stream must hold the biSizeImage bytes its header promises. Each round
// consumes at least two bytes, so the walk ends even without an end code.
std::int64_t rle_fault(const void* header, const std::uint8_t* stream, std::string& what) {
  std::uint32_t size = 0;
  std::memcpy(&size, header, sizeof size);
  if (size != sizeof(BITMAPINFOHEADER)) return -1;  // a 12-byte header has no compression
  BITMAPINFOHEADER info;
  std::memcpy(&info, header, sizeof info);
  if (info.biCompression != BI_RLE8 && info.biCompression != BI_RLE4) return -1;
  const std::int64_t bpp = info.biCompression == BI_RLE8 ? 8 : 4;
  const std::int64_t width = info.biWidth;
  const std::int64_t height = info.biHeight;
  const std::int64_t length = info.biSizeImage;
  std::int64_t pos = 0, x = 0, y = 0;
  // The position may rest one row past the last (an end of line before the end-of-bitmap code), but no
  // pixel may be written there.
  const auto fits = [&](std::int64_t pixels) { return y < height && x + pixels <= width; };
  for (;;) {
    const std::int64_t at = pos;
    if (length - pos < 2) {
      what = "the stream ends without its end-of-bitmap code";
      return at;
    }
    const std::int64_t first = stream[pos];
    const std::int64_t second = stream[pos + 1];
    pos += 2;
    if (first != 0) {
      // Runs do not wrap to the next row: at width 10 and x = 8, a run of 3 is a fault.
      if (!fits(first)) {
        what = "a run of " + std::to_string(first) + " pixels runs past the edge of the image";
        return at;
      }
      x += first;
      continue;
    }
    if (second == 0) {
      // With two rows, the second end of line leaves y at 2, which is allowed; a third one is the
      // fault.
      if (y >= height) {
        what = "an end of line after the last row";
        return at;
      }
      ++y;
      x = 0;
    } else if (second == 1) {
      // Ends the walk at once, so rows left unpainted and bytes after this code are not faults.
      return -1;
    } else if (second == 2) {
      if (length - pos < 2) {
        what = "the stream ends inside a delta";
        return at;
      }
      const std::int64_t dx = stream[pos];
      const std::int64_t dy = stream[pos + 1];
      pos += 2;
      // Landing exactly on the right edge or one row past the last is accepted; a pixel written
      // from there is caught by fits.
      if (x + dx > width || y + dy > height) {
        what = "a delta of " + std::to_string(dx) + "," + std::to_string(dy) + " moves outside the image";
        return at;
      }
      x += dx;
      y += dy;
    } else {
      // Rounds up to whole bytes, then to an even number: five pixels take 3 + 1 bytes at 4 bits
      // and 5 + 1 at 8 bits. The padding must be present in the stream too.
      const std::int64_t bytes = (second * bpp + 7) / 8;
      if (length - pos < bytes + bytes % 2) {
        what = "the stream ends inside a literal run of " + std::to_string(second) + " pixels";
        return at;
      }
      if (!fits(second)) {
        what = "a literal run of " + std::to_string(second) + " pixels runs past the edge of the image";
        return at;
      }
      x += second;
      pos += bytes + bytes % 2;
    }
  }
}

}  // namespace prnprint
