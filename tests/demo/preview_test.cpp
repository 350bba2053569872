// The print preview window: the pages it shows are the printer's pages sampled down, zoom and paging
// change what it shows, and printing from it writes what the main window's button writes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo/TVantorellDemoGallery.h"
#include "demo/TVantorellDemoPreview.h"
#include "demo_fixture.h"
#include "platform/print/page_frame.h"
#include "printing/PrnDib.h"
#include "printing/PrnForm.h"
#include "tests/support/control_face.h"

namespace {

using demo_test::DemoTest;
using face_test::Image;

class PreviewTest : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    put_sample();
    make_form();
  }
  // The preview is owned by the main window, which the fixture frees.

  static void select_printer(const String& name) {
    const auto& names = Printer()->Printers();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) Printer()->SetPrinterIndex(static_cast<int>(i));
    }
  }

  /// A key pressed with Ctrl (and Shift) held, on the control that has it.
  static void chord(TWinControl* control, UINT vk, bool shift) {
    HWND hwnd = control->Handle();
    PostMessageW(hwnd, WM_KEYDOWN, VK_CONTROL, 1);
    if (shift) PostMessageW(hwnd, WM_KEYDOWN, VK_SHIFT, 1);
    face_test::key(control, vk);
    if (shift) PostMessageW(hwnd, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
    PostMessageW(hwnd, WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
    face_test::pump();
  }

  static TDemoPreview* open_preview() {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      if (auto* preview = dynamic_cast<TDemoPreview*>(Screen->Forms(i))) return preview;
    }
    return nullptr;
  }

  /// The client area of the window as it paints itself (WM_PRINT).
  static Image client_image(TForm* form) {
    RECT window{};
    GetWindowRect(form->Handle(), &window);
    const TPoint client = form->ClientToScreen(TPoint(0, 0));
    face_test::Bitmap24 bitmap(window.right - window.left, window.bottom - window.top, face_test::kUnpainted);
    form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(bitmap.dc()),
                  PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return bitmap.image().crop(client.X - window.left, client.Y - window.top, form->ClientWidth(),
                               form->ClientHeight());
  }

  /// Page Index as the window shows it, its frame included.
  static Image shown(TDemoPreview* preview, int Index) {
    const TRect r = preview->PageRect(Index);
    return client_image(preview).crop(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2);
  }

  static std::string bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// Each job is opened by its shortcut from whichever control has the focus, with the option boxes as
// they are, and shows at 100 % exactly the Memory printer's page for the same job sampled down to the
// preview's resolution, framed, the margin tinted.
TEST_F(PreviewTest, ShownPagesAreThePrintedPagesSampledDown) {
  const struct {
    UINT key;
    DemoPreviewJob job;
    TButton* TForm1::*button;
  } cases[] = {
      {'F', DemoPreviewJob::Form, &TForm1::btnPrintForm},
      {'I', DemoPreviewJob::Image, &TForm1::btnPrintImage},
  };
  Form1->Show();
  // The form job prints the window as it looks: the focus is where the shortcut will be pressed.
  Form1->btnDocs->SetFocus();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.key));
    // Compress halves the resolution the engines print at: a preview that missed the boxes differs.
    Form1->CkBxCompress->SetChecked(true);
    (Form1->*c.button)->Click();
    PrnFormSetReduction(1, 1);
    PrnDibSetReduction(1, 1);
    const print::Printer& device = Printer()->Device();
    ASSERT_EQ(device.pages().size(), 1u);
    const gdi::PrinterCaps& model = device.info().model;
    const print::Raster expected =
        print::sample_down(device.pages()[0], model.dpi_x, model.dpi_y, DemoPreviewDpi);

    chord(Form1->btnDocs, c.key, true);
    TDemoPreview* preview = open_preview();
    ASSERT_NE(preview, nullptr) << "Ctrl+Shift opens the preview";
    EXPECT_EQ(preview->Job(), c.job);
    ASSERT_EQ(preview->Pages().size(), 1u);
    EXPECT_EQ(preview->Pages()[0].bgr, expected.bgr) << "the preview device's page is the printed page";

    preview->SetClientWidth(expected.width + 60);
    preview->SetClientHeight(expected.height + 100);
    while (preview->ShownDpi() < DemoPreviewDpi) face_test::key(preview->btnClose, VK_OEM_PLUS);
    ASSERT_EQ(preview->ShownDpi(), DemoPreviewDpi);
    EXPECT_EQ(shown(preview, 0).raster().bgr, print::framed_page(expected, preview->Model()).bgr);
  }
}

