// Parsing packed DIB headers with checked sizes.
#include "platform/gdi/dib/dib_info.h"

#include <cstring>
#include <vector>

namespace gdi {

namespace {

// Limits well beyond any image the system handles, keeping every size inside 32-bit arithmetic.
constexpr std::int64_t kMaxDimension = 1 << 20;
// Bounds width and height together: a row of 1048576 pixels at 32 bits takes 4 MiB, so 512 such
// rows just fit and 513 are refused, although each dimension is allowed by itself.
constexpr std::int64_t kMaxImageBytes = std::int64_t{1} << 31;

}  // namespace

// The surface points at this description's format and at the caller's bits without owning either,
// so both must outlive it.
Surface DibDescription::surface(const void* bits) const {
  Surface s;
  s.width = width;
  s.height = height;
  s.format = &format;
  auto* base = static_cast<BYTE*>(const_cast<void*>(bits));
  if (top_down) {
    s.top_row = base;
    s.row_step = static_cast<std::ptrdiff_t>(stride);
  } else {
    // Bottom-up rows are walked backwards from the last one stored. With 3 rows of 8 bytes the top
    // row starts at byte 16 and the step is -8, so row(2) is the start of the block.
    s.top_row = base + static_cast<std::ptrdiff_t>(stride) * (height - 1);
    s.row_step = -static_cast<std::ptrdiff_t>(stride);
  }
  return s;
}

// Works in order: read the header into common variables, check the limits, derive the stride and
// total size, collect masks and colour table, then let PixelFormat::make judge the format. A
// refusal at any stage gives nullopt.
std::optional<DibDescription> describe_dib(const BITMAPINFO* bmi, UINT usage, const Palette* palette) {
  if (!bmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return std::nullopt;
  DWORD header_size = 0;
  // Both header families begin with their own size, so this one field decides which layout the
  // rest is read with.
  std::memcpy(&header_size, bmi, sizeof header_size);
  std::int64_t width = 0;
  std::int64_t height = 0;
  int bpp = 0;
  DWORD compression = BI_RGB;
  DWORD clr_used = 0;
  const BYTE* after_header = reinterpret_cast<const BYTE*>(bmi) + header_size;
  bool core = false;
  if (header_size == sizeof(BITMAPCOREHEADER)) {
    BITMAPCOREHEADER h;
    std::memcpy(&h, bmi, sizeof h);
    // Core headers have unsigned 16-bit sizes and no compression or colour count, so such a DIB is
    // bottom-up, uncompressed and has a full table.
    width = h.bcWidth;
    height = h.bcHeight;
    bpp = h.bcBitCount;
    core = true;
  } else if (header_size >= sizeof(BITMAPINFOHEADER)) {
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    width = h.biWidth;
    height = h.biHeight;
    bpp = h.biBitCount;
    compression = h.biCompression;
    clr_used = h.biClrUsed;
  } else {
    return std::nullopt;
  }
  // Masks exist only for 16- and 32-bit bit-field DIBs, as on the platform; any other bit count with
  // BI_BITFIELDS is refused before reading masks that the caller's block does not hold.
  if (compression == BI_BITFIELDS && bpp != 16 && bpp != 32) return std::nullopt;
  if (width <= 0 || height == 0 || width > kMaxDimension || height > kMaxDimension ||
      height < -kMaxDimension) {
    return std::nullopt;
  }
  DibDescription d;
  d.width = static_cast<int>(width);
  // A negative height marks rows stored from the top: -480 becomes top_down with a height of 480.
  d.top_down = height < 0;
  d.height = static_cast<int>(height < 0 ? -height : height);
  d.stride = dib_stride(width, bpp);
  if (d.stride <= 0) return std::nullopt;
  d.image_bytes = d.stride * d.height;
  if (d.image_bytes > kMaxImageBytes) return std::nullopt;

  DWORD masks[3] = {0, 0, 0};
  const BYTE* table = after_header;
  if (compression == BI_BITFIELDS) {
    // A plain 40-byte header is followed by the three masks; larger headers hold them at offset 40.
    const BYTE* at =
        header_size == sizeof(BITMAPINFOHEADER) ? after_header : reinterpret_cast<const BYTE*>(bmi) + 40;
    std::memcpy(masks, at, sizeof masks);
    if (header_size == sizeof(BITMAPINFOHEADER)) table += sizeof masks;
  }
  std::vector<Rgb> colors;
  if (bpp <= 8) {
    const std::size_t max_entries = std::size_t{1} << bpp;
    // A count of 0 or one too large means the full table: at 8 bits, 300 becomes 256. A smaller
    // count such as 16 reads only 16 entries, and make leaves the rest black.
    std::size_t n = clr_used == 0 || clr_used > max_entries ? max_entries : clr_used;
    colors.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, table + 2 * i, sizeof index);
        // An index without a palette entry becomes black but is still added, so later colours keep
        // their positions.
        Rgb c = 0;
        if (palette && index < palette->entries.size()) {
          const auto& e = palette->entries[index];
          c = make_rgb(e.peRed, e.peGreen, e.peBlue);
        }
        colors.push_back(c);
      } else if (core) {
        RGBTRIPLE t;
        // Entries of 3 bytes may start at any address, so they are copied out and not read through
        // a pointer.
        std::memcpy(&t, table + 3 * i, sizeof t);
        colors.push_back(make_rgb(t.rgbtRed, t.rgbtGreen, t.rgbtBlue));
      } else {
        RGBQUAD q;
        std::memcpy(&q, table + 4 * i, sizeof q);
        colors.push_back(rgb_from_quad(q));
      }
    }
  }
  if (!PixelFormat::make(bpp, compression, compression == BI_BITFIELDS ? masks : nullptr, colors, d.format)) {
    return std::nullopt;
  }
  return d;
}

}  // namespace gdi
