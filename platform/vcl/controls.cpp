// TControl, TWinControl, TGraphicControl and TCustomControl: the control tree, windows and painting.
#include "platform/vcl/controls.h"

#include <algorithm>

#include "platform/gdi/gdi_guards.h"
#include "platform/kernel/winbase.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/sysutils.h"

// Message handlers are protected members; the tables name them through these derived views.
struct TControlAccess : TControl {
  using TControl::WMLButtonDown;
  using TControl::WMLButtonUp;
};

namespace {

// The names and kCursorValues below are parallel arrays: IdentToCursor finds an index in the first
// and reads the second at it, so both must change together.
constexpr std::string_view kCursorNames[] = {"crDefault", "crArrow",     "crCross",
                                             "crIBeam",   "crHourGlass", "crHandPoint"};
constexpr TCursor kCursorValues[] = {crDefault, crArrow, crCross, crIBeam, crHourGlass, crHandPoint};

const TPropInfo kControlProps[] = {
    IntProp<&TControl::Left, &TControl::SetLeft>("Left"),
    IntProp<&TControl::Top, &TControl::SetTop>("Top"),
    IntProp<&TControl::Width, &TControl::SetWidth>("Width"),
    IntProp<&TControl::Height, &TControl::SetHeight>("Height"),
    IntProp<&TControl::ClientWidth, &TControl::SetClientWidth>("ClientWidth"),
    IntProp<&TControl::ClientHeight, &TControl::SetClientHeight>("ClientHeight"),
    BoolProp<&TControl::Visible, &TControl::SetVisible>("Visible"),
    BoolProp<&TControl::Enabled, &TControl::SetEnabled>("Enabled"),
    StrProp<&TControl::Caption, &TControl::SetCaption>("Caption"),
    ClassProp<&TControl::Font>("Font"),
    BoolProp<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont"),
    IntProp<&TControl::Color, &TControl::SetColor>("Color", &IdentToColor),
    BoolProp<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor"),
    IntProp<&TControl::Cursor, &TControl::SetCursor>("Cursor", &IdentToCursor),
    MethodProp<&TControl::OnClick, &TControl::SetOnClick>("OnClick"),
    ComponentProp<&TControl::PopupMenu, &TControl::SetPopupMenu>("PopupMenu"),
};

// These two handlers make up a click: the press arms it and the release fires it. A windowed
// control reaches them through WMMouse instead, after its children have had their chance.
const TMessageEntry kControlMessages[] = {
    MessageHandler<&TControlAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&TControlAccess::WMLButtonUp>(WM_LBUTTONUP),
};

const TPropInfo kWinControlProps[] = {
    IntProp<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder"),
    BoolProp<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop"),
};

}  // namespace

VCL_DEFINE_CLASS(TControl, TComponent, VCL_TABLE(Props, kControlProps), VCL_TABLE(Messages, kControlMessages))

bool IdentToCursor(std::string_view Ident, std::int64_t& Cursor) {
  // The comparison is exact, including case. Cursor is left as it was when no name matches.
  for (std::size_t i = 0; i < std::size(kCursorNames); ++i) {
    if (kCursorNames[i] == Ident) {
      Cursor = kCursorValues[i];
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), m_font(std::make_unique<TFont>()) {
  // Changes made directly to the font object are reported back to the control through this
  // handler; ParentFontChanged takes it off for a moment while it copies.
  m_font->SetOnChange(MakeEvent<&TControl::font_changed>(this));
}

TControl::~TControl() {
  // A windowed control has already left its parent in its own destructor, so this serves the
  // non-windowed ones.
  if (m_parent != nullptr) m_parent->RemoveControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == m_left && ATop == m_top && AWidth == m_width && AHeight == m_height) return;
  // A windowed control's own Invalidate marks just its own window, so the parent is marked here to
  // repaint the area the control moves away from.
  if (m_visible && m_parent != nullptr) m_parent->Invalidate();
  m_left = ALeft;
  m_top = ATop;
  m_width = AWidth;
  m_height = AHeight;
  Invalidate();
  // The parent is told last, when the new bounds can already be read from the control.
  if (m_parent != nullptr) m_parent->ChildChanged(this);
}

TRect TControl::ClientRect() const { return TRect(0, 0, m_width, m_height); }

// MulDiv rounds to nearest: scaling by 120/96 takes a left edge of 10 to 13 (12.5 rounded up). A
// font taken from the parent is left alone, because it changes when the parent's does and would
// otherwise be scaled twice.
void TControl::ChangeScale(int M, int D) {
  SetBounds(MulDiv(m_left, M, D), MulDiv(m_top, M, D), MulDiv(m_width, M, D), MulDiv(m_height, M, D));
  if (!m_parent_font) m_font->SetHeight(MulDiv(m_font->Height(), M, D));
}

// Adds what the frame takes to the wanted client size: a control 200 wide with a client width of
// 184 becomes 316 wide when asked for 300.
void TControl::SetClientWidth(int Value) { SetWidth(Value + (m_width - ClientWidth())); }
void TControl::SetClientHeight(int Value) { SetHeight(Value + (m_height - ClientHeight())); }

// Climbs the parents, adding positions: a control at (8, 16) in a parent whose client area starts
// at screen (100, 80) answers (108, 96). Without a parent its own position is taken as the origin.
TPoint TControl::ClientOrigin() const {
  if (m_parent == nullptr) return TPoint(m_left, m_top);
  const TPoint p = m_parent->ClientOrigin();
  return TPoint(p.X + m_left, p.Y + m_top);
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
  const TPoint o = ClientOrigin();
  return TPoint(Point.X - o.X, Point.Y - o.Y);
}

TPoint TControl::ClientToScreen(const TPoint& Point) const {
  const TPoint o = ClientOrigin();
  return TPoint(Point.X + o.X, Point.Y + o.Y);
}

// Leaves the old parent before joining the new one, so the control is in one parent's list at a
// time. Null just detaches it.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == m_parent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (m_parent != nullptr) m_parent->RemoveControl(this);
  if (AParent != nullptr) AParent->InsertControl(this);
}

