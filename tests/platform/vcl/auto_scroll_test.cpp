// AutoScroll: a scrolling control's ranges follow its children.
#include <memory>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/form_reader.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::VclTest;

struct Scroller {
  std::unique_ptr<TForm> form{New<TForm>(nullptr)};
  Scroller() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 150);
  }
  TPanel* add(int left, int top, int width, int height) {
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
  EXPECT_EQ(s.form->HorzScrollBar()->Range(), 60);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 60);
  EXPECT_FALSE(s.form->VertScrollBar()->IsScrollBarVisible()) << "within the client area: no bar";

  TPanel* far = s.add(20, 400, 30, 40);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 440);
  EXPECT_TRUE(s.form->VertScrollBar()->IsScrollBarVisible());
  s.form->VertScrollBar()->SetMargin(6);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 446);

  // Scrolled, the children move but the whole area stays as it is.
  s.form->VertScrollBar()->SetPosition(100);
  EXPECT_EQ(far->Top(), 300);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 446);

  far->Hide();
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 66) << "a hidden child takes no room";
  EXPECT_EQ(s.form->VertScrollBar()->Position(), 0) << "the position is kept within the new range";
  far->Show();
  far->SetTop(600);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 646);
  delete far;
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 66);
}

TEST_F(VclTest, ARangeSetFromOutsideTurnsAutoScrollOff) {
  Scroller s;
  s.form->VertScrollBar()->SetRange(1000);
  EXPECT_FALSE(s.form->AutoScroll());
  s.add(0, 0, 10, 300);
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 1000);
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
  EXPECT_EQ(form->HorzScrollBar()->Range(), 190);
  EXPECT_EQ(form->VertScrollBar()->Range(), 320);

  auto fixed = std::unique_ptr<TForm>(New<TForm>(nullptr));
  std::string text(kTall);
  text.insert(text.find("  object Near"), "  AutoScroll = False\n");
  ReadFormDescription(fixed.get(), text, TFormReadContext{});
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
  EXPECT_EQ(s.form->VertScrollBar()->Range(), 1326) << "the farthest child plus the margin, scaled once";
  EXPECT_EQ(s.form->HorzScrollBar()->Range(), 150);
  EXPECT_EQ(s.form->Font()->Height(), -33) << "a form's font is its own";
  EXPECT_EQ(far->Font()->Height(), -33) << "and its children follow it";

  // A range the program set is scaled with the rest.
  Scroller fixed;
  fixed.form->VertScrollBar()->SetRange(500);
  fixed.form->ScaleBy(2, 1);
  EXPECT_EQ(fixed.form->VertScrollBar()->Range(), 1000);
}

}  // namespace
