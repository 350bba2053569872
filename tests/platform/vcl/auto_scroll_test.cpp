// AutoScroll: a scrolling control's ranges follow its children.
#include <memory>

#include "platform/vcl/edit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using vcl_test::VclTest;

// A borderless 200 x 150 form, so its client area is the whole window until a scroll bar shows,
// and the expected ranges can be worked out from the child bounds alone. The tests add panels,
// then read the range or position of a bar after each change.
struct Scroller {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  Scroller() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 150);
  }
  TPanel* add(int left, int top, int width, int height) {
    // The form both owns the panel, and so frees it, and is its parent, which is what makes the
    // panel count towards the ranges.
    auto* p = New<TPanel>(form.get());
    p->SetParent(form.get());
    p->SetBounds(left, top, width, height);
    return p;
  }
};

TEST_F(VclTest, RangesFollowTheFarthestVisibleChildPlusTheMargin) {
  Scroller s;
  EXPECT_TRUE(s.form->AutoScroll());
  s.add(10, 10, 50, 50);
  // Left 10 plus width 50 gives 60, and likewise downwards. Both lie within 200 x 150, so no bar
  // is needed.
  EXPECT_EQ(s.form->HorzScrollBar()->Range(), 60);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 60);
  EXPECT_FALSE(s.form->VertScrollBar()->IsScrollBarVisible()) << "within the client area: no bar";

  // The bottom edge is at 400 + 40 = 440, past the client height of 150, so the vertical bar
  // appears.
  TPanel* far = s.add(20, 400, 30, 40);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 440);
  EXPECT_TRUE(s.form->VertScrollBar()->IsScrollBarVisible());
  s.form->VertScrollBar()->SetMargin(6);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 446);

  // Scrolled, the children move but the whole area stays as it is.
  s.form->VertScrollBar()->SetPosition(100);
  // 400 - 100. The range has to add the position back: 300 + 100 + 40 and the margin of 6 make 446
  // again. Without that the area would shrink as the form scrolls.
  EXPECT_EQ(far->Top(), 300);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 446);

  // Only the first panel counts now: 10 + 50 + 6 = 66. That is less than the client height, so the
  // position of 100 falls back to 0.
  far->Hide();
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 66) << "a hidden child takes no room";
  EXPECT_EQ(s.form->VertScrollBar()->Position(), 0) << "the position is kept within the new range";
  far->Show();
  // The position is 0 by now, so Top is also the distance from the start of the area: 600 + 40 + 6
  // = 646.
  far->SetTop(600);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 646);
  delete far;
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 66);
}

TEST_F(VclTest, ARangeSetFromOutsideTurnsAutoScrollOff) {
  Scroller s;
  s.form->VertScrollBar()->SetRange(1000);
  EXPECT_FALSE(s.form->AutoScroll());
  // The panel's bottom edge at 300 leaves the fixed 1000 alone while AutoScroll is off.
  s.add(0, 0, 10, 300);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 1000);
  // Turning it on works the range out at once from the children, and the 1000 set by hand is lost.
  s.form->SetAutoScroll(true);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 300);
}

TEST_F(VclTest, ADescriptionWithChildrenBeyondTheWindowGetsItsRangesWhenRead) {
  constexpr std::string_view kTall = R"(object Tall: TForm
  BorderStyle = bsNone
  ClientWidth = 120
  ClientHeight = 80
  object Near: TButton
    Left = 4
    Top = 4
  end
  object Far: TPanel
    Left = 150
    Top = 300
    Width = 40
    Height = 20
  end
end
)";
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  ReadFormDescription(form.get(), kTall, TFormReadContext{});
  // Far decides both ranges: 150 + 40 = 190 across and 300 + 20 = 320 down, against a client area
  // of 120 x 80.
  EXPECT_EQ(form->HorzScrollBar()->Range(), 190);
  EXPECT_EQ(form->VertScrollBar()->Range(), 320);

  auto fixed = std::unique_ptr<TForm>(New<TForm>(nullptr));
  std::string text(kTall);
  // Inserted in front of the first child, so the property belongs to the form and not to a button
  // or panel.
  text.insert(text.find("  object Near"), "  AutoScroll = False\n");
  ReadFormDescription(fixed.get(), text, TFormReadContext{});
  // With AutoScroll off and no range in the description, the range stays 0 although Far lies
  // outside the window.
  EXPECT_EQ(fixed->VertScrollBar()->Range(), 0);
}

