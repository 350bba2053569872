// TBitBtn and the glyphs of its kinds.
#include "platform/vcl/bit_button.h"

#include <algorithm>

#include "platform/user/winuser.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/forms.h"

namespace {

// Gives a push button a glyph and presets for its kind. SetKind turns a character pattern into a
// small bitmap and sets the caption, modal result and default or cancel role. PaintWindow then
// asks shown_glyph for the picture's bitmap, or failing that the kind's, and hands it with the
// layout values to the shared button drawing. Changes to the picture or to a layout property
// invalidate the button.
constexpr std::string_view kKindNames[] = {"bkCustom", "bkOK",    "bkCancel", "bkHelp",   "bkYes", "bkNo",
                                           "bkClose",  "bkAbort", "bkRetry",  "bkIgnore", "bkAll"};

const TPropInfo kBitBtnProps[] = {
    ClassProp<&TBitBtn::Glyph>("Glyph"),
    IntProp<&TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs>("NumGlyphs"),
    EnumProp<&TBitBtn::Kind, &TBitBtn::SetKind>("Kind", kKindNames),
    EnumProp<&TBitBtn::Layout, &TBitBtn::SetLayout>("Layout", kButtonLayoutNames),
    IntProp<&TBitBtn::Margin, &TBitBtn::SetMargin>("Margin"),
    IntProp<&TBitBtn::Spacing, &TBitBtn::SetSpacing>("Spacing"),
};

// The kinds' glyphs, 12 x 12, one character a pixel: '.' transparent, 'g' green, 'r' red, 'b' blue,
// 'k' black, 'y' yellow.
constexpr const char* kCheck[] = {"............", "..........gg", ".........ggg", "........ggg.",
                                  ".......ggg..", "gg....ggg...", "ggg..ggg....", ".gggggg.....",
                                  "..gggg......", "...gg.......", "............", "............"};
constexpr const char* kCross[] = {"............", ".rr......rr.", ".rrr....rrr.", "..rrr..rrr..",
                                  "...rrrrrr...", "....rrrr....", "....rrrr....", "...rrrrrr...",
                                  "..rrr..rrr..", ".rrr....rrr.", ".rr......rr.", "............"};
constexpr const char* kQuestion[] = {"....bbbb....", "...bb..bb...", "..bb....bb..", "........bb..",
                                     ".......bb...", "......bb....", ".....bb.....", ".....bb.....",
                                     "............", ".....bb.....", ".....bb.....", "............"};
constexpr const char* kDoor[] = {"..kkkkkkkk..", "..k......k..", "..k.yyyy.k..", "..k.yyyy.k..",
                                 "..k.yyyy.k..", "..k.yyyy.k..", "..k.yyyykk..", "..k.yyyy.k..",
                                 "..k.yyyy.k..", "..k.yyyy.k..", "..kkkkkkkk..", "............"};
constexpr const char* kRetry[] = {"....gggg....", "..gg....gg..", ".g........g.", ".g.........g",
                                  "g...........", "g...........", "g.......gggg", "g........ggg",
                                  ".g.......g.g", ".g.....gg...", "..ggggg.....", "............"};

// The result points to 12 strings of 12 characters, read as [y][x]; SetKind's loops rely on that
// size. Several kinds share a pattern, and bkCustom gets null, meaning no glyph of its own.
const char* const* kind_pattern(TBitBtnKind kind) {
  switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll:
      return kCheck;
    case bkCancel:
    case bkNo:
    case bkAbort:
    case bkIgnore:
      return kCross;
    case bkHelp:
      return kQuestion;
    case bkClose:
      return kDoor;
    case bkRetry:
      return kRetry;
    case bkCustom:
      break;
  }
  return nullptr;
}

TColor pattern_colour(char c) {
  switch (c) {
    case 'g':
      return clGreen;
    case 'r':
      return clRed;
    case 'b':
      return clNavy;
    case 'k':
      return clBlack;
    case 'y':
      return clOlive;
    default:
      return clFuchsia;  // the transparent colour: the strip's bottom-left pixel is '.'
  }
}

// Indexed by the enumerator's value, so the table must keep the order and length of TBitBtnKind.
// bkRetry is 8 and picks "&Retry".
String kind_caption(TBitBtnKind kind) {
  constexpr const char16_t* kCaptions[] = {u"",       u"OK",    u"Cancel", u"&Help",   u"&Yes", u"&No",
                                           u"&Close", u"Abort", u"&Retry", u"&Ignore", u"&All"};
  return kCaptions[kind];
}

