// The text and list controls driven as a user drives them: messages posted to their windows and pumped,
// then their text, selection and scroll state read back.
#include <memory>
#include <string_view>

#include "platform/user/text_control_messages.h"
#include "platform/vcl/calendar.h"
#include "platform/vcl/check_list_box.h"
#include "platform/vcl/color_box.h"
#include "platform/vcl/combo_box.h"
#include "platform/vcl/date_time_picker.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/hot_key.h"
#include "platform/vcl/labeled_edit.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/spin_edit.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

// Creates a fresh form from one textual description for each test, acts on its controls and checks
// the outcome through both their properties and their window messages. The fixture builds and
// shows the form, finds controls by name, and wraps key presses, typing and clicks as posted
// messages followed by a pump of the queue. Expected values in the tests come from this
// description: item order, limits, dates and the mask. The tests are sequential inside, so a later
// step starts from the caret, selection or open popup that an earlier step left.
constexpr std::string_view kForm = R"(
object TextForm: TForm
  ClientWidth = 400
  ClientHeight = 300
  Font.Name = 'Arial'
  Font.Height = -11
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    Text = 'Hello'
  end
  object Memo1: TMemo
    Left = 8
    Top = 40
    Width = 120
    Height = 60
    Lines.Strings = (
      'The quick brown fox jumps over the lazy dog'
      'Second paragraph')
    ScrollBars = ssVertical
  end
  object ListBox1: TListBox
    Left = 140
    Top = 8
    Width = 100
    Height = 60
    Items.Strings = (
      'Apple'
      'Banana'
      'Cherry'
      'Damson'
      'Elderberry'
      'Fig'
      'Grape')
  end
  object ComboBox1: TComboBox
    Left = 140
    Top = 80
    Width = 100
    Style = csDropDownList
    Items.Strings = (
      'Red'
      'Green'
      'Blue')
    ItemIndex = 0
  end
  object CheckListBox1: TCheckListBox
    Left = 260
    Top = 8
    Width = 120
    Height = 60
    AllowGrayed = True
    Items.Strings = (
      'Bread'
      'Milk'
      'Tea')
    Checked = (
      False
      True
      Grayed)
  end
  object SpinEdit1: TSpinEdit
    Left = 260
    Top = 80
    Width = 60
    Height = 22
    MinValue = -2
    MaxValue = 3
    Value = 2
  end
  object LabeledEdit1: TLabeledEdit
    Left = 260
    Top = 140
    Width = 100
    Height = 21
    EditLabel.Caption = 'Name'
    LabelPosition = lpLeft
  end
  object ColorBox1: TColorBox
    Left = 260
    Top = 180
    Width = 120
    Style = [cbStandardColors, cbPrettyNames]
    Selected = clRed
  end
  object DateTimePicker1: TDateTimePicker
    Left = 8
    Top = 200
    Width = 120
    Height = 21
    Date = 36981.000000000000000000
  end
  object MonthCalendar1: TMonthCalendar
    Left = 8
    Top = 230
    Width = 191
    Height = 154
    Date = 36981
  end
  object MaskEdit1: TMaskEdit
    Left = 200
    Top = 200
    Width = 100
    Height = 21
    EditMask = '!99/99/0000;1;_'
    Text = '12/05/2001'
  end
end
)";

