#pragma once
#include <optional>
#include <string_view>

#include "bot/mcts_player.h"
#include "bot/move.h"

namespace glintara::bot {

enum class PlayerKind { Random, Greedy, Mcts };

struct PlayerSetup {
    PlayerKind kind = PlayerKind::Greedy;
    int sims = 100; // mcts: simulations per move
    Rollout rollout = Rollout::Random;
};

std::optional<PlayerKind> parsePlayerKind(std::string_view text);
std::string_view playerName(PlayerKind kind);
std::optional<Rollout> parseRollout(std::string_view text);
std::string_view rolloutName(Rollout rollout);

// The player's swap on `board`, or nothing when no swap is legal. Random choices come
// from `rng` only; the board is left as it was.
std::optional<Move> chooseMove(const PlayerSetup &player, Board &board, Rng &rng);

} // namespace glintara::bot
