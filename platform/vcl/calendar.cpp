// TMonthCalendar and TCalendar.
#include "platform/vcl/calendar.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/unicode.h"
#include "platform/user/text_control_messages.h"
#include "platform/user/winuser.h"
#include "platform/vcl/control_input.h"
#include "platform/vcl/control_paint.h"
#include "platform/vcl/text_metrics.h"

// Shows a month as a grid of days in two controls and moves the selected day by mouse and
// keyboard. TMonthCalendar keeps a single whole-day date and works out the visible month from it,
// using DayRect and DayAt both to paint and to find the clicked cell, so the two must stay in
// step. TCalendar keeps year, month and day apart and does the same through cell_of and CellRect.
// Input ends in the setters, which store the new value and invalidate the window for repainting.
// The access structs republish protected handlers so that the message tables can name them.
struct MonthCalendarAccess : TMonthCalendar {
  using TMonthCalendar::MCMessage;
  using TMonthCalendar::WMKeyDown;
  using TMonthCalendar::WMLButtonDown;
};
struct CalendarAccess : TCalendar {
  using TCalendar::WMKeyDown;
  using TCalendar::WMLButtonDown;
};

namespace {

using vcl::contains;
using vcl::key_down;
using vcl::point_of;
using vcl::upper;

const TPropInfo kMonthCalendarProps[] = {
    DateTimeProp<&TMonthCalendar::Date, &TMonthCalendar::SetDate>("Date"),
};
const TMessageEntry kMonthCalendarMessages[] = {
    MessageHandler<&MonthCalendarAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&MonthCalendarAccess::WMKeyDown>(WM_KEYDOWN),
    MessageHandler<&MonthCalendarAccess::MCMessage>(MCM_GETCURSEL),
    MessageHandler<&MonthCalendarAccess::MCMessage>(MCM_SETCURSEL),
};
const TPropInfo kCalendarProps[] = {
    IntProp<&TCalendar::Year, &TCalendar::SetYear>("Year"),
    IntProp<&TCalendar::Month, &TCalendar::SetMonth>("Month"),
    IntProp<&TCalendar::Day, &TCalendar::SetDay>("Day"),
};
const TMessageEntry kCalendarMessages[] = {
    MessageHandler<&CalendarAccess::WMLButtonDown>(WM_LBUTTONDOWN),
    MessageHandler<&CalendarAccess::WMKeyDown>(WM_KEYDOWN),
};

String number(int n) { return kernel::to_utf16(std::to_string(n)); }

void centred(HDC dc, const TFont& font, const String& text, const TRect& r, TColor color) {
  // The colour is set on a copy because the caller's font is const, often the control's own.
  TFont f;
  f.Assign(&font);
  f.SetColor(color);
  vcl::draw_text(dc, f, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, true);
}

// A small filled triangle pointing left or right, centred in r.
void arrow(HDC dc, const TRect& r, bool left, TColor color) {
  // Four one-pixel columns, 1, 3, 5 and 7 pixels high, are drawn from the tip to the base. The
  // left arrow starts at cx - 2 and grows rightwards, the right one starts at cx + 1 and grows
  // leftwards.
  const int cx = (r.Left + r.Right) / 2;
  const int cy = (r.Top + r.Bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    const int x = left ? cx - 2 + i : cx + 1 - i;
    vcl::fill(dc, RECT{x, cy - i, x + 1, cy + i + 1}, color);
  }
}

}  // namespace

VCL_DEFINE_CLASS(TMonthCalendar, TWinControl, .Construct = &ConstructComponent<TMonthCalendar>,
                 VCL_TABLE(Props, kMonthCalendarProps), VCL_TABLE(Messages, kMonthCalendarMessages))
VCL_DEFINE_CLASS(TCalendar, TCustomControl, .Construct = &ConstructComponent<TCalendar>,
                 VCL_TABLE(Props, kCalendarProps), VCL_TABLE(Messages, kCalendarMessages))

// ---------------------------------------------------------------------------------------------
// TMonthCalendar

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), m_date(EncodeDate(2000, 1, 1)) {
  SetBounds(0, 0, 191, 154);
  SetTabStop(true);
  SetColor(clWindow);
}

