// The printers' output side: registry and listing, file names, atomic files, the PDF writer and PNG
// encoding, checked against qpdf and poppler.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

#include "platform/print/atomic_file.h"
#include "platform/print/output_names.h"
#include "platform/print/pdf_writer.h"
#include "platform/print/png_writer.h"
#include "platform/print/print_testing.h"
#include "platform/print/printers.h"
#include "tests/platform/print/print_test_util.h"

namespace print {
namespace {

using test::TempDir;

TEST(PrinterRegistry, NamesAreShortUniqueWordsAndTheListingHasOneLinePerPrinter) {
  std::set<std::string> names;
  for (const PrinterInfo& p : printers()) {
    if (p.kind == OutputKind::Cups) continue;  // whatever the machine's CUPS server offers
    EXPECT_EQ(p.name.find(' '), std::string::npos) << p.name;
    // insert().second is false for a name already in the set, so a duplicate fails here and is
    // printed.
    EXPECT_TRUE(names.insert(p.name).second) << p.name;
    EXPECT_FALSE(p.note.empty()) << p.name;
  }
  for (const char* required : {"PDF", "PNG", "Memory", "A4", "NoStretchDIB", "Blank64K", "Garbled64K",
                               "NoBanding", "Palette8", "NoDDB"}) {
    EXPECT_TRUE(names.contains(required)) << required;
  }

  std::istringstream listing(list_printers());
  std::size_t lines = 0;
  for (std::string line; std::getline(listing, line); ++lines) {
    // Line n is compared with the nth registry entry, so the listing has to keep the registry's
    // order. A CUPS line is not compared but still counted, because the increment sits in the loop
    // header.
    const PrinterInfo& p = printers()[lines];
    if (p.kind == OutputKind::Cups) continue;
    EXPECT_EQ(line, p.name + "  " + std::string(kind_name(p.kind)) + "  " +
                        std::to_string(p.model.sheet_width) + "x" + std::to_string(p.model.sheet_height) +
                        "  600  " + p.note);
  }
  EXPECT_EQ(lines, printers().size());
  // The 23 characters end inside the resolution "600", so the note that follows is left out of
  // this comparison.
  EXPECT_EQ(printer_line(*find_printer("PDF")).substr(0, 23), "PDF  PDF  5100x6600  60");
}

TEST(PrinterRegistry, ModelsAreAsDocumented) {
  const gdi::PrinterCaps letter = find_printer("PDF")->model;
  // 5100 x 6600 pixels at 600 dpi is 8.5 x 11 inches. The border is uneven: 5100 - 100 - 4900
  // leaves 100 pixels on the right, and 6600 - 120 - 6300 leaves 180 at the bottom, against 100 on
  // the left and 120 at the top.
  EXPECT_EQ(letter.sheet_width, 5100);
  EXPECT_EQ(letter.sheet_height, 6600);
  EXPECT_EQ(letter.offset_x, 100);
  EXPECT_EQ(letter.offset_y, 120);
  EXPECT_EQ(letter.printable_width, 4900);
  EXPECT_EQ(letter.printable_height, 6300);
  EXPECT_EQ(letter.dpi_x, 600);
  EXPECT_EQ(letter.bits_per_pixel, 24);
  EXPECT_NE(letter.raster_caps & RC_BANDING, 0);
  EXPECT_EQ(letter.raster_caps & RC_PALETTE, 0);

  for (const char* name : {"Blank64K", "Garbled64K", "NoBanding"}) {
    EXPECT_EQ(find_printer(name)->model.raster_caps & RC_BANDING, 0) << name;
  }
  const gdi::PrinterCaps palette = find_printer("Palette8")->model;
  EXPECT_EQ(palette.bits_per_pixel, 8);
  EXPECT_NE(palette.raster_caps & RC_PALETTE, 0);

  EXPECT_EQ(find_printer("PNG")->kind, OutputKind::Png);
  EXPECT_EQ(find_printer("Memory")->kind, OutputKind::Memory);
  // A quirk may only sit on an entry whose kind is Pdf. Giving one to a PNG or Memory printer
  // fails here.
  for (const PrinterInfo& p : printers()) {
    if (p.quirk != Quirk::None) {
      EXPECT_EQ(p.kind, OutputKind::Pdf) << p.name;
    }
  }
  // The two results are compared as pointers: lookup ignores case and both spellings must lead to
  // the same registry entry, not just to equal ones.
  EXPECT_EQ(find_printer("a4"), find_printer("A4"));
  EXPECT_EQ(find_printer("Nope"), nullptr);
}

TEST(PrinterRegistry, AdHocPrintersKeepDriverAndOutputButHaveNoBorder) {
  // The arguments are the base printer, then width, height and one resolution for both axes. The
  // quirk, the kind and the missing banding flag come from the base; the sheet, and a printable
  // area equal to it, come from the numbers.
  const std::optional<PrinterInfo> p = ad_hoc_printer("Blank64K", 800, 600, 96);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->quirk, Quirk::BlankAboveLimit);
  EXPECT_EQ(p->kind, OutputKind::Pdf);
  EXPECT_EQ(p->model.raster_caps & RC_BANDING, 0);
  EXPECT_EQ(p->model.sheet_width, 800);
  EXPECT_EQ(p->model.printable_width, 800);
  EXPECT_EQ(p->model.printable_height, 600);
  EXPECT_EQ(p->model.offset_x, 0);
  EXPECT_EQ(p->model.offset_y, 0);
  EXPECT_EQ(p->model.dpi_y, 96);

