#pragma once
#include <optional>
#include <string>
#include <vector>

namespace glintara {

// Dialog cards as markup. Plain texts are escaped here; fields named `...Html`
// are markup already (goal icons, the meta layer's share button).

struct CardGoal {
    std::string iconHtml;
    std::string text;
};

struct LevelCard {
    int n = 0; // 0 for the daily level
    std::vector<CardGoal> goals;
    int moves = 0;
    std::string moveWord;
    int stars = 0;
};
std::string levelCardHtml(const LevelCard &card);

struct ResultsCard {
    int n = 0; // 0 for the daily level
    int stars = 0;
    std::string score;                 // formatted
    std::optional<std::string> reward; // "+1 🔨 +1 🔀"
    std::string shareHtml;
};
std::string resultsCardHtml(const ResultsCard &card);

struct LoseCard {
    bool daily = false;
    std::string moveWord;
    std::vector<CardGoal> left; // unfinished goals with what is missing
};
std::string loseCardHtml(const LoseCard &card);

std::string pauseCardHtml(bool daily);
std::string settingsCardHtml(bool sound, bool music, const std::string &title, const std::string &version);
std::string howCardHtml(const std::vector<std::string> &paragraphsHtml);

struct LookTile {
    std::string id, name, audience; // audience: "Easy · for kids", "Normal", "Hard"
    bool on = false;
};
std::string looksCardHtml(const std::vector<LookTile> &looks);

} // namespace glintara