// Pages of their own, each with a pattern that tells it apart and shows its pixels' places: the view
// shows as many as fit, paging moves by one and stops at the ends, zoom repeats or samples the pixels.
TEST_F(PreviewTest, ZoomAndPagingChangeWhatIsShown) {
  gdi::PrinterCaps model{};
  model.sheet_width = 80;
  model.sheet_height = 100;
  model.offset_x = 4;
  model.offset_y = 6;
  model.printable_width = 72;
  model.printable_height = 88;
  model.dpi_x = model.dpi_y = DemoPreviewDpi;
  std::vector<print::Raster> pages(7);
  for (int i = 0; i < 7; ++i) {
    print::Raster& p = pages[static_cast<std::size_t>(i)];
    p.width = 80;
    p.height = 100;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        p.bgr.insert(p.bgr.end(), {static_cast<std::uint8_t>(i * 30), static_cast<std::uint8_t>(x * 3),
                                   static_cast<std::uint8_t>(y * 2)});
      }
    }
  }
  TDemoPreview* preview = ShowDemoPreview(Form1, DemoPreviewJob::Image);
  preview->SetClientWidth(500);
  preview->SetClientHeight(300);
  preview->ShowPages(pages, model);
  const auto shows = [&](int index, const print::Raster& page) {
    return shown(preview, index).raster().bgr == print::framed_page(page, model).bgr;
  };

  EXPECT_EQ(preview->ShownDpi(), DemoPreviewDpi) << "whole pages fit at 100 %";
  EXPECT_EQ(preview->PagesShown(), 5) << "(500 - gap) / (80 + frame + gap)";
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(shows(i, pages[i])) << i;
  EXPECT_TRUE(preview->PageRect(5).IsEmpty());

  const TRect first_slot = preview->PageRect(0);
  face_test::key(preview->btnClose, VK_NEXT);
  EXPECT_EQ(preview->FirstPage(), 1);
  EXPECT_EQ(preview->PageRect(1), first_slot) << "the next page takes the first place";
  EXPECT_TRUE(shows(1, pages[1]));
  for (int i = 0; i < 9; ++i) face_test::key(preview->btnClose, VK_RIGHT);
  EXPECT_EQ(preview->FirstPage(), 6) << "paging stops at the last page";
  EXPECT_EQ(preview->PagesShown(), 1);
  EXPECT_TRUE(shows(6, pages[6]));
  face_test::key(preview->btnClose, VK_PRIOR);
  EXPECT_EQ(preview->FirstPage(), 5);

  // Zoom in: each pixel doubled, fewer pages fit.
  face_test::key(preview->btnClose, VK_OEM_PLUS);
  EXPECT_EQ(preview->ShownDpi(), 2 * DemoPreviewDpi);
  EXPECT_EQ(preview->PageRect(5).Width(), 160);
  EXPECT_EQ(preview->PagesShown(), 2);
  const Image doubled = shown(preview, 5);
  const print::Raster framed = print::framed_page(pages[5], model);
  for (int y = 0; y < 100; y += 7) {
    for (int x = 0; x < 80; x += 5) {
      EXPECT_EQ(doubled.at(1 + 2 * x + 1, 1 + 2 * y), doubled.at(1 + 2 * x, 1 + 2 * y + 1));
      EXPECT_EQ(doubled.at(1 + 2 * x, 1 + 2 * y), framed.pixel(x + 1, y + 1)) << x << "," << y;
    }
  }

  // A view lower than the page scrolls: the arrows by steps up to the end, then they page through;
  // the wheel scrolls back.
  preview->SetClientHeight(34 + 150);
  const int top = preview->PageRect(5).Top;
  face_test::key(preview->btnClose, VK_DOWN);
  EXPECT_EQ(preview->PageRect(5).Top, top - 40);
  face_test::key(preview->btnClose, VK_DOWN);
  EXPECT_EQ(preview->PageRect(5).Top, top - (2 * print::kPreviewGap + 202 - 150)) << "stops at the end";
  EXPECT_EQ(preview->FirstPage(), 5);
  PostMessageW(preview->ScrollBox->Handle(), WM_MOUSEWHEEL, MAKELONG(0, WHEEL_DELTA), 0);
  face_test::pump();
  EXPECT_EQ(preview->PageRect(5).Top, top);
  face_test::key(preview->btnClose, VK_DOWN);
  face_test::key(preview->btnClose, VK_DOWN);
  face_test::key(preview->btnClose, VK_DOWN);
  EXPECT_EQ(preview->FirstPage(), 6);
  face_test::key(preview->btnClose, VK_PRIOR);
  preview->SetClientHeight(300);

  // Zoom out twice from 192 dpi: 96, then 72 dpi, the page sampled down as the device samples.
  face_test::key(preview->btnClose, VK_OEM_MINUS);
  face_test::key(preview->btnClose, VK_SUBTRACT);
  EXPECT_EQ(preview->ShownDpi(), 72);
  EXPECT_EQ(preview->PageRect(5).Width(), 60);
  EXPECT_TRUE(shows(5, print::sample_down(pages[5], DemoPreviewDpi, DemoPreviewDpi, 72)));

  // Whole page in a window too small for 100 %: the largest resolution at which one fits.
  preview->SetClientHeight(34 + 2 * print::kPreviewGap + 2 + 50);
  preview->btnFit->Click();
  EXPECT_EQ(preview->ShownDpi(), 48) << "50 rows of 100 at 96 dpi";
  EXPECT_EQ(preview->PageRect(5).Height(), 50);
}

