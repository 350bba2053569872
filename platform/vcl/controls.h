// Controls: TControl, the windowed TWinControl with its window handle and message dispatch, the
// non-windowed TGraphicControl and the self-painting TCustomControl.
#pragma once

#include <memory>
#include <vector>

#include "platform/user/winuser.h"
#include "platform/vcl/graphics.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;

enum TControlStateItem {
  csLButtonDown,
  csClicked,
  csPalette,
  csReadingState,
  csAlignmentNeeded,
  csFocusing,
  csCreating,
  csPaintCopy,
  csCustomPaint,
  csDestroyingHandle,
  csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TControlStyleItem { csAcceptsControls, csCaptureMouse, csClickEvents, csFramed, csSetCaption, csOpaque };
using TControlStyle = TSet<TControlStyleItem>;

using TCursor = std::int32_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;
bool IdentToCursor(std::string_view Ident, std::int64_t& Cursor);

/// What a windowed control asks of the window manager when its window is created.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  String WinClassName;
};

/// Any control: a rectangle in its parent's client area with a caption, font and colour.
class TControl : public TComponent {
  VCL_DECLARE_CLASS(TControl)
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetLeft(int Value) { SetBounds(Value, m_top, m_width, m_height); }
  void SetTop(int Value) { SetBounds(m_left, Value, m_width, m_height); }
  void SetWidth(int Value) { SetBounds(m_left, m_top, Value, m_height); }
  void SetHeight(int Value) { SetBounds(m_left, m_top, m_width, Value); }
  /// Negative sizes become 0.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return TRect(m_left, m_top, m_left + m_width, m_top + m_height); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

  /// The client area in the control's own client coordinates; (0, 0, Width, Height) unless a frame takes
  /// part of it.
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  /// The client area's top-left corner in screen coordinates.
  virtual TPoint ClientOrigin() const;
  TPoint ScreenToClient(const TPoint& Point) const;
  TPoint ClientToScreen(const TPoint& Point) const;

  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* AParent);
  bool Visible() const { return m_visible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return m_enabled; }
  virtual void SetEnabled(bool Value);
  const String& Caption() const { return m_caption; }
  virtual void SetCaption(const String& Value);

  TFont* Font() const { return m_font.get(); }
  bool ParentFont() const { return m_parent_font; }
  void SetParentFont(bool Value);
  TColor Color() const { return m_color; }
  virtual void SetColor(TColor Value);
  bool ParentColor() const { return m_parent_color; }
  void SetParentColor(bool Value);
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor Value) { m_cursor = Value; }
  /// The menu a right click, Shift+F10 or the context-menu key shows over the control (nil: its
  /// parent's, if any); its shortcuts work while the control or a child of it has the focus.
  TPopupMenu* PopupMenu() const { return m_popup_menu; }
  void SetPopupMenu(TPopupMenu* Value) { m_popup_menu = Value; }

  TControlState ControlState() const { return m_control_state; }
  void SetControlState(TControlState Value) { m_control_state = Value; }
  TControlStyle ControlStyle() const { return m_control_style; }
  void SetControlStyle(TControlStyle Value) { m_control_style = Value; }

  const TNotifyEvent& OnClick() const { return m_on_click; }
  void SetOnClick(const TNotifyEvent& Value) { m_on_click = Value; }

  /// Sends a message through WindowProc at once and returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  /// Routes a message to Dispatch; controls that subclass their message handling override it.
  virtual void WindowProc(TMessage& Message) { Dispatch(Message); }
  /// Asks for the control to be painted again (its parent's window for a non-windowed one).
  virtual void Invalidate();
  virtual void Click();
  /// The form the control sits on, or nil.
  TCustomForm* GetParentForm() const;

 protected:
  friend class TWinControl;
  /// Scales position, size and (unless it follows the parent's) font by M / D, each value rounded as
  /// MulDiv rounds; the parent's ScaleBy calls it for each child.
  virtual void ChangeScale(int M, int D);
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  void ParentFontChanged();
  void ParentColorChanged();
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);

 private:
  void font_changed(TObject*) { m_parent_font = false, FontChanged(); }

  TWinControl* m_parent = nullptr;
  int m_left = 0;
  int m_top = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_visible = true;
  bool m_enabled = true;
  String m_caption;
  std::unique_ptr<TFont> m_font;
  bool m_parent_font = true;
  TColor m_color = clWindow;
  bool m_parent_color = true;
  TCursor m_cursor = crDefault;
  TPopupMenu* m_popup_menu = nullptr;
  TControlState m_control_state;
  TControlStyle m_control_style{csCaptureMouse, csClickEvents, csSetCaption};
  TNotifyEvent m_on_click;
};

