// Scrolling controls, scroll boxes, forms, the application object and the screen.
#include "platform/vcl/forms.h"

#include <algorithm>
#include <filesystem>

#include "platform/kernel/unicode.h"
#include "platform/kernel/winbase.h"
#include "platform/vcl/form_reader.h"
#include "platform/vcl/menu_tracking.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/sysutils.h"

// ---------------------------------------------------------------------------------------------
// Scroll bars and scrolling controls

namespace {
// Range is written through SetRange, so a description that lists a Range for either bar also
// switches AutoScroll off on the control that owns it.
const TPropInfo kScrollBarProps[] = {
    IntProp<&TControlScrollBar::Range, &TControlScrollBar::SetRange>("Range"),
    IntProp<&TControlScrollBar::Position, &TControlScrollBar::SetPosition>("Position"),
    BoolProp<&TControlScrollBar::Visible, &TControlScrollBar::SetVisible>("Visible"),
    IntProp<&TControlScrollBar::Increment, &TControlScrollBar::SetIncrement>("Increment"),
    IntProp<&TControlScrollBar::Margin, &TControlScrollBar::SetMargin>("Margin"),
};
const TPropInfo kScrollingProps[] = {
    BoolProp<&TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll>("AutoScroll"),
    ClassProp<&TScrollingWinControl::HorzScrollBar>("HorzScrollBar"),
    ClassProp<&TScrollingWinControl::VertScrollBar>("VertScrollBar"),
};
constexpr std::string_view kBorderStyleNames[] = {"bsNone",   "bsSingle",     "bsSizeable",
                                                  "bsDialog", "bsToolWindow", "bsSizeToolWin"};
const TPropInfo kScrollBoxProps[] = {
    EnumProp<&TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle>("BorderStyle", kBorderStyleNames),
};
}  // namespace

// Never instantiated: the using declarations only make the handlers nameable in the message table
// below. A pointer taken through this struct still has the type of a member of
// TScrollingWinControl, so it works on any scrolling control without a cast.
struct ScrollingAccess : TScrollingWinControl {
  using TScrollingWinControl::WMLButtonDown;
  using TScrollingWinControl::WMLButtonUp;
  using TScrollingWinControl::WMMouseMove;
  using TScrollingWinControl::WMMouseWheel;
  using TScrollingWinControl::WMScroll;
};

namespace {
const TMessageEntry kScrollingMessages[] = {
    MessageHandler<&ScrollingAccess::WMScroll>(WM_VSCROLL),
    MessageHandler<&ScrollingAccess::WMScroll>(WM_HSCROLL),
    MessageHandler<&ScrollingAccess::WMMouseWheel>(WM_MOUSEWHEEL),
    MessageHandler<&ScrollingAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&ScrollingAccess::WMLButtonUp>(WM_LBUTTONUP),
    MessageHandler<&ScrollingAccess::WMMouseMove>(WM_MOUSEMOVE),
};
}  // namespace

VCL_DEFINE_CLASS(TControlScrollBar, TPersistent, VCL_TABLE(Props, kScrollBarProps))
VCL_DEFINE_CLASS(TScrollingWinControl, TWinControl, VCL_TABLE(Props, kScrollingProps),
                 VCL_TABLE(Messages, kScrollingMessages))
VCL_DEFINE_CLASS(TScrollBox, TScrollingWinControl, .Construct = &ConstructComponent<TScrollBox>,
                 VCL_TABLE(Props, kScrollBoxProps))

