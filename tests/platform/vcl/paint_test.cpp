// Painting through a DC handed in: the same pixels at any origin, clip and bitmap format; WM_PRINT parts;
// scrolling.
#include <array>
#include <memory>
#include <set>

#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::Surface;
using vcl_test::TSampleForm;
using vcl_test::VclTest;

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr LPARAM kEverything = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;

std::unique_ptr<TSampleForm> sample_form() {
  auto form = std::unique_ptr<TSampleForm>(New<TSampleForm>(nullptr));
  vcl_test::fill_sample_picture(form->Image1);
  return form;
}

TEST_F(VclTest, FormPaintsTheSameAtAnyOriginClipAndDepth) {
  auto form = sample_form();
  const int w = form->Width();
  const int h = form->Height();
  Surface reference(w, h, 32, kSentinel);
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(reference.dc()), kEverything);

  // Every pixel is painted, in the many colours of the controls.
  std::set<COLORREF> colours;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_NE(reference.at(x, y), kSentinel) << x << "," << y;
      colours.insert(reference.at(x, y));
    }
  }
  EXPECT_GE(colours.size(), 8u);

  Surface rgb24(w, h, 24, kSentinel);
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(rgb24.dc()), kEverything);

  // Shifted by (30, 20) and clipped to a band that cuts through controls.
  constexpr int kDx = 30;
  constexpr int kDy = 20;
  const RECT band{37, 61, w - 13, 149};
  Surface shifted(w + 60, h + 40, 32, kSentinel);
  MoveWindowOrg(shifted.dc(), kDx, kDy);
  IntersectClipRect(shifted.dc(), band.left, band.top, band.right, band.bottom);
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(shifted.dc()), kEverything);

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(rgb24.at(x, y), reference.at(x, y)) << "24-bit at " << x << "," << y;
      const bool inside = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
      ASSERT_EQ(shifted.at(x + kDx, y + kDy), inside ? reference.at(x, y) : kSentinel)
          << "band at " << x << "," << y;
    }
  }
}

TEST_F(VclTest, AControlDispatchedAloneMatchesItsPlaceInTheForm) {
  auto form = sample_form();
  Surface whole(form->Width(), form->Height(), 32, kSentinel);
  form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(whole.dc()), kEverything);

  // The panel and its label, as the form printer paints one windowed control: erase, then paint, into
  // a band DC whose origin is moved to the control.
  TPanel* panel = form->Panel1;
  RECT in{0, 0, 0, 0};
  AdjustWindowRectEx(&in, static_cast<DWORD>(GetWindowLongW(form->Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(form->Handle(), GWL_EXSTYLE)));
  Surface band(60, 30, 24, kSentinel);
  MoveWindowOrg(band.dc(), 29, 3);  // the panel's corner lands on band pixel (29, 3)
  TMessage erase{WM_ERASEBKGND, reinterpret_cast<WPARAM>(band.dc()), 0, 0};
  panel->Dispatch(erase);
  TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(band.dc()), 0, 0};
  panel->Dispatch(paint);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) {
      const int px = x - 29;  // panel coordinates
      const int py = y - 3;
      if (px < 0 || py < 0 || px >= panel->Width() || py >= panel->Height()) {
        ASSERT_EQ(band.at(x, y), kSentinel);
        continue;
      }
      ASSERT_EQ(band.at(x, y), whole.at(-in.left + panel->Left() + px, -in.top + panel->Top() + py))
          << x << "," << y;
    }
  }
}

struct PrintCase {
  LPARAM flags;
  bool edge, background, label, child;
};

