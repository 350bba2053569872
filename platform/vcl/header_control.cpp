// THeaderSection and THeaderControl.
#include "platform/vcl/header_control.h"

#include <algorithm>

#include "platform/user/bar_control_messages.h"
#include "platform/vcl/control_paint.h"

// Lays out, paints and tracks the mouse over a row of sections whose positions are never stored:
// SectionRect adds up the widths before a section whenever painting, hit testing or
// HDM_GETITEMRECT needs them. A button press records either m_resizing or m_pressed, mouse moves
// act on m_resizing alone, and the release resets the recorded index before it runs the matching
// event. The constructor binds the collection's change event to a repaint. The derived struct
// re-exports the protected handlers so that the message table can name them.
struct HeaderControlAccess : THeaderControl {
  using THeaderControl::HDMessage;
  using THeaderControl::WMLButtonDown;
  using THeaderControl::WMLButtonUp;
  using THeaderControl::WMMouseMove;
};

namespace {

constexpr std::string_view kAlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};

const TPropInfo kSectionProps[] = {
    StrProp<&THeaderSection::Text, &THeaderSection::SetText>("Text"),
    IntProp<&THeaderSection::Width, &THeaderSection::SetWidth>("Width"),
    IntProp<&THeaderSection::MinWidth, &THeaderSection::SetMinWidth>("MinWidth"),
    IntProp<&THeaderSection::MaxWidth, &THeaderSection::SetMaxWidth>("MaxWidth"),
    EnumProp<&THeaderSection::Alignment, &THeaderSection::SetAlignment>("Alignment", kAlignmentNames),
    BoolProp<&THeaderSection::AllowClick, &THeaderSection::SetAllowClick>("AllowClick"),
};
const TPropInfo kHeaderProps[] = {
    ClassProp<&THeaderControl::Sections>("Sections"),
    MethodProp<&THeaderControl::OnSectionClick, &THeaderControl::SetOnSectionClick>("OnSectionClick"),
    MethodProp<&THeaderControl::OnSectionResize, &THeaderControl::SetOnSectionResize>("OnSectionResize"),
};
const TMessageEntry kHeaderMessages[] = {
    MessageHandler<&HeaderControlAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&HeaderControlAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&HeaderControlAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&HeaderControlAccess::HDMessage>(HDM_GETITEMCOUNT),
    MessageHandler<&HeaderControlAccess::HDMessage>(HDM_GETITEMRECT),
};

// The low word is read as signed: during a captured drag a point left of the control arrives as
// 0xFFFB, which must give -5 and not 65531.
int x_of(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))); }

constexpr int kGrab = 3;

}  // namespace

VCL_DEFINE_CLASS(THeaderSection, TCollectionItem, VCL_TABLE(Props, kSectionProps))
VCL_DEFINE_CLASS(THeaderControl, TWinControl, .Construct = &ConstructComponent<THeaderControl>,
                 VCL_TABLE(Props, kHeaderProps), VCL_TABLE(Messages, kHeaderMessages))

void THeaderSection::SetText(const String& Value) {
  m_text = Value;
  Changed();
}

void THeaderSection::SetWidth(int Value) {
  // std::clamp is undefined when its lower bound exceeds the upper one, so the minimum wins over a
  // smaller maximum: with 80 and 60, every value gives 80.
  m_width = std::clamp(Value, m_min_width, std::max(m_max_width, m_min_width));
  Changed();
}

void THeaderSection::SetMinWidth(int Value) {
  m_min_width = std::max(Value, 0);
  // Setting the width again pulls it inside the new limit and reports the change: a width of 50
  // becomes 70 under a minimum of 70, and stays 70 if the minimum drops later.
  SetWidth(m_width);
}

void THeaderSection::SetMaxWidth(int Value) {
  m_max_width = std::max(Value, 0);
  SetWidth(m_width);
}

void THeaderSection::SetAlignment(TAlignment Value) {
  m_alignment = Value;
  Changed();
}

THeaderControl::THeaderControl(TComponent* AOwner)
    : TWinControl(AOwner), m_sections(std::make_unique<THeaderSections>()) {
  SetBounds(0, 0, 200, 17);
  m_sections->SetOnChange(MakeEvent<&THeaderControl::sections_changed>(this));
}

THeaderControl::~THeaderControl() = default;

