// Forms and the application: scrolling controls, TScrollBox, TCustomForm/TForm read from their form
// descriptions, TApplication with its message loop, and TScreen.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/vcl/controls.h"

class TMainMenu;

enum TScrollBarKind { sbHorizontal, sbVertical };

/// One scroll bar of a scrolling control: Range is the extent of the scrolled area, Position how far it
/// is scrolled (0 to Range minus the client size). Changing Position moves the control's children.
class TControlScrollBar : public TPersistent {
  VCL_DECLARE_CLASS(TControlScrollBar)
 public:
  TControlScrollBar(class TScrollingWinControl* Control, TScrollBarKind Kind)
      : m_control(Control), m_kind(Kind) {}

  TScrollBarKind Kind() const { return m_kind; }
  int Range() const { return m_range; }
  /// Negative ranges become 0; Position is clamped to the new range. A range set from outside turns
  /// the control's AutoScroll off, as the platform does.
  void SetRange(int Value);
  int Position() const { return m_position; }
  /// Clamped to 0 .. Range - client size; moves the children by the change.
  void SetPosition(int Value);
  bool Visible() const { return m_visible; }
  void SetVisible(bool Value);
  int Increment() const { return m_increment; }
  void SetIncrement(int Value) { m_increment = Value; }
  /// Room kept after the farthest child when the range follows the children (AutoScroll).
  int Margin() const { return m_margin; }
  void SetMargin(int Value);
  /// Shown when visible and the range exceeds the client size across it.
  bool IsScrollBarVisible() const;
  /// Range and Position at M / D, without moving the children (their positions are scaled already).
  void ChangeScale(int M, int D);

 private:
  friend class TScrollingWinControl;
  void set_range(int Value);
  TScrollingWinControl* m_control;
  TScrollBarKind m_kind;
  int m_margin = 0;
  int m_range = 0;
  int m_position = 0;
  int m_increment = 8;
  bool m_visible = true;
};

/// A windowed control whose client area scrolls over its children.
class TScrollingWinControl : public TWinControl {
  VCL_DECLARE_CLASS(TScrollingWinControl)
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;

  TControlScrollBar* HorzScrollBar() const { return m_horz.get(); }
  TControlScrollBar* VertScrollBar() const { return m_vert.get(); }
  /// On (the default), each range follows the children: the far edge of every visible child, counted
  /// from the unscrolled origin, plus the bar's Margin; the bars show when that passes the client area.
  bool AutoScroll() const { return m_auto_scroll; }
  void SetAutoScroll(bool Value);
  /// Works the ranges out again from the children (AutoScroll on only).
  void UpdateAutoRange();
  void ChildChanged(TControl* Child) override;
  /// Moves every child by (DeltaX, DeltaY).
  void ScrollBy(int DeltaX, int DeltaY);
  /// The client size across a scroll bar's kind without any scroll bar taking room.
  int ClientSizeWithoutBars(TScrollBarKind Kind) const;
  bool ScrollBarState(bool Vertical, int& Range, int& Page, int& Position) const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  friend class TControlScrollBar;
  void CreateParams(TCreateParams& Params) override;
  void ScrollBarsChanged();
  void ChangeScale(int M, int D) override;
  void ScaleOwnSize(int M, int D) override;
  /// WM_VSCROLL / WM_HSCROLL: a line is the bar's Increment, a page the client size across it, the
  /// thumb's position is in the range's units.
  void WMScroll(TMessage& Message);
  /// The wheel scrolls the vertical bar three increments a notch; without that bar it goes on to the
  /// parent, as the platform's default handling does.
  void WMMouseWheel(TMessage& Message);
  /// Presses beyond the client area land on the window's scroll bars: arrows, track and thumb.
  void WMLButtonDown(TMessage& Message);
  void WMLButtonUp(TMessage& Message);
  void WMMouseMove(TMessage& Message);
  friend struct ScrollingAccess;

