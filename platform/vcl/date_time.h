// Dates and times as the library keeps them: TDateTime counts days since 30 December 1899, the fraction
// being the time of day.
#pragma once

#include <cstdint>
#include <variant>

#include "platform/vcl/types.h"
#include "platform/vcl/typinfo.h"

using TDateTime = double;

/// The date of a year, month (1-12) and day; days past the month's end roll over.
TDateTime EncodeDate(int Year, int Month, int Day);
void DecodeDate(TDateTime Date, int& Year, int& Month, int& Day);
/// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime Date);
int DaysInMonth(int Year, int Month);
/// "dd/mm/yyyy".
String FormatShortDate(TDateTime Date);
/// "d mmmm yyyy", e.g. "5 March 2001".
String FormatLongDate(TDateTime Date);
/// "h:mm:ss" of the fraction of the day.
String FormatTime(TDateTime Time);
/// The English name of a month (1-12) and the short name of a weekday (1 Sunday - 7 Saturday).
String MonthName(int Month);
String ShortDayName(int DayOfWeek);
/// A number as a form description writes a date: "37987" or "37987.5"; 0 when it is none.
TDateTime DateTimeFromText(const String& Text);

/// A date or time property: form descriptions give it as a number of days, whole or with a fraction.
template <auto Getter, auto Setter, typename Owner = void>
constexpr TPropInfo DateTimeProp(const char* name) {
  using G = vcl_detail::GetterOf<Getter, Owner>;
  using S = vcl_detail::SetterOf<Setter, Owner>;
  return TPropInfo{
      name, TTypeKind::tkString,
      [](const TObject* self, const TPropInfo&) { return TValue(static_cast<std::int64_t>(G::call(self))); },
      [](TObject* self, const TPropInfo&, const TValue& v) {
        if (const auto* n = std::get_if<std::int64_t>(&v)) {
          S::call(self, static_cast<TDateTime>(*n));
          return true;
        }
        const auto* s = std::get_if<String>(&v);
        if (s == nullptr) return false;
        S::call(self, DateTimeFromText(*s));
        return true;
      }};
}
