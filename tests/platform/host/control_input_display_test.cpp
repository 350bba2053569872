// Real input on the display: xdotool's mouse and keys reach the edit, list, tree, tab, grid and bar
// controls in a real window, and what they do shows in their state and in the pixels of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/kernel/unicode.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/comctrls_listview.h"
#include "platform/vcl/comctrls_tabs.h"
#include "platform/vcl/comctrls_toolbar.h"
#include "platform/vcl/comctrls_treeview.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/spin_edit.h"
#include "platform/vcl/track_bar.h"
#include "tests/platform/host/display_fixture.h"
#include "tests/platform/host/display_host.h"

namespace {

// Each test builds a form from one of three text descriptions, looks up its controls by name,
// sends them input and checks what changed. The input comes from a separate xdotool process, so a
// control sees nothing until the test pumps messages; that is why nearly every expectation sits
// inside pump_until. A state check usually comes first and makes sure the input has been handled,
// and a comparison of the X server's pixels with a fresh rendering of the form follows. Steps
// within a test build on each other, since focus, selection and scroll position carry over.
constexpr std::string_view kTextForm = R"(
object TextForm: TForm
  Left = 120
  Top = 90
  BorderStyle = bsSingle
  Caption = 'Text'
  ClientWidth = 380
  ClientHeight = 200
  Font.Name = 'Arial'
  Font.Height = -13
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 160
    Height = 22
    AutoSelect = False
  end
  object Memo1: TMemo
    Left = 8
    Top = 40
    Width = 160
    Height = 80
  end
  object Spin1: TSpinEdit
    Left = 8
    Top = 130
    Width = 80
    Height = 22
    MaxValue = 5
    Value = 2
  end
  object Rich1: TRichEdit
    Left = 180
    Top = 8
    Width = 190
    Height = 112
  end
end
)";

// In the tree's text a tab at the start of a line puts the node one level deeper, which gives
// Fruit (0), Apples (1), Pears (2) and Herbs (3). In the list view's text a tab parts the columns
// of a row. The tests address items by these positions, so a change of order here changes what
// they expect.
constexpr std::string_view kListForm = R"(
object ListForm: TForm
  Left = 120
  Top = 90
  BorderStyle = bsSingle
  Caption = 'Lists'
  ClientWidth = 420
  ClientHeight = 260
  Font.Name = 'Arial'
  Font.Height = -13
  object List1: TListBox
    Left = 8
    Top = 8
    Width = 100
    Height = 90
    Items.Strings = (
      'Apple'
      'Banana'
      'Cherry'
      'Damson'
      'Elderberry')
  end
  object Checks1: TCheckListBox
    Left = 116
    Top = 8
    Width = 100
    Height = 90
    Items.Strings = (
      'One'
      'Two'
      'Three')
  end
  object Combo1: TComboBox
    Left = 224
    Top = 8
    Width = 120
    Height = 22
    Style = csDropDownList
    Items.Strings = (
      'Red'
      'Green'
      'Blue')
  end
  object Tree1: TTreeView
    Left = 8
    Top = 110
    Width = 160
    Height = 140
    Items.Text = 'Fruit'#13#10#9'Apples'#13#10#9'Pears'#13#10'Herbs'
  end
  object View1: TListView
    Left = 180
    Top = 110
    Width = 230
    Height = 140
    ViewStyle = vsReport
    RowSelect = True
    Columns = <
      item
        Caption = 'Name'
        Width = 100
      end
      item
        Caption = 'Size'
      end>
    Items.Text = 'a.txt'#9'1 KB'#13#10'b.txt'#9'2 KB'#13#10'c.txt'#9'3 KB'
  end
end
)";

