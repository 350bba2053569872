// Printer devices through the software GDI: page geometry, jobs and their files, PDF against PNG, and
// the troublesome drivers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/gdi/wingdi.h"
#include "platform/print/print_testing.h"
#include "platform/print/printers.h"
#include "platform/user/winuser.h"
#include "tests/platform/print/print_test_util.h"

namespace print {
namespace {

using test::TempDir;

// Exercises printer devices by drawing with GDI calls and then comparing the sheet raster, the log
// and the files on disk with what was drawn. The tests take a model, usually shrunk to a tiny
// sheet, build a Printer from it and run a StartDoc, StartPage, EndPage, EndDoc sequence on a DC,
// mostly through a scope guard. Test bitmaps have computable pixels, so an expected colour comes
// from the source bitmap rather than from a stored picture. Sheet coordinates are printable
// coordinates plus the model's offsets, which is why expected positions are written as sums such
// as 5 + x and 4 + y.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A small printer at 72 dpi (one sheet pixel a point) with unequal unprintable borders.
PrinterInfo small_model(const char* base, int offset_x = 5, int offset_y = 4) {
  // The lookup result is dereferenced unchecked, so base has to name a known printer. Name, kind
  // and driver behaviour stay those of the base model, and only the geometry is replaced.
  PrinterInfo info = *find_printer(base);
  info.model.sheet_width = 64;
  info.model.sheet_height = 48;
  info.model.offset_x = offset_x;
  info.model.offset_y = offset_y;
  // The right border is 3 and the bottom border 6. With the default offsets the printable area is
  // 56 x 38, which is sheet columns 5 to 60 and rows 4 to 41.
  info.model.printable_width = 64 - offset_x - 3;
  info.model.printable_height = 48 - offset_y - 6;
  info.model.dpi_x = 72;
  info.model.dpi_y = 72;
  return info;
}

// A bottom-up DIB in memory with its header and colour table.
struct Dib {
  // Kept as raw bytes because BITMAPINFO ends in a table of variable length, here RGBQUAD entries
  // or three DWORD masks.
  std::vector<std::uint8_t> header;  // BITMAPINFO with colour table
  std::vector<std::uint8_t> bits;
  int width = 0;
  int height = 0;
  int bpp = 0;

  // The pointer goes stale when the header vector is resized, so fetch it again after changing the
  // header.
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
  // Rows are padded to whole 32-bit units. Three pixels at 24 bits are 72 bits, and (72 + 31) / 32
  // * 4 gives 12 bytes; 100 pixels give exactly 300 bytes with no padding.
  std::size_t stride() const { return (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4; }
  // Row y counted from the top.
  std::uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(height - 1 - y) * stride(); }
};

// Header and colour table are laid out back to back as GDI expects them, and the bits start as
// zeros. A caller that needs another compression edits the header afterwards.
Dib make_dib(int width, int height, int bpp, std::vector<RGBQUAD> colors = {}) {
  Dib d;
  d.width = width;
  d.height = height;
  d.bpp = bpp;
  d.header.resize(sizeof(BITMAPINFOHEADER) + colors.size() * sizeof(RGBQUAD));
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  // A positive height marks the rows as stored bottom first, which is what row() relies on when it
  // counts from the top.
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = BI_RGB;
  // The explicit count allows a table shorter than 2^bpp entries, for example 3 colours at 4 bits.
  // Pixel values must then stay below that count.
  h.biClrUsed = static_cast<DWORD>(colors.size());
  std::memcpy(d.header.data(), &h, sizeof h);
  // An empty vector may have a null data(), which memcpy must not be given even for zero bytes.
  if (!colors.empty())
    std::memcpy(d.header.data() + sizeof h, colors.data(), colors.size() * sizeof(RGBQUAD));
  d.bits.assign(d.stride() * static_cast<std::size_t>(height), 0);
  return d;
}

// A 24-bit DIB whose every pixel has its own colour.
Dib pattern_24(int width, int height) {
  // Red falls by one a column, and y * 5 modulo 256 repeats only after 256 rows, so red and green
  // alone tell pixels apart up to 256 x 256. Blue mixes both coordinates and may wrap. At (2, 1)
  // the bytes are blue 15, green 5, red 198.
  Dib d = make_dib(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      d.row(y)[x * 3] = static_cast<std::uint8_t>(x * 7 + y);
      d.row(y)[x * 3 + 1] = static_cast<std::uint8_t>(y * 5);
      d.row(y)[x * 3 + 2] = static_cast<std::uint8_t>(200 - x);
    }
  }
  return d;
}

// The bytes lie as blue, green, red, so they are swapped into the order RGB() takes. This makes
// the value comparable with Raster::pixel().
COLORREF dib_pixel_24(Dib& d, int x, int y) {
  const std::uint8_t* p = d.row(y) + x * 3;
  return RGB(p[2], p[1], p[0]);
}

// The whole bitmap is the source, whatever the target size. The result is the number of source
// rows taken, not of rows drawn: a one-row bitmap gives 1 and a clipped one still gives its full
// height. A refusing driver gives 0.
int draw_dib(HDC dc, int x, int y, int w, int h, const Dib& d) {
  return StretchDIBits(dc, x, y, w, h, 0, 0, d.width, d.height, d.bits.data(), d.info(), DIB_RGB_COLORS,
                       SRCCOPY);
}

// A job on one DC, ended by EndDoc (or AbortDoc) when the scope ends unless ended before.
class Job {
 public:
  // A fatal gtest assertion cannot be used in a constructor, so the StartDoc result is only
  // stored, and tests that depend on it check started().
  explicit Job(const Printer& printer, const char16_t* doc = u"Job", const char16_t* output = nullptr)
      : m_dc(printer.create_dc()) {
    DOCINFOW info{sizeof(DOCINFOW), doc, output, nullptr, 0};
    m_started = StartDocW(m_dc, &info);
  }
  // The document ends before its DC goes, because deleting a DC with a running job aborts it.
  // Tests that look at finished files therefore put the Job in an inner scope. The Printer is
  // declared first and so outlives it.
  ~Job() {
    if (m_open) EndDoc(m_dc);
    DeleteDC(m_dc);
  }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  HDC dc() const { return m_dc; }
  int started() const { return m_started; }
  // The fatal assertion leaves only this helper, not the calling test, so the test carries on
  // after a failure here.
  void page() { ASSERT_GT(StartPage(m_dc), 0); }
  void end_page() { ASSERT_GT(EndPage(m_dc), 0); }
  int end() {
    // Cleared before the call so that the destructor does not end the document a second time,
    // whatever EndDoc returns.
    m_open = false;
    return EndDoc(m_dc);
  }
  int abort() {
    m_open = false;
    return AbortDoc(m_dc);
  }

