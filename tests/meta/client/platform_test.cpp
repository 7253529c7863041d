/*
 * Checks how a page's report is turned into a platform, and that each platform's name survives
 * being written and parsed back.
 */
#include "meta/client/platform.h"

#include <gtest/gtest.h>

#include "base/enum_names.h"

namespace nimbra {
namespace {

TEST(Platform, DetectedFromWhatThePageReports) {
    struct Case {
        PageReport page;
        Platform platform;
    };
    // The order of the signs matters: with both flags set, the first one wins and the answer is
    // Desktop. Without flags, https on plain localhost with no port means Android, while a port or
    // http there means Web. Only the game's own name under localhost counts as Desktop, so
    // "other.localhost" is Web.
    const Case cases[] = {
        {{true, "example.org", "https:", "", false}, Platform::Desktop},
        {{false, "glintara.localhost", "http:", "", false}, Platform::Desktop},
        {{true, "localhost", "https:", "", true}, Platform::Desktop},
        {{false, "example.org", "https:", "", true}, Platform::Android},
        {{false, "localhost", "https:", "", false}, Platform::Android},
        {{false, "localhost", "https:", "8443", false}, Platform::Web},
        {{false, "localhost", "http:", "", false}, Platform::Web},
        {{false, "games.example.org", "https:", "", false}, Platform::Web},
        {{false, "other.localhost", "http:", "", false}, Platform::Web},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectPlatform(c.page), c.platform) << c.page.hostName << " " << c.page.protocol << c.page.port;
}

// The hello's names, which the service validates and counts by: the desktop build keeps "windows".
TEST(Platform, EachHasItsOwnWireName) {
    const std::pair<Platform, const char *> names[] = {
        {Platform::Desktop, "windows"}, {Platform::Android, "android"}, {Platform::Web, "web"}};
    // Both directions are checked, so a renamed platform cannot be written one way and read
    // another.
    for (const auto &[platform, name] : names) {
        EXPECT_EQ(platformName(platform), name);
        EXPECT_EQ(glintara::parseByName(name, Platform::Web, platformName), platform) << name;
    }
}

} // namespace
} // namespace nimbra
