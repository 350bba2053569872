// Fuzzes PrnDibPrint: a header block and a bits block from the input, each exactly as long as the header
// says (the caller's side of the contract), printed onto a small page with random rectangles, bands,
// reductions, builders, drivers and a progress callback that stops or throws. Whatever happens, the
// result is one of the codes, nothing is left allocated, nothing is drawn outside destination-within-
// clip, and on a faithful printer the default builder puts exactly the sampled source pixel everywhere.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/kernel_testing.h"
#include "platform/print/printers.h"
#include "printing/PrnDib.h"

namespace {

constexpr int kSheetWidth = 160;
constexpr int kSheetHeight = 120;
constexpr std::int64_t kMaxBlock = 1 << 20;  // larger images are not worth an input's time
// An RLE image is expanded whole, once per print: a short stream can stand for a large image. The
// expansion is by design as large as the image; the harness keeps it small.
constexpr std::int64_t kMaxExpanded = 4 << 20;

const char* const kPrinters[] = {"Memory",   "NoBanding", "NoStretchDIB", "NoDDB",
                                 "Palette8", "Blank64K",  "Garbled64K"};

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// What the header says about the blocks the caller must hand over.
struct Declared {
  std::int64_t header_bytes = 4;  // an unknown header kind: only its size field is there to read
  std::int64_t bits_bytes = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // absolute
  int bits_per_pixel = 0;
  std::uint32_t compression = 0;
  std::int64_t colors = 0;
  std::int64_t masks = 0;
  bool core = false;
  // The image's rows would not fit 32-bit sizes: the engine must refuse it (-1) before reading any bits,
  // so the harness hands over a one-byte bits block.
  bool beyond_32_bits = false;
};

std::int64_t stride_of(std::int64_t width, std::int64_t bpp) { return (width * bpp + 31) / 32 * 4; }

// False when the header declares blocks too large for a fuzz input.
bool declared_sizes(const std::uint8_t* h, Declared& d) {
  const std::uint32_t kind = le32(h);
  if (kind == 12) {
    d.core = true;
    d.width = le16(&h[4]);
    d.height = le16(&h[6]);
    d.bits_per_pixel = le16(&h[10]);
    d.colors = d.bits_per_pixel == 1 ? 2 : d.bits_per_pixel == 4 ? 16 : d.bits_per_pixel == 8 ? 256 : 0;
    d.header_bytes = 12 + 3 * d.colors;
    d.bits_bytes = d.height * stride_of(d.width, d.bits_per_pixel);
  } else if (kind == 40) {
    d.width = static_cast<std::int32_t>(le32(&h[4]));
    const std::int64_t height = static_cast<std::int32_t>(le32(&h[8]));
    d.height = height < 0 ? -height : height;
    d.bits_per_pixel = le16(&h[14]);
    d.compression = le32(&h[16]);
    const std::int64_t used = le32(&h[32]);
    const int bpp = d.bits_per_pixel;
    if (bpp == 1 || bpp == 4 || bpp == 8) {
      const std::int64_t limit = std::int64_t{1} << bpp;
      d.colors = used == 0 || used > limit ? limit : used;
    } else {
      d.colors = used;
      if ((bpp == 16 || bpp == 32) && d.compression == BI_BITFIELDS) d.masks = 3;
    }
    d.header_bytes = 40 + 4 * d.masks + 4 * d.colors;
    if (d.width < 0) return false;
    const std::int64_t stride = stride_of(d.width, d.bits_per_pixel);  // below 2^47
    const unsigned __int128 rows =
        static_cast<unsigned __int128>(stride) * static_cast<std::uint64_t>(d.height);
    if (stride > INT32_MAX || rows > INT32_MAX) {
      d.beyond_32_bits = true;
      d.bits_bytes = 1;
      return d.header_bytes <= kMaxBlock;
    }
    if (d.width > 65536 || d.bits_per_pixel > 64) return false;
    const bool rle = d.compression == BI_RLE8 || d.compression == BI_RLE4;
    d.bits_bytes = rle ? std::int64_t{le32(&h[20])} : d.height * stride_of(d.width, d.bits_per_pixel);
    if (rle && d.height * stride_of(d.width, d.bits_per_pixel) > kMaxExpanded) return false;
  }
  return d.header_bytes <= kMaxBlock && d.bits_bytes <= kMaxBlock;
}

// Exactly `size` bytes taken from the input, zero where it runs out; a block of its own so that ASan
// sees any read past its end.
std::vector<std::uint8_t> block(fuzzing::ByteReader& in, std::int64_t size) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size), 0);
  const auto taken = in.bytes(out.size());
  if (!taken.empty()) std::memcpy(out.data(), taken.data(), taken.size());
  return out;
}