 private:
  // Owned by the job and deleted in the destructor, hence no copying.
  HDC m_dc;
  int m_started = 0;
  bool m_open = true;
};

// Compares bytes rather than pixels, since white is 0xFF in all three channels. A raster without
// bytes counts as white.
bool all_white(const Raster& r) {
  for (std::uint8_t b : r.bgr) {
    if (b != 0xFF) return false;
  }
  return true;
}

TEST(PrinterDevice, GeometryReadsBackThroughGetDeviceCaps) {
  std::vector<PrinterInfo> models = printers();
  // An ad hoc model is added so that geometry which is not in the fixed list is read back too.
  models.push_back(*ad_hoc_printer("Palette8", 640, 480, 96));
  for (const PrinterInfo& info : models) {
    Printer printer(info);
    HDC dc = printer.create_dc();
    ASSERT_NE(dc, nullptr) << info.name;
    const gdi::PrinterCaps& m = info.model;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), m.sheet_width) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), m.sheet_height) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), m.offset_x) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), m.offset_y) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), m.printable_width) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), m.printable_height) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), m.dpi_x) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), m.dpi_y) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), m.bits_per_pixel) << info.name;
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS), m.raster_caps) << info.name;
    ASSERT_TRUE(printer_of(dc).has_value());
    EXPECT_EQ(printer_of(dc)->info().name, info.name);
    DeleteDC(dc);
  }
  // A plain memory DC has no printer behind it, so the lookup has to come back empty instead of
  // finding some other printer.
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(printer_of(memory).has_value());
  DeleteDC(memory);
}

// The DC's (0, 0) is the printable area's corner; the page is the whole sheet with a white border.
TEST(PrinterDevice, PagesAreTheWholeSheetWithTheOriginAtThePrintableCorner) {
  Printer printer(small_model("Memory"));
  {
    Job job(printer);
    ASSERT_GT(job.started(), 0);
    job.page();
    Dib d = pattern_24(3, 2);
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 3, 2, d), 2);
    // Everything, also what lies beyond the printable area, stays inside it.
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // In sheet coordinates this would start at column -5 and run far past the 64 x 48 sheet. Only
    // printable columns 0 to 55 and rows 20 to 37 may turn black.
    RECT beyond{-10, 20, 100, 100};
    FillRect(job.dc(), &beyond, black);
    DeleteObject(black);
    // A moved window origin, saved and restored, as the print commands use it.
    SaveDC(job.dc());
    // A window origin of (-40, -6) moves logical (0, 0) to device (40, 6), so the bitmap's corner
    // lands on sheet pixel (45, 10).
    OffsetWindowOrgEx(job.dc(), -40, -6, nullptr);
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 3, 2, d), 2);
    // Without the restore the single pixel drawn next would be moved by (40, 6) as well.
    RestoreDC(job.dc(), -1);
    EXPECT_EQ(
        StretchDIBits(job.dc(), 0, 10, 1, 1, 0, 0, 1, 1, d.bits.data(), d.info(), DIB_RGB_COLORS, SRCCOPY),
        1);
    job.end_page();
    // Ended by hand to check the result; the destructor then only deletes the DC.
    ASSERT_EQ(job.end(), 1);
  }
  ASSERT_EQ(printer.pages().size(), 1u);
  const Raster& page = printer.pages()[0];
  ASSERT_EQ(page.width, 64);
  ASSERT_EQ(page.height, 48);
  Dib d = pattern_24(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(page.pixel(5 + x, 4 + y), dib_pixel_24(d, x, y)) << x << "," << y;
  }
  // These two are the nearest neighbours left of and above the printable corner, so an image
  // placed one pixel off would show up here.
  EXPECT_EQ(page.pixel(4, 4), kWhite);
  EXPECT_EQ(page.pixel(5, 3), kWhite);
  EXPECT_EQ(page.pixel(5 + 40 + 2, 4 + 6 + 1), dib_pixel_24(d, 2, 1));
  EXPECT_EQ(page.pixel(5, 4 + 10),
            dib_pixel_24(d, 0, 1));  // a bottom-up DIB's source (0, 0) is its bottom row
  // The fill covers rows 24 to 41 of the sheet (printable rows 20 to 37) and columns 5 to 60.
  EXPECT_EQ(page.pixel(5, 24), RGB(0, 0, 0));
  EXPECT_EQ(page.pixel(60, 41), RGB(0, 0, 0));
  EXPECT_EQ(page.pixel(4, 30), kWhite);
  EXPECT_EQ(page.pixel(61, 30), kWhite);
  EXPECT_EQ(page.pixel(30, 42), kWhite);
}

