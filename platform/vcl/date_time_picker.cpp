// TDateTimePicker and the calendar it drops down.
#include "platform/vcl/date_time_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/calendar.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"

/// The month calendar a picker drops down: a popup under the field that never takes the focus; a click
/// on a day gives it to the picker.
class TPickerCalendar : public TMonthCalendar {
  VCL_DECLARE_CLASS(TPickerCalendar)
 public:
  // The calendar has no owner component: the picker holds it in a unique_ptr, so the plain pointer
  // back stays valid for the calendar's life. Font and date are copied once, here, and a new
  // calendar is built for each drop-down.
  explicit TPickerCalendar(TDateTimePicker* Picker) : TMonthCalendar(nullptr), m_picker(Picker) {
    SetTabStop(false);
    Font()->Assign(Picker->Font());
    SetDate(Picker->Date());
  }

 protected:
  void CreateParams(TCreateParams& Params) override {
    TMonthCalendar::CreateParams(Params);
    // A window cannot usefully be both child and popup, so the child style goes. As a popup the
    // calendar can reach beyond the edges of the picker's parent, which would clip a child.
    Params.Style = (Params.Style & ~(WS_CHILD | WS_TABSTOP)) | WS_POPUP | WS_BORDER;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    HWND owner = m_picker->HandleAllocated() ? m_picker->Handle() : nullptr;
    // The owner of a popup has to be a top-level window, so this climbs from the picker through
    // its parents to the first window without WS_CHILD. With no picker handle the owner stays
    // null.
    while (owner != nullptr && (static_cast<DWORD>(GetWindowLongW(owner, GWL_STYLE)) & WS_CHILD) != 0) {
      owner = GetParent(owner);
    }
    Params.WndParent = owner;
  }
  void PickerClick(TMessage& Message) {
    // The message packs two signed 16-bit coordinates; the SHORT casts keep negative ones
    // negative.
    const TPoint p(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
                   static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))));
    const bool on_title = p.Y < TitleRect().Bottom;
    // The calendar must handle the click before close_up runs, because close_up reads the picked
    // day from the calendar's Date().
    WMLButtonDown(Message);
    // The arrows of the title turn the month; a day is taken.
    if (!on_title) m_picker->close_up(true);
  }
  friend struct PickerCalendarAccess;

 private:
  TDateTimePicker* m_picker;
};

// This struct and the next one only republish protected handlers, so that the message tables below
// can name them as template arguments.
struct PickerCalendarAccess : TPickerCalendar {
  using TPickerCalendar::PickerClick;
};
struct DateTimePickerAccess : TDateTimePicker {
  using TDateTimePicker::DTMessage;
  using TDateTimePicker::WMKeyDown;
  using TDateTimePicker::WMKillFocus;
  using TDateTimePicker::WMLButtonDown;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

constexpr std::string_view kKindNames[] = {"dtkDate", "dtkTime"};
constexpr std::string_view kFormatNames[] = {"dfShort", "dfLong"};

// Date and Time are two halves of the one m_value, and each setter keeps the other half, so they
// can be set in either order.
const TPropInfo kPickerProps[] = {
    DateTimeProp<&TDateTimePicker::Date, &TDateTimePicker::SetDate>("Date"),
    DateTimeProp<&TDateTimePicker::Time, &TDateTimePicker::SetTime>("Time"),
    EnumProp<&TDateTimePicker::Kind, &TDateTimePicker::SetKind>("Kind", kKindNames),
    EnumProp<&TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat>("DateFormat", kFormatNames),
    MethodProp<&TDateTimePicker::OnChange, &TDateTimePicker::SetOnChange>("OnChange"),
};
const TMessageEntry kPickerMessages[] = {
    MessageHandler<&DateTimePickerAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&DateTimePickerAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&DateTimePickerAccess::WMKillFocus>(WM_KILLFOCUS),
    MessageHandler<&DateTimePickerAccess::DTMessage>(DTM_GETSYSTEMTIME),
    MessageHandler<&DateTimePickerAccess::DTMessage>(DTM_SETSYSTEMTIME),
};
const TMessageEntry kPickerCalendarMessages[] = {
    MessageHandler<&PickerCalendarAccess::PickerClick>(WM_LBUTTONDOWN),
};

}  // namespace

