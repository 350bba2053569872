// Descriptions written by other programs: read into a plain form with what the library does not know
// skipped and reported, pictures from beside the file, ancestors given or refused, and malformed text
// refused with its line.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/kernel/unicode.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/vcl_test.h"

namespace {

using vcl_test::VclTest;

// Holds one form, the reading context and the warnings that reading raised, so that each test
// works on its own set. The OnWarning callback captures this, so a Foreign must stay where it was
// built: in a copied or moved one the callback would still write to the old object's list.
struct Foreign {
  Foreign() {
    form = std::unique_ptr<TForm>(New<TForm>(nullptr));
    // File names in a description are resolved against this directory, so '../test.bmp' means
    // demo/test.bmp in the source tree, wherever the test runs.
    context.BaseDir = std::filesystem::path(PRN_SOURCE_DIR) / "demo" / "forms";
    context.OnWarning = [this](const String& w) { warnings.push_back(kernel::to_utf8(w)); };
  }
  void read(std::string_view text) { ReadFormDescription(form.get(), text, context); }
  template <typename T>
  T* find(const char16_t* name) const {
    // Gives nullptr both when no component has the name and when it has another type, so the tests
    // assert on the result before they use it.
    return dynamic_cast<T*>(form->FindComponent(name));
  }
  std::unique_ptr<TForm> form;
  TFormReadContext context;
  std::vector<std::string> warnings;
};

// The program's own class, handlers, data properties of controls the library lacks, and binary data:
// what a description from a real program carries.
constexpr std::string_view kForeign = R"(object MainForm: TMainForm
  Left = 10
  Top = 20
  BorderStyle = bsSingle
  Caption = 'Orders'
  ClientHeight = 120
  ClientWidth = 240
  Color = $00E0F0FF
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clNavy
  Font.Height = -12
  Font.Name = 'Arial'
  OldCreateOrder = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13.5
  object Grid: TPanel
    Left = 4
    Top = 4
    Width = 150
    Height = 80
    Color = clWhite
    Columns = <
      item
        Caption = 'Name'
        Width = 80
      end
      item
        Caption = 'Qty'
      end>
    Items.Strings = (
      'one'
      'two')
    Glyph.Data = {
      0A0B0C
      0D0E0F}
    DataSource = Module1.Orders
    object Ok: TButton
      Left = 8
      Top = 40
      Width = 60
      Height = 25
      Caption = '&OK'
      OnClick = OkClick
    end
  end
  object Logo: TImage
    Left = 160
    Top = 4
    Width = 64
    Height = 48
    Stretch = True
    Picture = '../test.bmp'
  end
end
)";

TEST_F(VclTest, ForeignDescriptionIsReadWithWhatTheLibraryLacksSkippedByLine) {
  Foreign f;
  f.read(kForeign);
  EXPECT_EQ(f.form->Name(), u"MainForm");
  EXPECT_EQ(f.form->Caption(), u"Orders");
  EXPECT_EQ(f.form->ClientWidth(), 240);
  EXPECT_EQ(f.form->Color(), static_cast<TColor>(0x00E0F0FF));
  EXPECT_EQ(f.form->Font()->Color(), clNavy);
  EXPECT_EQ(f.form->Font()->Height(), -12);
  auto* grid = f.find<TPanel>(u"Grid");
  auto* ok = f.find<TButton>(u"Ok");
  auto* logo = f.find<TImage>(u"Logo");
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(grid->Color(), clWhite);
  EXPECT_EQ(ok->Parent(), grid);
  // The file gives sizes and the rectangle gives edges: 8 + 60 = 68 and 40 + 25 = 65.
  EXPECT_EQ(ok->BoundsRect(), TRect(8, 40, 68, 65));
  // 640 is the width of the bitmap itself; the control's own Width is 64, so the number can only
  // come from the loaded file.
  EXPECT_EQ(logo->Picture()->Width(), 640) << "read from beside the description";
  EXPECT_EQ(f.warnings, (std::vector<std::string>{
                            "line 9: property Font.Charset of TForm skipped",
                            "line 13: property OldCreateOrder of TForm skipped",
                            "line 15: property PixelsPerInch of TForm skipped",
                            "line 16: property TextHeight of TForm skipped",
                            "line 23: property Columns of TPanel skipped",
                            "line 31: property Items.Strings of TPanel skipped",
                            "line 34: property Glyph.Data of TPanel skipped",
                            "line 37: property DataSource of TPanel skipped",
                        }));
}

