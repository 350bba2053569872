// ShowMessage, message boxes as modal forms, and the print dialog.
#include "platform/vcl/dialogs.h"

#include <algorithm>

#include "platform/gdi/gdi_guards.h"
#include "platform/host/display.h"
#include "platform/kernel/unicode.h"
#include "platform/print/printers.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/printers.h"
#include "platform/vcl/stdctrls.h"

// Shows messages and print choices in modal windows. ShowMessage hands its text to MessageBoxW,
// while MessageBoxForm and TPrintDialog build a temporary form in code, run it with ShowModal and
// translate the modal result. TPrintDialog::Execute lets an installed responder decide in place of
// the screen, and passes the copy count to the printer only after a confirmation. Both forms share
// the layout constants, the font and the button helper.
void ShowMessage(const String& Msg) {
  const String caption = Application->Title();
  TCustomForm* active = Screen->ActiveForm();
  // HandleAllocated is asked first, so an active form without a window gives a box with no owner.
  HWND owner = active != nullptr && active->HandleAllocated() ? active->Handle() : nullptr;
  MessageBoxW(owner, Msg.c_str(), caption.c_str(), MB_OK);
}

namespace {

// All four are in pixels, and the layouts below are sums of them.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

void dialog_font(TControl* c) {
  c->Font()->SetName(u"MS Sans Serif");
  // A negative height sets the character height without internal leading; 11 pixels is about 8
  // points at 96 dpi.
  c->Font()->SetHeight(-11);
}

TButton* add_button(TForm* form, const String& caption, TModalResult result, int left, int top) {
  // The form is both owner and parent: it frees the button and shows it.
  auto* b = New<TButton>(form);
  b->SetParent(form);
  b->SetCaption(caption);
  b->SetModalResult(result);
  b->SetBounds(left, top, kButtonWidth, kButtonHeight);
  return b;
}

// The box's icon, drawn in the classic shapes: a red disc with a cross, a blue disc with "i", a
// yellow disc with "!", a blue disc with "?".
void draw_icon(TBitmap* bitmap, UINT type) {
  // These bits of the type choose the icon and the low four choose the buttons, so each is masked
  // before comparing.
  const UINT icon = type & 0xF0;
  bitmap->SetSize(32, 32);
  TCanvas* c = bitmap->Canvas();
  // The corners outside the disc take the dialog's face colour, so the square bitmap does not
  // show.
  c->Brush()->SetColor(clBtnFace);
  c->FillRect(TRect(0, 0, 32, 32));
  TColor disc = clBlue;
  // The blue "i" is the fallback for an icon that none of the tests below matches.
  const char16_t* mark = u"i";
  if (icon == MB_ICONERROR) disc = clRed, mark = u"X";
  if (icon == MB_ICONWARNING) disc = clYellow, mark = u"!";
  if (icon == MB_ICONQUESTION) mark = u"?";
  {
    HDC dc = c->Handle();
    // Declared before the selections, the brush is destroyed after them, once the device context
    // no longer uses it.
    gdi::OwnedObject<HBRUSH> brush(CreateSolidBrush(static_cast<COLORREF>(disc)));
    gdi::SelectedObject disc_brush(dc, brush.get());
    gdi::SelectedObject outline(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, 1, 1, 31, 31);
  }
  c->Font()->SetName(u"Arial");
  c->Font()->SetHeight(-20);
  c->Font()->SetStyle(TFontStyles{fsBold});
  // White would be hard to read on the yellow disc.
  c->Font()->SetColor(icon == MB_ICONWARNING ? clBlack : clWhite);
  // A clear brush keeps the text from painting a box over the disc.
  c->Brush()->SetStyle(bsClear);
  const TSize size = c->TextExtent(mark);
  // Centres the mark: one 6 pixels wide starts at (32 - 6) / 2 = 13.
  c->TextOut((32 - size.cx) / 2, (32 - size.cy) / 2, mark);
}

}  // namespace