// A job that cannot run shows no pages and says why, as its button would; Print then gives the
// button's own message.
TEST_F(PreviewTest, AJobThatCannotRunSaysWhy) {
  std::filesystem::remove(m_dir / "test.bmp");
  TDemoPreview* preview = ShowDemoPreview(Form1, DemoPreviewJob::Image);
  EXPECT_TRUE(preview->Pages().empty());
  EXPECT_EQ(preview->lbStatus->Caption(), u"Error - test.bmp not found in current directory!");
  EXPECT_TRUE(preview->PageRect(0).IsEmpty());
  face_test::key(preview->btnClose, VK_NEXT);
  face_test::key(preview->btnClose, VK_OEM_PLUS);
  user::clear_shown_message_boxes();
  preview->btnPrint->Click();
  ASSERT_EQ(user::shown_message_boxes().size(), 1u);
  EXPECT_EQ(user::shown_message_boxes().back().text, "Error - test.bmp not found in current directory!");
}

// A right click on the main window offers the two previews and the control gallery, each naming the
// shortcut that opens it; choosing an item, or pressing its shortcut anywhere in the window, opens it.
TEST_F(PreviewTest, TheWindowMenuOpensThePreviewsAndTheGallery) {
  Form1->Show();
  TPopupMenu* menu = Form1->PopupMenu();
  ASSERT_NE(menu, nullptr);
  const struct {
    const char16_t* caption;
    const char16_t* shortcut;
  } items[] = {{u"Print preview of the &form...", u"Shift+Ctrl+F"},
               {u"Print preview of the &image...", u"Shift+Ctrl+I"},
               {u"Control &gallery...", u"Shift+Ctrl+G"}};
  ASSERT_EQ(menu->Items()->Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu->Items()->Items(i)->Caption(), items[i].caption);
    EXPECT_EQ(ShortCutToText(menu->Items()->Items(i)->ShortCut()), items[i].shortcut);
  }

  menu->Items()->Items(1)->Click();
  TDemoPreview* preview = open_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Job(), DemoPreviewJob::Image);

  const auto gallery_open = [] {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      if (dynamic_cast<TControlGallery*>(Screen->Forms(i)) != nullptr) return true;
    }
    return false;
  };
  ASSERT_FALSE(gallery_open());
  chord(Form1->btnDocs, 'G', true);
  EXPECT_TRUE(gallery_open()) << "the item's shortcut, pressed on a button of the window";
}

// Print in the preview (its button, or Ctrl+P) runs the main window's command: the same print dialog,
// the same messages, the same file as the button writes.
TEST_F(PreviewTest, PrintFromThePreviewWritesWhatTheButtonWrites) {
  choose_printer(u"PNG");
  select_printer(u"PNG");
  for (const DemoPreviewJob job : {DemoPreviewJob::Form, DemoPreviewJob::Image}) {
    const std::string name = job == DemoPreviewJob::Form ? "form" : "image";
    SCOPED_TRACE(name);
    Printer()->Device().set_output_path((m_dir / (name + "-button")).string());
    (job == DemoPreviewJob::Form ? Form1->btnPrintForm : Form1->btnPrintImage)->Click();
    TDemoPreview* preview = ShowDemoPreview(Form1, job);
    Printer()->Device().set_output_path((m_dir / (name + "-preview")).string());
    user::clear_shown_message_boxes();
    chord(preview->btnClose, 'P', false);
    ASSERT_FALSE(user::shown_message_boxes().empty());
    EXPECT_EQ(user::shown_message_boxes().back().text, "Printing Completed!");
    const std::string button = bytes(m_dir / (name + "-button-1.png"));
    ASSERT_FALSE(button.empty());
    EXPECT_EQ(bytes(m_dir / (name + "-preview-1.png")), button);
  }
}

}  // namespace