VCL_DEFINE_CLASS(TPickerCalendar, TMonthCalendar, VCL_TABLE(Messages, kPickerCalendarMessages))
VCL_DEFINE_CLASS(TDateTimePicker, TWinControl, .Construct = &ConstructComponent<TDateTimePicker>,
                 VCL_TABLE(Props, kPickerProps), VCL_TABLE(Messages, kPickerMessages))

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), m_value(EncodeDate(2000, 1, 1)) {
  SetBounds(0, 0, 186, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

TDateTimePicker::~TDateTimePicker() {
  // Both calendars go while the picker is still whole, since a TPickerCalendar points back to it.
  // The destructor is defined here because the header only forward-declares TMonthCalendar, and
  // deleting one needs the full type.
  m_calendar.reset();
  m_closed_calendar.reset();
}

void TDateTimePicker::SetDateTime(TDateTime Value) {
  // Setting the value already held neither repaints nor raises OnChange. That also ends the
  // recursion when an OnChange handler sets the same value again.
  if (Value == m_value) return;
  m_value = Value;
  Invalidate();
  m_on_change(this);
}

TDateTime TDateTimePicker::Date() const { return std::floor(m_value); }
void TDateTimePicker::SetDate(TDateTime Value) {
  // Joins the new whole days to the old fraction: with 37987.5 held, setting 37990 gives 37990.5.
  SetDateTime(std::floor(Value) + (m_value - std::floor(m_value)));
}
TDateTime TDateTimePicker::Time() const { return m_value - std::floor(m_value); }
void TDateTimePicker::SetTime(TDateTime Value) {
  // The mirror of SetDate: only the fraction of Value counts, and the day held stays.
  SetDateTime(std::floor(m_value) + (Value - std::floor(Value)));
}

void TDateTimePicker::SetKind(TDateTimeKind Value) {
  m_kind = Value;
  Invalidate();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat Value) {
  m_format = Value;
  Invalidate();
}

void TDateTimePicker::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

String TDateTimePicker::DisplayText() const {
  if (m_kind == dtkTime) return FormatTime(m_value);
  return m_format == dfLong ? FormatLongDate(m_value) : FormatShortDate(m_value);
}

TRect TDateTimePicker::ButtonRect() const {
  const TRect c = ClientRect();
  // The button is as wide as a vertical scroll bar, but never wider than the field. In a client
  // area 10 wide with a scroll bar of 17, the left edge is held at 0 instead of -7.
  return TRect(std::max(c.Right - GetSystemMetrics(SM_CXVSCROLL), c.Left), c.Top, c.Right, c.Bottom);
}

void TDateTimePicker::PaintWindow(HDC DC) {
  const TRect c = ClientRect();
  vcl::fill(DC, c, Color());
  const TRect button = ButtonRect();
  const UINT inactive = Enabled() ? 0 : DFCS_INACTIVE;
  if (m_kind == dtkTime) {
    // The split at half the height, rounded down, matches the test in WMLButtonDown; change both
    // together, or clicks will miss the arrow drawn.
    RECT up{button.Left, button.Top, button.Right, button.Top + button.Height() / 2};
    RECT down{button.Left, up.bottom, button.Right, button.Bottom};
    DrawFrameControl(DC, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
    DrawFrameControl(DC, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
  } else {
    RECT r = button;
    // The button looks pressed while the calendar is down, which is why SetDroppedDown and
    // close_up both invalidate the field.
    DrawFrameControl(DC, &r, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (DroppedDown() ? DFCS_PUSHED | DFCS_FLAT : 0) | inactive);
  }
  // A copy, so that graying the text of a disabled picker leaves the control's own font alone.
  TFont font;
  font.Assign(Font());
  if (!Enabled()) font.SetColor(clGrayText);
  const RECT text{c.Left + 2, c.Top, button.Left - 1, c.Bottom};
  vcl::draw_text(DC, font, DisplayText(), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true);
  if (Focused()) {
    const RECT focus{c.Left + 1, c.Top + 1, button.Left - 1, c.Bottom - 1};
    DrawFocusRect(DC, &focus);
  }
}

void TDateTimePicker::step(int Delta) {
  if (m_kind == dtkTime) {
    // A minute at a time, wrapping within the day.
    const double minutes = std::round(Time() * 1440.0) + Delta;
    // A floored remainder, which wraps both ways: 1440 becomes 0, and -1 becomes 1439, or 23:59.
    // The date does not move, as SetTime keeps it.
    const double wrapped = minutes - 1440.0 * std::floor(minutes / 1440.0);
    SetTime(wrapped / 1440.0);
    return;
  }
  SetDate(Date() + Delta);
}

void TDateTimePicker::SetDroppedDown(bool Value) {
  // A time picker has no calendar, so for dtkTime the request is ignored.
  if (Value == DroppedDown() || m_kind == dtkTime) return;
  if (!Value) return close_up(false);
  // Left and Top are relative to the parent, but a popup is placed in screen coordinates, so the
  // point under the field is converted.
  const TPoint origin = Parent() != nullptr ? Parent()->ClientToScreen(TPoint(Left(), Top() + Height()))
                                            : TPoint(Left(), Top() + Height());
  // The calendar kept from the last closing is freed only now, so at most one closed calendar is
  // held at a time.
  m_closed_calendar.reset();
  m_calendar = std::make_unique<TPickerCalendar>(this);
  m_calendar->SetBounds(origin.X, origin.Y, m_calendar->Width(), m_calendar->Height());
  if (HandleAllocated()) m_calendar->HandleNeeded();
  Invalidate();
}

void TDateTimePicker::close_up(bool Take) {
  // Callers need not check first: losing the focus calls this whether or not a calendar is down.
  if (m_calendar == nullptr) return;
  const TDateTime picked = m_calendar->Date();
  // The date is read before this move empties m_calendar. From here DroppedDown() is false, so a
  // nested close_up returns at once, and an OnChange handler run by SetDate finds the picker
  // already closed.
  m_closed_calendar = std::move(m_calendar);
  m_closed_calendar->Hide();
  if (Take) SetDate(picked);
  Invalidate();
}

void TDateTimePicker::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  // The focus is taken before the button is tested, so a click on the text focuses the field too.
  if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
  const TPoint p(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(Message.LParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(Message.LParam))));
  const TRect button = ButtonRect();
  if (!contains(button, p)) return;
  if (m_kind == dtkTime) return step(p.Y < button.Top + button.Height() / 2 ? 1 : -1);
  SetDroppedDown(!DroppedDown());
}

void TDateTimePicker::WMKeyDown(TMessage& Message) {
  const auto key = static_cast<UINT>(Message.WParam);
  // The calendar never has the focus, so its keys arrive here. Return takes its day, Escape leaves
  // the value alone, and every other key is passed on to it, F4 included.
  if (DroppedDown()) {
    if (key == VK_RETURN) return close_up(true);
    if (key == VK_ESCAPE) return close_up(false);
    m_calendar->Perform(WM_KEYDOWN, Message.WParam, Message.LParam);
    return;
  }
  if (key == VK_F1 + 3) return SetDroppedDown(true);  // F4
  if (key == VK_UP) return step(1);
  if (key == VK_DOWN) return step(-1);
  TWinControl::WMKeyDown(Message);
}

void TDateTimePicker::WMKillFocus(TMessage& Message) {
  // Leaving the field closes the calendar without taking its day.
  close_up(false);
  TWinControl::WMFocus(Message);
}

void TDateTimePicker::DTMessage(TMessage& Message) {
  // Both messages carry a SYSTEMTIME pointer in LParam: one fills it, the other reads it.
  auto* st = reinterpret_cast<SYSTEMTIME*>(Message.LParam);
  if (st == nullptr) return;
  if (Message.Msg == DTM_GETSYSTEMTIME) {
    int y = 0;
    int m = 0;
    int d = 0;
    DecodeDate(m_value, y, m, d);
    // Rounds and wraps as FormatTime does, so the time reported is the time shown. In the
    // structure below the weekday counts from 0 for Sunday, hence DayOfWeek less 1.
    const auto seconds = static_cast<int>(std::lround(Time() * 86400.0)) % 86400;
    *st = SYSTEMTIME{static_cast<WORD>(y),
                     static_cast<WORD>(m),
                     static_cast<WORD>(DayOfWeek(m_value) - 1),
                     static_cast<WORD>(d),
                     static_cast<WORD>(seconds / 3600),
                     static_cast<WORD>(seconds / 60 % 60),
                     static_cast<WORD>(seconds % 60),
                     0};
    Message.Result = GDT_VALID;
    return;
  }
  // The month is checked before DaysInMonth is asked, so that function only sees 1 to 12. A date
  // such as 30 February is refused here; EncodeDate would roll it into March.
  if (st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth)) {
    Message.Result = FALSE;
    return;
  }
  // The time becomes a fraction of the day: 18:00:00 is 64800 / 86400, or 0.75. Going through
  // SetDateTime, a changed value repaints the field and raises OnChange.
  SetDateTime(EncodeDate(st->wYear, st->wMonth, st->wDay) +
              (st->wHour * 3600.0 + st->wMinute * 60.0 + st->wSecond) / 86400.0);
  Message.Result = TRUE;
}