/// Paints a colour box and finds its selected colour inside a black frame at the field's left.
void vcl_surface_check(TColorBox* box) {
  const int w = box->Width();
  const int h = box->Height();
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down, so row 0 in memory is the top row and the pixel
  // lookup needs no flip.
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biPlanes = 1;
  // At 32 bits a pixel the rows carry no padding, which is why the lookup can take w * 4 bytes as
  // the row length.
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  box->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
  auto at = [&](int x, int y) {
    // For a box 120 pixels wide, pixel (4, 10) starts at byte (10 * 120 + 4) * 4 = 4816.
    const auto* p = static_cast<const BYTE*>(bits) + (static_cast<std::ptrdiff_t>(y) * w + x) * 4;
    // The bitmap stores blue, green, red in that order, so the bytes are read backwards to build
    // the colour.
    return RGB(p[2], p[1], p[0]);
  };
  const TRect text = box->TextRect();
  // WM_PRINT draws the window: the client area starts inside the 2-pixel sunken edge.
  const int x = text.Left + 2 + 2;
  // The middle of the field in client coordinates, moved down by the 2-pixel edge just as x is
  // moved right.
  const int y = (text.Top + text.Bottom) / 2 + 2;
  EXPECT_EQ(at(x, y), RGB(0, 0, 0)) << "the swatch's frame";
  // The colour is fixed to lime, so the caller must have selected clLime before calling.
  EXPECT_EQ(at(x + 3, y), RGB(0, 255, 0)) << "the selected colour inside it";
  // The bitmap has to leave the device context before it is deleted, as GDI does not delete a
  // selected one.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

/// An event that counts how often it runs.
TNotifyEvent counter(int* count) {
  // The lambda captures nothing and gets the counter back through its data pointer, so the int
  // must outlive every run of the event.
  return TNotifyEvent([](void* data, TObject*) { ++*static_cast<int*>(data); }, count);
}

// Gives each test its own shown form, so no test sees edits or selections made by another. The
// helpers that pump return only after the queued input has been handled, and results can be
// checked right after them.
class TextControlsTest : public vcl_test::VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    // The form gets no owner, which leaves the unique_ptr as the one that deletes it.
    m_form.reset(New<TForm>(nullptr));
    ReadFormDescription(m_form.get(), kForm);
    m_form->Show();
  }
  void TearDown() override {
    // The form goes before the base fixture is torn down. Left to the member's destructor, it
    // would outlive that teardown.
    m_form.reset();
    VclTest::TearDown();
  }

  // The cast also accepts a base class, so one test can handle an edit and a memo alike as
  // TCustomEdit. A null result is recorded as a failure but does not stop the test.
  template <typename T>
  T* find(const char16_t* name) const {
    auto* c = dynamic_cast<T*>(m_form->FindComponent(name));
    EXPECT_NE(c, nullptr) << "no control of that name and class";
    return c;
  }

  // Only queues the message. A test that calls this directly must pump the queue itself, or let a
  // following key, type or click do it.
  static void post(TWinControl* c, UINT msg, WPARAM w, LPARAM l = 0) { PostMessageW(c->Handle(), msg, w, l); }
  // Posts characters without key-down messages, so Backspace and Return arrive as the characters
  // \b and \r. The whole text is queued before the first character is handled.
  static void type(TWinControl* c, std::u16string_view text) {
    for (char16_t ch : text) post(c, WM_CHAR, ch);
    Application->ProcessMessages();
  }
  // The Shift messages stand before and after the key in the queue, so the key is handled while
  // Shift counts as held. No key-up follows the key itself.
  static void key(TWinControl* c, UINT vk, bool shift = false) {
    if (shift) post(c, WM_KEYDOWN, VK_SHIFT);
    post(c, WM_KEYDOWN, vk);
    if (shift) post(c, WM_KEYUP, VK_SHIFT);
    Application->ProcessMessages();
  }
  static void click(TWinControl* c, int x, int y, WPARAM keys = 0) {
    // The casts to WORD keep each coordinate in its own half of the LPARAM; a negative x would
    // otherwise spill into y.
    const LPARAM at = static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)));
    post(c, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    // The button flag is left out here because the left button is no longer down when its release
    // is reported; other held keys are still passed.
    post(c, WM_LBUTTONUP, keys, at);
    Application->ProcessMessages();
  }

  // Owns the form and, through it, the controls. Pointers returned by find are borrowed and end
  // with the form in TearDown.
  std::unique_ptr<TForm> m_form;
};