  // A refusal is an empty optional: for an unknown base name, a side or resolution that is not
  // positive, or a page too large to hold. 100000 x 100000 pixels at 3 bytes each make the 30 GB.
  EXPECT_FALSE(ad_hoc_printer("Unknown", 10, 10, 72));
  EXPECT_FALSE(ad_hoc_printer("PNG", 0, 10, 72));
  EXPECT_FALSE(ad_hoc_printer("PNG", 10, -1, 72));
  EXPECT_FALSE(ad_hoc_printer("PNG", 10, 10, 0));
  EXPECT_FALSE(ad_hoc_printer("PNG", 100000, 100000, 600));  // a 30 GB page
}

TEST(OutputNames, DocumentNamesBecomeSafeFileNames) {
  // Replacement works on bytes, one underscore for each, so the two 2-byte UTF-8 letters give
  // four. A dot or dash is replaced only in first place, where it would make a hidden file or look
  // like an option: in "../../etc/passwd" the first dot and the slashes change and the other dots
  // stay. An empty name becomes "document".
  const struct {
    const char* doc;
    const char* file;
  } cases[] = {
      {"Report 2024", "Report_2024"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {".hidden", "_hidden"},
      {"-rf", "_rf"},
      {"", "document"},
      {"a/b\\c:d*e?f", "a_b_c_d_e_f"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "Gr____e"},
      {"v1.2_final-draft", "v1.2_final-draft"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_file_name(c.doc), c.file) << c.doc;
  // Long names are cut to 100 bytes, which leaves room for a page number and an extension within
  // usual file name limits.
  EXPECT_EQ(safe_file_name(std::string(300, 'x')).size(), 100u);
}

TEST(OutputNames, PdfAndPngPaths) {
  // A given output path wins and is used unchanged; the document name only counts when that path
  // is empty.
  EXPECT_EQ(pdf_path("", "My Job"), "My_Job.pdf");
  EXPECT_EQ(pdf_path("out/x.pdf", "My Job"), "out/x.pdf");
  EXPECT_EQ(png_page_path("", "My Job", 1), "My_Job-1.png");
  EXPECT_EQ(png_page_path("", "job", 12), "job-12.png");
  // With a given path the page number goes in front of the extension. The extension is recognised
  // in either case, comes out in lower case, and is added when the path has none. The number is
  // not padded, as page 12 above shows.
  EXPECT_EQ(png_page_path("out/page.png", "job", 1), "out/page-1.png");
  EXPECT_EQ(png_page_path("out/page.PNG", "job", 3), "out/page-3.png");
  EXPECT_EQ(png_page_path("out/page", "job", 2), "out/page-2.png");
}

TEST(AtomicFile, ReplacesOnlyOnCommitAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.file("out.pdf");
  test::write_file(target, "old");
  {
    AtomicFile file;
    ASSERT_EQ(file.open(target), "");
    file.write(std::string_view("new"));
    // Until commit the target keeps its old bytes, so a reader that comes in the middle of a job
    // sees a whole file.
    EXPECT_EQ(test::read_file(target), "old");
  }  // destroyed without commit
  EXPECT_EQ(test::read_file(target), "old");
  // names() lists the whole directory, so a temporary file left beside the target would show up as
  // a second entry.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.pdf"});

  AtomicFile file;
  ASSERT_EQ(file.open(target), "");
  file.write(std::string_view("new"));
  EXPECT_EQ(file.commit(), "");
  EXPECT_EQ(test::read_file(target), "new");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.pdf"});
}

TEST(AtomicFile, ARelativeTargetStaysWhereItWasOpened) {
  TempDir dir;
  TempDir elsewhere;
  AtomicFile file;
  {
    test::ScopedCwd cwd(dir.path());
    // The relative name is resolved while the first directory is current. Leaving the block
    // restores the old directory, and the next ScopedCwd moves to another one before anything is
    // written.
    ASSERT_EQ(file.open("out.pdf"), "");
  }
  test::ScopedCwd cwd(elsewhere.path());
  file.write(std::string_view("new"));
  EXPECT_EQ(file.commit(), "");
  EXPECT_EQ(test::read_file(dir.file("out.pdf")), "new");
  // If commit resolved the name again, the file would land here instead.
  EXPECT_TRUE(elsewhere.names().empty());
}

TEST(AtomicFile, AFailedWriteLeavesThePreviousFileUntouched) {
  TempDir dir;
  const std::string target = dir.file("out.pdf");
  test::write_file(target, "old");
  AtomicFile file;
  ASSERT_EQ(file.open(target), "");
  // Writes fail only around this one call and work again by the time commit runs. The error
  // therefore has to be remembered from write() and reported by commit(), which must then refuse
  // to replace the target.
  testing::fail_writes(true);
  file.write(std::string_view("new"));
  testing::fail_writes(false);
  const std::string error = file.commit();
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(test::read_file(target), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.pdf"});
}

TEST(AtomicFile, UnwritablePlacesGiveAReason) {
  TempDir dir;
  test::write_file(dir.file("plain"), "x");
  AtomicFile file;
  // One AtomicFile is used for all three attempts, so a failed open must leave it fit for another.
  // The message carries both the path and the system's reason.
  std::string error = file.open(dir.file("missing/out.pdf"));
  EXPECT_NE(error.find("missing/out.pdf"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  error = file.open(dir.file("plain/out.pdf"));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
  error = file.open(dir.path().string());
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  EXPECT_FALSE(file.is_open());
}

TEST(AtomicFile, ALinkIsFollowedAndTheFileItNamesReplacedKeepingItsMode) {
  TempDir dir;
  test::write_file(dir.file("real.pdf"), "old");
  // 0640 differs from the 0600 typical of temporary files and from the usual default of 0644, so a
  // mode that was not carried over would be noticed.
  ASSERT_EQ(::chmod(dir.file("real.pdf").c_str(), 0640), 0);
  // The link targets are relative and so count from the links' own directory, not the current one.
  // chain.pdf leads over link.pdf to real.pdf, two steps; dangling.pdf names a file that does not
  // exist yet and is created by the commit.
  std::filesystem::create_symlink("real.pdf", dir.path() / "link.pdf");
  std::filesystem::create_symlink("link.pdf", dir.path() / "chain.pdf");
  std::filesystem::create_symlink("made.pdf", dir.path() / "dangling.pdf");
  for (const char* name : {"chain.pdf", "dangling.pdf"}) {
    AtomicFile file;
    ASSERT_EQ(file.open(dir.file(name)), "") << name;
    file.write(std::string_view("new"));
    EXPECT_EQ(file.commit(), "") << name;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "chain.pdf"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.pdf"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "dangling.pdf"));
  EXPECT_EQ(test::read_file(dir.file("real.pdf")), "new");
  EXPECT_EQ(test::read_file(dir.file("made.pdf")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(dir.file("real.pdf").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"chain.pdf", "dangling.pdf", "link.pdf", "made.pdf", "real.pdf"}));
}

TEST(AtomicFile, StreamsAreWrittenDirectlyAndOtherNodesRefused) {
  TempDir dir;
  // A FIFO, read by another thread while it is written.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  EXPECT_TRUE(is_stream_target(dir.file("fifo")));
  std::string received;
  // The reader has to start before the open below: opening a FIFO for writing normally waits until
  // someone opens it for reading, and one thread alone would hang.
  std::thread reader([&] { received = test::read_file(dir.file("fifo")); });
  {
    // The block ends the file's life before the join. read_file reads up to end of file, which a
    // FIFO reports only once its write end is closed.
    AtomicFile file;
    ASSERT_EQ(file.open(dir.file("fifo")), "");
    EXPECT_TRUE(file.is_stream());
    file.write(std::string_view("through the pipe"));
    EXPECT_EQ(file.commit(), "");
  }
  // The join also makes it correct to look at received, which the other thread fills.
  reader.join();
  EXPECT_EQ(received, "through the pipe");

  // "-" is the standard output, here a pipe put in its place for the test.
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // Text still buffered in stdout would otherwise be flushed into the pipe later and mix with the
  // bytes under test.
  std::fflush(stdout);
  // This duplicate is the only way back to the real standard output, where the test's own report
  // goes.
  const int saved_stdout = ::dup(STDOUT_FILENO);
  ::dup2(pipe_fds[1], STDOUT_FILENO);
  {
    AtomicFile file;
    ASSERT_EQ(file.open("-"), "");
    file.write(std::string_view("to stdout"));
    EXPECT_EQ(file.commit(), "");
  }
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
  ::close(pipe_fds[1]);
  char buffer[64] = {};
  // "to stdout" is 9 bytes, few enough for the pipe to hold until they are read here in the same
  // thread. The buffer starts zeroed, so the text is terminated.
  EXPECT_EQ(::read(pipe_fds[0], buffer, sizeof buffer), 9);
  ::close(pipe_fds[0]);
  EXPECT_EQ(std::string(buffer), "to stdout");

  // A character device stays the device.
  AtomicFile null;
  // A commit by renaming would put a regular file where the device was, which the S_ISCHR check
  // below would show.
  ASSERT_EQ(null.open("/dev/null"), "");
  null.write(std::string_view("gone"));
  EXPECT_EQ(null.commit(), "");
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // A socket can be neither replaced nor written as a stream.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sock_path = dir.file("sock");
  // sun_path is a short fixed array. The strict comparison keeps one zero byte after the path,
  // since addr starts zeroed.
  ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, sock_path.c_str(), sock_path.size());
  // Binding creates the socket's node in the directory; closing the descriptor does not remove it,
  // so it is still listed at the end.
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  AtomicFile file;
  const std::string error = file.open(sock_path);
  EXPECT_NE(error.find("not a regular file, FIFO or character device"), std::string::npos) << error;
  ::close(sock);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"fifo", "sock"}));
}

TEST(AtomicFile, ACancelledFileIsNeverPutInPlace) {
  TempDir dir;
  const std::string target = dir.file("out.pdf");
  test::write_file(target, "old");
  AtomicFile file;
  ASSERT_EQ(file.open(target), "");
  file.write(std::string_view("new"));
  file.cancel();
  // A write after cancel is accepted without effect, so a caller need not check before each write.
  // It is commit that reports the cancellation.
  file.write(std::string_view("more"));
  const std::string error = file.commit();
  EXPECT_NE(error.find("canceled"), std::string::npos) << error;
  EXPECT_EQ(test::read_file(target), "old");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"out.pdf"});
}

// A 4-entry grey-and-colour palette as PDF wants it.
std::vector<std::uint8_t> pdf_palette(std::initializer_list<COLORREF> colors, std::size_t entries) {
  // Entries beyond the given colours stay black. The bytes are in R, G, B order, unlike the B, G,
  // R of a Raster, and there must be no more colours than entries.
  std::vector<std::uint8_t> p(entries * 3, 0);
  std::size_t i = 0;
  for (COLORREF c : colors) {
    p[i * 3] = GetRValue(c);
    p[i * 3 + 1] = GetGValue(c);
    p[i * 3 + 2] = GetBValue(c);
    ++i;
  }
  return p;
}

// Fills a rectangle whose right and bottom edges are excluded. Rows follow each other without
// padding: in a raster 40 wide, pixel (1, 1) starts at byte (1 * 40 + 1) * 3 = 123. Nothing is
// clipped, so the rectangle must lie inside the raster.
void paint(Raster& r, const RECT& rect, COLORREF color) {
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * r.width + x) * 3;
      r.bgr[at] = GetBValue(color);
      r.bgr[at + 1] = GetGValue(color);
      r.bgr[at + 2] = GetRValue(color);
    }
  }
}