/// A control with a window of its own. Its window is created on first use of Handle (or when shown)
/// with the class name of the control's class; messages to the window come to Dispatch. Painting always
/// goes through a DC that is handed in (WM_PAINT, WM_ERASEBKGND, WM_PRINT, WM_PRINTCLIENT with the DC in
/// WParam), so a control paints the same into a screen, a bitmap or a band at any origin and clip.
class TWinControl : public TControl {
  VCL_DECLARE_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  /// The window, created when needed; raises EInvalidOperation for a control without a parent window.
  HWND Handle();
  bool HandleAllocated() const { return m_handle != nullptr; }
  void HandleNeeded() { Handle(); }
  /// The window this control is a child of, for a control without a parent control; nil by default.
  HWND ParentWindow() const { return m_parent_window; }
  void SetParentWindow(HWND Value) { m_parent_window = Value; }

  /// The child controls, non-windowed ones first, then windowed ones, each in insertion order.
  int ControlCount() const { return static_cast<int>(m_controls.size() + m_win_controls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(const TControl* Control) const;
  /// The visible non-windowed child at a client point, or nil.
  TControl* ControlAtPos(const TPoint& Pos) const;
  /// The non-windowed child the left button went down on and has not come up from, or nil.
  TControl* MouseHolder() const;
  /// Told after a child came or went, or changed its bounds or visibility.
  virtual void ChildChanged(TControl* Child) { (void)Child; }

  TBrush* Brush() const { return m_brush.get(); }
  int TabOrder() const { return m_tab_order; }
  void SetTabOrder(int Value) { m_tab_order = Value; }
  bool TabStop() const { return m_tab_stop; }
  void SetTabStop(bool Value);
  bool Focused() const;
  void SetFocus();

  TRect ClientRect() const override;
  TPoint ClientOrigin() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetCaption(const String& Value) override;
  void Invalidate() override;
  /// Paints every child that waits for paint at once (headless: into nothing).
  void Update();
  /// Lays the control out again at M / D of its size: its children's positions, sizes and fonts, its own
  /// size (ScaleOwnSize) and font; its own position stays.
  void ScaleBy(int M, int D);
  void Repaint() { Invalidate(), Update(); }

  /// Messages without a handler go to the window's default procedure.
  void DefaultHandler(TMessage& Message) override;

  /// Paints the control and its non-windowed children into DC, whose origin is at the client area's
  /// top-left corner: PaintWindow, then PaintControls.
  void PaintHandler(HDC DC);
  /// Paints the visible non-windowed children, each translated to its own coordinates and clipped to its
  /// bounds, in the order of Controls.
  void PaintControls(HDC DC, TControl* First);
  /// The non-client parts (border, client edge, scroll bars, caption) into DC with its origin at the
  /// window's top-left corner.
  virtual void PaintNonClient(HDC DC);
  /// A top-level window that shows a menu bar in its frame (a form with a Menu).
  virtual bool HasMenuBar() const { return false; }
  /// The non-client insets the styles and the menu bar give: left, top, right, bottom.
  RECT NonClientInsets() const;
  /// Moves DC's origin from the window's top-left corner to the client area's and clips DC to the client
  /// area; LeaveClientArea moves the origin back (the clip stays).
  void EnterClientArea(HDC DC) const;
  void LeaveClientArea(HDC DC) const;
  /// The state of a scroll bar for painting: false when the control has none of that kind.
  virtual bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const;
  /// The window's styles as they are, or as CreateParams would give them before the window exists.
  DWORD WindowStyle() const;
  DWORD WindowExStyle() const;

 protected:
  virtual void CreateParams(TCreateParams& Params);
  virtual void CreateWnd();
  /// The owner of a top-level window whose parameters name none.
  virtual HWND OwnerWindow() { return nullptr; }
  virtual void DestroyWnd();
  /// Paints the control's own face into DC; the default asks the window's default procedure.
  virtual void PaintWindow(HDC DC);
  /// Where a WM_PRINT that leaves out the non-client parts puts the client area: where it lies in the
  /// window (true, the default), or at the DC's origin without the child windows (false), as the
  /// platform's own edit and list box classes print it.
  virtual bool PrintsClientInWindow() const { return true; }
  /// Called when the window has been created.
  virtual void CreateHandleDone() {}
  void ChangeScale(int M, int D) override;
  /// The size part of ScaleBy: the whole bounds by default.
  virtual void ScaleOwnSize(int M, int D);
  void FontChanged() override;
  void ColorChanged() override;
  void UpdateWindowStyle();

  void WMPaint(TMessage& Message);
  void WMEraseBkgnd(TMessage& Message);
  void WMPrint(TMessage& Message);
  void WMPrintClient(TMessage& Message);
  void WMNCPaint(TMessage& Message);
  void WMMouse(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMContextMenu(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  void WMFocus(TMessage& Message);
  void WMWindowMoved(TMessage& Message);
  void WMNCDestroy(TMessage& Message);
  void WMGetFont(TMessage& Message);
  void WMSetText(TMessage& Message);

 private:
  friend LRESULT vcl_window_proc(HWND, UINT, WPARAM, LPARAM);
  HWND m_handle = nullptr;
  HWND m_parent_window = nullptr;
  std::vector<TControl*> m_controls;
  std::vector<TControl*> m_win_controls;
  std::unique_ptr<TBrush> m_brush;
  int m_tab_order = -1;
  bool m_tab_stop = false;
  bool m_destroying_children = false;
};

/// The control whose window Handle is, nil for a window no control of the library made.
TWinControl* FindControl(HWND Handle);

/// The window procedure of every library window: hands the message to the control's WindowProc. An
/// exception that a handler lets escape is shown by the application's HandleException, never passed to
/// the window manager.
LRESULT vcl_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

/// A control without a window, painted by its parent: Paint draws on Canvas, which borrows the DC that
/// WM_PAINT hands in.
class TGraphicControl : public TControl {
  VCL_DECLARE_CLASS(TGraphicControl)
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return m_canvas.get(); }

 protected:
  virtual void Paint() {}
  void WMPaint(TMessage& Message);

 private:
  std::unique_ptr<TCanvas> m_canvas;
};

/// A windowed control that paints itself with Paint on its Canvas.
class TCustomControl : public TWinControl {
  VCL_DECLARE_CLASS(TCustomControl)
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return m_canvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC DC) override;

 private:
  std::unique_ptr<TCanvas> m_canvas;
};

/// Paints one message's worth into a borrowed DC with the canvas locked; the canvas's own handle is
/// put back afterwards, also when painting raises.
class TCanvasDCLease {
 public:
  TCanvasDCLease(TCanvas* canvas, HDC dc) : m_canvas(canvas), m_old(nullptr) {
    m_canvas->Lock();
    m_old = m_canvas->HandleAllocated() ? m_canvas->Handle() : nullptr;
    m_canvas->SetHandle(dc);
  }
  ~TCanvasDCLease() {
    m_canvas->SetHandle(m_old);
    m_canvas->Unlock();
  }
  TCanvasDCLease(const TCanvasDCLease&) = delete;
  TCanvasDCLease& operator=(const TCanvasDCLease&) = delete;

 private:
  TCanvas* m_canvas;
  HDC m_old;
};

/// Control messages of the library (CM_ range) that parents send to their children.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 9;
constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 10;
constexpr UINT CM_DIALOGKEY = CM_BASE + 22;
/// A key pressed in a form whose KeyPreview is set, sent to the form before the focused window hears it:
/// WParam the virtual key, LParam the TWinControl* that has the focus (the form itself, when it has
/// it). A non-zero result consumes the key.
constexpr UINT CM_CHILDKEY = CM_BASE + 23;

/// Shows an exception that escaped a message handler (the application's standard error box).
void HandleWindowException();
