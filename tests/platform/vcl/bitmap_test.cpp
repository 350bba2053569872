// TBitmap: BMP files of the platform's formats load to the same pixels; malformed files are refused
// before anything large is allocated; TImage draws its picture at its size or stretched.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/sysutils.h"
#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::Surface;
using vcl_test::VclTest;

// The 4 x 2 image every format below encodes, top row first.
constexpr COLORREF kImage[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 0)},
                                   {RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), RGB(0, 0, 255)}};
// The order fixes the index written for each colour, in the pixel data as well as in the file's
// colour table: the top row of kImage becomes 1, 2, 3, 0.
constexpr COLORREF kPalette[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

int palette_index(COLORREF c) {
  for (int i = 0; i < 4; ++i) {
    if (kPalette[i] == c) return i;
  }
  // Callers do not check for -1, so a colour added to kImage must also be added to kPalette.
  return -1;
}

// Appends the bytes of v as they lie in memory, which is the little-endian order BMP needs on a
// little-endian machine. The type named at each call sets the width of the field, and writing
// field by field avoids the padding a struct could bring in.
template <typename T>
void put(std::vector<BYTE>& out, T v) {
  const auto* p = reinterpret_cast<const BYTE*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

// A BMP file of kImage: bits per pixel 4, 8 or 24; bottom-up unless top_down; 4 bits may be RLE.
std::vector<BYTE> bmp(int bpp, bool top_down, bool rle = false) {
  // The pixel data is built first because its size goes into the headers.
  std::vector<BYTE> bits;
  for (int row = 0; row < 2; ++row) {
    // Bottom-up files store the last row first, so row 0 takes y = 1.
    const int y = top_down ? row : 1 - row;
    std::vector<BYTE> line;
    // The bottom row, indices 0, 1, 1, 3, becomes 0, 4, 0x01, 0x13, 0, 0. Four nibbles fill two
    // bytes, an even number, so the literal run needs no padding.
    if (rle) {
      // Literal run of four nibbles, then end of line (end of bitmap after the last).
      line = {0,
              4,
              static_cast<BYTE>(palette_index(kImage[y][0]) << 4 | palette_index(kImage[y][1])),
              static_cast<BYTE>(palette_index(kImage[y][2]) << 4 | palette_index(kImage[y][3])),
              0,
              static_cast<BYTE>(row == 1 ? 1 : 0)};
    } else if (bpp == 24) {
      // BMP stores blue first, then green and red.
      for (COLORREF c : kImage[y]) line.insert(line.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    } else if (bpp == 8) {
      for (COLORREF c : kImage[y]) line.push_back(static_cast<BYTE>(palette_index(c)));
    } else {
      // Two pixels to a byte, the left one in the high nibble.
      line = {static_cast<BYTE>(palette_index(kImage[y][0]) << 4 | palette_index(kImage[y][1])),
              static_cast<BYTE>(palette_index(kImage[y][2]) << 4 | palette_index(kImage[y][3]))};
    }
    // Rows are filled up to a multiple of 4 bytes: the 2 bytes of a 4-bit row become 4, the 12 of
    // a 24-bit row stay. RLE data has no such rows.
    if (!rle) line.resize((line.size() + 3) / 4 * 4);
    bits.insert(bits.end(), line.begin(), line.end());
  }
  const DWORD colours = bpp <= 8 ? 4 : 0;
  // 14 bytes of file header, 40 of info header and 4 per colour: 70 with the palette, 54 without.
  const DWORD offset = 14 + 40 + colours * 4;
  std::vector<BYTE> out;
  put<WORD>(out, 0x4D42);
  put<DWORD>(out, offset + static_cast<DWORD>(bits.size()));
  put<DWORD>(out, 0);
  put<DWORD>(out, offset);
  put<DWORD>(out, 40);
  put<LONG>(out, 4);
  // A negative height marks the rows as stored top to bottom.
  put<LONG>(out, top_down ? -2 : 2);
  put<WORD>(out, 1);
  put<WORD>(out, static_cast<WORD>(bpp));
  put<DWORD>(out, rle ? BI_RLE4 : BI_RGB);
  // Uncompressed files may leave the image size at 0; compressed ones have to state it.
  put<DWORD>(out, rle ? static_cast<DWORD>(bits.size()) : 0);
  put<LONG>(out, 0);
  put<LONG>(out, 0);
  // Fewer colours than 4 or 8 bits allow, so the count has to be given; 0 would mean a full table.
  put<DWORD>(out, colours);
  put<DWORD>(out, 0);
  for (DWORD i = 0; i < colours; ++i) {
    put<RGBQUAD>(out, RGBQUAD{GetBValue(kPalette[i]), GetGValue(kPalette[i]), GetRValue(kPalette[i]), 0});
  }
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

COLORREF pixel(const TBitmap& b, int x, int y) {
  // Pixels() holds the top row first, with red in bits 16 to 23, while a COLORREF has red in the
  // lowest byte.
  const std::uint32_t p = b.Pixels()[y * b.Width() + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

struct FormatCase {
  const char* name;
  int bpp;
  bool top_down;
  bool rle;
};

TEST_F(VclTest, BitmapLoadsEveryFormatToTheSamePixels) {
  const FormatCase cases[] = {
      {"24-bit bottom-up", 24, false, false}, {"24-bit top-down", 24, true, false},
      {"8-bit palette", 8, false, false},     {"4-bit palette", 4, false, false},
      {"4-bit RLE", 4, false, true},
  };
  for (const FormatCase& c : cases) {
    const std::vector<BYTE> file = bmp(c.bpp, c.top_down, c.rle);
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
    // Writing leaves the position at the end, so the load would find nothing to read without this.
    stream.SetPosition(0);
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromStream(stream)) << c.name;
    // Asserted, not just expected, because the loop below indexes the pixels by the size of
    // kImage.
    ASSERT_EQ(b.Width(), 4) << c.name;
    ASSERT_EQ(b.Height(), 2) << c.name;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(b, x, y), kImage[y][x]) << c.name << " at " << x << "," << y;
    }
  }
}

TEST_F(VclTest, MalformedBitmapsAreRefused) {
  const char* const invalid[] = {"bad_magic",        "huge_dimensions", "offset_past_end",
                                 "too_many_colours", "bad_depth",       "truncated_bits"};
  for (const char* name : invalid) {
    TBitmap b;
    const std::string path = std::string(PRN_SOURCE_DIR "/tests/platform/vcl/malformed/") + name + ".bmp";
    // Widens the path one char at a time, which is right for ASCII paths only.
    EXPECT_THROW(b.LoadFromFile(std::u16string(path.begin(), path.end())), EInvalidGraphic) << name;
    // A refused file leaves no half-loaded picture behind.
    EXPECT_TRUE(b.Empty()) << name;
  }
  TBitmap b;
  const std::string path = PRN_SOURCE_DIR "/tests/platform/vcl/malformed/truncated_header.bmp";
  // Here the data ends inside the header, so the stream's read error comes through instead of
  // EInvalidGraphic.
  EXPECT_THROW(b.LoadFromFile(std::u16string(path.begin(), path.end())), EReadError);
  EXPECT_THROW(b.LoadFromFile(u"no-such-file.bmp"), EFOpenError);
}

TEST_F(VclTest, ImageDrawsAtItsSizeOrStretched) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* image = New<TImage>(form.get());
  image->SetParent(form.get());
  // Exactly 2 times the width and 3 times the height of the 4 x 2 picture, so each source pixel
  // stretches to a whole 2 x 3 block and can be compared exactly.
  image->SetBounds(0, 0, 8, 6);
  TBitmap* b = image->Picture()->Bitmap();
  b->SetSize(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) b->Canvas()->SetPixels(x, y, static_cast<TColor>(kImage[y][x]));
  }
  // A colour that kImage does not contain, so pixels the control left alone can be recognised.
  constexpr COLORREF kSentinel = RGB(1, 2, 3);
  for (bool stretch : {false, true}) {
    image->SetStretch(stretch);
    // A new surface for each round, so the plain drawing cannot stand in for pixels the stretched
    // one misses.
    Surface s(8, 6, 24, kSentinel);
    image->Perform(WM_PAINT, reinterpret_cast<WPARAM>(s.dc()), 0);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Stretched, (5, 4) shows kImage[1][2]. Plain, it lies outside the 4 x 2 picture and must
        // keep the sentinel.
        const COLORREF want = stretch ? kImage[y / 3][x / 2] : (x < 4 && y < 2 ? kImage[y][x] : kSentinel);
        ASSERT_EQ(s.at(x, y), want) << (stretch ? "stretched" : "plain") << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
