/*
 * Converts between calendar dates and fixed-width text keys. parseDate is the gate: dayBefore does
 * its arithmetic only on what that accepts, and dayKey writes the result back as text.
 */
#include "base/date.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace glintara {

std::string dayKey(Date date) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string todayKey() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024.
    return dayKey({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

std::optional<Date> parseDate(std::string_view key) {
    if (key.size() != 10 || key[4] != '-' || key[7] != '-') return std::nullopt;
    // Gives -1 at the first non-digit, which digits alone can't produce.
    auto number = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (key[i] < '0' || key[i] > '9') return -1;
            value = value * 10 + (key[i] - '0');
        }
        return value;
    };
    Date d{number(0, 4), number(5, 2), number(8, 2)};
    // Needed before ok(), because -1 is a valid chrono year and would pass there.
    if (d.year < 0 || d.month < 0 || d.day < 0) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(d.month), std::chrono::day(d.day)};
    // Rejects days the month lacks, such as 2023-02-29.
    if (!ymd.ok()) return std::nullopt;
    return d;
}

std::string dayBefore(std::string_view key) {
    std::optional<Date> d = parseDate(key);
    if (!d) return "";
    // Counting in days carries across months and years: 2024-03-01 gives 2024-02-29.
    std::chrono::sys_days day =
        std::chrono::year_month_day{std::chrono::year(d->year), std::chrono::month(d->month), std::chrono::day(d->day)};
    std::chrono::year_month_day before{day - std::chrono::days(1)};
    return dayKey({static_cast<int>(before.year()), static_cast<int>(static_cast<unsigned>(before.month())),
                   static_cast<int>(static_cast<unsigned>(before.day()))});
}

} // namespace glintara
