// TGraphic, TBitmap and TPicture: BMP loading into a 32-bit DIB section, drawing and the bitmap canvas.
#include "platform/vcl/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/vcl/sysutils.h"

VCL_DEFINE_CLASS(TGraphic, TPersistent)
VCL_DEFINE_CLASS(TBitmap, TGraphic)
VCL_DEFINE_CLASS(TPicture, TPersistent)

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

namespace {

// Bitmaps beyond this many pixels are refused before anything is allocated. 2^26 pixels (256 MiB at
// 4 bytes) is far past anything a form shows, and an RLE file of a few bytes cannot ask for more.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

// A canvas on the bitmap's own memory DC, which the bitmap creates on demand.
class TBitmapCanvas final : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap, HDC* dc, HGDIOBJ* old) : m_bitmap(bitmap), m_dc(dc), m_old(old) {}

 protected:
  void CreateHandle() override {
    if (*m_dc == nullptr) {
      *m_dc = CreateCompatibleDC(nullptr);
      if (*m_dc == nullptr) throw EOutOfMemory(u"Out of system resources");
      if (m_bitmap->Handle() != nullptr) *m_old = SelectObject(*m_dc, m_bitmap->Handle());
    }
    SetHandle(*m_dc);
  }

 private:
  TBitmap* m_bitmap;
  HDC* m_dc;
  HGDIOBJ* m_old;
};

BITMAPINFOHEADER top_down_32(int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  return h;
}

template <typename T>
T read_value(TStream& s) {
  T v{};
  s.ReadBuffer(&v, sizeof(T));
  return v;
}

// Expands BI_RLE8 / BI_RLE4 bits (bottom-up) through the colour table into top-down 32-bit pixels.
// Runs and deltas that leave the image are cut off; reading never passes the end of the data; pixels
// the stream skips keep colour 0 of the table.
void decode_rle(const std::vector<BYTE>& data, bool rle4, const std::vector<RGBQUAD>& colors,
                std::uint32_t* out, int width, int height) {
  auto colour = [&](int index) -> std::uint32_t {
    if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return 0;
    const RGBQUAD q = colors[static_cast<std::size_t>(index)];
    return static_cast<std::uint32_t>(q.rgbRed) << 16 | static_cast<std::uint32_t>(q.rgbGreen) << 8 |
           q.rgbBlue;
  };
  const std::uint32_t background = colour(0);
  std::fill_n(out, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
  int x = 0;
  int y = 0;  // counted from the bottom
  auto plot = [&](int index) {
    if (x < width && y < height)
      out[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)] = colour(index);
    ++x;
  };
  std::size_t at = 0;
  while (at + 1 < data.size() && y < height) {
    const int count = data[at];
    const int value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) plot(rle4 ? ((i % 2 == 0) ? value >> 4 : value & 0x0F) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (at + 1 >= data.size()) return;
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // absolute run of `value` pixels, padded to a whole word
      const std::size_t bytes =
          rle4 ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
      if (at + bytes > data.size()) return;
      for (int i = 0; i < value; ++i) {
        const BYTE b = data[at + (rle4 ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i))];
        plot(rle4 ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b);
      }
      at += (bytes + 1) / 2 * 2;
    }
  }
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { release(); }

void TBitmap::release() {
  if (m_canvas) m_canvas->SetHandle(nullptr);
  if (m_dc != nullptr) {
    if (m_old_bitmap != nullptr) SelectObject(m_dc, m_old_bitmap);
    DeleteDC(m_dc);
  }
  m_dc = nullptr;
  m_old_bitmap = nullptr;
  if (m_handle != nullptr) DeleteObject(m_handle);
  m_handle = nullptr;
  m_bits = nullptr;
  m_width = m_height = 0;
}

TCanvas* TBitmap::Canvas() {
  if (!m_canvas) m_canvas = std::make_unique<TBitmapCanvas>(this, &m_dc, &m_old_bitmap);
  return m_canvas.get();
}