TEST(PrinterDevice, DriversStretchByTakingTheNearestSourcePixel) {
  Printer printer(small_model("Memory"));
  Dib wide = make_dib(7, 1, 24);
  // Only blue is set, to 1, 11, 21 and so on up to 61, so a printed value names the source column
  // it came from. A blend of two columns would give a value that fits none.
  for (int x = 0; x < 7; ++x) wide.row(0)[x * 3] = static_cast<std::uint8_t>(10 * x + 1);
  {
    Job job(printer);
    job.page();
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 3, 1, wide), 1);   // shrink 7 -> 3
    EXPECT_EQ(draw_dib(job.dc(), 0, 2, 16, 1, wide), 1);  // enlarge 7 -> 16
    job.end_page();
  }
  const Raster& page = printer.pages().at(0);
  auto blue = [&](int x, int y) { return GetBValue(page.pixel(5 + x, 4 + y)); };
  // Target pixel d takes source column d * 7 / 3 rounded down: 0, 2, 4, which print as blue 1, 21,
  // 41.
  for (int d = 0; d < 3; ++d) EXPECT_EQ(blue(d, 0), 10 * (d * 7 / 3) + 1) << d;
  // When enlarging, columns repeat. Pixels 0 to 2 take column 0, pixel 3 takes 21 / 16 = 1, and
  // pixel 15 takes 105 / 16 = 6.
  for (int d = 0; d < 16; ++d) EXPECT_EQ(blue(d, 2), 10 * (d * 7 / 16) + 1) << d;
}

// Draws one page of every kind of operation: indexed and RGB bitmaps at their own size, mirrored,
// clipped, blitted from a device-dependent bitmap, a fill and a line.
void draw_test_page(HDC dc) {
  // RGBQUAD lists blue first, so the two colours are a red of 200 and a blue of 200 with green
  // 100.
  Dib one = make_dib(9, 3, 1, {RGBQUAD{0, 0, 200, 0}, RGBQUAD{200, 100, 0, 0}});
  for (int y = 0; y < 3; ++y) {
    one.row(y)[0] = static_cast<std::uint8_t>(0xA5 >> y);
    // The ninth pixel is the top bit of the second byte, so a width that is no multiple of 8 is
    // covered.
    one.row(y)[1] = 0x80;
  }
  EXPECT_EQ(draw_dib(dc, 1, 1, 9, 3, one), 3);

  Dib four = make_dib(5, 2, 4, {RGBQUAD{0, 0, 0, 0}, RGBQUAD{10, 20, 30, 0}, RGBQUAD{90, 80, 70, 0}});
  // Two pixels share a byte, high half first: the row reads 1, 2, 2, 1, 1 and the last half byte
  // is unused. Indices must stay below 3, the size of the table.
  four.row(0)[0] = 0x12;
  four.row(0)[1] = 0x21;
  four.row(0)[2] = 0x10;
  four.row(1)[0] = 0x22;
  EXPECT_EQ(draw_dib(dc, 12, 1, 5, 2, four), 2);

  std::vector<RGBQUAD> grey(256);
  // Each entry differs in blue and green, so a wrong index shows up as a wrong colour.
  for (int i = 0; i < 256; ++i) grey[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
  Dib eight = make_dib(6, 4, 8, grey);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) eight.row(y)[x] = static_cast<std::uint8_t>(40 * y + 7 * x);
  }
  EXPECT_EQ(draw_dib(dc, 20, 1, 6, 4, eight), 4);

  // 16 bits as 5-6-5 through masks, and 32 bits.
  Dib masked = make_dib(4, 3, 16);
  // BI_BITFIELDS puts three DWORD masks right after the header, where a colour table would be. The
  // header has to grow before it is cast and changed, as resizing may move the storage.
  masked.header.resize(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD));
  reinterpret_cast<BITMAPINFOHEADER*>(masked.header.data())->biCompression = BI_BITFIELDS;
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(masked.header.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Each part stays inside its field: red reaches 27 of 31, green 43 of 63, and blue runs from
      // 31 down to 16. Nothing spills into a neighbouring field.
      const std::uint16_t v = static_cast<std::uint16_t>((x * 9) << 11 | (y * 20 + 3) << 5 | (31 - x * 5));
      std::memcpy(masked.row(y) + x * 2, &v, 2);
    }
  }
  EXPECT_EQ(draw_dib(dc, 12, 5, 4, 3, masked), 3);
  Dib wide = make_dib(3, 2, 32);
  for (int i = 0; i < 3 * 2 * 4; ++i)
    wide.bits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37);
  EXPECT_EQ(draw_dib(dc, 20, 6, 3, 2, wide), 2);

  Dib rgb = pattern_24(8, 5);
  EXPECT_EQ(draw_dib(dc, 30, 1, 8, 5, rgb), 5);
  // Mirrored both ways.
  EXPECT_EQ(StretchDIBits(dc, 8 + 40, 5 + 1, -8, -5, 0, 0, 8, 5, rgb.bits.data(), rgb.info(), DIB_RGB_COLORS,
                          SRCCOPY),
            5);

  // Clipped to two rectangles.
  SaveDC(dc);
  // Right and bottom edges are exclusive. Together with the excluded hole, the 30 x 25 bitmap at
  // (2, 9) shows only in columns 2 to 19 and rows 10 to 29, without columns 5 to 8 of rows 12 to
  // 15.
  IntersectClipRect(dc, 0, 10, 20, 30);
  ExcludeClipRect(dc, 5, 12, 9, 16);
  Dib big = pattern_24(30, 25);
  EXPECT_EQ(draw_dib(dc, 2, 9, 30, 25, big), 25);
  // Takes the clip region away again; otherwise the fill and blit below, which lie right of column
  // 20, would vanish.
  RestoreDC(dc, -1);

  // A fill and a blit of a device-dependent bitmap.
  HBRUSH brush = CreateSolidBrush(RGB(30, 60, 90));
  RECT r{40, 12, 50, 20};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP ddb =
      CreateDIBitmap(dc, &rgb.info()->bmiHeader, CBM_INIT, rgb.bits.data(), rgb.info(), DIB_RGB_COLORS);
  HGDIOBJ old = SelectObject(memory, ddb);
  EXPECT_NE(BitBlt(dc, 45, 25, 8, 5, memory, 0, 0, SRCCOPY), 0);
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(ddb);
  DeleteDC(memory);

  // Other drawing goes straight onto the page.
  for (int x = 35; x < 55; x += 3) SetPixel(dc, x, 35 + x % 4, RGB(200, 0, BYTE(x)));
  // Inverting reads what is already on the page, so this must follow the images it overlaps. It
  // also makes the output depend on their placement order.
  PatBlt(dc, 34, 3, 9, 4, DSTINVERT);  // over parts of two placed images
  SetTextColor(dc, RGB(0, 90, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 26, u"Print", 5);
}

