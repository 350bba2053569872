// The control painter and the renderer: class-name tests, the strategy each class gets with the DC state
// it paints in, borders, hot-key texts, rich edits, full size and scroll position, and the control tree.
#include <gtest/gtest.h>

#include <cstring>

#include "printing/form/PrnFormMessages.h"
#include "tests/printing/prnform/form_fixture.h"

namespace fake {

/// One message a control received with a DC, and the state of that DC.
struct Delivery {
  // The comparison below covers the message, its flags, which DC was used and the origin.
  UINT msg;
  LPARAM flags;
  bool to_target;  // the DC the painter was given, or an off-screen copy
  // Window origin at delivery. A negative value moves the drawing right and down: with (-1, -1)
  // the control's point (0, 0) lands on pixel (1, 1).
  POINT origin;
  // In logical coordinates, hence relative to the shifted origin. It takes no part in the
  // comparison, nor does `paint_copy`; tests that care about them check them separately.
  RECT clip;
  bool paint_copy;
  friend bool operator==(const Delivery& a, const Delivery& b) {
    return a.msg == b.msg && a.flags == b.flags && a.to_target == b.to_target && a.origin.x == b.origin.x &&
           a.origin.y == b.origin.y;
  }
};

struct Recorder {
  // Has to be set before anything is painted, because `to_target` is worked out by comparing with
  // it at the moment of delivery.
  HDC target = nullptr;
  // One list for all controls, in order of delivery, so tests can also check the order between
  // different controls.
  std::vector<std::pair<TControl*, Delivery>> log;
  std::vector<Delivery> of(TControl* c) const {
    std::vector<Delivery> out;
    for (const auto& [control, d] : log) {
      if (control == c) out.push_back(d);
    }
    return out;
  }
};

// Null outside a PainterTest, which makes `record` do nothing in tests that create these controls
// without a fixture.
inline Recorder* g_recorder = nullptr;
inline int g_depth = 0;  // messages a control sends itself while handling one are not the painter's

/// Counts one level of message handling.
struct Nested {
  Nested() { ++g_depth; }
  ~Nested() { --g_depth; }
};

// Runs before the control handles the message, so origin, clip and csPaintCopy are noted as the
// painter set them up. Messages other than the three paint messages, and nested ones, are dropped.
void record(TControl* control, const TMessage& m) {
  if (g_recorder == nullptr || g_depth > 0 ||
      (m.Msg != WM_PAINT && m.Msg != WM_ERASEBKGND && m.Msg != WM_PRINT)) {
    return;
  }
  // All three recorded messages carry their DC in WParam.
  auto dc = reinterpret_cast<HDC>(m.WParam);
  Delivery d{m.Msg, m.LParam, dc == g_recorder->target,
             {},    {},       control->ControlState().Contains(csPaintCopy)};
  GetWindowOrgEx(dc, &d.origin);
  GetClipBox(dc, &d.clip);
  g_recorder->log.emplace_back(control, d);
}

/// A windowed control that records what it is asked to paint, with styles a test chooses.
class TRecordingWinControl : public TCustomControl {
  VCL_DECLARE_CLASS(TRecordingWinControl)
 public:
  explicit TRecordingWinControl(TComponent* AOwner) : TCustomControl(AOwner) {}
  // The order matters: recording comes first, while the depth is still 0, and the guard then
  // covers the inherited handling. Were the guard created first, `record` would drop the outer
  // message as well.
  void Dispatch(TMessage& Message) override {
    record(this, Message);
    Nested nested;
    TCustomControl::Dispatch(Message);
  }
  DWORD extra_style = 0;
  DWORD extra_ex_style = 0;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TCustomControl::CreateParams(Params);
    // Added to the bits the base class has chosen, not put in their place.
    Params.Style |= extra_style;
    Params.ExStyle |= extra_ex_style;
  }
};
inline VCL_DEFINE_CLASS(TRecordingWinControl, TCustomControl)

    class TRecordingGraphic : public TGraphicControl {
  VCL_DECLARE_CLASS(TRecordingGraphic)
 public:
  explicit TRecordingGraphic(TComponent* AOwner) : TGraphicControl(AOwner) {}
  // Same order as in the windowed control: record at depth 0, then raise the depth for the
  // inherited handling.
  void Dispatch(TMessage& Message) override {
    record(this, Message);
    Nested nested;
    TGraphicControl::Dispatch(Message);
  }
};
inline VCL_DEFINE_CLASS(TRecordingGraphic, TGraphicControl)
// Classes that exist only by name, as the painter knows them.
#define FAKE_CONTROL(Name, Base) \
  class Name : public Base {     \
    VCL_DECLARE_CLASS(Name)      \
   public:                       \
    using Base::Base;            \
  };                             \
  inline VCL_DEFINE_CLASS(Name, Base)

    FAKE_CONTROL(TCustomListBox, TRecordingWinControl) FAKE_CONTROL(TCheckListBox, TCustomListBox)
        FAKE_CONTROL(TDBLookupListBox, TRecordingWinControl) FAKE_CONTROL(TCustomGrid, TRecordingWinControl)
            FAKE_CONTROL(TSpinEdit, TRecordingWinControl) FAKE_CONTROL(TTabControl, TRecordingWinControl)
                FAKE_CONTROL(TCoolBar, TRecordingWinControl) FAKE_CONTROL(TScrollBox, TRecordingWinControl)
                    FAKE_CONTROL(TSpeedButton, TRecordingGraphic)

    /// A static text publishing its border style (none, single, sunken).
    class TCustomStaticText : public TRecordingWinControl {
  VCL_DECLARE_CLASS(TCustomStaticText)
 public:
  using TRecordingWinControl::TRecordingWinControl;
  int BorderStyle() const { return m_border; }
  void SetBorderStyle(int v) { m_border = v; }

 private:
  int m_border = 0;
};
// Publishes the border under its property name, so it can be looked up by that name without
// knowing the class.
inline const TPropInfo kStaticTextProps[] = {
    IntProp<&TCustomStaticText::BorderStyle, &TCustomStaticText::SetBorderStyle>("BorderStyle")};
