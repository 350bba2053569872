// TSplitter.
#include "platform/vcl/splitter.h"

#include <algorithm>

#include "platform/vcl/control_paint.h"

// Lets the mouse share room between two siblings by dragging the bar between them. A press stores
// its place in m_drag_from, each move during the drag hands the difference to MoveBy, and the
// release ends the drag and calls m_on_moved. MoveBy looks up the neighbours on every call by
// their touching edges, limits the step, and moves the bar and both edges together so that the
// next lookup still finds them. Vertical picks the axis throughout.
struct SplitterAccess : TSplitter {
  using TSplitter::WMLButtonDown;
  using TSplitter::WMLButtonUp;
  using TSplitter::WMMouseMove;
};

namespace {

const TPropInfo kSplitterProps[] = {
    BoolProp<&TSplitter::Beveled, &TSplitter::SetBeveled>("Beveled"),
    IntProp<&TSplitter::MinSize, &TSplitter::SetMinSize>("MinSize"),
    MethodProp<&TSplitter::OnMoved, &TSplitter::SetOnMoved>("OnMoved"),
};
const TMessageEntry kSplitterMessages[] = {
    MessageHandler<&SplitterAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&SplitterAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&SplitterAccess::WMMouseMove>(WM_MOUSEMOVE),
};

int along(LPARAM l, bool vertical) {
  const auto v = static_cast<DWORD_PTR>(l);
  // The cast to SHORT keeps the sign, so a mouse five pixels before the bar's edge reads as -5 and
  // not as 65531.
  return static_cast<SHORT>(vertical ? LOWORD(v) : HIWORD(v));
}

}  // namespace

VCL_DEFINE_CLASS(TSplitter, TGraphicControl, .Construct = &ConstructComponent<TSplitter>,
                 VCL_TABLE(Props, kSplitterProps), VCL_TABLE(Messages, kSplitterMessages))

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 3, 100);
  SetCursor(crDefault);
}

void TSplitter::SetBeveled(bool Value) {
  m_beveled = Value;
  Invalidate();
}

// The visible sibling that overlaps the splitter across its axis and whose far edge (before) or near
// edge (after) touches it.
TControl* TSplitter::neighbour(bool before) const {
  if (Parent() == nullptr) return nullptr;
  const bool vertical = Vertical();
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == this || !c->Visible()) continue;
    const bool overlaps = vertical ? c->Top() < Top() + Height() && c->Top() + c->Height() > Top()
                                   : c->Left() < Left() + Width() && c->Left() + c->Width() > Left();
    if (!overlaps) continue;
    const int edge = vertical ? (before ? c->Left() + c->Width() : c->Left())
                              : (before ? c->Top() + c->Height() : c->Top());
    const int mine = vertical ? (before ? Left() : Left() + Width()) : (before ? Top() : Top() + Height());
    // The edges must match exactly: a gap of one pixel means no neighbour on that side. The first
    // match in the parent's order wins.
    if (edge == mine) return c;
  }
  return nullptr;
}

int TSplitter::MoveBy(int Delta) {
  const bool vertical = Vertical();
  // Both are looked up before anything is resized, since the search relies on edges that still
  // touch.
  TControl* first = neighbour(true);
  TControl* second = neighbour(false);
  if (first != nullptr) {
    const int size = vertical ? first->Width() : first->Height();
    // With a first control 50 wide and m_min_size 30, a Delta of -40 becomes -20. A side without a
    // neighbour sets no limit.
    Delta = std::max(Delta, m_min_size - size);
  }
  if (second != nullptr) {
    const int size = vertical ? second->Width() : second->Height();
    Delta = std::min(Delta, size - m_min_size);
  }
  if (Delta == 0) return 0;
  if (vertical) {
    if (first != nullptr) first->SetWidth(first->Width() + Delta);
    // The start moves by Delta and the width gives up as much, so the far edge stays put: left 103
    // and width 97 with Delta 10 become 113 and 87, still ending at 200.
    if (second != nullptr)
      second->SetBounds(second->Left() + Delta, second->Top(), second->Width() - Delta, second->Height());
    SetLeft(Left() + Delta);
  } else {
    if (first != nullptr) first->SetHeight(first->Height() + Delta);
    if (second != nullptr)
      second->SetBounds(second->Left(), second->Top() + Delta, second->Width(), second->Height() - Delta);
    SetTop(Top() + Delta);
  }
  return Delta;
}

void TSplitter::WMLButtonDown(TMessage& Message) {
  TControl::WMLButtonDown(Message);
  if (Enabled()) m_drag_from = along(Message.LParam, Vertical());
}

// The mouse's position comes in the splitter's own coordinates, which move with it: what is left of the
// distance to where the drag began is what remains to move.
void TSplitter::WMMouseMove(TMessage& Message) {
  if (m_drag_from < 0) return;
  // Grabbed at 1 with the mouse now at 6, the bar moves by 5; the mouse is then at 1 again and the
  // difference is 0.
  MoveBy(along(Message.LParam, Vertical()) - m_drag_from);
}

void TSplitter::WMLButtonUp(TMessage& Message) {
  const bool dragged = m_drag_from >= 0;
  // Cleared before the inherited handler and the event run, so a mouse move arriving during either
  // no longer drags.
  m_drag_from = -1;
  TControl::WMLButtonUp(Message);
  if (dragged) m_on_moved(this);
}

void TSplitter::Paint() {
  HDC dc = Canvas()->Handle();
  RECT r{0, 0, Width(), Height()};
  vcl::fill(dc, r, Color());
  if (m_beveled) vcl::frame_3d(dc, r, clBtnHighlight, clBtnShadow, 1);
}
