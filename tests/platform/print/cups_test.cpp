// CUPS destinations as printers, against a private CUPS server: discovery and geometry, jobs streamed
// as the PDF printer's document, cancelled and refused jobs, and an absent server.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/print/printers.h"
#include "tests/platform/print/print_test_util.h"
#include "tests/support/cups_server.h"

namespace print {
namespace {

using test::TempDir;
using ::testing::HasSubstr;

// The tests reach their private server through the inherited cups(): they wait for it, stop it and
// read what it received.
class CupsTest : public prn::testing::PrivateCupsTest {};

// A page's drawing: a fill and a 40 x 30 bitmap of many colours at its own size, so that the page
// rendered from the PDF must match the page raster pixel for pixel.
void draw_page(HDC dc, int page) {
  // The fill colour and the page number added to the bitmap's green make the pages differ, so
  // swapped or repeated pages show up in a comparison.
  HBRUSH brush = CreateSolidBrush(page == 1 ? RGB(200, 30, 60) : RGB(20, 90, 210));
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 0, 0, 300, 40, PATCOPY);
  // The brush must leave the DC before it is deleted, as GDI does not delete an object that is
  // still selected.
  SelectObject(dc, old);
  DeleteObject(brush);
  constexpr int kW = 40, kH = 30;
  // A row is 40 * 3 = 120 bytes, already a multiple of the four a DIB row is aligned to, so no
  // padding is needed.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(kW) * kH * 3);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &bits[(static_cast<std::size_t>(y) * kW + x) * 3];
      // The factors keep each channel within a byte without wrapping: at most 39 * 6 = 234 here,
      // 29 * 8 + 2 = 234 in the next for page 2, and 250 down to 133 in the last.
      p[0] = static_cast<std::uint8_t>(x * 6);
      p[1] = static_cast<std::uint8_t>(y * 8 + page);
      p[2] = static_cast<std::uint8_t>(250 - x * 3);
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kW;
  // A negative height means the rows run from the top down, matching the order in which the loop
  // filled them.
  info.bmiHeader.biHeight = -kH;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  StretchDIBits(dc, 50, 60, kW, kH, 0, 0, kW, kH, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Runs a job of `pages` pages on the printer; returns StartDoc's result, or <= 0 for the first step
// that failed.
int print_job(const Printer& printer, const char16_t* title, int pages) {
  HDC dc = printer.create_dc();
  DOCINFOW doc{sizeof(DOCINFOW), title, nullptr, nullptr, 0};
  const int job = StartDocW(dc, &doc);
  // When StartDoc fails, the loop and EndDoc are skipped and its own result is returned unchanged.
  int result = job;
  for (int page = 1; page <= pages && result > 0; ++page) {
    // -1 stands for StartPage, -2 for EndPage and -3 for EndDoc. The page is still drawn after a
    // failed StartPage, but EndPage is skipped and the loop ends.
    if (StartPage(dc) <= 0) result = -1;
    draw_page(dc, page);
    if (result > 0 && EndPage(dc) <= 0) result = -2;
  }
  if (result > 0 && EndDoc(dc) <= 0) result = -3;
  // Runs on each path; after a failed page it is the only call that ends the job, since EndDoc is
  // skipped.
  DeleteDC(dc);
  return result;
}

TEST_F(CupsTest, DestinationsAreListedAfterOurOwnWithTheirGeometry) {
  const std::vector<PrinterInfo>& all = printers();
  EXPECT_EQ(all.front().name, "PDF");
  EXPECT_TRUE(printers_problem().empty()) << printers_problem();

  // Sizes and offsets are device pixels. For Pass, points are scaled by 300 / 72: 420 pt give 1750
  // and 18 pt give 75. The printable width is (420 - 2 * 18) pt, or 1600, and the height (595 - 18
  // - 36) pt, or 2254. For Raw, 105 mm / 25.4 * 600 gives 2480.
  struct Expected {
    const char* name;
    int sheet_width, sheet_height, offset_x, offset_y, printable_width, printable_height, dpi, bits;
    bool is_default;
    const char* media;
  };
  // Raw names A6 only: 105 x 148 mm at the 600 dpi of a printer that states none, no margins, and
  // monochrome like every raw queue. Pass states A5 (420 x 595 pt) with margins of 18 pt and 36 pt
  // at the bottom, at 300 dpi, in colour.
  const Expected expected[] = {
      {"Raw", 2480, 3496, 0, 0, 2480, 3496, 600, 1, true, "iso_a6_105x148mm"},
      {"Pass", 1750, 2479, 75, 75, 1600, 2254, 300, 24, false, "iso_a5_148x210mm"},
      {"Closed", 5100, 6600, 0, 0, 5100, 6600, 600, 1, false, "na_letter_8.5x11in"},
  };
  for (const Expected& e : expected) {
    const PrinterInfo* p = find_printer(e.name);
    ASSERT_NE(p, nullptr) << e.name;
    EXPECT_EQ(p->kind, OutputKind::Cups) << e.name;
    EXPECT_EQ(p->is_default, e.is_default) << e.name;
    EXPECT_EQ(p->media, e.media) << e.name;
    EXPECT_THAT(p->note, HasSubstr(e.media)) << e.name;

    Printer printer(*p);
    HDC dc = printer.create_dc();
    const int got[] = {GetDeviceCaps(dc, PHYSICALWIDTH),   GetDeviceCaps(dc, PHYSICALHEIGHT),
                       GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                       GetDeviceCaps(dc, HORZRES),         GetDeviceCaps(dc, VERTRES),
                       GetDeviceCaps(dc, LOGPIXELSX),      GetDeviceCaps(dc, BITSPIXEL)};
    // Compared element by element, so the order must match the GetDeviceCaps calls above.
    const int want[] = {e.sheet_width,     e.sheet_height,     e.offset_x, e.offset_y,
                        e.printable_width, e.printable_height, e.dpi,      e.bits};
    EXPECT_THAT(got, ::testing::ElementsAreArray(want)) << e.name;
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BANDING, 0) << e.name;
    DeleteDC(dc);
  }
  // The name is found in another case too. The cut at 24 characters compares name, kind and sheet
  // size, and just the first character of what follows.
  EXPECT_EQ(printer_line(*find_printer("pass")).substr(0, 24), "Pass  cups  1750x2479  3");
  EXPECT_THAT(find_printer("Raw")->note, HasSubstr("default"));
  // Pointers are compared: the name with its kind in front leads to the same list entry, not to a
  // copy.
  EXPECT_EQ(find_printer("cups:Pass"), find_printer("Pass"));
}

TEST_F(CupsTest, AJobSendsThePdfPrintersDocumentWithTitleCopiesAndMedia) {
  TempDir dir;
  Printer queue = *Printer::named("Pass");
  queue.set_copies(2);
  // Keeps the page rasters after printing; the comparison at the end of the test needs them.
  queue.set_keep_pages(true);
  const int job = print_job(queue, u"Quarterly report", 2);
  ASSERT_GT(job, 0) << queue.log().error;
  EXPECT_EQ(queue.log().job_id, job);
  EXPECT_EQ(queue.log().state, JobLog::State::Finished);
  // The server works on the job after EndDoc has returned, so its records and output are read only
  // once it is idle.
  ASSERT_TRUE(cups().wait_idle());

  const std::vector<prn::testing::CupsJobRecord> jobs = cups().jobs("Pass");
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back().id, job);
  EXPECT_TRUE(jobs.back().completed);
  EXPECT_EQ(jobs.back().title, "Quarterly report");
  // CUPS hands a backend the job id, user, title, copies and options in that order, so the title
  // is at index 2 and the options at 4.
  const std::vector<std::string> args = cups().backend_args("Pass");
  ASSERT_GE(args.size(), 5u);
  EXPECT_EQ(args[2], "Quarterly report");
  EXPECT_EQ(args[3], "2");
  EXPECT_THAT(args[4], HasSubstr("media=iso_a5_148x210mm"));

