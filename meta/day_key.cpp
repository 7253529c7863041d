#include "meta/day_key.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "base/date.h"

namespace nimbra {

namespace {

// Floor division, so instants before 1970 fall on the right second and day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The three numbers between the hyphens. Six digits at most each, which keeps
// every later sum far from overflow.
std::optional<std::array<int, 3>> splitKey(std::string_view key) {
    std::array<int, 3> parts{};
    size_t part = 0, digits = 0;
    int value = 0;
    for (char c : key) {
        if (c == '-') {
            if (digits == 0 || part == 2) return std::nullopt;
            parts[part++] = value;
            value = 0;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 6) return std::nullopt;
            value = value * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || part != 2) return std::nullopt;
    parts[2] = value;
    return parts;
}

// The local wall-clock time `hour`:00 of that date; mktime rolls out-of-range
// months and days over and settles daylight saving itself.
std::optional<Instant> localTime(std::string_view key, int hour) {
    auto parts = splitKey(key);
    if (!parts) return std::nullopt;
    std::tm tm{};
    tm.tm_year = (*parts)[0] - 1900;
    tm.tm_mon = (*parts)[1] - 1;
    tm.tm_mday = (*parts)[2];
    tm.tm_hour = hour;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<Instant>(t) * 1000;
}

// The date of `t` as the given broken-down-time function (local or UTC) splits it.
std::string keyOfDay(Instant t, std::tm *(*split)(const std::time_t *, std::tm *)) {
    std::time_t seconds = static_cast<std::time_t>(floorDiv(t, 1000));
    std::tm day{};
    if (!split(&seconds, &day)) return "";
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
    return text;
}

} // namespace

std::string dayKey(Instant t) { return keyOfDay(t, localtime_r); }

std::string utcDayKey(Instant t) { return keyOfDay(t, gmtime_r); }

std::optional<Instant> localMidnight(std::string_view key) { return localTime(key, 0); }

int dayCount(std::string_view a, std::string_view b) {
    auto from = localMidnight(a), to = localMidnight(b);
    if (!from || !to) return 0;
    // Rounded to whole days: a daylight-saving change moves midnight by an hour, never a day.
    return static_cast<int>(floorDiv(*to - *from + kDayMs / 2, kDayMs)) + 1;
}

bool isDayKey(std::string_view key) { return glintara::parseDate(key).has_value(); }

std::optional<Instant> localNoon(std::string_view key) { return localTime(key, 12); }

} // namespace nimbra
