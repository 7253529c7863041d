#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "game/play/board_keys.h"
#include "game/play/play_hooks.h"
#include "base/ports/canvas.h"
#include "base/ports/offscreen.h"
#include "base/ports/pointer.h"
#include "base/ports/random.h"
#include "game/view/board_view.h"

namespace glintara {

// What a booster press did: armed or disarmed the hammer, or used a booster up.
enum class BoostResult { Armed, Off, Used };

// One level in progress: turns pointer gestures into swaps, selections and
// hammer blows, runs the boosters, feeds the Board's phases to the view and
// tells the shell after every phase and every turn.
class LevelPlay {
public:
    static constexpr double kHintAfter = 6;    // seconds of settled play
    static constexpr double kDragCells = 0.35; // drag distance that swaps, in cells

    LevelPlay(const Level &level, PlayHooks hooks, Offscreens &offscreens, Random &random);
    LevelPlay(const LevelPlay &) = delete;
    LevelPlay &operator=(const LevelPlay &) = delete;

    struct Down {
        double x = 0, y = 0;
        std::optional<Pos> cell;
    };

    PlayHooks h;
    Board board;
    BoardView view;
    std::optional<Down> down;
    double idle = 0;
    bool turning = false;
    bool hammerArmed = false; // the next tap on a gem smashes it
    Pos cursor;               // the keyboard's cell; starts on the hint's first cell
    bool keyboard = true;     // the cursor ring shows until the pointer is used, and again at a key
    std::optional<Pos> made;  // where the last swap or blow made a special gem

    int moves() const { return board.moves; }
    void setMoves(int n) { board.moves = n; }
    int score() const { return board.score; }
    const Goals &goals() const { return board.goals; }
    bool won() const { return board.won(); }
    int stars() const { return board.stars(); }

    bool busy() const { return turning || view.busy(); }
    void layout(double W, double H, double dpr, double top, double bottom) { view.layout(W, H, dpr, top, bottom); }
    void frame(Canvas &ctx, double dt);
    void trySwap(Pos a, Pos b);
    void pointer(Pointer kind, double x, double y);
    // A key on the focused board; false when it is not the board's (Escape with nothing picked).
    bool key(BoardKey key);
    // None for an unknown booster.
    std::optional<BoostResult> boost(std::string_view id);
    void bonus(std::function<void()> done);
    void word(std::string text, bool big = false) { view.word(std::move(text), big); }
    void cheatWin();

private:
    bool hintAsked_ = false;
    bool bonusing_ = false; // the end bonus's specials are not the player's

    void phaseSounds(const Phase &phase);
    void playTurn(Phases phases);
    void endTurn(bool shuffled);
    void showShuffle();
    void withdrawHint();
    void tap(Pos cell);
    void sound(std::string_view name, std::optional<double> n = std::nullopt);
    void changed();
};

} // namespace glintara
