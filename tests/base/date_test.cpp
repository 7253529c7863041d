/*
 * Checks the text form of a calendar day: it is written zero-padded as year-month-day, read back
 * strictly, and stepped back by one day.
 */
#include "base/date.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(DayKey, WritesAndReadsDates) {
    EXPECT_EQ(dayKey({2025, 1, 1}), "2025-01-01");
    EXPECT_EQ(dayKey({987, 12, 31}), "0987-12-31");
    EXPECT_EQ(todayKey().size(), 10u);
    EXPECT_TRUE(parseDate(todayKey()));
    // Near misses of the form: short or long fields, slashes, a letter, and a month or day that
    // the calendar does not have.
    for (std::string_view bad :
         {"", "2025-1-01", "2025-02-30", "2025-13-01", "2025/01/01", "2025-01-0x", "2025-01-011"})
        EXPECT_FALSE(parseDate(bad)) << bad;
    EXPECT_TRUE(parseDate("2024-02-29"));
}

TEST(DayKey, DayBeforeCrossesMonthsYearsAndLeapDays) {
    struct Case {
        std::string_view day, before;
    } cases[] = {{"2025-03-02", "2025-03-01"},
                 {"2025-03-01", "2025-02-28"},
                 {"2024-03-01", "2024-02-29"},
                 {"2025-01-01", "2024-12-31"},
                 {"nonsense", ""}};
    for (const Case &c : cases) EXPECT_EQ(dayBefore(c.day), c.before) << c.day;
}

} // namespace
} // namespace glintara
