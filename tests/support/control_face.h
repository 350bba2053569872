// Control faces for the controls' tests: a control painted into a 24-bit bitmap through the DC it is
// handed, compared exactly with a committed golden PNG, and the band invariant (painted at an offset
// and through a clip, a control gives the same pixels as painted at the origin).
//
// Golden images live in the source tree; a test names one by its path from the tree's root:
//
//   face_test::FaceHost host;                      // a form to put the control on
//   auto* box = host.add<TCheckBox>(8, 8, 97, 17);
//   box->SetCaption(u"Checked");
//   const face_test::Image face = face_test::paint_face(box);
//   EXPECT_TRUE(face_test::matches_golden(face, "tests/platform/vcl/golden/controls/check_box.png"));
//   EXPECT_TRUE(face_test::paints_the_same_in_bands(box));
//
// Run a test with PRN_UPDATE_GOLDEN=1 in the environment to write its golden images anew (after a
// deliberate change of the look; look at them before committing). On a mismatch the rendering and a
// difference map are written into the test's working directory (the test's build directory under
// ctest): NAME.actual.png, and NAME.diff.png with equal pixels faded and differing ones red.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print/printers.h"
#include "platform/vcl/forms.h"

namespace face_test {

/// Pixels of a painted face, row by row from the top, as the platform's COLORREF.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  /// The part (x, y, w, h), which must lie inside.
  Image crop(int x, int y, int w, int h) const;
  print::Raster raster() const;
  static Image from_raster(const print::Raster& raster);
  friend bool operator==(const Image&, const Image&) = default;
};

/// A top-down 24-bit DIB section selected into a memory DC of its own, filled with one colour.
class Bitmap24 {
 public:
  Bitmap24(int width, int height, COLORREF fill);
  ~Bitmap24();
  Bitmap24(const Bitmap24&) = delete;
  Bitmap24& operator=(const Bitmap24&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  COLORREF at(int x, int y) const;
  Image image() const;

 private:
  int m_width;
  int m_height;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  std::uint8_t* m_bits = nullptr;
};

/// The colour a face is painted over: every pixel a control leaves alone shows it.
constexpr COLORREF kUnpainted = RGB(255, 0, 255);

/// Every part WM_PRINT can be asked for.
constexpr LPARAM kAllParts = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | PRF_OWNED;

/// A form in the dialog colour and font (8 pt MS Sans Serif as the platform's dialogs have it) to put
/// controls on, with a window, so that controls that need their parent's window get one. Destroyed
/// with everything on it.
class FaceHost {
 public:
  explicit FaceHost(int client_width = 400, int client_height = 300);
  ~FaceHost();
  FaceHost(const FaceHost&) = delete;
  FaceHost& operator=(const FaceHost&) = delete;

  TForm* form() const { return m_form; }
  /// A new control of class T owned and parented by the form, at (left, top) with that size.
  template <typename T>
  T* add(int left, int top, int width, int height) {
    T* control = New<T>(m_form);
    control->SetParent(m_form);
    control->SetBounds(left, top, width, height);
    return control;
  }

 private:
  TForm* m_form;
};

/// Paints the control at the DC's origin as its parent would: a windowed control by WM_PRINT with
/// `flags`, any other by WM_PAINT (its parent's way of painting it), each with the DC's state saved
/// and restored around it and clipped to the control's bounds.
void paint_control(TControl* control, HDC dc, LPARAM flags = kAllParts);

/// The control's face: painted by paint_control into a bitmap of its size filled with kUnpainted.
Image paint_face(TControl* control, LPARAM flags = kAllParts);

/// Compares a face with the golden PNG at `golden` (a path from the source tree's root), pixel for
/// pixel. With PRN_UPDATE_GOLDEN set it writes the golden image instead and succeeds.
::testing::AssertionResult matches_golden(const Image& face, const std::string& golden);

/// The band invariant: the control painted through paint_control into band bitmaps, at offsets (also
/// partly outside the band), through clips narrower than its bounds, through the viewport origin
/// instead of the window origin, and on a DC whose text colour, background and selected objects
/// another painter left behind, gives in every pixel the clip lets through the pixel of paint_face,
/// and leaves every other pixel alone. Bands of height 1, 3 and 7 stacked give the whole face.
::testing::AssertionResult paints_the_same_in_bands(TControl* control, LPARAM flags = kAllParts);

/// Reads a PNG into an image; false when it cannot be read.
bool read_png(const std::string& path, Image& out);
/// Writes an image as a PNG; false on failure.
bool write_png(const Image& image, const std::string& path);

// ---------------------------------------------------------------------------------------------
// Interaction, headless: messages are posted to the control's window (its parent's window, at the
// control's place, for a control without one) and the queue is pumped until it runs dry, as input
// through a display host would arrive.

/// Counts the events it is given as handler of: button->SetOnClick(clicks.event()).
struct EventCount {
  int count = 0;
  TObject* last_sender = nullptr;
  void happened(TObject* Sender) { ++count, last_sender = Sender; }
  TNotifyEvent event() { return MakeEvent<&EventCount::happened>(this); }
};

/// Dispatches every queued message.
void pump();
/// A left click at (x, y) in the control's own coordinates: button down, then up.
void click(TControl* control, int x, int y, WPARAM keys = 0);
/// A double click at (x, y): down, up, double-click, up.
void double_click(TControl* control, int x, int y);
/// Left button down at `from`, moves to `to` in `steps` steps, button up there.
void drag(TControl* control, TPoint from, TPoint to, int steps = 4);
/// The mouse wheel over the control: `delta` in the platform's units (120 a notch, positive away).
void wheel(TControl* control, int delta);
/// A key pressed and released on the control's window: WM_KEYDOWN, WM_CHAR for a key that types a
/// character (`typed`, 0 for none), WM_KEYUP.
void key(TWinControl* control, UINT vk, char16_t typed = 0);
/// Types text on the control's window: WM_CHAR for each character (Return as '\r').
void type(TWinControl* control, std::u16string_view text);

}  // namespace face_test