TEST_F(VclTest, AFormScaledByKeepsItsRangesAndItsFontInStepWithItsChildren) {
  Scroller s;
  s.form->Font()->SetHeight(-11);
  TPanel* far = s.add(20, 400, 30, 40);
  s.form->VertScrollBar()->SetMargin(6);
  ASSERT_EQ(s.form->VertScrollBar()->Range(), 446);
  s.form->ScaleBy(3, 1);
  EXPECT_EQ(far->Top(), 1200);
  // (400 + 40) * 3 + 6 = 1326: the margin itself is not scaled. Scaling the old range as well
  // would give 446 * 3 = 1338.
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 1326) << "the farthest child plus the margin, scaled once";
  // (20 + 30) * 3, with no margin set on this bar.
  EXPECT_EQ(s.form->HorzScrollBar()->Range(), 150);
  EXPECT_EQ(s.form->Font()->Height(), -33) << "a form's font is its own";
  EXPECT_EQ(far->Font()->Height(), -33) << "and its children follow it";

  // A range the program set is scaled with the rest.
  Scroller fixed;
  // Setting the range turns AutoScroll off, so ScaleBy has to scale the number itself: 500 * 2.
  fixed.form->VertScrollBar()->SetRange(500);
  fixed.form->ScaleBy(2, 1);
  EXPECT_EQ(fixed.form->VertScrollBar()->Range(), 1000);
}

// A form 200 x 150 whose child reaches 600 down: the vertical bar shows, 16 wide, over a client area
// 184 x 150; the thumb of that bar is 29 long (the 118-pixel track times 150 / 600), at 16 when at the top.
struct TallForm : Scroller {
  // Runs after the Scroller constructor, so the form already has its bounds when the panel is
  // added, and before the body below creates the window.
  TPanel* child = add(0, 0, 100, 600);
  TallForm() { form->Handle(); }
  int position() const { return form->VertScrollBar()->Position(); }
  void scroll(WORD code, WORD thumb = 0) {
    // WM_VSCROLL carries the request in the low word and the thumb position in the high word.
    PostMessageW(form->Handle(), WM_VSCROLL, static_cast<WPARAM>(MAKELONG(code, thumb)), 0);
    face_test::pump();
  }
};