TEST_F(TextControlsTest, TypingEditsAtTheCaretAndReplacesTheSelection) {
  TEdit* edit = find<TEdit>(u"Edit1");
  edit->SetFocus();  // takes the focus and, with AutoSelect, selects all
  EXPECT_EQ(edit->SelText(), u"Hello");
  type(edit, u"abc");
  EXPECT_EQ(edit->Text(), u"abc");
  key(edit, VK_LEFT);
  key(edit, VK_LEFT);
  // The caret stood at 3 after "abc"; two steps left put it at 1, so X lands between a and b.
  type(edit, u"X");
  EXPECT_EQ(edit->Text(), u"aXbc");
  type(edit, u"\b\b");  // Backspace twice: X, then a
  EXPECT_EQ(edit->Text(), u"bc");
  EXPECT_EQ(edit->SelStart(), 0);
  key(edit, VK_END, /*shift=*/false);
  // End left the caret at 2, and Shift+Home extends the selection from there back to 0.
  key(edit, VK_HOME, /*shift=*/true);
  EXPECT_EQ(edit->SelText(), u"bc");
  key(edit, VK_DELETE);
  EXPECT_EQ(edit->Text(), u"");
}

TEST_F(TextControlsTest, EditKeepsItsLimitAndReadOnlyRefusesTyping) {
  TEdit* edit = find<TEdit>(u"Edit1");
  edit->SetText(u"");
  edit->SetMaxLength(3);
  type(edit, u"abcdef");
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(SendMessageW(edit->Handle(), WM_GETTEXTLENGTH, 0, 0), 3);
  edit->SetReadOnly(true);
  // Neither the Backspace nor the letter may change a read-only text.
  type(edit, u"\bz");
  EXPECT_EQ(edit->Text(), u"abc");
  // A program may still replace text in a read-only edit.
  SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
  // The range 0 to -1 set just before means the whole text, so "xy" replaces all of "abc".
  SendMessageW(edit->Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"xy"));
  EXPECT_EQ(edit->Text(), u"xy");
}

TEST_F(TextControlsTest, ClickPlacesTheCaretAtTheNearestCharacterAndShiftClickSelects) {
  TEdit* edit = find<TEdit>(u"Edit1");
  // Index 5 is the position after the last letter of "Hello", so the end of the text is covered
  // too.
  for (int index : {0, 2, 5}) {
    const TPoint p = edit->PosFromChar(index);
    // PosFromChar gives the top of the line; 2 pixels further down the click is surely within it.
    click(edit, p.X, p.Y + 2);
    EXPECT_EQ(edit->SelStart(), index);
    EXPECT_EQ(edit->SelLength(), 0);
  }
  const TPoint first = edit->PosFromChar(1);
  // The last loop pass left the caret at 5. Shift keeps that as the anchor, so the selection runs
  // from 1 to 5.
  click(edit, first.X, first.Y + 2, MK_SHIFT);
  EXPECT_EQ(edit->SelText(), u"ello");
}