void TControl::SetVisible(bool Value) {
  if (Value == m_visible) return;
  m_visible = Value;
  // The parent is invalidated directly because the control's own Invalidate does nothing once
  // m_visible is false, and the area it leaves must be repainted.
  if (m_parent != nullptr) m_parent->Invalidate();
  if (m_parent != nullptr) m_parent->ChildChanged(this);
}

void TControl::SetEnabled(bool Value) {
  if (Value == m_enabled) return;
  m_enabled = Value;
  Invalidate();
}

void TControl::SetCaption(const String& Value) {
  if (Value == m_caption) return;
  m_caption = Value;
  Invalidate();
}

// Turning this on copies the parent's font at once; turning it off keeps the present font.
// SetParentColor works the same way for the colour.
void TControl::SetParentFont(bool Value) {
  m_parent_font = Value;
  if (Value) ParentFontChanged();
}

void TControl::SetColor(TColor Value) {
  // Setting a colour stops the control from following its parent, even when the value equals the
  // present one, so the flag is cleared before the comparison.
  m_parent_color = false;
  if (Value == m_color) return;
  m_color = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  m_parent_color = Value;
  if (Value) ParentColorChanged();
}

void TControl::ParentFontChanged() {
  if (!m_parent_font || m_parent == nullptr) return;
  // The change handler is off during the copy, so that taking the parent's font isn't reported as
  // a change to the control's own. FontChanged is then called once by hand.
  m_font->SetOnChange(TNotifyEvent());
  m_font->Assign(m_parent->Font());
  m_font->SetOnChange(MakeEvent<&TControl::font_changed>(this));
  FontChanged();
}

void TControl::ParentColorChanged() {
  if (!m_parent_color || m_parent == nullptr) return;
  if (m_color != m_parent->Color()) {
    // Written straight to the field, because SetColor would clear m_parent_color and end the
    // following.
    m_color = m_parent->Color();
    ColorChanged();
  }
}

void TControl::FontChanged() { Invalidate(); }

// Runs the message through WindowProc directly, with no window or queue involved, which is how
// controls without a window receive paint and mouse messages. The result is 0 unless a handler
// sets it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::Invalidate() {
  if (m_visible && m_parent != nullptr) m_parent->Invalidate();
}

void TControl::Click() { m_on_click(this); }

// Climbs to the topmost control, starting with this one, so a form answers itself. Null when the
// topmost control isn't a form.
TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->m_parent != nullptr) c = c->m_parent;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

namespace {
// The halves are read as signed: a low word of 0xFFFB is x = -5, a point left of the control, and
// not 65531.
TPoint mouse_point(LPARAM l) {
  return TPoint(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(l))),
                static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(l))));
}
}  // namespace

void TControl::WMLButtonDown(TMessage&) {
  if (!m_enabled) return;
  // csLButtonDown makes the control the parent's MouseHolder until the release; csClicked records
  // that the press began here.
  m_control_state.Include(csLButtonDown).Include(csClicked);
}

void TControl::WMLButtonUp(TMessage& Message) {
  const bool clicked = m_control_state.Contains(csClicked);
  // Both flags go before the tests, so a control disabled between press and release doesn't stay
  // pressed. Click comes last, when the state is already settled.
  m_control_state.Exclude(csLButtonDown).Exclude(csClicked);
  if (!clicked || !m_enabled || !m_control_style.Contains(csClickEvents)) return;
  const TPoint p = mouse_point(Message.LParam);
  const TRect r = ClientRect();
  // A release outside the control cancels the click. The right and bottom edges are outside: a
  // control 75 wide takes x from 0 to 74.
  if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) Click();
}

// ---------------------------------------------------------------------------------------------
// TWinControl

