#include "meta/client/platform.h"

#include <gtest/gtest.h>

namespace nimbra {
namespace {

TEST(Platform, DetectedFromWhatThePageReports) {
    struct Case {
        PageReport page;
        const char *platform;
    };
    const Case cases[] = {
        {{true, "example.org", "https:", "", false}, "windows"},
        {{false, "glintara.localhost", "http:", "", false}, "windows"},
        {{true, "localhost", "https:", "", true}, "windows"},
        {{false, "example.org", "https:", "", true}, "android"},
        {{false, "localhost", "https:", "", false}, "android"},
        {{false, "localhost", "https:", "8443", false}, "web"},
        {{false, "localhost", "http:", "", false}, "web"},
        {{false, "games.example.org", "https:", "", false}, "web"},
        {{false, "other.localhost", "http:", "", false}, "web"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(detectPlatform(c.page), c.platform) << c.page.hostName << " " << c.page.protocol << c.page.port;
}

} // namespace
} // namespace nimbra
