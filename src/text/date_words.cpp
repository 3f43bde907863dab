/*
 * Writes a date as day, month name and year mark, and reads such a text or dd.mm.yyyy back.
 * Reading works from left to right on a string_view whose front is cut off as each part is
 * recognised, and a part that does not fit ends in nullopt. Both directions share one table of
 * Windows-1251 month names, built on first use. The calendar check comes last, once day, month and
 * year are known.
 */
#include "text/date_words.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "text/cp1251.h"

namespace tarilon {

namespace {

// The months' names in the genitive, Windows-1251 lower case.
const std::array<std::string, 12>& month_names() {
    static const std::array<std::string, 12> months = [] {
        const std::array<const char*, 12> utf8 = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                                  "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
        std::array<std::string, 12> out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            out[i] = utf8_to_cp1251(utf8[i]);
        }
        return out;
    }();
    return months;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits, at most `most` of them, from the front of `text`.
std::optional<int> take_number(std::string_view& text, std::size_t most) {
    std::size_t n = 0;
    int value = 0;
    while (n < text.size() && is_digit(text[n])) {
        // A run longer than the limit fails instead of being split; text is cut only on success.
        // The limits used here, 2 and 4, also keep value far from overflow.
        if (++n > most) {
            return std::nullopt;
        }
        value = value * 10 + (text[n - 1] - '0');
    }
    if (n == 0) {
        return std::nullopt;
    }
    text.remove_prefix(n);
    return value;
}

void skip_blanks(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
}

}  // namespace

std::string date_in_words(const CalendarDate& date) {
    const std::array<std::string, 12>& months = month_names();
    static const std::string year_mark = utf8_to_cp1251("г.");

    // The fixed pattern dd.mm.yyyy, cut into its parts, so the year always
    // shows four digits and the day two.
    char pattern[32];
    // The remainders keep non-negative parts to two, two and four digits, so the fixed offsets 0
    // and 6 below hold.
    std::snprintf(pattern, sizeof pattern, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
    const std::string text(pattern);
    const std::string day = text.substr(0, 2);
    const std::string year = text.substr(6, 4);
    // Tests the month itself, not its remainder: 108 stands as 08 in the pattern but gets no name.
    const std::string month =
        date.month >= 1 && date.month <= 12 ? months[static_cast<std::size_t>(date.month - 1)] : std::string();
    return day + ' ' + month + ' ' + year + year_mark;
}

bool is_calendar_date(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 and 2024 are leap years, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<CalendarDate> date_from_words(std::string_view text) {
    skip_blanks(text);
    const std::optional<int> day = take_number(text, 2);
    if (!day) {
        return std::nullopt;
    }
    int month = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        const std::optional<int> number = take_number(text, 2);
        if (!number || text.empty() || text.front() != '.') {
            return std::nullopt;
        }
        text.remove_prefix(1);
        // 0 or 13 passes here and is refused by the calendar check at the end.
        month = *number;
    } else {
        skip_blanks(text);
        std::size_t end = 0;
        // A digit also ends the name, so "19декабря2026" is read too.
        while (end < text.size() && text[end] != ' ' && !is_digit(text[end])) {
            ++end;
        }
        const std::string name = lower_cp1251(text.substr(0, end));
        const std::array<std::string, 12>& months = month_names();
        for (std::size_t i = 0; i < months.size() && month == 0; ++i) {
            month = months[i] == name ? static_cast<int>(i) + 1 : 0;
        }
        if (month == 0) {
            return std::nullopt;
        }
        text.remove_prefix(end);
        skip_blanks(text);
    }
    std::string_view year_digits = text;
    const std::optional<int> year = take_number(text, 4);
    // take_number refuses more than four digits; the length taken rules out fewer, such as "26".
    if (!year || year_digits.size() - text.size() != 4) {
        return std::nullopt;
    }
    skip_blanks(text);
    static const std::string year_mark = utf8_to_cp1251("г");
    const std::string rest = lower_cp1251(text);
    // tail only views rest, which has to outlive it.
    std::string_view tail = rest;
    if (tail.starts_with(year_mark)) {
        tail.remove_prefix(year_mark.size());
        if (tail.starts_with('.')) {
            tail.remove_prefix(1);
        }
    }
    skip_blanks(tail);
    if (!tail.empty() || !is_calendar_date(*year, month, *day)) {
        return std::nullopt;
    }
    return CalendarDate{*year, month, *day};
}

CalendarDate today_local() {
    const std::tm local = local_time_now();
    // std::tm counts years from 1900 and months from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    // The two functions take their arguments in opposite order, and both fill the caller's own
    // std::tm.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

}  // namespace tarilon
