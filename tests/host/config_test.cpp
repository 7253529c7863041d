#include "src/config.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(Config, TheBuiltInSettingsAreUsable) {
  HostConfig c = make_config();
  EXPECT_EQ(check_config(c), "");
  EXPECT_EQ(c.window.title, "glintara");
  EXPECT_EQ(c.window.width, 1100);
  EXPECT_EQ(c.window.height, 800);
  EXPECT_EQ(c.window.min_width, 360);
  EXPECT_EQ(c.window.min_height, 520);
  Rgb rgb;
  ASSERT_TRUE(parse_rgb(c.window.background, rgb));
  EXPECT_EQ(rgb.red, 19);
  EXPECT_EQ(rgb.green, 24);
  EXPECT_EQ(rgb.blue, 36);
}

TEST(Config, InvalidSettingsStopTheStartWithAReason) {
  struct {
    const char* what;
    void (*spoil)(HostConfig&);
  } cases[] = {
      {"background without #", [](HostConfig& c) { c.window.background = "131824"; }},
      {"background not hex", [](HostConfig& c) { c.window.background = "#13182g"; }},
      {"background too long", [](HostConfig& c) { c.window.background = "#1318240"; }},
      {"css smuggled in", [](HostConfig& c) { c.window.background = "red;}"; }},
      {"smaller than minimum", [](HostConfig& c) { c.window.width = 300; }},
      {"no minimum", [](HostConfig& c) { c.window.min_height = 0; }},
      {"no label", [](HostConfig& c) { c.window.label = ""; }},
      {"plain http origin", [](HostConfig& c) { c.connect_origins.push_back("http://nimbra.example"); }},
      {"origin with a path", [](HostConfig& c) { c.connect_origins.push_back("https://nimbra.example/x"); }},
      {"origin with a space", [](HostConfig& c) { c.connect_origins.push_back("https://a.example 'unsafe-eval'"); }},
      {"bare scheme", [](HostConfig& c) { c.connect_origins.push_back("https://"); }},
  };
  for (const auto& c : cases) {
    HostConfig config = make_config();
    c.spoil(config);
    EXPECT_NE(check_config(config), "") << c.what;
  }
}

}  // namespace
}  // namespace glintara
