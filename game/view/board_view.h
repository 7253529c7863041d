#pragma once
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/board.h"
#include "game/view/board_colours.h"
#include "base/ports/canvas.h"
#include "base/ports/offscreen.h"
#include "base/ports/random.h"
#include "game/view/sprite.h"

namespace glintara {

struct Point {
    double x = 0, y = 0;
};

// Draws one Board and animates it: sprites that fall and bounce, swaps,
// the playback of a turn's phases with pops, beams, words and shake.
// Times are seconds of the view's own clock `t`, which only `update` advances.
class BoardView {
public:
    static constexpr int kMaxParticles = 70;
    static constexpr double kPhaseMin = 0.24; // shortest phase
    static constexpr double kFallAt = 0.2;    // when a phase's gems start to fall
    static constexpr double kSwapTime = 0.16;

    BoardView(Offscreens &offscreens, Random &random);

    // Geometry, page pixels.
    double W = 0, H = 0, dpr = 1;
    double cs = 40, bx = 0, by = 0;

    // Inputs.
    Board *board = nullptr;
    std::vector<std::string> tileColors{"#ff4d5e", "#ff9a2e", "#ffd23a", "#38d16b",
                                        "#3aa0ff", "#d65cff", "#9aa4b8", "#333"};
    std::vector<std::shared_ptr<Image>> tiles;
    std::array<std::shared_ptr<Image>, 2> fx;
    std::array<std::string, 2> bg{"#222", "#000"};
    std::shared_ptr<Image> scene;
    BoardColours colours;

    // Animation.
    double t = 0;
    std::vector<Sprite> sprites; // in the order identities were first added
    std::vector<Particle> parts;
    std::vector<BeamFx> beams;
    std::vector<Word> words;
    double shake = 0;
    std::deque<Phase> queue;
    std::optional<Phase> cur;
    double phaseT = 0;
    std::function<void()> done;
    std::function<void(const Phase &)> onPop;

    // Interaction shown on the board.
    std::optional<std::array<Pos, 2>> hint;
    std::optional<Pos> sel;
    std::optional<Pos> cursor; // the keyboard's cell, ringed

    // Caches.
    std::unique_ptr<Offscreen> layer;
    std::string layerKey;
    std::vector<std::unique_ptr<Offscreen>> sized; // per colour: the tile at device cell size
    int sizedFor = 0;

    void layout(double W, double H, double dpr, double top, double bottom);
    Point pos(int r, int c) const;
    std::optional<Pos> cellAt(double x, double y) const;
    bool busy() const;
    void sync(bool drop = false);
    void swapAnim(Pos a, Pos b, bool bounce, std::function<void()> completion);
    Sprite *at(Pos p);
    Sprite *byId(int id);
    void play(Phases phases, std::function<void()> completion);
    void update(double dt);
    void render(Canvas &ctx);
    void word(std::string text, bool big = false);

    std::string key() const;
    void burst(Pos cell, const std::string &color, int count);
    const std::string &colorOf(int color) const;

private:
    struct Swap {
        int a = 0, b = 0; // sprite ids
        Pos from, to;
        bool bounce = false;
        double start = 0;
        std::function<void()> done;
    };

    Offscreens &offscreens_;
    Random &random_;
    std::optional<Swap> swap_;
    bool fell_ = false;            // the current phase has had its fall moment
    std::vector<int> firedAtOnce_; // ids of pieces the current phase turns into specials and clears

    void nextPhase();
    void startPhase();
    void fallMoment();
    void stepSwap();
    void stepSprites(double dt);
    void stepEffects(double dt);
    bool swapping(int id) const;

    void buildLayer();
    void drawGems(Canvas &ctx);
    void drawGlints(Canvas &ctx);
    void drawParticles(Canvas &ctx);
    void drawWords(Canvas &ctx);
    void drawCursor(Canvas &ctx);
    const Image *sizedTile(int color);
};

} // namespace glintara