// The root class here is TBaseForm, while kInherited's root names only TOrderForm; the test still
// expects this text to serve as its ancestor.
constexpr std::string_view kAncestor = R"(object BaseForm: TBaseForm
  ClientWidth = 200
  ClientHeight = 100
  Caption = 'Base'
  object Title: TLabel
    Left = 4
    Top = 4
    Width = 100
    Height = 16
    Caption = 'Base title'
  end
end
)";

// The frame has a size but no position, which the inline object using it must supply. StreetMenu
// is there to be named from the form's description, not from this one.
constexpr std::string_view kFrame = R"(object AddressFrame: TAddressFrame
  Width = 120
  Height = 40
  object Street: TLabel
    Left = 2
    Top = 2
    Width = 80
    Height = 14
    Caption = 'Street'
  end
  object StreetMenu: TPopupMenu
  end
end
)";

// Gives only what differs from the two descriptions above. What it leaves out, such as the client
// size and the bounds of Title, has to come from them.
constexpr std::string_view kInherited = R"(inherited OrderForm: TOrderForm
  Caption = 'Order'
  inherited Title: TLabel
    Caption = 'Order title'
  end
  inline Address: TAddressFrame
    Left = 8
    Top = 30
    inherited Street: TLabel
      Caption = 'Main Street'
      PopupMenu = StreetMenu
    end
  end
end
)";

