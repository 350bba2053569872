// Fuzzes the GDI with packed DIBs from outside: any header either gives a DIB section and a transfer
// that answers its height, or is refused with 0; nothing stays alive and no read leaves the bits.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/wingdi.h"

namespace {

constexpr std::size_t kHeaderRoom = 40 + 12 + 256 * 4;  // header, masks and the largest colour table
constexpr std::size_t kParams = 18;
constexpr std::int64_t kMaxBits = 1 << 20;

std::int16_t le16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

/// The bytes StretchDIBits reads for this header: height rows of the DIB stride, -1 when unknown.
std::int64_t bits_needed(const BITMAPINFOHEADER& h) {
  if (h.biSize == 12) return -1;  // core headers are left to the reader's own fuzzer
  const std::int64_t width = h.biWidth;
  const std::int64_t height = h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight;
  if (width <= 0 || width > (1 << 20) || height > (1 << 20) || h.biBitCount == 0 || h.biBitCount > 32)
    return -1;
  return height * ((width * h.biBitCount + 31) / 32 * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kParams + sizeof(BITMAPINFOHEADER)) return 0;
  const std::size_t live_before = gdi::testing::live_objects_total();
  // The header block: what the input holds of it, zero-padded to the largest header with a table.
  std::vector<std::uint8_t> header(kHeaderRoom, 0);
  const std::size_t header_bytes = std::min(size - kParams, kHeaderRoom);
  std::memcpy(header.data(), data + kParams, header_bytes);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(header.data());
  bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  const std::uint8_t* bits_in = data + kParams + header_bytes;
  const std::size_t bits_size = size - kParams - header_bytes;

  void* section_bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, bmi, DIB_RGB_COLORS, &section_bits, nullptr, 0);
  FUZZ_CHECK((section == nullptr) == (section_bits == nullptr));

  const std::int64_t needed = bits_needed(bmi->bmiHeader);
  if (needed >= 0 && needed <= kMaxBits) {
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(needed), 0);
    // An empty image has no bytes to copy, and memcpy must not see the null data() of an empty vector.
    if (!bits.empty()) std::memcpy(bits.data(), bits_in, std::min<std::size_t>(bits.size(), bits_size));
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO target{};
    target.bmiHeader = {sizeof(BITMAPINFOHEADER),
                        24,
                        16,
                        1,
                        static_cast<WORD>(data[16] % 2 ? 32 : 24),
                        BI_RGB,
                        0,
                        0,
                        0,
                        0,
                        0};
    void* target_bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &target_bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetStretchBltMode(dc, 1 + data[17] % 4);
    const int result = StretchDIBits(dc, le16(data), le16(data + 2), le16(data + 4), le16(data + 6),
                                     le16(data + 8), le16(data + 10), le16(data + 12), le16(data + 14),
                                     bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    const LONG height = bmi->bmiHeader.biHeight;
    FUZZ_CHECK(result == 0 || result == (height < 0 ? -height : height));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  if (section) DeleteObject(section);
  FUZZ_CHECK(gdi::testing::live_objects_total() == live_before);
  return 0;
}