 private:
  /// The bar a client point beyond the client area lies on, nil when none shows there.
  TControlScrollBar* bar_at(const TPoint& P) const;
  std::unique_ptr<TControlScrollBar> m_horz;
  std::unique_ptr<TControlScrollBar> m_vert;
  DWORD m_scroll_style = 0;  // WS_HSCROLL / WS_VSCROLL as the ranges ask
  bool m_auto_scroll = true;
  bool m_updating_range = false;
  TControlScrollBar* m_dragged = nullptr;  // the bar whose thumb the mouse holds
  int m_drag_offset = 0;                   // where on the thumb it was taken
};

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;  // bsNone or bsSingle for controls
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

/// A scroll box: a bordered scrolling control.
class TScrollBox : public TScrollingWinControl {
  VCL_DECLARE_CLASS(TScrollBox)
 public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TBorderStyle Value);

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TBorderStyle m_border_style = bsSingle;
};

/// The result of a modal form: which button closed it.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

/// A top-level window. A form class with a form description reads it when created through New or
/// TApplication::CreateForm (in AfterConstruction): the description's components are created, owned by
/// the form, parented as nested, their properties set and the form's published fields filled; then
/// OnCreate runs. An exception out of OnCreate or OnShow is shown in the standard error box.
class TCustomForm : public TScrollingWinControl {
  VCL_DECLARE_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  /// The form's canvas: draws on the window through a DC of its own, or on a DC lent to it (Handle).
  TCanvas* Canvas() const { return m_canvas.get(); }

  TFormBorderStyle BorderStyle() const { return m_border_style; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return m_border_icons; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return m_form_style; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return m_position; }
  void SetPosition(TPosition Value) { m_position = Value; }
  bool Scaled() const { return m_scaled; }
  void SetScaled(bool Value) { m_scaled = Value; }
  bool KeyPreview() const { return m_key_preview; }
  void SetKeyPreview(bool Value) { m_key_preview = Value; }
  /// The menu bar shown in the form's frame, above the client area (nil: none). Set at run time the
  /// window keeps its size and the client area gives up the bar's height, as on the platform; set while
  /// a description is read, the client size read before it is kept.
  TMainMenu* Menu() const { return m_menu; }
  void SetMenu(TMainMenu* Value);
  bool HasMenuBar() const override;

  void SetVisible(bool Value) override;
  /// Closes the form: a modal form ends with mrCancel, the main form ends the application, any other is
  /// hidden.
  void Close();
  /// Shows the form modally: the other forms are disabled and messages are pumped until ModalResult is
  /// set (a button with a ModalResult, Close, the window manager's close); then the form is hidden, the
  /// other forms are enabled again, and the result is returned. Headless, where no input can come, the
  /// loop ends with mrCancel once the queue is empty.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return m_modal_result; }
  void SetModalResult(TModalResult Value) { m_modal_result = Value; }
  /// Moves the focus to the next (or previous) windowed control that takes it, in tab order.
  void SelectNext(bool Forward);
  /// Clicks the default button for Return or the cancel button for Escape; false when there is none.
  bool DialogKey(UINT Key);

  const TNotifyEvent& OnCreate() const { return m_on_create; }
  void SetOnCreate(const TNotifyEvent& Value) { m_on_create = Value; }
  const TNotifyEvent& OnShow() const { return m_on_show; }
  void SetOnShow(const TNotifyEvent& Value) { m_on_show = Value; }
  const TNotifyEvent& OnHide() const { return m_on_hide; }
  void SetOnHide(const TNotifyEvent& Value) { m_on_hide = Value; }
  const TNotifyEvent& OnDestroy() const { return m_on_destroy; }
  void SetOnDestroy(const TNotifyEvent& Value) { m_on_destroy = Value; }
  const TNotifyEvent& OnPaint() const { return m_on_paint; }
  void SetOnPaint(const TNotifyEvent& Value) { m_on_paint = Value; }

