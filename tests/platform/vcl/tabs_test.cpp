// Tab controls, page controls and the tabbed notebook: faces against golden images and the band
// invariant, the scroll arrows of tabs that overflow (as the form printer finds and paints them), and
// switching tabs and pages by mouse and keys.
#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/comctrls_tabs.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/tabnotbk.h"
#include "platform/vcl/up_down.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using vcl_test::VclTest;

// The tests build page controls with sample_pages, or a whole form from a text description, and
// look at them in three ways: the painted face against images in this folder, the state after
// clicks and keys, and the child window that holds the scroll arrows. The arrows are looked up by
// window class through arrows_of, not through a member of the control. Pages and tabs share their
// index, so TabRect(2) is the place to click for Pages(2).
const std::string kGolden = "tests/platform/vcl/golden/controls/";

// The form owns the sheets, and SetPageControl makes each a page, in the order of the captions.
// The result belongs to the host and must not be used after it.
TPageControl* sample_pages(FaceHost& host, std::initializer_list<const char16_t*> captions, int width = 240) {
  auto* pages = host.add<TPageControl>(8, 8, width, 120);
  pages->SetName(u"PageControl1");
  int n = 0;
  for (const char16_t* caption : captions) {
    auto* sheet = New<TTabSheet>(host.form());
    // The counter gives TabSheet1, TabSheet2 and so on, so that no two components of the form
    // share a name.
    sheet->SetName(u"TabSheet" + kernel::to_utf16(std::to_string(++n)));
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  return pages;
}

// Searches only direct children and answers null while the control has no arrows.
HWND arrows_of(TWinControl* control) {
  return FindWindowExA(control->Handle(), nullptr, "msctls_updown32", nullptr);
}

TEST_F(VclTest, TabFaces) {
  struct Case {
    const char* name;
    int width;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*setup)(TPageControl*);
  };
  const Case cases[] = {
      {"page_control", 240, [](TPageControl* p) { p->SetActivePageIndex(1); }},
      {"page_control_focused", 240,
       [](TPageControl* p) {
         p->SetActivePageIndex(0);
         p->SetFocus();
       }},
      {"page_control_overflow", 150, [](TPageControl* p) { p->SetActivePageIndex(3); }},
  };
  for (const Case& c : cases) {
    FaceHost host;
    // The captions are the same in every case; only the narrow width of 150 makes them overflow.
    TPageControl* pages = sample_pages(host, {u"General", u"Layout", u"Colours", u"Printing"}, c.width);
    c.setup(pages);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(pages), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(pages)) << c.name;
  }
}

// Tabs that do not fit get the arrows as a child window of the platform's up-down class; the arrows
// scroll the row, and the selected tab is scrolled into it.
TEST_F(VclTest, OverflowingTabsScrollWithTheirArrows) {
  FaceHost host;
  TPageControl* pages = sample_pages(host, {u"General", u"Layout", u"Colours"}, 240);
  EXPECT_EQ(arrows_of(pages), nullptr) << "three tabs fit";
  auto* sheet = New<TTabSheet>(host.form());
  sheet->SetPageControl(pages);
  sheet->SetCaption(u"A long caption");
  // Four tabs in 150 pixels no longer fit, which brings up the arrows.
  pages->SetWidth(150);
  HWND arrows = arrows_of(pages);
  ASSERT_NE(arrows, nullptr);
  // Looks at the style bit as well, because a window that exists may still be hidden.
  EXPECT_NE(GetWindowLongW(arrows, GWL_STYLE) & WS_VISIBLE, 0);

  pages->SetActivePageIndex(3);
  EXPECT_GT(pages->FirstVisibleTab(), 0) << "the selected tab is scrolled into the row";
  EXPECT_FALSE(pages->TabRect(3).IsEmpty());
  // The left arrow, as the user presses it: the row scrolls back one tab.
  const int first = pages->FirstVisibleTab();
  RECT r{};
  GetClientRect(arrows, &r);
  // x = 2 at half the height is inside the left arrow. The messages go to the arrows' own window,
  // and the page control has to react to what that window tells it.
  PostMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(2, static_cast<WORD>(r.bottom / 2)));
  PostMessageW(arrows, WM_LBUTTONUP, 0, MAKELONG(2, static_cast<WORD>(r.bottom / 2)));
  // Posted messages only wait in the queue; nothing has moved until they are pumped.
  face_test::pump();
  EXPECT_EQ(pages->FirstVisibleTab(), first - 1);

  pages->SetWidth(400);
  EXPECT_EQ(GetWindowLongW(arrows, GWL_STYLE) & WS_VISIBLE, 0) << "no arrows once the tabs fit again";
  // With room for all tabs the row must go back to the start, or the first tabs would stay out of
  // reach without arrows.
  EXPECT_EQ(pages->FirstVisibleTab(), 0);
}