TEST_F(VclTest, PrintDrawsThePartsItsFlagsName) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* box = New<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 0, 100, 60);
  box->SetColor(clWhite);
  auto* label = New<TLabel>(form.get());
  label->SetParent(box);
  label->SetAutoSize(false);
  label->SetBounds(4, 4, 20, 10);
  label->SetColor(clYellow);
  auto* button = New<TButton>(form.get());
  button->SetParent(box);
  button->SetBounds(40, 20, 40, 25);

  const PrintCase cases[] = {
      {PRF_NONCLIENT, true, false, false, false},
      {PRF_CLIENT, false, false, true, false},
      {PRF_ERASEBKGND, false, true, false, false},
      {PRF_CHILDREN, false, false, false, true},
      {PRF_CLIENT | PRF_ERASEBKGND, false, true, true, false},
      {0x32, true, false, false, true},
      {0x3E, true, true, true, true},
  };
  for (const PrintCase& c : cases) {
    Surface s(100, 60, 32, kSentinel);
    box->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()), c.flags);
    // The client edge is 2 pixels: the client area starts at (2, 2).
    EXPECT_EQ(s.at(0, 0) != kSentinel, c.edge) << c.flags;
    EXPECT_EQ(s.at(0, 0) == GetSysColor(COLOR_BTNSHADOW), c.edge) << c.flags;
    EXPECT_EQ(s.at(2 + 30, 2 + 5) == RGB(255, 255, 255), c.background) << c.flags;
    EXPECT_EQ(s.at(2 + 10, 2 + 8) == RGB(255, 255, 0), c.label) << c.flags;
    EXPECT_EQ(s.at(2 + 60, 2 + 32) == GetSysColor(COLOR_BTNFACE), c.child) << c.flags;
  }
}

// A form whose OnPaint raises, as a handler of the application's may.
struct RaisingPainter {
  void paint(TObject*) { throw EInvalidOperation(u"paint failed"); }
};

// The DC's saved levels, window origin and clip box: what painting must hand back unchanged.
std::array<LONG, 7> dc_state(HDC dc) {
  const int depth = SaveDC(dc) - 1;
  RestoreDC(dc, -1);
  POINT org{};
  GetWindowOrgEx(dc, &org);
  RECT clip{};
  GetClipBox(dc, &clip);
  return {depth, org.x, org.y, clip.left, clip.top, clip.right, clip.bottom};
}

TEST_F(VclTest, AHandlerThatRaisesWhilePaintingLeavesTheDCAsItWas) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  form->SetBounds(0, 0, 120, 90);
  auto* box = New<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(10, 10, 60, 40);
  RaisingPainter painter;
  form->SetOnPaint(MakeEvent<&RaisingPainter::paint>(&painter));

  Surface s(160, 120, 32, kSentinel);
  MoveWindowOrg(s.dc(), 7, 5);
  IntersectClipRect(s.dc(), 3, 2, 100, 80);
  const auto before = dc_state(s.dc());
  for (LPARAM flags : {PRF_CLIENT, kEverything}) {
    EXPECT_THROW(form->Perform(WM_PRINT, reinterpret_cast<WPARAM>(s.dc()), flags), EInvalidOperation);
    EXPECT_EQ(dc_state(s.dc()), before) << flags;
  }
  EXPECT_THROW(form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(s.dc()), 0), EInvalidOperation);
  EXPECT_EQ(dc_state(s.dc()), before);
}

TEST_F(VclTest, ScrollingMovesTheChildrenWithinTheRange) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  auto* box = New<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 0, 104, 104);  // client 100 x 100 inside the client edge
  auto* child = New<TButton>(form.get());
  child->SetParent(box);
  child->SetBounds(10, 300, 50, 20);
  EXPECT_EQ(box->ClientHeight(), 100);

  box->VertScrollBar()->SetRange(500);
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  EXPECT_EQ(box->ClientWidth(), 100 - GetSystemMetrics(SM_CXVSCROLL));
  box->VertScrollBar()->SetPosition(250);
  EXPECT_EQ(child->Top(), 50);
  box->VertScrollBar()->SetPosition(10000);  // clamped to the range less the client height
  EXPECT_EQ(box->VertScrollBar()->Position(), 400);
  EXPECT_EQ(child->Top(), -100);
  box->VertScrollBar()->SetPosition(-5);
  EXPECT_EQ(child->Top(), 300);
  EXPECT_FALSE(box->HorzScrollBar()->IsScrollBarVisible());
  // The window follows: the vertical bar's style appears once the handle exists.
  EXPECT_NE(GetWindowLongW(box->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
}

}  // namespace
