// Form descriptions: components, nesting, fields, handlers and values; and what the reader refuses.
#include "platform/vcl/form_reader.h"

#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/vcl_test.h"

// Reads descriptions into a form class with fields and handlers of its own, and checks both the
// finished form and the refusals. The description member is handed out by FormDescription, so it
// has to be set before AfterConstruction, which reads it, fills the fields and fires OnCreate. The
// method and field tables further down tie the names in the text to the members. The test of
// refusals skips that route and calls ReadFormDescription directly on a new form.
class TDescribedForm : public TForm {
  VCL_DECLARE_CLASS(TDescribedForm)
 public:
  using TForm::TForm;
  // These stay null until an object of the same name is read. The object's class must fit the
  // field: a TButton called Panel1 is refused.
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TCheckBox* CkBx = nullptr;
  void FormCreate(TObject*) { ++created; }
  void LabelClick(TObject* Sender) { clicked = Sender; }
  // Published like the others, so its name is found, but it takes a TMessage& where OnCreate needs
  // a TObject*. That lets a test tell a wrong signature from an unknown name.
  void WrongShape(TMessage&) {}
  int created = 0;
  TObject* clicked = nullptr;
  // Only a view: the text behind it must live at least until the form has been read.
  std::string_view description;

 protected:
  std::string_view FormDescription() const override { return description; }
};

namespace {
// The strings are what a description writes after OnCreate or OnClick; a handler without an entry
// here cannot be named there.
const TMethodEntry kDescribedMethods[] = {
    PublishedMethod<&TDescribedForm::FormCreate>("FormCreate"),
    PublishedMethod<&TDescribedForm::LabelClick>("LabelClick"),
    PublishedMethod<&TDescribedForm::WrongShape>("WrongShape"),
};
const TFieldEntry kDescribedFields[] = {
    PublishedField<&TDescribedForm::Panel1>("Panel1"),
    PublishedField<&TDescribedForm::Label1>("Label1"),
    PublishedField<&TDescribedForm::CkBx>("CkBx"),
};
}  // namespace

VCL_DEFINE_CLASS(TDescribedForm, TForm, VCL_TABLE(Methods, kDescribedMethods),
                 VCL_TABLE(Fields, kDescribedFields))

namespace {

using vcl_test::VclTest;

constexpr std::string_view kSample = R"(
object Sample: TDescribedForm
  BorderStyle = bsSingle
  BorderIcons = [biSystemMenu, biMinimize]
  Caption = 'It''s a '#$form
  ClientWidth = 300
  ClientHeight = 200
  Font.Name = 'Arial'
  Font.Height = -11
  OnCreate = FormCreate
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    BevelInner = bvLowered
    BorderWidth = 2
    object Label1: TLabel
      Left = 4
      Top = 5
      Width = 120
      Height = 14
      AutoSize = False
      Caption = 'Line one ' +
        'and more'
      Font.Color = clBlue
      Font.Style = [fsBold, fsUnderline]
      Cursor = crHandPoint
      OnClick = LabelClick
    end
  end
  object CkBx: TCheckBox
    Left = 8
    Top = 120
    Width = 60
    Height = 17
    Caption = 'DDB'
    Checked = True
    TabOrder = 1
  end
end
)";

TEST_F(VclTest, ReadsNestedComponentsFieldsAndHandlers) {
  // '#$' is not a character code: show that the reader names the line when it refuses.
  auto broken = std::unique_ptr<TDescribedForm>(New<TDescribedForm>(nullptr));
  broken->description = kSample;
  try {
    broken->AfterConstruction();
    FAIL() << "expected EReadError";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("line 5"), std::string::npos) << e.what();
  }
  broken.reset();

  std::string fixed(kSample);
  // Swaps the six characters of the faulty part for character code 70, which is F, and the string
  // 'orm'. With the doubled quote read as one, the caption becomes "It's a Form".
  fixed.replace(fixed.find("#$form"), 6, "#70'orm'");
  auto form = std::make_unique<TDescribedForm>(nullptr);
  form->description = fixed;
  form->AfterConstruction();

  EXPECT_EQ(form->Name(), u"Sample");
  EXPECT_EQ(form->Caption(), u"It's a Form");
  EXPECT_EQ(form->created, 1);
  EXPECT_EQ(form->ClientWidth(), 300);
  EXPECT_EQ(form->ClientHeight(), 200);
  EXPECT_EQ(form->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
  ASSERT_NE(form->Panel1, nullptr);
  ASSERT_NE(form->Label1, nullptr);
  ASSERT_NE(form->CkBx, nullptr);
  EXPECT_EQ(form->Panel1->Parent(), form.get());
  EXPECT_EQ(form->Label1->Parent(), form->Panel1);
  // Nesting sets the parent only: the label sits in Panel1 but is owned by the form, like the
  // other components of the description.
  EXPECT_EQ(form->Label1->Owner(), form.get());
  EXPECT_EQ(form->Panel1->BevelInner(), bvLowered);
  EXPECT_EQ(form->Panel1->BorderWidth(), 2);
  EXPECT_EQ(form->Label1->Caption(), u"Line one and more");
  // From Left 4, Top 5, Width 120 and Height 14: 4 + 120 = 124 and 5 + 14 = 19.
  EXPECT_EQ(form->Label1->BoundsRect(), TRect(4, 5, 124, 19));
  EXPECT_EQ(form->Label1->Font()->Color(), clBlue);
  EXPECT_EQ(form->Label1->Font()->Name(), u"Arial");  // taken from the form before its own changes
  EXPECT_EQ(form->Label1->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(form->Label1->Cursor(), crHandPoint);
  EXPECT_TRUE(form->CkBx->Checked());
  EXPECT_EQ(form->CkBx->TabOrder(), 1);
  // Shows that OnClick was bound to this form's LabelClick, which records the sender.
  form->Label1->Click();
  EXPECT_EQ(form->clicked, form->Label1);
}

struct BadCase {
  const char* what;
  const char* text;
};

// No context is passed here, and the reading is strict: the unknown property Colour throws,
// whereas a reading with a TFormReadContext skips such a property and reports it. The root class
// must fit too, so TPanel is refused for a TDescribedForm.
TEST_F(VclTest, RefusesWhatDoesNotFit) {
  const BadCase cases[] = {
      {"unknown class", "object F: TDescribedForm\n object X: TNoSuchThing\n end\nend"},
      {"unknown property", "object F: TDescribedForm\n Colour = clRed\nend"},
      {"unknown handler", "object F: TDescribedForm\n OnCreate = NoSuchHandler\nend"},
      {"handler of another shape", "object F: TDescribedForm\n OnCreate = WrongShape\nend"},
      {"unknown enumeration value", "object F: TDescribedForm\n BorderStyle = bsRound\nend"},
      {"string for an integer", "object F: TDescribedForm\n Left = 'ten'\nend"},
      {"another form class", "object F: TPanel\nend"},
      {"field of another class", "object F: TDescribedForm\n object Panel1: TButton\n end\nend"},
      {"missing end", "object F: TDescribedForm\n Left = 1\n"},
      {"unterminated string", "object F: TDescribedForm\n Caption = 'abc\nend"},
  };
  for (const BadCase& c : cases) {
    // A new form for each case, so that nothing a failed reading left behind can affect the next
    // one.
    TDescribedForm form(nullptr);
    EXPECT_THROW(ReadFormDescription(&form, c.text), EReadError) << c.what;
  }
}

}  // namespace