inline VCL_DEFINE_CLASS(TCustomStaticText, TRecordingWinControl, VCL_TABLE(Props, kStaticTextProps))

    /// A tool bar publishing its edges.
    class TToolBar : public TRecordingWinControl {
  VCL_DECLARE_CLASS(TToolBar)
 public:
  using TRecordingWinControl::TRecordingWinControl;
  int EdgeBorders() const { return m_borders; }
  void SetEdgeBorders(int v) { m_borders = v; }
  int EdgeInner() const { return m_inner; }
  void SetEdgeInner(int v) { m_inner = v; }
  int EdgeOuter() const { return m_outer; }
  void SetEdgeOuter(int v) { m_outer = v; }
  int Ctl3D() const { return m_ctl3d; }
  void SetCtl3D(int v) { m_ctl3d = v; }

 private:
  // The defaults describe a bar with no sides and no edge styles. The tool bar test paints one in
  // this state first and expects an unmoved origin.
  int m_borders = 0;
  int m_inner = 0;
  int m_outer = 0;
  int m_ctl3d = 1;
};
inline const TPropInfo kToolBarProps[] = {
    IntProp<&TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders>("EdgeBorders"),
    IntProp<&TToolBar::EdgeInner, &TToolBar::SetEdgeInner>("EdgeInner"),
    IntProp<&TToolBar::EdgeOuter, &TToolBar::SetEdgeOuter>("EdgeOuter"),
    IntProp<&TToolBar::Ctl3D, &TToolBar::SetCtl3D>("Ctl3D"),
};
inline VCL_DEFINE_CLASS(TToolBar, TRecordingWinControl, VCL_TABLE(Props, kToolBarProps))

    /// A rich edit answering the edit messages from a fixed layout: lines of 10 characters, 16 pixels apart,
    /// in a formatting rectangle (2, 3, 102, 53); each EM_FORMATRANGE renders 15 characters.
    class TCustomRichEdit : public TRecordingWinControl {
  VCL_DECLARE_CLASS(TCustomRichEdit)
 public:
  using TRecordingWinControl::TRecordingWinControl;
  int WordWrap() const { return m_word_wrap; }
  void SetWordWrap(int v) { m_word_wrap = v; }
  int lines = 3;
  // Copies of the structures passed in, kept because the sender's own structure may be gone when
  // the test looks at them.
  std::vector<prn_form::FORMATRANGE> ranges;
  // Number of EM_FORMATRANGE messages with a zero WParam; these format nothing and are kept out of
  // `ranges`.
  int releases = 0;

  // The edit messages are answered here and return early, so they do not reach the recorder.
  // Everything else goes on to the recording base class.
  void Dispatch(TMessage& m) override {
    using namespace prn_form;
    switch (m.Msg) {
      case EM_GETRECT:
        *reinterpret_cast<RECT*>(m.LParam) = RECT{2, 3, 102, 53};
        return;
      case EM_LINEINDEX:
        // Each line starts at ten times its index. An index past the last line gives -1: with 3
        // lines, index 2 gives 20 and index 3 gives -1.
        m.Result = static_cast<LPARAM>(m.WParam) < lines ? static_cast<LRESULT>(m.WParam) * 10 : -1;
        return;
      case EM_POSFROMCHAR:
        *reinterpret_cast<POINT*>(m.WParam) = POINT{2, 3 + static_cast<LONG>(m.LParam / 10) * 16};
        return;
      case EM_FORMATRANGE:
        if (m.WParam == 0) {
          ++releases;
          return;
        }
        ranges.push_back(*reinterpret_cast<FORMATRANGE*>(m.LParam));
        {
          const auto& r = ranges.back();
          // A cpMax of -1 means "to the end of the text", which is character 30 for 3 lines.
          const LONG end = r.chrg.cpMax == -1 ? lines * 10 : r.chrg.cpMax;
          // The answer is the first character not yet formatted, held at the end of the range. For
          // a range up to 40, successive calls starting at 0, 15 and 30 return 15, 30 and 40.
          m.Result = std::min(r.chrg.cpMin + 15, end);
        }
        return;
      default:
        TRecordingWinControl::Dispatch(m);
    }
  }

 private:
  int m_word_wrap = 1;
};
inline const TPropInfo kRichEditProps[] = {
    IntProp<&TCustomRichEdit::WordWrap, &TCustomRichEdit::SetWordWrap>("WordWrap")};
