// The control gallery: its form description, its regions, and the whole gallery printed by the form
// printer, compared with what the screen shows and with itself through every band size, scale, fallback
// and poster cut. The tests walk the gallery as it is, so every control put on it is covered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "demo/TVantorellDemoGallery.h"
#include "platform/gdi/gdi_testing.h"
#include "platform/kernel/unicode.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/db_source.h"
#include "printing/PrnForm.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/printing/prnform/page_fixture.h"
#include "tests/support/control_face.h"

namespace {

using face_test::Image;
using prnform_test::PageCapture;

class GalleryTest : public vcl_test::VclTest {
 protected:
  static void defaults() {
    PrnFormSetShowErrors(0);
    PrnFormSetUseDdb(0);
    PrnFormSetSleepAfterBlt(-1);
    PrnFormSetReduction(1, 1);
    PrnFormSetWinStretch(0);
    PrnFormSetSharp(0);
  }
  void SetUp() override {
    VclTest::SetUp();
    defaults();
    m_gallery.reset(New<TControlGallery>(nullptr));
    m_gallery->HandleNeeded();
    PrnFormGetFullSize(m_gallery.get(), m_full);
  }
  void TearDown() override {
    m_gallery.reset();
    defaults();
    VclTest::TearDown();
  }

  /// The client area as the screen shows it at the current scroll position (WM_PRINT of the window,
  /// cut to the client area).
  Image client_on_screen() const {
    TControlGallery* g = m_gallery.get();
    RECT window{};
    GetWindowRect(g->Handle(), &window);
    const TPoint client = g->ClientToScreen(TPoint(0, 0));
    face_test::Bitmap24 bitmap(window.right - window.left, window.bottom - window.top, face_test::kUnpainted);
    g->Perform(WM_PRINT, reinterpret_cast<WPARAM>(bitmap.dc()), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    return bitmap.image().crop(client.X - window.left, client.Y - window.top, g->ClientWidth(),
                               g->ClientHeight());
  }

  /// The whole gallery as the screen shows it when scrolled through from top to bottom: each view
  /// placed where its scroll position puts it. The rows no scroll position shows (the room the form
  /// printer adds for the other bar) keep kUnpainted. The scroll position is given back afterwards.
  Image scrolled_through_on_screen() const {
    TControlGallery* g = m_gallery.get();
    TControlScrollBar* bar = g->VertScrollBar();
    const int saved = bar->Position();
    Image whole{
        m_full.cx, m_full.cy,
        std::vector<COLORREF>(static_cast<std::size_t>(m_full.cx) * m_full.cy, face_test::kUnpainted)};
    const int view = g->ClientHeight();
    for (int wanted = 0;; wanted += view) {
      bar->SetPosition(wanted);
      const int top = bar->Position();
      const Image shown = client_on_screen();
      for (int y = 0; y < view && top + y < m_full.cy; ++y) {
        for (int x = 0; x < m_full.cx; ++x) {
          whole.pixels[static_cast<std::size_t>(top + y) * m_full.cx + x] = shown.at(x, y);
        }
      }
      if (top < wanted || top + view >= m_full.cy) break;
    }
    bar->SetPosition(saved);
    return whole;
  }

  /// The gallery printed at `scale` times its size into a page of exactly that size, or the part of it
  /// that a page of page_w x page_h at (-x, -y) of the whole holds.
  Image print(int scale, bool banding = true, const TPrnFormOptions* options = nullptr, int page_w = 0,
              int page_h = 0, int x = 0, int y = 0) const {
    const int w = m_full.cx * scale;
    const int h = m_full.cy * scale;
    if (page_w == 0) page_w = w;
    if (page_h == 0) page_h = h;
    PageCapture page(page_w, page_h, banding);
    page.begin();
    TPrnFormOptions defaults{16, 0, 0, 0};
    EXPECT_EQ(PrnFormPrint(m_gallery.get(), page.dc(), -x, -y, w, h, TRect(0, 0, page_w, page_h), nullptr,
                           nullptr, {}, {}, options != nullptr ? options : &defaults),
              -1);
    return Image::from_raster(page.end());
  }

  std::unique_ptr<TControlGallery> m_gallery;
  TSize m_full{};
};

/// Every pixel of `image` repeated `scale` times across and down.
Image enlarged(const Image& image, int scale) {
  Image out{image.width * scale, image.height * scale, {}};
  out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) out.pixels.push_back(image.at(x / scale, y / scale));
  }
  return out;
}