// Two pages are enough for Ctrl+Tab to wrap round from the second. The grid's 12 rows of 20 pixels
// need 240 in a control 110 high, so paging and the wheel have something to scroll.
constexpr std::string_view kPageForm = R"(
object PageForm: TForm
  Left = 120
  Top = 90
  BorderStyle = bsSingle
  Caption = 'Pages'
  ClientWidth = 400
  ClientHeight = 260
  Font.Name = 'Arial'
  Font.Height = -13
  object Tools: TToolBar
    Left = 0
    Top = 0
    Width = 400
    Height = 29
    object Tool1: TToolButton
      Left = 0
      Top = 0
    end
    object Tool2: TToolButton
      Left = 23
      Top = 0
    end
  end
  object Pages: TPageControl
    Left = 8
    Top = 36
    Width = 200
    Height = 90
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
    end
  end
  object Grid: TStringGrid
    Left = 8
    Top = 134
    Width = 200
    Height = 110
    ColCount = 6
    RowCount = 12
    DefaultRowHeight = 20
    DefaultColWidth = 50
  end
  object Track: TTrackBar
    Left = 220
    Top = 36
    Width = 150
    Height = 45
  end
end
)";

// An event handler that counts its calls; MakeEvent ties it to an object the test can inspect.
struct Count {
  int count = 0;
  void on(TObject*) { ++count; }
};

