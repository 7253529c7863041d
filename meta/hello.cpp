/*
 * Sends a small greeting for a game at most once per UTC day, with the last day kept in storage
 * under the game's name. The day key serves both as the stored value and as the test for a repeat.
 */
#include "meta/hello.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace nimbra {

std::string utcDayKey(Instant t) {
    // Days since 1970-01-01 to a civil date (proleptic Gregorian), flooring before the epoch.
    std::int64_t days = t / kDayMs - (t % kDayMs < 0 ? 1 : 0);
    // Moves day zero to 0000-03-01, so a leap day falls at the end of its year. Day 0 becomes
    // 719468: era 4, yoe 369, doy 306, mp 10, which ends as 1970-01-01.
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t doe = days - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    return text;
}

void sendHello(glintara::Http &http, glintara::Storage &storage, const HelloPage &page, Instant now) {
    if (page.debug || page.automation) return;
    if (page.platform == "web" && !page.onServiceHost) return;
    std::string name = "nimbra.hello." + page.game;
    std::string today = utcDayKey(now);
    std::string prev = storage.read(name).value_or("");
    if (prev == today) return;
    // Stored before sending, so a failed request is not tried again that day.
    storage.write(name, today);
    glintara::HttpRequest request;
    request.method = "POST";
    request.url = page.base + "/api/hello";
    // text/plain needs no cross-origin permission; keepalive lets it outlive the page.
    request.contentType = "text/plain";
    request.keepalive = true;
    nlohmann::ordered_json body{{"g", page.game}, {"p", page.platform}, {"n", prev.empty() ? 1 : 0}};
    // Invalid UTF-8 is replaced; the default handler would throw.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    http.send(request, nullptr);
}

} // namespace nimbra
