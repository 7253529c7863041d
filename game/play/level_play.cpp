/*
 * Runs one level in play: pointer gestures, keys and boosters become changes to the board, and the
 * phases the board returns go to the view to be animated. A swap passes from trySwap through the
 * view's swap animation to playTurn and then endTurn, with playTurn and endTurn each called when
 * the animation before them ends. `turning` is set when a turn begins and cleared in its last
 * callback, and trySwap, drags and taps do nothing while busy() holds. The shell hears of progress
 * through the hooks.
 */
#include "game/play/level_play.h"

#include <algorithm>
#include <cmath>

namespace glintara {

LevelPlay::LevelPlay(const Level &level, PlayHooks hooks, Offscreens &offscreens, Random &random)
    : h(std::move(hooks)), board(level), view(offscreens, random) {
    // The view points at this object's own board and the callback below holds `this`, so a copied
    // LevelPlay would still draw and report through the first one.
    view.board = &board;
    view.tileColors = h.colors;
    view.bg = h.bg;
    view.scene = h.scene;
    if (h.colours) view.colours = *h.colours;
    if (h.art) {
        for (size_t n = 0; n < h.colors.size(); n++)
            view.tiles.push_back(h.art("./art/t" + std::to_string(n) + ".webp"));
        view.fx = {h.art("./art/fx0.webp"), h.art("./art/fx1.webp")};
    }
    view.onPop = [this](const Phase &phase) { phaseSounds(phase); };
    view.sync(true); // the board falls in; the view stays busy until the last gem lands
    // Without a hint the search starts at column -1, just left of row 0, so a hole in the corner
    // is stepped over.
    if (auto hint = board.hint()) cursor = (*hint)[0];
    else cursor = cursorStep(board, {0, -1}, BoardKey::Right);
}

void LevelPlay::sound(std::string_view name, std::optional<double> n) {
    if (h.sound) h.sound(name, n);
}

void LevelPlay::changed() {
    if (h.changed) h.changed();
}

void LevelPlay::frame(Canvas &ctx, double dt) {
    if (h.colours) view.colours = *h.colours; // a new board or sparkle look shows on the next frame
    view.update(dt);
    view.cursor = keyboard ? std::optional(cursor) : std::nullopt;
    view.render(ctx);
    if (busy() || won() || moves() <= 0) return;
    idle += dt;
    // hintAsked_ limits the search to one try per idle spell; a board without a hint would
    // otherwise be searched again on every frame.
    if (idle > kHintAfter && !view.hint && !hintAsked_) {
        hintAsked_ = true;
        view.hint = board.hint();
    }
}

void LevelPlay::phaseSounds(const Phase &phase) {
    auto beam = [&](auto test) { return std::any_of(phase.beams.begin(), phase.beams.end(), test); };
    if (!phase.pop.empty()) sound("pop", phase.chain);
    if (beam([](const Phase::Beam &b) { return b.sp == Special::LineH || b.sp == Special::LineV; })) sound("line");
    if (beam([](const Phase::Beam &b) { return b.sp == Special::Bomb; })) sound("bomb");
    if (beam([](const Phase::Beam &b) { return b.sp == Special::Color; })) sound("rainbow");
    if (!phase.made.empty()) sound("make");
    if (!phase.ice.empty()) sound("ice");
    // A later phase overwrites this, so after a cascade it names a cell from the last phase that
    // made a special gem.
    if (!phase.made.empty() && !bonusing_) made = Pos{phase.made.front().r, phase.made.front().c};
    changed();
}

void LevelPlay::withdrawHint() {
    view.hint.reset();
    hintAsked_ = false;
}

void LevelPlay::trySwap(Pos a, Pos b) {
    if (busy()) return;
    // Set for a refused swap too, so no second swap can start before its animation has ended.
    turning = true;
    if (!board.canSwap(a, b)) {
        sound("nope");
        view.swapAnim(a, b, true, [this] { turning = false; });
        return;
    }
    withdrawHint();
    idle = 0;
    sound("swap");
    // The board changes only once the animation has ended; until then its cells still hold the
    // gems in their old places.
    view.swapAnim(a, b, false, [this, a, b] { playTurn(board.swap(a, b)); });
}

void LevelPlay::playTurn(Phases phases) {
    const bool shuffled = !phases.empty() && phases.back().shuffled;
    view.play(std::move(phases), [this, shuffled] { endTurn(shuffled); });
}

// `shuffled`: the Board reshuffled itself at the end of a swap. A hammer blow
// leaves that to us, and so does a swap whose reshuffle gave up without a move.
void LevelPlay::endTurn(bool shuffled) {
    // Cleared before changed(), because the shell asks busy() there to decide whether the level
    // can be judged.
    turning = false;
    if (!won() && moves() > 0 && !board.hasMove()) {
        board.shuffle();
        shuffled = true;
    }
    if (shuffled) showShuffle();
    changed();
}

// The gems jump to their new cells as the word comes up.
void LevelPlay::showShuffle() {
    view.sync(false);
    word("Shuffle!");
}

void LevelPlay::pointer(Pointer kind, double x, double y) {
    if (kind == Pointer::Down) {
        keyboard = false;
        down = Down{x, y, view.cellAt(x, y)};
        return;
    }
    if (!down) return;
    if (kind == Pointer::Move) {
        if (!down->cell || busy() || hammerArmed) return;
        double dx = x - down->x, dy = y - down->y;
        // With 40-pixel cells the limit is 0.35 * 40 = 14, so a 10-pixel move waits and a 15-pixel
        // one swaps.
        if (std::max(std::abs(dx), std::abs(dy)) <= kDragCells * view.cs) return;
        Pos from = *down->cell;
        // The longer axis wins: dx 20, dy -5 gives the cell to the right; equal lengths count as
        // vertical.
        Pos to = std::abs(dx) > std::abs(dy) ? Pos{from.r, from.c + (dx > 0 ? 1 : -1)}
                                             : Pos{from.r + (dy > 0 ? 1 : -1), from.c};
        down.reset(); // one press gives at most one swap
        view.sel.reset();
        trySwap(from, to);
        return;
    }
    if (kind == Pointer::Up) {
        Down d = *down;
        down.reset();
        if (std::hypot(x - d.x, y - d.y) > kTapSlop || busy()) return;
        std::optional<Pos> cell = view.cellAt(x, y);
        if (!cell) {
            view.sel.reset();
            return;
        }
        tap(*cell);
    }
}

bool LevelPlay::key(BoardKey k) {
    keyboard = true;
    switch (k) {
    case BoardKey::Hint:
        if (auto hint = board.hint()) cursor = (*hint)[0];
        return true;
    case BoardKey::Back:
        if (!view.sel) return false;
        view.sel.reset();
        return true;
    case BoardKey::Pick:
        if (busy()) return true; // as a tap while the board moves
        if (!hammerArmed && view.sel == cursor) view.sel.reset();
        else if (board.in(cursor)) tap(cursor);
        return true;
    default:
        // With a gem picked, an arrow swaps it that way, as a drag would.
        if (view.sel && !hammerArmed) {
            if (busy()) return true;
            Pos from = *view.sel;
            view.sel.reset();
            trySwap(from, neighbour(from, k));
        } else {
            cursor = cursorStep(board, cursor, k);
        }
        return true;
    }
}

// Callers make sure that the board is at rest and that `cell` lies on it, since the cell indexes
// board.g directly.
void LevelPlay::tap(Pos cell) {
    if (hammerArmed) {
        if (board.g[cell.r][cell.c].empty()) return; // stays armed
        hammerArmed = false;
        // The hammer is charged here, at the blow, so arming and disarming it costs nothing.
        if (h.boostUsed) h.boostUsed("hammer");
        sound("bomb");
        turning = true;
        withdrawHint();
        idle = 0;
        playTurn(board.smash(cell.r, cell.c));
        return;
    }
    if (view.sel) {
        Pos selected = *view.sel;
        view.sel.reset();
        // Distance 1 means side by side: (2,3) to (2,4) swaps, while (2,3) to (3,4) gives 2 and
        // just moves the selection.
        if (std::abs(selected.r - cell.r) + std::abs(selected.c - cell.c) == 1) trySwap(selected, cell);
        else view.sel = cell;
        return;
    }
    view.sel = cell;
}

std::optional<BoostResult> LevelPlay::boost(std::string_view id) {
    if (id == "hammer") {
        hammerArmed = !hammerArmed;
        return hammerArmed ? BoostResult::Armed : BoostResult::Off;
    }
    if (id == "shuffle") {
        board.shuffle();
        showShuffle();
        withdrawHint();
        idle = 0;
        sound("make");
        return BoostResult::Used;
    }
    return std::nullopt;
}

void LevelPlay::bonus(std::function<void()> done) {
    turning = true;
    bonusing_ = true;
    view.play(board.bonus(), [this, done = std::move(done)] {
        turning = false;
        bonusing_ = false;
        if (done) done();
    });
}

void LevelPlay::cheatWin() {
    for (Goal &g : board.goals) g.have = g.need;
    board.score = std::max(board.score, board.lv.stars[2]);
}

} // namespace glintara
