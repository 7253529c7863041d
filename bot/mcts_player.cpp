#include "bot/mcts_player.h"

#include <cmath>
#include <vector>

#include "bot/goal_progress.h"
#include "bot/greedy_player.h"
#include "bot/turn.h"

namespace glintara::bot {
namespace {

// Rewards lie in 0..1; this weight of exploration suits that range.
constexpr double kExplore = 0.7;

struct Node {
    explicit Node(const Board &b) : board(b) {}
    Board board;
    Move move{};
    int parent = -1;
    std::vector<int> children;
    std::vector<Move> untried;
    bool expanded = false; // untried filled in (legal moves are listed on first visit)
    bool terminal = false;
    int visits = 0;
    double total = 0;
};

void shuffleMoves(std::vector<Move> &moves, Rng &rng) {
    for (size_t k = moves.size(); k > 1; --k) std::swap(moves[k - 1], moves[rng.nextInt(static_cast<int>(k))]);
}

double playOut(Board board, Rollout rollout, Rng &rng) {
    while (!board.won() && board.moves > 0) {
        Move m;
        if (rollout == Rollout::Greedy) {
            std::optional<Move> g = greedyMove(board, rng);
            if (!g) break;
            m = *g;
        } else if (!randomMove(board, rng, m)) {
            break;
        }
        if (!playSwap(board, m)) break;
    }
    return outcomeValue(board);
}

int pickChild(const std::vector<Node> &nodes, const Node &node) {
    int best = node.children.front();
    double bestValue = -1;
    double logN = std::log(static_cast<double>(node.visits));
    for (int i : node.children) {
        const Node &ch = nodes[static_cast<size_t>(i)];
        double value = ch.total / ch.visits + kExplore * std::sqrt(logN / ch.visits);
        if (value > bestValue) {
            best = i;
            bestValue = value;
        }
    }
    return best;
}

} // namespace

double outcomeValue(const Board &board) {
    if (board.won()) return 0.75 + 0.25 * (board.lv.moves > 0 ? static_cast<double>(board.moves) / board.lv.moves : 0);
    return 0.5 * goalProgress(board);
}

std::optional<Move> mctsMove(Board &board, int sims, Rollout rollout, Rng &rng) {
    if (sims < 1) sims = 1;
    std::vector<Node> nodes;
    nodes.reserve(static_cast<size_t>(sims) + 1);
    nodes.emplace_back(board);
    Node &root = nodes.front();
    root.untried = legalMoves(root.board);
    root.expanded = true;
    if (root.untried.empty()) return std::nullopt;
    if (root.untried.size() == 1) return root.untried.front();
    shuffleMoves(root.untried, rng);

    for (int s = 0; s < sims; ++s) {
        size_t i = 0;
        while (true) {
            Node &n = nodes[i];
            if (!n.expanded) {
                n.untried = legalMoves(n.board);
                shuffleMoves(n.untried, rng);
                n.expanded = true;
                n.terminal = n.untried.empty();
            }
            if (n.terminal || !n.untried.empty() || n.children.empty()) break;
            i = static_cast<size_t>(pickChild(nodes, n));
        }
        double value;
        if (nodes[i].terminal) {
            value = outcomeValue(nodes[i].board);
        } else {
            Move m = nodes[i].untried.back();
            nodes[i].untried.pop_back();
            Node child(nodes[i].board);
            child.move = m;
            child.parent = static_cast<int>(i);
            playSwap(child.board, m);
            // A won or spent board is a leaf; its legal moves are never needed.
            child.terminal = child.board.won() || child.board.moves <= 0;
            child.expanded = child.terminal;
            value = child.terminal ? outcomeValue(child.board) : playOut(child.board, rollout, rng);
            nodes[i].children.push_back(static_cast<int>(nodes.size()));
            i = nodes.size();
            nodes.push_back(std::move(child));
        }
        for (int j = static_cast<int>(i); j >= 0; j = nodes[static_cast<size_t>(j)].parent) {
            nodes[static_cast<size_t>(j)].visits += 1;
            nodes[static_cast<size_t>(j)].total += value;
        }
    }

    const Node &top = nodes.front();
    int best = top.children.front();
    for (int i : top.children) {
        const Node &a = nodes[static_cast<size_t>(i)], &b = nodes[static_cast<size_t>(best)];
        if (a.visits > b.visits || (a.visits == b.visits && a.total > b.total)) best = i;
    }
    return nodes[static_cast<size_t>(best)].move;
}

} // namespace glintara::bot