void TMonthCalendar::SetDate(TDateTime Value) {
  // The time of day is dropped because painting finds the selected cell by exact equality with
  // whole dates; with a fraction left in, no cell would be highlighted.
  m_date = std::floor(Value);
  Invalidate();
}

void TMonthCalendar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// The space under the title holds seven rows: the weekday names and six weeks. A client height of
// 150 with a title of 24 gives rows of 18; the minimum of 1 keeps rows from vanishing in a tiny
// window.
int TMonthCalendar::row_height() const {
  const TRect c = ClientRect();
  return std::max((c.Height() - TitleRect().Height()) / 7, 1);
}

// The height follows the font. It also sets the width of the two arrow areas and the top of the
// day grid, so a change here moves all of them.
TRect TMonthCalendar::TitleRect() const {
  const vcl::TextMeasure measure(Font()->Handle());
  return TRect(0, 0, ClientRect().Right, measure.height() + 8);
}

// Pixels left over by the division are split between the sides: a width of 187 gives columns of 26
// and a left edge of 2. Week -1 is valid and yields the row of weekday names directly under the
// title.
TRect TMonthCalendar::DayRect(int Week, int Column) const {
  const TRect c = ClientRect();
  const int w = c.Width() / 7;
  const int left = (c.Width() - 7 * w) / 2;
  const int top = TitleRect().Bottom + row_height() * (Week + 1);
  return TRect(left + Column * w, top, left + (Column + 1) * w, top + row_height());
}

// Steps back from the first of the month to the Sunday on or before it. 1 January 2000 was a
// Saturday, for which DayOfWeek gives 7, so the first cell is 26 December 1999. At most 6 leading
// days plus 31 make 37, which fits the 42 cells.
TDateTime TMonthCalendar::first_cell() const {
  int y = 0;
  int m = 0;
  int d = 0;
  DecodeDate(m_date, y, m, d);
  const TDateTime first = EncodeDate(y, m, 1);
  return first - (DayOfWeek(first) - 1);
}

TDateTime TMonthCalendar::DayAt(int Week, int Column) const { return first_cell() + Week * 7 + Column; }

void TMonthCalendar::add_months(int Months) {
  int y = 0;
  int m = 0;
  int d = 0;
  DecodeDate(m_date, y, m, d);
  // Counting months from year 0 makes the year carry over by itself: December 2000 plus one is
  // 24012, which splits into year 2001 and month 1.
  int index = y * 12 + (m - 1) + Months;
  y = index / 12;
  m = index % 12 + 1;
  // The day is cut to the length of the new month, so 31 January 2001 moves to 28 February. The
  // old day is not remembered: going back gives 28 January.
  SetDate(EncodeDate(y, m, std::min(d, DaysInMonth(y, m))));
}

void TMonthCalendar::PaintWindow(HDC DC) {
  const TRect c = ClientRect();
  vcl::fill(DC, c, Color());
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(m_date, year, month, day);
  const TRect title = TitleRect();
  vcl::fill(DC, title, clActiveCaption);
  TFont bold;
  bold.Assign(Font());
  bold.SetStyle(TFontStyles{fsBold});
  centred(DC, bold, MonthName(month) + u" " + number(year), title, clCaptionText);
  const int h = title.Height();
  arrow(DC, TRect(title.Left, title.Top, title.Left + h, title.Bottom), true, clCaptionText);
  arrow(DC, TRect(title.Right - h, title.Top, title.Right, title.Bottom), false, clCaptionText);
  // Weekday names over a line.
  for (int col = 0; col < 7; ++col) {
    TRect r = DayRect(-1, col);
    centred(DC, *Font(), ShortDayName(col + 1), r, clHighlight);
  }
  const TRect first = DayRect(0, 0);
  vcl::fill(DC, RECT{first.Left, first.Top - 1, DayRect(0, 6).Right, first.Top}, clBtnShadow);
  for (int week = 0; week < 6; ++week) {
    for (int col = 0; col < 7; ++col) {
      const TDateTime date = DayAt(week, col);
      int y = 0;
      int m = 0;
      int d = 0;
      DecodeDate(date, y, m, d);
      const TRect r = DayRect(week, col);
      const bool selected = date == m_date;
      if (selected) vcl::fill(DC, r, clHighlight);
      const TColor color = selected ? clHighlightText : m != month ? clGrayText : clWindowText;
      centred(DC, *Font(), number(d), r, color);
    }
  }
  // DrawFocusRect inverts pixels, so it comes last, over a background that was fully repainted;
  // drawing it twice would erase it.
  if (Focused()) {
    const RECT focus = c;
    DrawFocusRect(DC, &focus);
  }
}