bool TControlScrollBar::IsScrollBarVisible() const {
  // Visible is only a permission: a bar that is allowed still stays hidden while the whole range
  // fits in the client area.
  if (!m_visible) return false;
  int size = m_control->ClientSizeWithoutBars(m_kind);
  // The other bar, when shown, takes room across this one.
  const TControlScrollBar* other =
      m_kind == sbHorizontal ? m_control->VertScrollBar() : m_control->HorzScrollBar();
  // The other bar is tested against its full size, without asking whether this bar narrows it. One
  // pass is enough: the other bar could be needed merely because of this one only if this range
  // already exceeds the full size, and then the result here is true either way.
  if (other != nullptr && other->m_visible &&
      other->m_range > m_control->ClientSizeWithoutBars(other->m_kind)) {
    size -= GetSystemMetrics(m_kind == sbHorizontal ? SM_CXVSCROLL : SM_CYHSCROLL);
  }
  // With 200 pixels free, a range of 190 needs no bar. If the other bar shows and is 17 thick, 183
  // remain and the same range does need one.
  return m_range > size;
}

// A range set by hand ends automatic ranging; otherwise the next UpdateAutoRange would overwrite
// it. Internal code that must keep the flag calls set_range instead.
void TControlScrollBar::SetRange(int Value) {
  m_control->m_auto_scroll = false;
  set_range(Value);
}

// The bars are settled before the position is set again, because showing or hiding one changes the
// client size that SetPosition clamps against. The second step matters when the range shrinks: a
// position now past the end is pulled back and the children move with it.
void TControlScrollBar::set_range(int Value) {
  m_range = std::max(Value, 0);
  m_control->ScrollBarsChanged();
  SetPosition(m_position);
}

// The margin counts only as part of an automatic range, so nothing else changes while AutoScroll
// is off.
void TControlScrollBar::SetMargin(int Value) {
  m_margin = std::max(Value, 0);
  m_control->UpdateAutoRange();
}

void TControlScrollBar::SetPosition(int Value) {
  const TRect client = m_control->ClientRect();
  const int size = m_kind == sbHorizontal ? client.Width() : client.Height();
  // A range of 500 in a client width of 200 leaves positions 0 to 300, so asking for 350 gives
  // 300. When everything fits, the limit is 0.
  const int limit = std::max(m_range - size, 0);
  Value = std::clamp(Value, 0, limit);
  if (Value == m_position) return;
  // Children move against the scroll direction: going from position 0 to 50 gives a delta of -50,
  // which shifts them left or up.
  const int delta = m_position - Value;
  // Stored before the children move, because UpdateAutoRange adds the position to their
  // coordinates and must find the new value once they have been shifted.
  m_position = Value;
  if (m_kind == sbHorizontal) {
    m_control->ScrollBy(delta, 0);
  } else {
    m_control->ScrollBy(0, delta);
  }
  m_control->Invalidate();
}

void TControlScrollBar::SetVisible(bool Value) {
  m_visible = Value;
  m_control->ScrollBarsChanged();
}

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      m_horz(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      m_vert(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

// Turning this on works the ranges out at once; turning it off leaves the last computed ranges in
// force.
void TScrollingWinControl::SetAutoScroll(bool Value) {
  m_auto_scroll = Value;
  UpdateAutoRange();
}

void TScrollingWinControl::ChildChanged(TControl*) { UpdateAutoRange(); }

// Children's positions are scrolled; adding the position back gives where they lie in the whole area.
void TScrollingWinControl::UpdateAutoRange() {
  // The m_updating_range flag stops re-entry: set_range below may scroll the children, and a moved
  // child can report back through ChildChanged while the two ranges are only half updated.
  if (!m_auto_scroll || m_updating_range || !m_horz || !m_vert) return;
  m_updating_range = true;
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    // A child placed at 120 with width 100 sits at Left 70 once scrolled by 50; 70 + 100 + 50
    // gives its true right edge of 220, whatever the current position.
    right = std::max(right, c->Left() + c->Width() + m_horz->Position());
    bottom = std::max(bottom, c->Top() + c->Height() + m_vert->Position());
  }
  // The margin is added only when something reaches past zero: an edge of 220 with a margin of 10
  // gives a range of 230, while a control with no visible children gets 0 and therefore no bar.
  m_horz->set_range(right > 0 ? right + m_horz->Margin() : 0);
  m_vert->set_range(bottom > 0 ? bottom + m_vert->Margin() : 0);
  m_updating_range = false;
}

// Hidden children are moved as well, so that adding the scroll position back gives the right place
// for each child if it is shown later.
void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
}