namespace {

struct WinAccess : TWinControl {
  using TWinControl::WMContextMenu;
  using TWinControl::WMEraseBkgnd;
  using TWinControl::WMFocus;
  using TWinControl::WMGetFont;
  using TWinControl::WMKeyDown;
  using TWinControl::WMMouse;
  using TWinControl::WMMouseMove;
  using TWinControl::WMNCDestroy;
  using TWinControl::WMNCPaint;
  using TWinControl::WMPaint;
  using TWinControl::WMPrint;
  using TWinControl::WMPrintClient;
  using TWinControl::WMSetText;
  using TWinControl::WMWindowMoved;
};

// WMMouse, WMFocus and WMWindowMoved each serve two messages, and WMMouse tells them apart by
// Message.Msg.
const TMessageEntry kWinControlMessages[] = {
    MessageHandler<&WinAccess::WMPaint>(WM_PAINT),
    MessageHandler<&WinAccess::WMEraseBkgnd>(WM_ERASEBKGND),
    MessageHandler<&WinAccess::WMPrint>(WM_PRINT),
    MessageHandler<&WinAccess::WMPrintClient>(WM_PRINTCLIENT),
    MessageHandler<&WinAccess::WMNCPaint>(WM_NCPAINT),
    MessageHandler<&WinAccess::WMMouse>(WM_LBUTTONDOWN),
    MessageHandler<&WinAccess::WMMouse>(WM_LBUTTONUP),
    MessageHandler<&WinAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&WinAccess::WMContextMenu>(WM_CONTEXTMENU),
    MessageHandler<&WinAccess::WMMouseMove>(WM_MOUSEMOVE),
    MessageHandler<&WinAccess::WMFocus>(WM_SETFOCUS),
    MessageHandler<&WinAccess::WMFocus>(WM_KILLFOCUS),
    MessageHandler<&WinAccess::WMWindowMoved>(WM_MOVE),
    MessageHandler<&WinAccess::WMWindowMoved>(WM_SIZE),
    MessageHandler<&WinAccess::WMNCDestroy>(WM_NCDESTROY),
    MessageHandler<&WinAccess::WMGetFont>(WM_GETFONT),
    MessageHandler<&WinAccess::WMSetText>(WM_SETTEXT),
};

}  // namespace

VCL_DEFINE_CLASS(TWinControl, TControl, VCL_TABLE(Props, kWinControlProps),
                 VCL_TABLE(Messages, kWinControlMessages))

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), m_brush(std::make_unique<TBrush>()) {
  // The brush paints the background, so it starts in the control's colour; ColorChanged keeps the
  // two equal from then on.
  m_brush->SetColor(Color());
}

TWinControl::~TWinControl() {
  // Must happen here and not in ~TControl: by then the object no longer counts as a TWinControl,
  // and RemoveControl's cast would miss its window.
  if (Parent() != nullptr) Parent()->RemoveControl(this);
  // The platform's rule: a windowed control destroys the controls it parents, whoever owns them.
  m_destroying_children = true;
  // A child's destructor takes it out of these lists through RemoveControl, which is what ends the
  // loop; the lists are therefore read afresh each round. BeforeDestruction is called by hand
  // while the child is still complete.
  while (!m_controls.empty() || !m_win_controls.empty()) {
    TControl* child = !m_win_controls.empty() ? m_win_controls.back() : m_controls.back();
    child->BeforeDestruction();
    std::unique_ptr<TControl> owned(child);
  }
  DestroyWnd();
}

// The window is made on first request, so merely asking for the handle can create the parents'
// windows too, and can throw.
HWND TWinControl::Handle() {
  if (m_handle == nullptr) CreateWnd();
  return m_handle;
}

// Indexes run through the non-windowed children first: with three of those and two windowed ones,
// index 3 is the first windowed child.
TControl* TWinControl::Controls(int Index) const {
  const auto n = static_cast<int>(m_controls.size());
  if (Index < 0 || Index >= ControlCount()) throw EListError(u"List index out of bounds");
  return Index < n ? m_controls[static_cast<std::size_t>(Index)]
                   : m_win_controls[static_cast<std::size_t>(Index - n)];
}

// Expects a control that has left its former parent, as SetParent ensures; nothing here takes it
// out of another list.
void TWinControl::InsertControl(TControl* AControl) {
  if (AControl == nullptr || AControl->m_parent == this) return;
  if (dynamic_cast<TWinControl*>(AControl) != nullptr) {
    m_win_controls.push_back(AControl);
  } else {
    m_controls.push_back(AControl);
  }
  // The parent link is set first because the two notifications below read the font and colour
  // through it.
  AControl->m_parent = this;
  AControl->ParentFontChanged();
  AControl->ParentColorChanged();
  if (auto* w = dynamic_cast<TWinControl*>(AControl); w != nullptr) {
    if (w->m_handle != nullptr) {
      if (m_handle != nullptr) {
        ::SetParent(w->m_handle, m_handle);
      } else {
        // A child window can't stay under the old parent, and there is no new one to move it to.
        // It is made again when this control's window is created.
        w->DestroyWnd();
      }
    } else if (m_handle != nullptr) {
      w->HandleNeeded();
    }
  }
  Invalidate();
  ChildChanged(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl == nullptr || AControl->m_parent != this) return;
  std::erase(m_controls, AControl);
  std::erase(m_win_controls, AControl);
  AControl->m_parent = nullptr;
  // While the children are being destroyed this is skipped, since each windowed child destroys its
  // window in its own destructor.
  if (auto* w = dynamic_cast<TWinControl*>(AControl);
      w != nullptr && w->m_handle != nullptr && !m_destroying_children) {
    w->DestroyWnd();
  }
  Invalidate();
  if (!m_destroying_children) ChildChanged(AControl);
}

