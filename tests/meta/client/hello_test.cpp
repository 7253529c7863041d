// The daily hello: once per UTC day, the date stored before the request, skipped where it
// would count nobody real.
#include "meta/client/hello.h"

#include <gtest/gtest.h>

#include "meta/client/service_base.h"
#include "tests/support/http_fake.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

// 2026-12-15 23:30 UTC: already the 16th east of UTC, still the 15th in UTC.
constexpr Instant kLateOn15th = 1'797'379'200'000 - 1'800'000;

// Named for the day-key suite, so it also runs under the zones the calendar is tested in.
TEST(DayKeyUtc, TheHelloDateIsTheUtcDate) {
    EXPECT_EQ(utcDayKey(kLateOn15th), "2026-12-15");
    // Half an hour later is exactly midnight, and that instant already belongs to the new day.
    EXPECT_EQ(utcDayKey(kLateOn15th + 1'800'000), "2026-12-16");
    EXPECT_EQ(utcDayKey(0), "1970-01-01");
    // One millisecond before the epoch must round down to the day before. Division that truncates
    // toward zero would give 1970-01-01.
    EXPECT_EQ(utcDayKey(-1), "1969-12-31");
    // 2000 is a leap year although it is a century, because 400 divides it.
    EXPECT_EQ(utcDayKey(951'782'400'000), "2000-02-29");
}

TEST(Hello, OncePerUtcDayWithTheFirstTimeFlag) {
    // A null body stands for a hello that must not go out. In the two cases that send, "n" is 1
    // without a stored date and 0 with an older one.
    struct Case {
        const char *name;
        std::optional<std::string> prev; // stored date
        HelloPage page;
        const char *body; // none: nothing sent
    } cases[] = {
        {"first start ever",
         std::nullopt,
         {"glintara", Platform::Web, "", false, false, true},
         R"({"g":"glintara","p":"web","n":1})"},
        {"a later UTC day",
         "2026-12-14",
         {"glintara", Platform::Desktop, "https://games.example", false, false, false},
         R"({"g":"glintara","p":"windows","n":0})"},
        {"the same UTC day", "2026-12-15", {"glintara", Platform::Web, "", false, false, true}, nullptr},
        {"debug mode", std::nullopt, {"glintara", Platform::Web, "", true, false, true}, nullptr},
        {"automation", std::nullopt, {"glintara", Platform::Web, "", false, true, true}, nullptr},
        {"a web page not served by the service",
         std::nullopt,
         {"glintara", Platform::Web, "", false, false, false},
         nullptr},
    };
    for (const Case &c : cases) {
        glintara::FakeHttp http;
        glintara::FakeStorage storage;
        // The key is left absent, not empty, when there is no earlier date, since a first start is
        // told by the missing value.
        if (c.prev) storage.values["nimbra.hello.glintara"] = *c.prev;
        sendHello(http, storage, c.page, kLateOn15th);
        if (!c.body) {
            EXPECT_TRUE(http.sent.empty()) << c.name;
            // operator[] gives an empty string for an absent key, so this also proves that a
            // skipped hello stores no date. Debug mode or automation must not use up the day.
            EXPECT_EQ(storage.values["nimbra.hello.glintara"], c.prev.value_or("")) << c.name;
            continue;
        }
        // The checks below read sent[0], so the test has to stop here if nothing was sent.
        ASSERT_EQ(http.sent.size(), 1u) << c.name;
        const glintara::HttpRequest &r = http.sent[0];
        EXPECT_EQ(r.method, "POST") << c.name;
        // On the web the base is empty and the address is relative to the page; the desktop needs
        // the full service address in front.
        EXPECT_EQ(r.url, c.page.base + "/api/hello") << c.name;
        // The body is JSON, but browsers send text/plain to another origin without a preflight
        // request, which a JSON content type would call for.
        EXPECT_EQ(r.contentType, "text/plain") << c.name;
        EXPECT_TRUE(r.keepalive) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
        EXPECT_EQ(storage.values["nimbra.hello.glintara"], "2026-12-15") << c.name;
    }
}

// A date that cannot be read counts as no date, so "n" is 1, and a date that cannot be written
// does not hold the request back.
TEST(Hello, StorageFailuresAreIgnored) {
    glintara::FakeHttp http;
    glintara::FakeStorage storage;
    storage.failRead = storage.failWrite = true;
    sendHello(http, storage, {"glintara", Platform::Web, "", false, false, true}, kLateOn15th);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].body, R"({"g":"glintara","p":"web","n":1})");
}

TEST(ServiceBase, ByPlatformAndTheWebBuildsServiceHost) {
    // The second argument matters only to the desktop and the third only to Android. The web
    // ignores both and gets an empty base, which keeps its requests on the page's own origin.
    EXPECT_EQ(serviceBase(Platform::Desktop, "http://127.0.0.1:8088", "https://games.example"),
              "http://127.0.0.1:8088");
    EXPECT_EQ(serviceBase(Platform::Android, "", "https://games.example"), "https://games.example");
    EXPECT_EQ(serviceBase(Platform::Web, "https://x.example", "https://games.example"), "");

    // The whole host name has to match, so neither a name below the service's host nor its parent
    // will do. The port in the service address plays no part, and the two loopback names pass
    // although the address does not mention them.
    struct Case {
        const char *host;
        bool served;
    } cases[] = {{"games.example", true},       {"127.0.0.1", true}, {"localhost", true},
                 {"evil.games.example", false}, {"example", false},  {"", false}};
    for (const Case &c : cases) EXPECT_EQ(isServiceHost(c.host, "https://games.example:8443"), c.served) << c.host;
}

} // namespace
} // namespace nimbra