// Adjusting an empty rectangle yields just the frame: edges of -4 and 4 mean 8 pixels, so a width
// of 208 leaves 200. Working from the outer size keeps the answer independent of which bars show
// now, which IsScrollBarVisible relies on.
int TScrollingWinControl::ClientSizeWithoutBars(TScrollBarKind Kind) const {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, WindowStyle() & ~(WS_HSCROLL | WS_VSCROLL), FALSE, WindowExStyle());
  if (Kind == sbHorizontal) return std::max<int>(Width() - (frame.right - frame.left), 0);
  return std::max<int>(Height() - (frame.bottom - frame.top), 0);
}

// The three outputs are written only when the result is true. Page is the visible extent, so the
// furthest position is Range less Page, the same limit SetPosition applies.
bool TScrollingWinControl::ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const {
  const TControlScrollBar* bar = Vertical ? m_vert.get() : m_horz.get();
  if (bar == nullptr || !bar->IsScrollBarVisible()) return false;
  const TRect client = ClientRect();
  Range = bar->Range();
  Page = Vertical ? client.Height() : client.Width();
  Position = bar->Position();
  return true;
}

void TScrollingWinControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style |= m_scroll_style;
}

// Which bars show depends on the client size, which depends on the bars: the styles are worked out
// here, from the size without bars, and kept for CreateParams.
void TScrollingWinControl::ScrollBarsChanged() {
  if (!m_horz || !m_vert) return;
  DWORD style = 0;
  if (m_horz->IsScrollBarVisible()) style |= WS_HSCROLL;
  if (m_vert->IsScrollBarVisible()) style |= WS_VSCROLL;
  // Most range changes leave the same bars showing; returning here avoids reworking the window's
  // frame for them.
  if (style == m_scroll_style) return;
  // The new style must be stored before UpdateWindowStyle, since CreateParams takes the bars from
  // this field.
  m_scroll_style = style;
  UpdateWindowStyle();
}

// Writes the fields directly rather than through the setters: SetRange would switch AutoScroll
// off, and SetPosition would move the children. MulDiv rounds to nearest, so a position of 15
// scaled by 120/96 becomes 19 (from 18.75); its failure value of -1 is turned into 0.
void TControlScrollBar::ChangeScale(int M, int D) {
  m_range = std::max(MulDiv(m_range, M, D), 0);
  m_position = std::max(MulDiv(m_position, M, D), 0);
  m_control->ScrollBarsChanged();
}

// Ranges that follow the children are worked out again from the scaled children rather than scaled
// themselves, which would round differently.
void TScrollingWinControl::ChangeScale(int M, int D) {
  // The order matters: UpdateAutoRange adds the bar positions to the children's coordinates, so
  // children and positions must both be in the new scale before it runs.
  TWinControl::ChangeScale(M, D);
  m_horz->ChangeScale(M, D);
  m_vert->ChangeScale(M, D);
  UpdateAutoRange();
}

void TScrollingWinControl::ScaleOwnSize(int M, int D) {
  TWinControl::ScaleOwnSize(M, D);
  m_horz->ChangeScale(M, D);
  m_vert->ChangeScale(M, D);
  UpdateAutoRange();
}

