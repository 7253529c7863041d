#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace glintara {

// What the map HUD shows; texts are plain (escaped here), `menu` is markup.
struct MapHud {
    std::string title, subtitle;
    std::optional<std::string> lookName; // only when the game has looks
    int stars = 0;
    int top = 1;
    int streak = 0;
    bool dailyDone = false;
    std::string menu; // the meta layer's bar; none without one
};

std::string mapHudHtml(const MapHud &hud);

// What the play HUD shows. Goal icons are markup; numbers are already formatted.
struct PlayHud {
    struct Goal {
        std::string icon;
        bool done = false;
        std::string left; // what is still missing
    };
    struct Tick {
        double x = 0; // per cent of the bar
        bool lit = false;
    };
    struct Booster {
        std::string id, icon;
        int stock = 0;
        bool on = false;
    };
    int moves = 0;
    std::string moveWord;
    std::vector<Goal> goals;
    double fill = 0; // per cent of the bar
    std::array<Tick, 3> ticks;
    std::string score;
    std::vector<Booster> boosters;
};

std::string playHudHtml(const PlayHud &hud);

// The bar's fill and tick positions for a score and the level's thresholds:
// the bar is full at 110 % of the third threshold.
PlayHud scoreBar(PlayHud hud, int score, const std::array<int, 3> &stars);

} // namespace glintara
