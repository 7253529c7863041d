#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace glintara {

struct Date {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
};

// "YYYY-MM-DD".
std::string dayKey(Date date);
// Today on the local calendar.
std::string todayKey();
// A valid calendar date written as "YYYY-MM-DD", or nothing.
std::optional<Date> parseDate(std::string_view key);
// The calendar day before `key`, or empty text when `key` is not a date.
std::string dayBefore(std::string_view key);

} // namespace glintara
