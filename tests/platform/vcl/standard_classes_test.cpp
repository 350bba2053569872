// Form descriptions made of the standard classes load with their collections, pictures and non-visual
// components; a class the library lacks is refused by name; timers tick from the message loop; image
// lists cut their strip and draw with a transparent colour.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/unicode.h"
#include "platform/vcl/action_list.h"
#include "platform/vcl/bit_button.h"
#include "platform/vcl/common_dialogs.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/header_control.h"
#include "platform/vcl/image_list.h"
#include "platform/vcl/scroll_bar.h"
#include "platform/vcl/speed_button.h"
#include "platform/vcl/status_bar.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/up_down.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using vcl_test::VclTest;

// Reads one form description holding many standard classes and checks the loaded components, then
// puts faults into copies of that text to check how they are reported. The text is read once
// strictly and once with a TFormReadContext, which turns unknown properties into warnings, while
// an unknown class stops both kinds of read. The remaining tests cover image lists, loaded from a
// bitmap file, and timers, driven by a clock the test moves itself. Several checks depend on the
// exact text and line order of the description, so an edit to it can break them.
constexpr std::string_view kStandardForm = R"(object Standard: TForm
  Caption = 'Standard classes'
  ClientWidth = 300
  ClientHeight = 200
  object Bar: TStatusBar
    Top = 180
    Width = 300
    Panels = <
      item
        Text = 'One'
        Width = 80
      end
      item
        Alignment = taRightJustify
        Bevel = pbRaised
        Text = 'Two'
      end>
  end
  object Header: THeaderControl
    Width = 300
    Sections = <
      item
        Text = 'Name'
        Width = 120
        MinWidth = 40
      end>
  end
  object Ok: TBitBtn
    Left = 8
    Top = 30
    Kind = bkOK
  end
  object Radio: TRadioButton
    Left = 8
    Top = 60
    Checked = True
    Caption = 'Choice'
  end
  object Static: TStaticText
    Left = 8
    Top = 80
    BorderStyle = sbsSunken
    Caption = 'Static'
  end
  object Speed: TSpeedButton
    Left = 100
    Top = 30
    GroupIndex = 2
    Down = True
  end
  object Bevel: TBevel
    Left = 100
    Top = 60
    Shape = bsTopLine
    Style = bsRaised
  end
  object Shape: TShape
    Left = 160
    Top = 60
    Brush.Color = clRed
    Pen.Width = 3
    Shape = stEllipse
  end
  object Box: TPaintBox
    Left = 160
    Top = 130
  end
  object Split: TSplitter
    Left = 290
    Top = 30
  end
  object Scroll: TScrollBar
    Left = 8
    Top = 110
    Kind = sbVertical
    Max = 50
    Position = 10
  end
  object Track: TTrackBar
    Left = 40
    Top = 110
    Orientation = trVertical
    TickMarks = tmBoth
    TickStyle = tsManual
  end
  object Progress: TProgressBar
    Left = 8
    Top = 160
    Step = 5
    Smooth = True
  end
  object Arrows: TUpDown
    Left = 250
    Top = 30
    Min = -5
    Max = 5
    Wrap = True
  end
  object Images: TImageList
    Height = 8
    Width = 8
  end
  object Actions: TActionList
    object ActOpen: TAction
      Caption = '&Open'
      Category = 'File'
      ImageIndex = 1
      ShortCut = 16463
    end
  end
  object Ticker: TTimer
    Interval = 250
  end
  object Open: TOpenDialog
    Filter = 'Text|*.txt'
    Options = [ofFileMustExist, ofAllowMultiSelect]
  end
  object Save: TSaveDialog
    DefaultExt = 'txt'
  end
  object Fonts: TFontDialog
    Font.Name = 'Arial'
    Options = [fdEffects, fdApplyButton]
  end
  object Colours: TColorDialog
    Color = clTeal
  end
  object Setup: TPrinterSetupDialog
  end
end
)";

// Looks a component up by name and casts it to the expected class, so a missing name and a wrong
// class both give null. The check is EXPECT_NE because the ASSERT macros of GoogleTest need a
// function that returns void.
template <typename T>
T* find(TComponent* root, const char16_t* name) {
  auto* c = dynamic_cast<T*>(root->FindComponent(name));
  EXPECT_NE(c, nullptr) << kernel::to_utf8(name);
  return c;
}