// A control counts as containing itself.
bool TWinControl::ContainsControl(const TControl* Control) const {
  for (; Control != nullptr; Control = Control->Parent()) {
    if (Control == this) return true;
  }
  return false;
}

// Searches from the back because PaintControls draws from the front, so the last child drawn lies
// on top and is found first. Windowed children are left out, since they have windows of their own
// to receive the mouse. Disabled children are returned too; callers check Enabled.
TControl* TWinControl::ControlAtPos(const TPoint& Pos) const {
  for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
    TControl* c = *it;
    const TRect r = c->BoundsRect();
    if (c->Visible() && Pos.X >= r.Left && Pos.X < r.Right && Pos.Y >= r.Top && Pos.Y < r.Bottom) return c;
  }
  return nullptr;
}

void TWinControl::SetTabStop(bool Value) {
  m_tab_stop = Value;
  UpdateWindowStyle();
}

bool TWinControl::Focused() const { return m_handle != nullptr && GetFocus() == m_handle; }

void TWinControl::SetFocus() { ::SetFocus(Handle()); }

// Works from the properties alone and creates nothing, so WindowStyle and WindowExStyle can use it
// to predict the styles before there is a window.
void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = Caption();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (m_tab_stop) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  // A parent control's window comes first; m_parent_window serves a control placed in a window
  // that no parent control stands for.
  Params.WndParent =
      Parent() != nullptr && Parent()->m_handle != nullptr ? Parent()->m_handle : m_parent_window;
  Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  // The order is from the top down: the parent's CreateWnd makes the windows of its children, so
  // the check below may find the work already done.
  if (Parent() != nullptr) Parent()->HandleNeeded();
  // Creating the parent's window creates its children's windows, ours among them.
  if (m_handle != nullptr) return;
  TCreateParams p;
  CreateParams(p);
  if ((p.Style & WS_CHILD) != 0 && p.WndParent == nullptr) {
    throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  }
  if ((p.Style & WS_CHILD) == 0 && p.WndParent == nullptr) p.WndParent = OwnerWindow();
  WNDCLASSW wc{};
  // The window class is named after the control's class and registered on first use, with
  // vcl_window_proc behind it.
  if (GetClassInfoW(nullptr, p.WinClassName.c_str(), &wc) == FALSE) {
    wc.lpfnWndProc = &vcl_window_proc;
    wc.lpszClassName = p.WinClassName.c_str();
    RegisterClassW(&wc);
  }
  // The last argument carries the control to vcl_window_proc, which links it to the window at
  // WM_NCCREATE. Messages sent while the window is being created therefore reach the control
  // already.
  HWND h = CreateWindowExW(p.ExStyle, p.WinClassName.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y, p.Width,
                           p.Height, p.WndParent, nullptr, nullptr, static_cast<void*>(this));
  if (h == nullptr) throw EOutOfMemory(u"Error creating window");
  m_handle = h;
  // Children come after m_handle is set, because their CreateParams takes it as the parent window.
  for (TControl* c : m_win_controls) static_cast<TWinControl*>(c)->HandleNeeded();
  CreateHandleDone();
}

// With the user data cleared, vcl_window_proc passes the window's last messages to the default
// procedure, and the control doesn't hear them. A window destroyed by the system is handled in
// WMNCDestroy instead.
void TWinControl::DestroyWnd() {
  if (m_handle == nullptr) return;
  HWND h = m_handle;
  // Child windows go with ours; each child control hears WM_NCDESTROY and forgets its handle.
  SetWindowLongPtrW(h, GWLP_USERDATA, 0);
  m_handle = nullptr;
  DestroyWindow(h);
}

DWORD TWinControl::WindowStyle() const {
  if (m_handle != nullptr) return static_cast<DWORD>(GetWindowLongW(m_handle, GWL_STYLE));
  TCreateParams p;
  const_cast<TWinControl*>(this)->CreateParams(p);
  return p.Style;
}

DWORD TWinControl::WindowExStyle() const {
  if (m_handle != nullptr) return static_cast<DWORD>(GetWindowLongW(m_handle, GWL_EXSTYLE));
  TCreateParams p;
  const_cast<TWinControl*>(this)->CreateParams(p);
  return p.ExStyle;
}