TEST(PrinterDevice, PdfAndPngOfTheSameJobAgree) {
  TempDir dir;
  Printer pdf(small_model("PDF"));
  Printer png(small_model("PNG"));
  // The in-memory pages serve as the common reference for both printers and for their files, so
  // they must be kept although these printers write files.
  pdf.set_keep_pages(true);
  png.set_keep_pages(true);
  pdf.set_output_path(dir.file("job.pdf"));
  png.set_output_path(dir.file("job.png"));
  for (const Printer* p : {&pdf, &png}) {
    Job job(*p);
    ASSERT_GT(job.started(), 0);
    for (int page = 0; page < 2; ++page) {
      job.page();
      // The second page stays empty on purpose, so a blank page has to be counted and written too.
      if (page == 0) draw_test_page(job.dc());
      job.end_page();
    }
    ASSERT_EQ(job.end(), 1);
    EXPECT_EQ(p->log().state, JobLog::State::Finished);
  }
  // The PDF holds both pages in one file, while the PNG path gets a page number before its
  // extension. The exact list also shows that no temporary file is left.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"job-1.png", "job-2.png", "job.pdf"}));
  EXPECT_TRUE(test::qpdf_accepts(dir.file("job.pdf")));
  EXPECT_EQ(test::pdf_page_count(dir.file("job.pdf")), 2);
  ASSERT_EQ(pdf.pages().size(), 2u);
  for (int page = 1; page <= 2; ++page) {
    const Raster& kept = pdf.pages()[page - 1];
    EXPECT_EQ(test::first_difference(png.pages()[page - 1], kept), "") << "page " << page;
    const std::optional<Raster> from_png = test::read_png(dir.file("job-" + std::to_string(page) + ".png"));
    ASSERT_TRUE(from_png.has_value());
    EXPECT_EQ(test::first_difference(*from_png, kept), "") << "page " << page;
    // Rendering at the model's own 72 dpi gives one pixel a sheet pixel, which allows an exact
    // comparison instead of a tolerant one.
    const std::optional<Raster> from_pdf = test::render_pdf_page(dir.file("job.pdf"), page, 72);
    ASSERT_TRUE(from_pdf.has_value());
    EXPECT_EQ(test::first_difference(*from_pdf, kept), "") << "page " << page;
  }
  // Without this, drawing that leaves every page blank would satisfy all the comparisons above.
  EXPECT_FALSE(all_white(pdf.pages()[0]));
}

TEST(PrinterDevice, OutputPathsAndPngNumbering) {
  TempDir dir;
  test::ScopedCwd cwd(dir.path());
  Printer png(small_model("PNG"));
  {
    // With no output path the file name comes from the document name. The space, the colon and the
    // second space each become an underscore, hence the double one before "draft".
    Job job(png, u"My Report: draft");
    for (int i = 0; i < 3; ++i) {
      job.page();
      job.end_page();
    }
  }
  EXPECT_EQ(png.log().files, (std::vector<std::string>{"My_Report__draft-1.png", "My_Report__draft-2.png",
                                                       "My_Report__draft-3.png"}));
  std::filesystem::create_directory("out");
  png.set_output_path("out/page.png");
  {
    Job job(png);
    job.page();
    job.end_page();
  }
  EXPECT_TRUE(std::filesystem::exists("out/page-1.png"));

  Printer pdf(small_model("PDF"));
  {
    Job job(pdf, u"../escape");
    job.page();
    job.end_page();
  }
  // The leading dot and the slash are replaced, so a document name cannot lead out of the current
  // directory.
  EXPECT_TRUE(std::filesystem::exists("_._escape.pdf"));
  pdf.set_output_path("printer.pdf");
  {
    Job job(pdf, u"doc", u"explicit.pdf");  // StartDoc's output wins over the printer's path
    job.page();
    job.end_page();
  }
  EXPECT_TRUE(std::filesystem::exists("explicit.pdf"));
  EXPECT_FALSE(std::filesystem::exists("printer.pdf"));
}