// Turns a control colour into the 0x00RRGGBB form of the screenshots. ColorToRGB first resolves
// system colours such as clHighlight to real ones. A COLORREF keeps red in its low byte, so the
// order is reversed: RGB(0, 120, 215) is 0x00D77800 as a COLORREF and 0x000078D7 here.
std::uint32_t rgb_of(TColor colour) {
  const COLORREF c = ColorToRGB(colour);
  return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Adds form loading, typed lookup and a colour search to the display fixture, which supplies the
// window, the input and the screenshots.
class ControlInput : public host_test::DisplayHost {
 protected:
  TForm* show_form(std::string_view description) {
    // The form has no owner; show() hands it to the fixture, which destroys it in TearDown. The
    // description is read first, so the controls are there when the window appears.
    auto* form = New<TForm>(nullptr);
    ReadFormDescription(form, description);
    show(form);
    return form;
  }

  template <typename T>
  T* find(const char16_t* name) const {
    // A missing name and a control of another class both come out as null. The check is an EXPECT
    // because ASSERT macros cannot be used in a function that returns a value.
    auto* c = dynamic_cast<T*>(form()->FindComponent(name));
    EXPECT_NE(c, nullptr) << "no control of that name and class";
    return c;
  }

  // Whether the window, as the X server has it, shows a colour inside a control.
  bool screen_shows_colour_in(TWinControl* control, TColor colour) {
    const std::uint32_t wanted = rgb_of(colour);
    // Every try takes a new screenshot, as the frame may reach the server some time after the
    // control's state has changed. One pixel of exactly the wanted colour is enough.
    return pump_until([&] {
      const auto pixels = screen_pixels_of(control);
      return std::find(pixels.begin(), pixels.end(), wanted) != pixels.end();
    });
  }
};

TEST_F(ControlInput, TypingCaretKeysAndShiftSelectionInTheEditAndTheMemo) {
  show_form(kTextForm);
  auto* edit = find<TEdit>(u"Edit1");
  auto* memo = find<TMemo>(u"Memo1");

  // The click gives the edit the focus, and the wait makes sure it has it before any key is sent.
  click(edit, 20, 10);
  ASSERT_TRUE(pump_until([&] { return edit->Focused(); }));
  type("hello world");
  ASSERT_TRUE(pump_until([&] { return edit->Text() == u"hello world"; })) << "typed keys reach the edit";
  EXPECT_EQ(edit->SelStart(), 11);
  // From the caret at 11, five steps left reach 6, which selects "world" and leaves the blank
  // before it alone.
  key("shift+Left shift+Left shift+Left shift+Left shift+Left");
  EXPECT_TRUE(pump_until([&] { return edit->SelText() == u"world"; }));
  EXPECT_TRUE(screen_shows_colour_in(edit, clHighlight)) << "the selection shows on the screen";
  EXPECT_TRUE(screen_shows_rendering());
  key("BackSpace");
  EXPECT_TRUE(pump_until([&] { return edit->Text() == u"hello "; }));
  key("Home");
  EXPECT_TRUE(pump_until([&] { return edit->SelStart() == 0 && edit->SelLength() == 0; }));
  EXPECT_TRUE(screen_shows_rendering());

  click(memo, 20, 10);
  ASSERT_TRUE(pump_until([&] { return memo->Focused(); }));
  type("first line");
  key("Return");
  type("second");
  // A line break is stored as two characters, so the whole text has 10 + 2 + 6 = 18.
  ASSERT_TRUE(pump_until([&] { return memo->Text() == u"first line\r\nsecond"; }))
      << "Return breaks the line: " << kernel::to_utf8(memo->Text());
  // Up alone would leave the caret inside the longer first line; End takes it to 10, the length of
  // "first line".
  key("Up End");
  EXPECT_TRUE(pump_until([&] { return memo->SelStart() == 10; })) << "Up, then End of the first line";
  // The second line is shorter than column 10, so the caret stops at its end. The selection then
  // runs from 10 to 18 and includes the line break, and deleting it joins the lines again.
  key("shift+Down");
  EXPECT_TRUE(pump_until([&] { return memo->SelText() == u"\r\nsecond"; }));
  EXPECT_TRUE(screen_shows_colour_in(memo, clHighlight));
  key("BackSpace");
  EXPECT_TRUE(pump_until([&] { return memo->Text() == u"first line"; }));
  EXPECT_TRUE(screen_shows_rendering());
}

// Keys typed at once after a click that moves the focus go to the control clicked, however quickly
// they follow: the program takes the click before the keys that came after it.
TEST_F(ControlInput, KeysTypedRightAfterAClickGoToTheControlClicked) {
  show_form(kTextForm);
  auto* edit = find<TEdit>(u"Edit1");
  auto* memo = find<TMemo>(u"Memo1");
  // The focus starts in the other control, so the click has to move it. Keys handled ahead of the
  // click would end up in this edit.
  edit->SetFocus();
  ASSERT_TRUE(pump_until([&] { return edit->Focused(); }));
  // Nothing is pumped between the click and the keys: both wait in the display's queue together.
  const TPoint at = form_point(memo, 20, 10);
  // One xdotool command does the move, the click and the typing, which leaves no gap in which the
  // test could pump messages.
  ASSERT_EQ(
      host_test::run({"xdotool", "mousemove", "--window", std::to_string(window()), std::to_string(at.X),
                      std::to_string(at.Y), "click", "1", "type", "--delay", "20", "abc"}),
      0);
  EXPECT_TRUE(pump_until([&] { return memo->Text() == u"abc"; }))
      << "memo: " << kernel::to_utf8(memo->Text()) << ", edit: " << kernel::to_utf8(edit->Text());
  // Checks the other side as well: none of the keys went to the control that had the focus before.
  EXPECT_EQ(edit->Text(), u"");
}

// A double click needs the window class to take double clicks; it selects the word under the pointer.
// Only a press near the one before, and only the second of a pair, makes one.
TEST_F(ControlInput, ADoubleClickSelectsAWordInTheEditAndTheRichEdit) {
  show_form(kTextForm);
  auto* edit = find<TEdit>(u"Edit1");
  auto* rich = find<TRichEdit>(u"Rich1");
  edit->SetText(u"alpha beta gamma");
  rich->SetText(u"one two three");
  // Character 8 is the "t" of "beta", which covers 6 to 9. The 4 added to Y below moves the
  // pointer from the top edge of the text into the line.
  const TPoint in_beta = edit->PosFromChar(8);
  double_click(edit, in_beta.X, in_beta.Y + 4);
  EXPECT_TRUE(pump_until([&] { return edit->SelText() == u"beta"; }));
  EXPECT_TRUE(screen_shows_colour_in(edit, clHighlight));
  // A third quick press is a plain press again: it places the caret.
  quick_clicks(edit, in_beta.X, in_beta.Y + 4, 3);
  EXPECT_TRUE(pump_until([&] { return edit->SelLength() == 0 && edit->SelStart() == 8; }))
      << edit->SelStart() << " " << edit->SelLength();
  // Character 5 is the "w" of "two", which starts at 4 and is 3 long.
  const TPoint in_two = rich->PosFromChar(5);
  double_click(rich, in_two.X, in_two.Y + 4);
  EXPECT_TRUE(pump_until([&] { return rich->SelStart() == 4 && rich->SelLength() == 3; }));
  EXPECT_TRUE(screen_shows_colour_in(rich, clHighlight));
  // A press away from the double click, however quick, starts a drag that selects up to the pointer.
  drag(rich, rich->PosFromChar(0).X + 1, in_two.Y + 4, rich->PosFromChar(7).X + 1, in_two.Y + 4);
  // The drag runs from the left edge of character 0 to that of character 7, so it covers "one
  // two", seven characters.
  EXPECT_TRUE(pump_until([&] { return rich->SelStart() == 0 && rich->SelLength() == 7; }))
      << rich->SelStart() << " " << rich->SelLength();
  EXPECT_TRUE(pump_until([] { return GetCapture() == nullptr; })) << "the release ends the drag";
  EXPECT_TRUE(screen_shows_rendering());
}

// A quick second press on an arrow is a double click to the window class of edits; it steps again.
TEST_F(ControlInput, TheSpinEditsArrowsStepOnEveryPressWithinItsLimits) {
  show_form(kTextForm);
  auto* spin = find<TSpinEdit>(u"Spin1");
  const TRect up = spin->UpButton();
  const TRect down = spin->DownButton();
  const auto middle = [](const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); };
  // The description starts the value at 2, so one press gives 3 and the two presses of the double
  // click after it give 5, the MaxValue.
  click(spin, middle(up).X, middle(up).Y);
  EXPECT_TRUE(pump_until([&] { return spin->Value() == 3; }));
  double_click(spin, middle(up).X, middle(up).Y);
  EXPECT_TRUE(pump_until([&] { return spin->Value() == 5; })) << spin->Value();
  double_click(spin, middle(up).X, middle(up).Y);
  // The value should stay as it is, so there is no change to wait for: pump_until would return at
  // once. Pumping for a fixed time gives a wrong step the chance to show.
  pump_a_while();
  EXPECT_EQ(spin->Value(), 5) << "the most it may hold";
  // Two presses down from 5 give 3, so the presses made at the limit were not stored up.
  double_click(spin, middle(down).X, middle(down).Y);
  EXPECT_TRUE(pump_until([&] { return spin->Value() == 3; })) << spin->Value();
  EXPECT_TRUE(screen_shows_rendering());
}