// A double click selects the word under the pointer; past a word's last letter it still names that word.
TEST_F(TextControlsTest, DoubleClickSelectsTheWordUnderThePointer) {
  struct Case {
    const char16_t* control;
    int index;  // the pointer is dx right of this character boundary
    int dx;
    const char16_t* word;
  };
  // In "The quick", 1 pixel right of boundary 6 falls on the i of "quick", and 2 pixels left of
  // boundary 3 falls on the e of "The". Boundary 5 of "Hello" plus 1 pixel lies past the text.
  for (const Case& c : {Case{u"Edit1", 2, 1, u"Hello"}, Case{u"Edit1", 5, 1, u"Hello"},
                        Case{u"Memo1", 6, 1, u"quick"}, Case{u"Memo1", 3, -2, u"The"}}) {
    SCOPED_TRACE(testing::Message() << static_cast<char>(c.control[0]) << " " << c.index);
    auto* edit = find<TCustomEdit>(c.control);
    // Clears the selection of the case before. Both Edit1 cases expect "Hello", so a leftover
    // selection could pass for a new one.
    edit->SetSelStart(0);
    const TPoint p = edit->PosFromChar(c.index);
    const LPARAM at =
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(p.X + c.dx), static_cast<WORD>(p.Y + 2)));
    post(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    post(edit, WM_LBUTTONUP, 0, at);
    Application->ProcessMessages();
    EXPECT_EQ(edit->SelText(), c.word);
    // The release of the button must also give up the mouse capture, or later mouse input would
    // still go to this control.
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(TextControlsTest, MemoWrapsItsLinesWithinTheFormatRectangle) {
  TMemo* memo = find<TMemo>(u"Memo1");
  HWND h = memo->Handle();
  // Lines counts the paragraphs, while EM_GETLINECOUNT below counts the lines as wrapped on the
  // screen.
  ASSERT_EQ(memo->Lines()->Count(), 2);
  const auto lines = static_cast<int>(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
  ASSERT_GT(lines, 2) << "the first paragraph is wider than the memo and wraps";
  RECT format{};
  SendMessageW(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  // Each wrapped line starts where the previous ended and fits the width; the line starts are in order
  // and every character belongs to exactly one line.
  int previous = -1;
  for (int line = 0; line < lines; ++line) {
    const auto start = static_cast<int>(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    EXPECT_GT(start, previous);
    EXPECT_EQ(SendMessageW(h, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0), line);
    // EM_LINELENGTH takes a character index, not a line number, hence the line's start.
    const auto length = static_cast<int>(SendMessageW(h, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    const TPoint end = memo->PosFromChar(start + length);
    EXPECT_LE(end.X, format.right) << "line " << line;
    previous = start;
  }
  // Valid line numbers end at lines - 1; asking for one beyond gives -1.
  EXPECT_EQ(SendMessageW(h, EM_LINEINDEX, static_cast<WPARAM>(lines), 0), -1);
  // A word never breaks inside while a blank earlier on the line lets it wrap.
  const auto second = static_cast<int>(SendMessageW(h, EM_LINEINDEX, 1, 0));
  // The blank at the break stays at the end of the upper line. If the second line began with
  // "brown" at index 10, index 9 would be the blank after "quick".
  EXPECT_EQ(memo->Text()[static_cast<std::size_t>(second) - 1], u' ');
}

TEST_F(TextControlsTest, MemoReturnBreaksTheLineAndPageDownScrolls) {
  TMemo* memo = find<TMemo>(u"Memo1");
  memo->SetFocus();
  key(memo, VK_END, false);
  // Control is held across the key call by posting its messages around it, which makes this
  // Ctrl+End, the end of the whole text.
  post(memo, WM_KEYDOWN, VK_CONTROL);
  key(memo, VK_END);
  post(memo, WM_KEYUP, VK_CONTROL);
  key(memo, VK_LEFT);  // from the empty line after the last break to the end of the last line
  type(memo, u"\rThird");
  ASSERT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(2), u"Third");
  // Brings the memo to 15 paragraphs, more than its 60 pixels can show, so that Page Down has
  // somewhere to scroll.
  for (int i = 0; i < 12; ++i) memo->Lines()->Add(u"more");
  memo->SetSelStart(0);
  EXPECT_EQ(SendMessageW(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  key(memo, VK_NEXT);
  const auto top = SendMessageW(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(top, 0) << "the caret went a page down and the text followed it";
  // An index of -1 asks for the line that holds the caret.
  const auto caret_line = SendMessageW(memo->Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
  EXPECT_GE(caret_line, top);
  post(memo, WM_VSCROLL, SB_TOP);
  Application->ProcessMessages();
  EXPECT_EQ(memo->TopLine(), 0);
}

TEST_F(TextControlsTest, ListBoxSelectsByClickKeysAndLetters) {
  TListBox* list = find<TListBox>(u"ListBox1");
  int clicks = 0;
  list->SetOnClick(counter(&clicks));
  const int h = list->ItemHeight();
  // One pixel into the third row, which is item 2 while the list is not scrolled.
  click(list, 10, h * 2 + 1);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCURSEL, 0, 0), 2);
  key(list, VK_DOWN);
  EXPECT_EQ(list->ItemIndex(), 3);
  key(list, VK_END);
  EXPECT_EQ(list->ItemIndex(), 6);
  EXPECT_GT(list->TopIndex(), 0) << "the last item was scrolled into view";
  EXPECT_GE(6, list->TopIndex());
  // The division drops a partly shown row and the + 1 lets it count. With 4 full rows, item 6
  // needs a top index of at least 2.
  EXPECT_LT(6, list->TopIndex() + list->ClientHeight() / h + 1);
  type(list, u"b");
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->TopIndex(), 1);
  // The click, Down, End and the letter each count once: a selection by keyboard raises OnClick
  // too.
  EXPECT_EQ(clicks, 4);
  // Clicking the selected item again changes nothing and tells nobody.
  click(list, 10, 1);
  // The list is scrolled to item 1, so the click at y = 1 hit Banana, which was already selected.
  EXPECT_EQ(clicks, 4);
}

TEST_F(TextControlsTest, ListBoxShowsAScrollBarOnlyWhenTheItemsOverflow) {
  TListBox* list = find<TListBox>(u"ListBox1");
  EXPECT_NE(GetWindowLongW(list->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  while (list->Items()->Count() > 2) list->Items()->Delete(0);
  // Two rows fit the height, so the window style must lose its scroll bar bit.
  EXPECT_EQ(GetWindowLongW(list->Handle(), GWL_STYLE) & static_cast<LONG>(WS_VSCROLL), 0);
  EXPECT_EQ(list->TopIndex(), 0);
}

TEST_F(TextControlsTest, ComboBoxDropsDownAndTakesTheItemPicked) {
  TComboBox* combo = find<TComboBox>(u"ComboBox1");
  int changes = 0;
  combo->SetOnChange(counter(&changes));
  combo->SetFocus();
  key(combo, VK_F1 + 3);  // F4
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETDROPPEDSTATE, 0, 0), TRUE);
  TCustomListBox* list = combo->DropDownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ItemIndex(), 0);
  // The keys go to the combo box, which keeps the focus and passes the movement on to its open
  // list.
  key(combo, VK_DOWN);
  key(combo, VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 0) << "moving through the open list selects nothing yet";
  key(combo, VK_RETURN);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), u"Blue");
  // Two moves and a Return make one change, since only taking the item counts.
  EXPECT_EQ(changes, 1);

  // Escape closes without taking; a click on an item of the list takes it.
  click(combo, 5, 5);
  ASSERT_TRUE(combo->DroppedDown());
  key(combo, VK_UP);
  key(combo, VK_ESCAPE);
  EXPECT_EQ(combo->ItemIndex(), 2);
  click(combo, 5, 5);
  ASSERT_TRUE(combo->DroppedDown());
  // The list is fetched again after reopening, so the test does not rely on the earlier popup
  // having survived.
  TCustomListBox* popup = combo->DropDownList();
  // One pixel into the second row, so Green at index 1 is taken.
  click(popup, 5, popup->ItemHeight() + 1);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(changes, 2);
  // With the list up, the arrow keys select at once.
  key(combo, VK_DOWN);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes, 3);
}

TEST_F(TextControlsTest, CheckListBoxTogglesByClickOnTheBoxAndBySpace) {
  auto* list = find<TCheckListBox>(u"CheckListBox1");
  ASSERT_EQ(list->State(0), cbUnchecked);
  ASSERT_EQ(list->State(1), cbChecked);
  ASSERT_EQ(list->State(2), cbGrayed);
  int checks = 0;
  list->SetOnClickCheck(counter(&checks));
  const int h = list->ItemHeight();
  const TRect box = list->BoxRect();
  click(list, box.Left + 2, box.Top + 2);  // the first item's box
  EXPECT_EQ(list->State(0), cbChecked);
  EXPECT_EQ(list->ItemIndex(), 0);
  click(list, list->TextIndent() + 10, h + 2);  // the second item's text: selects, does not toggle
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->State(1), cbChecked);
  type(list, u" ");  // checked, then grayed, then unchecked
  EXPECT_EQ(list->State(1), cbGrayed);
  type(list, u" ");
  EXPECT_EQ(list->State(1), cbUnchecked);
  // The click on the box and the two spaces count; the click on the text does not.
  EXPECT_EQ(checks, 3);
  // The boxes stay with their items when the list changes.
  list->Items()->Insert(0, u"Apples");
  // The new item moves Bread from 0 to 1 and Tea from 2 to 3, and each must bring its state along.
  EXPECT_EQ(list->State(1), cbChecked);
  EXPECT_EQ(list->State(3), cbGrayed);
}

TEST_F(TextControlsTest, SpinEditStepsWithinItsLimits) {
  auto* spin = find<TSpinEdit>(u"SpinEdit1");
  EXPECT_EQ(spin->Value(), 2);
  const TRect up = spin->UpButton();
  const TRect down = spin->DownButton();
  click(spin, up.Left + 3, up.Top + 2);
  EXPECT_EQ(spin->Value(), 3);
  click(spin, up.Left + 3, up.Top + 2);
  EXPECT_EQ(spin->Value(), 3) << "the maximum holds";
  // From 3 it takes five steps to reach -2; the sixth must have no effect.
  for (int i = 0; i < 6; ++i) key(spin, VK_DOWN);
  EXPECT_EQ(spin->Value(), -2) << "the minimum holds";
  click(spin, down.Left + 3, down.Bottom - 2);
  EXPECT_EQ(spin->Value(), -2);
  // With everything selected, the typed 1 replaces "-2" instead of joining it.
  spin->SelectAll();
  type(spin, u"x1a");  // only digits are typed
  EXPECT_EQ(spin->Text(), u"1");
  EXPECT_LT(spin->FormatRect().Right, up.Left) << "text stays left of the arrows";
}

TEST_F(TextControlsTest, LabeledEditKeepsItsLabelBesideIt) {
  auto* edit = find<TLabeledEdit>(u"LabeledEdit1");
  TBoundLabel* label = edit->EditLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), u"Name");
  // The label is a child of the form, so its position can be compared directly with that of the
  // edit.
  EXPECT_EQ(label->Parent(), m_form.get());
  EXPECT_EQ(label->Left() + label->Width() + edit->LabelSpacing(), edit->Left());
  edit->SetLabelPosition(lpAbove);
  edit->SetLeft(200);
  EXPECT_EQ(label->Left(), 200);
  EXPECT_EQ(label->Top() + label->Height() + edit->LabelSpacing(), edit->Top());
  // A form laid out again at another scale keeps the label beside its edit.
  m_form->ScaleBy(3, 1);
  EXPECT_LE(label->Height(), edit->Height()) << "the label is as high as its text, not scaled twice";
  EXPECT_EQ(label->Left(), edit->Left());
  EXPECT_EQ(label->Top() + label->Height() + edit->LabelSpacing(), edit->Top());
  edit->SetVisible(false);
  EXPECT_FALSE(label->Visible());
}

