#include "game/config/level_for.h"

namespace glintara {
namespace {

// A look never deals more colours than it has pictures for.
int pictureCount(const GameConfig &config) {
    return config.colors.empty() ? 6 : static_cast<int>(config.colors.size());
}

} // namespace

Level levelFor(const GameConfig &config, int n) {
    int code = 102; // "f": no change
    if (n >= 1 && static_cast<size_t>(n - 1) < config.balance.size())
        code = static_cast<unsigned char>(config.balance[n - 1]);
    int adjust = code - 102;
    if (adjust >= 22) return makeLevel(n, config.audience, config.seed + 1, 8, pictureCount(config));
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
    Level level = makeLevel(8 + static_cast<int>(h % 40), config.audience, h % 100000, 2, pictureCount(config));
    level.seed = h;
    return level;
}

} // namespace glintara
