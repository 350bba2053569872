// TGraphic, TBitmap and TPicture: BMP loading into a 32-bit DIB section, drawing and the bitmap canvas.
#include "platform/vcl/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/vcl/sysutils.h"

// Loads, holds, draws and saves bitmaps as top-down 32-bit pixels. LoadFromStream reads and checks
// the headers, then either expands RLE data itself or lets GDI convert the bits into a temporary
// bitmap, which is copied over at the end. The pixel memory belongs to the DIB section, and a
// memory DC made on demand lets a canvas draw into it, so release must undo these in order.
// TPicture wraps one graphic and reports changes through its event.
VCL_DEFINE_CLASS(TGraphic, TPersistent)
VCL_DEFINE_CLASS(TBitmap, TGraphic)
VCL_DEFINE_CLASS(TPicture, TPersistent)

void TGraphic::LoadFromFile(const String& FileName) {
  // Other readers may share the file while it is open, but writers are kept out. The stream is
  // closed when this function ends, also by an exception.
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
  TBitmapCanvas(TBitmap* bitmap, gdi::MemoryDC* memory) : m_bitmap(bitmap), m_memory(memory) {}

 protected:
  // The DC is kept in the bitmap's m_memory, so a later call reuses it until release resets it. An
  // empty bitmap has no handle to select but still gets a DC.
  void CreateHandle() override {
    if (m_memory->dc() == nullptr) {
      HBITMAP handle = m_bitmap->Handle();
      *m_memory = handle != nullptr ? gdi::MemoryDC(nullptr, handle) : gdi::MemoryDC(nullptr);
      if (!m_memory->ok()) {
        m_memory->reset();
        throw EOutOfMemory(u"Out of system resources");
      }
    }
    SetHandle(m_memory->dc());
  }

 private:
  // Both pointers are borrowed from the bitmap that owns this canvas.
  TBitmap* m_bitmap;
  gdi::MemoryDC* m_memory;
};

BITMAPINFOHEADER top_down_32(int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  // A negative height tells GDI that the first row in memory is the top one.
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
  // Packs a table entry as 0x00RRGGBB, which is blue, green, red, 0 in memory. An index past the
  // table gives black, so a short table cannot cause a read outside it.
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
    // y counts up from the bottom while the output starts at the top: in an image 10 high, y 0
    // lands in row 9. Pixels past the right edge are dropped, but x still advances.
    if (x < width && y < height)
      out[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(x)] = colour(index);
    ++x;
  };
  std::size_t at = 0;
  // Codes come in pairs of bytes, so a single byte left at the end is ignored.
  while (at + 1 < data.size() && y < height) {
    const int count = data[at];
    const int value = data[at + 1];
    at += 2;
    if (count > 0) {
      // An encoded run repeats one value. In RLE4 its two halves alternate, high half first: count
      // 5 with value 0x12 plots 1, 2, 1, 2, 1.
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
      // A delta moves right and up from the current position; it does not return to the start of
      // the line.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // absolute run of `value` pixels, padded to a whole word
      const std::size_t bytes =
          rle4 ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
      // An absolute run cut short by the end of the data is not drawn at all; what was decoded
      // before it stays.
      if (at + bytes > data.size()) return;
      for (int i = 0; i < value; ++i) {
        const BYTE b = data[at + (rle4 ? static_cast<std::size_t>(i / 2) : static_cast<std::size_t>(i))];
        plot(rle4 ? ((i % 2 == 0) ? b >> 4 : b & 0x0F) : b);
      }
      // Skips the padding too. Five RLE4 pixels take 3 bytes and advance by 4; five RLE8 pixels
      // take 5 and advance by 6.
      at += (bytes + 1) / 2 * 2;
    }
  }
}

[[noreturn]] void throw_invalid() { throw EInvalidGraphic(u"Bitmap image is not valid"); }

// A BMP image's header as a BITMAPINFOHEADER, with its masks and colour table.
struct BmpHeader {
  BITMAPINFOHEADER info{};
  std::vector<RGBQUAD> colors;
  DWORD masks[3] = {0, 0, 0};
};

BmpHeader read_core_header(TStream& s) {
  BITMAPCOREHEADER core{};
  core.bcSize = sizeof(BITMAPCOREHEADER);
  // The size field was already consumed by read_bmp_header, so reading resumes 4 bytes into the
  // structure.
  s.ReadBuffer(reinterpret_cast<BYTE*>(&core) + 4, sizeof(core) - 4);
  BmpHeader h;
  h.info.biWidth = core.bcWidth;
  h.info.biHeight = core.bcHeight;
  h.info.biPlanes = core.bcPlanes;
  h.info.biBitCount = core.bcBitCount;
  h.info.biCompression = BI_RGB;
  const int depth = core.bcBitCount;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24) throw_invalid();
  if (depth <= 8) {
    // A core header has no colour count, so the table is always full length: 16 entries at 4 bits.
    // Its three-byte entries are widened to RGBQUAD.
    for (int i = 0; i < (1 << depth); ++i) {
      const auto t = read_value<RGBTRIPLE>(s);
      h.colors.push_back(RGBQUAD{t.rgbtBlue, t.rgbtGreen, t.rgbtRed, 0});
    }
  }
  return h;
}

