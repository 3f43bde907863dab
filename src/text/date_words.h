// The date in words of the deposit form: "13 августа 2003г.".
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tarilon {

struct CalendarDate {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
};

// Day as two digits, a blank, the month's name in the genitive, a blank, the
// year as four digits and "г." (Windows-1251). A month outside 1 to 12 has no
// name and gives the empty text for it.
std::string date_in_words(const CalendarDate& date);

// The date of a date text as the tab holds it: "19 декабря 2026г." (the
// month's name in the genitive, any case; "г." and the blanks around the
// parts optional) or "19.12.2026". Nothing for any other text or a day the
// calendar does not have (Windows-1251).
std::optional<CalendarDate> date_from_words(std::string_view text);

// Whether the calendar has that day (the Gregorian leap years).
bool is_calendar_date(int year, int month, int day);

// Today's local date.
CalendarDate today_local();

// The local time now, broken down, on every system.
std::tm local_time_now();

}  // namespace tarilon