inline VCL_DEFINE_CLASS(TCustomRichEdit, TRecordingWinControl, VCL_TABLE(Props, kRichEditProps))

    /// A hot-key control holding Ctrl+A, with no font of its own.
    class TCustomHotKey : public TRecordingWinControl {
  VCL_DECLARE_CLASS(TCustomHotKey)
 public:
  using TRecordingWinControl::TRecordingWinControl;
  void Dispatch(TMessage& m) override {
    if (m.Msg == prn_form::HKM_GETHOTKEY) {
      // The key code sits in the low byte and the modifiers in the byte above it.
      m.Result = prn_form::HOTKEYF_CONTROL << 8 | 'A';
      return;
    }
    if (m.Msg == WM_GETFONT) {
      // A zero answer means that the control has set no font, so whoever draws its text must
      // manage without one.
      m.Result = 0;
      return;
    }
    TRecordingWinControl::Dispatch(m);
  }
};
inline VCL_DEFINE_CLASS(TCustomHotKey, TRecordingWinControl)

}  // namespace fake

namespace {

using fake::Delivery;
using prnform_test::Surface;

// Builds an expected delivery. Clip and csPaintCopy stay at fixed values, which does no harm as
// the comparison ignores both.
constexpr Delivery D(UINT msg, LPARAM flags = 0, bool target = true, POINT origin = {0, 0}) {
  return Delivery{msg, flags, target, origin, {}, false};
}

/// Paints one control of 40 x 30 into a fresh surface and returns what it received.
class PainterTest : public prnform_test::FormPrinterTest {
 protected:
  void SetUp() override {
    FormPrinterTest::SetUp();
    fake::g_recorder = &recorder;
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that no later message is written to a recorder
    // about to be destroyed.
    fake::g_recorder = nullptr;
    FormPrinterTest::TearDown();
  }
  // The control gets no owner, which leaves the returned pointer as the one that deletes it. Its
  // size matches the surface exactly, so clip boxes can be read as the control's own area.
  template <typename T>
  std::unique_ptr<T> make() {
    auto c = std::unique_ptr<T>(New<T>(nullptr));
    c->SetBounds(0, 0, 40, 30);
    return c;
  }
  // Paints inside a saved DC state. Origin and clip are read before the state is restored, because
  // what the painter leaves behind is the area in which the control's children would be drawn.
  std::vector<Delivery> paint(TControl* c) {
    recorder.log.clear();
    recorder.target = surface.dc();
    const int saved = SaveDC(surface.dc());
    PrnFormPaintControl(c, surface.dc());
    GetWindowOrgEx(surface.dc(), &left_origin);
    GetClipBox(surface.dc(), &left_clip);
    RestoreDC(surface.dc(), saved);
    return recorder.of(c);
  }
  fake::Recorder recorder;
  Surface surface{40, 30, RGB(1, 2, 3)};
  POINT left_origin{};
  RECT left_clip{};
};

}  // namespace