void TBitmap::SetSize(int Width, int Height) {
  release();
  if (Width <= 0 || Height <= 0) return;
  if (static_cast<std::int64_t>(Width) * Height > kMaxPixels)
    throw EInvalidGraphic(u"Bitmap image is too large");
  BITMAPINFO bmi{};
  bmi.bmiHeader = top_down_32(Width, Height);
  void* bits = nullptr;
  m_handle = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (m_handle == nullptr || bits == nullptr) {
    if (m_handle != nullptr) DeleteObject(m_handle);
    m_handle = nullptr;
    throw EOutOfMemory(u"Out of system resources");
  }
  m_bits = static_cast<std::uint32_t*>(bits);
  std::fill_n(m_bits, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height), 0x00FFFFFFu);
  m_width = Width;
  m_height = Height;
}

void TBitmap::Assign(const TPersistent* Source) {
  const auto* b = dynamic_cast<const TBitmap*>(Source);
  if (b == nullptr) return TGraphic::Assign(Source);
  if (b == this) return;
  SetSize(b->m_width, b->m_height);
  if (m_bits != nullptr) {
    std::memcpy(m_bits, b->m_bits,
                static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
  }
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
  if (ACanvas == nullptr || Empty()) return;
  HDC dc = ACanvas->Handle();
  BITMAPINFO bmi{};
  bmi.bmiHeader = top_down_32(m_width, m_height);
  // Colour bitmaps are stretched by dropping or repeating pixels, never by combining them.
  const int old_mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 0, 0, m_width, m_height, m_bits, &bmi,
                DIB_RGB_COLORS, SRCCOPY);
  if (old_mode != 0) SetStretchBltMode(dc, old_mode);
}

void TBitmap::LoadFromStream(TStream& Stream) {
  const std::int64_t start = Stream.Position();
  const std::int64_t available = Stream.Size() - start;
  const auto file = read_value<BITMAPFILEHEADER>(Stream);
  if (file.bfType != 0x4D42) throw EInvalidGraphic(u"Bitmap image is not valid");
  const auto header_size = read_value<DWORD>(Stream);

  BITMAPINFOHEADER h{};
  std::vector<RGBQUAD> colors;
  DWORD masks[3] = {0, 0, 0};
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER core{};
    core.bcSize = header_size;
    Stream.ReadBuffer(reinterpret_cast<BYTE*>(&core) + 4, sizeof(core) - 4);
    h.biWidth = core.bcWidth;
    h.biHeight = core.bcHeight;
    h.biPlanes = core.bcPlanes;
    h.biBitCount = core.bcBitCount;
    h.biCompression = BI_RGB;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) {
      throw EInvalidGraphic(u"Bitmap image is not valid");
    }
    if (h.biBitCount <= 8) {
      for (int i = 0; i < (1 << h.biBitCount); ++i) {
        const auto t = read_value<RGBTRIPLE>(Stream);
        colors.push_back(RGBQUAD{t.rgbtBlue, t.rgbtGreen, t.rgbtRed, 0});
      }
    }
  } else if (header_size >= sizeof(BITMAPINFOHEADER) && header_size <= 124) {
    h.biSize = header_size;
    Stream.ReadBuffer(reinterpret_cast<BYTE*>(&h) + 4, sizeof(h) - 4);
    // Later header versions keep the masks in the header itself.
    std::vector<BYTE> rest(header_size - sizeof(BITMAPINFOHEADER));
    if (!rest.empty()) Stream.ReadBuffer(rest.data(), static_cast<std::int64_t>(rest.size()));
    if (h.biCompression == BI_BITFIELDS) {
      if (rest.size() >= sizeof(masks)) {
        std::memcpy(masks, rest.data(), sizeof(masks));
      } else {
        Stream.ReadBuffer(masks, sizeof(masks));
      }
    }
    const int depth = h.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
      throw EInvalidGraphic(u"Bitmap image is not valid");
    }
    if (h.biBitCount <= 8) {
      const DWORD count = h.biClrUsed == 0 ? (1u << h.biBitCount) : h.biClrUsed;
      if (count > (1u << h.biBitCount)) throw EInvalidGraphic(u"Bitmap image is not valid");
      colors.resize(count);
      Stream.ReadBuffer(colors.data(), static_cast<std::int64_t>(count * sizeof(RGBQUAD)));
    }
  } else {
    throw EInvalidGraphic(u"Bitmap image is not valid");
  }

  const std::int64_t width = h.biWidth;
  const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
  const int bpp = h.biBitCount;
  const bool bpp_ok = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
  const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  const bool compression_ok = h.biCompression == BI_RGB ||
                              (h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) ||
                              (h.biCompression == BI_RLE8 && bpp == 8 && h.biHeight > 0) ||
                              (h.biCompression == BI_RLE4 && bpp == 4 && h.biHeight > 0);
  if (width <= 0 || height <= 0 || h.biPlanes != 1 || !bpp_ok || !compression_ok ||
      width * height > kMaxPixels) {
    throw EInvalidGraphic(u"Bitmap image is not valid");
  }
  const std::int64_t stride = ((width * bpp + 31) / 32) * 4;
  const std::int64_t bits_size = rle ? static_cast<std::int64_t>(h.biSizeImage) : stride * height;
  const std::int64_t header_end = Stream.Position() - start;
  const std::int64_t bits_at = file.bfOffBits >= header_end ? file.bfOffBits : header_end;
  if (bits_size <= 0 || bits_at + bits_size > available) throw EInvalidGraphic(u"Bitmap image is not valid");
  Stream.SetPosition(start + bits_at);
  std::vector<BYTE> bits(static_cast<std::size_t>(bits_size));
  Stream.ReadBuffer(bits.data(), bits_size);

  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(masks) + colors.size() * sizeof(RGBQUAD));
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biClrUsed = static_cast<DWORD>(colors.size());
  std::memcpy(info.data(), &h, sizeof(h));
  std::size_t at = sizeof(h);
  if (h.biCompression == BI_BITFIELDS) {
    std::memcpy(info.data() + at, masks, sizeof(masks));
    at += sizeof(masks);
  }
  if (!colors.empty()) std::memcpy(info.data() + at, colors.data(), colors.size() * sizeof(RGBQUAD));

  TBitmap loaded;
  loaded.SetSize(static_cast<int>(width), static_cast<int>(height));
  if (rle) {
    decode_rle(bits, h.biCompression == BI_RLE4, colors, loaded.m_bits, static_cast<int>(width),
               static_cast<int>(height));
    Assign(&loaded);
    return;
  }
  HDC dc = loaded.Canvas()->Handle();
  const int lines = StretchDIBits(dc, 0, 0, static_cast<int>(width), static_cast<int>(height), 0, 0,
                                  static_cast<int>(width), static_cast<int>(height), bits.data(),
                                  reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  if (lines == 0) throw EInvalidGraphic(u"Bitmap image is not valid");
  Assign(&loaded);
}