TEST_F(TextControlsTest, ColorBoxSelectsByColourAndDrawsSwatches) {
  auto* box = find<TColorBox>(u"ColorBox1");
  ASSERT_EQ(box->Items()->Count(), 16);
  // The name is shown without its cl prefix because the style includes cbPrettyNames.
  EXPECT_EQ(box->Text(), u"Red");
  EXPECT_EQ(box->Selected(), clRed);
  box->SetFocus();
  key(box, VK_DOWN);
  // Lime follows red in the list. The swatch check below looks for this very colour, so it has to
  // come after the key.
  EXPECT_EQ(box->Selected(), clLime);
  // The field shows the swatch: a black frame around the colour, left of the name.
  vcl_surface_check(box);
}

TEST_F(TextControlsTest, DatePickerStepsAndTakesTheDayPickedFromItsCalendar) {
  auto* picker = find<TDateTimePicker>(u"DateTimePicker1");
  // Day 36981 counted from 30 December 1899 is 31 March 2001.
  EXPECT_EQ(picker->DisplayText(), u"31/03/2001");
  picker->SetFocus();
  key(picker, VK_UP);
  EXPECT_EQ(picker->DisplayText(), u"01/04/2001") << "a day on, into the next month";
  key(picker, VK_F1 + 3);  // F4
  ASSERT_TRUE(picker->DroppedDown());
  TMonthCalendar* calendar = picker->DropDownCalendar();
  key(picker, VK_DOWN);  // a week on, in the calendar
  key(picker, VK_RETURN);
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(picker->DisplayText(), u"08/04/2001");
  // A click on a day of the dropped calendar takes it.
  click(picker, picker->ButtonRect().Left + 3, 5);
  ASSERT_TRUE(picker->DroppedDown());
  // The calendar is asked for again, as the one from the first drop was closed in between.
  calendar = picker->DropDownCalendar();
  const TRect cell = calendar->DayRect(0, 0);  // the Sunday before 1 April 2001: 1 April itself
  click(calendar, cell.Left + 2, cell.Top + 2);
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(picker->DisplayText(), u"01/04/2001");
  SYSTEMTIME st{};
  EXPECT_EQ(SendMessageW(picker->Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)), GDT_VALID);
  EXPECT_EQ(st.wYear, 2001);
  EXPECT_EQ(st.wMonth, 4);
  EXPECT_EQ(st.wDay, 1);
  EXPECT_EQ(st.wDayOfWeek, 0) << "a Sunday";
}

