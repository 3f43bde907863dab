#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <tuple>

#include "support.h"
#include "text/date_words.h"

namespace tarilon {
namespace {

struct DateCase {
    CalendarDate date;
    const char* expected;
};

class DateInWords : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateInWords, WritesDayMonthNameAndYear) {
    EXPECT_EQ(test::u(date_in_words(GetParam().date)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Months, DateInWords,
    ::testing::Values(DateCase{{2003, 8, 13}, "13 августа 2003г."}, DateCase{{2026, 1, 5}, "05 января 2026г."},
                      DateCase{{2026, 2, 28}, "28 февраля 2026г."}, DateCase{{2024, 3, 1}, "01 марта 2024г."},
                      DateCase{{2024, 4, 30}, "30 апреля 2024г."}, DateCase{{2024, 5, 9}, "09 мая 2024г."},
                      DateCase{{2024, 6, 12}, "12 июня 2024г."}, DateCase{{2024, 7, 31}, "31 июля 2024г."},
                      DateCase{{2024, 9, 2}, "02 сентября 2024г."}, DateCase{{2024, 10, 10}, "10 октября 2024г."},
                      DateCase{{2024, 11, 4}, "04 ноября 2024г."}, DateCase{{2026, 12, 19}, "19 декабря 2026г."},
                      // the year always has four digits
                      DateCase{{999, 12, 31}, "31 декабря 0999г."}));

// The date text of a tab read back as a date: what the program writes, what a
// user types instead, and what is no date.
TEST(DateFromWords, ReadsTheTabsDateTextAndNothingElse) {
    const struct {
        const char* text;
        std::optional<CalendarDate> date;
    } cases[] = {
        {"19 декабря 2026г.", CalendarDate{2026, 12, 19}},
        {"05 января 2026г.", CalendarDate{2026, 1, 5}},
        {"5 января 2026", CalendarDate{2026, 1, 5}},
        {"  5  ЯНВАРЯ  2026 г. ", CalendarDate{2026, 1, 5}},
        {"29 февраля 2024г.", CalendarDate{2024, 2, 29}},
        {"19.12.2026", CalendarDate{2026, 12, 19}},
        {"1.2.2026г.", CalendarDate{2026, 2, 1}},
        {"29 февраля 2026г.", std::nullopt},  // no such day
        {"31 апреля 2026г.", std::nullopt},
        {"32.01.2026", std::nullopt},
        {"19 декабря", std::nullopt},  // no year
        {"19 декабрь 2026г.", std::nullopt},
        {"19 декабря 26г.", std::nullopt},
        {"19 декабря 20261г.", std::nullopt},
        {"19 декабря 2026г. утром", std::nullopt},
        {"декабрь 2026", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<CalendarDate> got = date_from_words(utf8_to_cp1251(c.text));
        ASSERT_EQ(got.has_value(), c.date.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(std::tie(got->year, got->month, got->day), std::tie(c.date->year, c.date->month, c.date->day))
                << c.text;
        }
    }
    // Every date the program writes reads back as itself.
    for (int month = 1; month <= 12; ++month) {
        const CalendarDate date{2025, month, 28};
        const std::optional<CalendarDate> back = date_from_words(date_in_words(date));
        ASSERT_TRUE(back) << month;
        EXPECT_EQ(back->month, month);
    }
}

TEST(TodayLocal, IsTheClockDate) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    const CalendarDate today = today_local();
    EXPECT_EQ(today.year, local.tm_year + 1900);
    EXPECT_EQ(today.month, local.tm_mon + 1);
    EXPECT_EQ(today.day, local.tm_mday);
}

}  // namespace
}  // namespace tarilon