void TBitmap::SaveToStream(TStream& Stream) const {
  BITMAPINFOHEADER h = top_down_32(m_width, m_height);
  h.biSizeImage = static_cast<DWORD>(m_width) * static_cast<DWORD>(m_height) * 4;
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(h) + h.biSizeImage), 0,
                        0, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(h))};
  Stream.WriteBuffer(&file, sizeof(file));
  Stream.WriteBuffer(&h, sizeof(h));
  if (m_bits != nullptr) Stream.WriteBuffer(m_bits, h.biSizeImage);
}

// ---------------------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

TBitmap* TPicture::Bitmap() {
  auto* b = dynamic_cast<TBitmap*>(m_graphic.get());
  if (b == nullptr) {
    m_graphic = std::make_unique<TBitmap>();
    b = static_cast<TBitmap*>(m_graphic.get());
  }
  return b;
}

void TPicture::Assign(const TPersistent* Source) {
  if (Source == nullptr) {
    m_graphic.reset();
  } else if (const auto* p = dynamic_cast<const TPicture*>(Source)) {
    if (p == this) return;
    if (p->m_graphic == nullptr) {
      m_graphic.reset();
    } else {
      Bitmap()->Assign(p->m_graphic.get());
    }
  } else if (const auto* g = dynamic_cast<const TBitmap*>(Source)) {
    Bitmap()->Assign(g);
  } else {
    return TPersistent::Assign(Source);
  }
  m_on_change(this);
}

void TPicture::LoadFromFile(const String& FileName) {
  auto b = std::make_unique<TBitmap>();
  b->LoadFromFile(FileName);
  m_graphic = std::move(b);
  m_on_change(this);
}