TEST_F(ControlInput, TheListBoxCheckListBoxAndComboBoxSelectByMouseAndKeys) {
  show_form(kListForm);
  auto* list = find<TListBox>(u"List1");
  auto* checks = find<TCheckListBox>(u"Checks1");
  auto* combo = find<TComboBox>(u"Combo1");

  // Rows count from 0: the click takes Cherry (2), Down goes to Damson (3) and two Ups go back to
  // Banana (1).
  const TRect third = list->ItemRect(2);
  click(list, third.Left + 10, (third.Top + third.Bottom) / 2);
  EXPECT_TRUE(pump_until([&] { return list->ItemIndex() == 2; }));
  key("Down");
  EXPECT_TRUE(pump_until([&] { return list->ItemIndex() == 3; }));
  key("Up Up");
  EXPECT_TRUE(pump_until([&] { return list->ItemIndex() == 1; }));
  EXPECT_TRUE(screen_shows_colour_in(list, clHighlight));
  EXPECT_TRUE(screen_shows_rendering());

  // BoxRect() gives the box's place within a row, so one ItemHeight() is added to reach the box of
  // the second item.
  const TRect box = checks->BoxRect();
  const int row = checks->ItemHeight();
  click(checks, box.Left + 2, row + box.Top + 2);  // the second item's box
  EXPECT_TRUE(pump_until([&] { return checks->Checked(1); }));
  EXPECT_EQ(checks->ItemIndex(), 1);
  // Down moves from item 1 to item 2 and the space bar ticks it. The checks that follow show that
  // the ticks are independent of each other and of the selected row.
  key("Down space");
  EXPECT_TRUE(pump_until([&] { return checks->Checked(2); }));
  EXPECT_TRUE(checks->Checked(1));
  EXPECT_FALSE(checks->Checked(0));
  EXPECT_TRUE(screen_shows_rendering());

  // The drop-down is a popup window of its own; the item is chosen with the mouse in it.
  const TRect button = combo->ButtonRect();
  click(combo, (button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2);
  ASSERT_TRUE(pump_until([&] { return combo->DroppedDown(); }));
  TCustomListBox* drop = combo->DropDownList();
  ASSERT_NE(drop, nullptr);
  // The popup can be pointed at only once it has an X window, which may come later than
  // DroppedDown() turning true.
  ASSERT_TRUE(pump_until([&] { return m_host->x11_window(drop->Handle()) != 0; }));
  const TRect blue = drop->ItemRect(2);
  POINT at{blue.Left + 10, (blue.Top + blue.Bottom) / 2};
  ClientToScreen(drop->Handle(), &at);
  // The pointer position is given relative to the popup's own X window, so the item's point goes
  // from client to screen coordinates and the window's corner is then taken off. The fixture's
  // click() does not fit here, as it counts from the form's window.
  RECT outer{};
  GetWindowRect(drop->Handle(), &outer);
  ASSERT_EQ(
      host_test::run({"xdotool", "mousemove", "--sync", "--window",
                      std::to_string(m_host->x11_window(drop->Handle())), std::to_string(at.x - outer.left),
                      std::to_string(at.y - outer.top), "click", "1"}),
      0);
  // Waits for both results of the click, the new index and the closed list. Red is 0 and Green 1,
  // so Blue is 2.
  EXPECT_TRUE(pump_until([&] { return combo->ItemIndex() == 2 && !combo->DroppedDown(); }));
  EXPECT_EQ(combo->Text(), u"Blue");
  EXPECT_TRUE(screen_shows_rendering());
}

TEST_F(ControlInput, TheTreeExpandsByItsButtonAndKeysAndTheListViewSelectsARow) {
  show_form(kListForm);
  auto* tree = find<TTreeView>(u"Tree1");
  auto* view = find<TListView>(u"View1");
  TTreeNode* fruit = tree->Items()->Item(0);
  // The node has to start closed: the first click must open it, and Apples is row 1 only while
  // Fruit is open.
  ASSERT_FALSE(fruit->Expanded());
  const int h = tree->ItemHeight();
  // Half an indent across and half a row down is the middle of the first row's button column.
  click(tree, tree->Indent() / 2, h / 2);  // Fruit's button
  EXPECT_TRUE(pump_until([&] { return fruit->Expanded(); }));
  EXPECT_TRUE(screen_shows_rendering());
  // Two indents skip the columns of both levels, and 8 more pixels land on the label.
  click(tree, tree->Indent() * 2 + 8, h + h / 2);  // the label of row 1, Apples
  EXPECT_TRUE(pump_until([&] { return tree->Selected() == tree->Items()->Item(1); }));
  key("Left");  // to the parent
  EXPECT_TRUE(pump_until([&] { return tree->Selected() == fruit; }));
  // Fruit is still selected from the step before, so minus and plus close and open that node.
  key("minus");
  EXPECT_TRUE(pump_until([&] { return !fruit->Expanded(); }));
  key("plus");
  EXPECT_TRUE(pump_until([&] { return fruit->Expanded(); }));
  EXPECT_TRUE(screen_shows_colour_in(tree, clHighlight));
  EXPECT_TRUE(screen_shows_rendering());

  // The click takes the second row, b.txt, and Down then moves to c.txt, the last one.
  const TRect second = view->ItemRect(1);
  click(view, second.Left + 5, (second.Top + second.Bottom) / 2);
  EXPECT_TRUE(pump_until([&] { return view->Selected() == view->Items()->Item(1); }));
  key("Down");
  EXPECT_TRUE(pump_until([&] { return view->Selected() == view->Items()->Item(2); }));
  EXPECT_TRUE(screen_shows_colour_in(view, clHighlight));
  EXPECT_TRUE(screen_shows_rendering());
}

TEST_F(ControlInput, TabsSwitchByClickAndCtrlTabAndTheGridMovesAndScrolls) {
  show_form(kPageForm);
  auto* pages = find<TPageControl>(u"Pages");
  auto* grid = find<TStringGrid>(u"Grid");
  const TRect tab = pages->TabRect(1);
  // The page is changed with the mouse first, so that Ctrl+Tab starts from the last page and has
  // to wrap.
  click(pages, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
  EXPECT_TRUE(pump_until([&] { return pages->ActivePageIndex() == 1; }));
  EXPECT_TRUE(screen_shows_rendering());
  key("ctrl+Tab");
  EXPECT_TRUE(pump_until([&] { return pages->ActivePageIndex() == 0; }))
      << "Ctrl+Tab goes round to the first";
  EXPECT_TRUE(screen_shows_rendering());

  // CellRect takes the column first. From (2, 2) the keys go one column right and two rows down,
  // to column 3 and row 4.
  const TRect cell = grid->CellRect(2, 2);
  click(grid, cell.Left + 5, cell.Top + 5);
  EXPECT_TRUE(pump_until([&] { return grid->Col() == 2 && grid->Row() == 2; }));
  key("Right Down Down");
  EXPECT_TRUE(pump_until([&] { return grid->Col() == 3 && grid->Row() == 4; }))
      << grid->Col() << " " << grid->Row();
  // The first visible row is noted before Page Down, as the test asks only that it grows, not by
  // how much.
  const int before = grid->TopRow();
  key("Next");
  EXPECT_TRUE(pump_until([&] { return grid->TopRow() > before && grid->Row() > 4; }))
      << "Page Down moves the focus a page and scrolls the rows with it";
  // The focused row must not be left above the visible part.
  EXPECT_GE(grid->Row(), grid->TopRow());
  const int top = grid->TopRow();
  // X reports a turn of the wheel upwards as a press of button 4. The pointer has to be over the
  // grid, so it is moved there in the same command.
  ASSERT_EQ(host_test::run({"xdotool", "mousemove", "--sync", "--window", std::to_string(window()),
                            std::to_string(form_point(grid, 60, 60).X),
                            std::to_string(form_point(grid, 60, 60).Y), "click", "4"}),
            0);
  EXPECT_TRUE(pump_until([&] { return grid->TopRow() < top; })) << "the wheel scrolls back up";
  EXPECT_TRUE(screen_shows_rendering());
}

TEST_F(ControlInput, TheTrackBarsThumbFollowsADragAndAToolButtonTakesAClick) {
  show_form(kPageForm);
  auto* track = find<TTrackBar>(u"Track");
  auto* tool = find<TToolButton>(u"Tool1");
  // Fixes where the thumb starts, since the press has to hit it. The way back from pointer to
  // position is (75 - 8) * 10 / 134 = 5.
  track->SetPosition(2);
  // The thumb of position 2 is centred at 8 + 134 * 2 / 10 = 34; dragged to 75 it lands on 5.
  drag(track, 34, 10, 75, 10);
  EXPECT_TRUE(pump_until([&] { return track->Position() == 5; }));
  EXPECT_TRUE(pump_until([] { return GetCapture() == nullptr; })) << "the release ends the drag";
  EXPECT_TRUE(screen_shows_rendering());

  Count clicks;
  tool->SetOnClick(MakeEvent<&Count::on>(&clicks));
  auto* bar = find<TToolBar>(u"Tools");
  // The button's Left and Top count from the tool bar, so its middle is a point in the bar and the
  // click is sent through the bar.
  POINT at{tool->Left() + tool->Width() / 2, tool->Top() + tool->Height() / 2};
  click(bar, at.x, at.y);
  EXPECT_TRUE(pump_until([&] { return clicks.count == 1; }));
  EXPECT_TRUE(screen_shows_rendering());
}

}  // namespace