TEST(FormClassTest, NamesMatchExactlyAlongTheClassChain) {
  // The chain runs from TCheckListBox through TCustomListBox and the recording control down to
  // TObject, so a match may lie several steps away.
  std::unique_ptr<fake::TCheckListBox> box(New<fake::TCheckListBox>(nullptr));
  struct Case {
    const char* name;
    BOOL result;
  } cases[] = {{"TCheckListBox", -1},
               {"TCustomListBox", -1},
               {"TWinControl", -1},
               {"TObject", -1},
               {"tchecklistbox", 0},
               {"TCheckList", 0},
               {"StdCtrls.TCustomListBox", 0},
               {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(PrnFormInheritsFrom(box.get(), c.name), c.result) << c.name;
  EXPECT_EQ(PrnFormInheritsFrom(box.get(), std::u16string(u"TCustomListBox")), -1);
  // A null object inherits from nothing, so even the root class gives 0.
  EXPECT_EQ(PrnFormInheritsFrom(nullptr, "TObject"), 0);
}

// Expected lists are complete and in order: an extra, missing or swapped message fails just as a
// wrong flag, DC or origin does.
TEST_F(PainterTest, EachClassGetsItsStrategy) {
  const POINT in1{-1, -1};
  const POINT in2{-2, -2};
  auto other = make<fake::TRecordingWinControl>();
  EXPECT_EQ(paint(other.get()), (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT)}));
  EXPECT_EQ(left_origin.x, 0);

  other->extra_style = WS_BORDER;  // a mono one-pixel border; children go inside it
  EXPECT_EQ(paint(other.get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND, 0, true, in1), D(WM_PAINT, 0, true, in1)}));
  // One pixel goes on each side, leaving 38 x 28 of 40 x 30. The box starts at 0 since the origin
  // has moved inside the border too.
  EXPECT_EQ(TRect(left_clip), TRect(0, 0, 38, 28));
  other->extra_ex_style = WS_EX_CLIENTEDGE;  // the client edge wins
  EXPECT_EQ(paint(other.get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND, 0, true, in2), D(WM_PAINT, 0, true, in2)}));
  // Two pixels on each side leave 36 x 26. WS_BORDER is still set, and its one pixel is not added
  // on top.
  EXPECT_EQ(TRect(left_clip), TRect(0, 0, 36, 26));

  EXPECT_EQ(paint(make<fake::TCustomListBox>().get()), (std::vector<Delivery>{D(WM_PRINT, 0x3E)}));
  // The client area goes to a DC other than the target first; the second message then draws to the
  // target itself.
  EXPECT_EQ(paint(make<fake::TCheckListBox>().get()),
            (std::vector<Delivery>{D(WM_PRINT, PRF_CLIENT, false), D(WM_PRINT, 0x32)}));
  // Erase and paint cover the inside; the edges follow in a separate WM_PRINT limited to the
  // non-client part.
  EXPECT_EQ(paint(make<fake::TDBLookupListBox>().get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT), D(WM_PRINT, PRF_NONCLIENT)}));
  EXPECT_EQ(paint(make<fake::TCustomGrid>().get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT), D(WM_PRINT, PRF_NONCLIENT)}));
  EXPECT_EQ(paint(make<fake::TSpinEdit>().get()), (std::vector<Delivery>{D(WM_PRINT, 0x34)}));
  EXPECT_EQ(paint(make<fake::TTabControl>().get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT), D(WM_PRINT, PRF_NONCLIENT)}));
  // A cool bar that publishes no edge properties gets a tool bar's defaults: a raised-and-lowered top edge.
  EXPECT_EQ(paint(make<fake::TCoolBar>().get()), (std::vector<Delivery>{D(WM_PRINT, 0x3E, true, {0, -2})}));
  // A speed button is painted entirely off-screen, unlike the plain graphic control below, which
  // draws straight to the target.
  EXPECT_EQ(paint(make<fake::TSpeedButton>().get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND, 0, false), D(WM_PAINT, 0, false)}));
  EXPECT_EQ(paint(make<fake::TRecordingGraphic>().get()),
            (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT)}));

  // A static text paints 1 pixel inside its bounds whatever its border.
  auto text = make<fake::TCustomStaticText>();
  // No WM_ERASEBKGND is expected here, in contrast to an ordinary windowed control.
  for (int style : {0, 1, 2}) {
    text->SetBorderStyle(style);
    EXPECT_EQ(paint(text.get()), (std::vector<Delivery>{D(WM_PAINT, 0, true, in1)}));
    EXPECT_EQ(TRect(left_clip), TRect(0, 0, 38, 28));
  }
}

