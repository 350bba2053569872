// Calendars: TMonthCalendar, a month's days under a title with arrows, and TCalendar, a grid of a month.
#pragma once

#include "platform/vcl/date_time.h"
#include "platform/vcl/forms.h"

/// A month in a sunken box: a title bar with the month and year and arrows to the months before and
/// after, the weekday names (weeks start on Sunday), then six weeks of days, the days of the months
/// around in grey and the selected one highlighted. A click picks a day (or turns the month at an
/// arrow); the arrow keys move by a day or a week, Page Up and Down by a month. Answers MCM_GETCURSEL
/// and MCM_SETCURSEL. It marks no "today": what it shows depends on Date alone.
class TMonthCalendar : public TWinControl {
  VCL_DECLARE_CLASS(TMonthCalendar)
 public:
  explicit TMonthCalendar(TComponent* AOwner);

  TDateTime Date() const { return m_date; }
  void SetDate(TDateTime Value);
  /// The title bar, and a day's cell (Week 0-5, Column 0-6), in client coordinates.
  TRect TitleRect() const;
  TRect DayRect(int Week, int Column) const;
  /// The date shown in a cell.
  TDateTime DayAt(int Week, int Column) const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void MCMessage(TMessage& Message);
  friend struct MonthCalendarAccess;

 private:
  int row_height() const;
  TDateTime first_cell() const;
  void add_months(int Months);
  TDateTime m_date;
};

/// A month as a grid: a row of weekday names over the days in cells with grid lines; the selected day's
/// cell is highlighted. Year, Month and Day select it; a click on a day or the arrow keys move it.
class TCalendar : public TCustomControl {
  VCL_DECLARE_CLASS(TCalendar)
 public:
  explicit TCalendar(TComponent* AOwner);

  int Year() const { return m_year; }
  void SetYear(int Value);
  int Month() const { return m_month; }
  void SetMonth(int Value);
  int Day() const { return m_day; }
  void SetDay(int Value);
  TDateTime CalendarDate() const { return EncodeDate(m_year, m_month, m_day); }
  void SetCalendarDate(TDateTime Value);
  /// A cell of the grid (row 0 holds the weekday names) in client coordinates.
  TRect CellRect(int Column, int Row) const;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void WMLButtonDown(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  friend struct CalendarAccess;

 private:
  /// The row and column of a day of the month.
  void cell_of(int Day, int& Column, int& Row) const;
  int m_year = 2000;
  int m_month = 1;
  int m_day = 1;
};