  // The same job on a PDF printer of the same model writes the very same document.
  PrinterInfo as_file = queue.info();
  // Only the kind changes. The model stays the same, so both jobs draw on the same sheet at the
  // same resolution.
  as_file.kind = OutputKind::Pdf;
  Printer file_printer(as_file);
  file_printer.set_output_path(dir.file("same.pdf"));
  ASSERT_GT(print_job(file_printer, u"Quarterly report", 2), 0);
  const std::string sent = test::read_file(cups().output("Pass"));
  // Equal byte for byte, so nothing that varies between runs or printers, such as a job id or a
  // creation time, may get into the document. The file printer was given no copies: their number
  // travels as a job option, not in the PDF.
  EXPECT_EQ(sent, test::read_file(dir.file("same.pdf")));

  EXPECT_TRUE(test::qpdf_accepts(cups().output("Pass")));
  // Two pages, not four, although two copies were ordered.
  EXPECT_EQ(test::pdf_page_count(cups().output("Pass")), 2);
  for (int page = 1; page <= 2; ++page) {
    // 300 is the queue's own resolution, so one rendered pixel stands for one device pixel and no
    // scaling blurs the comparison. Pages count from 1 here but from 0 in pages().
    const auto rendered = test::render_pdf_page(cups().output("Pass"), page, 300);
    ASSERT_TRUE(rendered.has_value());
    EXPECT_EQ(test::first_difference(*rendered, queue.pages().at(page - 1)), "") << "page " << page;
  }
}

TEST_F(CupsTest, AnotherMediaOfTheDestinationChangesTheSheetAndTheJob) {
  // For Letter on Pass, 612 x 792 pt at 300 dpi make 2550 x 3300, and the margins leave (612 - 36)
  // pt = 2400 by (792 - 72) pt = 3000. For A5 on Raw, 210 mm at 600 dpi is 4960.6, rounded to
  // 4961.
  struct Case {
    const char* queue;
    const char* media;
    int sheet_width, sheet_height, offset_x, offset_y, printable_width, printable_height;
  } cases[] = {
      // Letter with the driver's margins: 18 pt at the sides, 36 pt at top and bottom, at 300 dpi.
      {"Pass", "na_letter_8.5x11in", 2550, 3300, 75, 150, 2400, 3000},
      // A raw queue takes any size by name, without margins, at 600 dpi.
      {"Raw", "iso_a5_148x210mm", 3496, 4961, 0, 0, 3496, 4961},
  };
  for (const Case& c : cases) {
    Printer queue = *Printer::named(c.queue);
    // set_media answers with an empty string on success and with the reason on refusal.
    ASSERT_EQ(queue.set_media(c.media), "") << c.queue;
    const gdi::PrinterCaps& m = queue.info().model;
    const int got[] = {m.sheet_width, m.sheet_height,    m.offset_x,
                       m.offset_y,    m.printable_width, m.printable_height};
    const int want[] = {c.sheet_width, c.sheet_height,    c.offset_x,
                        c.offset_y,    c.printable_width, c.printable_height};
    EXPECT_THAT(got, ::testing::ElementsAreArray(want)) << c.queue;
    // The new sheet must also reach the server: the job's options have to name the chosen media,
    // not the destination's default.
    ASSERT_GT(print_job(queue, u"other media", 1), 0) << queue.log().error;
    ASSERT_TRUE(cups().wait_idle());
    const std::vector<std::string> args = cups().backend_args(c.queue);
    ASSERT_GE(args.size(), 5u);
    EXPECT_THAT(args[4], HasSubstr(std::string("media=") + c.media)) << c.queue;
  }

  Printer pass = *Printer::named("Pass");
  // A copy, not a reference, which would follow a change and make the check after the refusal pass
  // regardless.
  const gdi::PrinterCaps before = pass.info().model;
  EXPECT_THAT(pass.set_media("iso_a3_297x420mm"), HasSubstr("offers no media 'iso_a3_297x420mm'"));
  EXPECT_EQ(pass.info().model.sheet_width, before.sheet_width);
  EXPECT_THAT(Printer::named("PDF")->set_media("iso_a5_148x210mm"), HasSubstr("only a CUPS printer"));
}

TEST_F(CupsTest, AbortedDeletedAndEmptyJobsPrintNothing) {
  struct Case {
    const char* what;
    int pages_before;  // pages ended before the job ends
    enum { Abort, Delete, EndWithoutPages } how;
  } cases[] = {{"AbortDoc after a page", 1, Case::Abort},
               {"AbortDoc before any page", 0, Case::Abort},
               {"DeleteDC in a page", 1, Case::Delete},
               {"EndDoc without pages", 0, Case::EndWithoutPages}};
  for (const Case& c : cases) {
    Printer queue = *Printer::named("Raw");
    HDC dc = queue.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), u"abandoned", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &doc);
    ASSERT_GT(job, 0) << c.what << ": " << queue.log().error;
    for (int page = 1; page <= c.pages_before; ++page) {
      StartPage(dc);
      draw_page(dc, page);
      ASSERT_GT(EndPage(dc), 0) << c.what;
    }
    // AbortDoc meets an open page in both cases, once after a finished page and once with none.
    // For Delete neither branch runs, so DeleteDC alone has to abandon the job.
    if (c.how == Case::Abort) {
      StartPage(dc);
      EXPECT_GT(AbortDoc(dc), 0) << c.what;
    }
    if (c.how == Case::EndWithoutPages) {
      // Ending a document without pages counts as success for the caller, yet the server must show
      // the job as cancelled.
      EXPECT_GT(EndDoc(dc), 0) << c.what;
    }
    DeleteDC(dc);