void TMonthCalendar::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  // A calendar that takes no focus (one dropped down from a picker) leaves it where it is.
  if (TabStop() && HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
  const TPoint p = point_of(Message.LParam);
  const TRect title = TitleRect();
  // Each arrow's click area is a square as wide as the title is high. A click between them is
  // swallowed here and changes nothing.
  if (contains(title, p)) {
    if (p.X < title.Left + title.Height()) add_months(-1);
    if (p.X >= title.Right - title.Height()) add_months(1);
    return;
  }
  for (int week = 0; week < 6; ++week) {
    for (int col = 0; col < 7; ++col) {
      // A grey day can be picked too; the date then lies in the neighbouring month, and the next
      // paint shows that month.
      if (contains(DayRect(week, col), p)) return SetDate(DayAt(week, col));
    }
  }
}

// Days and weeks are added to the date itself, so moving left from the 1st lands on the last day
// of the month before. Other keys go to the base class.
void TMonthCalendar::WMKeyDown(TMessage& Message) {
  switch (Message.WParam) {
    case VK_LEFT:
      return SetDate(m_date - 1);
    case VK_RIGHT:
      return SetDate(m_date + 1);
    case VK_UP:
      return SetDate(m_date - 7);
    case VK_DOWN:
      return SetDate(m_date + 7);
    case VK_PRIOR:
      return add_months(-1);
    case VK_NEXT:
      return add_months(1);
    default:
      TWinControl::WMKeyDown(Message);
  }
}

void TMonthCalendar::MCMessage(TMessage& Message) {
  auto* st = reinterpret_cast<SYSTEMTIME*>(Message.LParam);
  Message.Result = FALSE;
  if (st == nullptr) return;
  // SYSTEMTIME counts weekdays from 0 for Sunday while DayOfWeek starts at 1, hence the
  // subtraction below. The time fields are returned as zero.
  if (Message.Msg == MCM_GETCURSEL) {
    int y = 0;
    int m = 0;
    int d = 0;
    DecodeDate(m_date, y, m, d);
    *st = SYSTEMTIME{static_cast<WORD>(y),
                     static_cast<WORD>(m),
                     static_cast<WORD>(DayOfWeek(m_date) - 1),
                     static_cast<WORD>(d),
                     0,
                     0,
                     0,
                     0};
    Message.Result = TRUE;
    return;
  }
  // The month is tested first so that DaysInMonth is reached only with a month from 1 to 12. A
  // rejected date leaves the selection alone and the result FALSE.
  if (st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth))
    return;
  SetDate(EncodeDate(st->wYear, st->wMonth, st->wDay));
  Message.Result = TRUE;
}

// ---------------------------------------------------------------------------------------------
// TCalendar

TCalendar::TCalendar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCalendar::SetYear(int Value) {
  m_year = std::clamp(Value, 1, 9999);
  // The new year must already be stored, as it decides the length of February: 29 February 2000
  // becomes the 28th when the year is set to 2001.
  m_day = std::min(m_day, DaysInMonth(m_year, m_month));
  Invalidate();
}

void TCalendar::SetMonth(int Value) {
  m_month = std::clamp(Value, 1, 12);
  m_day = std::min(m_day, DaysInMonth(m_year, m_month));
  Invalidate();
}

void TCalendar::SetDay(int Value) {
  // The limit comes from the current year and month, so set those first: day 31 given while the
  // month is still April is stored as 30.
  m_day = std::clamp(Value, 1, DaysInMonth(m_year, m_month));
  Invalidate();
}

