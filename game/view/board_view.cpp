/*
 * Turns a Board and queued phases into moving sprites, sparks, beams and words. Each update
 * advances the clock, then the running phase, the swap, the sprites and the effects. A turn enters
 * through play; nextPhase takes its phases one at a time, startPhase begins the vanishing,
 * fallMoment the refill, and the phase ends once the sprites rest. Sprites are matched to cells by
 * id, and when the queue runs dry sync lines them up with the Board again. The sizes set by layout
 * feed pos, cellAt, burst and word.
 */
#include "game/view/board_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/view/board_fit.h"

namespace glintara {

namespace {

// A named object, because colorOf returns a reference and a temporary would dangle.
const std::string kWhite = "#ffffff";

const char *chainWord(int chain) {
    if (chain >= 5) return "Incredible!";
    if (chain == 4) return "Amazing!";
    if (chain == 3) return "Great!";
    return nullptr;
}

bool shakes(Special sp) { return sp == Special::Bomb || sp == Special::Color; }

} // namespace

// Both references are kept, not copied, so the two objects must outlive the view.
BoardView::BoardView(Offscreens &offscreens, Random &random) : offscreens_(offscreens), random_(random) {}

void BoardView::layout(double w, double h, double ratio, double top, double bottom) {
    W = w;
    H = h;
    dpr = ratio;
    BoardFit fit = fitBoard(w, h, top, bottom);
    cs = fit.side / 8; // no room for a board: only the background shows
    bx = fit.bx;
    by = fit.by;
}

Point BoardView::pos(int r, int c) const { return {bx + (c + 0.5) * cs, by + (r + 0.5) * cs}; }

std::optional<Pos> BoardView::cellAt(double x, double y) const {
    // Without a board area layout leaves cs at 0, and the divisions below need it positive.
    if (!board || cs <= 0) return std::nullopt;
    // floor, not a bare cast: a point 0.3 cells left of the board gives -1 and is rejected, where
    // truncation would give column 0.
    int c = static_cast<int>(std::floor((x - bx) / cs));
    int r = static_cast<int>(std::floor((y - by) / cs));
    if (!board->in(r, c)) return std::nullopt;
    return Pos{r, c};
}

// Covers playback, falls and vanishing; swap_ has no part in the answer.
bool BoardView::busy() const {
    if (cur || !queue.empty()) return true;
    return std::any_of(sprites.begin(), sprites.end(), [](const Sprite &s) { return s.vy != 0 || s.dying > 0; });
}

// The pointer points into the sprites vector, so it holds only until a sprite is added or erased.
Sprite *BoardView::byId(int id) {
    for (Sprite &s : sprites)
        if (s.id == id) return &s;
    return nullptr;
}

// Skips vanishing sprites, so a cell being cleared counts as empty although its old sprite is
// still drawn.
Sprite *BoardView::at(Pos p) {
    for (Sprite &s : sprites)
        if (s.dying == 0 && s.r == p.r && s.c == p.c) return &s;
    return nullptr;
}

const std::string &BoardView::colorOf(int color) const {
    if (color >= 0 && color < static_cast<int>(tileColors.size())) return tileColors[color];
    return kWhite;
}

// Snaps known sprites to their cells, adds missing ones and removes those whose id has left the
// Board. With drop set, only newly added sprites fall in; existing ones still snap.
void BoardView::sync(bool drop) {
    if (!board) return;
    std::vector<int> present;
    for (int r = 0; r < kSide; r++) {
        for (int c = 0; c < kSide; c++) {
            if (!board->in(r, c) || board->g[r][c].empty()) continue;
            const Cell &cell = board->g[r][c];
            present.push_back(cell.id);
            Sprite *s = byId(cell.id);
            if (!s) {
                Sprite fresh;
                fresh.id = cell.id;
                sprites.push_back(fresh);
                s = &sprites.back();
                // Drop-in: the whole board falls from above, lower rows landing first.
                if (drop) {
                    s->r = r, s->c = c, s->color = cell.c, s->sp = cell.sp;
                    s->x = c;
                    // Row 7 starts at -2.3 and falls 9.3 cells, row 0 starts at -11.4 and falls
                    // 11.4, so the rows land from the bottom up.
                    s->y = r - 9 - (8 - r) * 0.3;
                    s->vy = kStartFall;
                    continue;
                }
            }
            s->r = r, s->c = c, s->color = cell.c, s->sp = cell.sp;
            s->x = c, s->y = r, s->vy = 0;
            s->dying = 0, s->s = 1, s->a = 1;
        }
    }
    std::erase_if(sprites,
                  [&](const Sprite &s) { return std::find(present.begin(), present.end(), s.id) == present.end(); });
}

// Moves sprites only and never touches the Board. If either cell has no live sprite, the
// completion runs at once, before this returns.
void BoardView::swapAnim(Pos a, Pos b, bool bounce, std::function<void()> completion) {
    Sprite *sa = at(a);
    Sprite *sb = at(b);
    if (!sa || !sb) {
        if (completion) completion();
        return;
    }
    swap_ = Swap{sa->id, sb->id, a, b, bounce, t, std::move(completion)};
}

bool BoardView::swapping(int id) const { return swap_ && (swap_->a == id || swap_->b == id); }

void BoardView::stepSwap() {
    if (!swap_) return;
    Swap &w = *swap_;
    double p = std::min(1.0, (t - w.start) / kSwapTime);
    // A bounce follows half a sine wave, so the gems trade places at p = 0.5 and are back at p =
    // 1. A real swap eases in and out: p = 0.25 gives 0.125, p = 0.75 gives 0.875.
    double u = w.bounce ? std::sin(std::numbers::pi * p) : p < 0.5 ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
    Sprite *sa = byId(w.a);
    Sprite *sb = byId(w.b);
    if (sa && sb) {
        sa->x = w.from.c + (w.to.c - w.from.c) * u;
        sa->y = w.from.r + (w.to.r - w.from.r) * u;
        sb->x = w.to.c + (w.from.c - w.to.c) * u;
        sb->y = w.to.r + (w.from.r - w.to.r) * u;
        if (p < 1) return;
        // Only a real swap exchanges the logical cells; after a bounce the snap below takes both
        // gems back to where they began.
        if (!w.bounce) {
            std::swap(sa->r, sb->r);
            std::swap(sa->c, sb->c);
        }
        for (Sprite *s : {sa, sb}) s->x = s->c, s->y = s->r, s->vy = 0;
    }
    // The completion may start the next swap or a playback: clear first.
    auto completion = std::move(w.done);
    swap_.reset();
    if (completion) completion();
}

// Phases added during playback wait behind the queued ones. With no phases and nothing playing,
// nextPhase syncs and runs the completion immediately.
void BoardView::play(Phases phases, std::function<void()> completion) {
    for (Phase &p : phases) queue.push_back(std::move(p));
    done = std::move(completion);
    if (!cur) nextPhase();
}

void BoardView::nextPhase() {
    if (queue.empty()) {
        cur.reset();
        // Moved out and cleared before the call, because the completion may call play, which
        // stores a new one in done.
        auto completion = std::move(done);
        done = nullptr;
        sync(false); // every sprite now matches the Board's final state
        if (completion) completion();
        return;
    }
    cur = std::move(queue.front());
    queue.pop_front();
    phaseT = 0;
    fell_ = false;
    startPhase();
}

void BoardView::startPhase() {
    const Phase &ph = *cur;
    for (const Phase::Pop &p : ph.pop) {
        // The small non-zero value hides the sprite from at() straight away, while stepSprites
        // still fades it.
        if (Sprite *s = at({p.r, p.c})) s->dying = kStartVanish;
        burst({p.r, p.c}, colorOf(p.color), p.by != Special::None ? 10 : 6);
    }
    for (const Phase::Beam &b : ph.beams) {
        beams.push_back({b.r, b.c, b.sp, 0});
        if (shakes(b.sp)) shake = 0.25;
    }
    // A piece converted into a special (the bonus, a rainbow combination) keeps
    // its identity; when the same phase clears it, it must not grow back in.
    firedAtOnce_.clear();
    for (const Phase::Made &m : ph.made) {
        bool popped =
            std::any_of(ph.pop.begin(), ph.pop.end(), [&](const Phase::Pop &p) { return p.r == m.r && p.c == m.c; });
        // A sprite with this id shows the piece existed before the phase; a new special has none
        // yet and still grows in at the fall moment.
        if (popped && byId(m.id)) firedAtOnce_.push_back(m.id);
    }
    // Pieces popped above are already vanishing and not found here, so this catches only a live
    // gem standing where a special will appear.
    for (const Phase::Made &m : ph.made)
        if (Sprite *s = at({m.r, m.c})) s->dying = kStartVanish;
    // A chain of 2 passes this test but gets no word, since chainWord starts at 3.
    if (ph.chain >= 2 && !ph.pop.empty())
        if (const char *w = chainWord(ph.chain)) word(w, true);
    if (onPop) onPop(ph);
}

// Gives sprites their new logical cells at once but leaves falling gems drawn where they were;
// stepSprites then brings them down. The non-zero vy also keeps the phase from counting as
// settled.
void BoardView::fallMoment() {
    const Phase &ph = *cur;
    for (const Phase::Made &m : ph.made) {
        if (std::find(firedAtOnce_.begin(), firedAtOnce_.end(), m.id) != firedAtOnce_.end()) continue;
        // The special keeps its own identity, so it grows in at its cell as its own sprite.
        Sprite *s = byId(m.id);
        if (!s) {
            sprites.push_back(Sprite{});
            s = &sprites.back();
            s->id = m.id;
        }
        s->r = m.r, s->c = m.c, s->color = m.color, s->sp = m.sp;
        s->x = m.c, s->y = m.r, s->vy = 0;
        // Starts oversized and shrinks to 1 in stepSprites, in 0.15 seconds at 4 per second.
        // Clearing dying revives a converted piece whose old sprite is still fading.
        s->s = 1.6, s->a = 1, s->dying = 0;
    }
    for (const Phase::Fall &f : ph.fall) {
        if (Sprite *s = byId(f.id)) {
            s->r = f.to;
            s->c = f.c;
            s->vy = kStartFall;
        }
    }
    for (const Phase::Spawn &sp : ph.spawn) {
        Sprite *s = byId(sp.id);
        if (!s) {
            sprites.push_back(Sprite{});
            s = &sprites.back();
            s->id = sp.id;
        }
        s->r = sp.r, s->c = sp.c, s->color = sp.color, s->sp = Special::None;
        // Starts above its target by the drop plus 0.6 cells: row 1 with a drop of 2 starts at
        // -1.6.
        s->x = sp.c, s->y = sp.r - sp.drop - 0.6, s->vy = kStartFall;
        s->s = 1, s->a = 1, s->dying = 0;
    }
}

void BoardView::update(double dt) {
    t += dt;
    if (cur) {
        phaseT += dt;
        if (!fell_ && phaseT >= kFallAt) {
            fell_ = true;
            fallMoment();
        }
        // Tested after fallMoment, so gems just set falling hold the phase open.
        bool settled = std::none_of(sprites.begin(), sprites.end(), [](const Sprite &s) { return s.vy != 0; });
        // kPhaseMin is above kFallAt, so a phase cannot end before its fall moment has run.
        if (phaseT > kPhaseMin && settled) nextPhase();
    }
    stepSwap();
    stepSprites(dt);
    stepEffects(dt);
}

void BoardView::stepSprites(double dt) {
    for (Sprite &s : sprites) {
        if (s.dying > 0) {
            s.dying += dt;
            s.s = 1 + 2 * s.dying;
            // Opacity reaches 0 after about 0.143 seconds, before the sprite is erased past 0.16,
            // so it never pops out of view.
            s.a = std::max(0.0, 1 - 7 * s.dying);
            continue;
        }
        // stepSwap places these two; the pull towards the logical cell below would fight it.
        if (swapping(s.id)) continue;
        if (s.s > 1) s.s = std::max(1.0, s.s - 4 * dt);
        // The cap stops a long frame from overshooting: above 0.05 seconds the sprite lands
        // exactly on its column.
        s.x += (s.c - s.x) * std::min(1.0, 20 * dt);
        if (s.vy == 0) {
            if (std::abs(s.y - s.r) > 0.01) s.vy = kStartFall;
            continue;
        }
        s.vy += 38 * dt; // gravity, cells per second squared
        s.y += s.vy * dt;
        if (s.y >= s.r) {
            s.y = s.r;
            // A landing at 10 cells per second rebounds at 1.8, and the next one, below 3, sets
            // exactly 0, the value that busy and update read as rest.
            s.vy = s.vy > 3 ? -0.18 * s.vy : 0;
        }
    }
    std::erase_if(sprites, [](const Sprite &s) { return s.dying > 0.16; });
}

void BoardView::stepEffects(double dt) {
    for (Particle &p : parts) {
        p.life += dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.vy += 420 * dt;
        p.vx *= 0.98;
    }
    std::erase_if(parts, [](const Particle &p) { return p.life >= p.max; });
    for (BeamFx &b : beams) b.t += dt;
    std::erase_if(beams, [](const BeamFx &b) { return b.t >= kBeamLife; });
    for (Word &w : words) w.t += dt;
    std::erase_if(words, [](const Word &w) { return w.t >= kWordLife; });
    // May finish slightly below 0, so test for shake > 0 rather than for not 0.
    if (shake > 0) shake -= dt;
}

void BoardView::burst(Pos cell, const std::string &color, int count) {
    // Trims the burst to the room left under the cap: with 66 particles alive, a request for 10
    // adds 4.
    count = std::min(count, std::max(0, kMaxParticles - static_cast<int>(parts.size())));
    Point centre = pos(cell.r, cell.c);
    for (int i = 0; i < count; i++) {
        double angle = random_.next() * 2 * std::numbers::pi;
        double speed = 60 + 160 * random_.next();
        Particle p;
        p.x = centre.x;
        p.y = centre.y;
        p.vx = std::cos(angle) * speed;
        // The extra -60 tilts the burst upward, as y grows downward; gravity in stepEffects then
        // pulls it back.
        p.vy = std::sin(angle) * speed - 60;
        p.max = 0.45 + 0.3 * random_.next();
        p.img = random_.next() < 0.5 ? 0 : 1;
        p.size = cs * (0.25 + 0.25 * random_.next());
        p.color = color;
        p.spin = (random_.next() - 0.5) * 8;
        parts.push_back(std::move(p));
    }
}

void BoardView::word(std::string text, bool big) { words.push_back({std::move(text), 0, W / 2, by + 3 * cs, big}); }

} // namespace glintara