    ASSERT_TRUE(cups().wait_idle()) << c.what;
    const auto jobs = cups().jobs("Raw");
    ASSERT_FALSE(jobs.empty()) << c.what;
    // StartDoc already created the job on the server, so even a job without pages has a record
    // there, under the id StartDoc returned.
    EXPECT_EQ(jobs.back().id, job) << c.what;
    EXPECT_TRUE(jobs.back().canceled) << c.what;
    EXPECT_FALSE(std::filesystem::exists(cups().output("Raw"))) << c.what;
  }
}

TEST_F(CupsTest, AQueueRefusingJobsFailsStartDocWithTheServersMessage) {
  Printer closed = *Printer::named("Closed");
  // The refusal comes from StartDoc itself, before anything is drawn, and print_job passes its
  // result on.
  EXPECT_EQ(print_job(closed, u"refused", 1), SP_ERROR);
  EXPECT_EQ(closed.log().state, JobLog::State::Failed);
  EXPECT_THAT(closed.log().error, HasSubstr("'Closed'"));
  // A word from the server's own explanation, which must survive into the log beside the queue's
  // name.
  EXPECT_THAT(closed.log().error, HasSubstr("accepting"));
  EXPECT_TRUE(cups().jobs("Closed").empty());
}

TEST_F(CupsTest, AStoppedServerFailsTheJobAndLeavesOurOwnPrinters) {
  Printer queue = *Printer::named("Pass");
  HDC dc = queue.create_dc();
  DOCINFOW doc{sizeof(DOCINFOW), u"interrupted", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &doc), 0);
  StartPage(dc);
  draw_page(dc, 1);
  ASSERT_GT(EndPage(dc), 0);
  // The server goes away between two pages: the job exists and its first page was accepted, so the
  // loss can only show in the calls that follow.
  cups().stop();
  StartPage(dc);
  draw_page(dc, 2);
  const bool page_ok = EndPage(dc) > 0;
  const bool doc_ok = EndDoc(dc) > 0;
  DeleteDC(dc);
  // The loss may be noticed at EndPage or not before EndDoc, so either may fail, but not both may
  // succeed.
  EXPECT_FALSE(page_ok && doc_ok) << "a job the server never took is reported as printed";
  EXPECT_EQ(queue.log().state, JobLog::State::Failed);
  EXPECT_FALSE(queue.log().error.empty());

  const std::string absent = "cannot reach the CUPS server at " + cups().server() + ": Connection refused";
  // The same Printer is used again after its failed job: StartDoc fails at once, and the log holds
  // the new reason instead of the old one.
  EXPECT_EQ(print_job(queue, u"too late", 1), SP_ERROR);
  EXPECT_EQ(queue.log().error, absent);

  // The list is built anew without the server: its destinations must be gone rather than linger
  // from the earlier listing, while the PDF printer stays usable.
  const std::vector<PrinterInfo>& left = refresh_printers();
  EXPECT_EQ(printers_problem(), absent);
  for (const PrinterInfo& p : left) EXPECT_NE(p.kind, OutputKind::Cups) << p.name;
  EXPECT_NE(find_printer("PDF"), nullptr);
  EXPECT_EQ(find_printer("Pass"), nullptr);
}

}  // namespace
}  // namespace print