 protected:
  /// The form description of the form's class, empty for a form built in code.
  virtual std::string_view FormDescription() const { return {}; }
  void CreateParams(TCreateParams& Params) override;
  /// Forms are owned by the application's window.
  HWND OwnerWindow() override;
  void PaintWindow(HDC DC) override;
  void PaintNonClient(HDC DC) override;
  void CreateHandleDone() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  /// Paints the form's surface: OnPaint with the canvas lent the DC.
  virtual void Paint();
  /// A form scales its client area; its frame keeps its size.
  void ScaleOwnSize(int M, int D) override;
  void WMClose(TMessage& Message);
  void WMShowWindow(TMessage& Message);

 private:
  friend struct FormAccess;
  void position_on_show();
  TFormBorderStyle m_border_style = bsSizeable;
  TBorderIcons m_border_icons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle m_form_style = fsNormal;
  TPosition m_position = poDesigned;
  bool m_scaled = true;
  bool m_key_preview = false;
  bool m_modal = false;
  TMainMenu* m_menu = nullptr;
  TModalResult m_modal_result = mrNone;
  std::unique_ptr<TCanvas> m_canvas;
  TNotifyEvent m_on_create;
  TNotifyEvent m_on_show;
  TNotifyEvent m_on_hide;
  TNotifyEvent m_on_destroy;
  TNotifyEvent m_on_paint;
};

/// The form class of applications: publishes OnPaint (TCustomForm does not).
class TForm : public TCustomForm {
  VCL_DECLARE_CLASS(TForm)
 public:
  using TCustomForm::TCustomForm;
};

/// The application object: its hidden window, the main form and the message loop.
class TApplication : public TComponent {
  VCL_DECLARE_CLASS(TApplication)
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  const String& Title() const { return m_title; }
  void SetTitle(const String& Value);
  /// The application's hidden window, created on first use unless a handle was given.
  HWND Handle();
  bool HandleAllocated() const { return m_handle != nullptr; }
  /// Adopts a window handle, unless the application already has one (its own or an adopted one).
  void SetHandle(HWND Value);
  TCustomForm* MainForm() const { return m_main_form; }
  /// The running program's file, its full path with links resolved; empty when the system cannot tell.
  String ExeName() const;

  /// Creates a form of class T owned by the application and stores it in Reference; the first form
  /// created becomes the main form. An exception out of the construction propagates.
  template <typename T>
  void CreateForm(T*& Reference) {
    Reference = New<T>(this);
    if (m_main_form == nullptr) m_main_form = Reference;
  }

  /// Shows the main form and pumps messages until Terminate (or until nothing is left to do headless).
  void Run();
  /// Dispatches every queued message, then returns.
  void ProcessMessages();
  /// Dispatches one message; false when the queue was empty.
  bool HandleMessage();
  void Terminate();
  bool Terminated() const { return m_terminated; }

  /// Shows the exception being handled in the standard error box, or hands it to OnException.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
  void SetOnException(TExceptionEvent Handler) { m_on_exception = std::move(Handler); }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool process_message();
  String m_title;
  HWND m_handle = nullptr;
  bool m_own_handle = false;
  TCustomForm* m_main_form = nullptr;
  bool m_terminated = false;
  TExceptionEvent m_on_exception;
};

/// The screen: its size in pixels and the forms that exist.
class TScreen : public TComponent {
  VCL_DECLARE_CLASS(TScreen)
 public:
  using TComponent::TComponent;
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }
  int FormCount() const { return static_cast<int>(m_forms.size()); }
  TCustomForm* Forms(int Index) const;
  TCustomForm* ActiveForm() const;

 private:
  friend class TCustomForm;
  std::vector<TCustomForm*> m_forms;
};

/// The application and screen objects; they live for the whole program.
extern TApplication* const Application;
extern TScreen* const Screen;