// Needs header_size to be at least 40, which read_bmp_header ensures; a smaller one would wrap
// around in the subtraction below.
BmpHeader read_info_header(TStream& s, DWORD header_size) {
  BmpHeader h;
  h.info.biSize = header_size;
  s.ReadBuffer(reinterpret_cast<BYTE*>(&h.info) + 4, sizeof(h.info) - 4);
  // Later header versions keep the masks in the header itself.
  std::vector<BYTE> rest(header_size - sizeof(BITMAPINFOHEADER));
  if (!rest.empty()) s.ReadBuffer(rest.data(), static_cast<std::int64_t>(rest.size()));
  if (h.info.biCompression == BI_BITFIELDS) {
    // A 108-byte header leaves 68 bytes in rest, and the masks are the first 12. With a plain
    // 40-byte header rest is empty and the masks follow in the stream, ahead of any colour table.
    if (rest.size() >= sizeof(h.masks)) {
      std::memcpy(h.masks, rest.data(), sizeof(h.masks));
    } else {
      s.ReadBuffer(h.masks, sizeof(h.masks));
    }
  }
  const int depth = h.info.biBitCount;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) throw_invalid();
  if (depth <= 8) {
    // Zero means a full table, so 4 bits give 16 entries. A larger count is refused before the
    // resize, which keeps a bad header from asking for a huge table.
    const DWORD count = h.info.biClrUsed == 0 ? (1u << depth) : h.info.biClrUsed;
    if (count > (1u << depth)) throw_invalid();
    h.colors.resize(count);
    s.ReadBuffer(h.colors.data(), static_cast<std::int64_t>(count * sizeof(RGBQUAD)));
  }
  return h;
}

// The header that follows the file header: a 12-byte core header or an info header of any version.
BmpHeader read_bmp_header(TStream& s) {
  const auto header_size = read_value<DWORD>(s);
  if (header_size == sizeof(BITMAPCOREHEADER)) return read_core_header(s);
  // The upper bound also limits the extra header bytes read to 84.
  if (header_size >= sizeof(BITMAPINFOHEADER) && header_size <= 124) return read_info_header(s, header_size);
  throw_invalid();
}

// What the header says about the bits, checked before anything is allocated or read.
struct BmpLayout {
  int width = 0;
  int height = 0;
  bool rle = false;
  std::int64_t bits_size = 0;
};

BmpLayout check_layout(const BITMAPINFOHEADER& h) {
  const std::int64_t width = h.biWidth;
  // Widened before the sign is changed, because the smallest 32-bit height has no positive
  // counterpart in 32 bits. The pixel count below is computed in 64 bits for the same reason.
  const std::int64_t height = h.biHeight < 0 ? -static_cast<std::int64_t>(h.biHeight) : h.biHeight;
  const int bpp = h.biBitCount;
  // 16 and 32 bit images may carry masks, and each RLE format must match its own depth. RLE data
  // is bottom-up, so a negative height is refused with it.
  const bool compression_ok = h.biCompression == BI_RGB ||
                              (h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32)) ||
                              (h.biCompression == BI_RLE8 && bpp == 8 && h.biHeight > 0) ||
                              (h.biCompression == BI_RLE4 && bpp == 4 && h.biHeight > 0);
  if (width <= 0 || height <= 0 || h.biPlanes != 1 || !compression_ok || width * height > kMaxPixels) {
    throw_invalid();
  }
  BmpLayout layout;
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
  // Rows are padded to 4 bytes. A row of 3 pixels at 24 bits is 72 bits, so (72 + 31) / 32 gives 3
  // words, or 12 bytes.
  const std::int64_t stride = ((width * bpp + 31) / 32) * 4;
  // The length of RLE data can't be worked out from the dimensions, so the header has to state it;
  // zero is refused.
  layout.bits_size = layout.rle ? static_cast<std::int64_t>(h.biSizeImage) : stride * height;
  if (layout.bits_size <= 0) throw_invalid();
  return layout;
}