// Computes the styles anew and writes them over the old ones, so a style bit set on the window by
// other means is lost unless CreateParams gives it too.
void TWinControl::UpdateWindowStyle() {
  if (m_handle == nullptr) return;
  TCreateParams p;
  CreateParams(p);
  SetWindowLongW(m_handle, GWL_STYLE, static_cast<LONG>(p.Style));
  SetWindowLongW(m_handle, GWL_EXSTYLE, static_cast<LONG>(p.ExStyle));
  Invalidate();
}

// Adjusting an empty rectangle yields the frame's reach outward: {-1, -1, 1, 1} for a one-pixel
// border, turned into insets of 1 on each side. Scroll bars aren't part of that result, so they
// are added; one 16 pixels wide makes the right inset 17.
RECT TWinControl::NonClientInsets() const {
  const DWORD style = WindowStyle();
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, style, HasMenuBar() ? TRUE : FALSE, WindowExStyle());
  RECT in{-r.left, -r.top, r.right, r.bottom};
  if ((style & WS_VSCROLL) != 0) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if ((style & WS_HSCROLL) != 0) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

TRect TWinControl::ClientRect() const {
  const RECT in = NonClientInsets();
  // A control smaller than its frame has a client area of 0, not a negative one.
  return TRect(0, 0, std::max<int>(Width() - in.left - in.right, 0),
               std::max<int>(Height() - in.top - in.bottom, 0));
}

TPoint TWinControl::ClientOrigin() const {
  if (m_handle != nullptr) {
    POINT p{0, 0};
    ::ClientToScreen(m_handle, &p);
    return TPoint(p);
  }
  // Without a window the same point is worked out from the parents and the insets.
  const RECT in = NonClientInsets();
  const TPoint base = Parent() != nullptr ? Parent()->ClientOrigin() : TPoint(0, 0);
  return TPoint(base.X + Left() + in.left, base.Y + Top() + in.top);
}

