// DrawEdge: every border kind and flag, pixel by pixel, and what BF_ADJUST leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

/// '#' black (dark shadow, window frame), 's' shadow, 'f' face and light, 'h' highlight and window,
/// 'b' the blue background.
std::string picture(HDC dc, int w, int h) {
  return gdi_test::picture(dc, w, h,
                           {{RGB(0, 0, 0), '#'},
                            {RGB(128, 128, 128), 's'},
                            {RGB(192, 192, 192), 'f'},
                            {RGB(255, 255, 255), 'h'},
                            {RGB(0, 0, 255), 'b'}});
}

TEST(DrawEdge, DrawsEachKindOfEdgeAndAdjustsTheRectangle) {
  struct Case {
    const char* what;
    UINT edge;
    UINT flags;
    const char* expected;
    RECT adjusted;
  };
  const Case cases[] = {
      {"raised",
       EDGE_RAISED,
       BF_RECT,
       "fffff#\n"
       "fhhhs#\n"
       "fhbbs#\n"
       "fssss#\n"
       "######\n",
       {0, 0, 6, 5}},
      {"sunken, adjusted",
       EDGE_SUNKEN,
       BF_RECT | BF_ADJUST,
       "sssssh\n"
       "s###fh\n"
       "s#bbfh\n"
       "sffffh\n"
       "hhhhhh\n",
       {2, 2, 4, 3}},
      {"mono",
       EDGE_SUNKEN,
       BF_RECT | BF_MONO | BF_ADJUST,
       "######\n"
       "#hhhh#\n"
       "#hbbh#\n"
       "#hhhh#\n"
       "######\n",
       {2, 2, 4, 3}},
      {"flat etched",
       EDGE_ETCHED,
       BF_RECT | BF_FLAT,
       "ssssss\n"
       "sffffs\n"
       "sfbbfs\n"
       "sffffs\n"
       "ssssss\n",
       {0, 0, 6, 5}},
      {"top and left with the middle",
       BDR_RAISEDINNER,
       BF_TOPLEFT | BF_MIDDLE | BF_ADJUST,
       "hhhhhh\n"
       "hfffff\n"
       "hfffff\n"
       "hfffff\n"
       "hfffff\n",
       {1, 1, 6, 5}},
      {"soft raised",
       EDGE_RAISED,
       BF_RECT | BF_SOFT,
       "hhhhh#\n"
       "hfffs#\n"
       "hfbbs#\n"
       "hssss#\n"
       "######\n",
       {0, 0, 6, 5}},
      {"nothing",
       0,
       BF_RECT | BF_ADJUST,
       "bbbbbb\n"
       "bbbbbb\n"
       "bbbbbb\n"
       "bbbbbb\n"
       "bbbbbb\n",
       {0, 0, 6, 5}},
  };
  for (const auto& c : cases) {
    gdi_test::DibDc d(6, 5, 24);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 6, 5};
    FillRect(d.dc, &all, blue);
    DeleteObject(blue);
    RECT r = all;
    EXPECT_TRUE(DrawEdge(d.dc, &r, c.edge, c.flags));
    EXPECT_EQ(picture(d.dc, 6, 5), c.expected) << c.what;
    EXPECT_TRUE(EqualRect(&r, &c.adjusted))
        << c.what << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(DrawEdge, FollowsTheWindowOriginLikeAnyDrawing) {
  gdi_test::DibDc d(4, 4, 32);
  PatBlt(d.dc, 0, 0, 4, 4, WHITENESS);
  SetWindowOrgEx(d.dc, -1, -1, nullptr);
  RECT r{0, 0, 2, 2};
  DrawEdge(d.dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  SetWindowOrgEx(d.dc, 0, 0, nullptr);
  EXPECT_EQ(picture(d.dc, 4, 4), "hhhh\nhshh\nhhhh\nhhhh\n");
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_FALSE(DrawEdge(d.dc, nullptr, EDGE_RAISED, BF_RECT));
}

}  // namespace