int MessageBoxForm(HWND Owner, const String& Text, const String& Caption, UINT Type) {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(Caption);
  // Must come before the text is measured, or the label's size would be worked out for another
  // font.
  dialog_font(form.get());
  const bool has_icon = (Type & 0xF0) != 0;
  // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
  const int text_left = has_icon ? kMargin + 32 + kMargin : kMargin;
  const SIZE text = vcl::measure_text(*form->Font(), Text, DT_WORDBREAK, 360);
  // The row is at least as tall as the icon, and longer text makes it grow.
  const int body = std::max(text.cy, has_icon ? 32 : 0);
  if (has_icon) {
    auto* icon = New<TImage>(form.get());
    icon->SetParent(form.get());
    icon->SetBounds(kMargin, kMargin, 32, 32);
    draw_icon(icon->Picture()->Bitmap(), Type);
  }
  auto* label = New<TLabel>(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  // Centres the text in the row: 14 pixels of text beside an icon start at 12 + (32 - 14) / 2 =
  // 21.
  label->SetBounds(text_left, kMargin + (body - text.cy) / 2, text.cx + 1, text.cy);
  label->SetCaption(Text);

  struct Choice {
    const char16_t* caption;
    TModalResult result;
  };
  std::vector<Choice> choices;
  switch (Type & 0x0F) {
    case MB_OKCANCEL:
      choices = {{u"OK", mrOk}, {u"Cancel", mrCancel}};
      break;
    case MB_YESNO:
      choices = {{u"&Yes", mrYes}, {u"&No", mrNo}};
      break;
    default:
      choices = {{u"OK", mrOk}};
      break;
  }
  // Gaps lie only between buttons, so two of them take 2 * 75 + 6 = 156 pixels.
  const int buttons_width =
      static_cast<int>(choices.size()) * kButtonWidth + static_cast<int>(choices.size() - 1) * kButtonGap;
  // The widest demand wins: short text above two buttons gives 156 + 24 = 180, and 160 is the
  // least.
  const int client_width = std::max({text_left + text.cx + kMargin, buttons_width + 2 * kMargin, 160});
  const int buttons_top = kMargin + body + kMargin + 4;
  form->SetClientWidth(client_width);
  form->SetClientHeight(buttons_top + kButtonHeight + kMargin);
  int left = (client_width - buttons_width) / 2;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    TButton* b = add_button(form.get(), choices[i].caption, choices[i].result, left, buttons_top);
    // Enter answers the first button.
    b->SetDefault(i == 0);
    // Escape answers the last button when it is a refusal, and OK when it is the only one.
    b->SetCancel(i + 1 == choices.size() && (choices.size() == 1 || choices[i].result == mrCancel));
    b->SetTabOrder(static_cast<int>(i));
    left += kButtonWidth + kButtonGap;
  }
  (void)Owner;  // every other form is disabled while the box runs, its owner among them
  const TModalResult result = form->ShowModal();
  switch (result) {
    case mrYes:
      return IDYES;
    case mrNo:
      return IDNO;
    case mrOk:
      return IDOK;
    // Reached by the Cancel button and by closing the box without a button. A yes/no box has no
    // cancel answer, so there it counts as No.
    default:
      return (Type & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
  }
}

// ---------------------------------------------------------------------------------------------
// The print dialog

namespace {

TPrintDialog::TResponder& responder() {
  // A local static is built on first use, and the returned reference lets Execute and SetResponder
  // share one object.
  static TPrintDialog::TResponder r;
  return r;
}
const TPropInfo kPrintDialogProps[] = {
    IntProp<&TPrintDialog::Copies, &TPrintDialog::SetCopies>("Copies"),
};

// The printers, one line each with its output, sheet and resolution; a click or the arrow keys
// select one.
class TPrinterList final : public TCustomControl {
 public:
  explicit TPrinterList(TComponent* AOwner) : TCustomControl(AOwner) {
    // Without a tab stop the list could not be reached by keyboard, and the arrow keys need the
    // focus.
    SetTabStop(true);
    SetColor(clWindow);
  }
  // Index into print::printers(), used interchangeably with the printer object's PrinterIndex.
  int ItemIndex = 0;
  static constexpr int kRow = 16;

  void WindowProc(TMessage& Message) override {
    if (Message.Msg == WM_LBUTTONDOWN) {
      // The high word of LParam is the y position, read as signed; y = 40 gives 40 / 16 = row 2.
      // The message then goes on to the base class.
      select(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))) / kRow);
    } else if (Message.Msg == WM_KEYDOWN && (Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
      select(ItemIndex + (Message.WParam == VK_UP ? -1 : 1));
      // The arrow keys are used up here, so the base class does not act on them too.
      return;
    }
    TCustomControl::WindowProc(Message);
  }

 protected:
  void Paint() override {
    TCanvas* c = Canvas();
    const auto& printers = print::printers();
    c->Brush()->SetColor(clWindow);
    c->FillRect(TRect(0, 0, Width(), Height()));
    for (std::size_t i = 0; i < printers.size(); ++i) {
      const auto& p = printers[i];
      const int top = static_cast<int>(i) * kRow;
      const bool selected = static_cast<int>(i) == ItemIndex;
      c->Brush()->SetColor(selected ? clHighlight : clWindow);
      c->Font()->SetColor(selected ? clHighlightText : clWindowText);
      c->FillRect(TRect(0, top, Width(), top + kRow));
      const auto text = [](const std::string& s) { return kernel::to_utf16(s); };
      c->TextOut(4, top + 1, text(p.name));
      c->TextOut(110, top + 1, text(std::string(print::kind_name(p.kind))));
      c->TextOut(170, top + 1,
                 text(std::to_string(p.model.sheet_width) + " x " + std::to_string(p.model.sheet_height)));
      c->TextOut(270, top + 1, text(std::to_string(p.model.dpi_x) + " dpi"));
      // The focus frame is drawn only while the list has the focus, whereas the highlight stays.
      if (selected && Focused()) {
        RECT focus{0, top, Width(), top + kRow};
        DrawFocusRect(c->Handle(), &focus);
      }
    }
  }

 private:
  void select(int index) {
    const int count = static_cast<int>(print::printers().size());
    // Moving past either end stays on the end row, and a click below the last row selects the last
    // one.
    ItemIndex = std::clamp(index, 0, count - 1);
    Invalidate();
  }
};

}  // namespace