// The fields are stored first. The WM_MOVE and WM_SIZE that SetWindowPos causes then find equal
// bounds in WMWindowMoved and stop there.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (m_handle != nullptr)
    SetWindowPos(m_handle, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetParent(TWinControl* AParent) { TControl::SetParent(AParent); }

void TWinControl::SetVisible(bool Value) {
  TControl::SetVisible(Value);
  // SW_SHOWNA shows the window without activating it, so making a control visible doesn't take the
  // activation from another window.
  if (m_handle != nullptr) ShowWindow(m_handle, Value ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool Value) {
  TControl::SetEnabled(Value);
  if (m_handle != nullptr) EnableWindow(m_handle, Value ? TRUE : FALSE);
}

void TWinControl::SetCaption(const String& Value) {
  // The caption is stored before the window text is set, so the WM_SETTEXT that follows finds
  // nothing changed.
  TControl::SetCaption(Value);
  if (m_handle != nullptr) SetWindowTextW(m_handle, Value.c_str());
}

// Unlike TControl's version this marks the control's own window, with its background to be erased.
// Without a window there is nothing to mark.
void TWinControl::Invalidate() {
  if (m_handle != nullptr) InvalidateRect(m_handle, nullptr, TRUE);
}

void TWinControl::Update() {
  if (m_handle == nullptr) return;
  UpdateWindow(m_handle);
  // UpdateWindow paints one window, so the child windows are brought up to date in turn.
  for (TControl* c : m_win_controls) static_cast<TWinControl*>(c)->Update();
}

void TWinControl::ChangeScale(int M, int D) {
  // The loops run over copies, because resizing a child calls ChildChanged and the lists could
  // change meanwhile. Children are scaled before the control itself.
  for (TControl* c : std::vector<TControl*>(m_controls)) c->ChangeScale(M, D);
  for (TControl* c : std::vector<TControl*>(m_win_controls)) c->ChangeScale(M, D);
  TControl::ChangeScale(M, D);
}

void TWinControl::ScaleOwnSize(int M, int D) {
  SetBounds(Left(), Top(), MulDiv(Width(), M, D), MulDiv(Height(), M, D));
}

void TWinControl::ScaleBy(int M, int D) {
  // A zero D is turned away because MulDiv answers -1 for it, which would spoil the sizes.
  if (M == D || D == 0) return;
  // The font first: children that follow it take the new one before their own sizes change.
  // A control without a parent (a form) has its own font, whatever ParentFont says.
  if (!ParentFont() || Parent() == nullptr) Font()->SetHeight(MulDiv(Font()->Height(), M, D));
  for (TControl* c : std::vector<TControl*>(m_controls)) c->ChangeScale(M, D);
  for (TControl* c : std::vector<TControl*>(m_win_controls)) c->ChangeScale(M, D);
  ScaleOwnSize(M, D);
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Each child decides for itself: ParentFontChanged returns at once unless the child follows its
  // parent. A windowed child that takes the font passes it on to its own children.
  for (TControl* c : m_controls) c->ParentFontChanged();
  for (TControl* c : m_win_controls) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  // The brush changes before the repaint is requested, so the background is erased in the new
  // colour.
  m_brush->SetColor(Color());
  TControl::ColorChanged();
  for (TControl* c : m_controls) c->ParentColorChanged();
  for (TControl* c : m_win_controls) c->ParentColorChanged();
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (m_handle == nullptr) return;
  Message.Result = DefWindowProcW(m_handle, Message.Msg, Message.WParam, Message.LParam);
}

// The DC travels as WM_PAINT's WParam. Going to DefaultHandler and not through Perform keeps the
// message from coming back to WMPaint.
void TWinControl::PaintWindow(HDC DC) {
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  DefaultHandler(m);
}

void TWinControl::PaintHandler(HDC DC) {
  {
    // Whatever PaintWindow does to the origin, clipping or selected objects is undone here, before
    // the children are drawn over its output.
    gdi::SavedDC saved(DC);
    PaintWindow(DC);
  }
  PaintControls(DC, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = m_controls.begin();
  // A First that isn't among the non-windowed children makes find return the end, and nothing is
  // painted.
  if (First != nullptr) it = std::find(m_controls.begin(), m_controls.end(), First);
  for (; it != m_controls.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible()) continue;
    gdi::SavedDC saved(DC);
    // Moving the origin first lets the child draw from (0, 0) and lets the clip be given in its
    // own coordinates. The saved DC undoes both before the next child.
    MoveWindowOrg(DC, c->Left(), c->Top());
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

void TWinControl::WMPaint(TMessage& Message) {
  // A DC in WParam means painting into someone else's surface: no BeginPaint, and no erasing,
  // which is left to the sender.
  if (Message.WParam != 0) {
    PaintHandler(reinterpret_cast<HDC>(Message.WParam));
    return;
  }
  if (m_handle == nullptr) return;
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_handle, &ps);
  if (dc != nullptr) {
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    PaintHandler(dc);
  }
  EndPaint(m_handle, &ps);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
  const RECT r = ClientRect();
  ::FillRect(reinterpret_cast<HDC>(Message.WParam), &r, m_brush->Handle());
  // A nonzero answer says the background is done.
  Message.Result = 1;
}

void TWinControl::WMPrintClient(TMessage& Message) {
  if (Message.WParam == 0) return;
  PaintHandler(reinterpret_cast<HDC>(Message.WParam));
}

void TWinControl::WMNCPaint(TMessage& Message) {
  if (m_handle == nullptr) return;
  // A window DC has its origin at the window's outer corner, not at the client area, which suits
  // drawing the frame.
  HDC dc = GetWindowDC(m_handle);
  if (dc == nullptr) return;
  PaintNonClient(dc);
  ReleaseDC(m_handle, dc);
  Message.Result = 0;
}

void TWinControl::EnterClientArea(HDC DC) const {
  const RECT in = NonClientInsets();
  const TRect client = ClientRect();
  MoveWindowOrg(DC, in.left, in.top);
  IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
}

// Moves the origin back but leaves the clip set by EnterClientArea in place; a saved DC is what
// removes that.
void TWinControl::LeaveClientArea(HDC DC) const {
  const RECT in = NonClientInsets();
  MoveWindowOrg(DC, -in.left, -in.top);
}

// WM_PRINT, as the platform's default window procedure draws it: the DC's origin is the window's
// top-left corner; the client area and the child windows are offset and clipped to where they lie. The
// handlers it calls paint the client area at their DC's origin.
void TWinControl::WMPrint(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  const LPARAM flags = Message.LParam;
  if (dc == nullptr) return;
  if ((flags & PRF_CHECKVISIBLE) != 0 && !Visible()) return;
  if ((flags & PRF_NONCLIENT) != 0) {
    gdi::SavedDC saved(dc);
    PaintNonClient(dc);
  }
  if ((flags & (PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN)) == 0) return;
  // When the frame is printed too, the client area has to lie inside it. Otherwise
  // PrintsClientInWindow decides between that place and the DC's origin.
  const bool in_window = (flags & PRF_NONCLIENT) != 0 || PrintsClientInWindow();
  gdi::SavedDC saved(dc);
  if (in_window) {
    EnterClientArea(dc);
  } else {
    const TRect client = ClientRect();
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  }
  if ((flags & PRF_ERASEBKGND) != 0) {
    // Each part gets its own saved level, so a handler's changes to the DC don't reach the next
    // part.
    gdi::SavedDC erase(dc);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  }
  if ((flags & PRF_CLIENT) != 0) {
    gdi::SavedDC client_level(dc);
    Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
  }
  if ((flags & PRF_CHILDREN) != 0 && in_window) {
    for (TControl* c : m_win_controls) {
      if (!c->Visible()) continue;
      gdi::SavedDC child(dc);
      // The origin is at the client area by now, so the child's Left and Top can be used as they
      // are.
      MoveWindowOrg(dc, c->Left(), c->Top());
      IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
      // A child window is printed whole, whichever of our own parts were asked for.
      c->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc),
                 PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN | (flags & PRF_OWNED));
    }
  }
}

// The non-windowed child that was pressed and not yet released: it keeps the mouse until the button
// comes up, wherever the mouse goes, as the platform's controls capture it.
TControl* TWinControl::MouseHolder() const {
  for (TControl* c : m_controls) {
    if (c->ControlState().Contains(csLButtonDown)) return c;
  }
  return nullptr;
}

void TWinControl::WMMouse(TMessage& Message) {
  const TPoint p = mouse_point(Message.LParam);
  // A click on a control that takes the focus gives it the focus first.
  if (Message.Msg == WM_LBUTTONDOWN && m_tab_stop && Enabled() && m_handle != nullptr &&
      GetFocus() != m_handle)
    ::SetFocus(m_handle);
  // The child that was pressed gets the release wherever the mouse is, and even if it has been
  // disabled since; otherwise its pressed flags would stay set. A press goes to the child under
  // the point.
  TControl* holder = Message.Msg == WM_LBUTTONUP ? MouseHolder() : nullptr;
  if (TControl* c = holder != nullptr ? holder : ControlAtPos(p);
      c != nullptr && (c->Enabled() || c == holder)) {
    // The point is moved into the child's coordinates: x = 35 over a child at 40 becomes -5,
    // stored as 0xFFFB, which mouse_point reads back as -5.
    const auto x = static_cast<WORD>(p.X - c->Left());
    const auto y = static_cast<WORD>(p.Y - c->Top());
    Message.Result = c->Perform(Message.Msg, Message.WParam, static_cast<LPARAM>(MAKELONG(x, y)));
    return;
  }
  // No child took the message, so the control treats it as its own press or release.
  if (Message.Msg == WM_LBUTTONDOWN) {
    WMLButtonDown(Message);
  } else {
    WMLButtonUp(Message);
  }
}

namespace {
LPCWSTR cursor_name(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return IDC_HAND;
    case crIBeam:
      return IDC_IBEAM;
    case crHourGlass:
      return IDC_WAIT;
    case crCross:
      return IDC_CROSS;
    // crDefault and crArrow both end here, as does a cursor without a case above.
    default:
      return IDC_ARROW;
  }
}
}  // namespace