struct Progress {
  std::int32_t stop_at = 0;  // 0: never
  bool throw_instead = false;
  std::int32_t calls = 0;
};

std::int32_t on_progress(std::int32_t, std::int32_t, void* user) {
  auto* p = static_cast<Progress*>(user);
  ++p->calls;
  if (p->calls != p->stop_at) return 1;
  if (p->throw_instead) throw std::runtime_error("stop");
  return 0;
}

TRect intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

bool inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// The colour of source pixel (x, y), rows from the top as displayed; only for the formats checked below.
COLORREF source_color(const Declared& d, const std::vector<std::uint8_t>& header,
                      const std::vector<std::uint8_t>& bits, bool top_down, std::int64_t x, std::int64_t y) {
  const std::int64_t stride = stride_of(d.width, d.bits_per_pixel);
  const std::uint8_t* row = bits.data() + (top_down ? y : d.height - 1 - y) * stride;
  const std::uint8_t* p = nullptr;
  if (d.bits_per_pixel == 8) {
    const std::int64_t index = row[x];
    if (index >= d.colors) return CLR_INVALID;
    p = header.data() + (d.core ? 12 + 3 * index : 40 + 4 * index);
  } else {
    p = row + x * (d.bits_per_pixel / 8);
  }
  return RGB(p[2], p[1], p[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ByteReader in({data, size});
  const std::uint64_t flags = in.bits(8);
  const bool use_ddb = flags & 1;
  const bool win_stretch = flags & 2;
  const bool make_palette = flags & 4;
  const bool force_background = flags & 8;
  const char* printer_name = kPrinters[in.range(0, std::size(kPrinters) - 1)];
  const auto reduction_x = static_cast<std::int32_t>(in.range(-1, 4));
  const auto reduction_y = static_cast<std::int32_t>(in.range(-1, 4));
  // Bands down to 4 x 1: a thousand bands per page at most keeps an input fast.
  const int screen_width = static_cast<int>(in.range(4, 96));
  const int screen_height = static_cast<int>(in.range(1, 96));
  const int screen_bpp = in.boolean() ? 8 : 32;
  const TRect dest{static_cast<std::int32_t>(in.range(-60, 100)),
                   static_cast<std::int32_t>(in.range(-60, 100)), 0, 0};
  const auto dest_width = static_cast<std::int32_t>(in.range(-1, 250));
  const auto dest_height = static_cast<std::int32_t>(in.range(-1, 250));
  const TRect clip{
      static_cast<std::int32_t>(in.range(-20, 170)), static_cast<std::int32_t>(in.range(-20, 130)),
      static_cast<std::int32_t>(in.range(-20, 170)), static_cast<std::int32_t>(in.range(-20, 130))};
  Progress progress;
  progress.stop_at = static_cast<std::int32_t>(in.range(0, 12));
  progress.throw_instead = in.boolean();
  const bool with_progress = in.boolean();
  const auto source_pick = in.bytes(4);

  // The header block, as long as the header says, then the bits block likewise.
  std::uint8_t head[40] = {};
  const auto ahead = in.peek(sizeof head);
  if (ahead.size() < 4) return 0;
  std::memcpy(head, ahead.data(), ahead.size());
  Declared d;
  if (!declared_sizes(head, d)) return 0;
  const std::vector<std::uint8_t> header = block(in, d.header_bytes);
  const std::vector<std::uint8_t> bits = block(in, std::max<std::int64_t>(d.bits_bytes, 1));
  const bool top_down = !d.core && static_cast<std::int32_t>(le32(head + 8)) < 0;

  // Mostly a source rectangle inside the image, sometimes one pixel beyond it.
  const std::int64_t w = std::max<std::int64_t>(d.width, 1);
  const std::int64_t h = std::max<std::int64_t>(d.height, 1);
  const auto pick = [&](int i) {
    return static_cast<std::int64_t>(i < static_cast<int>(source_pick.size()) ? source_pick[i] : 0);
  };
  const auto source_x = static_cast<std::int32_t>(pick(0) == 255 ? -1 : pick(0) % (w + 1));
  const auto source_y = static_cast<std::int32_t>(pick(1) == 255 ? -1 : pick(1) % (h + 1));
  const auto source_width = static_cast<std::int32_t>(pick(2) % (w - std::max(source_x, 0) + 2));
  const auto source_height = static_cast<std::int32_t>(pick(3) % (h - std::max(source_y, 0) + 2));

  const std::size_t blocks_before = kernel::testing::live_global_blocks();
  const std::size_t objects_before = gdi::testing::live_objects_total();
  std::int32_t result = 0;
  std::optional<print::Raster> page;
  {
    gdi::testing::ScopedScreen screen(screen_width, screen_height, screen_bpp);
    auto info = print::ad_hoc_printer(printer_name, kSheetWidth, kSheetHeight, 600);
    FUZZ_CHECK(info.has_value());
    print::Printer printer(*info);
    printer.set_keep_pages(true);
    printer.set_output_path("/tmp/fuzz_dib_print_unused");
    HDC dc = printer.create_dc();
    FUZZ_CHECK(dc != nullptr);
    DOCINFOW doc{sizeof(DOCINFOW), u"fuzz", nullptr, nullptr, 0};
    FUZZ_CHECK(StartDocW(dc, &doc) > 0 && StartPage(dc) > 0);

    PrnDibSetShowErrors(0);
    PrnDibSetSleepAfterBlt(-1);
    PrnDibSetUseDdb(use_ddb ? -1 : 0);
    PrnDibSetWinStretch(win_stretch ? -1 : 0);
    PrnDibSetReduction(reduction_x, reduction_y);
    result = PrnDibPrint(dc, dest.Left, dest.Top, dest_width, dest_height, source_x, source_y, source_width,
                         source_height, header.data(), bits.data(), nullptr, force_background ? -1 : 0,
                         make_palette ? -1 : 0, clip, with_progress ? on_progress : nullptr, &progress);
    EndPage(dc);
    if (!printer.pages().empty()) page = printer.pages().front();
    AbortDoc(dc);
    DeleteDC(dc);
  }
  FUZZ_CHECK(result == 1 || result == 0 || result == BAD_PARAMETER || result == MEMORY_ALLOC_FAILED ||
             result == MEMORY_READ_FAILED || result == USER_ABORT_OR_OTHER_ERROR);
  FUZZ_CHECK(kernel::testing::live_global_blocks() == blocks_before);
  FUZZ_CHECK(gdi::testing::live_objects_total() == objects_before);
  FUZZ_CHECK(page.has_value() && page->width == kSheetWidth && page->height == kSheetHeight);
  if (d.beyond_32_bits) FUZZ_CHECK(result == BAD_PARAMETER);

  // Nothing outside the destination within the clip; nothing at all unless the print got to its bands.
  const TRect dest_rect{dest.Left, dest.Top, dest.Left + dest_width, dest.Top + dest_height};
  const TRect printed =
      result == 1 || result == USER_ABORT_OR_OTHER_ERROR ? intersect(dest_rect, clip) : TRect{};
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) {
      if (!inside(printed, x, y)) FUZZ_CHECK(page->pixel(x, y) == RGB(255, 255, 255));
    }
  }

  // Exact sampling on a faithful printer: destination offset d takes source offset k x R x S div D for
  // its reduction cell k; every pixel of destination-within-clip is painted.
  const bool faithful = std::string(printer_name) == "Memory" || std::string(printer_name) == "NoBanding";
  const bool simple_format =
      d.compression == BI_RGB && (d.bits_per_pixel == 24 || d.bits_per_pixel == 32 || d.bits_per_pixel == 8);
  if (result == 1 && faithful && !win_stretch && simple_format) {
    const std::int64_t rx = std::max(reduction_x, 1);
    const std::int64_t ry = std::max(reduction_y, 1);
    for (int y = std::max(printed.Top, 0); y < std::min(printed.Bottom, kSheetHeight); ++y) {
      const std::int64_t cell_y = (y - dest.Top) / ry * ry;
      const std::int64_t sy = source_y + cell_y * source_height / dest_height;
      for (int x = std::max(printed.Left, 0); x < std::min(printed.Right, kSheetWidth); ++x) {
        const std::int64_t cell_x = (x - dest.Left) / rx * rx;
        const std::int64_t sx = source_x + cell_x * source_width / dest_width;
        const COLORREF expected = source_color(d, header, bits, top_down, sx, sy);
        if (expected != CLR_INVALID) FUZZ_CHECK(page->pixel(x, y) == expected);
      }
    }
  }
  return 0;
}