// Draws uncompressed bits 1:1 into the DC through a packed header of the platform's own layout.
void draw_packed(HDC dc, const BmpHeader& header, const std::vector<BYTE>& bits, const BmpLayout& layout) {
  BITMAPINFOHEADER h = header.info;
  // The header is cut back to the plain 40-byte form, so GDI expects the masks and colours
  // directly behind it. biClrUsed must match the table actually copied; for depths above 8 that is
  // 0, whatever the file said.
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biClrUsed = static_cast<DWORD>(header.colors.size());
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + sizeof(header.masks) +
                         header.colors.size() * sizeof(RGBQUAD));
  std::memcpy(info.data(), &h, sizeof(h));
  std::size_t at = sizeof(h);
  if (h.biCompression == BI_BITFIELDS) {
    std::memcpy(info.data() + at, header.masks, sizeof(header.masks));
    at += sizeof(header.masks);
  }
  if (!header.colors.empty()) {
    std::memcpy(info.data() + at, header.colors.data(), header.colors.size() * sizeof(RGBQUAD));
  }
  const int lines =
      StretchDIBits(dc, 0, 0, layout.width, layout.height, 0, 0, layout.width, layout.height, bits.data(),
                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
  if (lines == 0) throw_invalid();
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() { release(); }

void TBitmap::release() {
  // The canvas lets go of the DC before the DC goes away. The canvas object itself is kept, so a
  // pointer got from Canvas() outlives a resize, though a DC handle taken from it does not.
  if (m_canvas) m_canvas->SetHandle(nullptr);
  m_memory.reset();  // gives the bitmap back before it is deleted
  m_handle.reset();
  m_bits = nullptr;
  m_width = m_height = 0;
}

TCanvas* TBitmap::Canvas() {
  if (!m_canvas) m_canvas = std::make_unique<TBitmapCanvas>(this, &m_memory);
  return m_canvas.get();
}

void TBitmap::SetSize(int Width, int Height) {
  // The old pixels go first, so they are lost even when the new size is refused or the allocation
  // fails. The bitmap is empty then.
  release();
  if (Width <= 0 || Height <= 0) return;
  if (static_cast<std::int64_t>(Width) * Height > kMaxPixels)
    throw EInvalidGraphic(u"Bitmap image is too large");
  BITMAPINFO bmi{};
  bmi.bmiHeader = top_down_32(Width, Height);
  void* bits = nullptr;
  m_handle.reset(CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!m_handle || bits == nullptr) {
    m_handle.reset();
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
  // SetSize would throw away the very pixels about to be copied.
  if (b == this) return;
  SetSize(b->m_width, b->m_height);
  // An empty source has made this bitmap empty too, and there is nothing to copy. Otherwise rows
  // are Width * 4 bytes without padding, so one block copy takes the whole image.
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
  // The pixels are passed straight from memory, so drawing does not need this bitmap's own DC.
  StretchDIBits(dc, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), 0, 0, m_width, m_height, m_bits, &bmi,
                DIB_RGB_COLORS, SRCCOPY);
  // Zero means that setting the mode failed, so there is no earlier mode to put back.
  if (old_mode != 0) SetStretchBltMode(dc, old_mode);
}

void TBitmap::LoadFromStream(TStream& Stream) {
  // Offsets count from where the image starts, so a bitmap can sit in the middle of a longer
  // stream.
  const std::int64_t start = Stream.Position();
  const std::int64_t available = Stream.Size() - start;
  const auto file = read_value<BITMAPFILEHEADER>(Stream);
  // The letters "BM" read as a little-endian word.
  if (file.bfType != 0x4D42) throw_invalid();
  const BmpHeader header = read_bmp_header(Stream);
  const BmpLayout layout = check_layout(header.info);
  const std::int64_t header_end = Stream.Position() - start;
  // An offset that would point into the headers, 0 included, is replaced by the position right
  // after them.
  const std::int64_t bits_at = file.bfOffBits >= header_end ? file.bfOffBits : header_end;
  if (bits_at + layout.bits_size > available) throw_invalid();
  Stream.SetPosition(start + bits_at);
  std::vector<BYTE> bits(static_cast<std::size_t>(layout.bits_size));
  Stream.ReadBuffer(bits.data(), layout.bits_size);

  // Decoding into a temporary means that an exception up to this point leaves the current image
  // untouched.
  TBitmap loaded;
  loaded.SetSize(layout.width, layout.height);
  if (layout.rle) {
    decode_rle(bits, header.info.biCompression == BI_RLE4, header.colors, loaded.m_bits, layout.width,
               layout.height);
  } else {
    draw_packed(loaded.Canvas()->Handle(), header, bits, layout);
  }
  Assign(&loaded);
}

void TBitmap::SaveToStream(TStream& Stream) const {
  BITMAPINFOHEADER h = top_down_32(m_width, m_height);
  h.biSizeImage = static_cast<DWORD>(m_width) * static_cast<DWORD>(m_height) * 4;
  // The pixels start right after both headers, at 14 + 40 = 54. A 2 x 2 bitmap has 16 bytes of
  // them, for a file of 70. The negative height from top_down_32 lets the rows be written in
  // memory order.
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
  // A graphic of another class is replaced as well, so the result is never null. Creating the
  // bitmap here does not run OnChange.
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
    // Assigning a picture to itself changes nothing and leaves OnChange alone.
    if (p == this) return;
    if (p->m_graphic == nullptr) {
      m_graphic.reset();
    } else {
      // The pixels are copied into this picture's own bitmap, so the two pictures share nothing
      // afterwards.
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
  // Loaded on the side first: a failure throws before the old graphic is replaced or OnChange
  // runs.
  auto b = std::make_unique<TBitmap>();
  b->LoadFromFile(FileName);
  m_graphic = std::move(b);
  m_on_change(this);
}