/// The first pixel where two images differ, as text; empty when they are equal.
std::string first_difference(const Image& got, const Image& want) {
  if (got.width != want.width || got.height != want.height)
    return std::to_string(got.width) + "x" + std::to_string(got.height) + " instead of " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (got.at(x, y) != want.at(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d) is %06lx, not %06lx", x, y,
                      static_cast<unsigned long>(got.at(x, y)), static_cast<unsigned long>(want.at(x, y)));
        return text;
      }
    }
  }
  return {};
}

/// Every visible control of the gallery, depth first, with its rectangle in the gallery's unscrolled
/// client coordinates.
void each_control(TWinControl* parent, TPoint origin, int scroll_y,
                  const std::function<void(TControl*, const TRect&)>& visit) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!c->Visible()) continue;
    const TRect r(origin.X + c->Left(), origin.Y + c->Top() + scroll_y, origin.X + c->Left() + c->Width(),
                  origin.Y + c->Top() + scroll_y + c->Height());
    visit(c, r);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      // Children count from the client area's corner, inside the control's frame.
      const TPoint inner = w->ClientToScreen(TPoint(0, 0));
      const TPoint outer = parent->ClientToScreen(TPoint(c->Left(), c->Top()));
      each_control(w, TPoint(r.Left + inner.X - outer.X, r.Top - scroll_y + inner.Y - outer.Y), scroll_y,
                   visit);
    }
  }
}

std::string name_of(TControl* c) {
  return kernel::to_utf8(c->Name()) + ": " + kernel::to_utf8(c->ClassName());
}

TEST_F(GalleryTest, HasTheRegionsAndReachesBeyondItsWindow) {
  for (const char16_t* name : {u"GroupBoxStandard", u"GroupBoxText", u"GroupBoxViews", u"GroupBoxData"}) {
    auto* box = dynamic_cast<TGroupBox*>(m_gallery->FindComponent(name));
    ASSERT_NE(box, nullptr) << kernel::to_utf8(name);
    EXPECT_FALSE(box->Caption().empty());
  }
  EXPECT_GT(m_full.cy, m_gallery->ClientHeight()) << "part of the gallery is scrolled out of view";
  int below = 0;
  each_control(m_gallery.get(), TPoint(0, 0), 0,
               [&](TControl*, const TRect& r) { below += r.Top >= m_gallery->ClientHeight() ? 1 : 0; });
  EXPECT_GT(below, 0);
}

TEST_F(GalleryTest, AtOneToOneThePrintIsTheScreenScrolledThrough) {
  m_gallery->VertScrollBar()->SetPosition(300);
  Image screen = scrolled_through_on_screen();
  const Image printed = print(1);
  // Where no scroll position reaches, the page shows the form's own colour.
  for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
    if (screen.pixels[i] == face_test::kUnpainted) screen.pixels[i] = ColorToRGB(m_gallery->Color());
  }
  EXPECT_EQ(first_difference(printed, screen), "");
  EXPECT_EQ(m_gallery->VertScrollBar()->Position(), 300) << "printing leaves the scroll position alone";
}

TEST_F(GalleryTest, AtTwoAndThreeTimesEachControlIsWhereTheScaledLayoutPutsIt) {
  const Image one = print(1);
  for (int scale : {2, 3}) {
    const Image page = print(scale);
    const Image want = enlarged(one, scale);
    each_control(m_gallery.get(), TPoint(0, 0), m_gallery->VertScrollBar()->Position(),
                 [&](TControl* c, const TRect& r) {
                   const int x = std::max(r.Left, 0) * scale;
                   const int y = std::max(r.Top, 0) * scale;
                   const int w = std::min(r.Right, static_cast<int>(m_full.cx)) * scale - x;
                   const int h = std::min(r.Bottom, static_cast<int>(m_full.cy)) * scale - y;
                   if (w <= 0 || h <= 0) return;
                   EXPECT_EQ(first_difference(page.crop(x, y, w, h), want.crop(x, y, w, h)), "")
                       << name_of(c) << " at " << scale << "x";
                 });
    EXPECT_EQ(first_difference(page, want), "") << scale << "x";
  }
}