TEST_F(TextControlsTest, MonthCalendarShowsTheMonthOfItsDateAndMovesByKeysAndClicks) {
  auto* calendar = find<TMonthCalendar>(u"MonthCalendar1");
  // 31 March 2001 was a Saturday: March's first cell is Sunday 25 February.
  int y = 0;
  int m = 0;
  int d = 0;
  DecodeDate(calendar->DayAt(0, 0), y, m, d);
  // Month and day are folded into one number, so 25 February reads 225 and one check covers both.
  EXPECT_EQ(m * 100 + d, 225);
  DecodeDate(calendar->DayAt(4, 6), y, m, d);
  // Row 4, column 6 is 4 * 7 + 6 = 34 days after 25 February, which is 31 March.
  EXPECT_EQ(m * 100 + d, 331);
  calendar->SetFocus();
  key(calendar, VK_NEXT);  // a month on: 30 April, the last day April has
  DecodeDate(calendar->Date(), y, m, d);
  EXPECT_EQ(m * 100 + d, 430);
  const TRect title = calendar->TitleRect();
  click(calendar, title.Left + 3, title.Top + 3);  // the left arrow: back to March
  DecodeDate(calendar->Date(), y, m, d);
  // The day stays at 30: the 31 lost on the way through April does not come back.
  EXPECT_EQ(m * 100 + d, 330);
  const TRect cell = calendar->DayRect(2, 3);  // Wednesday of the third week: 14 March
  click(calendar, cell.Left + 2, cell.Top + 2);
  SYSTEMTIME st{};
  // The selection is read through the window message here, so the message interface is checked
  // against the click as well.
  SendMessageW(calendar->Handle(), MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
  EXPECT_EQ(st.wMonth * 100 + st.wDay, 314);
}

TEST_F(TextControlsTest, MaskEditFillsItsPlacesAndSkipsTheFixedCharacters) {
  auto* edit = find<TMaskEdit>(u"MaskEdit1");
  EXPECT_EQ(edit->EditText(), u"12/05/2001");
  edit->SetText(u"");
  EXPECT_EQ(edit->EditText(), u"__/__/____");
  edit->SetSelStart(0);
  type(edit, u"3x1");  // the letter fits no digit place
  EXPECT_EQ(edit->EditText(), u"31/__/____");
  EXPECT_EQ(edit->SelStart(), 3) << "the caret skipped the slash";
  // The six digits fill the month and the year, passing over the second slash without it being
  // typed.
  type(edit, u"122026");
  EXPECT_EQ(edit->EditText(), u"31/12/2026");
  type(edit, u"9");  // no place is left
  EXPECT_EQ(edit->EditText(), u"31/12/2026");
  type(edit, u"\b");
  // Backspace turns the place back into a blank; the text keeps its full length.
  EXPECT_EQ(edit->EditText(), u"31/12/202_");
  // The > makes letters upper case, L takes a letter and 0 a digit. The second field, 0, leaves
  // fixed characters out of the saved text, and the third sets * as the blank.
  edit->SetEditMask(u">LL-000;0;*");
  edit->SetText(u"");
  edit->SetSelStart(0);
  type(edit, u"ab-12");
  // The typed dash uses up no place, so 1 and 2 fill the first two digits and the third still
  // shows its blank.
  EXPECT_EQ(edit->EditText(), u"AB-12*");
  EXPECT_EQ(edit->MaskedText(), u"AB12 ") << "fixed characters not saved, blanks as spaces";
}

}  // namespace
