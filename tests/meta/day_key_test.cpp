// Day keys on the local calendar. These run again under zones with and without
// daylight saving (see tests/CMakeLists.txt), so nothing here assumes a zone.
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "meta/day_key.h"

namespace nimbra {
namespace {

TEST(DayKey, NoonAndMidnightOfADayGiveThatDay) {
    for (const char *key : {"2026-01-01", "2026-12-29", "2027-03-28", "2027-10-31", "2027-04-04", "2027-10-03",
                            "2028-02-29", "1969-12-31", "2036-12-31"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(localNoon(key));
        ASSERT_TRUE(localMidnight(key));
        EXPECT_EQ(dayKey(*localNoon(key)), key);
        EXPECT_EQ(dayKey(*localMidnight(key)), key);
        EXPECT_EQ(dayKey(*localMidnight(key) - 1), dayKey(*localNoon(key) - kDayMs)); // the last moment of the day before
    }
}

TEST(DayKey, ParseIsLenientAboutDigitsAndRollsOver) {
    EXPECT_EQ(localMidnight("2026-1-5"), localMidnight("2026-01-05"));
    EXPECT_EQ(localMidnight("2026-13-01"), localMidnight("2027-01-01"));
    EXPECT_EQ(localMidnight("2027-02-29"), localMidnight("2027-03-01"));
    for (const char *bad : {"", "2026", "2026-01", "2026-01-01-01", "2026--01", "2026-01-", "-01-01", "2026-0a-01",
                            "2026-01-01 ", "+2026-01-01", "9999999-01-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(localMidnight(bad));
        EXPECT_FALSE(localNoon(bad));
    }
}

TEST(DayKey, CountIncludesBothEnds) {
    struct Case {
        const char *a, *b;
        int days;
    };
    for (const Case &c : {Case{"2026-12-29", "2026-12-29", 1}, Case{"2026-12-01", "2027-02-28", 90},
                          Case{"2027-03-01", "2027-05-31", 92}, Case{"2027-09-01", "2027-11-30", 91},
                          Case{"2028-02-28", "2028-03-01", 3}, Case{"2027-01-06", "2026-12-30", -6},
                          Case{"2026-1-5", "2026-01-06", 2}, Case{"nonsense", "2026-01-06", 0}}) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(dayCount(c.a, c.b), c.days);
    }
}

// Every consecutive pair of days counts 2, whatever the local midnights' distance;
// the same for whole years from 1 January.
TEST(DayKey, CountIsWholeDaysAcrossEveryDaylightSavingChange) {
    using namespace std::chrono;
    sys_days first = year{2026} / January / 1, last = year{2036} / December / 31;
    auto key = [](sys_days d) {
        year_month_day ymd{d};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
        return std::string(text);
    };
    std::string start = key(first), previous = start;
    for (sys_days d = first + days{1}; d <= last; d += days{1}) {
        std::string today = key(d);
        ASSERT_EQ(dayCount(previous, today), 2) << today;
        ASSERT_EQ(dayKey(*localNoon(previous) + kDayMs), today);
        ASSERT_EQ(dayCount(start, today), (d - first).count() + 1) << today;
        previous = today;
    }
}

TEST(DayKey, StrictFormIsARealDateWrittenInFull) {
    for (const char *good : {"2026-12-29", "2028-02-29", "2000-02-29", "2026-01-31", "2026-04-30", "0001-01-01"})
        EXPECT_TRUE(isDayKey(good)) << good;
    for (const char *bad :
         {"2027-02-29", "1900-02-29", "2026-1-05", "2026-01-5", "2026-13-01", "2026-00-10", "2026-04-31", "2026-01-00",
          "26-01-05", "2026/01/05", "2026-01-05x", " 2026-01-05", "2026-+1-05", "20261-01-05", ""})
        EXPECT_FALSE(isDayKey(bad)) << bad;
}

// The zone checks guard the daylight-saving runs: a zone name that is not installed
// silently falls back to UTC, and then those runs would prove nothing.
TEST(DayKeyZone, HasDaylightSavingWhenExpected) {
    const char *expect = std::getenv("GLINTARA_TZ_HAS_DST");
    if (!expect) GTEST_SKIP() << "no zone expectation set";
    int uneven = 0;
    Instant midnight = *localMidnight("2027-01-01");
    for (int day = 1; day <= 365; ++day) {
        Instant next = *localMidnight(dayKey(midnight + kDayMs + kDayMs / 2));
        if (next - midnight != kDayMs) ++uneven;
        midnight = next;
    }
    EXPECT_EQ(uneven, std::string(expect) == "1" ? 2 : 0) << "TZ=" << (std::getenv("TZ") ? std::getenv("TZ") : "");
}

} // namespace
} // namespace nimbra
