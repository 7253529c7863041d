#include "bot/player.h"

#include "bot/greedy_player.h"

namespace glintara::bot {

std::optional<PlayerKind> parsePlayerKind(std::string_view text) {
    if (text == "random") return PlayerKind::Random;
    if (text == "greedy") return PlayerKind::Greedy;
    if (text == "mcts") return PlayerKind::Mcts;
    return std::nullopt;
}

std::string_view playerName(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Random: return "random";
    case PlayerKind::Greedy: return "greedy";
    case PlayerKind::Mcts: return "mcts";
    }
    return "greedy";
}

std::optional<Rollout> parseRollout(std::string_view text) {
    if (text == "random") return Rollout::Random;
    if (text == "greedy") return Rollout::Greedy;
    return std::nullopt;
}

std::string_view rolloutName(Rollout rollout) { return rollout == Rollout::Greedy ? "greedy" : "random"; }

std::optional<Move> chooseMove(const PlayerSetup &player, Board &board, Rng &rng) {
    switch (player.kind) {
    case PlayerKind::Random: {
        Move m;
        if (!randomMove(board, rng, m)) return std::nullopt;
        return m;
    }
    case PlayerKind::Greedy: return greedyMove(board, rng);
    case PlayerKind::Mcts: return mctsMove(board, player.sims, player.rollout, rng);
    }
    return std::nullopt;
}

} // namespace glintara::bot
