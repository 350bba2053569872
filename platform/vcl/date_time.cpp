// Calendar arithmetic over the proleptic Gregorian calendar, through the standard library's.
#include "platform/vcl/date_time.h"

#include <chrono>
#include <cmath>
#include <string>

#include "platform/kernel/unicode.h"

namespace {

using namespace std::chrono;

// Day 0 of TDateTime.
constexpr sys_days kEpoch = sys_days(year{1899} / December / 30);

// Pads to at least two digits and never cuts: 7 gives "07", 12 gives "12".
String two_digits(unsigned v) { return kernel::to_utf16((v < 10 ? "0" : "") + std::to_string(v)); }

// The floor, not a cast alone, picks the day, because a cast truncates toward zero. For -0.25 the
// floor gives day -1, 29 December 1899, where truncation would give day 0.
year_month_day ymd_of(TDateTime date) {
  return year_month_day(kEpoch + days(static_cast<long>(std::floor(date))));
}

}  // namespace

TDateTime EncodeDate(int Year, int Month, int Day) {
  // Only the first of the month goes through the calendar; Day is then added as a plain count,
  // which makes it roll over. For 31 February 2001 that is 1 February plus 30 days, 3 March. Month
  // itself must be 1 to 12, as it does not roll.
  const sys_days first = sys_days(year{Year} / month{static_cast<unsigned>(Month)} / 1);
  return static_cast<TDateTime>((first - kEpoch).count() + Day - 1);
}

void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day) {
  const year_month_day d = ymd_of(Date);
  Year = static_cast<int>(d.year());
  Month = static_cast<int>(static_cast<unsigned>(d.month()));
  Day = static_cast<int>(static_cast<unsigned>(d.day()));
}

int DayOfWeek(TDateTime Date) {
  // Takes the same floor as ymd_of, so weekday and date agree for any time of day. c_encoding
  // counts from 0 for Sunday, hence the 1 added.
  const weekday w(kEpoch + days(static_cast<long>(std::floor(Date))));
  return static_cast<int>(w.c_encoding()) + 1;
}

int DaysInMonth(int Year, int Month) {
  const year_month_day_last last(year{Year}, month_day_last(month{static_cast<unsigned>(Month)}));
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

String FormatShortDate(TDateTime Date) {
  const year_month_day d = ymd_of(Date);
  return two_digits(static_cast<unsigned>(d.day())) + u"/" + two_digits(static_cast<unsigned>(d.month())) +
         u"/" + kernel::to_utf16(std::to_string(static_cast<int>(d.year())));
}

String FormatLongDate(TDateTime Date) {
  const year_month_day d = ymd_of(Date);
  return kernel::to_utf16(std::to_string(static_cast<unsigned>(d.day()))) + u" " +
         MonthName(static_cast<int>(static_cast<unsigned>(d.month()))) + u" " +
         kernel::to_utf16(std::to_string(static_cast<int>(d.year())));
}

String FormatTime(TDateTime Time) {
  const double fraction = Time - std::floor(Time);
  // Rounds to the nearest second, since a fraction rarely holds one exactly. The last half second
  // of a day rounds to 86400, which the remainder turns into 0:00:00 instead of 24:00:00. For 0.75
  // the result is 64800, shown as 18:00:00.
  const auto seconds = static_cast<unsigned>(std::lround(fraction * 86400.0)) % 86400u;
  return kernel::to_utf16(std::to_string(seconds / 3600)) + u":" + two_digits(seconds / 60 % 60) + u":" +
         two_digits(seconds % 60);
}

String MonthName(int Month) {
  static const char16_t* const kNames[] = {u"January",   u"February", u"March",    u"April",
                                           u"May",       u"June",     u"July",     u"August",
                                           u"September", u"October",  u"November", u"December"};
  // A month outside 1 to 12 gives an empty string rather than an error.
  return Month >= 1 && Month <= 12 ? String(kNames[Month - 1]) : String();
}

String ShortDayName(int DayOfWeek) {
  static const char16_t* const kNames[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  return DayOfWeek >= 1 && DayOfWeek <= 7 ? String(kNames[DayOfWeek - 1]) : String();
}

TDateTime DateTimeFromText(const String& Text) {
  try {
    // stod stops at the first character that does not belong to the number, so text after it is
    // ignored. It throws when no number starts the text or the number is out of range, and both
    // end as 0.
    return std::stod(kernel::to_utf8(Text));
  } catch (const std::exception&) {
    return 0;
  }
}