TEST(PrinterDevice, AnAbortedJobLeavesNothingAndKeepsThePreviousFile) {
  TempDir dir;
  test::write_file(dir.file("job.pdf"), "previous");
  for (const char* base : {"PDF", "PNG"}) {
    Printer printer(small_model(base));
    printer.set_output_path(dir.file("job.pdf"));
    Job job(printer);
    job.page();
    draw_dib(job.dc(), 0, 0, 4, 4, pattern_24(4, 4));
    job.end_page();
    // The second page is left open, so the abort comes with one page complete and another begun.
    job.page();
    EXPECT_GT(job.abort(), 0);
    EXPECT_EQ(printer.log().state, JobLog::State::Aborted);
  }
  {
    // Deleting the DC in the middle of a job aborts it as well.
    Printer printer(small_model("PDF"));
    printer.set_output_path(dir.file("job.pdf"));
    // Uses the raw calls because Job's destructor would call EndDoc before deleting the DC, and
    // the job would end normally.
    HDC dc = printer.create_dc();
    DOCINFOW info{sizeof(DOCINFOW), u"Job", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    StartPage(dc);
    DeleteDC(dc);
    EXPECT_EQ(printer.log().state, JobLog::State::Aborted);
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"job.pdf"});
  EXPECT_EQ(test::read_file(dir.file("job.pdf")), "previous");
}

TEST(PrinterDevice, EveryDcOfAPrinterRunsItsOwnJob) {
  TempDir dir;
  test::ScopedCwd cwd(dir.path());
  Printer printer(small_model("PDF"));
  // Created before the jobs and never given a document, to be deleted while both of them run.
  HDC idle = printer.create_dc();
  {
    Job first(printer, u"first", nullptr);
    Job second(printer, u"second", nullptr);
    ASSERT_GT(first.started(), 0);
    ASSERT_GT(second.started(), 0);
    DOCINFOW again{sizeof(DOCINFOW), u"again", nullptr, nullptr, 0};
    EXPECT_EQ(StartDocW(first.dc(), &again), SP_ERROR);  // one job at a time on a DC
    // The log shows the job started last. The refused StartDoc just above must not replace it with
    // "again".
    EXPECT_EQ(printer.log().doc_name, "second");
    DeleteDC(idle);  // a DC without a job leaves the others alone
    // The pages of the two jobs interleave, so state kept per printer instead of per DC would mix
    // up their files.
    first.page();
    first.end_page();
    second.page();
    second.end_page();
    EXPECT_EQ(first.end(), 1);
    EXPECT_EQ(second.end(), 1);
  }
  EXPECT_EQ(printer.log().state, JobLog::State::Finished);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"first.pdf", "second.pdf"}));
}

TEST(PrinterDevice, AJobWithoutPagesWritesNothing) {
  TempDir dir;
  test::write_file(dir.file("job.pdf"), "previous");
  for (const char* base : {"PDF", "PNG"}) {
    Printer printer(small_model(base));
    printer.set_output_path(dir.file("job.pdf"));
    Job job(printer);
    EXPECT_EQ(job.end(), 1);
    EXPECT_EQ(printer.log().state, JobLog::State::Finished);
    // An empty job succeeds but lists no file, and the document already at the path is not
    // replaced by an empty one.
    EXPECT_TRUE(printer.log().files.empty());
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"job.pdf"});
  EXPECT_EQ(test::read_file(dir.file("job.pdf")), "previous");
}

TEST(PrinterDevice, AFailedWriteFailsEndDocAndKeepsThePreviousFile) {
  TempDir dir;
  test::write_file(dir.file("job.pdf"), "previous");
  Printer printer(small_model("PDF"));
  printer.set_output_path(dir.file("job.pdf"));
  Job job(printer);
  job.page();
  // Switched on only after StartDoc and StartPage succeeded, so the failure falls on the page's
  // output. The switch takes no printer, so it has to be turned off again for later code.
  testing::fail_writes(true);
  draw_dib(job.dc(), 0, 0, 4, 4, pattern_24(4, 4));
  // Called directly since its result is left open here; Job::end_page() would fail the test on an
  // error.
  EndPage(job.dc());
  testing::fail_writes(false);
  // Writing works again by now, so the earlier failure must be remembered until EndDoc. Otherwise
  // a document with a missing page would replace the good one.
  EXPECT_EQ(job.end(), SP_ERROR);
  EXPECT_EQ(printer.log().state, JobLog::State::Failed);
  EXPECT_NE(printer.log().error.find("No space left on device"), std::string::npos) << printer.log().error;
  EXPECT_EQ(dir.names(), std::vector<std::string>{"job.pdf"});
  EXPECT_EQ(test::read_file(dir.file("job.pdf")), "previous");
}