// One page at 72 dpi, so that a sheet pixel is one point: indexed 1-, 4- and 8-bit images, an RGB
// image, a fill under a two-rectangle clip, and a clipped image. Rendered by poppler it must give
// exactly the pixels drawn by hand.
TEST(PdfWriter, PagesRenderPixelExactAndPassQpdf) {
  TempDir dir;
  const std::string path = dir.file("t.pdf");
  AtomicFile file;
  ASSERT_EQ(file.open(path), "");
  PdfWriter pdf(file);
  // White stands for bare paper; each drawing step below is repeated on this raster by hand.
  Raster expected = test::solid_raster(40, 30, RGB(255, 255, 255));

  pdf.begin_page(40, 30, 72, 72);
  // 1 bit, 10 x 2: a checker of two colours; 10 pixels need two bytes a row.
  PdfImage one{10, 2, 1, pdf_palette({RGB(200, 0, 0), RGB(0, 0, 200)}, 2), {0xAA, 0x80, 0x55, 0x40}};
  // An empty clip list means the image is not clipped.
  pdf.image(one, RECT{1, 1, 11, 3}, {});
  // The highest bit is the leftmost pixel. 0xAA 0x80 reads 1010101010, so the first row starts
  // with index 1, the blue, and 0x55 0x40 starts the second with index 0, the red. The last six
  // bits of each row are padding.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 10; ++x) {
      paint(expected, RECT{1 + x, 1 + y, 2 + x, 2 + y}, (x + y) % 2 == 0 ? RGB(0, 0, 200) : RGB(200, 0, 0));
    }
  }
  // 4 bit, 3 x 1: indices 1, 2, 15.
  PdfImage four{3, 1, 4, pdf_palette({0, RGB(1, 2, 3), RGB(250, 128, 7)}, 16), {0x12, 0xF0}};
  // Entry 15 starts at byte 15 * 3 = 45. The data bytes 0x12 0xF0 split into 1, 2, 15 and an
  // unused half byte.
  four.palette[45] = 9;
  four.palette[46] = 99;
  four.palette[47] = 199;
  pdf.image(four, RECT{20, 1, 23, 2}, {});
  paint(expected, RECT{20, 1, 21, 2}, RGB(1, 2, 3));
  paint(expected, RECT{21, 1, 22, 2}, RGB(250, 128, 7));
  paint(expected, RECT{22, 1, 23, 2}, RGB(9, 99, 199));
  // 8 bit, 2 x 2, scaled to 8 x 8. Poppler smooths images enlarged less than four times, so only
  // this enlargement has exact pixels.
  PdfImage eight{
      2, 2, 8, pdf_palette({RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90)}, 256), {0, 1, 2, 0}};
  pdf.image(eight, RECT{30, 1, 38, 9}, {});
  paint(expected, RECT{30, 1, 34, 5}, RGB(10, 20, 30));
  paint(expected, RECT{34, 1, 38, 5}, RGB(40, 50, 60));
  paint(expected, RECT{30, 5, 34, 9}, RGB(70, 80, 90));
  paint(expected, RECT{34, 5, 38, 9}, RGB(10, 20, 30));
  // RGB, 2 x 1.
  PdfImage rgb{2, 1, 8, {}, {1, 2, 3, 254, 253, 128}};
  // With an empty palette the samples are the colours themselves, three bytes a pixel in R, G, B
  // order.
  pdf.image(rgb, RECT{1, 10, 3, 11}, {});
  paint(expected, RECT{1, 10, 2, 11}, RGB(1, 2, 3));
  paint(expected, RECT{2, 10, 3, 11}, RGB(254, 253, 128));
  // A fill through a clip of two rectangles.
  const RECT clip[] = {RECT{5, 15, 10, 20}, RECT{12, 15, 15, 25}};
  // The fill is as large as the page, so whatever is painted outside the two rectangles comes from
  // a faulty clip.
  pdf.fill(RECT{0, 0, 40, 30}, RGB(128, 64, 33), clip);
  paint(expected, clip[0], RGB(128, 64, 33));
  paint(expected, clip[1], RGB(128, 64, 33));
  // An image mostly clipped away.
  const RECT narrow[] = {RECT{21, 21, 23, 22}};
  PdfImage block{4, 4, 8, {}, std::vector<std::uint8_t>(48, 77)};
  // The 4 x 4 image of 48 bytes keeps its place and scale; the clip lets just the pixels (21, 21)
  // and (22, 21) through.
  pdf.image(block, RECT{20, 20, 24, 24}, narrow);
  paint(expected, narrow[0], RGB(77, 77, 77));
  pdf.end_page();

  // A page with nothing drawn on it must still count and come out white.
  pdf.begin_page(40, 30, 72, 72);
  pdf.end_page();
  // The order matters: finish() completes the document in the file, then commit() puts it at the
  // path that the tools below read.
  pdf.finish();
  ASSERT_EQ(file.commit(), "");

  EXPECT_TRUE(test::qpdf_accepts(path));
  EXPECT_EQ(test::pdf_page_count(path), 2);
  const std::optional<Raster> page = test::render_pdf_page(path, 1, 72);
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(test::first_difference(*page, expected), "");
  const std::optional<Raster> blank = test::render_pdf_page(path, 2, 72);
  ASSERT_TRUE(blank.has_value());
  EXPECT_EQ(test::first_difference(*blank, test::solid_raster(40, 30, RGB(255, 255, 255))), "");
}