RECT THeaderControl::SectionRect(int Index) const {
  int left = 0;
  // Index may be at most Count, since every section before it is read. Widths of 50, 80 and 30 put
  // section 2 at 130 to 160.
  for (int i = 0; i < Index; ++i) left += m_sections->Items(i)->Width();
  const int width = Index >= 0 && Index < m_sections->Count() ? m_sections->Items(Index)->Width() : 0;
  return RECT{left, 0, left + width, Height()};
}

// Each section a raised button with its caption four pixels in; a pressed one sunk, its caption a pixel
// further down-right.
void THeaderControl::PaintWindow(HDC DC) {
  RECT rest{0, 0, Width(), Height()};
  for (int i = 0; i < m_sections->Count(); ++i) {
    const THeaderSection* s = m_sections->Items(i);
    RECT r = SectionRect(i);
    // Taken before DrawEdge shrinks r. After the loop, rest is the room right of the last section,
    // or the whole control when there are no sections.
    rest.left = r.right;
    vcl::fill(DC, r, clBtnFace);
    const bool pressed = i == m_pressed;
    DrawEdge(DC, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    RECT text{r.left + 3, r.top, r.right - 3, r.bottom};
    if (pressed) OffsetRect(&text, 1, 1);
    UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (s->Alignment() == taCenter) format |= DT_CENTER;
    if (s->Alignment() == taRightJustify) format |= DT_RIGHT;
    // Clip regions only intersect, so without the restore the next section's caption would be
    // clipped away entirely.
    const int saved = SaveDC(DC);
    IntersectClipRect(DC, r.left, r.top, r.right, r.bottom);
    vcl::draw_text(DC, *Font(), s->Text(), text, format, Enabled());
    RestoreDC(DC, saved);
  }
  if (rest.right <= rest.left) return;
  vcl::fill(DC, rest, clBtnFace);
  DrawEdge(DC, &rest, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void THeaderControl::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  const int x = x_of(Message.LParam);
  for (int i = 0; i < m_sections->Count(); ++i) {
    const RECT r = SectionRect(i);
    // The edge is tested before the press, and sections run left to right. With an edge at 50, x
    // from 47 to 52 starts a resize, including the first three pixels of the next section.
    if (x >= r.right - kGrab && x < r.right + kGrab) {
      m_resizing = i;
      m_resize_from = x;
      m_resize_width = m_sections->Items(i)->Width();
      // Capture keeps the moves and the release coming here when the pointer leaves the control.
      if (HandleAllocated()) SetCapture(Handle());
      return;
    }
    if (x >= r.left && x < r.right && m_sections->Items(i)->AllowClick()) {
      m_pressed = i;
      Invalidate();
      return;
    }
  }
}

void THeaderControl::WMMouseMove(TMessage& Message) {
  if (m_resizing < 0) return;
  // Measured from the press and not from the previous move, so clamping adds no drift: width 50
  // pressed at 49 and moved to 79 gives 80.
  m_sections->Items(m_resizing)->SetWidth(m_resize_width + x_of(Message.LParam) - m_resize_from);
}

void THeaderControl::WMLButtonUp(TMessage& Message) {
  if (m_resizing >= 0) {
    if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
    // A resize sets ClickedSection too, which tells the OnSectionResize handler which section it
    // was.
    m_clicked = m_sections->Items(m_resizing);
    m_resizing = -1;
    m_on_section_resize(this);
    return;
  }
  if (m_pressed < 0) return;
  // Cleared before the event runs, so the handler finds no section pressed. A release left or
  // right of the section cancels the click.
  const int pressed = std::exchange(m_pressed, -1);
  Invalidate();
  const RECT r = SectionRect(pressed);
  const int x = x_of(Message.LParam);
  if (x < r.left || x >= r.right) return;
  m_clicked = m_sections->Items(pressed);
  m_on_section_click(this);
}

void THeaderControl::HDMessage(TMessage& Message) {
  if (Message.Msg == HDM_GETITEMCOUNT) {
    Message.Result = m_sections->Count();
    return;
  }
  const int index = static_cast<int>(Message.WParam);
  if (index < 0 || index >= m_sections->Count() || Message.LParam == 0) return;
  *reinterpret_cast<RECT*>(Message.LParam) = SectionRect(index);
  Message.Result = TRUE;
}