// A watch that answers false at one point cancels the job there: EndDoc fails with "cancelled", no
// temporary file stays and the files already at the paths are untouched, however far the job got.
TEST(PrinterDevice, AWatchCancelsTheJobAtAnyPhaseOfItsOutput) {
  struct Case {
    const char* base;
    OutputProgress::Phase phase;
    int pages;
  } cases[] = {
      {"PDF", OutputProgress::Phase::Writing, 1},   {"PDF", OutputProgress::Phase::Finishing, 1},
      {"PNG", OutputProgress::Phase::Encoding, 2},  {"PNG", OutputProgress::Phase::Writing, 2},
      {"PNG", OutputProgress::Phase::Finishing, 2},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // All three possible targets exist beforehand in every case, so the same list and contents can
    // be checked for both formats.
    for (const char* name : {"job.pdf", "job-1.png", "job-2.png"})
      test::write_file(dir.file(name), "previous");
    Printer printer(small_model(c.base));
    printer.set_output_path(dir.file(c.base == std::string("PDF") ? "job.pdf" : "job.png"));
    std::vector<OutputProgress::Phase> seen;
    // The callback holds seen and c by reference; both are declared before the printer and outlive
    // it.
    printer.set_output_watch([&](const OutputProgress& p) {
      seen.push_back(p.phase);
      // The second page's turn, or the last file, so that something is already done.
      const bool late = p.page == c.pages || (p.phase == OutputProgress::Phase::Finishing && p.done > 0);
      // False means cancel. For PNG, Encoding and 2 pages, page 1 passes and page 2 is stopped, so
      // the cancel finds a page already done.
      return !(p.phase == c.phase && late);
    });
    Job job(printer);
    for (int page = 0; page < c.pages; ++page) {
      job.page();
      draw_dib(job.dc(), 0, 0, 4, 4, pattern_24(4, 4));
      // The result is ignored because the watch may already have cancelled the job inside this
      // call.
      EndPage(job.dc());
    }
    EXPECT_EQ(job.end(), SP_ERROR) << c.base << " " << static_cast<int>(c.phase);
    EXPECT_EQ(printer.log().error, "cancelled");
    // The phase under test must really have been reported, so a phase that never comes up cannot
    // pass.
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.phase), seen.end());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"job-1.png", "job-2.png", "job.pdf"}));
    // Covers job-1.png as well, although the cancel comes at the second page or after a finished
    // file: either the whole set is replaced or nothing.
    for (const char* name : {"job.pdf", "job-1.png", "job-2.png"}) {
      EXPECT_EQ(test::read_file(dir.file(name)), "previous") << c.base << " " << name;
    }
  }
}

TEST(PrinterDevice, AStreamTakesOnePngPageOnly) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  // The reader drains the FIFO so that the writer never blocks.
  std::string received;
  // Opening a FIFO for writing normally waits for a reader, so the thread has to run before the
  // job starts. It reads until the writing side closes.
  std::thread reader([&] { received = test::read_file(dir.file("fifo")); });
  Printer printer(small_model("PNG"));
  printer.set_output_path(dir.file("fifo"));
  {
    Job job(printer);
    ASSERT_GT(job.started(), 0);
    job.page();
    job.end_page();
    job.page();
    // The first page has gone down the stream and cannot be renamed or numbered, so a second one
    // is refused here, and EndDoc reports the failure again.
    EXPECT_EQ(EndPage(job.dc()), SP_ERROR);
    EXPECT_EQ(job.end(), SP_ERROR);
  }
  // The job's scope has closed, so the reader sees the end of the stream. The join must come
  // before received is read, as the thread writes to it.
  reader.join();
  EXPECT_NE(printer.log().error.find("a stream takes one PNG page only"), std::string::npos)
      << printer.log().error;
  // A PNG signature has one binary byte before the letters, hence the offset of 1.
  EXPECT_EQ(received.substr(1, 3), "PNG");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"fifo"});
}

TEST(PrinterDevice, AnUnwritablePathFailsAtStartDocWithAReason) {
  TempDir dir;
  for (const char* base : {"PDF", "PNG"}) {
    Printer printer(small_model(base));
    printer.set_output_path(dir.file("no/such/dir/out.pdf"));
    Job job(printer);
    // The path is tried when the job starts, before any page is drawn, so a caller learns of a bad
    // directory early.
    EXPECT_EQ(job.started(), SP_ERROR) << base;
    EXPECT_EQ(printer.log().state, JobLog::State::Failed);
    EXPECT_NE(printer.log().error.find("No such file or directory"), std::string::npos)
        << printer.log().error;
    // Matches the path only up to the extension, so the check does not depend on how each format
    // forms its final file name.
    EXPECT_NE(printer.log().error.find("no/such/dir/out"), std::string::npos) << printer.log().error;
  }
  EXPECT_TRUE(dir.names().empty());
}

