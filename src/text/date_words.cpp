#include "text/date_words.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "text/cp1251.h"

namespace tarilon {

std::string date_in_words(const CalendarDate& date) {
    static const std::array<std::string, 12> months = [] {
        const std::array<const char*, 12> utf8 = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                                  "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
        std::array<std::string, 12> out;
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            out[i] = utf8_to_cp1251(utf8[i]);
        }
        return out;
    }();
    static const std::string year_mark = utf8_to_cp1251("г.");

    // The fixed pattern dd.mm.yyyy, cut into its parts, so the year always
    // shows four digits and the day two.
    char pattern[32];
    std::snprintf(pattern, sizeof pattern, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
    const std::string text(pattern);
    const std::string day = text.substr(0, 2);
    const std::string year = text.substr(6, 4);
    const std::string month =
        date.month >= 1 && date.month <= 12 ? months[static_cast<std::size_t>(date.month - 1)] : std::string();
    return day + ' ' + month + ' ' + year + year_mark;
}

CalendarDate today_local() {
    const std::tm local = local_time_now();
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local;
}

}  // namespace tarilon
