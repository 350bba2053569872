// Both engines on CUPS destinations of a private server: an image and a form reach the queue as a PDF
// whose pages show what the engines drew.
#include <gtest/gtest.h>

#include <memory>

#include "platform/print/printers.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/printers.h"
#include "printing/PrnDib.h"
#include "printing/PrnForm.h"
#include "tests/platform/print/print_test_util.h"
#include "tests/printing/prndib/dib_print_fixture.h"
#include "tests/printing/prnform/form_fixture.h"
#include "tests/support/cups_server.h"

namespace {

// Each job test opens a document with start, lets an engine draw on the returned DC, then gives
// that DC to expect_printed, which closes the job and compares the queue's output with the page
// raster kept by the printer. The DC belongs to expect_printed from then on, because it deletes
// it. The last test goes through the printer object and its dialog instead, and checks the
// arguments the backend received.
class CupsEnginesTest : public prn::testing::PrivateCupsTest {
 protected:
  // Ends the job begun on `dc` and checks what the queue printed against the page the job drew.
  static void expect_printed(print::Printer& queue, HDC dc, int job, const std::string& title) {
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0) << queue.log().error;
    DeleteDC(dc);
    // The server works on the job after EndDoc has returned, so its state and output can be read
    // only once the queue is idle.
    ASSERT_TRUE(cups().wait_idle());
    const std::string queue_name = queue.info().name;
    const auto jobs = cups().jobs(queue_name);
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().id, job);
    EXPECT_TRUE(jobs.back().completed);
    EXPECT_EQ(jobs.back().title, title);
    const std::string out = cups().output(queue_name);
    EXPECT_TRUE(print::test::qpdf_accepts(out));
    ASSERT_EQ(print::test::pdf_page_count(out), 1);
    // Rendered at the queue's own resolution, so that both rasters have the same pixel grid and
    // can be compared without scaling.
    const auto page = print::test::render_pdf_page(out, 1, queue.info().model.dpi_x);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(print::test::first_difference(*page, queue.pages().at(0)), "");
  }

  // Opens a one-page job and stores its id in `job` for expect_printed. Failures are EXPECTs
  // because ASSERT needs a function returning void. Pages must be kept from the start, since the
  // checks read queue.pages() after the job has ended.
  static HDC start(print::Printer& queue, const char16_t* title, int& job) {
    queue.set_keep_pages(true);
    HDC dc = queue.create_dc();
    DOCINFOW doc{sizeof(DOCINFOW), title, nullptr, nullptr, 0};
    job = StartDocW(dc, &doc);
    EXPECT_GT(job, 0) << queue.log().error;
    EXPECT_GT(StartPage(dc), 0);
    return dc;
  }
};

TEST_F(CupsEnginesTest, AnImageReachesTheRawQueue) {
  prn_test::PackedDib image = prn_test::pattern24(300, 200);
  print::Printer queue = *print::Printer::named("Raw");
  int job = 0;
  HDC dc = start(queue, u"pattern.bmp", job);
  ASSERT_EQ(prn_test::print_whole(dc, image, 40, 30, 300, 200), 1);
  expect_printed(queue, dc, job, "pattern.bmp");
  const gdi::PrinterCaps& m = queue.info().model;
  const print::Raster& page = queue.pages().at(0);
  for (int y = 0; y < 200; y += 23) {
    for (int x = 0; x < 300; x += 29) {
      // The raster covers the whole sheet while DC coordinates start at the printable area, hence
      // the offsets: image pixel (29, 23) is looked up at (offset_x + 69, offset_y + 53).
      EXPECT_EQ(page.pixel(m.offset_x + 40 + x, m.offset_y + 30 + y), prn_test::pattern_color(x, y));
    }
  }
}

TEST_F(CupsEnginesTest, AFormReachesTheColourQueue) {
  prnform_test::SampleForm sample;
  print::Printer queue = *print::Printer::named("Pass");
  int job = 0;
  HDC dc = start(queue, u"sample form", job);
  // At its own size, so that the PDF rendered back equals the page pixel for pixel.
  ASSERT_EQ(PrnFormPrint(sample.form(), dc, 0, 0, sample.width(), sample.height(),
                         TRect(0, 0, sample.width(), sample.height()), nullptr, nullptr, {}, {}, nullptr),
            -1);
  expect_printed(queue, dc, job, "sample form");
  const gdi::PrinterCaps& m = queue.info().model;
  // The OnPaint handler's red rectangle, and the form's own colour below the label.
  EXPECT_EQ(queue.pages().at(0).pixel(m.offset_x + 10, m.offset_y + 10), RGB(200, 30, 30));
  EXPECT_EQ(queue.pages().at(0).pixel(m.offset_x + 2, m.offset_y + 125), RGB(230, 225, 200));
}

TEST_F(CupsEnginesTest, ThePrinterObjectPrintsOnTheDefaultDestinationWithTheDialogsCopies) {
  // Takes over the previous global printer, so that Printer() below creates a new one without
  // settings from earlier tests.
  std::unique_ptr<TPrinter> fresh(SetPrinter(nullptr));
  TPrinter* printer = Printer();
  // Index -1 selects the default destination, which the next check expects to be Raw.
  printer->SetPrinterIndex(-1);
  EXPECT_EQ(printer->Printers().at(static_cast<std::size_t>(printer->PrinterIndex())), u"Raw");

  auto owner = std::make_unique<TComponent>(nullptr);
  auto* dialog = New<TPrintDialog>(owner.get());
  // Answers in place of a user: three copies, then OK.
  TPrintDialog::SetResponder([](TPrintDialog& d) {
    d.SetCopies(3);
    return true;
  });
  const bool confirmed = dialog->Execute();
  // The responder is static, so it is cleared before the ASSERT can leave the test and let it
  // answer later dialogs.
  TPrintDialog::SetResponder({});
  ASSERT_TRUE(confirmed);
  EXPECT_EQ(printer->Copies(), 3);

  printer->SetTitle(u"from the printer object");
  printer->BeginDoc();
  PatBlt(printer->Canvas()->Handle(), 0, 0, 200, 100, BLACKNESS);
  printer->EndDoc();
  ASSERT_TRUE(cups().wait_idle());
  // CUPS passes a backend the job id, user, title, copies and options in that order, so title and
  // copies are at indexes 2 and 3.
  const std::vector<std::string> args = cups().backend_args("Raw");
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[2], "from the printer object");
  EXPECT_EQ(args[3], "3");
  std::unique_ptr<TPrinter> done(SetPrinter(nullptr));
}

}  // namespace