TEST_F(VclTest, ScrollRequestsMoveTheFormByIncrementPageAndThumb) {
  struct Case {
    int from;
    WORD code;
    WORD thumb;
    int to;
  };
  // An increment is 8 and a page 150, the client height. The position stays within 0 to 450, which
  // is 600 - 150: a page down from 400 would reach 550 and stops at 450, a page up from 100 stops
  // at 0, and a thumb at 700 also ends at 450.
  const Case cases[] = {
      {0, SB_LINEDOWN, 0, 8},   {100, SB_LINEUP, 0, 92},      {0, SB_LINEUP, 0, 0},
      {0, SB_PAGEDOWN, 0, 150}, {100, SB_PAGEUP, 0, 0},       {400, SB_PAGEDOWN, 0, 450},
      {0, SB_THUMBTRACK, 0, 0}, {0, SB_THUMBTRACK, 300, 300}, {0, SB_THUMBPOSITION, 700, 450},
      {100, SB_TOP, 0, 0},      {100, SB_BOTTOM, 0, 450},     {100, SB_ENDSCROLL, 0, 100},
  };
  TallForm f;
  ASSERT_TRUE(f.form->VertScrollBar()->IsScrollBarVisible());
  for (const Case& c : cases) {
    // Each case sets its own start, so the order of the table does not matter.
    f.form->VertScrollBar()->SetPosition(c.from);
    f.scroll(c.code, c.thumb);
    EXPECT_EQ(f.position(), c.to) << "request " << c.code << " from " << c.from;
    EXPECT_EQ(f.child->Top(), -c.to) << "the children move with the position";
  }
  // A horizontal request for a bar that does not show moves nothing.
  PostMessageW(f.form->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
  face_test::pump();
  EXPECT_EQ(f.form->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(f.child->Left(), 0);
}

TEST_F(VclTest, PressesOnTheFormsScrollBarScrollAndTheThumbDrags) {
  struct Case {
    int y;  // where along the bar, at x = 190
    int to;
  };
  // The arrows, then the track below and above the thumb.
  const Case presses[] = {{5, 0}, {145, 8}, {100, 158}, {30, 8}, {5, 0}};
  TallForm f;
  // Here each press starts where the last one left off: 0, then 8 by the down arrow, 158 by a page
  // down, 8 by a page up and 0 by the up arrow.
  for (const Case& c : presses) {
    face_test::click(f.form.get(), 190, c.y);
    EXPECT_EQ(f.position(), c.to) << "press at " << c.y;
  }
  f.form->VertScrollBar()->SetPosition(0);
  face_test::click(f.form.get(), 90, 140);
  EXPECT_EQ(f.position(), 0) << "a press in the client area is no press on the bar";

  // Taken 4 pixels into the thumb and dragged 89 pixels down, past the end and back: the thumb ends
  // at the bottom of its track, and the form at the end of its range.
  face_test::drag(f.form.get(), TPoint(190, 20), TPoint(190, 109));
  // The thumb can travel 118 - 29 = 89 pixels, so a drag of 89 covers the whole range.
  EXPECT_EQ(f.position(), 450);
  EXPECT_EQ(GetCapture(), nullptr) << "the mouse is let go with the button";
  face_test::drag(f.form.get(), TPoint(190, 109), TPoint(190, 400));
  EXPECT_EQ(f.position(), 450);
  // The thumb starts at 16 + 89 = 105, so 109 is again 4 pixels into it. Moving up 45 leaves it 44
  // along: 44 * 450 / 89 is 222 when rounded down.
  face_test::drag(f.form.get(), TPoint(190, 109), TPoint(190, 64));
  EXPECT_EQ(f.position(), 222) << "the thumb 44 of 89 pixels along its track";
  // At 222 the thumb begins at 16 + 44 = 60 and is 29 long, so the press at 80 still takes hold of
  // it.
  face_test::drag(f.form.get(), TPoint(190, 80), TPoint(190, -50));
  EXPECT_EQ(f.position(), 0);

  // A drag whose button-up went elsewhere ends at the next move without the button.
  auto post = [&](UINT msg, int y, WPARAM keys) {
    PostMessageW(f.form->Handle(), msg, keys, static_cast<LPARAM>(MAKELONG(190, static_cast<WORD>(y))));
    face_test::pump();
  };
  post(WM_LBUTTONDOWN, 20, MK_LBUTTON);
  post(WM_MOUSEMOVE, 60, MK_LBUTTON);
  const int dragged_to = f.position();
  EXPECT_GT(dragged_to, 0);
  // This move lies further down than the last, so the position would grow if the drag were still
  // on.
  post(WM_MOUSEMOVE, 100, 0);
  EXPECT_EQ(f.position(), dragged_to);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VclTest, TheWheelScrollsTheFormFromItsFocusedChild) {
  TallForm f;
  auto* edit = New<TEdit>(f.form.get());
  // The parent is the panel, not the form, so the wheel has to pass through two levels to get from
  // the edit to the form.
  edit->SetParent(f.child);
  edit->SetBounds(4, 4, 80, 21);
  face_test::wheel(f.form.get(), -WHEEL_DELTA);
  EXPECT_EQ(f.position(), 24) << "three increments a notch";
  // Two notches of 24 on top of the 24 already scrolled.
  face_test::wheel(edit, -2 * WHEEL_DELTA);
  EXPECT_EQ(f.position(), 72) << "a one-line edit passes the wheel on to its parents";
  // Ten notches up would be 240, more than the 72 there are, so the position stops at 0.
  face_test::wheel(f.form.get(), 10 * WHEEL_DELTA);
  EXPECT_EQ(f.position(), 0);

  Scroller flat;
  TPanel* low = flat.add(0, 0, 100, 100);
  flat.form->Handle();
  face_test::wheel(flat.form.get(), -WHEEL_DELTA);
  EXPECT_EQ(low->Top(), 0) << "nothing to scroll: the wheel moves nothing";
}

TEST_F(VclTest, AScrollBoxScrollsByItsBarAndTheWheel) {
  Scroller s;
  auto* box = New<TScrollBox>(s.form.get());
  box->SetParent(s.form.get());
  box->SetBounds(10, 10, 120, 100);  // a 2-pixel client edge: a 100 x 96 client area beside the bar
  auto* inner = New<TPanel>(s.form.get());
  // The form owns the panel but the box is its parent, so the box's range follows it: 300 against
  // a client height of 96.
  inner->SetParent(box);
  inner->SetBounds(0, 0, 60, 300);
  ASSERT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  face_test::wheel(box, -WHEEL_DELTA);
  EXPECT_EQ(box->VertScrollBar()->Position(), 24);
  face_test::click(box, 110, 90);
  EXPECT_EQ(box->VertScrollBar()->Position(), 32) << "the down arrow";
  EXPECT_EQ(inner->Top(), -32);
  // The box ends at 10 + 100 = 110, within the form's 150, so the form has nothing to scroll.
  EXPECT_EQ(s.form->VertScrollBar()->Position(), 0) << "the form around it keeps still";
}

}  // namespace
