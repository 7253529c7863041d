#include "src/config.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(Config, TheBuiltInSettingsAreUsable) {
    HostConfig c = makeConfig();
    EXPECT_EQ(checkConfig(c), "");
    HostConfig withFolder = c;
    withFolder.linkAddresses.push_back("https://friends.example/glintara/");
    EXPECT_EQ(checkConfig(withFolder), "");
    EXPECT_EQ(c.window.title, "glintara");
    EXPECT_EQ(c.window.width, 1100);
    EXPECT_EQ(c.window.height, 800);
    EXPECT_EQ(c.window.minWidth, 360);
    EXPECT_EQ(c.window.minHeight, 520);
    Rgb rgb;
    ASSERT_TRUE(parseRgb(c.window.background, rgb));
    EXPECT_EQ(rgb.red, 19);
    EXPECT_EQ(rgb.green, 24);
    EXPECT_EQ(rgb.blue, 36);
}

TEST(Config, InvalidSettingsStopTheStartWithAReason) {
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
        {"origin with a path", [](HostConfig &c) { c.connectOrigins.push_back("https://nimbra.example/x"); }},
        {"origin with a space", [](HostConfig &c) { c.connectOrigins.push_back("https://a.example 'unsafe-eval'"); }},
        {"bare scheme", [](HostConfig &c) { c.connectOrigins.push_back("https://"); }},
        {"plain http link", [](HostConfig &c) { c.linkAddresses.push_back("http://nimbra.example"); }},
        {"link folder without its slash", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example/b"); }},
        {"link with a query", [](HostConfig &c) { c.linkAddresses.push_back("https://a.example?x/"); }},
    };
    for (const auto &c : cases) {
        HostConfig config = makeConfig();
        c.spoil(config);
        EXPECT_NE(checkConfig(config), "") << c.what;
    }
}

} // namespace
} // namespace glintara