// The mouse over a control shows the control's cursor; a non-windowed child has its own.
// The move goes on to the child that holds the mouse, or else the enabled one under it.
void TWinControl::WMMouseMove(TMessage& Message) {
  const TPoint p = mouse_point(Message.LParam);
  TControl* c = MouseHolder();
  if (c == nullptr) c = ControlAtPos(p);
  ::SetCursor(LoadCursorW(nullptr, cursor_name((c != nullptr ? c : this)->Cursor())));
  // A disabled child still shows its cursor but gets no moves, unless it was pressed before it was
  // disabled.
  if (c != nullptr && (c->Enabled() || c->ControlState().Contains(csLButtonDown))) {
    const auto x = static_cast<WORD>(p.X - c->Left());
    const auto y = static_cast<WORD>(p.Y - c->Top());
    c->Perform(WM_MOUSEMOVE, Message.WParam, static_cast<LPARAM>(MAKELONG(x, y)));
  }
  DefaultHandler(Message);
}

// A window moved or sized from outside (the user, through a display host) takes the control with it.
void TWinControl::WMWindowMoved(TMessage& Message) {
  DefaultHandler(Message);
  if (m_handle == nullptr) return;
  RECT r{};
  GetWindowRect(m_handle, &r);
  // GetWindowRect answers in screen coordinates, while a child's position is relative to its
  // parent. The IsChild test is needed because GetParent may also return the owner of a top-level
  // window, whose position must stay in screen coordinates.
  if (const HWND parent = GetParent(m_handle); parent != nullptr && IsChild(parent, m_handle)) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  }
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Equal bounds mean the move came from SetBounds, which has done the rest already.
  if (r.left == m_left && r.top == m_top && width == m_width && height == m_height) return;
  const bool resized = width != m_width || height != m_height;
  // The fields are written directly, since SetBounds would move the window again.
  m_left = r.left;
  m_top = r.top;
  m_width = width;
  m_height = height;
  if (resized) Invalidate();
}

// A control that takes the focus shows it (a focus rectangle), so it paints again when it changes.
void TWinControl::WMFocus(TMessage& Message) {
  if (m_tab_stop) Invalidate();
  DefaultHandler(Message);
}

void TWinControl::WMKeyDown(TMessage& Message) {
  if (Message.WParam == VK_TAB) {
    if (TCustomForm* form = GetParentForm()) {
      // Tab goes forward and Shift+Tab backward. Without a form the key falls through to the
      // default handling.
      form->SelectNext((GetKeyState(VK_SHIFT) & 0x8000) == 0);
      Message.Result = 0;
      return;
    }
  }
  if (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) {
    // Return and Escape stop here only when the form's DialogKey accepts them; otherwise the
    // control handles them as ordinary keys.
    if (TCustomForm* form = GetParentForm();
        form != nullptr && form->DialogKey(static_cast<UINT>(Message.WParam))) {
      Message.Result = 0;
      return;
    }
  }
  DefaultHandler(Message);
}