TEST_F(PainterTest, ToolBarEdgesMoveTheOriginWithoutClipping) {
  auto bar = make<fake::TToolBar>();
  EXPECT_EQ(paint(bar.get()), (std::vector<Delivery>{D(WM_PRINT, 0x34)}));  // no sides, no styles
  EXPECT_EQ(left_origin.x, 0);
  bar->SetEdgeBorders(0xF);
  bar->SetEdgeInner(1);  // raised
  bar->SetEdgeOuter(2);  // lowered
  // All four sides are on, and the raised and lowered lines take one pixel each, so the content
  // moves by 2 in both directions.
  EXPECT_EQ(paint(bar.get()), (std::vector<Delivery>{D(WM_PRINT, 0x34, true, {-2, -2})}));
  // Still the whole 40 x 30 surface, merely counted from the moved origin: 40 - 2 = 38 and 30 - 2
  // = 28. A window border, by contrast, shrinks the clip.
  EXPECT_EQ(TRect(left_clip), TRect(-2, -2, 38, 28));
  bar->SetEdgeBorders(0x2);  // top only
  bar->SetCtl3D(0);
  // With the top side alone, just y moves. The inner and outer styles are still those set above,
  // and turning Ctl3D off does not change the shift.
  EXPECT_EQ(paint(bar.get()), (std::vector<Delivery>{D(WM_PRINT, 0x34, true, {0, -2})}));
}

TEST_F(PainterTest, RichEditFormatsItsRangeInTwips) {
  auto edit = make<fake::TCustomRichEdit>();
  paint(edit.get());
  ASSERT_EQ(edit->ranges.size(), 1u);  // all lines inside: one call to the end
  const prn_form::FORMATRANGE& r = edit->ranges.front();
  EXPECT_EQ(r.hdc, surface.dc());
  EXPECT_EQ(r.hdcTarget, surface.dc());
  EXPECT_EQ(r.chrg.cpMax, -1);
  const int ppi = GetDeviceCaps(surface.dc(), LOGPIXELSX);
  // A twip is 1/1440 inch. At 96 pixels per inch, for example, the left edge of 2 pixels becomes
  // 30 twips and the right edge of 102 becomes 1530.
  EXPECT_EQ(r.rc.left, 2 * 1440 / ppi);
  EXPECT_EQ(r.rc.top, 3 * 1440 / ppi);
  EXPECT_EQ(r.rc.right, 102 * 1440 / ppi);
  // The bottom is not taken from the formatting rectangle, whose 53 pixels would be 795 twips at
  // 96 pixels per inch; the value expected at that resolution is 983025.
  EXPECT_EQ(r.rc.bottom, 94370400 / GetDeviceCaps(surface.dc(), LOGPIXELSY));
  EXPECT_EQ(std::memcmp(&r.rc, &r.rcPage, sizeof(RECT)), 0);
  // One closing message with a zero WParam follows the formatting.
  EXPECT_EQ(edit->releases, 1);
  EXPECT_EQ(recorder.of(edit.get()).back(), D(WM_PRINT, 0x36));

  // Without word wrap the right edge is 65535 twips; lines starting below the rectangle are left out.
  edit->SetWordWrap(0);
  edit->lines = 8;
  // Drops the range of the first paint, so that the front and the count below belong to the second
  // one.
  edit->ranges.clear();
  paint(edit.get());
  ASSERT_FALSE(edit->ranges.empty());
  EXPECT_EQ(edit->ranges.front().rc.right, 0xFFFF);
  EXPECT_EQ(edit->ranges.front().chrg.cpMax, 40);  // line 3 starts at y = 51, line 4 at 67 > 53
  // The calls start at characters 0, 15 and 30; the third returns 40, the end of the range, and
  // the loop is done.
  ASSERT_EQ(edit->ranges.size(), 3u);              // 15 characters a call, up to character 40
  EXPECT_EQ(edit->ranges.back().chrg.cpMin, 30);
}

