// Fuzz target: arbitrary bytes read as a BMP file, and what the reader accepts printed into a small bitmap.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/wingdi.h"
#include "printing/PrnDib.h"
#include "printing/PrnUtils.h"

namespace {

// An RLE image expands to height x stride bytes however short its stream; keep the runs quick.
constexpr std::int64_t kMaxExpandedBytes = 16 << 20;

bool small_enough(const void* header) {
  std::int32_t colors = 0, masks = 0, image_size = 0, stride = 0;
  BOOL top_down = 0;
  return PrnDibGetHeaderSizes(header, colors, masks, image_size, stride, top_down) > 0 &&
         image_size <= kMaxExpandedBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TMemoryStream stream;
  if (size != 0) stream.WriteBuffer(data, static_cast<std::int64_t>(size));
  stream.SetPosition(0);

  void* header = nullptr;
  void* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (PrnReadDibFromStream(&stream, header, bits, width, height) == 0) return 0;

  if (small_enough(header)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 48;
    info.bmiHeader.biHeight = 32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* pixels = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, target);
    // The whole image, enlarged or reduced, and with a reduction so that bands overhang their tiles.
    PrnDibSetReduction(static_cast<std::int32_t>(size % 3) + 1, 1);
    PrnDibSetWinStretch(static_cast<BOOL>(size % 2));
    PrnDibPrint(dc, -3, 2, 53, 29, 0, 0, width, height, header, bits, nullptr, TRUE, TRUE,
                TRect(0, 0, 48, 32), nullptr, nullptr);
    SelectObject(dc, previous);
    DeleteObject(target);
    DeleteDC(dc);
  }
  PrnGlobalFree(header);
  PrnGlobalFree(bits);
  return 0;
}