// Blits from a device-dependent bitmap made compatible with the printer.
BOOL blit_ddb(HDC dc, const Dib& d, bool stretch) {
  // Memory DC and bitmap are both made from the printer DC, so the bitmap has that device's
  // format. The blit's result is passed on unchanged, with 0 for a driver that refuses.
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP ddb = CreateDIBitmap(dc, &d.info()->bmiHeader, CBM_INIT, d.bits.data(), d.info(), DIB_RGB_COLORS);
  HGDIOBJ old = SelectObject(memory, ddb);
  const BOOL ok =
      stretch ? StretchBlt(dc, 0, 0, d.width * 2, d.height * 2, memory, 0, 0, d.width, d.height, SRCCOPY)
              : BitBlt(dc, 0, 0, d.width, d.height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(ddb);
  DeleteDC(memory);
  return ok;
}

TEST(TroublesomeDrivers, NoStretchDIBRefusesStretchDIBitsButBlitsBitmaps) {
  Printer printer(small_model("NoStretchDIB"));
  printer.set_keep_pages(true);
  TempDir dir;
  printer.set_output_path(dir.file("out.pdf"));
  Dib d = pattern_24(4, 3);
  {
    Job job(printer);
    job.page();
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 4, 3, d), 0);
    job.end_page();
    // A page is available right after EndPage, while the job is still open, so back() is the page
    // just ended.
    EXPECT_TRUE(all_white(printer.pages().back()));
    job.page();
    EXPECT_NE(blit_ddb(job.dc(), d, false), 0);
    EXPECT_NE(blit_ddb(job.dc(), d, true), 0);
    job.end_page();
  }
  // The stretched blit came last and covers the plain one at the same corner. Target (3, 2)
  // therefore shows source (1, 1), not (3, 2).
  EXPECT_EQ(printer.pages().back().pixel(5 + 3, 4 + 2), dib_pixel_24(d, 1, 1));
  // The outer index is the page and the inner one the order of placements on it. A refused call is
  // logged too.
  EXPECT_EQ(printer.log().pages[0].at(0).outcome, Outcome::Refused);
  EXPECT_EQ(printer.log().pages[1].at(0).via, gdi::PlacementVia::BitBlt);
  EXPECT_EQ(printer.log().pages[1].at(1).via, gdi::PlacementVia::StretchBlt);
}

TEST(TroublesomeDrivers, NoDDBFailsBlitsButPrintsStretchDIBits) {
  Printer printer(small_model("NoDDB"));
  printer.set_keep_pages(true);
  TempDir dir;
  printer.set_output_path(dir.file("out.pdf"));
  Dib d = pattern_24(4, 3);
  {
    Job job(printer);
    job.page();
    EXPECT_EQ(blit_ddb(job.dc(), d, false), 0);
    EXPECT_EQ(blit_ddb(job.dc(), d, true), 0);
    job.end_page();
    // The failed blits must leave no trace, not even a partly drawn image.
    EXPECT_TRUE(all_white(printer.pages().back()));
    job.page();
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 4, 3, d), 3);
    job.end_page();
  }
  EXPECT_EQ(printer.pages().back().pixel(5 + 3, 4 + 2), dib_pixel_24(d, 3, 2));
}

TEST(TroublesomeDrivers, BlankPrinterDropsBitmapsAboveTheLimit) {
  // A whole 2000 x 2000 24-bit image at once, on the Letter model: accepted, and a white page.
  Printer printer(*find_printer("Blank64K"));
  printer.set_keep_pages(true);
  TempDir dir;
  printer.set_output_path(dir.file("out.pdf"));
  // The zeroed bits are black, so a white page can only mean that the bitmap was dropped.
  Dib big = make_dib(2000, 2000, 24);
  Dib band = pattern_24(100, 65536 / 300);  // 300 bytes a row: exactly at the limit
  {
    Job job(printer);
    job.page();
    // The driver reports all 2000 rows as printed although nothing appears. The return value
    // therefore cannot reveal this failure, and the log's outcome is needed.
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 2000, 2000, big), 2000);
    job.end_page();
    job.page();
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, band.width, band.height, band), band.height);
    job.end_page();
  }
  EXPECT_TRUE(all_white(printer.pages()[0]));
  EXPECT_EQ(printer.log().pages[0].at(0).outcome, Outcome::Blank);
  // 2000 pixels at 3 bytes are 6000 bytes a row with no padding, times 2000 rows.
  EXPECT_EQ(printer.log().pages[0].at(0).source_bytes, 12000000u);
  EXPECT_EQ(printer.pages()[1].pixel(100 + 99, 120 + 200), dib_pixel_24(band, 99, 200));
  EXPECT_EQ(printer.log().pages[1].at(0).outcome, Outcome::Printed);
}

