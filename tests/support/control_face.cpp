// Painting a control's face into bitmaps, golden PNG images and the band invariant.
#include "tests/support/control_face.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/unicode.h"
#include "platform/print/png_writer.h"
#include "platform/user/winuser.h"

namespace face_test {

// Renders a control's face into 24-bit bitmaps and judges it against golden PNG files or against
// the same control painted in bands. paint_face gives the reference image; matches_golden compares
// it with a stored file, while paints_the_same_in_bands repaints the control under shifted origins
// and clips and compares the band pixels. Pixels nobody paints keep kUnpainted, which exposes
// stray or missing painting. The input helpers post messages to the window that hosts a control
// and then pump the queue. Cropping expects a rectangle inside the image.
Image Image::crop(int x, int y, int w, int h) const {
  Image out{w, h, {}};
  out.pixels.reserve(static_cast<std::size_t>(w) * h);
  for (int r = y; r < y + h; ++r) {
    for (int c = x; c < x + w; ++c) out.pixels.push_back(at(c, r));
  }
  return out;
}

// Bytes go blue, green, red with no padding between rows; from_raster undoes exactly this order.
print::Raster Image::raster() const {
  print::Raster r;
  r.width = width;
  r.height = height;
  r.bgr.reserve(pixels.size() * 3);
  for (COLORREF c : pixels) r.bgr.insert(r.bgr.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
  return r;
}

Image Image::from_raster(const print::Raster& raster) {
  Image out{raster.width, raster.height, {}};
  out.pixels.reserve(static_cast<std::size_t>(raster.width) * raster.height);
  // Stops at the last complete triple: 7 bytes give two pixels.
  for (std::size_t i = 0; i + 2 < raster.bgr.size(); i += 3)
    out.pixels.push_back(RGB(raster.bgr[i + 2], raster.bgr[i + 1], raster.bgr[i]));
  return out;
}

// ---------------------------------------------------------------------------------------------

Bitmap24::Bitmap24(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // A DIB section cannot have a zero side, so an empty size still gets one pixel. m_width and
  // m_height keep the requested values, and image() then returns no pixels.
  bmi.bmiHeader.biWidth = std::max(width, 1);
  // Negative for top-down rows, so that at() can find row y at y * stride.
  bmi.bmiHeader.biHeight = -std::max(height, 1);
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  m_dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_bits = static_cast<std::uint8_t*>(bits);
  m_old = SelectObject(m_dc, m_bitmap);
  HBRUSH brush = CreateSolidBrush(fill);
  const RECT all{0, 0, width, height};
  FillRect(m_dc, &all, brush);
  DeleteObject(brush);
}

Bitmap24::~Bitmap24() {
  // A bitmap should not be deleted while selected into a DC, so the old one goes back first.
  SelectObject(m_dc, m_old);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

COLORREF Bitmap24::at(int x, int y) const {
  const int stride = ((m_width * 24 + 31) / 32) * 4;
  const std::uint8_t* p = m_bits + static_cast<std::ptrdiff_t>(y) * stride + x * 3;
  return RGB(p[2], p[1], p[0]);
}

Image Bitmap24::image() const {
  // GDI may still hold batched drawing; it has to reach the bitmap before the memory is read
  // directly. at() does not flush by itself.
  GdiFlush();
  Image out{m_width, m_height, {}};
  out.pixels.reserve(static_cast<std::size_t>(m_width) * m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) out.pixels.push_back(at(x, y));
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

FaceHost::FaceHost(int client_width, int client_height) : m_form(New<TForm>(nullptr)) {
  m_form->SetBorderStyle(bsSingle);
  m_form->SetColor(clBtnFace);
  m_form->SetClientWidth(client_width);
  m_form->SetClientHeight(client_height);
  // The window is created last, with border, colour and client size already set.
  m_form->HandleNeeded();
}

// The form was created without an owner, so nothing else deletes it.
FaceHost::~FaceHost() { delete m_form; }

// Paints the control with its top-left at the DC's current logical origin. Windowed controls are
// asked through WM_PRINT with the given flags; the others get WM_PAINT with the DC in wParam, and
// the flags play no part. Saving and restoring the DC undoes the clip and whatever state the
// control leaves selected.
void paint_control(TControl* control, HDC dc, LPARAM flags) {
  const int saved = SaveDC(dc);
  // The rectangle is in logical units, so it follows an origin the caller has moved, and it can
  // only narrow the caller's clip.
  IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
  if (dynamic_cast<TWinControl*>(control) != nullptr) {
    control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
  } else {
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  RestoreDC(dc, saved);
}

Image paint_face(TControl* control, LPARAM flags) {
  Bitmap24 bitmap(control->Width(), control->Height(), kUnpainted);
  paint_control(control, bitmap.dc(), flags);
  return bitmap.image();
}

// ---------------------------------------------------------------------------------------------

bool read_png(const std::string& path, Image& out) {
  // libpng's simplified reader wants the structure zeroed and the version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Set after the header is read, because that call fills in the file's own format. The buffer
  // size below depends on this choice, and BGR matches the byte order of Raster.
  image.format = PNG_FORMAT_BGR;
  print::Raster raster;
  raster.width = static_cast<int>(image.width);
  raster.height = static_cast<int>(image.height);
  raster.bgr.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, raster.bgr.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return false;
  }
  // Assigned only once decoding has succeeded; on failure the caller's image is untouched.
  out = Image::from_raster(raster);
  return true;
}

bool write_png(const Image& image, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // encode_png returns a message, and an empty one means success.
  if (!print::encode_png(image.raster(), bytes).empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

namespace {

// A COLORREF keeps red in its lowest byte, so printing the number itself would reverse the
// channels. RGB(1, 2, 3) becomes #010203.
std::string hex(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Equal pixels faded towards white, differing ones pure red.
Image difference_map(const Image& golden, const Image& actual) {
  // Both images must have the same size, since one index serves both; matches_golden checks that
  // before calling.
  Image out{actual.width, actual.height, {}};
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    const COLORREF a = actual.pixels[i];
    if (a != golden.pixels[i]) {
      out.pixels.push_back(RGB(255, 0, 0));
      continue;
    }
    // Maps 0..255 to 192..255. No faded channel falls below 192, so an equal pixel can never look
    // like the pure red of a difference.
    const auto fade = [](BYTE v) { return static_cast<BYTE>(192 + v / 4); };
    out.pixels.push_back(RGB(fade(GetRValue(a)), fade(GetGValue(a)), fade(GetBValue(a))));
  }
  return out;
}

}  // namespace

::testing::AssertionResult matches_golden(const Image& face, const std::string& golden) {
  const std::string path = std::string(PRN_SOURCE_DIR) + "/" + golden;
  // Only the variable's presence counts, so a value of 0 also rewrites the golden image. No
  // comparison takes place in this mode.
  if (std::getenv("PRN_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!write_png(face, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "golden image written to " << path;
  }
  // Directory and extension are dropped: "a/b.png" gives "b.actual.png" in the working directory.
  // Golden images with the same file name in different folders therefore share these output names.
  const std::string stem = std::filesystem::path(golden).stem().string();
  const std::string actual_path = stem + ".actual.png";
  Image expected;
  if (!read_png(path, expected)) {
    write_png(face, actual_path);
    return ::testing::AssertionFailure()
           << "cannot read the golden image " << path << "; the rendering is in " << actual_path
           << " (run with PRN_UPDATE_GOLDEN=1 to make it the golden image)";
  }
  // The loop below uses the face's index on both images, so the sizes must agree first.
  if (expected.width != face.width || expected.height != face.height) {
    write_png(face, actual_path);
    return ::testing::AssertionFailure()
           << golden << " is " << expected.width << "x" << expected.height << ", the face " << face.width
           << "x" << face.height << "; the rendering is in " << actual_path;
  }
  std::size_t differing = 0;
  int first = -1;
  for (std::size_t i = 0; i < face.pixels.size(); ++i) {
    if (face.pixels[i] == expected.pixels[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    ++differing;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  write_png(face, actual_path);
  write_png(difference_map(expected, face), stem + ".diff.png");
  // The index counts row by row: in a face 10 wide, 23 is pixel (3, 2).
  const int x = first % face.width;
  const int y = first / face.width;
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << golden << ", the first at (" << x << ", " << y
         << "): " << hex(face.at(x, y)) << " instead of " << hex(expected.at(x, y)) << "; see " << actual_path
         << " and " << stem << ".diff.png in " << std::filesystem::current_path().string();
}

// ---------------------------------------------------------------------------------------------

namespace {

/// One way of handing the control a band: the band's size, where the control's top-left lands in it,
/// a clip within the band, and how the DC is prepared.
struct BandCase {
  const char* what;
  int band_width, band_height;
  int x, y;       // the control's top-left in band pixels
  RECT clip;      // in band pixels, intersected with the control's bounds
  bool viewport;  // placed through the viewport origin instead of the window origin
  bool used_dc;   // text colour, background and objects left by another painter
};

// Paints the control into a band as `c` says and checks every band pixel against the face.
::testing::AssertionResult check_band(TControl* control, LPARAM flags, const Image& face, const BandCase& c) {
  // Every band pixel starts as kUnpainted, so painting outside the clip shows as well as painting
  // left out inside it.
  Bitmap24 band(c.band_width, c.band_height, kUnpainted);
  HDC dc = band.dc();
  const int saved = SaveDC(dc);
  HFONT odd_font = nullptr;
  // The reference face came from a fresh DC, so a control that relies on default colours,
  // alignment, raster operation or objects instead of setting its own will differ here.
  if (c.used_dc) {
    SetTextColor(dc, RGB(0, 200, 0));
    SetBkColor(dc, RGB(0, 0, 200));
    SetBkMode(dc, OPAQUE);
    SetTextAlign(dc, TA_BASELINE | TA_RIGHT);
    SetROP2(dc, R2_NOT);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(WHITE_PEN));
    LOGFONTW lf{};
    lf.lfHeight = -30;
    odd_font = CreateFontIndirectW(&lf);
    SelectObject(dc, odd_font);
  }
  // The clip is given in band pixels, so it must be set before the origin moves; afterwards it
  // would be shifted by (x, y) as well.
  IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
  // Both ways put the control at the same device pixels, but a control that takes account of only
  // one of the two origins would paint in the wrong place.
  if (c.viewport) {
    SetViewportOrgEx(dc, c.x, c.y, nullptr);
  } else {
    MoveWindowOrg(dc, c.x, c.y);
  }
  paint_control(control, dc, flags);
  RestoreDC(dc, saved);
  // The font can go only now, after RestoreDC has deselected it.
  if (odd_font != nullptr) DeleteObject(odd_font);

  const Image got = band.image();
  for (int y = 0; y < c.band_height; ++y) {
    for (int x = 0; x < c.band_width; ++x) {
      // Band pixel to face pixel: with the control at x = 17, band column 17 is face column 0, and
      // columns left of it must stay unpainted.
      const int fx = x - c.x;
      const int fy = y - c.y;
      const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom &&
                          fx >= 0 && fy >= 0 && fx < face.width && fy < face.height;
      const COLORREF want = inside ? face.at(fx, fy) : kUnpainted;
      if (got.at(x, y) == want) continue;
      return ::testing::AssertionFailure()
             << kernel::to_utf8(control->ClassName()) << " '" << kernel::to_utf8(control->Name()) << "' "
             << c.what << ": band pixel (" << x << ", " << y << ") is " << hex(got.at(x, y)) << ", "
             << (inside ? "the face there is " : "outside the clip it must stay ") << hex(want);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult paints_the_same_in_bands(TControl* control, LPARAM flags) {
  const Image face = paint_face(control, flags);
  const int w = face.width;
  const int h = face.height;
  // Without this check an empty face would pass, because no pixel would have to match.
  if (w == 0 || h == 0) return ::testing::AssertionFailure() << "the control has no area";
  // Larger than the bands here, so only the bitmap's edge and the control's bounds clip.
  const RECT everything{-100000, -100000, 100000, 100000};
  // With a face 30 wide, the second case puts the control at x = -11, so face columns 11 to 29
  // land in band columns 0 to 18. With a face 20 high, the one-row clip keeps band row 12, which
  // is face row 10 because the control sits at y = 2.
  const BandCase cases[] = {
      {"at an offset", w + 30, h + 20, 17, 9, everything, false, false},
      {"partly left of and above the band", w, h, -w / 3 - 1, -h / 2 - 1, everything, false, false},
      {"partly right of and below the band", w, h, w / 3 + 1, h / 2 + 1, everything, false, false},
      {"through a clip one row high", w + 4, h + 4, 2, 2, RECT{0, 2 + h / 2, w + 4, 3 + h / 2}, false, false},
      {"through a clip one column wide", w + 4, h + 4, 2, 2, RECT{2 + w / 2, 0, 3 + w / 2, h + 4}, false,
       false},
      {"through an inner clip", w + 10, h + 10, 5, 5,
       RECT{5 + w / 4, 5 + h / 4, 5 + w - w / 4, 5 + h - h / 4}, false, false},
      {"through the viewport origin", w + 12, h + 12, 7, 11, everything, true, false},
      {"on a DC another painter used", w + 6, h + 6, 3, 3, everything, false, true},
  };
  for (const BandCase& c : cases) {
    if (auto result = check_band(control, flags, face, c); !result) return result;
  }
  // Bands stacked as the form printer cuts its bands give the whole face.
  for (int band_height : {1, 3, 7}) {
    // The last band may reach past the face: height 20 in bands of 7 starts at 0, 7 and 14, and
    // the band's final row lies below the face and must stay unpainted.
    for (int top = 0; top < h; top += band_height) {
      const std::string what = "in band rows " + std::to_string(top) + " to " +
                               std::to_string(std::min(top + band_height, h) - 1) + " of bands " +
                               std::to_string(band_height) + " high";
      // The case only borrows the text, so the string has to live until check_band returns.
      // Placing the control at -top brings face row top to band row 0.
      const BandCase c{what.c_str(), w, band_height, 0, -top, everything, false, false};
      if (auto result = check_band(control, flags, face, c); !result) return result;
    }
  }
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The window a control's mouse input goes to, and the control's point there.
HWND mouse_target(TControl* control, int& x, int& y) {
  // Climbs from a control without a window to the nearest windowed parent, adding each position on
  // the way. Point (3, 4) of a label at (10, 20) on a panel becomes (13, 24) in the panel. A
  // windowed control keeps its point. Without a windowed parent the result is null, and x and y
  // have already been changed.
  TControl* c = control;
  while (dynamic_cast<TWinControl*>(c) == nullptr) {
    x += c->Left();
    y += c->Top();
    c = c->Parent();
    if (c == nullptr) return nullptr;
  }
  return static_cast<TWinControl*>(c)->Handle();
}

void post_mouse(TControl* control, UINT msg, int x, int y, WPARAM keys) {
  HWND hwnd = mouse_target(control, x, y);
  if (hwnd == nullptr) return;
  // Each coordinate travels as a 16-bit word, and the cast keeps negative ones in two's
  // complement: -1 becomes 0xFFFF.
  PostMessageW(hwnd, msg, keys, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
}

}  // namespace

void pump() { Application->ProcessMessages(); }

// The button flag accompanies the press but not the release, since the flags describe the buttons
// still held after the event.
void click(TControl* control, int x, int y, WPARAM keys) {
  post_mouse(control, WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
  post_mouse(control, WM_LBUTTONUP, x, y, keys);
  pump();
}

// Follows the sequence Windows sends, where the second press arrives as a double-click message
// instead of another button-down.
void double_click(TControl* control, int x, int y) {
  post_mouse(control, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  post_mouse(control, WM_LBUTTONUP, x, y, 0);
  post_mouse(control, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
  post_mouse(control, WM_LBUTTONUP, x, y, 0);
  pump();
}

// The mouse moves over the window, not over the control: the points are taken where the control is
// when the drag begins, so a control that moves with the drag sees the mouse as it would.
void drag(TControl* control, TPoint from, TPoint to, int steps) {
  int x0 = from.X;
  int y0 = from.Y;
  int x1 = to.X;
  int y1 = to.Y;
  // Both ends are converted before anything is posted, because a control that moves during the
  // drag would shift the second conversion.
  HWND hwnd = mouse_target(control, x0, y0);
  mouse_target(control, x1, y1);
  if (hwnd == nullptr) return;
  auto post = [&](UINT msg, int x, int y, WPARAM keys) {
    PostMessageW(hwnd, msg, keys, static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))));
    // Pumping after each message lets the control react to one step before the next arrives.
    pump();
  };
  post(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
  // Multiplying before dividing makes the last move land exactly on the target: 0 to 10 in 3 steps
  // gives 3, 6, 10. With no steps, only the press and the release are sent.
  for (int i = 1; i <= steps; ++i)
    post(WM_MOUSEMOVE, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, MK_LBUTTON);
  post(WM_LBUTTONUP, x1, y1, 0);
}

void wheel(TControl* control, int delta) {
  int x = control->Width() / 2;
  int y = control->Height() / 2;
  HWND hwnd = mouse_target(control, x, y);
  if (hwnd == nullptr) return;
  POINT screen{x, y};
  // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates. The delta sits in the
  // high word of wParam and stays signed through SHORT, so -120 becomes 0xFF88.
  ClientToScreen(hwnd, &screen);
  PostMessageW(hwnd, WM_MOUSEWHEEL,
               static_cast<WPARAM>(MAKELONG(0, static_cast<WORD>(static_cast<SHORT>(delta)))),
               static_cast<LPARAM>(MAKELONG(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))));
  pump();
}

void key(TWinControl* control, UINT vk, char16_t typed) {
  HWND hwnd = control->Handle();
  PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
  // The character goes between press and release, as with a real key; zero stands for a key that
  // types nothing.
  if (typed != 0) PostMessageW(hwnd, WM_CHAR, typed, 1);
  // The repeat count is 1, and the two top bits mark the key as previously down and now released.
  PostMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  pump();
}

void type(TWinControl* control, std::u16string_view text) {
  HWND hwnd = control->Handle();
  // The Enter key produces a carriage return, so line feeds are sent as one. Only characters are
  // posted, so handlers for key-down or key-up do not run.
  for (char16_t c : text) PostMessageW(hwnd, WM_CHAR, c == u'\n' ? u'\r' : c, 1);
  pump();
}

}  // namespace face_test
