// The sample form of the painting tests: the demo's kinds of controls in a small window.
#include "tests/platform/vcl/paint_fixture.h"

namespace {

// Describes a fixed form as text and ties it to the class TSampleForm, which hands the text out
// through FormDescription. The text gives the controls and their nesting, and the field table
// after it links three of them to members of the class. The controls keep inside the 240 by 180
// client area, with positions inside a panel, group or scroll box counted from that parent.
constexpr std::string_view kSampleForm = R"(
object SampleForm: TSampleForm
  BorderStyle = bsSingle
  Caption = 'Sample'
  ClientWidth = 240
  ClientHeight = 180
  Font.Name = 'Arial'
  Font.Height = -11
  object lbTitle: TLabel
    Left = 8
    Top = 2
    Width = 150
    Height = 16
    AutoSize = False
    Caption = 'No more blank pages'
    Font.Color = clBlue
    Font.Height = -13
    Font.Style = [fsBold]
  end
  object Panel1: TPanel
    Left = 8
    Top = 20
    Width = 224
    Height = 40
    BevelInner = bvLowered
    BorderWidth = 2
    object lbLine: TLabel
      Left = 6
      Top = 6
      Width = 200
      Height = 14
      AutoSize = False
      Caption = 'A label on a panel'
    end
  end
  object btnPrint: TButton
    Left = 8
    Top = 66
    Width = 100
    Height = 25
    Caption = '&Print'
    Default = True
    Font.Style = [fsBold]
  end
  object Image1: TImage
    Left = 116
    Top = 66
    Width = 116
    Height = 40
    Stretch = True
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 110
    Width = 224
    Height = 36
    Caption = ' Options '
    object CkBx: TCheckBox
      Left = 6
      Top = 14
      Width = 60
      Height = 17
      Caption = 'DDB'
      Checked = True
    end
    object lbLink: TLabel
      Left = 80
      Top = 16
      Width = 100
      Height = 14
      AutoSize = False
      Caption = 'Email Webform'
      Font.Color = clBlue
      Font.Style = [fsUnderline]
    end
  end
  object Box1: TScrollBox
    Left = 8
    Top = 150
    Width = 100
    Height = 28
    object btnInBox: TButton
      Left = 2
      Top = 2
      Width = 60
      Height = 20
      Caption = 'Inside'
    end
  end
end
)";

// Each string must equal an object name in the description, and each member must belong to the
// form class. Controls not listed here, such as btnPrint, have no entry and are not bound to a
// member by this table.
const TFieldEntry kSampleFields[] = {
    PublishedField<&vcl_test::TSampleForm::Panel1>("Panel1"),
    PublishedField<&vcl_test::TSampleForm::Image1>("Image1"),
    PublishedField<&vcl_test::TSampleForm::Box1>("Box1"),
};

}  // namespace

namespace vcl_test {

// Names TForm as the base class and passes the field table on, so the table has to be defined
// above this line.
VCL_DEFINE_CLASS(TSampleForm, TForm, VCL_TABLE(Fields, kSampleFields))

std::string_view TSampleForm::FormDescription() const { return kSampleForm; }

}  // namespace vcl_test
