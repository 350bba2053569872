// One traits type per stored pixel size: reading and writing the raw value of pixel x of a row.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/kernel/wintypes.h"

namespace gdi {

// Static read and write pairs with one shared signature let row code be templated on the pixel
// size. Each pair finds pixel x from the start of the row and does no bounds check, so the caller
// keeps x inside the row. A write keeps only the low bits that fit the pixel and drops the rest.
struct Traits1 {
  // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
  static std::uint32_t read(const BYTE* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1u; }
  static void write(BYTE* row, int x, std::uint32_t v) {
    const BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
    // The byte is merged, not replaced, because it also holds seven neighbouring pixels.
    row[x >> 3] = static_cast<BYTE>((row[x >> 3] & ~bit) | ((v & 1u) ? bit : 0));
  }
};

struct Traits4 {
  static std::uint32_t read(const BYTE* row, int x) {
    const BYTE b = row[x >> 1];
    // Even x is the high nibble: in byte 0xA3, pixel 0 is 0xA and pixel 1 is 0x3.
    return (x & 1) ? (b & 0x0Fu) : (b >> 4);
  }
  static void write(BYTE* row, int x, std::uint32_t v) {
    BYTE& b = row[x >> 1];
    b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (v & 0x0F))
                : static_cast<BYTE>((b & 0x0F) | ((v & 0x0F) << 4));
  }
};

struct Traits8 {
  static std::uint32_t read(const BYTE* row, int x) { return row[x]; }
  static void write(BYTE* row, int x, std::uint32_t v) { row[x] = static_cast<BYTE>(v); }
};

struct Traits16 {
  static std::uint32_t read(const BYTE* row, int x) {
    const BYTE* p = row + 2 * x;
    // Built from single bytes, low byte first, so the row needs no 16-bit alignment.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
  }
  static void write(BYTE* row, int x, std::uint32_t v) {
    BYTE* p = row + 2 * x;
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
  }
};

/// Stored blue, green, red; the raw value is 0x00RRGGBB.
struct Traits24 {
  static std::uint32_t read(const BYTE* row, int x) {
    const BYTE* p = row + 3 * x;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
  }
  static void write(BYTE* row, int x, std::uint32_t v) {
    BYTE* p = row + 3 * x;
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    // Bits 24 to 31 are dropped; a fourth byte would land on the next pixel's blue.
    p[2] = static_cast<BYTE>(v >> 16);
  }
};

struct Traits32 {
  static std::uint32_t read(const BYTE* row, int x) {
    std::uint32_t v;
    // memcpy allows an unaligned row; the value is in the machine's byte order.
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
  static void write(BYTE* row, int x, std::uint32_t v) { std::memcpy(row + 4 * x, &v, 4); }
};

}  // namespace gdi
