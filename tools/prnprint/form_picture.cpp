// A form drawn by the form printer into a packed DIB: a memory DC with a 24-bit DIB section stands in
// for the page, so the picture is exactly what the printer would get at that size.
#include "tools/prnprint/form_picture.h"

#include <cstring>

#include "platform/gdi/wingdi.h"

namespace prnprint {

std::int64_t form_picture_divisor(std::int64_t w, std::int64_t h) {
  std::int64_t d = 1;
  while ((w / d) * (h / d) > kMaxFormPicturePixels) ++d;
  return d;
}

bool draw_form_picture(TCustomForm* form, std::int32_t w, std::int32_t h, const TPrnFormOptions& options,
                       TPrnProgressFn progress, void* user, imageio::PackedDib& picture, std::string& error) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = w;
  header.biHeight = h;  // bottom-up, as a packed DIB is stored
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  if (bitmap == nullptr || dc == nullptr || bits == nullptr) {
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    error = "not enough memory for a picture of the form";
    return false;
  }
  const std::size_t stride = (static_cast<std::size_t>(w) * 24 + 31) / 32 * 4;
  const std::size_t size = stride * static_cast<std::size_t>(h);
  std::memset(bits, 0xFF, size);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const BOOL printed =
      PrnFormPrint(form, dc, 0, 0, w, h, TRect(0, 0, w, h), progress, user, {}, {}, &options);
  GdiFlush();
  if (printed != FALSE) {
    picture = imageio::PackedDib{};
    picture.header.assign(reinterpret_cast<const std::uint8_t*>(&header),
                          reinterpret_cast<const std::uint8_t*>(&header) + sizeof header);
    picture.bits.assign(static_cast<const std::uint8_t*>(bits),
                        static_cast<const std::uint8_t*>(bits) + size);
    picture.width = w;
    picture.height = h;
    picture.bits_per_pixel = 24;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  if (printed == FALSE) error = "the form printer could not draw the form";
  return printed != FALSE;
}

}  // namespace prnprint