VCL_DEFINE_CLASS(TPrintDialog, TComponent, .Construct = &ConstructComponent<TPrintDialog>,
                 VCL_TABLE(Props, kPrintDialogProps))

bool TPrintDialog::Execute() {
  // With no responder and no screen nobody can be asked, and the dialog counts as confirmed.
  bool confirmed = true;
  if (responder()) {
    // The responder receives the dialog itself, so it can set Copies before returning its answer.
    confirmed = responder()(*this);
  } else if (!host::headless()) {
    confirmed = ExecuteOnScreen();
  }
  // Read after the choice, so it sees a changed count; a cancelled dialog leaves the printer's
  // count alone.
  if (confirmed) Printer()->SetCopies(m_copies);
  return confirmed;
}

bool TPrintDialog::ExecuteOnScreen() {
  std::unique_ptr<TForm> form(New<TForm>(nullptr));
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetPosition(poScreenCenter);
  form->SetCaption(u"Print");
  dialog_font(form.get());
  const int rows = static_cast<int>(print::printers().size());
  const int list_height = rows * TPrinterList::kRow + 4;
  auto* heading = New<TLabel>(form.get());
  heading->SetParent(form.get());
  heading->SetBounds(kMargin, kMargin, 340, 14);
  heading->SetCaption(u"Printer:");
  auto* list = New<TPrinterList>(form.get());
  list->SetParent(form.get());
  list->SetBounds(kMargin, kMargin + 18, 340, list_height);
  // A negative index means no row to show, so the first one is selected.
  list->ItemIndex = std::max(Printer()->PrinterIndex(), 0);
  list->SetTabOrder(0);

  const int copies_top = kMargin + 18 + list_height + 10;
  auto* copies_label = New<TLabel>(form.get());
  copies_label->SetParent(form.get());
  copies_label->SetBounds(kMargin, copies_top + 4, 100, 14);
  copies_label->SetCaption(u"Number of copies:");
  auto* copies_value = New<TLabel>(form.get());
  copies_value->SetParent(form.get());
  copies_value->SetBounds(kMargin + 110, copies_top + 4, 30, 14);
  copies_value->SetCaption(kernel::to_utf16(std::to_string(m_copies)));
  // The buttons work on this copy, and m_copies changes only after OK.
  int copies = m_copies;
  struct Stepper {
    int* copies;
    TLabel* shown;
    int step;
    void click(TObject*) {
      *copies = std::clamp(*copies + step, 1, 999);
      shown->SetCaption(kernel::to_utf16(std::to_string(*copies)));
    }
  };
  // Both steppers share one counter and one label. The click events point at these locals, which
  // live until ShowModal has returned.
  Stepper less{&copies, copies_value, -1};
  Stepper more{&copies, copies_value, +1};
  // mrNone keeps the dialog open when the button is clicked.
  TButton* minus = add_button(form.get(), u"-", mrNone, kMargin + 140, copies_top);
  minus->SetWidth(kButtonHeight);
  minus->SetOnClick(MakeEvent<&Stepper::click>(&less));
  minus->SetTabOrder(1);
  TButton* plus = add_button(form.get(), u"+", mrNone, kMargin + 140 + kButtonHeight + 4, copies_top);
  plus->SetWidth(kButtonHeight);
  plus->SetOnClick(MakeEvent<&Stepper::click>(&more));
  plus->SetTabOrder(2);

  const int buttons_top = copies_top + kButtonHeight + 14;
  const int client_width = 340 + 2 * kMargin;
  // Laid out from the right edge: 364 - 12 - 150 - 6 = 196 for OK, and Cancel follows at 277.
  TButton* ok = add_button(form.get(), u"OK", mrOk, client_width - kMargin - 2 * kButtonWidth - kButtonGap,
                           buttons_top);
  ok->SetDefault(true);
  ok->SetTabOrder(3);
  TButton* cancel =
      add_button(form.get(), u"Cancel", mrCancel, client_width - kMargin - kButtonWidth, buttons_top);
  cancel->SetCancel(true);
  cancel->SetTabOrder(4);
  form->SetClientWidth(client_width);
  form->SetClientHeight(buttons_top + kButtonHeight + kMargin);

  if (form->ShowModal() != mrOk) return false;
  // If no printer was selected before, the index differs from the row shown, so OK selects that
  // printer.
  if (list->ItemIndex != Printer()->PrinterIndex()) Printer()->SetPrinterIndex(list->ItemIndex);
  SetCopies(copies);
  return true;
}

TPrintDialog::TResponder TPrintDialog::SetResponder(TResponder Responder) {
  // The previous responder goes back to the caller, who can install it again later; an empty one
  // restores the dialog on screen.
  TResponder old = std::move(responder());
  responder() = std::move(Responder);
  return old;
}