// Whether a bar is needed depends on the control's size, so each change of bounds decides it
// afresh.
void TScrollingWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  ScrollBarsChanged();
}

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetTabStop(true);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  m_border_style = Value;
  UpdateWindowStyle();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  // Only bsSingle has an effect on a scroll box; the other names in the shared table are accepted
  // but add no edge.
  if (m_border_style == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// ---------------------------------------------------------------------------------------------
// Forms

struct FormAccess : TCustomForm {
  using TCustomForm::WMClose;
  using TCustomForm::WMShowWindow;
};

namespace {

constexpr std::string_view kBorderIconNames[] = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
constexpr std::string_view kFormStyleNames[] = {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
constexpr std::string_view kPositionNames[] = {"poDesigned",        "poDefault",        "poDefaultPosOnly",
                                               "poDefaultSizeOnly", "poScreenCenter",   "poDesktopCenter",
                                               "poMainFormCenter",  "poOwnerFormCenter"};

const TPropInfo kCustomFormProps[] = {
    EnumProp<&TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle>("BorderStyle", kBorderStyleNames),
    SetProp<&TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons>("BorderIcons", kBorderIconNames),
    EnumProp<&TCustomForm::FormStyle, &TCustomForm::SetFormStyle>("FormStyle", kFormStyleNames),
    EnumProp<&TCustomForm::Position, &TCustomForm::SetPosition>("Position", kPositionNames),
    BoolProp<&TCustomForm::Scaled, &TCustomForm::SetScaled>("Scaled"),
    BoolProp<&TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview>("KeyPreview"),
    ComponentProp<&TCustomForm::Menu, &TCustomForm::SetMenu>("Menu"),
    MethodProp<&TCustomForm::OnCreate, &TCustomForm::SetOnCreate>("OnCreate"),
    MethodProp<&TCustomForm::OnShow, &TCustomForm::SetOnShow>("OnShow"),
    MethodProp<&TCustomForm::OnHide, &TCustomForm::SetOnHide>("OnHide"),
    MethodProp<&TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy>("OnDestroy"),
};
const TMessageEntry kCustomFormMessages[] = {
    MessageHandler<&FormAccess::WMClose>(WM_CLOSE),
    MessageHandler<&FormAccess::WMShowWindow>(WM_SHOWWINDOW),
};
// Only the application's form class publishes OnPaint.
const TPropInfo kFormProps[] = {
    MethodProp<&TCustomForm::OnPaint, &TCustomForm::SetOnPaint>("OnPaint"),
};

// A canvas on a windowed control's window: its DC comes from GetDC when drawing happens outside of
// painting, and goes back with ReleaseDC.
class TControlCanvas final : public TCanvas {
 public:
  explicit TControlCanvas(TWinControl* control) : m_control(control) {}
  ~TControlCanvas() override { free_dc(); }

 protected:
  void CreateHandle() override {
    // The window is remembered so that ReleaseDC is later given the very window the DC came from,
    // without asking the control for its handle again.
    m_window = m_control->Handle();
    m_dc = GetDC(m_window);
    if (m_dc == nullptr) throw EOutOfMemory(u"Out of system resources");
    SetHandle(m_dc);
  }

 private:
  // Runs from the destructor only, so a DC obtained outside painting is held for the life of the
  // canvas. The canvas is detached first so that it never refers to a DC already given back.
  void free_dc() {
    if (m_dc == nullptr) return;
    SetHandle(nullptr);
    ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
  }
  TWinControl* m_control;
  HWND m_window = nullptr;
  HDC m_dc = nullptr;
};

// Runs a form event so that an exception in the handler is reported rather than breaking off the
// creation, showing, hiding or destruction around it. HandleException rethrows the current
// exception, so it has to be called from inside the catch block.
void call_guarded(const TNotifyEvent& event, TObject* sender) {
  try {
    event(sender);
  } catch (...) {
    Application->HandleException(sender);
  }
}

}  // namespace

VCL_DEFINE_CLASS(TCustomForm, TScrollingWinControl, VCL_TABLE(Props, kCustomFormProps),
                 VCL_TABLE(Messages, kCustomFormMessages))
VCL_DEFINE_CLASS(TForm, TCustomForm, .Construct = &ConstructComponent<TForm>, VCL_TABLE(Props, kFormProps))

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), m_canvas(std::make_unique<TControlCanvas>(this)) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  // The screen lists forms in order of creation without owning them. Screen must therefore exist
  // before the first form is constructed, and the destructor must take the entry out again.
  Screen->m_forms.push_back(this);
}