// Shared by the strict and the lenient read, which must give the same components. A failed ASSERT
// here ends this helper and not the test that called it.
void expect_standard_form(TForm* form) {
  auto* bar = find<TStatusBar>(form, u"Bar");
  // The count is asserted before the items are used, so a lost panel ends the helper here and the
  // indexes 0 and 1 below stay in range.
  ASSERT_EQ(bar->Panels()->Count(), 2);
  EXPECT_EQ(bar->Panels()->Items(0)->Width(), 80);
  EXPECT_EQ(bar->Panels()->Items(1)->Alignment(), taRightJustify);
  EXPECT_EQ(bar->Panels()->Items(1)->Bevel(), pbRaised);
  auto* header = find<THeaderControl>(form, u"Header");
  ASSERT_EQ(header->Sections()->Count(), 1);
  EXPECT_EQ(header->Sections()->Items(0)->MinWidth(), 40);
  // The description sets just Kind = bkOK on this button, so its modal result has to follow from
  // the kind.
  EXPECT_EQ(find<TBitBtn>(form, u"Ok")->ModalResult(), mrOk);
  EXPECT_TRUE(find<TSpeedButton>(form, u"Speed")->Down());
  EXPECT_EQ(find<TScrollBar>(form, u"Scroll")->Position(), 10);
  EXPECT_EQ(find<TUpDown>(form, u"Arrows")->Min(), -5);
  EXPECT_EQ(find<TImageList>(form, u"Images")->Height(), 8);
  // The action is nested in the action list in the text, yet it is found by name from the form
  // itself.
  auto* action = find<TAction>(form, u"ActOpen");
  EXPECT_EQ(action->ShortCut(), 16463);
  EXPECT_EQ(action->Category(), u"File");
  EXPECT_EQ(find<TTimer>(form, u"Ticker")->Interval(), 250);
  EXPECT_TRUE(find<TOpenDialog>(form, u"Open")->Options().Contains(ofAllowMultiSelect));
  EXPECT_EQ(find<TSaveDialog>(form, u"Save")->DefaultExt(), u"txt");
  EXPECT_EQ(find<TFontDialog>(form, u"Fonts")->Font()->Name(), u"Arial");
  EXPECT_EQ(find<TColorDialog>(form, u"Colours")->Color(), clTeal);
}

TEST_F(VclTest, AFormOfStandardClassesLoadsStrictlyAndAsWrittenElsewhere) {
  auto strict = std::unique_ptr<TForm>(New<TForm>(nullptr));
  // This overload takes no context, and a property it does not know makes it raise EReadError.
  ReadFormDescription(strict.get(), kStandardForm);
  expect_standard_form(strict.get());

  std::vector<String> warnings;
  TFormReadContext context;
  context.OnWarning = [&](const String& w) { warnings.push_back(w); };
  auto lenient = std::unique_ptr<TForm>(New<TForm>(nullptr));
  ReadFormDescription(lenient.get(), kStandardForm, context);
  expect_standard_form(lenient.get());
  // An empty list shows that the lenient read skipped nothing, so it did not reach its result by
  // dropping properties.
  EXPECT_TRUE(warnings.empty());
}

TEST_F(VclTest, UnknownItemPropertiesAreSkippedOrRefusedByLine) {
  std::string text(kStandardForm);
  text.insert(text.find("        Text = 'One'"), "        Colour = clRed\n");
  const int line = 10;
  auto strict = std::unique_ptr<TForm>(New<TForm>(nullptr));
  try {
    ReadFormDescription(strict.get(), text);
    // Reached only when the read returns normally; without it the test would pass although nothing
    // was raised.
    ADD_FAILURE() << "a strict read takes no unknown item property";
  } catch (const EReadError& e) {
    // The message gives the property by its path, collection first and then the item's property,
    // together with the line in the text.
    EXPECT_NE(kernel::to_utf8(e.Message()).find("line " + std::to_string(line) + ": property Panels.Colour"),
              std::string::npos)
        << kernel::to_utf8(e.Message());
  }
  std::vector<std::string> warnings;
  TFormReadContext context;
  context.OnWarning = [&](const String& w) { warnings.push_back(kernel::to_utf8(w)); };
  auto lenient = std::unique_ptr<TForm>(New<TForm>(nullptr));
  ReadFormDescription(lenient.get(), text, context);
  ASSERT_EQ(warnings.size(), 1u);
  // The lenient read reports the same line and path and also names the item's class.
  EXPECT_EQ(warnings[0], "line 10: property Panels.Colour of TStatusPanel skipped");
  // Text follows the skipped line within the same item, so this shows that reading resumes right
  // after it.
  EXPECT_EQ(find<TStatusBar>(lenient.get(), u"Bar")->Panels()->Items(0)->Text(), u"One");
}

TEST_F(VclTest, AClassTheLibraryLacksIsRefusedByName) {
  std::string text(kStandardForm);
  // The extra object is put before Setup, near the end of the form, so the reader has already
  // taken in many valid objects when it meets the unknown class.
  text.insert(text.find("  object Setup"), "  object Gauge: TFancyGauge\n    Left = 3\n  end\n");
  // A context makes the reader lenient about properties but not about classes, so both rounds
  // expect the same error.
  for (bool lenient : {false, true}) {
    auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
    try {
      if (lenient) {
        ReadFormDescription(form.get(), text, TFormReadContext{});
      } else {
        ReadFormDescription(form.get(), text);
      }
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_NE(kernel::to_utf8(e.Message()).find("unknown class TFancyGauge"), std::string::npos)
          << kernel::to_utf8(e.Message());
    }
  }
}

