// Date-time pickers: TDateTimePicker, a field showing a date (with a drop-down button) or a time (with
// up and down arrows).
#pragma once

#include <memory>

#include "platform/vcl/date_time.h"
#include "platform/vcl/forms.h"

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };

class TMonthCalendar;

/// A sunken field with the date (dd/mm/yyyy, or d mmmm yyyy for dfLong) and a drop-down button, or for
/// dtkTime the time (h:mm:ss) and arrows. Up and Down (or the arrows) change the day or the minute; the
/// button or F4 drops a month calendar down under the field, whose day a click or Return takes.
/// Answers DTM_GETSYSTEMTIME and DTM_SETSYSTEMTIME.
class TDateTimePicker : public TWinControl {
  VCL_DECLARE_CLASS(TDateTimePicker)
 public:
  explicit TDateTimePicker(TComponent* AOwner);
  ~TDateTimePicker() override;

  TDateTime DateTime() const { return m_value; }
  void SetDateTime(TDateTime Value);
  TDateTime Date() const;
  void SetDate(TDateTime Value);
  TDateTime Time() const;
  void SetTime(TDateTime Value);
  TDateTimeKind Kind() const { return m_kind; }
  void SetKind(TDateTimeKind Value);
  TDTDateFormat DateFormat() const { return m_format; }
  void SetDateFormat(TDTDateFormat Value);
  /// The text shown.
  String DisplayText() const;
  TRect ButtonRect() const;
  bool DroppedDown() const { return m_calendar != nullptr; }
  void SetDroppedDown(bool Value);
  /// The month calendar while dropped down, else nil.
  TMonthCalendar* DropDownCalendar() const { return m_calendar.get(); }
  const TNotifyEvent& OnChange() const { return m_on_change; }
  void SetOnChange(const TNotifyEvent& Value) { m_on_change = Value; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintWindow(HDC DC) override;
  void WMLButtonDown(TMessage& Message);
  void WMKeyDown(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void DTMessage(TMessage& Message);
  friend struct DateTimePickerAccess;
  friend class TPickerCalendar;

 private:
  void step(int Delta);
  void close_up(bool Take);
  TDateTime m_value;
  TDateTimeKind m_kind = dtkDate;
  TDTDateFormat m_format = dfShort;
  std::unique_ptr<TMonthCalendar> m_calendar;
  std::unique_ptr<TMonthCalendar>
      m_closed_calendar;  // kept until the next drop-down: it may be closing itself
  TNotifyEvent m_on_change;
};
