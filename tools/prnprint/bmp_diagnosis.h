// Why the image printer refuses a file, said in words: the reader and the engine answer only yes or
// no, so the reason is found again here from the file's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace prnprint {

/// Why the BMP reader refused a file of `size` bytes whose first bytes are `head` (at least the file
/// header and the image header, when the file has them): "is empty", "is not a BMP file: it looks
/// like a PNG image", "is truncated: 4854 bytes expected, 1054 present", "has a version 5 BMP header
/// (124 bytes)...", "has absurd dimensions ...". A sentence that follows the file's name.
std::string refusal_reason(std::span<const std::uint8_t> head, std::int64_t size);

/// Why the engine cannot print an image whose header the reader accepted; empty when it can.
std::string unprintable_reason(const void* header);

/// Walks the BI_RLE8 / BI_RLE4 stream of an image (biSizeImage bytes, as the reader keeps it) by the
/// engine's rules. Returns -1 when it decodes into the image, else the offset in the stream of the code
/// at fault, with `what` saying what is wrong. Returns -1 for an image that is not run-length encoded.
std::int64_t rle_fault(const void* header, const std::uint8_t* stream, std::string& what);

}  // namespace prnprint