TCustomForm::~TCustomForm() {
  std::erase(Screen->m_forms, this);
  // Released here rather than with the other members, so that a DC the canvas still holds goes
  // back before the base class destructors run.
  m_canvas.reset();
}

void TCustomForm::AfterConstruction() {
  const std::string_view description = FormDescription();
  // The description is read before OnCreate fires because it is what creates the components and
  // can itself assign the OnCreate handler. An error in the description leaves this method as an
  // exception, whereas one thrown by the handler is reported and swallowed.
  if (!description.empty()) ReadFormDescription(this, description);
  call_guarded(m_on_create, this);
}

void TCustomForm::BeforeDestruction() {
  TScrollingWinControl::BeforeDestruction();
  call_guarded(m_on_destroy, this);
}

// A form keeps its client size when its frame changes, so a description may list the client size
// before or after the border.
void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  const TRect client = ClientRect();
  m_border_style = Value;
  UpdateWindowStyle();
  SetClientWidth(client.Width());
  SetClientHeight(client.Height());
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  const TRect client = ClientRect();
  m_border_icons = Value;
  UpdateWindowStyle();
  SetClientWidth(client.Width());
  SetClientHeight(client.Height());
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (Value == m_menu) return;
  const TRect client = ClientRect();
  m_menu = Value;
  // Without a window the menu is only remembered, and CreateHandleDone attaches it once the window
  // is made. The leading :: selects the platform function instead of this method.
  if (HandleAllocated()) ::SetMenu(Handle(), m_menu != nullptr ? m_menu->Handle() : nullptr);
  // While a description loads, the client height it gave is restored after the menu bar takes its
  // room. Once loading is over, the outer size stays and the bar takes its height from the client
  // area.
  if (ComponentState().Contains(csLoading)) SetClientHeight(client.Height());
}

bool TCustomForm::HasMenuBar() const { return m_menu != nullptr; }

void TCustomForm::CreateHandleDone() {
  TScrollingWinControl::CreateHandleDone();
  if (m_menu != nullptr) ::SetMenu(Handle(), m_menu->Handle());
}

