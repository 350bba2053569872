// The image printer's expansion of BI_RLE8 and BI_RLE4 streams into plain bottom-up rows.
#include <cstring>

#include "printing/PrnDib.h"

namespace {

// What the decoders need of the image, with the stream length taken from the header's biSizeImage.
struct RleTarget {
  BYTE* bits;
  std::int64_t stride;
  std::int64_t width;
  std::int64_t height;
  const BYTE* stream;
  std::int64_t length;
  std::int64_t size;  // the expanded block's bytes: its rows, and any bytes after them
};

// Reads the stream strictly within its length, and keeps the write position inside the image. The
// position may rest one row past the last (an end of line after the last row is common before the
// end-of-bitmap code), but no pixel is ever written there.
//
// The position only moves forward, so a cursor made with a gap fill keeps every byte before it set: the
// bytes a delta or an end of line passes over are given the fill as the position leaves them, and
// finish() gives it to the rest of the block. Bytes at and after the position are the decoder's to
// write as it likes until then, so a store may run on past the pixels it sets. Without a gap fill the
// caller has filled the block beforehand.
class RleCursor {
 public:
  explicit RleCursor(const RleTarget& target) : m_t(target) {}
  RleCursor(const RleTarget& target, BYTE gap_fill) : m_t(target), m_fills_gaps(true), m_fill(gap_fill) {}

  bool read(BYTE& value) {
    if (m_pos >= m_t.length) return false;
    value = m_t.stream[m_pos++];
    return true;
  }
  bool skip(std::int64_t count) {
    if (count > m_t.length - m_pos) return false;
    m_pos += count;
    return true;
  }
  const BYTE* peek(std::int64_t count) const {
    return count <= m_t.length - m_pos ? m_t.stream + m_pos : nullptr;
  }

  bool can_write(std::int64_t pixels) const { return m_y < m_t.height && m_x + pixels <= m_t.width; }
  bool end_of_line() {
    if (m_y >= m_t.height) return false;
    fill_row_rest();
    ++m_y;
    m_x = 0;
    return true;
  }
  bool delta(std::int64_t dx, std::int64_t dy) {
    if (m_x + dx > m_t.width || m_y + dy > m_t.height) return false;
    if (dy == 0) {
      if (m_y < m_t.height) fill(row() + m_x, dx);
    } else {
      fill_row_rest();
      fill(m_t.bits + (m_y + 1) * m_t.stride, (dy - 1) * m_t.stride);
      if (m_y + dy < m_t.height) fill(m_t.bits + (m_y + dy) * m_t.stride, m_x + dx);
    }
    m_x += dx;
    m_y += dy;
    return true;
  }
  /// The decode is over, at the end-of-bitmap code or at a fault: the bytes from the position to the
  /// end of the block get the gap fill.
  void finish() {
    fill_row_rest();
    const std::int64_t next_row = (m_y < m_t.height ? m_y + 1 : m_t.height) * m_t.stride;
    fill(m_t.bits + next_row, m_t.size - next_row);
  }
  void advance(std::int64_t pixels) { m_x += pixels; }
  std::int64_t x() const { return m_x; }
  BYTE* row() const { return m_t.bits + m_y * m_t.stride; }

  /// Whether `bytes` from the position on lie inside the current row's stored bytes.
  bool row_has_room(std::int64_t bytes) const { return m_y < m_t.height && m_x + bytes <= m_t.stride; }

 private:
  void fill(BYTE* at, std::int64_t bytes) {
    if (m_fills_gaps && bytes > 0) std::memset(at, m_fill, static_cast<std::size_t>(bytes));
  }
  void fill_row_rest() {
    if (m_y < m_t.height) fill(row() + m_x, m_t.stride - m_x);
  }

