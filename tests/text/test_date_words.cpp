#include <gtest/gtest.h>

#include <ctime>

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