// Indexed in the same way: bkRetry (8) gives 4. bkHelp and bkClose give mrNone, so they set no
// modal result.
int kind_result(TBitBtnKind kind) {
  constexpr int kResults[] = {mrNone, mrOk, mrCancel, mrNone, mrYes, mrNo, mrNone, 3, 4, 5, 8};
  return kResults[kind];
}

}  // namespace

VCL_DEFINE_CLASS(TBitBtn, TButton, .Construct = &ConstructComponent<TBitBtn>, VCL_TABLE(Props, kBitBtnProps))

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), m_glyph(std::make_unique<TPicture>()) {
  // Assigning to the picture or loading a file into it goes past the button's setters, so this
  // event is what triggers the repaint.
  m_glyph->SetOnChange(MakeEvent<&TBitBtn::glyph_changed>(this));
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetNumGlyphs(int Value) {
  m_num_glyphs = std::clamp(Value, 1, 4);
  Invalidate();
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  m_kind = Value;
  // Dropped first, so that going back to bkCustom leaves no glyph from the earlier kind.
  m_kind_glyph.reset();
  if (const char* const* pattern = kind_pattern(Value)) {
    m_kind_glyph = std::make_unique<TBitmap>();
    m_kind_glyph->SetSize(12, 12);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) m_kind_glyph->Canvas()->SetPixels(x, y, pattern_colour(pattern[y][x]));
    }
  }
  // bkCustom leaves the caption and modal result as they are, so values set by hand or by an
  // earlier kind survive.
  if (Value != bkCustom) {
    SetCaption(kind_caption(Value));
    SetModalResult(kind_result(Value));
    if (Value == bkOK || Value == bkYes) SetDefault(true);
    if (Value == bkCancel || Value == bkNo) SetCancel(true);
  }
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  m_layout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  // -1 is the lowest value let through, and also the initial margin; anything below it becomes -1.
  m_margin = std::max(Value, -1);
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  m_spacing = std::max(Value, -1);
  Invalidate();
}

void TBitBtn::Click() {
  // The form is asked to close before the inherited click handling runs. A button without a parent
  // form skips this and still clicks.
  if (m_kind == bkClose) {
    if (TCustomForm* form = GetParentForm()) form->Close();
  }
  TButton::Click();
}

const TBitmap* TBitBtn::shown_glyph() {
  // A picture with no graphic makes the cast give null, and an empty bitmap counts as none, so
  // both fall back to the kind's glyph. The result is null when there is neither; the pointer
  // stays owned by the button.
  if (auto* own = dynamic_cast<const TBitmap*>(m_glyph->Graphic()); own != nullptr && !own->Empty())
    return own;
  return m_kind_glyph.get();
}

// The push button's frame (default frame, raised edge, focus rectangle) around the glyph and caption.
void TBitBtn::PaintWindow(HDC DC) {
  RECT r{0, 0, Width(), Height()};
  if (Default()) {
    ::FrameRect(DC, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Moves the raised edge inside the default frame, which would otherwise be painted over by the
    // fill.
    InflateRect(&r, -1, -1);
  }
  vcl::fill(DC, r, clBtnFace);
  // BF_ADJUST shrinks r to the area inside the edge, and the glyph and caption are laid out in
  // what is left.
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
  vcl::ButtonContent content;
  content.glyph = shown_glyph();
  // The kind's glyph is a single image, so NumGlyphs applies to the picture's bitmap alone. With
  // NumGlyphs 2 and no picture, a bkOK button still passes 1.
  content.num_glyphs = m_kind_glyph != nullptr && content.glyph == m_kind_glyph.get() ? 1 : m_num_glyphs;
  content.caption = &Caption();
  content.font = Font();
  content.layout = m_layout;
  content.margin = m_margin;
  content.spacing = m_spacing;
  vcl::draw_button_content(DC, content, r, Enabled(), 0, 0);
  if (Focused()) {
    // Measured from the whole button and not from r, so the focus rectangle stays put when the
    // default frame appears. A 75 x 25 button gets one of 67 x 17. DrawFocusRect inverts pixels,
    // so it relies on the background having been filled afresh above.
    RECT focus{0, 0, Width(), Height()};
    InflateRect(&focus, -4, -4);
    DrawFocusRect(DC, &focus);
  }
}