void TCalendar::SetCalendarDate(TDateTime Value) {
  // All three fields are replaced together, so no day is cut against a half-changed month.
  DecodeDate(Value, m_year, m_month, m_day);
  Invalidate();
}

void TCalendar::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Row 0 is the header and rows 1 to 6 hold the days. Unlike in the month calendar, leftover pixels
// stay at the right and bottom.
TRect TCalendar::CellRect(int Column, int Row) const {
  const TRect c = ClientRect();
  const int w = std::max(c.Width() / 7, 1);
  const int h = std::max(c.Height() / 7, 1);
  return TRect(Column * w, Row * h, (Column + 1) * w, (Row + 1) * h);
}

void TCalendar::cell_of(int Day, int& Column, int& Row) const {
  // The offset counts cells from the first Sunday column. In January 2000, which starts on a
  // Saturday, day 1 has offset 6 (column 6, row 1), day 2 has 7 (column 0, row 2) and day 31 has
  // 36 (column 1, row 6), the furthest any month reaches.
  const int offset = DayOfWeek(EncodeDate(m_year, m_month, 1)) - 1 + Day - 1;
  Column = offset % 7;
  Row = 1 + offset / 7;
}

// The platform's calendar grid: a fixed row of day names in the face colour, one-pixel grid lines in
// the face colour between the cells.
void TCalendar::Paint() {
  HDC dc = Canvas()->Handle();
  const TRect c = ClientRect();
  vcl::fill(dc, c, Color());
  for (int col = 0; col < 7; ++col) {
    const TRect r = CellRect(col, 0);
    vcl::fill(dc, r, clBtnFace);
    RECT edge = r;
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    centred(dc, *Font(), ShortDayName(col + 1), r, clBtnText);
  }
  for (int row = 1; row < 7; ++row) {
    for (int col = 0; col < 7; ++col) {
      const TRect r = CellRect(col, row);
      // Each cell draws only its right and bottom line, so neighbours share a single pixel.
      vcl::fill(dc, RECT{r.Right - 1, r.Top, r.Right, r.Bottom}, clBtnFace);
      vcl::fill(dc, RECT{r.Left, r.Bottom - 1, r.Right, r.Bottom}, clBtnFace);
    }
  }
  for (int d = 1; d <= DaysInMonth(m_year, m_month); ++d) {
    int col = 0;
    int row = 0;
    cell_of(d, col, row);
    TRect r = CellRect(col, row);
    // Leaving out the last column and row keeps the highlight off the grid lines.
    r.Right -= 1;
    r.Bottom -= 1;
    const bool selected = d == m_day;
    if (selected) vcl::fill(dc, r, clHighlight);
    centred(dc, *Font(), number(d), r, selected ? clHighlightText : clWindowText);
  }
}

void TCalendar::WMLButtonDown(TMessage& Message) {
  if (!Enabled()) return;
  if (HandleAllocated() && GetFocus() != Handle()) ::SetFocus(Handle());
  const TPoint p = point_of(Message.LParam);
  // Only cells holding a day are tested, so a click on a weekday name or a blank cell leaves the
  // selection alone.
  for (int d = 1; d <= DaysInMonth(m_year, m_month); ++d) {
    int col = 0;
    int row = 0;
    cell_of(d, col, row);
    if (contains(CellRect(col, row), p)) return SetDay(d);
  }
}

// The keys never leave the month. Left and Right stop at its ends, while Up and Down do nothing if
// the whole week does not fit: in a 30-day month, Down on the 25th stays there.
void TCalendar::WMKeyDown(TMessage& Message) {
  const int last = DaysInMonth(m_year, m_month);
  switch (Message.WParam) {
    case VK_LEFT:
      return SetDay(std::max(m_day - 1, 1));
    case VK_RIGHT:
      return SetDay(std::min(m_day + 1, last));
    case VK_UP:
      return SetDay(m_day > 7 ? m_day - 7 : m_day);
    case VK_DOWN:
      return SetDay(m_day + 7 <= last ? m_day + 7 : m_day);
    default:
      TCustomControl::WMKeyDown(Message);
  }
}
