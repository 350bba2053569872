// The faces of the text and list controls: a form of them printed into a bitmap and compared with the
// committed golden image (exact: text is not anti-aliased), and each control painted at an offset and
// through a clip into a band giving the same pixels as painted at the origin. Set PRN_UPDATE_GOLDEN=1 to
// write a new golden image after a deliberate change of the look.
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/print/png_writer.h"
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
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/spin_edit.h"
#include "tests/platform/vcl/paint_fixture.h"
#include "tests/platform/vcl/text/text_faces.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::Surface;
using TextFaces = vcl_test::VclTest;

constexpr std::string_view kForm = R"(
object Faces: TForm
  BorderStyle = bsNone
  ClientWidth = 580
  ClientHeight = 350
  Color = clBtnFace
  Font.Name = 'Arial'
  Font.Height = -11
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    Text = 'Edit text'
    HideSelection = False
  end
  object Edit2: TEdit
    Left = 8
    Top = 34
    Width = 121
    Height = 21
    Text = 'secret'
    PasswordChar = 42
    Enabled = False
  end
  object Memo1: TMemo
    Left = 8
    Top = 62
    Width = 121
    Height = 80
    Lines.Strings = (
      'A memo wraps its words at the edge'
      ''
      'Last')
    ScrollBars = ssVertical
  end
  object ListBox1: TListBox
    Left = 140
    Top = 8
    Width = 110
    Height = 72
    Items.Strings = (
      'Apple'
      'Banana'
      'Cherry'
      'Damson'
      'Elderberry'
      'Fig')
    ItemIndex = 1
  end
  object ComboBox1: TComboBox
    Left = 140
    Top = 90
    Width = 110
    Style = csDropDownList
    Items.Strings = (
      'Red'
      'Green')
    ItemIndex = 1
  end
  object ComboBox2: TComboBox
    Left = 140
    Top = 118
    Width = 110
    Text = 'Typed'
  end
  object ComboBox3: TComboBox
    Left = 260
    Top = 8
    Width = 110
    Height = 80
    Style = csSimple
    Items.Strings = (
      'One'
      'Two'
      'Three')
    ItemIndex = 2
  end
  object RichEdit1: TRichEdit
    Left = 260
    Top = 96
    Width = 112
    Height = 96
    Lines.Strings = (
      '{\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}'
      '{\colortbl ;\red200\green0\blue0;}'
      '\qc\f0\fs20 Rich {\b bold} {\i\cf1 red}\par'
      '\pard\f1\fs28\ul Big\ulnone  and wrapped text\par}')
  end
  object HotKey1: THotKey
    Left = 8
    Top = 150
    Width = 121
    Height = 19
    HotKey = 16449
  end
  object CheckListBox1: TCheckListBox
    Left = 8
    Top = 200
    Width = 121
    Height = 80
    AllowGrayed = True
    Items.Strings = (
      'Unchecked'
      'Checked'
      'Grayed'
      'Selected')
    Checked = (
      False
      True
      Grayed
      True)
    ItemIndex = 3
  end
  object SpinEdit1: TSpinEdit
    Left = 140
    Top = 200
    Width = 60
    Height = 22
    Value = 42
  end
  object LabeledEdit1: TLabeledEdit
    Left = 140
    Top = 250
    Width = 110
    Height = 21
    EditLabel.Caption = 'Labelled'
    Text = 'edit'
  end
  object ColorBox1: TColorBox
    Left = 260
    Top = 200
    Width = 112
    Style = [cbStandardColors, cbPrettyNames]
    Selected = clTeal
  end
  object DateTimePicker1: TDateTimePicker
    Left = 380
    Top = 8
    Width = 190
    Height = 21
    Date = 36981
    DateFormat = dfLong
  end
  object DateTimePicker2: TDateTimePicker
    Left = 380
    Top = 34
    Width = 90
    Height = 21
    Time = 0.75
    Kind = dtkTime
  end
  object MonthCalendar1: TMonthCalendar
    Left = 380
    Top = 62
    Width = 191
    Height = 154
    Date = 36981
  end
  object Calendar1: TCalendar
    Left = 380
    Top = 222
    Width = 191
    Height = 120
    Year = 2001
    Month = 3
    Day = 31
  end
  object MaskEdit1: TMaskEdit
    Left = 140
    Top = 300
    Width = 110
    Height = 21
    EditMask = '!99/99/0000;1;_'
    Text = '24/12'
  end
end
)";

std::unique_ptr<TForm> make_form() {
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  ReadFormDescription(form.get(), kForm);
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent(u"Edit1"));
  edit->SetSelStart(5);
  edit->SetSelLength(4);
  return form;
}

TEST_F(TextFaces, TextControlFacesMatchTheGoldenImage) {
  auto form = make_form();
  vcl_test::expect_golden_face(form.get(),
                               PRN_SOURCE_DIR "/tests/platform/vcl/text/golden/text_controls.png");
}

TEST_F(TextFaces, TextControlsPaintTheSameAtAnOffsetAndThroughAClip) {
  auto form = make_form();
  for (int i = 0; i < form->ControlCount(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(form->Controls(i));
    if (control == nullptr) continue;  // the labelled edit's label is painted by the form
    SCOPED_TRACE(std::string(control->ClassType()->Name) + " " + std::to_string(i));
    vcl_test::expect_same_at_offset_and_clip(control);
  }
}

// The form printer draws the sunken edge itself and has the control paint into the edge's interior: a
// memo through WM_ERASEBKGND and WM_PAINT, a spin edit and a check list box through WM_PRINT without the
// non-client parts. Either way the interior must show what the control shows on the screen, scroll bars
// and all.
TEST_F(TextFaces, PaintedIntoItsInteriorAControlShowsWhatItShowsWhole) {
  auto form = make_form();
  struct Case {
    const char16_t* name;
    bool by_print;
  };
  for (const Case& c : {Case{u"Memo1", false}, Case{u"SpinEdit1", true}, Case{u"CheckListBox1", true}}) {
    SCOPED_TRACE(kernel::to_utf8(c.name));
    auto* control = dynamic_cast<TWinControl*>(form->FindComponent(c.name));
    ASSERT_NE(control, nullptr);
    const int w = control->Width();
    const int h = control->Height();
    Surface whole(w, h, 24, vcl_test::kUntouched);
    control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(whole.dc()), vcl_test::kPrintAll);
    Surface inner(w, h, 24, vcl_test::kUntouched);
    const int edge = 2;
    MoveWindowOrg(inner.dc(), edge, edge);
    IntersectClipRect(inner.dc(), 0, 0, w - 2 * edge, h - 2 * edge);
    if (c.by_print) {
      control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(inner.dc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
    } else {
      control->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(inner.dc()), 0);
      control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(inner.dc()), 0);
    }
    int wrong = 0;
    for (int y = edge; y < h - edge; ++y) {
      for (int x = edge; x < w - edge; ++x) {
        // A check list box leaves its scroll bar to a later WM_PRINT of the non-client parts.
        if (c.by_print && x >= control->ClientWidth() + edge) continue;
        wrong += inner.at(x, y) != whole.at(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the interior differ";
  }
}

}  // namespace