TEST_F(VclTest, InheritedAndInlineObjectsBuildOnTheDescriptionsGiven) {
  Foreign f;
  f.context.Ancestors = {kAncestor, kFrame};
  f.read(kInherited);
  EXPECT_EQ(f.form->Name(), u"OrderForm");
  EXPECT_EQ(f.form->Caption(), u"Order");
  EXPECT_EQ(f.form->ClientWidth(), 200) << "from the ancestor";
  auto* title = f.find<TLabel>(u"Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Caption(), u"Order title");
  auto* address = f.find<TWinControl>(u"Address");
  ASSERT_NE(address, nullptr);
  // Joins both sources: Left 8 and Top 30 from the inline object, Width 120 and Height 40 from the
  // frame, so the edges are 8 + 120 = 128 and 30 + 40 = 70.
  EXPECT_EQ(address->BoundsRect(), TRect(8, 30, 128, 70));
  // Asked of the frame and not of the form, because the components that come from a frame's
  // description are looked up by name within that frame.
  auto* street = dynamic_cast<TLabel*>(address->FindComponent(u"Street"));
  ASSERT_NE(street, nullptr);
  EXPECT_EQ(street->Parent(), address);
  EXPECT_EQ(street->Caption(), u"Main Street");
  EXPECT_EQ(street->PopupMenu(), address->FindComponent(u"StreetMenu"))
      << "a frame's components name each other from the form's description too";
  EXPECT_TRUE(f.warnings.empty());
}

// Opens panels P0, P1 and so on, each inside the one before, and closes none. The text therefore
// lacks its ends too, and the reader has to refuse the depth before it gets to the end of the
// text.
std::string nested_panels(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "object P" + std::to_string(i) + ": TPanel\n";
  return s;
}

// The label in what is more than failure output: the loop also compares it to pick the case that
// runs without an ancestor, so renaming that case means changing the loop.
struct Malformed {
  const char* what;
  std::string text;
  std::string message;  // part of the error, line included
};

TEST_F(VclTest, MalformedForeignDescriptionsAreRefusedNamingTheLine) {
  const std::string head = "object F: TMyForm\n";  // line 1
  const Malformed cases[] = {
      {"unknown class", head + "  object X: TFancyGrid\n  end\nend\n", "line 2: unknown class TFancyGrid"},
      {"bad value", head + "  Left = 1\n  BorderStyle = bsRound\nend\n",
       "line 3: invalid value for property BorderStyle"},
      {"string for a size", head + "  Width = 'wide'\nend\n", "line 2: invalid value for property Width"},
      {"list for a caption", head + "  Caption = ('a' 'b')\nend\n",
       "line 2: invalid value for property Caption"},
      {"missing end", head + "  object B: TButton\n    Left = 1\n  end\n",
       "line 5: 'end' expected for 'object F: TMyForm' of line 1"},
      {"end too many", head + "end\nend\n", "line 3: text after the last 'end'"},
      {"object of an unknown class, without a name", head + "  object B\n  end\nend\n",
       "line 2: unknown class B"},
      {"absurd size", head + "  ClientWidth = 100000000\nend\n",
       "line 2: ClientWidth = 100000000 is out of range"},
      {"negative size", head + "  object P: TPanel\n    Height = -5\n  end\nend\n",
       "line 3: Height = -5 is out of range"},
      {"absurd position", head + "  object P: TPanel\n    Left = -40000\n  end\nend\n",
       "line 3: Left = -40000 is out of range"},
      {"missing picture", head + "  object I: TImage\n    Picture = 'no-such.bmp'\n  end\nend\n",
       "line 3: picture 'no-such.bmp' cannot be read"},
      {"picture that is no bitmap", head + "  object I: TImage\n    Picture = 'main.form'\n  end\nend\n",
       "line 3: picture 'main.form' cannot be read"},
      {"a form inside another", head + "  object G: TForm\n  end\nend\n", "line 2: unknown class TForm"},
      {"duplicate name", head + "  object B: TButton\n  end\n  object B: TLabel\n  end\nend\n", "line 4:"},
      {"inherited without ancestor", "inherited F: TMyForm\nend\n",
       "line 1: 'inherited F: TMyForm' builds on an ancestor form of TMyForm"},
      {"inline without frame", head + "  inline A: TAddressFrame\n  end\nend\n",
       "line 2: 'inline A: TAddressFrame' builds on TAddressFrame"},
      {"inherited unknown object", "inherited F: TMyForm\n  inherited Nothing: TLabel\n  end\nend\n",
       "line 2: 'inherited Nothing: TLabel' names no object"},
      {"nested too deeply", head + nested_panels(100), "objects nested too deeply"},
      {"binary data unterminated", head + "  Glyph.Data = {\n 0A0B\nend\n", "line 4: binary data expected"},
  };
  for (const Malformed& c : cases) {
    Foreign f;
    f.context.Ancestors = {kAncestor};
    if (std::string(c.what) == "inherited without ancestor") f.context.Ancestors.clear();
    try {
      f.read(c.text);
      // Does not end the test, so the remaining cases still run and one run shows every case that
      // was wrongly accepted.
      ADD_FAILURE() << c.what << ": read without error";
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// TLoopFrame contains an inline TLoopFrame, so expanding it would never finish. The reader must
// notice the repetition and throw; only the word "cycle" is checked, not the line.
TEST_F(VclTest, AFrameThatInlinesItselfIsACycle) {
  constexpr std::string_view kSelf = "object Loop: TLoopFrame\n  inline Inner: TLoopFrame\n  end\nend\n";
  Foreign f;
  f.context.Ancestors = {kSelf};
  try {
    f.read("object F: TMyForm\n  inline L: TLoopFrame\n  end\nend\n");
    ADD_FAILURE() << "read without error";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("cycle"), std::string::npos) << e.what();
  }
}

}  // namespace
