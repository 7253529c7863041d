#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbra {

// A moment as the page's clock gives it: milliseconds since the Unix epoch.
using Instant = std::int64_t;
constexpr Instant kDayMs = 86'400'000;

// The local calendar date of `t` as YYYY-MM-DD.
std::string dayKey(Instant t);
// The UTC calendar date of `t` as YYYY-MM-DD (the hello counts UTC days, not local ones).
std::string utcDayKey(Instant t);
// Local midnight of the year, month and day the text names between its hyphens
// (out-of-range days roll over as the calendar does); nothing unless the text is
// three numbers of one to six digits.
std::optional<Instant> localMidnight(std::string_view key);
// Days from a to b with both ends counted; rounding absorbs a daylight-saving hour.
// 0 when either is not a day key.
int dayCount(std::string_view a, std::string_view b);
// Whether the text is a real date written exactly YYYY-MM-DD.
bool isDayKey(std::string_view key);
// 12:00 local time of a day key (the hub's fixed debug clock, and the tools' "DAY").
std::optional<Instant> localNoon(std::string_view key);

} // namespace nimbra