TEST(PdfWriter, PageBoxIsTheSheetAtItsResolution) {
  TempDir dir;
  const std::string path = dir.file("t.pdf");
  AtomicFile file;
  ASSERT_EQ(file.open(path), "");
  PdfWriter pdf(file);
  // The resolutions differ: 300 pixels at 600 dpi and 150 at 300 dpi are both half an inch, so the
  // page is square although its pixel counts are not.
  pdf.begin_page(300, 150, 600, 300);
  pdf.fill(RECT{0, 0, 150, 150}, RGB(0, 0, 0), {});
  pdf.end_page();
  pdf.finish();
  ASSERT_EQ(file.commit(), "");
  EXPECT_TRUE(test::qpdf_accepts(path));
  // At 600 dpi the page is 300 x 300 pixels; the fill covers its left half, all the way down.
  const std::optional<Raster> page = test::render_pdf_page(path, 1, 600);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->width, 300);
  ASSERT_EQ(page->height, 300);
  EXPECT_EQ(page->pixel(0, 0), RGB(0, 0, 0));
  // Column 149 is the last one filled and row 299 the last of the page; each sheet row covers two
  // rendered rows.
  EXPECT_EQ(page->pixel(149, 299), RGB(0, 0, 0));
  EXPECT_EQ(page->pixel(150, 0), RGB(255, 255, 255));
}

