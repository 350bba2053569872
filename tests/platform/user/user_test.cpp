// USER basics: system colours, FillRect and frames, rectangle arithmetic, screen DCs, MoveWindowOrg and
// message boxes.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_testing.h"
#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"

using gdi_test::DibDc;

namespace {

// Checks the basic USER calls by reading pixels back from small memory surfaces and by comparing
// returned rectangles, handles and counts. Rectangles are compared through same, and the hooks in
// gdi::testing supply live object counts, a call log and forced failures. The message box records
// and the presenter are shared by the whole process, so the test that uses them clears the records
// at both ends and removes its presenter again.
bool same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(SysColor, ClassicDefaultsAndStockBrushes) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  // An index out of range gives 0, the same value as black, so only the null brush tells a bad
  // index apart.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  // Taken before the face brush is first fetched, so the equal count at the end shows that neither
  // fetching nor deleting it alters the live total.
  const auto live = gdi::testing::live_objects_total();
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
  EXPECT_TRUE(DeleteObject(face));  // a stock brush: deleting it changes nothing
  LOGBRUSH lb{};
  ASSERT_EQ(GetObject(face, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
  EXPECT_EQ(gdi::testing::live_objects_total(), live);
}

TEST(FillRect, TakesABrushOrASystemColourPlusOne) {
  DibDc d(6, 2, 32);
  RECT left{0, 0, 3, 2}, right{3, 0, 6, 2};
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  EXPECT_EQ(FillRect(d.dc, &left, brush), 1);
  // The added one keeps colour index 0 from looking like a null brush.
  EXPECT_EQ(FillRect(d.dc, &right, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)), 1);
  // Columns 2 and 3 sit on either side of the shared edge: the right edge is exclusive, so column
  // 3 belongs to the second rectangle alone.
  EXPECT_EQ(GetPixel(d.dc, 2, 1), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(d.dc, 3, 0), RGB(0, 0, 128));
  EXPECT_EQ(FillRect(d.dc, nullptr, brush), 0);
  DeleteObject(brush);
}

TEST(FillRect, IsRecordedAsTheCallerMadeItWithoutTheCallsItMakes) {
  DibDc d(4, 4, 32);
  gdi::testing::record_calls(d.dc, true);
  gdi::testing::fail_call(d.dc, "FillRgn");  // armed for the caller's own FillRgn calls only
  RECT r{0, 0, 2, 2};
  EXPECT_EQ(FillRect(d.dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  EXPECT_EQ(GetPixel(d.dc, 1, 1), RGB(255, 255, 255));
  DrawEdge(d.dc, &r, EDGE_RAISED, BF_RECT);
  SelectClipRgn(d.dc, nullptr);
  const auto calls = gdi::testing::recorded_calls(d.dc);
  // Only the four calls made here are logged; whatever FillRect and DrawEdge call internally must
  // not appear.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].op, "FillRect");
  EXPECT_EQ(calls[0].result, 1);
  EXPECT_EQ(calls[1].op, "GetPixel");
  EXPECT_EQ(calls[2].op, "DrawEdge");
  EXPECT_EQ(calls[3].op, "SelectClipRgn");
  HRGN rgn = CreateRectRgn(0, 0, 1, 1);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // The failure armed before FillRect is still waiting, so FillRect did not use it up. It strikes
  // one call, and the next succeeds.
  EXPECT_FALSE(FillRgn(d.dc, rgn, black));
  EXPECT_TRUE(FillRgn(d.dc, rgn, black));
  DeleteObject(rgn);
}

TEST(FrameRect, DrawsAOnePixelBorderInside) {
  DibDc d(5, 4, 24);
  RECT r{0, 0, 5, 4};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(d.dc, &r, brush);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      const bool edge = x == 0 || y == 0 || x == 4 || y == 3;
      // The surface starts out black, so a black inside means that FrameRect left it alone.
      ASSERT_EQ(GetPixel(d.dc, x, y), edge ? RGB(255, 0, 0) : RGB(0, 0, 0)) << x << "," << y;
    }
  DeleteObject(brush);
}

TEST(DrawFocusRect, DotsEveryOtherFramePixelAndUndoesItself) {
  DibDc d(6, 5, 32);
  RECT r{0, 0, 6, 5};
  DrawFocusRect(d.dc, &r);
  EXPECT_EQ(GetPixel(d.dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(d.dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(d.dc, 0, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(d.dc, 2, 2), RGB(0, 0, 0));  // the inside is untouched
  // Drawing inverts the pixels, so a second pass over the same rectangle restores them; a
  // different rectangle would leave dots behind.
  DrawFocusRect(d.dc, &r);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) ASSERT_EQ(GetPixel(d.dc, x, y), RGB(0, 0, 0)) << x << "," << y;
}

TEST(Rects, Arithmetic) {
  RECT r{};
  SetRect(&r, 1, 2, 5, 6);
  // A negative amount shrinks: x goes from 1..5 to 2..4, while y grows from 2..6 to 0..8.
  InflateRect(&r, -1, 2);
  EXPECT_TRUE(same(r, RECT{2, 0, 4, 8}));
  OffsetRect(&r, 3, -1);
  EXPECT_TRUE(same(r, RECT{5, -1, 7, 7}));

  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT meet;
    RECT both;
  };
  const Case cases[] = {
      {{0, 0, 4, 4}, {2, 2, 6, 6}, TRUE, {2, 2, 4, 4}, {0, 0, 6, 6}},
      {{0, 0, 2, 2}, {2, 0, 4, 2}, FALSE, {0, 0, 0, 0}, {0, 0, 4, 2}},  // touching is no overlap
      {{0, 0, 0, 5}, {1, 1, 3, 3}, FALSE, {0, 0, 0, 0}, {1, 1, 3, 3}},  // empty rectangles do not count
  };
  for (const auto& c : cases) {
    // The nines make sure that IntersectRect writes an empty result itself when nothing overlaps.
    RECT meet{9, 9, 9, 9}, both{};
    EXPECT_EQ(IntersectRect(&meet, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(same(meet, c.meet));
    UnionRect(&both, &c.a, &c.b);
    EXPECT_TRUE(same(both, c.both));
  }
  // Empty means no width or no height, and that includes edges in reverse order, as with left 5
  // and right 4.
  const RECT empties[] = {{0, 0, 0, 0}, {5, 0, 4, 3}, {0, 3, 2, 3}};
  for (const auto& e : empties) EXPECT_TRUE(IsRectEmpty(&e));
  RECT full{0, 0, 1, 1};
  EXPECT_FALSE(IsRectEmpty(&full));
  EXPECT_TRUE(IsRectEmpty(nullptr));
  // The left and top edges belong to the rectangle, the right and bottom ones do not.
  EXPECT_TRUE(PtInRect(&full, POINT{0, 0}));
  EXPECT_FALSE(PtInRect(&full, POINT{1, 0}));
}

TEST(ScreenDc, GetDcAndReleaseDcBalanceTheLiveCount) {
  // Other DCs may be alive already, so the counts are compared with this starting value.
  const auto dcs = gdi::testing::live_objects(OBJ_DC);
  HDC dc = GetDC(nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  EXPECT_EQ(gdi::testing::live_objects(OBJ_DC), dcs + 1);
  EXPECT_EQ(WindowFromDC(dc), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  // A second release is refused and must not lower the count again.
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
  EXPECT_EQ(gdi::testing::live_objects(OBJ_DC), dcs);
}

TEST(MoveWindowOrg, SubtractsFromTheOriginSoThatTheNewZeroLandsOnTheGivenPoint) {
  DibDc d(10, 10, 32);
  SetWindowOrgEx(d.dc, 1, 1, nullptr);
  MoveWindowOrg(d.dc, 3, 4);
  POINT org{};
  GetWindowOrgEx(d.dc, &org);
  // 1 - 3 = -2, and likewise 1 - 4 = -3 for y.
  EXPECT_EQ(org.x, -2);
  EXPECT_EQ(org.y, -3);
  // Logical (0, 0) now lands where (3, 4) landed before: the form painter enters a control this way.
  SetPixel(d.dc, 0, 0, RGB(1, 1, 1));
  // The pixel went to device (0 + 2, 0 + 3). With the origin back at (1, 1), logical (3, 4) is
  // that same device point.
  SetWindowOrgEx(d.dc, 1, 1, nullptr);
  EXPECT_EQ(GetPixel(d.dc, 3, 4), RGB(1, 1, 1));
}

TEST(MessageBox, IsRecordedAndAnsweredOkOrGoesToAPresenter) {
  user::clear_shown_message_boxes();
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBoxW(owner, u"Printing Completed! \u00e9", u"Caption", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "plain", nullptr, MB_OK), IDOK);
  const auto& shown = user::shown_message_boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, owner);
  // Text is recorded as UTF-8, so the one UTF-16 unit U+00E9 becomes two bytes.
  EXPECT_EQ(shown[0].text, "Printing Completed! \xc3\xa9");
  EXPECT_EQ(shown[0].caption, "Caption");
  EXPECT_EQ(shown[0].type, MB_OK | MB_ICONERROR);
  // A null caption is recorded as "Error".
  EXPECT_EQ(shown[1].caption, "Error");

  std::string seen;
  auto previous = user::set_message_box_presenter([&](const user::MessageBoxRecord& box) {
    seen = box.text;
    return IDCANCEL;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "asked", "c", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(seen, "asked");
  // The presenter holds a reference to the local seen, so it has to be removed before this test
  // returns; without one, the answer is IDOK again.
  user::set_message_box_presenter(nullptr);
  EXPECT_EQ(MessageBoxA(nullptr, "again", "c", MB_OK), IDOK);
  // Four boxes were raised but three are recorded: the one the presenter answered is not in the
  // list.
  EXPECT_EQ(user::shown_message_boxes().size(), 3u);
  user::clear_shown_message_boxes();
}

}  // namespace