TEST_F(GalleryTest, EveryBandHeightGivesTheSamePage) {
  // Bands as high as the screen (with banding) or as fit into 65503 bytes (without), cut anywhere.
  struct Bands {
    int scale, screen_width, screen_height;
    bool banding;
  };
  const Bands cases[] = {
      {2, 1920, 1080, true}, {2, 640, 61, true}, {1, 1920, 1080, false}, {1, 333, 7, true}};
  const Image references[] = {print(1), print(2)};
  for (const Bands& b : cases) {
    gdi::testing::ScopedScreen scoped(b.screen_width, b.screen_height, 32);
    EXPECT_EQ(first_difference(print(b.scale, b.banding), references[b.scale - 1]), "")
        << b.scale << "x on " << b.screen_width << "x" << b.screen_height << (b.banding ? " banding" : "");
  }
}

TEST_F(GalleryTest, FallbacksGiveTheSamePageUpToTheirOwnLoss) {
  const Image reference = print(2);
  struct Fallback {
    const char* name;
    std::function<void()> set;
    int reduction;
  };
  const Fallback fallbacks[] = {
      {"DDB", [] { PrnFormSetUseDdb(-1); }, 1},
      {"WinStretch", [] { PrnFormSetWinStretch(-1); }, 1},
      {"reduction 1", [] { PrnFormSetReduction(1, 1); }, 1},
      {"reduction 2", [] { PrnFormSetReduction(2, 2); }, 2},
  };
  for (const Fallback& f : fallbacks) {
    defaults();
    f.set();
    // Bands reduced to the fewest colours that hold them, and bands kept at 24 bits.
    for (BOOL full_color : {0, -1}) {
      if (full_color != 0 && f.reduction == 1 && std::string(f.name) != "DDB") continue;
      TPrnFormOptions options{16, 0, 0, full_color};
      const Image page = print(2, true, &options);
      // Reduced by 2 at twice the size, each form pixel is still one 2 x 2 block: the same page.
      EXPECT_EQ(first_difference(page, reference), "") << f.name << (full_color ? " full colour" : "");
    }
  }
  defaults();
  // Bands at every depth of the screen the device-dependent bitmaps are made for.
  for (int bits : {32, 24, 16}) {
    gdi::testing::ScopedScreen scoped(1024, 768, bits);
    PrnFormSetUseDdb(-1);
    const Image page = print(2);
    const auto lossy = [bits](COLORREF c) {
      if (bits != 16) return c;
      const auto five = [](BYTE v) { return static_cast<BYTE>((v >> 3) * 255 / 31); };
      return RGB(five(GetRValue(c)), five(GetGValue(c)), five(GetBValue(c)));
    };
    Image want = reference;
    for (COLORREF& c : want.pixels) c = lossy(c);
    Image got = page;
    for (COLORREF& c : got.pixels) c = lossy(c);
    EXPECT_EQ(first_difference(got, want), "") << "DDB on a " << bits << "-bit screen";
  }
}

TEST_F(GalleryTest, APosterOfTwoByTwoPagesIsTheSinglePage) {
  const int scale = 2;
  const Image whole = print(scale);
  const int pw = (whole.width + 1) / 2;
  const int ph = (whole.height + 1) / 2;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 2; ++col) {
      const Image part = print(scale, false, nullptr, pw, ph, col * pw, row * ph);
      const int cw = std::min(pw, whole.width - col * pw);
      const int ch = std::min(ph, whole.height - row * ph);
      EXPECT_EQ(first_difference(part.crop(0, 0, cw, ch), whole.crop(col * pw, row * ph, cw, ch)), "")
          << "page " << col << "," << row;
    }
  }
}