TEST(PngEncoding, RoundTripsThroughLibpng) {
  TempDir dir;
  // A row of 7 pixels is 21 bytes, not a multiple of four, so a mistaken row padding would shift
  // the picture. The colours below have unequal red and blue, which shows up swapped channels.
  Raster raster = test::solid_raster(7, 5, RGB(255, 255, 255));
  paint(raster, RECT{1, 1, 3, 4}, RGB(1, 2, 3));
  paint(raster, RECT{6, 4, 7, 5}, RGB(250, 0, 128));
  std::vector<std::uint8_t> png;
  ASSERT_EQ(encode_png(raster, png), "");
  test::write_file(dir.file("p.png"), std::string(png.begin(), png.end()));
  const std::optional<Raster> back = test::read_png(dir.file("p.png"));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(test::first_difference(*back, raster), "");
}

TEST(PngEncoding, StopsBetweenRowsWhenAsked) {
  const Raster raster = test::solid_raster(7, 20, RGB(255, 255, 255));
  std::vector<int> asked;
  // The vector starts filled so that the last check can tell a cleared result from an untouched
  // one.
  std::vector<std::uint8_t> png{1, 2, 3};
  EXPECT_EQ(encode_png(raster, png,
                       [&](int row, int rows) {
                         EXPECT_EQ(rows, 20);
                         asked.push_back(row);
                         return row < 5;
                       }),
            "cancelled");
  // The callback is asked before each row and the first false ends the work: rows 0 to 4 are
  // allowed, row 5 is asked about and refused, and no later row is asked about.
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(png.empty());
}

}  // namespace
}  // namespace print
