/*
 * Checks the settings that makeConfig builds and the rules checkConfig holds them to, where an
 * empty string means usable and other text is the reason for refusal. The link list is compared
 * with what the page's own settings produce and then run through urlAllowed, so page and host
 * cannot drift apart unnoticed. The connect origins are followed into the content security policy,
 * both as built and after applyTestService.
 */
#include "src/config.h"

#include <gtest/gtest.h>

#include "meta/hub/hub_settings.h"
#include "meta/hub/outbound.h"
#include "src/open_url.h"
#include "base/page_policy.h"

namespace glintara {
namespace {

TEST(Config, TheBuiltInSettingsAreUsable) {
    HostConfig c = makeConfig();
    EXPECT_EQ(checkConfig(c), "");
    // A link may name a folder as long as it ends in a slash; the table of invalid settings has
    // the same kind of address without one.
    HostConfig withFolder = c;
    withFolder.linkAddresses.push_back("https://friends.example/glintara/");
    EXPECT_EQ(checkConfig(withFolder), "");
    EXPECT_EQ(c.window.title, "glintara");
    EXPECT_EQ(c.window.width, 1100);
    EXPECT_EQ(c.window.height, 800);
    EXPECT_EQ(c.window.minWidth, 360);
    EXPECT_EQ(c.window.minHeight, 520);
    Rgb rgb;
    // Two hex digits per channel: 13, 18 and 24 are 19, 24 and 36 in decimal.
    ASSERT_TRUE(parseRgb(c.window.background, rgb));
    EXPECT_EQ(rgb.red, 19);
    EXPECT_EQ(rgb.green, 24);
    EXPECT_EQ(rgb.blue, 36);
}

// The allow-list is what the page of the same build opens, and nothing more.
TEST(Config, OpenUrlAcceptsExactlyTheAddressesThePageOpens) {
    nimbra::HubSettings page;
    page.site = GLINTARA_SITE_ORIGIN;
    page.shareLink = GLINTARA_SHARE_LINK;
    const std::vector<std::string> own = makeConfig().linkAddresses;
    EXPECT_EQ(own, nimbra::openablePrefixes(page));
    for (const nimbra::Sibling &s : page.siblings) EXPECT_TRUE(urlAllowed(nimbra::gamePage(page, s.id), own)) << s.id;
    EXPECT_TRUE(urlAllowed(page.shareLink + "Level%2012%20complete%20https%3A%2F%2Fnimbra.example%2Fglintara%2F", own));
    EXPECT_FALSE(urlAllowed(page.shareLink + "x&phone=123", own)); // one parameter, the page's
    EXPECT_FALSE(urlAllowed(page.shareLink + "x#y", own));
    // The site origin is a string literal that the compiler joins to the suffix. The result begins
    // with an allowed origin but names a longer host, so a bare prefix comparison would let it
    // through.
    EXPECT_FALSE(urlAllowed(GLINTARA_SITE_ORIGIN ".evil.example/", own));
}

// The page may reach its own origin and the game service, nothing else; only a test build may
// point at a loopback service over plain http.
TEST(Config, ThePageConnectsToTheGameServiceOnly) {
    HostConfig release = makeConfig();
    EXPECT_EQ(release.connectOrigins, std::vector<std::string>{release.serviceOrigin});
    EXPECT_EQ(release.serviceOrigin.rfind("https://", 0), 0u);

    HostConfig test = makeConfig();
    ::setenv("GLINTARA_TEST_SERVICE", "http://127.0.0.1:8088", 1);
    // The variable is set just before this call and removed right after, so it does not leak into
    // later tests of the same process. Setting serviceOrigin alone to this address is refused in
    // the table below, so the override has to change more than that field.
    applyTestService(test);
    ::unsetenv("GLINTARA_TEST_SERVICE");
    EXPECT_EQ(checkConfig(test), "");
    EXPECT_EQ(test.serviceOrigin, "http://127.0.0.1:8088");
    // The semicolon belongs to the search text: it shows that no further source follows the
    // loopback address.
    EXPECT_NE(contentSecurityPolicy(test.connectOrigins).find("connect-src 'self' http://127.0.0.1:8088;"),
              std::string::npos);
    test.connectOrigins.push_back("http://other.example"); // still only the service itself
    EXPECT_NE(checkConfig(test), "");
}

TEST(Config, InvalidSettingsStopTheStartWithAReason) {
    // A lambda without captures converts to a plain function pointer, which lets each row carry
    // its own change. Width 300, for example, falls below the minimum of 360 and leaves the other
    // settings intact.
    struct {
        const char *what;
        void (*spoil)(HostConfig &);
    } cases[] = {
        {"background without #", [](HostConfig &c) { c.window.background = "131824"; }},
        {"background not hex", [](HostConfig &c) { c.window.background = "#13182g"; }},
        {"background too long", [](HostConfig &c) { c.window.background = "#1318240"; }},
        {"css smuggled in", [](HostConfig &c) { c.window.background = "red;}"; }},
        {"smaller than minimum", [](HostConfig &c) { c.window.width = 300; }},
        {"no minimum", [](HostConfig &c) { c.window.minHeight = 0; }},
        {"no label", [](HostConfig &c) { c.window.label = ""; }},
        {"plain http origin", [](HostConfig &c) { c.connectOrigins.push_back("http://nimbra.example"); }},
        {"plain http service", [](HostConfig &c) { c.serviceOrigin = "http://127.0.0.1:8088"; }},
        {"service with a path", [](HostConfig &c) { c.serviceOrigin = "https://games.example/api"; }},
        {"origin with a path", [](HostConfig &c) { c.connectOrigins.push_back("https://nimbra.example/x"); }},
        {"origin with a space", [](HostConfig &c) { c.connectOrigins.push_back("https://a.example 'unsafe-eval'"); }},
        {"bare scheme", [](HostConfig &c) { c.connectOrigins.push_back("https://"); }},
        {"plain http link", [](HostConfig &c) { c.linkAddresses.push_back("http://nimbra.example"); }},
        {"link folder without its slash", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example/b"); }},
        {"link with a query", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example?x/"); }},
        {"share link of two fields", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example/?a=1&text="); }},
        {"share link without a field", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example/?="); }},
    };
    for (const auto &c : cases) {
        // Every row starts from a fresh valid config, so its one change is the sole cause of the
        // refusal. The wording of the reason is not pinned, just that there is one.
        HostConfig config = makeConfig();
        c.spoil(config);
        EXPECT_NE(checkConfig(config), "") << c.what;
    }
}

} // namespace
} // namespace glintara