TEST(TroublesomeDrivers, GarbledPrinterRepeatsAndShiftsRowsAboveTheLimit) {
  TempDir dir;
  // 300 bytes a row: 218 rows fit the driver's 64 KB, 240 rows do not.
  constexpr int kHeld = 65536 / 300;
  Dib d = pattern_24(100, 240);
  PrinterInfo info = small_model("Garbled64K", 0, 0);
  // With zero offsets and a printable area as large as the sheet, page coordinates equal bitmap
  // coordinates, and all 240 rows fit.
  info.model.sheet_width = info.model.printable_width = 100;
  info.model.sheet_height = info.model.printable_height = 240;
  Printer tall(info);
  tall.set_keep_pages(true);
  tall.set_output_path(dir.file("out.pdf"));
  {
    Job job(tall);
    job.page();
    EXPECT_EQ(draw_dib(job.dc(), 0, 0, 100, 240, d), 240);
    job.end_page();
  }
  EXPECT_EQ(tall.log().pages[0].at(0).outcome, Outcome::Garbled);
  const Raster& page = tall.pages().at(0);
  // Row 217 is the last that fits: 218 rows take 65400 bytes, and one more would make 65700, above
  // 65536.
  for (int y : {0, 1, kHeld - 1}) {
    for (int x : {0, 50, 99}) EXPECT_EQ(page.pixel(x, y), dib_pixel_24(d, x, y)) << x << "," << y;
  }
  // Row kHeld repeats row 0, shifted right by four bytes.
  std::vector<std::uint8_t> row0(d.row(0), d.row(0) + 300);
  for (int x : {2, 50, 99}) {
    const int byte = x * 3;
    // Undoes the shift: byte i of the garbled row comes from byte i - 4 of row 0, and adding 300
    // keeps the index from going negative. Pixel 2 gets bytes 2, 3 and 4, which are the red of
    // pixel 0 and the blue and green of pixel 1, so it prints as RGB(0, 7, 200).
    auto at = [&](int i) { return row0[static_cast<std::size_t>((i - 4 + 300) % 300)]; };
    EXPECT_EQ(page.pixel(x, kHeld), RGB(at(byte + 2), at(byte + 1), at(byte))) << x;
  }
  // Guards against a pattern whose garbled row happens to look right: column 50 prints as RGB(0,
  // 87, 152) where the bitmap has RGB(150, 66, 56).
  EXPECT_NE(page.pixel(50, kHeld), dib_pixel_24(d, 50, kHeld));
}

TEST(TroublesomeDrivers, LimitsDoNotTouchSmallBitmapsOrOtherPrinters) {
  // The same large bitmap prints faithfully on a banding printer and on the no-banding one.
  Dib d = pattern_24(100, 240);
  for (const char* base : {"Memory", "NoBanding"}) {
    PrinterInfo info = small_model(base, 0, 0);
    // Pages stay in memory, so no output path is needed and they can be read without asking to
    // keep them.
    info.kind = OutputKind::Memory;
    info.model.sheet_width = info.model.printable_width = 100;
    info.model.sheet_height = info.model.printable_height = 240;
    Printer printer(info);
    {
      Job job(printer);
      job.page();
      EXPECT_EQ(draw_dib(job.dc(), 0, 0, 100, 240, d), 240);
      job.end_page();
    }
    // Row 230 lies past the 218 rows that fit in 64 KB, just where the limited drivers go wrong
    // with this 72000-byte bitmap.
    EXPECT_EQ(printer.pages().at(0).pixel(50, 230), dib_pixel_24(d, 50, 230)) << base;
  }
}

TEST(TroublesomeDrivers, PalettePrinterShowsOnlyTheSelectedPalettesColours) {
  PrinterInfo info = small_model("Palette8");
  info.kind = OutputKind::Memory;
  Printer printer(info);
  Dib rgb = make_dib(2, 1, 24);
  const std::uint8_t pixels[6] = {20, 20, 190, 240, 250, 230};  // reddish, near white (blue, green, red)
  std::memcpy(rgb.row(0), pixels, sizeof pixels);
  Dib indexed = make_dib(1, 1, 8, {RGBQUAD{10, 10, 10, 0}});

  // LOGPALETTE already contains one entry, so room for two more makes the three used here.
  std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 3;
  log->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
  log->palPalEntry[1] = PALETTEENTRY{200, 0, 0, 0};
  log->palPalEntry[2] = PALETTEENTRY{255, 255, 255, 0};
  HPALETTE palette = CreatePalette(log);
  {
    Job job(printer);
    job.page();
    draw_dib(job.dc(), 0, 0, 2, 1, rgb);  // through the default palette
    // The first draw had to come before this, while the default palette was still selected. The
    // old palette is kept so that it can be put back.
    HPALETTE old = SelectPalette(job.dc(), palette, FALSE);
    // Selecting alone does not map the entries to the device; realizing does, so it comes before
    // the drawing that should use them.
    RealizePalette(job.dc());
    draw_dib(job.dc(), 0, 2, 2, 1, rgb);
    draw_dib(job.dc(), 0, 4, 1, 1, indexed);
    SelectPalette(job.dc(), old, FALSE);
    job.end_page();
  }
  // Deleted only after it was deselected from the printer DC, since a palette still in use must
  // not be deleted.
  DeleteObject(palette);

  const Raster& page = printer.pages().at(0);
  // Each colour goes to the nearest of the three entries: (190, 20, 20) to (200, 0, 0), the near
  // white to white, and the indexed (10, 10, 10) to black.
  EXPECT_EQ(page.pixel(5, 4 + 2), RGB(200, 0, 0));
  EXPECT_EQ(page.pixel(6, 4 + 2), RGB(255, 255, 255));
  EXPECT_EQ(page.pixel(5, 4 + 4), RGB(0, 0, 0));
  // Through the default palette the colours are those of the default palette, not the bitmap's.
  std::vector<PALETTEENTRY> defaults(256);
  // Cut down to the number of entries really returned. The unused rest of the 256 is zero and
  // would let black pass as a default colour.
  defaults.resize(
      GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 256, defaults.data()));
  for (int x : {5, 6}) {
    const COLORREF c = page.pixel(x, 4);
    EXPECT_TRUE(std::ranges::any_of(
        defaults, [&](const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue) == c; }))
        << std::hex << c;
  }
  // The bitmap's own colour must not come through, which shows that the default palette was
  // applied and not skipped.
  EXPECT_NE(page.pixel(5, 4), RGB(190, 20, 20));
}

}  // namespace
}  // namespace print
