// DrawEdge: every border kind and flag, pixel by pixel, and what BF_ADJUST leaves.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/winuser.h"
#include "tests/platform/gdi/gdi_fixture.h"
#include "tests/platform/user/classic_picture.h"

namespace {

std::string picture(HDC dc, int w, int h) { return user_test::classic_picture(dc, w, h); }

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

/// A diagonal runs from corner to corner towards the corner its side flags name. Ending at the top it
/// takes the top-left colours and faces the part below it; ending at the bottom, the bottom-right colours
/// and the part above. The inner line lies a pixel towards the face (across a shallow line's run,
/// sideways for a steep one) and BF_MIDDLE fills the rest of the face's triangle.
TEST(DrawEdge, DiagonalsDrawBothLinesAndFillTheirTriangle) {
  struct Case {
    const char* what;
    UINT edge;
    UINT flags;
    int w, h;
    const char* expected;
  };
  const Case cases[] = {
      {"raised, end top right", EDGE_RAISED, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE, 6, 6,
       "bbbbbf\n"
       "bbbbfh\n"
       "bbbfhf\n"
       "bbfhff\n"
       "bfhfff\n"
       "fhffff\n"},
      {"raised, end bottom left", EDGE_RAISED, BF_DIAGONAL_ENDBOTTOMLEFT | BF_MIDDLE, 6, 6,
       "ffffs#\n"
       "fffs#b\n"
       "ffs#bb\n"
       "fs#bbb\n"
       "s#bbbb\n"
       "#bbbbb\n"},
      {"sunken, end top left, no middle", EDGE_SUNKEN, BF_DIAGONAL_ENDTOPLEFT, 6, 6,
       "sbbbbb\n"
       "#sbbbb\n"
       "b#sbbb\n"
       "bb#sbb\n"
       "bbb#sb\n"
       "bbbb#s\n"},
      {"outer line only, shallow", BDR_RAISEDOUTER, BF_DIAGONAL_ENDBOTTOMRIGHT, 9, 5,
       "#bbbbbbbb\n"
       "b##bbbbbb\n"
       "bbb##bbbb\n"
       "bbbbb##bb\n"
       "bbbbbbb##\n"},
      // The inner line of a steep diagonal moves sideways, towards the face at the bottom right.
      {"inner line only, steep", BDR_SUNKENINNER, BF_DIAGONAL_ENDTOPRIGHT | BF_MIDDLE, 3, 6,
       "bbb\n"
       "bbb\n"
       "bb#\n"
       "bb#\n"
       "b#f\n"
       "b#f\n"},
  };
  for (const auto& c : cases) {
    gdi_test::DibDc d(c.w, c.h, 24);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, c.w, c.h};
    FillRect(d.dc, &all, blue);
    DeleteObject(blue);
    RECT r = all;
    EXPECT_TRUE(DrawEdge(d.dc, &r, c.edge, c.flags));
    EXPECT_EQ(picture(d.dc, c.w, c.h), c.expected) << c.what;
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
