// The push button and the check box: their faces in each state against golden images, the band
// invariant, and the mouse and keyboard on them.
#include <string>

#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/vcl_test.h"
#include "tests/support/control_face.h"

namespace {

using face_test::FaceHost;
using vcl_test::VclTest;

// The face tests paint a button or a check box in each state and compare the image with a stored
// picture, then check that painting in bands gives the same result. The cases are rows of a table:
// the name of a row is also the file name under this folder and the label of a failure. Each row
// builds a new host, so focus and state can't leak from one case into the next. The last test
// leaves the images aside and checks clicks and the space key.
const std::string kGolden = "tests/platform/vcl/golden/controls/";

TEST_F(VclTest, ButtonFacesInEachState) {
  struct Case {
    const char* name;
    bool is_default, enabled, focused;
  };
  const Case cases[] = {
      {"button", false, true, false},
      {"button_default", true, true, false},
      {"button_disabled", false, false, false},
      {"button_focused", false, true, true},
  };
  for (const Case& c : cases) {
    FaceHost host;
    auto* button = host.add<TButton>(10, 10, 81, 25);
    button->SetName(u"Button1");
    // Set after the name, so the face shows this text with P as its underlined access key.
    button->SetCaption(u"&Print");
    button->SetDefault(c.is_default);
    button->SetEnabled(c.enabled);
    // Focus comes last, when the button already has its final enabled state; a disabled window
    // can't take the keyboard focus.
    if (c.focused) button->SetFocus();
    const face_test::Image face = face_test::paint_face(button);
    EXPECT_TRUE(face_test::matches_golden(face, kGolden + c.name + ".png")) << c.name;
    // Takes the control and not the image from above, as it has to paint again.
    EXPECT_TRUE(face_test::paints_the_same_in_bands(button)) << c.name;
  }
}

TEST_F(VclTest, CheckBoxFacesInEachState) {
  struct Case {
    const char* name;
    TCheckBoxState state;
    bool enabled;
  };
  const Case cases[] = {
      {"check_box", cbUnchecked, true},
      {"check_box_checked", cbChecked, true},
      {"check_box_grayed", cbGrayed, true},
      {"check_box_disabled", cbChecked, false},
  };
  for (const Case& c : cases) {
    FaceHost host;
    auto* box = host.add<TCheckBox>(10, 10, 120, 17);
    box->SetName(u"CheckBox1");
    box->SetCaption(u"Full colour");
    // Set as a state and not with a bool, because the grayed box is neither checked nor unchecked.
    box->SetState(c.state);
    box->SetEnabled(c.enabled);
    EXPECT_TRUE(face_test::matches_golden(face_test::paint_face(box), kGolden + c.name + ".png")) << c.name;
    EXPECT_TRUE(face_test::paints_the_same_in_bands(box)) << c.name;
  }
}

TEST_F(VclTest, MouseAndKeysClickTheButtonAndToggleTheBox) {
  FaceHost host;
  auto* button = host.add<TButton>(10, 10, 75, 25);
  auto* box = host.add<TCheckBox>(10, 40, 97, 17);
  face_test::EventCount clicks;
  button->SetOnClick(clicks.event());
  face_test::click(button, 20, 10);
  EXPECT_EQ(clicks.count, 1);
  // y = 40 is below the button, which is only 25 high.
  face_test::click(button, 20, 40);  // outside its bounds: no click
  EXPECT_EQ(clicks.count, 1);
  face_test::key(button, VK_SPACE, u' ');
  EXPECT_EQ(clicks.count, 2);

  face_test::click(box, 5, 8);
  EXPECT_TRUE(box->Checked());
  face_test::key(box, VK_SPACE, u' ');
  EXPECT_FALSE(box->Checked());
  // The box is unchecked at this point, so a click that got through would show as a check.
  box->SetEnabled(false);
  face_test::click(box, 5, 8);
  EXPECT_FALSE(box->Checked()) << "a disabled box ignores the mouse";
}

}  // namespace