TEST(FormHotKeyText, ModifiersAndKeyNames) {
  using prn_form::HOTKEYF_ALT;
  using prn_form::HOTKEYF_CONTROL;
  using prn_form::HOTKEYF_EXT;
  using prn_form::HOTKEYF_SHIFT;
  // The modifiers come out as Ctrl, Shift, Alt, whatever the order of the flags. A key without a
  // name gives "None" when it stands alone, but with modifiers their text simply ends in " + ".
  const struct {
    BYTE key, modifiers;
    const char16_t* text;
  } cases[] = {
      {'A', HOTKEYF_CONTROL | HOTKEYF_SHIFT, u"Ctrl + Shift + A"},
      {0x7C, HOTKEYF_ALT, u"Alt + F13"},
      {0x87, 0, u"F24"},
      {0x65, 0, u"5"},
      {0, 0, u"None"},
      {0, HOTKEYF_CONTROL, u"Ctrl + "},
      {0x0D, HOTKEYF_EXT, u"Enter"},
      {0x6A, 0, u"Num *"},
      {0x22, HOTKEYF_SHIFT | HOTKEYF_ALT | HOTKEYF_CONTROL, u"Ctrl + Shift + Alt + Page Down"},
      {0x08, 0, u"None"},  // backspace and the keypad operators name nothing
      {0x6B, HOTKEYF_ALT, u"Alt + "},
  };
  for (const auto& c : cases) EXPECT_EQ(PrnFormHotKeyText(c.key, c.modifiers), c.text) << int{c.key};
  // Anything else takes the system's name of the key.
  WCHAR name[65] = {};
  // The expected name is asked of the system at run time, so the check does not depend on the
  // keyboard layout or language.
  const UINT scan = MapVirtualKeyW(0xBA, MAPVK_VK_TO_VSC);
  ASSERT_NE(scan, 0u);
  // GetKeyNameTextW expects the scan code from bit 16 upwards, as in the LPARAM of a key message.
  ASSERT_GT(GetKeyNameTextW(static_cast<LONG>(scan << 16), name, 65), 0);
  EXPECT_EQ(PrnFormHotKeyText(0xBA, HOTKEYF_SHIFT), u"Shift + " + std::u16string(name));
}

TEST(FormExtentTest, FullSizeAndScrollPosition) {
  std::unique_ptr<TButton> button(New<TButton>(nullptr));
  button->SetBounds(0, 0, 70, 20);
  TSize size{};
  // Starts away from zero, so that the (0, 0) expected below proves that the function wrote the
  // position.
  TPoint pos(9, 9);
  PrnFormGetFullSize(button.get(), size);
  PrnFormGetScrollPos(button.get(), pos);
  EXPECT_EQ(size, (TSize{button->ClientWidth(), button->ClientHeight()}));
  EXPECT_EQ(pos, TPoint(0, 0));

  // The cases cover no scrolling, one direction, both directions, and a range of 150 that fits
  // into the client width and therefore counts as no scrolling.
  const struct {
    int horz, vert, position;
  } cases[] = {{0, 0, 0}, {500, 0, 120}, {500, 400, 50}, {0, 500, 0}, {150, 0, 30}};
  for (const auto& c : cases) {
    TForm* form = New<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 160);
    form->HorzScrollBar()->SetRange(c.horz);
    form->VertScrollBar()->SetRange(c.vert);
    form->HorzScrollBar()->SetPosition(c.position);
    // Read after the ranges are set, since a visible scroll bar takes room from the client area.
    const int cw = form->ClientWidth();
    const int ch = form->ClientHeight();
    PrnFormGetFullSize(form, size);
    PrnFormGetScrollPos(form, pos);
    // A range larger than the client area becomes the full size, with 2 pixels more when the other
    // direction has a range too: ranges 500 and 400 give 502 x 402, while 500 and 0 give a width
    // of 500.
    EXPECT_EQ(size.cx, cw < c.horz ? c.horz + (c.vert > 0 ? 2 : 0) : cw) << c.horz << "," << c.vert;
    EXPECT_EQ(size.cy, ch < c.vert ? c.vert + (c.horz > 0 ? 2 : 0) : ch) << c.horz << "," << c.vert;
    // Compared with the position the form actually holds, not with the one asked for. A range that
    // fits gives 0 even though the case requests position 30.
    EXPECT_EQ(pos.X, cw < c.horz ? form->HorzScrollBar()->Position() : 0);
    EXPECT_EQ(pos.Y, 0);
    form->Free();
  }
}