TEST_F(VclTest, TabsSwitchPagesByMouseAndKeys) {
  FaceHost host;
  TPageControl* pages = sample_pages(host, {u"General", u"Layout", u"Colours"});
  struct Watch {
    int changes = 0;
    bool refuse = false;
    void changed(TObject*) { ++changes; }
    // The handler answers through the pointer: false keeps the current page.
    void changing(TObject*, bool* allow) { *allow = !refuse; }
  } watch;
  pages->SetOnChange(MakeEvent<&Watch::changed>(&watch));
  pages->SetOnChanging(MakeEvent<&Watch::changing>(&watch));
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "the first page is active";
  EXPECT_TRUE(pages->Pages(0)->Visible());
  EXPECT_FALSE(pages->Pages(1)->Visible());
  // This page is hidden, yet it already has the size of the body, so showing it needs no new
  // layout.
  EXPECT_EQ(pages->Pages(1)->BoundsRect(), pages->DisplayRect()) << "a page fills the body";

  // Taken once and used again for the refused click below; the row doesn't scroll in between, so
  // the place stays right.
  const TRect third = pages->TabRect(2);
  face_test::click(pages, third.Left + 5, third.Top + 5);
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_TRUE(pages->Pages(2)->Visible());
  EXPECT_FALSE(pages->Pages(0)->Visible());
  // One click makes one change, and the first page being active from the start has not counted.
  EXPECT_EQ(watch.changes, 1);

  face_test::key(pages, VK_LEFT);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  // Ctrl is pressed by a message of its own and stays down for both Tab keys: from page 1 to 2,
  // then round to 0.
  PostMessageW(pages->Handle(), WM_KEYDOWN, VK_CONTROL, 1);
  face_test::key(pages, VK_TAB);
  face_test::key(pages, VK_TAB);
  // The two top bits mark a key that was down and is now released, with a repeat count of 1 in the
  // low word.
  PostMessageW(pages->Handle(), WM_KEYUP, VK_CONTROL, static_cast<LPARAM>(0xC0000001u));
  // Lets the release of Ctrl take effect before the next click.
  face_test::pump();
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "Ctrl+Tab goes on and wraps";

  watch.refuse = true;
  face_test::click(pages, third.Left + 5, third.Top + 5);
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "OnChanging refused";

  // A hidden tab is skipped; hiding the active page shows the next.
  watch.refuse = false;
  pages->Pages(1)->SetTabVisible(false);
  // The search goes forward from page 0 and passes over page 1, whose tab is hidden.
  EXPECT_EQ(pages->FindNextPage(pages->Pages(0), true), pages->Pages(2));
  pages->SetActivePageIndex(2);
  pages->Pages(2)->SetTabVisible(false);
  // Pages 1 and 2 are both hidden now, so the search for a next page goes round to page 0.
  EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
  // A page with a hidden tab can't be made active, and the attempt raises an error instead of
  // being ignored.
  EXPECT_THROW(pages->SetActivePage(pages->Pages(1)), EInvalidOperation);
}

TEST_F(VclTest, TabControlAndNotebookFromADescription) {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  TFormReadContext context;
  // ActivePageIndex and PageIndex stand before the pages they refer to, so the reader must keep
  // them until the children exist. The line break inside Tabs.Text separates two tabs. The pages
  // of the notebook have no names, only a class and a caption.
  ReadFormDescription(form.get(), R"(object Form1: TForm1
  ClientWidth = 400
  ClientHeight = 300
  object Tabs: TTabControl
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    Tabs.Text = 'One'#13#10'Two'
    TabIndex = 1
  end
  object Pages: TPageControl
    Left = 8
    Top = 120
    Width = 200
    Height = 100
    ActivePageIndex = 1
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
    end
  end
  object Book: TTabbedNotebook
    Left = 210
    Top = 8
    Width = 180
    Height = 100
    PageIndex = 1
    TabFont.Height = -11
    object TTabPage
      Caption = 'Default'
    end
    object TTabPage
      Caption = 'Details'
    end
  end
end
)",
                      context);
  auto* tabs = dynamic_cast<TTabControl*>(form->FindComponent(u"Tabs"));
  auto* pages = dynamic_cast<TPageControl*>(form->FindComponent(u"Pages"));
  auto* book = dynamic_cast<TTabbedNotebook*>(form->FindComponent(u"Book"));
  // The cast gives null both for a missing component and for one of another class, so these checks
  // cover the two and guard the calls below.
  ASSERT_NE(tabs, nullptr);
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(tabs->Tabs()->Count(), 2);
  EXPECT_EQ(tabs->TabIndex(), 1);
  // Compares pointers: the active page must be the very component named Second.
  EXPECT_EQ(pages->ActivePage(), form->FindComponent(u"Second"));
  EXPECT_EQ(book->PageCount(), 2);
  EXPECT_EQ(kernel::to_utf8(book->ActivePageCaption()), "Details");
}

}  // namespace