  const RleTarget& m_t;
  const bool m_fills_gaps = false;
  const BYTE m_fill = 0;
  std::int64_t m_pos = 0;
  std::int64_t m_x = 0;
  std::int64_t m_y = 0;
};

void put_nibble(BYTE* row, std::int64_t x, BYTE value) {
  BYTE& b = row[x / 2];
  b = (x % 2 == 0) ? static_cast<BYTE>((b & 0x0F) | (value << 4))
                   : static_cast<BYTE>((b & 0xF0) | (value & 0x0F));
}

BYTE nibble_of(BYTE byte, std::int64_t k) { return k % 2 == 0 ? static_cast<BYTE>(byte >> 4) : byte & 0x0F; }

// First colour table entry that is pure white, else 0: pixels the stream never sets print white.
BYTE white_index(const TPrnDibImage& image, std::int32_t search_limit) {
  const auto* table =
      reinterpret_cast<const BYTE*>(image.Header) + sizeof(BITMAPINFOHEADER) + 4 * image.MaskCount;
  const std::int32_t count = image.ColorCount < search_limit ? image.ColorCount : search_limit;
  for (std::int32_t i = 0; i < count; ++i) {
    const BYTE* e = table + 4 * i;
    if (e[0] == 255 && e[1] == 255 && e[2] == 255) return static_cast<BYTE>(i);
  }
  return 0;
}

bool make_target(const TPrnDibImage* image, const BYTE* stream, int bits_per_pixel, RleTarget& target) {
  if (image == nullptr || image->Header == nullptr || image->Bits == nullptr || stream == nullptr)
    return false;
  const BITMAPINFOHEADER& h = *image->Header;
  if (h.biBitCount != bits_per_pixel || h.biWidth < 1 || h.biHeight < 1) return false;
  target = RleTarget{image->Bits, image->RowStride, h.biWidth,       h.biHeight,
                     stream,      h.biSizeImage,    image->ImageSize};
  // The expanded block must hold every row the stream can address.
  return target.stride * target.height <= image->ImageSize &&
         target.stride * 8 >= target.width * bits_per_pixel;
}

// Walks the stream's codes; the two formats differ only in how they write pixels.
template <typename WriteRun, typename WriteLiteral>
bool decode(RleCursor& c, std::int64_t bits_per_pixel, WriteRun write_run, WriteLiteral write_literal) {
  for (;;) {
    BYTE first = 0;
    BYTE second = 0;
    if (!c.read(first) || !c.read(second)) return false;  // ended without the end-of-bitmap code
    if (first != 0) {
      if (!c.can_write(first)) return false;
      write_run(c, first, second);
      c.advance(first);
      continue;
    }
    switch (second) {
      case 0:
        if (!c.end_of_line()) return false;
        break;
      case 1:
        return true;
      case 2: {
        BYTE dx = 0;
        BYTE dy = 0;
        if (!c.read(dx) || !c.read(dy) || !c.delta(dx, dy)) return false;
        break;
      }
      default: {
        const std::int64_t n = second;
        const std::int64_t bytes = (n * bits_per_pixel + 7) / 8;
        const BYTE* literal = c.peek(bytes);
        if (literal == nullptr || !c.can_write(n)) return false;
        write_literal(c, n, literal);
        c.advance(n);
        // Literal runs are padded to a whole number of 16-bit words.
        if (!c.skip(bytes + (bytes % 2))) return false;
        break;
      }
    }
  }
}

}  // namespace

BOOL PrnDibDecodeRle(const void* Header, const BYTE* Stream, TPrnDibImage* Image) {
  if (Header == nullptr) return 0;
  BITMAPINFOHEADER info;
  std::memcpy(&info, Header, sizeof info);
  if (info.biSize != sizeof(BITMAPINFOHEADER)) return 0;
  if (info.biCompression == BI_RLE8) return PrnDibDecodeRle8(Stream, Image);
  if (info.biCompression == BI_RLE4) return PrnDibDecodeRle4(Stream, Image);
  return 0;
}

BOOL PrnDibDecodeRle8(const BYTE* Stream, TPrnDibImage* Image) {
  RleTarget t{};
  if (!make_target(Image, Stream, 8, t)) return 0;
  const BYTE white = white_index(*Image, 256);
  Image->Header->biCompression = BI_RGB;

  // Most runs are short and their lengths vary, which makes an exact fill a chain of mispredicted
  // branches; a run that fits one fixed-size store inside its row gets that store, and the bytes it
  // sets past the run are set again by the codes that follow or made white as the position leaves
  // them. Pixels the stream never sets are made white the same way, so the block is written once.
  constexpr std::int64_t kWide = 32;
  RleCursor cursor(t, white);
  const bool ok = decode(
      cursor, 8,
      [](RleCursor& c, BYTE n, BYTE color) {
        if (n > kWide || !c.row_has_room(kWide)) {
          std::memset(c.row() + c.x(), color, n);
          return;
        }
        // Built in a register: a filled array on the stack would be stored and loaded back.
        const std::uint64_t eight = 0x0101010101010101u * color;
        BYTE* at = c.row() + c.x();
        for (std::int64_t k = 0; k < kWide; k += 8) std::memcpy(at + k, &eight, 8);
      },
      [](RleCursor& c, std::int64_t n, const BYTE* literal) {
        std::memcpy(c.row() + c.x(), literal, static_cast<std::size_t>(n));
      });
  cursor.finish();
  return ok ? -1 : 0;
}

BOOL PrnDibDecodeRle4(const BYTE* Stream, TPrnDibImage* Image) {
  RleTarget t{};
  if (!make_target(Image, Stream, 4, t)) return 0;
  const BYTE white = white_index(*Image, 16) & 0x0F;
  std::memset(Image->Bits, static_cast<BYTE>(white << 4 | white), static_cast<std::size_t>(Image->ImageSize));
  Image->Header->biCompression = BI_RGB;

  // Pixel k of a run takes the high nibble for even k and the low one for odd k; writing nibble by
  // nibble gives the same bytes as whole-byte copies where x is even, and keeps the neighbour nibble.
  RleCursor cursor(t);
  const bool ok = decode(
      cursor, 4,
      [](RleCursor& c, BYTE n, BYTE color) {
        for (std::int64_t k = 0; k < n; ++k) put_nibble(c.row(), c.x() + k, nibble_of(color, k));
      },
      [](RleCursor& c, std::int64_t n, const BYTE* literal) {
        for (std::int64_t k = 0; k < n; ++k) put_nibble(c.row(), c.x() + k, nibble_of(literal[k / 2], k));
      });
  return ok ? -1 : 0;
}
