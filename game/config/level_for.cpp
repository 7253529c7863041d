#include "game/config/level_for.h"

namespace glintara {
namespace {

// A look never deals more colours than it has pictures for.
int pictureCount(const GameConfig &config) {
    return config.colors.empty() ? 6 : static_cast<int>(config.colors.size());
}

// The difficulty strings: one character per level, its code minus 'f' the
// extra moves ("b" 4 fewer ... "z" 20 more). From kReroll up ('|' in the
// strings) the level is re-rolled instead: the look's next seed, 8 extra moves.
constexpr char kNoChange = 'f';
constexpr int kReroll = '|' - kNoChange;
constexpr int kRerollMoves = 8;

// The daily level: one of the generator's levels 8 to 47 (past the first
// lessons) with 2 extra moves, drawn from the day's hash; the same for every
// player of one audience on one day, so none of these may change.
constexpr int kDailyFirst = 8;
constexpr uint32_t kDailyLevels = 40;
constexpr uint32_t kDailySeeds = 100000;
constexpr int kDailyMoves = 2;

} // namespace

Level levelFor(const GameConfig &config, int n) {
    int code = kNoChange; // past the string's end
    if (n >= 1 && static_cast<size_t>(n - 1) < config.balance.size())
        code = static_cast<unsigned char>(config.balance[n - 1]);
    int adjust = code - kNoChange;
    if (adjust >= kReroll) return makeLevel(n, config.audience, config.seed + 1, kRerollMoves, pictureCount(config));
    return makeLevel(n, config.audience, config.seed, adjust, pictureCount(config));
}

uint32_t dailyHash(std::string_view key, std::string_view game) {
    uint32_t h = 0;
    for (char c : key) h = h * 31u + static_cast<unsigned char>(c);
    for (char c : game) h = h * 31u + static_cast<unsigned char>(c);
    return h;
}

Level dailyLevel(const GameConfig &config, std::string_view key) {
    uint32_t h = dailyHash(key, config.game);
    Level level = makeLevel(kDailyFirst + static_cast<int>(h % kDailyLevels), config.audience, h % kDailySeeds,
                            kDailyMoves, pictureCount(config));
    level.seed = h; // the board's generator gets the whole hash
    return level;
}

} // namespace glintara
