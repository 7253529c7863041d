// Which season runs on a local date, and which event comes next. These run again
// under zones with and without daylight saving (see tests/CMakeLists.txt).
#include <chrono>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "meta/season_calendar.h"

namespace nimbra {
namespace {

using nlohmann::json;

// The result is dereferenced unchecked, so a key must be a real calendar date. Noon lies hours
// from both ends of the day, so a clock change at night does not push the instant onto a
// neighbouring date.
Instant noon(const char *key) { return *localNoon(key); }

SeasonFile fileOf(json seasons) {
    return seasonFileFromJson({{"v", 1}, {"updated", "2026-11-28"}, {"seasons", std::move(seasons)}});
}

// The id doubles as the name. The window's fields are merged in last, so a test can pass from and
// to, a dates list or an unknown field through the same argument.
json entry(const char *id, const char *kind, json window) {
    json e = {{"id", id}, {"name", id}, {"kind", kind}, {"palette", {{"base", "#123456"}}}};
    e.update(window);
    return e;
}

TEST(SeasonCalendar, DatedExamples) {
    // A null key means that no season runs, and a null next that no event is near; the numbers
    // beside them are then not compared.
    struct Case {
        const char *day, *key;
        int days, daysLeft;
        const char *next;
        int inDays;
    };
    // Both counts include the day itself. Winter runs from 2026-12-01 to 2027-02-28, which is 31 +
    // 31 + 28 = 90 days; on 29 December 28 of them are over, so 62 are left. The base windows
    // leave out 29 February: in 2032 nothing runs then, while in 2028 the Eid window from 26
    // February to 2 March covers it.
    const Case cases[] = {
        {"2026-12-29", "winter-2026", 90, 62, "newyear", 1},
        {"2026-12-30", "newyear-2026", 8, 8, "ramadan", 40},
        {"2027-01-03", "newyear-2026", 8, 4, "ramadan", 36},
        {"2027-01-06", "newyear-2026", 8, 1, "ramadan", 33},
        {"2027-01-07", "winter-2026", 90, 53, "ramadan", 32},
        {"2027-10-20", "halloween-2027", 14, 14, "newyear", 71},
        {"2027-11-02", "halloween-2027", 14, 1, "newyear", 58},
        {"2027-11-03", "autumn-2027", 91, 28, "newyear", 57},
        {"2027-02-08", "ramadan-2027", 29, 29, "eid", 29},
        {"2027-02-09", "ramadan-2027", 29, 28, "eid", 28}, // running Ramadan is not "next"
        {"2027-03-08", "ramadan-2027", 29, 1, "eid", 1},
        {"2027-03-09", "eid-2027", 6, 6, "eidadha", 67},
        {"2027-05-15", "eidadha-2027", 5, 5, nullptr, 0},
        {"2032-02-29", nullptr, 0, 0, nullptr, 0},
        {"2028-02-29", "eid-2028", 6, 3, "eidadha", 65},
        {"2027-03-28", "spring-2027", 92, 65, "eidadha", 48},   // London's clocks go forward
        {"2027-10-31", "halloween-2027", 14, 3, "newyear", 60}, // and back
        {"2027-04-04", "spring-2027", 92, 58, "eidadha", 41},   // Sydney's clocks go back
        {"2027-10-03", "autumn-2027", 91, 59, "halloween", 17}, // and forward
    };
    const SeasonFile &file = builtinSeasonFile();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        auto season = activeSeason(file, noon(c.day));
        // Presence has to match before the fields are compared, or a season found on a row with a
        // null key would compare a string with a null pointer.
        ASSERT_EQ(season.has_value(), c.key != nullptr);
        if (season) {
            EXPECT_EQ(season->key, c.key);
            EXPECT_EQ(season->days, c.days);
            EXPECT_EQ(season->daysLeft, c.daysLeft);
        }
        auto next = nextEvent(file, noon(c.day));
        ASSERT_EQ(next.has_value(), c.next != nullptr);
        if (next) {
            EXPECT_EQ(next->season.id, c.next);
            EXPECT_EQ(next->inDays, c.inDays);
        }
    }
}

TEST(SeasonCalendar, AnyTimeOfDayGivesThatDay) {
    // Adding kDayMs - 1 reaches the last millisecond of the day because this day is 24 hours long;
    // on a day with a clock change the sum would land elsewhere.
    Instant midnight = *localMidnight("2027-01-07");
    for (Instant t : {midnight, midnight + kDayMs - 1}) {
        auto season = activeSeason(builtinSeasonFile(), t);
        ASSERT_TRUE(season);
        EXPECT_EQ(season->key, "winter-2026");
        EXPECT_EQ(season->daysLeft, 53);
    }
    EXPECT_EQ(activeSeason(builtinSeasonFile(), midnight - 1)->key, "newyear-2026");
}

TEST(SeasonCalendar, WindowsOfYearlyAndDatedEntries) {
    using Window = std::optional<std::pair<std::string, std::string>>;
    using P = std::pair<std::string, std::string>;
    SeasonFile file = fileOf(json::array({
        entry("within", "base", {{"from", "03-01"}, {"to", "05-31"}}),
        entry("across", "base", {{"from", "12-30"}, {"to", "01-06"}}),
        entry("listed", "event",
              {{"from", "01-01"},
               {"to", "12-31"}, // ignored: the list decides
               {"dates",
                json::array({json::array({"2027-02-01", "2027-02-10"}), json::array({"2027-02-05", "2027-02-20"})})}}),
        entry("nofrom", "base", {{"to", "12-31"}}),
        entry("emptyto", "base", {{"from", "01-01"}, {"to", ""}}),
    }));
    const SeasonEntry &within = file.seasons[0], &across = file.seasons[1], &listed = file.seasons[2];
    EXPECT_EQ(seasonWindow(within, "2027-03-01"), Window(P{"2027-03-01", "2027-05-31"}));
    EXPECT_EQ(seasonWindow(within, "2027-05-31"), Window(P{"2027-03-01", "2027-05-31"}));
    EXPECT_EQ(seasonWindow(within, "2027-06-01"), std::nullopt);
    // A window whose to comes before its from crosses the new year, so its years depend on the
    // side asked about: 31 December 2027 gives 2027 to 2028, while 3 January 2027 belongs to the
    // window begun in 2026.
    EXPECT_EQ(seasonWindow(across, "2027-12-31"), Window(P{"2027-12-30", "2028-01-06"}));
    EXPECT_EQ(seasonWindow(across, "2027-01-03"), Window(P{"2026-12-30", "2027-01-06"}));
    EXPECT_EQ(seasonWindow(across, "2027-01-07"), std::nullopt);
    EXPECT_EQ(seasonWindow(listed, "2027-02-07"), Window(P{"2027-02-01", "2027-02-10"})); // first pair in list order
    EXPECT_EQ(seasonWindow(listed, "2027-02-15"), Window(P{"2027-02-05", "2027-02-20"}));
    // June lies in neither pair. This entry's from and to span the whole year, so a fallback to
    // them would show up here as a window.
    EXPECT_EQ(seasonWindow(listed, "2027-06-01"), std::nullopt);
    EXPECT_EQ(seasonWindow(file.seasons[3], "2027-06-01"), std::nullopt);
    EXPECT_EQ(seasonWindow(file.seasons[4], "2027-06-01"), std::nullopt);
}

// Kind is decided before position: the event at the end of the list beats the base entries ahead
// of it. Within one kind the list order decides, so on 5 June the year-long first hides the
// narrower second.
TEST(SeasonCalendar, EarlierEntryOfAKindWinsAndOtherKindsNeverRun) {
    SeasonFile file = fileOf(json::array({
        entry("holiday", "holiday", {{"from", "01-01"}, {"to", "12-31"}}),
        entry("first", "base", {{"from", "01-01"}, {"to", "12-31"}}),
        entry("second", "base", {{"from", "06-01"}, {"to", "06-30"}}),
        entry("late", "event", {{"from", "06-10"}, {"to", "06-12"}}),
    }));
    EXPECT_EQ(activeSeason(file, noon("2027-06-05"))->key, "first-2027");
    EXPECT_EQ(activeSeason(file, noon("2027-06-11"))->key, "late-2027");
    SeasonFile onlyOther = fileOf(json::array({entry("holiday", "holiday", {{"from", "01-01"}, {"to", "12-31"}})}));
    EXPECT_FALSE(activeSeason(onlyOther, noon("2027-06-05")));
}

TEST(SeasonCalendar, NextEventLooksAtMost120DaysAhead) {
    SeasonFile file = fileOf(json::array({entry("newyear", "event", {{"from", "12-30"}, {"to", "01-06"}})}));
    // From 1 September to 30 December is 29 + 31 + 30 + 30 = 120 days, the furthest start still
    // found; from 31 August it is 121.
    EXPECT_EQ(nextEvent(file, noon("2027-09-01"))->inDays, 120);
    EXPECT_FALSE(nextEvent(file, noon("2027-08-31")));
    EXPECT_FALSE(nextEvent(file, noon("2027-12-30"))); // today is never looked at
    EXPECT_EQ(nextEvent(file, noon("2027-12-29"))->inDays, 1);
}

TEST(SeasonCalendar, ActiveSeasonCopiesOnlyTheFieldsItsEntryHas) {
    json ramadan = activeSeasonJson(*activeSeason(builtinSeasonFile(), noon("2027-02-10")));
    EXPECT_FALSE(ramadan.contains("from"));
    EXPECT_FALSE(ramadan.contains("to"));
    EXPECT_EQ(ramadan["dates"][0], json::array({"2027-02-08", "2027-03-08"}));
    json winter = activeSeasonJson(*activeSeason(builtinSeasonFile(), noon("2026-12-29")));
    // The whole object is compared, so an added or dropped field fails too. The last five fields
    // are not in the entry but worked out for the day asked about.
    EXPECT_EQ(winter, json::parse(R"({"id":"winter","name":"Winter","kind":"base","from":"12-01","to":"02-28",
        "motif":"snowflake","particles":"snow","tagline":"Snow is falling on nimbra",
        "palette":{"base":"#5b8fd6","deep":"#1c2f5c","light":"#e8f4ff","accent":"#9fd8ff","glow":"#ffffff"},
        "key":"winter-2026","start":"2026-12-01","end":"2027-02-28","days":90,"daysLeft":62})"));
    json extra = entry("odd", "base", {{"from", "01-01"}, {"to", "12-31"}, {"sticker", {1, 2}}});
    EXPECT_EQ(activeSeasonJson(*activeSeason(fileOf(json::array({extra})), noon("2027-06-01")))["sticker"],
              json::array({1, 2}));
}

// Zero padding makes text order the same as date order, which the comparisons of start, today and
// end in the next test rely on.
std::string keyOf(std::chrono::sys_days d) {
    std::chrono::year_month_day ymd{d};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
    return text;
}

// Every day of 2026 to 2036: a base season runs on every day but 29 February, any
// running event beats its base season, and the counts agree from day to day.
TEST(SeasonCalendarEveryDay, BaseSeasonsCoverTheYearAndEventsWin) {
    using namespace std::chrono;
    const SeasonFile &file = builtinSeasonFile();
    // With the events left out, a base season can be checked even on days when an event hides it.
    SeasonFile bases;
    for (const SeasonEntry &e : file.seasons)
        if (e.kind == "base") bases.seasons.push_back(e);
    std::optional<ActiveSeason> yesterday;
    for (sys_days d = year{2026} / January / 1; d <= sys_days(year{2036} / December / 31); d += days{1}) {
        std::string today = keyOf(d);
        SCOPED_TRACE(today);
        Instant t = noon(today.c_str());
        bool leapDay = today.ends_with("-02-29");
        auto base = activeSeason(bases, t);
        ASSERT_EQ(base.has_value(), !leapDay);
        auto season = activeSeason(file, t);
        bool eventRuns = false;
        for (const SeasonEntry &e : file.seasons)
            eventRuns = eventRuns || (e.kind == "event" && seasonWindow(e, today));
        ASSERT_EQ(season.has_value(), !leapDay || eventRuns);
        if (!season) {
            // Without this reset, the first day after a gap would be compared with the day before
            // the gap.
            yesterday.reset();
            continue;
        }
        EXPECT_EQ(season->entry.kind, eventRuns ? "event" : "base");
        ASSERT_GE(season->daysLeft, 1);
        ASSERT_LE(season->daysLeft, season->days);
        ASSERT_TRUE(season->start <= today && today <= season->end);
        // dayCount includes both of its ends, hence the - 1. For winter on 2026-12-29 it gives 29,
        // and 90 - 62 = 28 days are over.
        ASSERT_EQ(season->days - season->daysLeft, dayCount(season->start, today) - 1);
        if (yesterday && yesterday->key == season->key) { ASSERT_EQ(season->daysLeft, yesterday->daysLeft - 1); }
        yesterday = season;
        if (auto next = nextEvent(file, t)) {
            ASSERT_TRUE(next->inDays >= 1 && next->inDays <= 120);
            // Stepping forward by inDays has to land exactly on the first day of that event's
            // window, not somewhere inside it.
            std::string starts = keyOf(d + days{next->inDays});
            auto window = seasonWindow(next->season, starts);
            ASSERT_TRUE(window);
            EXPECT_EQ(window->first, starts);
        }
    }
}

} // namespace
} // namespace nimbra