TEST_F(GalleryTest, SharpPrintingLeavesTheGalleryAsItWas) {
  std::vector<TRect> before;
  each_control(m_gallery.get(), TPoint(0, 0), 0, [&](TControl*, const TRect& r) { before.push_back(r); });
  PrnFormSetSharp(-1);
  const Image sharp = print(3);
  EXPECT_EQ(sharp.width, m_full.cx * 3);
  std::vector<TRect> after;
  each_control(m_gallery.get(), TPoint(0, 0), 0, [&](TControl*, const TRect& r) { after.push_back(r); });
  EXPECT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
    EXPECT_EQ(after[i].Left, before[i].Left);
    EXPECT_EQ(after[i].Top, before[i].Top);
    EXPECT_EQ(after[i].Right, before[i].Right);
    EXPECT_EQ(after[i].Bottom, before[i].Bottom);
  }
}

/// The rectangle of the gallery's control of that name in its unscrolled client coordinates.
TRect rect_of(TControlGallery* gallery, const char16_t* name) {
  TRect found;
  each_control(gallery, TPoint(0, 0), gallery->VertScrollBar()->Position(), [&](TControl* c, const TRect& r) {
    if (c->Name() == name) found = r;
  });
  return found;
}

/// How many neighbours across and down differ where a picture enlarged `scale` times could not
/// change: between two pixels of one enlarged pixel.
int changes_within_blocks(const Image& image, int left, int top, int scale) {
  int changes = 0;
  for (int y = 1; y < image.height; ++y) {
    for (int x = 1; x < image.width; ++x) {
      if ((left + x) % scale != 0 && image.at(x, y) != image.at(x - 1, y)) ++changes;
      if ((top + y) % scale != 0 && image.at(x, y) != image.at(x, y - 1)) ++changes;
    }
  }
  return changes;
}

TEST_F(GalleryTest, SharpPrintingDrawsTheRichTextAtThePrintersResolution) {
  const TRect r = rect_of(m_gallery.get(), u"RichEdit1");
  ASSERT_GT(r.Width(), 0);
  for (int scale : {2, 3}) {
    // Inside the frame wherever the scaled layout rounds the control's edges.
    const int left = (r.Left + 4) * scale;
    const int top = (r.Top + 4) * scale;
    const int w = (r.Width() - 8) * scale;
    const int h = (r.Height() - 8) * scale;
    defaults();
    const Image enlarged_page = print(scale);
    EXPECT_EQ(changes_within_blocks(enlarged_page.crop(left, top, w, h), left, top, scale), 0)
        << "without Sharp the form's pixels are enlarged, " << scale << "x";
    PrnFormSetSharp(-1);
    const Image sharp = print(scale);
    // Glyph stems and edges fall between the enlarged pixels' edges.
    EXPECT_GT(changes_within_blocks(sharp.crop(left, top, w, h), left, top, scale), 200) << scale << "x";
  }
}

TEST_F(GalleryTest, TheDBGridShowsTheDatabasesOrdersOnScreenAndOnThePage) {
  auto* grid = dynamic_cast<TDBGrid*>(m_gallery->FindComponent(u"DBGrid1"));
  ASSERT_NE(grid, nullptr);
  TDataSet* orders = grid->DataSource()->DataSet();
  ASSERT_TRUE(orders->Active()) << "gallery.db is found beside the program";
  EXPECT_EQ(orders->RecordCount(), 12);
  const TRect r = rect_of(m_gallery.get(), u"DBGrid1");

  TControlScrollBar* bar = m_gallery->VertScrollBar();
  bar->SetPosition(r.Top - 8);
  const Image screen = client_on_screen().crop(r.Left, r.Top - bar->Position(), r.Width(), r.Height());
  const Image printed = print(1).crop(r.Left, r.Top, r.Width(), r.Height());
  EXPECT_EQ(first_difference(printed, screen), "");

  // The rows below the title row carry text; with the orders closed they are empty.
  auto text_pixels = [&](const Image& grid_face) {
    int n = 0;
    for (int y = grid->DefaultRowHeight() + 4; y < grid_face.height - 20; ++y) {
      for (int x = 16; x < grid_face.width - 20; ++x) n += grid_face.at(x, y) == RGB(0, 0, 0) ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(text_pixels(printed), 500);
  orders->Close();
  EXPECT_EQ(text_pixels(print(1).crop(r.Left, r.Top, r.Width(), r.Height())), 0);
}

}  // namespace