TEST_F(VclTest, AnImageListCutsItsStripAndDrawsThroughTheTransparentColour) {
  // A strip of three 4 x 3 images: each a colour with a fuchsia (transparent) bottom-left pixel.
  const TColor colours[] = {clRed, clLime, clBlue};
  TBitmap strip;
  strip.SetSize(12, 3);
  // Image i fills columns 4 * i to 4 * i + 3, so image 1 takes columns 4 to 7. Its transparent
  // pixel is at column 4, row 2.
  for (int i = 0; i < 3; ++i) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x)
        strip.Canvas()->SetPixels(i * 4 + x, y, x == 0 && y == 2 ? clFuchsia : colours[i]);
    }
  }
  // The process id keeps test processes that run at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("image_list_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block closes the stream, so the file is complete before the form reader opens it.
    TFileStream out(kernel::to_utf16((dir / "strip.bmp").string()), fmCreate);
    strip.SaveToStream(out);
  }
  const std::string text = R"(object F: TForm
  object Images: TImageList
    Width = 4
    Height = 3
    Bitmap = 'strip.bmp'
  end
end
)";
  TFormReadContext context;
  // The description names the bitmap without a directory; the base directory tells the reader
  // where to find it.
  context.BaseDir = dir;
  auto form = std::unique_ptr<TForm>(New<TForm>(nullptr));
  ReadFormDescription(form.get(), text, context);
  // The file goes before the images are used, so the list must hold its own pixels by now.
  std::filesystem::remove_all(dir);
  auto* images = find<TImageList>(form.get(), u"Images");
  // The strip is 12 pixels wide and an image 4, which gives 12 / 4 = 3 images.
  ASSERT_EQ(images->Count(), 3);

  face_test::Bitmap24 target(10, 5, RGB(1, 2, 3));
  // Image 1, the lime one, is drawn with its corner at (2, 1) and covers columns 2 to 5 and rows 1
  // to 3. Its transparent pixel (0, 2) lands on (2, 3), and column 6 is the first one outside.
  images->Draw(target.dc(), 2, 1, 1);
  EXPECT_EQ(target.at(3, 1), RGB(0, 255, 0));
  EXPECT_EQ(target.at(2, 3), RGB(1, 2, 3)) << "the transparent pixel lets the ground show";
  EXPECT_EQ(target.at(6, 1), RGB(1, 2, 3)) << "nothing beyond the image";
  images->Draw(target.dc(), 0, 0, 3);  // out of range: nothing
  EXPECT_EQ(target.at(0, 0), RGB(1, 2, 3));
  TBitmap one;
  ASSERT_TRUE(images->GetBitmap(2, one));
  EXPECT_EQ(one.Width(), 4);
  images->SetWidth(5);
  EXPECT_EQ(images->Count(), 0) << "a new size empties the list";
}

// Counts the calls of the timer event. The event refers to this object by address, so it has to
// exist for as long as the timer can fire.
struct Ticks {
  int count = 0;
  void tick(TObject*) { ++count; }
};

TEST_F(VclTest, ATimerTicksFromTheMessageLoopWhileEnabled) {
  auto owner = std::unique_ptr<TComponent>(New<TComponent>(nullptr));
  auto* timer = New<TTimer>(owner.get());
  timer->SetInterval(100);
  // The interval is set and nothing disables the timer, so the lack of a handler is what keeps it
  // from running.
  EXPECT_FALSE(timer->Running()) << "no handler, no timer";
  Ticks ticks;
  timer->SetOnTimer(MakeEvent<&Ticks::tick>(&ticks));
  EXPECT_TRUE(timer->Running());
  face_test::pump();
  EXPECT_EQ(ticks.count, 0) << "not yet due";
  // Moves the test clock by exactly one interval without waiting; the tick itself comes when the
  // messages are pumped.
  user::testing::advance_clock(100);
  face_test::pump();
  EXPECT_EQ(ticks.count, 1);
  face_test::pump();
  EXPECT_EQ(ticks.count, 1) << "once a period";
  // Ten intervals pass in one step, but the count goes up by one: missed periods are not made up.
  user::testing::advance_clock(1000);
  face_test::pump();
  EXPECT_EQ(ticks.count, 2) << "a timer that fell behind fires once";
  timer->SetEnabled(false);
  user::testing::advance_clock(1000);
  face_test::pump();
  EXPECT_EQ(ticks.count, 2);
  // The timer is switched on again so that there is a running platform timer for the owner's
  // destruction to end. The owner is reset while ticks still exists.
  timer->SetEnabled(true);
  owner.reset();
  EXPECT_EQ(user::testing::live_timers(), 0u) << "a freed timer's platform timer ends with its window";
}

}  // namespace
