// The date in words of the deposit form: "13 августа 2003г.".
#pragma once

#include <ctime>
#include <string>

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

// Today's local date.
CalendarDate today_local();

// The local time now, broken down, on every system.
std::tm local_time_now();

}  // namespace tarilon