void TCustomForm::PaintNonClient(HDC DC) {
  TScrollingWinControl::PaintNonClient(DC);
  vcl::paint_menu_bar(this, DC);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  // A menu destroyed before its form must be let go here, or m_menu would be left dangling; going
  // through SetMenu also detaches it from the window.
  if (Operation == opRemove && AComponent == m_menu) SetMenu(nullptr);
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  m_form_style = Value;
  // Before the window exists the value is only stored, and CreateParams turns fsStayOnTop into
  // WS_EX_TOPMOST later. Changing the style of a live window affects just its place above other
  // windows, without moving, resizing or activating it.
  if (HandleAllocated()) {
    SetWindowPos(Handle(), Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  // The inherited styles describe a child control, but a form is a top-level window: the child
  // style goes here, and the parent is cleared at the end.
  Params.Style &= ~(WS_CHILD | WS_TABSTOP);
  Params.Style |= WS_CLIPCHILDREN;
  switch (m_border_style) {
    case bsNone:
      Params.Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsSizeable:
    case bsSizeToolWin:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
  }
  if (m_border_style == bsToolWindow || m_border_style == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
  // A form without a border has no caption to hold the icons, so BorderIcons is ignored for it.
  if (m_border_style != bsNone) {
    if (m_border_icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    // Dialog frames carry no minimize or maximize boxes, whatever the icons say.
    if (m_border_style != bsDialog && m_border_style != bsToolWindow && m_border_style != bsSizeToolWin) {
      if (m_border_icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (m_border_icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (m_form_style == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  Params.WndParent = nullptr;
}

HWND TCustomForm::OwnerWindow() { return Application->Handle(); }

void TCustomForm::position_on_show() {
  if (m_position != poScreenCenter && m_position != poDesktopCenter && m_position != poMainFormCenter &&
      m_position != poOwnerFormCenter) {
    return;
  }
  // On a screen 1024 wide, a form of width 320 is placed at (1024 - 320) / 2 = 352. A form wider
  // than the screen gets a negative left edge and overhangs both sides equally.
  SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::SetVisible(bool Value) {
  // Showing a visible form or hiding a hidden one fires no event and does not activate the window
  // again.
  if (Value == Visible()) return;
  if (Value) {
    position_on_show();
    // The window is made before OnShow, so the handler can use it, yet the form becomes visible
    // only afterwards, so what the handler changes is in place when the form first appears. Hiding
    // mirrors this: OnHide runs while the form is still visible.
    HandleNeeded();
    call_guarded(m_on_show, this);
    TScrollingWinControl::SetVisible(true);
    SetActiveWindow(Handle());
    return;
  }
  call_guarded(m_on_hide, this);
  TScrollingWinControl::SetVisible(false);
}

void TCustomForm::Close() {
  // A modal form is not hidden here: setting the result ends the loop in ShowModal, which hides
  // the form itself. Otherwise closing only hides the form and never destroys it, and closing the
  // main form also ends the application.
  if (m_modal) {
    m_modal_result = mrCancel;
    return;
  }
  if (Application->MainForm() == this) Application->Terminate();
  Hide();
}

TModalResult TCustomForm::ShowModal() {
  if (m_modal || Visible()) throw EInvalidOperation(u"Cannot make a visible window modal");
  // The forms that were enabled stay disabled while the modal form runs, as the platform's owner is.
  std::vector<HWND> disabled;
  for (TCustomForm* f : Screen->m_forms) {
    if (f == this || !f->HandleAllocated() || !f->Visible()) continue;
    // EnableWindow returns FALSE when the window was enabled until now. Only those windows are
    // recorded, so a modal form opened from another one does not re-enable what the outer one
    // disabled.
    if (EnableWindow(f->Handle(), FALSE) == FALSE) disabled.push_back(f->Handle());
  }
  m_modal = true;
  // Reset before Show, so that a result left from an earlier run does not end the loop at once,
  // while one set by the OnShow handler still counts.
  m_modal_result = mrNone;
  // Undoes the modal state on every way out, exceptions included. It is declared after the vector
  // it refers to and so is destroyed before it. Windows may have been destroyed while the form
  // ran, hence the IsWindow tests.
  struct Restore {
    TCustomForm* form;
    std::vector<HWND>& windows;
    ~Restore() {
      form->m_modal = false;
      for (HWND h : windows) {
        if (IsWindow(h)) EnableWindow(h, TRUE);
      }
      if (!windows.empty() && IsWindow(windows.front())) SetActiveWindow(windows.front());
    }
  } restore{this, disabled};
  Show();
  SelectNext(true);
  while (m_modal_result == mrNone) {
    // Each handled message leads back to the test of the result, and waiting starts only when the
    // queue is empty. If waiting fails, no message can set a result any more, so the form counts
    // as cancelled.
    if (Application->HandleMessage()) continue;
    if (!WaitMessage()) {
      m_modal_result = mrCancel;
      break;
    }
  }
  Hide();
  return m_modal_result;
}

void TCustomForm::SelectNext(bool Forward) {
  std::vector<TWinControl*> order;
  std::function<void(TWinControl*)> collect = [&](TWinControl* parent) {
    std::vector<TWinControl*> kids;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      if (auto* w = dynamic_cast<TWinControl*>(parent->Controls(i))) kids.push_back(w);
    }
    // A stable sort keeps controls that share a tab order in the order their parent lists them.
    std::stable_sort(kids.begin(), kids.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : kids) {
      // Skipping a hidden or disabled control also skips everything inside it, as its children are
      // never collected.
      if (!w->Visible() || !w->Enabled()) continue;
      // A control that has children of its own is not a stop, but its children follow at its place
      // in the order.
      if (w->TabStop() && w->ControlCount() == 0) order.push_back(w);
      collect(w);
    }
  };
  collect(this);
  if (order.empty()) return;
  const HWND focus = GetFocus();
  auto it = std::find_if(order.begin(), order.end(),
                         [focus](TWinControl* w) { return w->HandleAllocated() && w->Handle() == focus; });
  std::size_t next = 0;
  if (it != order.end()) {
    const std::size_t at = static_cast<std::size_t>(it - order.begin());
    // Wraps at both ends. Adding the size first keeps the unsigned value from going below zero:
    // with three controls, stepping back from 0 gives (0 + 3 - 1) % 3 = 2.
    next = Forward ? (at + 1) % order.size() : (at + order.size() - 1) % order.size();
  } else if (!Forward) {
    next = order.size() - 1;
  }
  order[next]->SetFocus();
}

bool TCustomForm::DialogKey(UINT Key) {
  std::function<bool(TWinControl*)> visit = [&](TWinControl* parent) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (!c->Visible() || !c->Enabled()) continue;
      // A control is asked before its children, in the order the parent lists them, and the first
      // nonzero answer ends the search, so no later control sees the key.
      if (c->Perform(CM_DIALOGKEY, Key, 0) != 0) return true;
      if (auto* w = dynamic_cast<TWinControl*>(c); w != nullptr && visit(w)) return true;
    }
    return false;
  };
  return visit(this);
}

void TCustomForm::PaintWindow(HDC DC) {
  // The canvas draws on the DC of this paint while the lease lives, which covers the Paint call
  // below. Font and brush colour are set again each time, so changes made by an earlier OnPaint do
  // not carry over.
  TCanvasDCLease lease(m_canvas.get(), DC);
  m_canvas->Font()->Assign(Font());
  m_canvas->Brush()->SetColor(Color());
  Paint();
}

// Not guarded like the other form events: an exception from the handler passes on to whoever asked
// for the painting.
void TCustomForm::Paint() { m_on_paint(this); }

// The message is deliberately not passed to DefaultHandler: the platform's default answer to
// WM_CLOSE destroys the window, whereas Close keeps it for the next Show.
void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMShowWindow(TMessage& Message) { DefaultHandler(Message); }

// ---------------------------------------------------------------------------------------------
// The application

namespace {
LRESULT application_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}
}  // namespace

VCL_DEFINE_CLASS(TApplication, TComponent)
VCL_DEFINE_CLASS(TScreen, TComponent)

TApplication* const Application = New<TApplication>(nullptr);
TScreen* const Screen = New<TScreen>(nullptr);

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  // A window handed in through SetHandle belongs to someone else and is left alone.
  if (m_own_handle && m_handle != nullptr) DestroyWindow(m_handle);
}

void TApplication::SetTitle(const String& Value) {
  m_title = Value;
  if (m_handle != nullptr && m_own_handle) SetWindowTextW(m_handle, Value.c_str());
}

HWND TApplication::Handle() {
  // If the window has been destroyed in the meantime, the stale handle is dropped and a new window
  // is created below. A failed creation leaves the handle null, so the next call tries again.
  if (m_handle != nullptr && !IsWindow(m_handle)) m_handle = nullptr;
  if (m_handle != nullptr) return m_handle;
  WNDCLASSW wc{};
  if (GetClassInfoW(nullptr, u"TApplication", &wc) == FALSE) {
    wc.lpfnWndProc = &application_window_proc;
    wc.lpszClassName = u"TApplication";
    RegisterClassW(&wc);
  }
  // The application's window is never shown: it owns the forms and stands for the program.
  m_handle = CreateWindowExW(WS_EX_TOOLWINDOW, u"TApplication", m_title.c_str(),
                             WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                             nullptr);
  m_own_handle = m_handle != nullptr;
  return m_handle;
}

void TApplication::SetHandle(HWND Value) {
  // Has no effect once a live window exists, so another program's window must be given before
  // anything asks for Handle, which would create one.
  if (m_handle != nullptr && IsWindow(m_handle)) return;
  m_handle = Value;
  m_own_handle = false;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  // Losing the main form also ends Run, whose loop tests this pointer.
  if (Operation == opRemove && AComponent == m_main_form) m_main_form = nullptr;
}

// Returns false only when the queue is empty. WM_QUIT counts as a handled message, so callers go
// round again and test their own end condition.
bool TApplication::process_message() {
  MSG msg{};
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    m_terminated = true;
    return true;
  }
  // Open menus, menu keys and shortcuts come before the window the message is for.
  if (vcl::menu_key_message(msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (process_message()) {
  }
}

bool TApplication::HandleMessage() { return process_message(); }

void TApplication::Run() {
  // Clearing the flag lets Run be called again after an earlier end. A Terminate made just before
  // is not lost while its WM_QUIT is still queued, as reading that message sets the flag once
  // more.
  m_terminated = false;
  if (m_main_form != nullptr) m_main_form->Show();
  // A display host makes WaitMessage block for input; headless nothing more can come once the queue
  // has run dry, and the loop ends.
  while (!m_terminated && m_main_form != nullptr) {
    if (!HandleMessage() && !WaitMessage()) break;
  }
}

void TApplication::Terminate() {
  // The flag ends the loop at its next test, and the posted message gives a loop blocked in
  // WaitMessage something to wake up for.
  m_terminated = true;
  PostQuitMessage(0);
}

String TApplication::ExeName() const {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link cannot be read, the name is empty and no exception is raised.
  return error ? String() : kernel::to_utf16(program.string());
}

void TApplication::HandleException(TObject* Sender) {
  try {
    // Rethrows the exception being handled to learn its type, so this may be called only from
    // within a catch block; with no exception active the program would terminate. Anything not
    // derived from std::exception cannot be passed to the OnException handler and goes straight to
    // the message box.
    throw;
  } catch (const std::exception& e) {
    if (m_on_exception) {
      m_on_exception(Sender, e);
    } else {
      ShowException(e);
    }
  } catch (...) {
    ShowException(Exception(u"Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& E) {
  String text;
  // The library's own exceptions carry their text in the string type used here; for others the
  // narrow text from what() has to be converted.
  if (const auto* e = dynamic_cast<const Exception*>(&E)) {
    text = e->Message();
  } else {
    text = kernel::to_utf16(E.what());
  }
  // The platform's box ends the message with a full stop.
  if (!text.empty() && text.back() > u'.') text += u'.';
  const String caption = m_title.empty() ? String(u"Error") : m_title;
  // The main form owns the box when its window already exists; otherwise the box has no owner, so
  // reporting an error never forces the form's window into being.
  MessageBoxW(m_main_form != nullptr && m_main_form->HandleAllocated() ? m_main_form->Handle() : nullptr,
              text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void HandleWindowException() { Application->HandleException(nullptr); }

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }
int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) throw EListError(u"List index out of bounds");
  return m_forms[static_cast<std::size_t>(Index)];
}

TCustomForm* TScreen::ActiveForm() const {
  HWND active = GetActiveWindow();
  for (TCustomForm* f : m_forms) {
    // Forms without a window are passed over before their handle is asked for. The result is null
    // when the active window belongs to no form.
    if (f->HandleAllocated() && f->Handle() == active) return f;
  }
  return nullptr;
}

void TCustomForm::ScaleOwnSize(int M, int D) {
  // The client area is scaled rather than the outer size, since the frame does not grow with the
  // scale: a client width of 320 at 120/96 becomes 400. Both values are taken before either is
  // set, so the second does not depend on effects of the first.
  const int width = MulDiv(ClientWidth(), M, D);
  const int height = MulDiv(ClientHeight(), M, D);
  SetClientWidth(width);
  SetClientHeight(height);
  HorzScrollBar()->ChangeScale(M, D);
  VertScrollBar()->ChangeScale(M, D);
  // The children were scaled first, and an automatic range already followed them: scaling it again
  // would count the scale twice.
  UpdateAutoRange();
}
