#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/config/game_config.h"
#include "base/ports/storage.h"

namespace glintara {

// The last level the game can open; a stored top level beyond it is read as this.
constexpr int kMaxTop = 10'000'000;

struct DailyRecord {
    std::string last; // day key of the last daily win
    int streak = 0;   // consecutive days of daily wins, ending at `last`
    int best = 0;     // best daily score of `bestDay`
    std::string bestDay;
    nlohmann::json extra = nlohmann::json::object(); // stored fields we do not know
};

struct Settings {
    bool sound = true;
    bool music = true;
    nlohmann::json extra = nlohmann::json::object();
};

// One look's saved progress, stored as JSON under the look's own key.
struct SaveRecord {
    int v = 1;
    int top = 1;                      // highest unlocked level
    std::string stars;                // character n - 1: stars earned on level n, "0" to "3"
    std::map<int, int> best;          // level -> best score
    std::map<std::string, int> boost; // booster id -> stock
    DailyRecord daily;
    Settings settings;
    int games = 0;                                   // level starts
    std::set<std::string, std::less<>> coached;      // coach marks already shown ("swap", "ice", ...)
    nlohmann::json extra = nlohmann::json::object(); // stored fields we do not know, written back

    Storage *storage = nullptr;
    std::string key;
    std::function<void(int points)> onPoints; // season points of every win

    int levelStars(int n) const;
    int totalStars() const;
    void write();

    void levelStarted();
    // Records a won numbered level; returns the ids of the boosters it earned.
    std::vector<std::string_view> levelWon(int n, int stars, int score);
    void dailyWon(int score, std::string_view today);
    void boosterSpent(std::string_view id);
    // Flips "sound" or "music".
    void toggle(std::string_view name);
    // Whether the coach mark `name` has been shown; a player past level 1 has learnt to swap.
    bool coachSeen(std::string_view name) const;
    void coachShown(std::string_view name);
};

// "glintara.save.v1" for the first look, "glintara.<id>.save.v1" for the others.
std::string saveKey(const GameConfig &config);

// The record with every stored field merged over the defaults; a damaged text gives what can still be read.
SaveRecord parseSave(std::string_view text);
std::string saveText(const SaveRecord &record);

// Reads the record of `key`; anything missing or unreadable gives the defaults. A text that cannot be used
// whole is kept under "<key>.bad" first, so the next write never loses it.
SaveRecord loadSave(Storage &storage, std::string key, std::function<void(int)> onPoints = {});

} // namespace glintara