TEST_F(PainterTest, RenderingMarksEachWindowedControlAndSkipsHiddenSubtrees) {
  auto parent = make<fake::TRecordingWinControl>();
  auto* shown = New<fake::TRecordingWinControl>(parent.get());
  shown->SetParent(parent.get());
  shown->SetBounds(5, 6, 10, 10);
  auto* hidden = New<fake::TRecordingWinControl>(parent.get());
  hidden->SetParent(parent.get());
  hidden->SetBounds(20, 6, 10, 10);
  hidden->SetVisible(false);
  // Visible in itself, so it can be left out only because its parent is hidden.
  auto* inside_hidden = New<fake::TRecordingWinControl>(parent.get());
  inside_hidden->SetParent(hidden);
  inside_hidden->SetBounds(1, 1, 5, 5);
  auto* box = New<fake::TScrollBox>(parent.get());
  box->SetParent(parent.get());
  box->SetBounds(0, 20, 30, 10);
  auto* in_box = New<fake::TRecordingWinControl>(parent.get());
  in_box->SetParent(box);
  in_box->SetBounds(2, 2, 4, 4);

  TPrnFormJob job{};
  recorder.target = surface.dc();
  PrnFormRenderControl(parent.get(), surface.dc(), 3, 4, job);
  // The scroll box's extra pass is called directly here, after the tree has been rendered, so its
  // message must be the last in the log.
  PrnFormRenderScrollBox(box, surface.dc(), 3, 4, job);

  // The flag has to be set while a control paints; the loop below checks that it is gone
  // afterwards.
  for (const auto& [control, d] : recorder.log) EXPECT_TRUE(d.paint_copy) << control->ClassName().size();
  for (TControl* c : {static_cast<TControl*>(parent.get()), static_cast<TControl*>(shown),
                      static_cast<TControl*>(box), static_cast<TControl*>(in_box)}) {
    EXPECT_FALSE(recorder.of(c).empty());
    EXPECT_FALSE(c->ControlState().Contains(csPaintCopy));
  }
  EXPECT_EQ(recorder.of(parent.get()).front().origin.x, -3);
  // Offsets add up down the tree: 3 from the call and 5 from the control's own Left give -8.
  EXPECT_EQ(recorder.of(shown).front().origin.x, -3 - 5);
  EXPECT_TRUE(recorder.of(hidden).empty());
  EXPECT_TRUE(recorder.of(inside_hidden).empty());
  // The scroll box's second pass comes after all its children, and draws only its non-client parts.
  EXPECT_EQ(recorder.log.back().first, box);
  // The origin is (-3, -4) although the box lies at (0, 20) in its parent: the coordinates passed
  // in are taken as the place of the box itself.
  EXPECT_EQ(recorder.log.back().second, D(WM_PRINT, PRF_NONCLIENT, true, {-3, -4}));

  // The DC is back as it was.
  POINT origin{};
  GetWindowOrgEx(surface.dc(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
}

TEST_F(PainterTest, HotKeyDrawsItsTextBlackOrGreyedOut) {
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  form->SetColor(static_cast<TColor>(RGB(250, 240, 230)));  // unlike either system colour of the text
  auto* key = New<fake::TCustomHotKey>(form);
  key->SetParent(form);
  key->SetBounds(0, 0, 120, 24);
  for (bool enabled : {true, false}) {
    key->SetEnabled(enabled);
    // A fresh canvas for each pass, so that pixels of the enabled text cannot be counted in the
    // disabled pass.
    Surface canvas(120, 24, RGB(1, 2, 3));
    recorder.target = canvas.dc();
    PrnFormPaintControl(key, canvas.dc());
    EXPECT_EQ(recorder.of(key).front(), D(WM_PRINT, 0x3E));
    int black = 0;
    int grey = 0;
    int grey_background = 0;
    for (COLORREF c : canvas.pixels()) {
      black += c == RGB(0, 0, 0) ? 1 : 0;
      grey += c == GetSysColor(COLOR_GRAYTEXT) ? 1 : 0;
      grey_background += c == GetSysColor(COLOR_INACTIVECAPTIONTEXT) ? 1 : 0;
    }
    if (enabled) {
      // A lower limit instead of an exact number, because the count of text pixels depends on the
      // font.
      EXPECT_GT(black, 10);
    } else {
      EXPECT_GT(grey, 10);
      EXPECT_GT(grey_background, 10);  // drawn opaque
    }
    // The check above looks at the first delivery in the log, so the enabled pass must not leave
    // its own behind.
    recorder.log.clear();
  }
  form->Free();
}

namespace {

struct ArrowsPaint {
  int calls = 0;
  HDC dc = nullptr;
  POINT origin{};
  RECT clip{};
};
// Global because a window procedure is a plain function and has no object in which to keep its
// findings.
ArrowsPaint g_arrows;

LRESULT arrows_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A WM_PAINT that carries a DC in WParam comes from the painter. The ordinary one has 0 there
  // and goes to the default procedure uncounted.
  if (msg == WM_PAINT && wparam != 0) {
    auto dc = reinterpret_cast<HDC>(wparam);
    ++g_arrows.calls;
    g_arrows.dc = dc;
    GetWindowOrgEx(dc, &g_arrows.origin);
    GetClipBox(dc, &g_arrows.clip);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

TEST_F(PainterTest, TabsPaintTheirScrollArrowsWhereTheyLie) {
  WNDCLASSW arrows_class{};
  arrows_class.lpfnWndProc = arrows_proc;
  // Registers the test's own procedure under the class name that the painter looks for among the
  // children of the tabs.
  arrows_class.lpszClassName = u"msctls_updown32";
  ASSERT_NE(RegisterClassW(&arrows_class), 0);
  TForm* form = New<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(0, 0, 200, 100);
  auto* tabs = New<fake::TTabControl>(form);
  tabs->SetParent(form);
  tabs->SetBounds(10, 20, 120, 60);
  HWND arrows = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD | WS_VISIBLE, 80, 5, 30, 16,
                                tabs->Handle(), nullptr, nullptr, nullptr);
  ASSERT_NE(arrows, nullptr);
  // Reset after the windows exist, so that just the painting below is counted.
  g_arrows = {};

  Surface canvas(120, 60, RGB(1, 2, 3));
  recorder.target = canvas.dc();
  PrnFormPaintControl(tabs, canvas.dc());
  EXPECT_EQ(recorder.of(tabs),
            (std::vector<Delivery>{D(WM_ERASEBKGND), D(WM_PAINT), D(WM_PRINT, PRF_NONCLIENT)}));
  EXPECT_EQ(g_arrows.calls, 1);
  EXPECT_EQ(g_arrows.dc, canvas.dc());
  // The arrows lie at (80, 5) inside the tabs, which gives this origin. The tabs' own place in the
  // form, (10, 20), does not enter into it.
  EXPECT_EQ(g_arrows.origin.x, -80);
  EXPECT_EQ(g_arrows.origin.y, -5);
  // Cut to the 30 x 16 of the arrows and counted from their own corner, so they cannot draw over
  // the rest of the tabs.
  EXPECT_EQ(TRect(g_arrows.clip), TRect(0, 0, 30, 16));
  POINT origin{};
  GetWindowOrgEx(canvas.dc(), &origin);
  EXPECT_EQ(origin.x, 0);  // the state is restored
  EXPECT_EQ(origin.y, 0);

  // Freed first, taking the tabs and the arrows window with it: a window class cannot be
  // unregistered while a window of that class exists.
  form->Free();
  UnregisterClassW(u"msctls_updown32", nullptr);
}