// A right click or the keyboard asks for a context menu: the popup menu of the control under the point
// (a non-windowed child's, or this one's) or of a parent; without one the default handling passes it
// on to the parent window.
void TWinControl::WMContextMenu(TMessage& Message) {
  POINT at{static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
           static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam)))};
  TControl* target = this;
  // A point of (-1, -1) means the keyboard asked, so the menu is this control's own. A mouse point
  // arrives in screen coordinates and is converted before the child is looked up.
  if (at.x != -1 || at.y != -1) {
    if (TControl* child = ControlAtPos(ScreenToClient(TPoint(at)))) target = child;
  }
  if (vcl::show_context_menu(target, at)) {
    Message.Result = 0;
    return;
  }
  DefaultHandler(Message);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  // The default handling runs first because DefaultHandler needs m_handle, which is cleared next
  // so that a later Handle call makes a new window.
  DefaultHandler(Message);
  m_handle = nullptr;
}

// Text set on the window from outside (SetWindowTextW) becomes the control's caption too.
void TWinControl::WMSetText(TMessage& Message) {
  DefaultHandler(Message);
  const auto* text = reinterpret_cast<LPCWSTR>(Message.LParam);
  const String value = text == nullptr ? String() : String(text);
  if (value != m_caption) {
    // Stored directly and not through SetCaption, which would set the window text again and send
    // another WM_SETTEXT.
    m_caption = value;
    Invalidate();
  }
}

void TWinControl::WMGetFont(TMessage& Message) {
  Message.Result = reinterpret_cast<LRESULT>(Font()->Handle());
}

namespace {
// A form with KeyPreview hears every key pressed in it first, whichever of its windows has the focus;
// a key it answers for goes no further.
bool form_took_key(TWinControl* control, UINT msg, WPARAM key) {
  if (msg != WM_KEYDOWN) return false;
  TCustomForm* form = control->GetParentForm();
  if (form == nullptr || !form->KeyPreview()) return false;
  // The form learns which control has the key from LParam, and any nonzero answer keeps the key
  // from that control.
  return form->Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(control)) != 0;
}
}  // namespace

TWinControl* FindControl(HWND Handle) {
  if (Handle == nullptr || IsWindow(Handle) == FALSE) return nullptr;
  // The user data holds a control pointer only in windows run by vcl_window_proc; in another
  // window it could be anything, so the procedure is compared before the cast.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Handle, GWLP_WNDPROC)) != &vcl_window_proc) return nullptr;
  return reinterpret_cast<TWinControl*>(GetWindowLongPtrW(Handle, GWLP_USERDATA));
}

LRESULT vcl_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE carries the control given to CreateWindowExW. Storing the handle now, before that
  // call returns, lets handlers use it during creation.
  if (msg == WM_NCCREATE && lparam != 0) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* control = static_cast<TWinControl*>(cs->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    if (control != nullptr) control->m_handle = hwnd;
  }
  auto* control = reinterpret_cast<TWinControl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Covers messages that arrive before the link is made and those that follow DestroyWnd.
  if (control == nullptr) return DefWindowProcW(hwnd, msg, wparam, lparam);
  TMessage m{msg, wparam, lparam, 0};
  // An exception must not travel through the system code that called this procedure, so it is
  // dealt with here and the result set so far is returned. A key taken by the form answers 0.
  try {
    if (!form_took_key(control, msg, wparam)) control->WindowProc(m);
  } catch (...) {
    HandleWindowException();
  }
  return m.Result;
}

// ---------------------------------------------------------------------------------------------
// TGraphicControl and TCustomControl

namespace {
struct GraphicAccess : TGraphicControl {
  using TGraphicControl::WMPaint;
};
const TMessageEntry kGraphicMessages[] = {MessageHandler<&GraphicAccess::WMPaint>(WM_PAINT)};
}  // namespace

VCL_DEFINE_CLASS(TGraphicControl, TControl, VCL_TABLE(Messages, kGraphicMessages))
VCL_DEFINE_CLASS(TCustomControl, TWinControl)

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), m_canvas(std::make_unique<TCanvas>()) {}
TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WMPaint(TMessage& Message) {
  // A control without a window has no surface of its own, so it paints only into a DC its parent
  // hands it.
  if (Message.WParam == 0) return;
  TCanvasDCLease lease(m_canvas.get(), reinterpret_cast<HDC>(Message.WParam));
  // Copied at each paint, so Paint starts from the control's current font whatever the last one
  // left on the canvas.
  m_canvas->Font()->Assign(Font());
  Paint();
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), m_canvas(std::make_unique<TCanvas>()) {}
TCustomControl::~TCustomControl() = default;

// Takes the place of the default painting. PaintHandler calls it for WM_PAINT and WM_PRINTCLIENT
// alike, so Paint must draw through the canvas and not assume a screen DC.
void TCustomControl::PaintWindow(HDC DC) {
  TCanvasDCLease lease(m_canvas.get(), DC);
  m_canvas->Font()->Assign(Font());
  m_canvas->Brush()->SetColor(Color());
  Paint();
}
